# SPDX-License-Identifier: MIT
# Makes one package from the upstream tarball as its user does, in a folder of its own
# (WORK) where the tarball (TARBALL) is unpacked:
#   PACKAGE=debian: debian/ (DEBIAN_DIR) beside the sources, then dpkg-buildpackage, which
#     leaves the source package, the package and its debug symbols next to the sources.
#     The tests are left out of that build: they are this run's. BUILD_OPTIONS, where
#     given, go to DEB_BUILD_OPTIONS too, and then the binary packages alone are built.
#   PACKAGE=windows: the package preset's workflow, which delivers into build/packages/.
foreach(variable PACKAGE TARBALL WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_package.cmake needs -D${variable}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND tar -xJf ${TARBALL} WORKING_DIRECTORY ${WORK} COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(name ${TARBALL} NAME)
string(REGEX REPLACE "^shortest-tour_([^_]+)\\.orig\\.tar\\.xz$" "${WORK}/shortest-tour-\\1" sources ${name})

if(PACKAGE STREQUAL "debian")
  # dpkg-buildpackage finds the tarball beside the sources. Whatever a build in the source
  # tree left in debian/ goes with the clean step that it starts with.
  file(COPY ${TARBALL} DESTINATION ${WORK})
  file(COPY ${DEBIAN_DIR} DESTINATION ${sources})
  # Two jobs, as the other tests run beside it.
  set(ENV{DEB_BUILD_OPTIONS} "nocheck parallel=2 ${BUILD_OPTIONS}")
  set(build dpkg-buildpackage -us -uc -Pnocheck)
  if(BUILD_OPTIONS)
    list(APPEND build -b)
  endif()
elseif(PACKAGE STREQUAL "windows")
  set(build ${CMAKE_COMMAND} --workflow --preset package)
else()
  message(FATAL_ERROR "make_package.cmake: no package ${PACKAGE}")
endif()
execute_process(COMMAND ${build} WORKING_DIRECTORY ${sources}
                OUTPUT_FILE ${WORK}/build.log ERROR_FILE ${WORK}/build.log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  execute_process(COMMAND tail -n 60 ${WORK}/build.log)
  list(JOIN build " " command)
  message(FATAL_ERROR "${command} failed (${status}); the end of ${WORK}/build.log is above")
endif()
message(STATUS "Made the ${PACKAGE} package in ${WORK}")
