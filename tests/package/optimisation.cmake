# SPDX-License-Identifier: MIT
# How the programs and the library of the Debian packages were optimised, as the compiler
# recorded each of its runs in their debug symbols: the last -O option of every run must be
# EXPECTED (-O3, the project's own, after the -O2 of dpkg-buildflags; -O0 with noopt).
# Takes PACKAGES (the folder of the .deb files), EXPECTED, DPKG_DEB, READELF and WORK.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(GLOB symbols "${PACKAGES}/*-dbgsym_*.deb")
if(NOT symbols)
  message(FATAL_ERROR "No debug symbols in ${PACKAGES}")
endif()
foreach(package ${symbols})
  execute_process(COMMAND "${DPKG_DEB}" -x "${package}" "${WORK}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB_RECURSE debug_files "${WORK}/usr/lib/debug/*.debug")
set(runs 0)
foreach(file ${debug_files})
  # The records of the compiler's runs, with their options (dwz may have put them in a file
  # of their own, which is among these).
  execute_process(COMMAND "${READELF}" -z -p .debug_str "${file}" OUTPUT_VARIABLE strings ERROR_QUIET)
  string(REGEX MATCHALL "GNU C[^\n]*" producers "${strings}")
  foreach(producer ${producers})
    math(EXPR runs "${runs} + 1")
    string(REGEX MATCHALL " -O[0-9a-z]*" levels "${producer}")
    if(NOT levels)
      message(FATAL_ERROR "No -O option in: ${producer}")
    endif()
    list(GET levels -1 last)
    string(STRIP "${last}" last)
    if(NOT last STREQUAL EXPECTED)
      message(FATAL_ERROR "Built with ${last}, not ${EXPECTED}: ${producer}")
    endif()
  endforeach()
endforeach()
if(runs EQUAL 0)
  message(FATAL_ERROR "No record of the compiler's options in the debug symbols of ${symbols}")
endif()
message(STATUS "Every one of ${runs} records of the compiler says ${EXPECTED}")
