# Installing and packaging: the programs into bin/, the README and the sample city file
# into share/doc/shortest_tour/; on Windows all of it side by side, so that the program
# finds the sample citys.txt beside it when it is double-clicked. CPack makes a Debian
# package of the Linux build and a zip of the Windows build.
include(GNUInstallDirs)
if(WIN32)
  set(program_destination .)
  set(document_destination .)
else()
  set(program_destination ${CMAKE_INSTALL_BINDIR})
  set(document_destination ${CMAKE_INSTALL_DATADIR}/doc/shortest_tour)
endif()
install(TARGETS shortest_tour tour_picture RUNTIME DESTINATION ${program_destination})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/examples/citys.txt
        DESTINATION ${document_destination})

set(CPACK_PACKAGE_NAME shortest-tour)
set(CPACK_PACKAGE_VENDOR "shortest_tour developers")
set(CPACK_PACKAGE_CONTACT "shortest_tour developers <shortest-tour@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shortest closed tour through up to 20 cities, by exhaustive search")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Reads the coordinates of up to 20 cities from citys.txt, tries every closed tour that starts and ends at "
    "the first city, and reports the shortest one, bit for bit the same on every machine, on a console in "
    "Simplified Chinese; the visiting order goes to result.txt. tour_picture draws the tour as an SVG.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  # The library dependencies as dpkg-shlibdeps finds them in the programs.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(FILE_COMMAND file)
  if(NOT (DPKG_SHLIBDEPS AND FILE_COMMAND))
    message(STATUS "Debian package: its dependencies need dpkg-shlibdeps and file (sudo apt-get install dpkg-dev file)")
  endif()
endif()
include(CPack)

# The package build also cross-builds the Windows program and zips it, where mingw-w64 is
# installed, so one workflow makes both packages into build/packages.
option(PACKAGE_WINDOWS "Also cross-build the Windows program and make its zip" OFF)
set(PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build/packages CACHE PATH "Where the packages go")
if(PACKAGE_WINDOWS AND NOT WIN32)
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
      BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR>
      COMMAND ${CMAKE_CPACK_COMMAND} --config <BINARY_DIR>/CPackConfig.cmake -B ${PACKAGE_DIRECTORY}
      BUILD_ALWAYS ON
      INSTALL_COMMAND "")
  else()
    message(STATUS "Windows zip: off (it needs g++-mingw-w64-x86-64)")
  endif()
endif()
