# SPDX-License-Identifier: MIT
# The source package from a tree that has been built in as the README builds it: the
# upstream tarball unpacked with debian/ beside it, the programs built by the release
# preset into build/ and run on the sample, which leaves result.txt in examples/; then
# dpkg-source -b, which must take none of that for a change to the sources, and the
# Debian part it makes holds debian/ alone. Takes TARBALL, DEBIAN_DIR, WORK, CMAKE,
# DPKG_SOURCE and SETSID.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND tar -xJf "${TARBALL}" WORKING_DIRECTORY "${WORK}" COMMAND_ERROR_IS_FATAL ANY)
file(COPY "${TARBALL}" DESTINATION "${WORK}")
get_filename_component(name "${TARBALL}" NAME)
string(REGEX REPLACE "^shortest-tour_([^_]+)\\.orig\\.tar\\.xz$" "shortest-tour-\\1" folder "${name}")
set(sources "${WORK}/${folder}")
file(COPY "${DEBIAN_DIR}" DESTINATION "${sources}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_or_fail.cmake")

# The program alone, without the page and its WebAssembly build, which change nothing here.
execute_process(COMMAND "${CMAKE}" --preset release -DPAGE=OFF WORKING_DIRECTORY "${sources}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
run("${CMAKE}" --build "${sources}/build/release" --target shortest_tour tour_picture -j 2)
# In a session of its own, with no terminal, so the key wait ends at once.
execute_process(COMMAND "${SETSID}" --wait "${sources}/build/release/shortest_tour" WORKING_DIRECTORY "${sources}/examples"
                INPUT_FILE /dev/null OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
if(NOT EXISTS "${sources}/examples/result.txt")
  message(FATAL_ERROR "The run left no examples/result.txt")
endif()

execute_process(COMMAND "${DPKG_SOURCE}" -b "${folder}" WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-source -b failed in a tree that has been built in (${status}):\n${out}\n${err}")
endif()
file(GLOB debian_part "${WORK}/shortest-tour_*.debian.tar.*")
if(NOT debian_part)
  message(FATAL_ERROR "dpkg-source -b made no Debian part:\n${out}")
endif()
run(tar -tf "${debian_part}")
string(REPLACE "\n" ";" entries "${output}")
foreach(entry ${entries})
  if(NOT entry MATCHES "^debian/")
    message(FATAL_ERROR "The Debian part holds ${entry}, which is not of debian/")
  endif()
endforeach()
message(STATUS "dpkg-source -b took the tree that has been built in as it was unpacked")
