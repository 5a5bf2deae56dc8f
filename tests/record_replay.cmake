# Records a level the bot plays headless, then replays the recording as a script that
# must end in the same place: the completion panel up and the next level unlocked.
#   cmake -DPROGRAM=furrow -DCONTENT=dir -DWORK=dir -P record_replay.cmake
file(MAKE_DIRECTORY ${WORK})
set(recording ${WORK}/autoplay_2_3.fws)
execute_process(COMMAND ${PROGRAM} --headless --quiet --temp-data --content ${CONTENT}
                        --autoplay 2 3 --record ${recording}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 120)
if(NOT status EQUAL 0 OR NOT out MATCHES "won 2 3 in")
  message(FATAL_ERROR "the recorded run was not won (exit ${status}):\n${out}")
endif()
file(APPEND ${recording} "expect-active Canvas/LevelCompletePanel\nexpect-int TotalLevelsUnlockedMode2 3\n")
execute_process(COMMAND ${PROGRAM} --headless --quiet --temp-data --content ${CONTENT} --script ${recording}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay did not end where the recorded run did (exit ${status}):\n${out}")
endif()
