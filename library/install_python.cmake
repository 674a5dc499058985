# SPDX-License-Identifier: MIT
# Run by cmake --install: the Python module into the folder where Debian's python3 looks
# for the modules of the prefix installed into, given then (the user's own site folder for
# ~/.local), with the place of the shared library beside it where the system's loader
# does not look. Takes python, module_sources, library_dir, library_file and work from the
# install rule.
if(NOT python)
  message(STATUS "The Python module: not installed (no python3)")
  return()
endif()
execute_process(COMMAND "${python}" "${module_sources}/../install_dir.py" "${CMAKE_INSTALL_PREFIX}"
                OUTPUT_VARIABLE site_dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE found)
if(NOT found EQUAL 0 OR site_dir STREQUAL "")
  message(FATAL_ERROR "No folder for Python modules under ${CMAKE_INSTALL_PREFIX}")
endif()
file(INSTALL DESTINATION "${site_dir}" TYPE DIRECTORY FILES "${module_sources}"
     FILES_MATCHING PATTERN "*.py" PATTERN "*.pyi" PATTERN "py.typed" PATTERN "__pycache__" EXCLUDE)
# Under /usr the loader finds the library by its soname, wherever the system keeps it.
file(MAKE_DIRECTORY "${work}")
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  file(WRITE "${work}/_location.py" "# SPDX-License-Identifier: MIT\n# The library: where the system's loader finds it.\nLIBRARY = None\n")
else()
  file(RELATIVE_PATH library "${site_dir}/shortest_tour" "${CMAKE_INSTALL_PREFIX}/${library_dir}/${library_file}")
  file(WRITE "${work}/_location.py"
       "# SPDX-License-Identifier: MIT\n# The library, from this folder, where cmake --install put both.\nLIBRARY = \"${library}\"\n")
endif()
file(INSTALL DESTINATION "${site_dir}/shortest_tour" TYPE FILE FILES "${work}/_location.py")
