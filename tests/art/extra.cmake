# Every sheet of the shot tool renders (under the sanitizers in CI).
if(FULGADES_TOOLS AND PNG_FOUND)
  foreach(sheet font palette sailors primitives ships sails flags)
    add_test(NAME shot_${sheet}
      COMMAND shot ${sheet} ${CMAKE_CURRENT_BINARY_DIR}/shot_${sheet}.png 2)
    set_tests_properties(shot_${sheet} PROPERTIES LABELS art)
  endforeach()
  # One ship from a record; a file that is not a record is refused.
  add_test(NAME shot_ship
    COMMAND shot ship ${CMAKE_CURRENT_SOURCE_DIR}/art/ship_record_sample.json ${CMAKE_CURRENT_BINARY_DIR}/shot_ship.png 2)
  add_test(NAME shot_ship_bad
    COMMAND shot ship ${CMAKE_CURRENT_SOURCE_DIR}/art/extra.cmake ${CMAKE_CURRENT_BINARY_DIR}/shot_ship_bad.png)
  set_tests_properties(shot_ship_bad PROPERTIES PASS_REGULAR_EXPRESSION "shot: .*not a ship record")
  set_tests_properties(shot_ship shot_ship_bad PROPERTIES LABELS art)
  # Nonsense in range of JSON still draws (indices clamped, lists capped);
  # a value of the wrong shape is named in a one-line refusal.
  add_test(NAME shot_ship_hostile
    COMMAND shot ship ${CMAKE_CURRENT_SOURCE_DIR}/art/ship_record_hostile.json ${CMAKE_CURRENT_BINARY_DIR}/shot_ship_hostile.png 3)
  add_test(NAME shot_ship_bad_value
    COMMAND shot ship ${CMAKE_CURRENT_SOURCE_DIR}/art/ship_record_bad_value.json ${CMAKE_CURRENT_BINARY_DIR}/shot_ship_bad_value.png)
  set_tests_properties(shot_ship_bad_value PROPERTIES PASS_REGULAR_EXPRESSION "^shot: [^\n]*bad value for \"crew\"\n$")
  add_test(NAME shot_ship_bad_status
    COMMAND shot ship ${CMAKE_CURRENT_SOURCE_DIR}/art/ship_record_bad_value.json ${CMAKE_CURRENT_BINARY_DIR}/shot_ship_bad_value.png)
  set_tests_properties(shot_ship_bad_status PROPERTIES WILL_FAIL TRUE)
  set_tests_properties(shot_ship_hostile shot_ship_bad_value shot_ship_bad_status PROPERTIES LABELS art)
endif()
