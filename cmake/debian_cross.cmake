# SPDX-License-Identifier: MIT
# Cross-compiling the program for another Linux processor with Debian's cross toolchain,
# whose GNU triplet (CROSS_TRIPLET) and processor (CROSS_PROCESSOR) the toolchain file of
# that processor sets before it includes this one. Its programs run here under qemu-user
# (CROSS_QEMU), with the target's libraries from the cross sysroot.
# The flags of the machine that builds are not the target's: a package build exports the
# host's (-z relro and -z now, which mingw's linker refuses). CMake reads these variables
# only after the toolchain file, so the cross-build starts from its own flags alone.
foreach(variable CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
  unset(ENV{${variable}})
endforeach()
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CROSS_PROCESSOR})
find_program(CROSS_CXX ${CROSS_TRIPLET}-g++)
if(NOT CROSS_CXX)
  message(FATAL_ERROR "The ${CROSS_PROCESSOR} build needs Debian's cross compiler: sudo apt-get install g++-${CROSS_TRIPLET}")
endif()
set(CMAKE_C_COMPILER ${CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_QEMU} -L /usr/${CROSS_TRIPLET})
