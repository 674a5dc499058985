# SPDX-License-Identifier: MIT
# Runs a fuzzer (FUZZER, of WHAT) for FUZZ_SECONDS seconds, from the environment of the
# test run, two minutes without it: from the seeds (SEEDS), keeping what it finds in the
# build's own corpus (CORPUS).
set(seconds 120)
if(DEFINED ENV{FUZZ_SECONDS})
  set(seconds "$ENV{FUZZ_SECONDS}")
endif()
# libFuzzer takes 0 for no limit at all.
if(NOT seconds MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "FUZZ_SECONDS is how many seconds to fuzz, a whole number from 1 on; it is '${seconds}'")
endif()
message(STATUS "Fuzzing ${WHAT} for ${seconds} seconds")
# The fuzzer ends itself after that time; the bound is for a fuzzer that hangs.
math(EXPR bound "${seconds} + 600")
execute_process(COMMAND ${FUZZER} -max_total_time=${seconds} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                        ${CORPUS} ${SEEDS}
                TIMEOUT ${bound}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The fuzzer ended with ${status}")
endif()
