# Every sheet of the shot tool renders (under the sanitizers in CI).
if(FULGADES_TOOLS AND PNG_FOUND)
  foreach(sheet font palette sailors primitives)
    add_test(NAME shot_${sheet}
      COMMAND shot ${sheet} ${CMAKE_CURRENT_BINARY_DIR}/shot_${sheet}.png 2)
    set_tests_properties(shot_${sheet} PROPERTIES LABELS art)
  endforeach()
endif()
# The card pictures sheet renders too.
if(FULGADES_TOOLS AND PNG_FOUND)
  add_test(NAME shot_scenes COMMAND shot scenes ${CMAKE_CURRENT_BINARY_DIR}/shot_scenes.png 2)
  set_tests_properties(shot_scenes PROPERTIES LABELS art)
endif()
