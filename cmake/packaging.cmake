# SPDX-License-Identifier: MIT
# Installing, and the Windows zip. On Linux the programs go into bin/, their manual pages
# into share/man/man1/, the README, the changelog and the licence into
# share/doc/shortest-tour/, compressed where Debian's policy asks, and the sample city file
# into its examples/ (the Debian package, made from debian/, takes the programs and the
# pages from here and the documents its own way). On Windows
# everything lies side by side, so that a double-click finds the sample citys.txt, with a
# README for Windows users and the licence; CPack makes the zip of it.
include(GNUInstallDirs)
set(package_name shortest-tour)
# Folders anyone may read, whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The changelog must speak of the version it comes with.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/changelog)
file(STRINGS ${PROJECT_SOURCE_DIR}/doc/changelog latest_entry LIMIT_COUNT 1)
if(NOT latest_entry MATCHES "^shortest_tour ${PROJECT_VERSION}, ")
  message(FATAL_ERROR "doc/changelog: the latest entry is not the one of version ${PROJECT_VERSION}")
endif()

if(WIN32)
  install(TARGETS shortest_tour tour_picture RUNTIME DESTINATION .)
  # Plain text with Windows line ends; the byte-order mark the README starts with makes
  # every Notepad read it as UTF-8, so the Chinese texts in it show right. The licence
  # goes as it is, with Windows line ends too. The README tells of the page where the
  # build makes it (its lines given with their CR LF: configure_file turns only those of
  # the file itself).
  set(PAGE_IN_FOLDER "")
  set(PAGE_SECTION "")
  if(TARGET page_build)
    set(PAGE_IN_FOLDER "  shortest_tour.html  the same search in a web browser\r\n")
    string(CONCAT PAGE_SECTION
      "The page, shortest_tour.html\r\n"
      "----------------------------\r\n"
      "\r\n"
      "Double-click shortest_tour.html to open it in your web browser: nothing is\r\n"
      "installed and nothing goes over the network. Click to add cities (the first\r\n"
      "is the start), drag one to move it, right-click one to remove it, or open a\r\n"
      "citys.txt; at every change it shows the same answer as shortest_tour, the\r\n"
      "same picture as tour_picture, and saves citys.txt, result.txt and tour.svg.\r\n"
      "English is a click away.\r\n"
      "\r\n")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/doc/README-windows.txt ${CMAKE_BINARY_DIR}/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_BINARY_DIR}/README.txt ${CMAKE_BINARY_DIR}/LICENSE.txt ${PROJECT_SOURCE_DIR}/examples/citys.txt
          DESTINATION .)
else()
  install(TARGETS shortest_tour tour_picture RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The compiler's record of its own version is of no use in an installed program.
  if(CMAKE_OBJCOPY)
    install(CODE "
      foreach(program shortest_tour tour_picture)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${program}\"
                        COMMAND_ERROR_IS_FATAL ANY)
      endforeach()")
  endif()

  # Manual pages and documents larger than a few kilobytes go compressed, with gzip -9n so
  # that the same sources give the same bytes.
  find_program(GZIP_COMMAND gzip REQUIRED)
  set(documents ${CMAKE_BINARY_DIR}/doc)
  configure_file(${PROJECT_SOURCE_DIR}/doc/shortest_tour.1 ${documents}/shortest_tour.1 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/doc/tour_picture.1 ${documents}/tour_picture.1 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/doc/shortest_tour.3 ${documents}/shortest_tour.3 @ONLY)
  set(compressed)
  foreach(source ${documents}/shortest_tour.1 ${documents}/tour_picture.1 ${documents}/shortest_tour.3
                 ${PROJECT_SOURCE_DIR}/README.md
                 ${PROJECT_SOURCE_DIR}/doc/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${documents}/${name}.gz
      COMMAND ${GZIP_COMMAND} -9n -c ${source} > ${documents}/${name}.gz
      DEPENDS ${source} VERBATIM)
    list(APPEND compressed ${documents}/${name}.gz)
  endforeach()
  add_custom_target(documents ALL DEPENDS ${compressed})
  install(FILES ${documents}/shortest_tour.1.gz ${documents}/tour_picture.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${documents}/shortest_tour.3.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
  install(FILES ${documents}/README.md.gz ${documents}/changelog.gz ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package_name})
  # The sample with its picture, and the page's screenshot: the pictures the README shows,
  # where its links find them.
  install(FILES ${PROJECT_SOURCE_DIR}/examples/citys.txt ${PROJECT_SOURCE_DIR}/examples/tour.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package_name}/examples)
  install(FILES ${PROJECT_SOURCE_DIR}/doc/page.png DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package_name}/doc)
endif()

if(WIN32)
  set(CPACK_PACKAGE_NAME ${package_name})
  set(CPACK_PACKAGE_VENDOR "shortest_tour developers")
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_SYSTEM_NAME windows-x86_64)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_STRIP_FILES ON)
  # The package build (the package preset) delivers the zip with its checksum, and nothing
  # else, into build/packages; CPack itself works in the build folder.
  option(PACKAGES "Deliver the zip into PACKAGE_DIRECTORY" OFF)
  set(PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build/packages CACHE PATH "Where the package build delivers the zip")
  if(PACKAGES)
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deliver_packages.cmake)
    set(CPACK_DELIVERY_DIRECTORY ${PACKAGE_DIRECTORY})
  endif()
  include(CPack)
endif()
