# SPDX-License-Identifier: MIT
# The clang that builds the page for WebAssembly: LLVM 19 or newer, found by its version,
# the newest first, as each release has it: a versioned clang++-NN beside the release's own
# (Debian 12's clang is 14, so it takes clang-19), or the release's own clang++ where that
# is new enough (Debian 13's is 19).
set(WASM_CLANG_OLDEST 19)

# The candidates, newest first: each versioned clang++-NN of 19 or newer on the PATH, then
# the unversioned clang++ where its own version is 19 or newer. Sets wasm_clang_candidates.
function(wasm_clang_candidates)
  # Each version once, from the first folder of the PATH that has it, as "version|path".
  set(by_version)
  set(seen)
  string(REPLACE ":" ";" folders "$ENV{PATH}")
  foreach(folder ${folders})
    file(GLOB found LIST_DIRECTORIES false "${folder}/clang++-[0-9]*")
    foreach(program ${found})
      get_filename_component(name ${program} NAME)
      if(name MATCHES "^clang\\+\\+-([0-9]+)$" AND CMAKE_MATCH_1 GREATER_EQUAL WASM_CLANG_OLDEST
         AND NOT CMAKE_MATCH_1 IN_LIST seen)
        list(APPEND seen ${CMAKE_MATCH_1})
        list(APPEND by_version "${CMAKE_MATCH_1}|${program}")
      endif()
    endforeach()
  endforeach()
  # clang++-100 before clang++-99: by their numbers, the newest first.
  list(SORT by_version COMPARE NATURAL ORDER DESCENDING)
  set(versioned)
  foreach(entry ${by_version})
    string(REGEX REPLACE "^[0-9]+\\|" "" program "${entry}")
    list(APPEND versioned ${program})
  endforeach()
  find_program(WASM_CLANGXX_UNVERSIONED clang++)
  mark_as_advanced(WASM_CLANGXX_UNVERSIONED)
  set(unversioned ${WASM_CLANGXX_UNVERSIONED})
  if(unversioned)
    execute_process(COMMAND ${unversioned} -dumpversion OUTPUT_VARIABLE version
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
    if(status EQUAL 0 AND version VERSION_GREATER_EQUAL WASM_CLANG_OLDEST)
      list(APPEND versioned ${unversioned})
    endif()
  endif()
  set(wasm_clang_candidates ${versioned} PARENT_SCOPE)
endfunction()

# The C compiler beside a clang++: clang-NN for clang++-NN, clang for clang++.
function(wasm_clang_c_compiler clangxx result)
  get_filename_component(folder ${clangxx} DIRECTORY)
  get_filename_component(name ${clangxx} NAME)
  string(REPLACE "clang++" "clang" name ${name})
  set(${result} ${folder}/${name} PARENT_SCOPE)
endfunction()
