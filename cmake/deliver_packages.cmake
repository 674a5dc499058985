# SPDX-License-Identifier: MIT
# Run by CPack in the package build once it has made a package: copies the package, with
# its SHA-256 checksum beside it in sha256sum's format, into the folder of the packages.
file(MAKE_DIRECTORY ${CPACK_DELIVERY_DIRECTORY})
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  file(COPY_FILE ${package} ${CPACK_DELIVERY_DIRECTORY}/${name})
  file(SHA256 ${package} checksum)
  file(WRITE ${CPACK_DELIVERY_DIRECTORY}/${name}.sha256 "${checksum}  ${name}\n")
  message(STATUS "Delivered: ${CPACK_DELIVERY_DIRECTORY}/${name} and its checksum")
endforeach()
