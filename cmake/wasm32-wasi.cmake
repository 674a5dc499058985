# SPDX-License-Identifier: MIT
# Building the city reader, the search, the report's texts and the picture for WebAssembly,
# for the page: clang of LLVM 19 or newer for wasm32-wasi over Debian's wasi-libc and its
# WebAssembly C++ library and runtime. The tests of this build run under node, through its
# WASI. The build that makes the page names the clang it has found building for it
# (WASM_CLANGXX); the wasm preset takes the newest of version 19 or newer.
# The flags of the machine that builds are not the target's: a package build exports the
# host's (-z relro and -z now, stack protection), which this target has no use for or
# refuses. CMake reads these variables only after the toolchain file.
foreach(variable CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
  unset(ENV{${variable}})
endforeach()
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
include(${CMAKE_CURRENT_LIST_DIR}/wasm_clang.cmake)
if(NOT WASM_CLANGXX)
  wasm_clang_candidates()
  if(wasm_clang_candidates)
    list(GET wasm_clang_candidates 0 WASM_CLANGXX)
  else()
    message(FATAL_ERROR "The page needs clang ${WASM_CLANG_OLDEST} or newer: sudo apt-get install clang-19 lld-19 "
                        "wasi-libc libc++-19-dev-wasm32 libclang-rt-19-dev-wasm32")
  endif()
endif()
# The checks of the compiler build projects of their own, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WASM_CLANGXX)
wasm_clang_c_compiler(${WASM_CLANGXX} wasm_clang)
set(CMAKE_C_COMPILER ${wasm_clang})
set(CMAKE_CXX_COMPILER ${WASM_CLANGXX})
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
