# glowfield_add_replay_test(NAME <test> TARGET <program> SCRIPT <file>
#                           [ARGS <arguments...>] [WINDOW] [LABELS <labels...>])
#
# A CTest test that plays the input script <file> (a path relative to the
# current source folder, as a session recorded with GLOWFIELD_RECORD) into
# <program>: headless (with WINDOW, in a real window), on the virtual frame
# clock, every `expect` line of the script compared with its picture. The
# test fails with the frame and the number of pixels that differ, and leaves
# <picture>.actual.png and <picture>.diff.png beside the expected picture.
# Run it with GLOWFIELD_UPDATE_EXPECTED=1 in the environment to write the
# expected pictures instead:
#
#   glowfield_add_replay_test(NAME game_replay TARGET game SCRIPT tests/play.txt)
#   GLOWFIELD_UPDATE_EXPECTED=1 ctest -R game_replay
#
# The test is labelled `replay`, and with LABELS also otherwise.
function(glowfield_add_replay_test)
  cmake_parse_arguments(ARG "WINDOW" "NAME;TARGET;SCRIPT" "ARGS;LABELS" ${ARGN})
  foreach(required NAME TARGET SCRIPT)
    if(NOT ARG_${required})
      message(FATAL_ERROR "glowfield_add_replay_test: ${required} is missing")
    endif()
  endforeach()
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "glowfield_add_replay_test: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  get_filename_component(script "${ARG_SCRIPT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(environment "GLOWFIELD_REPLAY=${script}")
  if(ARG_WINDOW)
    list(APPEND environment "GLOWFIELD_HEADLESS=0")
  endif()
  set(labels replay ${ARG_LABELS})
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_TARGET} ${ARG_ARGS})
  set_tests_properties(${ARG_NAME} PROPERTIES
    ENVIRONMENT "${environment}"
    LABELS "${labels}")
endfunction()
