# Every sheet of the shot tool renders (under the sanitizers in CI).
if(FULGADES_TOOLS AND PNG_FOUND)
  foreach(sheet font palette sailors primitives sky sea harbours)
    add_test(NAME shot_${sheet}
      COMMAND shot ${sheet} ${CMAKE_CURRENT_BINARY_DIR}/shot_${sheet}.png 2)
    set_tests_properties(shot_${sheet} PROPERTIES LABELS art)
  endforeach()
  add_test(NAME shot_backdrop COMMAND shot backdrop 7 31.5 ${CMAKE_CURRENT_BINARY_DIR}/shot_backdrop.png)
  # Bad input: a one-line error and exit status 2, not a crash.
  add_test(NAME shot_backdrop_bad COMMAND sh -c "$<TARGET_FILE:shot> backdrop 7 nuit x.png; test $? -eq 2")
  set_tests_properties(shot_backdrop shot_backdrop_bad PROPERTIES LABELS art)
endif()
