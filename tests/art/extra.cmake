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
endif()
