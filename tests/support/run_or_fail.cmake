# SPDX-License-Identifier: MIT
# For the test scripts run with cmake -P: run(command args...) runs a command, fails the
# script with the command, its status and both its outputs where it fails, and leaves its
# standard output in ${output}.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nfailed (${status}):\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()
