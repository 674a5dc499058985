# SPDX-License-Identifier: MIT
# Run by cmake --install: the pkg-config file for the prefix installed into, given then.
# Takes library_dir, include_dir, version, pc_template and work from the install rule.
set(PROJECT_VERSION "${version}")
foreach(kind library include)
  if(IS_ABSOLUTE "${${kind}_dir}")
    set(dir_${kind} "${${kind}_dir}")
  else()
    set(dir_${kind} "\${prefix}/${${kind}_dir}")
  endif()
endforeach()
set(PC_LIBDIR "${dir_library}")
set(PC_INCLUDEDIR "${dir_include}")
configure_file("${pc_template}" "${work}/shortest_tour.pc" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${library_dir}/pkgconfig" TYPE FILE FILES "${work}/shortest_tour.pc")
