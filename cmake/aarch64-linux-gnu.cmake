# SPDX-License-Identifier: MIT
# Cross-compiling the program for 64-bit ARM Linux with Debian's cross toolchain; its
# programs run here under qemu-user.
set(CROSS_TRIPLET aarch64-linux-gnu)
set(CROSS_PROCESSOR aarch64)
set(CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
