# The bot plays a level through the menus on a fresh data folder, from the splash
# to its win and home to the main menu; the analytics report read from that folder
# then shows every step of the funnel, with the drops one such session makes.
#   cmake -DPROGRAM=furrow -DCONTENT=dir -DWORK=dir -P funnel_from_splash.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${PROGRAM} --headless --quiet --data-dir ${WORK}/data --content ${CONTENT}
                        --autoplay 1 1 --from-splash
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 300)
if(NOT status EQUAL 0 OR NOT out MATCHES "won 1 1 in" OR NOT out MATCHES "back at the main menu")
  message(FATAL_ERROR "the bot did not play through the menus to a win and back (exit ${status}):\n${out}")
endif()
foreach(screen Splash Profile MainMenu Selection TractorStore Gameplay)
  if(NOT out MATCHES "screen ${screen}\n")
    message(FATAL_ERROR "the bot never saw the ${screen} screen:\n${out}")
  endif()
endforeach()
execute_process(COMMAND ${PROGRAM} --analytics-report --data-dir ${WORK}/data
                RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the report failed (exit ${status}):\n${report}")
endif()
# The menu opens twice (before play and after the win); every later step once.
set(expected
    "menu opened +2\n"
    "mode chosen +1   drop 1 \\(50.0%\\)\n"
    "level selection +1   drop 0 \\(0.0%\\)\n"
    "player selection +1   drop 0 \\(0.0%\\)\n"
    "level started +1   drop 0 \\(0.0%\\)\n"
    "level complete +1   drop 0 \\(0.0%\\)\n")
foreach(line ${expected})
  if(NOT report MATCHES "  ${line}")
    message(FATAL_ERROR "the funnel does not read '${line}':\n${report}\nbot:\n${out}")
  endif()
endforeach()
# The events behind those steps, under their exact names.
foreach(name MainMenu_Screen_Opened ModeSelection_Screen_Closed Mode_1_LevelSelection_Screen_Opened
             Mode_1_PlayerSelection_Screen_Opened Mode_1_Level_1_Started Mode_1_Level_1_Complete
             Mode_1_Level_1_Complete_Panel_Close login)
  if(NOT report MATCHES " ${name}\n")
    message(FATAL_ERROR "no event ${name} was stored:\n${report}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
