# SPDX-License-Identifier: MIT
# Cross-compiling the program for 32-bit ARM Linux (Debian's armhf: ARMv7 with hardware
# floating point) with Debian's cross toolchain; its programs run here under qemu-user.
set(CROSS_TRIPLET arm-linux-gnueabihf)
set(CROSS_PROCESSOR armv7l)
set(CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
