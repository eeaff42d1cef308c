# Every sheet of the shot tool renders (under the sanitizers in CI).
if(FULGADES_TOOLS AND PNG_FOUND)
  foreach(sheet font palette sailors primitives scenes)
    add_test(NAME shot_${sheet}
      COMMAND shot ${sheet} ${CMAKE_CURRENT_BINARY_DIR}/shot_${sheet}.png 2)
    set_tests_properties(shot_${sheet} PROPERTIES LABELS art)
  endforeach()
endif()
