# With --events FILE the event lines go to FILE and standard output keeps one summary line per
# passed script: its game time, its shots and the activities that ran (each once, in order).
# A failing run names the file on standard error.
set(events ${CMAKE_CURRENT_BINARY_DIR}/events-file.log)
file(REMOVE ${events})
execute_process(COMMAND ${EMULATOR} ${RUNNER} --assets ${ASSETS} --shots events-file-shots
                        --events ${events} ${HERE}/summary/activities.run ${HERE}/summary/menus.run
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "expected both scripts to pass, got status ${status}\n${out}\n${err}")
endif()
set(number "[0-9]+\\.[0-9]")
set(expected_out
    "^passed [^\n]*/summary/activities\\.run: ${number} s of game time, 2 shots, 2 activities \\(GamePlaySceneJuiceMaking, GamePlaySceneinjuries\\)\npassed [^\n]*/summary/menus\\.run: ${number} s of game time, 0 shots\n$")
if(NOT out MATCHES "${expected_out}")
    message(FATAL_ERROR "standard output is not the two summary lines:\n${out}")
endif()
file(READ ${events} logged)
foreach(line "] script [^\n]*/summary/activities\\.run\n" "] scene GamePlaySceneinjuries\n"
             "] shot [^\n]*juice\\.png\n" "] script [^\n]*/summary/menus\\.run\n")
    if(NOT logged MATCHES "${line}")
        message(FATAL_ERROR "no line matching \"${line}\" in ${events}:\n${logged}")
    endif()
endforeach()

execute_process(COMMAND ${EMULATOR} ${RUNNER} --assets ${ASSETS} --events ${events}
                        ${HERE}/fails/missing-node.run
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 1 OR NOT err MATCHES "\\(the events up to there: [^\n]*events-file\\.log\\)")
    message(FATAL_ERROR "a failed run should name its events file, got status ${status}:\n${err}")
endif()
if(NOT out STREQUAL "")
    message(FATAL_ERROR "a failed run printed on standard output:\n${out}")
endif()
