# Runs one script that must fail: exit status 1, and on standard error the script's file, the
# line and the message given in its "# fails with: LINE: MESSAGE" comment.
file(STRINGS ${SCRIPT} expected REGEX "^# fails with: ")
if(NOT expected)
    message(FATAL_ERROR "${SCRIPT}: no \"# fails with:\" line")
endif()
string(REGEX REPLACE "^# fails with: " "" expected "${expected}")
separate_arguments(extra UNIX_COMMAND "${ARGS}")
# EMULATOR runs a cross-built runner (empty for a native one).
execute_process(COMMAND ${EMULATOR} ${RUNNER} --assets ${ASSETS} ${extra} ${SCRIPT}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1)
    message(FATAL_ERROR "expected exit status 1, got ${status}\n${out}\n${err}")
endif()
string(FIND "${err}" "${SCRIPT}:${expected}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${SCRIPT}:${expected}\" on standard error, got:\n${err}")
endif()
