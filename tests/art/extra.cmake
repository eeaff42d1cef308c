# Every sheet of the shot tool renders (under the sanitizers in CI).
if(FULGADES_TOOLS AND PNG_FOUND)
  foreach(sheet font palette sailors primitives cards menu)
    add_test(NAME shot_${sheet}
      COMMAND shot ${sheet} ${CMAKE_CURRENT_BINARY_DIR}/shot_${sheet}.png 2)
    set_tests_properties(shot_${sheet} PROPERTIES LABELS art)
  endforeach()
  add_test(NAME shot_card COMMAND shot card fulgade ${CMAKE_CURRENT_BINARY_DIR}/shot_card.png 3)
  # Bad input: a one-line error and exit status 2, nothing else.
  add_test(NAME shot_card_unknown
    COMMAND sh -c "$<TARGET_FILE:shot> card nope x.png; test $? -eq 2")
  add_test(NAME shot_card_bad_scale
    COMMAND sh -c "$<TARGET_FILE:shot> card fulgade x.png 0; test $? -eq 2")
  set_tests_properties(shot_card shot_card_unknown shot_card_bad_scale PROPERTIES LABELS art)
endif()
