# SPDX-License-Identifier: MIT
# Cross-compiling the program for IBM Z (s390x, 64-bit and big-endian) with Debian's cross
# toolchain; its programs run here under qemu-user.
set(CROSS_TRIPLET s390x-linux-gnu)
set(CROSS_PROCESSOR s390x)
set(CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
