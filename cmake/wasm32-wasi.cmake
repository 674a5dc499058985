# SPDX-License-Identifier: MIT
# Building the city reader, the search, the report's texts and the picture for WebAssembly,
# for the page: clang 19 for wasm32-wasi over Debian's wasi-libc and its WebAssembly C++
# library and runtime. The tests of this build run under node, through its WASI.
# The flags of the machine that builds are not the target's: a package build exports the
# host's (-z relro and -z now, stack protection), which this target has no use for or
# refuses. CMake reads these variables only after the toolchain file.
foreach(variable CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
  unset(ENV{${variable}})
endforeach()
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
# The C++ library is built without exceptions for this target; nothing here throws.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The linker's 64 KiB of stack is too little for the tests' tables; the search's own table
# is static, and the module's memory is sized by the linker to hold it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-z,stack-size=1048576")
# The garbage collector on one thread: node 20's, marking beside the program, now and then
# ends the process with a segmentation fault as it exits, after a search of 20 cities has
# grown the module's memory.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-warnings --single-threaded-gc ${CMAKE_CURRENT_LIST_DIR}/../tests/page/run_wasm.mjs)
