# Every sheet of the shot tool renders (under the sanitizers in CI).
if(FULGADES_TOOLS AND PNG_FOUND)
  foreach(sheet font palette sailors primitives sky sea harbours fx cards menu ships sails flags)
    add_test(NAME shot_${sheet}
      COMMAND shot ${sheet} ${CMAKE_CURRENT_BINARY_DIR}/shot_${sheet}.png 2)
    set_tests_properties(shot_${sheet} PROPERTIES LABELS art)
  endforeach()
  add_test(NAME shot_backdrop COMMAND shot backdrop 7 31.5 ${CMAKE_CURRENT_BINARY_DIR}/shot_backdrop.png)
  # Bad input: a one-line error and exit status 2, not a crash.
  add_test(NAME shot_backdrop_bad COMMAND sh -c "$<TARGET_FILE:shot> backdrop 7 nuit x.png; test $? -eq 2")
  set_tests_properties(shot_backdrop shot_backdrop_bad PROPERTIES LABELS art)
endif()
# The frames of a shot from fire to its last smoke; an unknown kind is refused.
if(FULGADES_TOOLS AND PNG_FOUND)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fx_anim)
  add_test(NAME shot_fx_anim COMMAND shot fx-anim ball ${CMAKE_CURRENT_BINARY_DIR}/fx_anim)
  add_test(NAME shot_fx_anim_unknown COMMAND shot fx-anim canon ${CMAKE_CURRENT_BINARY_DIR}/fx_anim)
  set_tests_properties(shot_fx_anim shot_fx_anim_unknown PROPERTIES LABELS art)
  set_tests_properties(shot_fx_anim_unknown PROPERTIES WILL_FAIL TRUE)
  add_test(NAME shot_card COMMAND shot card fulgade ${CMAKE_CURRENT_BINARY_DIR}/shot_card.png 3)
  # Bad input: a one-line error and exit status 2, nothing else.
  add_test(NAME shot_card_unknown
    COMMAND sh -c "$<TARGET_FILE:shot> card nope x.png; test $? -eq 2")
  add_test(NAME shot_card_bad_scale
    COMMAND sh -c "$<TARGET_FILE:shot> card fulgade x.png 0; test $? -eq 2")
  set_tests_properties(shot_card shot_card_unknown shot_card_bad_scale PROPERTIES LABELS art)
endif()
# The card pictures sheet renders too.
if(FULGADES_TOOLS AND PNG_FOUND)
  add_test(NAME shot_scenes COMMAND shot scenes ${CMAKE_CURRENT_BINARY_DIR}/shot_scenes.png 2)
  set_tests_properties(shot_scenes PROPERTIES LABELS art)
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
# The portraits and the sea chart render; a bad scale is refused.
if(FULGADES_TOOLS AND PNG_FOUND)
  foreach(mode portraits chart)
    add_test(NAME shot_${mode} COMMAND shot ${mode} ${CMAKE_CURRENT_BINARY_DIR}/shot_${mode}.png 1)
    add_test(NAME shot_${mode}_bad_scale
      COMMAND sh -c "$<TARGET_FILE:shot> ${mode} x.png 0; test $? -eq 2")
    set_tests_properties(shot_${mode} shot_${mode}_bad_scale PROPERTIES LABELS art)
  endforeach()
endif()
# Every menu screen renders through the real redraw; bad input to the menu
# and end-panel modes is one line and exit status 2.
if(FULGADES_TOOLS AND PNG_FOUND)
  foreach(screen title solo multi duel reseau options campagne histoire hauts rules pause curtain)
    add_test(NAME shot_menu_${screen} COMMAND shot menu ${screen} ${CMAKE_CURRENT_BINARY_DIR}/shot_menu_${screen}.png)
    set_tests_properties(shot_menu_${screen} PROPERTIES LABELS art)
  endforeach()
  add_test(NAME shot_menu_unknown COMMAND sh -c "$<TARGET_FILE:shot> menu quai x.png; test $? -eq 2")
  add_test(NAME shot_menu_bad_scale COMMAND sh -c "$<TARGET_FILE:shot> menu title x.png --scale 0; test $? -eq 2")
  add_test(NAME shot_end_bad_seed COMMAND sh -c "$<TARGET_FILE:shot> end -3 x.png; test $? -eq 2")
  add_test(NAME shot_end_bad_option COMMAND sh -c "$<TARGET_FILE:shot> end 7 x.png --zoom 2; test $? -eq 2")
  set_tests_properties(shot_menu_unknown shot_menu_bad_scale shot_end_bad_seed shot_end_bad_option PROPERTIES LABELS art)
endif()
