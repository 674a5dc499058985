# SPDX-License-Identifier: MIT
# The library as a user finds it after cmake --install --prefix ~/.local: a C++ program
# built with find_package, a C program built with the flags pkg-config gives, and Debian's
# python3 importing the module with no setting of its own. HOME is a folder of the test's.
# Takes BUILD_DIR, WORK, CMAKE, PKG_CONFIG, C_COMPILER, PYTHON, CONSUMERS, GENERATOR and
# LIBDIR, the build's folder for libraries under the prefix (lib, or Debian's
# lib/<multiarch> in a package build).
file(REMOVE_RECURSE "${WORK}")
set(home "${WORK}/home")
set(prefix "${home}/.local")
file(MAKE_DIRECTORY "${home}")

include("${CMAKE_CURRENT_LIST_DIR}/../support/run_or_fail.cmake")

function(expect text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: got '${text}', not '${pattern}'")
  endif()
endfunction()

run("${CMAKE}" -E env "HOME=${home}" "${CMAKE}" --install "${BUILD_DIR}" --prefix "${prefix}")

# The library and what finds it, in the user's prefix.
foreach(installed include/shortest_tour/shortest_tour.h include/shortest_tour/shortest_tour.hpp
                  ${LIBDIR}/libshortest_tour.so.1 ${LIBDIR}/libshortest_tour.a ${LIBDIR}/pkgconfig/shortest_tour.pc
                  ${LIBDIR}/cmake/shortest_tour/shortest_tourConfig.cmake)
  if(NOT EXISTS "${prefix}/${installed}")
    message(FATAL_ERROR "cmake --install put no ${installed} into ${prefix}")
  endif()
endforeach()

# C++ with find_package: the shared library and the static one.
run("${CMAKE}" -S "${CONSUMERS}/cmake_consumer" -B "${WORK}/cmake_consumer" -G "${GENERATOR}"
    "-DCMAKE_PREFIX_PATH=${prefix}")
run("${CMAKE}" --build "${WORK}/cmake_consumer")
foreach(program consumer static_consumer)
  run("${WORK}/cmake_consumer/${program}")
  expect("${output}" "^tour 14: 0 1 2 3; path 10: 0 1 2 3\n$" "${program}")
endforeach()

# C with pkg-config, run as the user would run it from ~/.local.
run("${CMAKE}" -E env "PKG_CONFIG_PATH=${prefix}/${LIBDIR}/pkgconfig" "${PKG_CONFIG}" --cflags --libs shortest_tour)
string(STRIP "${output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run("${C_COMPILER}" "${CONSUMERS}/pkg_config_consumer.c" ${flags} -o "${WORK}/pkg_config_consumer")
run("${CMAKE}" -E env "LD_LIBRARY_PATH=${prefix}/${LIBDIR}" "${WORK}/pkg_config_consumer")
expect("${output}" "^walk 2: 0 1 2, library 1.0.0\n$" "the pkg-config program")

# Python: a plain python3, in a folder of its own, with nothing in its environment but the
# user's home and the system's path.
if(PYTHON)
  file(WRITE "${home}/use.py" "import shortest_tour\n"
       "order, length = shortest_tour.solve_points([(0, 0), (3, 0), (3, 4), (0, 4)])\n"
       "print(order.tolist(), length)\n")
  run(env -i "HOME=${home}" PATH=/usr/bin:/bin "${PYTHON}" use.py WORKING_DIRECTORY "${home}")
  expect("${output}" "^\\[0, 1, 2, 3\\] 14.0\n$" "python3 -c 'import shortest_tour'")
endif()
