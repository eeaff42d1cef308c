# The real binary under a virtual X server (skipped cleanly without one).
if(TARGET fulgades)
  add_test(NAME smoke_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/smoke_window.sh $<TARGET_FILE:fulgades>)
  set_tests_properties(smoke_window PROPERTIES LABELS "game;smoke" SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()

# The desktop host's key translation, built from the host's own source.
if(TARGET fulgades)
  add_executable(tests_sdl_keys ${CMAKE_CURRENT_LIST_DIR}/sdl/keys_test.cpp ${FULGADES_ROOT}/app/sdl_host.cpp)
  target_link_libraries(tests_sdl_keys PRIVATE fulgades_main SDL2::SDL2 GTest::gtest GTest::gtest_main)
  fulgades_warnings(tests_sdl_keys)
  gtest_discover_tests(tests_sdl_keys DISCOVERY_TIMEOUT 60 PROPERTIES LABELS game)
endif()

# Under ThreadSanitizer the worker and deferred-call tests run again on their
# own, with a label of their own (scripts/test builds only tests_game there).
if(FULGADES_TSAN AND TARGET tests_game)
  add_test(NAME worker_tsan COMMAND tests_game --gtest_filter=Worker.*:HostQueue.*:OpponentWorker.*:OpponentWorkerDemo.*)
  set_tests_properties(worker_tsan PROPERTIES LABELS tsan TIMEOUT 300
    ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
endif()

# Music tracks beside the binary: the game's own folder is linked beside the
# game, and the same build step finds a fixture track beside a test binary.
if(TARGET fulgades)
  add_test(NAME music_beside_game
    COMMAND ${CMAKE_COMMAND} -E compare_files ${FULGADES_ROOT}/music/README.md $<TARGET_FILE_DIR:fulgades>/music/README.md)
  set_tests_properties(music_beside_game PROPERTIES LABELS game)
endif()
add_executable(tests_music_beside ${CMAKE_CURRENT_LIST_DIR}/music/music_beside_test.cpp)
target_link_libraries(tests_music_beside PRIVATE fulgades_audio SDL2::SDL2 GTest::gtest GTest::gtest_main)
fulgades_warnings(tests_music_beside)
fulgades_music_beside(tests_music_beside ${CMAKE_CURRENT_LIST_DIR}/data/music)
gtest_discover_tests(tests_music_beside DISCOVERY_TIMEOUT 60 PROPERTIES LABELS game)

# No display, or one that shows nothing: the game's own error and a failure.
if(TARGET fulgades)
  add_test(NAME no_display COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/no_display.sh $<TARGET_FILE:fulgades>)
  set_tests_properties(no_display PROPERTIES LABELS "game;smoke" TIMEOUT 120)
endif()

# The window's size on screens of several sizes, and a start without a data
# folder, under virtual X servers (skipped cleanly without them).
if(TARGET fulgades)
  add_test(NAME smoke_window_size COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/smoke_window_size.sh $<TARGET_FILE:fulgades>)
  set_tests_properties(smoke_window_size PROPERTIES LABELS "game;smoke" SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()
