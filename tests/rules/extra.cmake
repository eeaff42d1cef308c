# The arena's summary line, trace and show, on a few quick games.
if(FULGADES_TOOLS)
  add_test(NAME arena_summary COMMAND arena --levels 1,0 --games 4 --seed 3 --ai-seed 1)
  set_tests_properties(arena_summary PROPERTIES LABELS rules
    PASS_REGULAR_EXPRESSION "^1 vs 0: [0-9]+-[0-9]+-[0-9]+ over 4 games, win rate [0-9.]+ \\(95% \\[[0-9.]+, [0-9.]+\\]\\)")
  add_test(NAME arena_trace COMMAND arena --trace 1 --levels 2,1 --ai-seed 2)
  set_tests_properties(arena_trace PROPERTIES LABELS rules PASS_REGULAR_EXPRESSION "vainqueur : côté [01]")
  add_test(NAME arena_show COMMAND arena --show 1)
  set_tests_properties(arena_show PROPERTIES LABELS rules PASS_REGULAR_EXPRESSION "\"rng\": [0-9]+,")
  add_test(NAME arena_bad_option COMMAND arena --levels 9,1 --games 2)
  set_tests_properties(arena_bad_option PROPERTIES LABELS rules WILL_FAIL TRUE)
endif()
if(FULGADES_TOOLS)
  # One JSON object per action, the record as the rules take it, then the end.
  add_test(NAME arena_trace_json COMMAND arena --trace 1 --levels 2,1 --ai-seed 2 --json)
  set_tests_properties(arena_trace_json PROPERTIES LABELS rules PASS_REGULAR_EXPRESSION
    "^{\"clock\":0,\"side\":0,\"action\":{\"kind\":\"(play\",\"hi\":[0-9]+|pass\"),\"keep\":\\[[0-9,]*\\]},\"sig\":\"[0-9a-f]+\"}\n.*\n{\"winner\":[01],\"end_reason\":\"(coule|butin)\",\"clock\":[0-9]+}\n$")
endif()
if(FULGADES_TOOLS)
  # The JSON trace's records are what the rules take: played back, they give
  # the same signatures and the same end.
  add_test(NAME arena_trace_json_replays COMMAND sh -c
    "$<TARGET_FILE:arena> --trace 4 --levels 2,0 --ai-seed 5 --json | $<TARGET_FILE:arena> --replay 4")
  set_tests_properties(arena_trace_json_replays PROPERTIES LABELS rules PASS_REGULAR_EXPRESSION
    "^rejoué : [0-9]+ coups, vainqueur : côté [01], (coule|butin)\n$")
endif()
