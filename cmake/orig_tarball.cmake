# SPDX-License-Identifier: MIT
# Makes the upstream tarball of the Debian source package, shortest-tour_<version>.orig.tar.xz,
# from the sources this file lies among:
#
#     cmake -P cmake/orig_tarball.cmake
#
# puts it into the folder above the sources, where dpkg-buildpackage looks for it
# (-DOUTPUT_DIRECTORY=<folder> before -P puts it there instead). It holds the files git
# tracks, as they stand in the working tree; outside a git checkout, every file but the
# build folders and the sample's result. debian/ is never in it. The same files give the
# same bytes: names sorted, owner root, fixed permissions, and the date of the release in
# doc/changelog as every file's time.
cmake_minimum_required(VERSION 3.20)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)

file(STRINGS ${source}/CMakeLists.txt project_line REGEX "^project\\(shortest_tour VERSION ")
string(REGEX REPLACE ".* VERSION ([0-9.]+) .*" "\\1" version "${project_line}")
if(EXISTS ${source}/debian/changelog)
  file(STRINGS ${source}/debian/changelog latest_entry LIMIT_COUNT 1)
  if(NOT latest_entry MATCHES "^shortest-tour \\(${version}-[^)]+\\) ")
    message(FATAL_ERROR "debian/changelog: the latest entry is not one of version ${version}")
  endif()
endif()
file(STRINGS ${source}/doc/changelog release_line LIMIT_COUNT 1)
if(NOT release_line MATCHES "^shortest_tour ${version}, ([0-9]+-[0-9]+-[0-9]+)$")
  message(FATAL_ERROR "doc/changelog: the latest entry is not the one of version ${version}, with its date")
endif()
set(release_date ${CMAKE_MATCH_1})

find_program(GIT git)
set(in_git_checkout FALSE)
if(GIT AND EXISTS ${source}/.git)
  execute_process(COMMAND ${GIT} -C ${source} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND top STREQUAL source)
    set(in_git_checkout TRUE)
  endif()
endif()
if(in_git_checkout)
  execute_process(COMMAND ${GIT} -C ${source} -c core.quotePath=off ls-files --cached
                  OUTPUT_VARIABLE listed RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "git ls-files failed in ${source}")
  endif()
  string(REGEX REPLACE "\n$" "" listed "${listed}")
  string(REPLACE "\n" ";" listed "${listed}")
else()
  file(GLOB_RECURSE listed LIST_DIRECTORIES false RELATIVE ${source} ${source}/*)
  # The folders of builds: those the presets and debhelper use, and any other that holds
  # a CMake cache.
  file(GLOB_RECURSE caches RELATIVE ${source} ${source}/*/CMakeCache.txt)
  set(build_folders build obj-[^/]+)
  foreach(cache IN LISTS caches)
    get_filename_component(folder ${cache} DIRECTORY)
    string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" folder "${folder}")
    list(APPEND build_folders "${folder}")
  endforeach()
  list(JOIN build_folders "|" build_folders)
  list(FILTER listed EXCLUDE REGEX "^(\\.git|${build_folders})/")
  list(FILTER listed EXCLUDE REGEX "^examples/result\\.txt$")
endif()
list(FILTER listed EXCLUDE REGEX "^debian/")
set(files)
foreach(file IN LISTS listed)
  if(file MATCHES "^\"")
    message(FATAL_ERROR "A file name git quotes cannot go into the tarball: ${file}")
  endif()
  if(EXISTS ${source}/${file} AND NOT IS_DIRECTORY ${source}/${file})  # a file deleted but not yet from git's index stays out
    list(APPEND files ${file})
  endif()
endforeach()
list(SORT files)

if(NOT DEFINED OUTPUT_DIRECTORY)
  get_filename_component(OUTPUT_DIRECTORY ${source} DIRECTORY)
endif()
file(MAKE_DIRECTORY ${OUTPUT_DIRECTORY})
set(name shortest-tour_${version}.orig.tar.xz)
set(tarball ${OUTPUT_DIRECTORY}/${name})
set(file_list ${OUTPUT_DIRECTORY}/.${name}.files)
list(JOIN files "\n" file_lines)
file(WRITE ${file_list} "${file_lines}\n")
execute_process(
  COMMAND tar -C ${source} --format=gnu --no-recursion --verbatim-files-from -T ${file_list}
              --owner=0 --group=0 --numeric-owner --mode=a+rX,u+w,go-w "--mtime=${release_date} 00:00:00 UTC"
              --transform=s,^,shortest-tour-${version}/,S -cf -
  COMMAND xz -6 -T1 -c
  OUTPUT_FILE ${tarball}.part
  RESULTS_VARIABLE statuses)
file(REMOVE ${file_list})
if(NOT statuses STREQUAL "0;0")
  file(REMOVE ${tarball}.part)
  message(FATAL_ERROR "tar or xz failed (${statuses}): no ${tarball}")
endif()
file(RENAME ${tarball}.part ${tarball})
list(LENGTH files count)
message(STATUS "Made ${tarball}: ${count} files")
