# Installing and packaging. On Linux the programs go into bin/, their manual pages into
# share/man/man1/, and the README, the changelog, the copyright and the sample city file
# into share/doc/shortest-tour/, compressed where Debian's policy asks; CPack makes the
# Debian package of it. On Windows everything lies side by side, so that a double-click
# finds the sample citys.txt, with a README for Windows users; CPack makes the zip of it.
include(GNUInstallDirs)
set(package_name shortest-tour)
# Folders anyone may read, whatever the umask of the one who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  install(TARGETS shortest_tour tour_picture RUNTIME DESTINATION .)
  # Plain text with Windows line ends; the byte-order mark it starts with makes every
  # Notepad read it as UTF-8, so the Chinese texts in it show right. It tells of the page
  # where the build makes it (its lines given with their CR LF: configure_file turns only
  # those of the file itself).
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
  install(FILES ${CMAKE_BINARY_DIR}/README.txt ${PROJECT_SOURCE_DIR}/examples/citys.txt DESTINATION .)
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

  # The packaged changelog must speak of the version it comes with.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/changelog)
  file(STRINGS ${PROJECT_SOURCE_DIR}/doc/changelog latest_entry LIMIT_COUNT 1)
  if(NOT latest_entry MATCHES "^${package_name} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "doc/changelog: the latest entry is not the one of version ${PROJECT_VERSION}")
  endif()

  # Manual pages and documents larger than a few kilobytes go compressed, with gzip -9n so
  # that the same sources give the same bytes.
  find_program(GZIP_COMMAND gzip REQUIRED)
  set(documents ${CMAKE_BINARY_DIR}/doc)
  configure_file(${PROJECT_SOURCE_DIR}/doc/shortest_tour.1 ${documents}/shortest_tour.1 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/doc/tour_picture.1 ${documents}/tour_picture.1 @ONLY)
  set(compressed)
  foreach(source ${documents}/shortest_tour.1 ${documents}/tour_picture.1 ${PROJECT_SOURCE_DIR}/README.md
                 ${PROJECT_SOURCE_DIR}/doc/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${documents}/${name}.gz
      COMMAND ${GZIP_COMMAND} -9n -c ${source} > ${documents}/${name}.gz
      DEPENDS ${source} VERBATIM)
    list(APPEND compressed ${documents}/${name}.gz)
  endforeach()
  add_custom_target(documents ALL DEPENDS ${compressed})
  install(FILES ${documents}/shortest_tour.1.gz ${documents}/tour_picture.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${documents}/README.md.gz ${documents}/changelog.gz ${PROJECT_SOURCE_DIR}/doc/copyright
                ${PROJECT_SOURCE_DIR}/examples/citys.txt
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package_name})
endif()

set(CPACK_PACKAGE_NAME ${package_name})
set(CPACK_PACKAGE_VENDOR "shortest_tour developers")
set(CPACK_PACKAGE_CONTACT "shortest_tour developers <shortest-tour@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shortest closed tour through up to 20 cities, exact to the bit")
# One line of the package's description a line here: Debian shows them as they stand.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "shortest_tour reads the coordinates of up to 20 cities in the plane from\n"
    "citys.txt, finds the shortest closed tour that starts and ends at the first\n"
    "city, and reports it: the time the search took, the length of the tour and\n"
    "the order of the cities, on a console in Simplified Chinese. The visiting\n"
    "order also goes to result.txt. The result is the one that trying every tour\n"
    "gives, exact and the same on every machine, bit for bit, ties included; a\n"
    "table of partial tours finds it for 20 cities in a fraction of a second.\n"
    "\n"
    "tour_picture draws the tour of a run as an SVG picture, tour.svg.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  # The library dependencies as dpkg-shlibdeps finds them in the programs.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# The package build: both packages, delivered with their checksums, and nothing else,
# into build/packages (CPack itself works in the build folder); the Windows zip where
# mingw-w64 is installed.
option(PACKAGES "Make the packages and deliver them into PACKAGE_DIRECTORY" OFF)
set(PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build/packages CACHE PATH "Where the package build delivers the packages")
if(PACKAGES)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deliver_packages.cmake)
  set(CPACK_DELIVERY_DIRECTORY ${PACKAGE_DIRECTORY})
endif()
include(CPack)

if(PACKAGES AND NOT WIN32)
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(FILE_COMMAND file)
  if(NOT (DPKG_SHLIBDEPS AND FILE_COMMAND))
    message(STATUS "Debian package: its dependencies need dpkg-shlibdeps and file (sudo apt-get install dpkg-dev file)")
  endif()
  find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix)
  if(MINGW_CXX)
    include(ExternalProject)
    ExternalProject_Add(windows_package
      SOURCE_DIR ${PROJECT_SOURCE_DIR}
      BINARY_DIR ${CMAKE_BINARY_DIR}/windows
      CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
        -DCMAKE_BUILD_TYPE=Release
        -DBUILD_TESTING=OFF
        -DPACKAGES=ON
        -DPACKAGE_DIRECTORY=${PACKAGE_DIRECTORY}
      BUILD_ALWAYS ON
      INSTALL_COMMAND "")
    # ExternalProject's own build step runs make as a sub-make, which shares this build's
    # jobs; the zip is made after it.
    ExternalProject_Add_Step(windows_package zip
      COMMAND ${CMAKE_CPACK_COMMAND} --config <BINARY_DIR>/CPackConfig.cmake -B <BINARY_DIR>
      DEPENDEES build
      DEPENDERS install
      ALWAYS ON)
  else()
    message(STATUS "Windows zip: off (it needs g++-mingw-w64-x86-64)")
  endif()
endif()
