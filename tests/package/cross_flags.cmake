# SPDX-License-Identifier: MIT
# The builds for other platforms configured as a Debian package build configures the
# tests' cross-builds: with the flags of dpkg-buildflags exported (hardening=+all), which
# are the flags of the machine that builds, not of the target: mingw's linker refuses
# -z relro, ARM's compiler -fcf-protection. Each toolchain must start from its own flags
# alone. Takes SOURCE_DIR, WORK, CMAKE, GENERATOR and TOOLCHAINS (the files of cmake/ whose
# compilers are installed).
set(ENV{CFLAGS} "-g -O2 -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security -fcf-protection")
set(ENV{CXXFLAGS} "$ENV{CFLAGS}")
set(ENV{CPPFLAGS} "-Wdate-time -D_FORTIFY_SOURCE=2")
set(ENV{LDFLAGS} "-Wl,-z,relro -Wl,-z,now")
file(REMOVE_RECURSE "${WORK}")
if(NOT TOOLCHAINS)
  message(FATAL_ERROR "No toolchain to configure")
endif()
foreach(toolchain ${TOOLCHAINS})
  set(build "${WORK}/${toolchain}")
  execute_process(COMMAND "${CMAKE}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}"
                          "-DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/${toolchain}.cmake"
                          -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPAGE=OFF
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${toolchain}: the configure with the flags of a Debian build exported failed:\n${out}\n${err}")
  endif()
  file(STRINGS "${build}/CMakeCache.txt" cached REGEX "^CMAKE_(C|CXX)_FLAGS:|^CMAKE_(EXE|SHARED|MODULE)_LINKER_FLAGS:")
  foreach(line ${cached})
    if(line MATCHES "relro|cf-protection|format-security|FORTIFY")
      message(FATAL_ERROR "${toolchain} took the flags of the environment: ${line}")
    endif()
  endforeach()
  message(STATUS "${toolchain}: configured with its own flags alone")
endforeach()
