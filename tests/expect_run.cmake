# Runs a command and checks both its exit status and what it prints.
#   cmake -DEXPECT_EXIT=1 -DEXPECT_OUTPUT=regex -DARGS=arg1|arg2|... -P expect_run.cmake PROGRAM
# (arguments are split on "|"; stdout and stderr are matched together).
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${PROGRAM} ${args} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out
                TIMEOUT 60)
if(NOT "${status}" STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_EXIT}; output:\n${out}")
endif()
if(NOT out MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "output does not match \"${EXPECT_OUTPUT}\":\n${out}")
endif()
