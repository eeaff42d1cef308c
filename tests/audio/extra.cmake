# The music tests make their own small Ogg files with libvorbisenc, which
# calls into libvorbis and libogg directly.
if(TARGET tests_audio AND TARGET PkgConfig::VORBISENC)
  pkg_check_modules(FULGADES_VORBIS_CORE IMPORTED_TARGET vorbis ogg)
  if(TARGET PkgConfig::FULGADES_VORBIS_CORE)
    target_link_libraries(tests_audio PRIVATE PkgConfig::VORBISENC PkgConfig::FULGADES_VORBIS_CORE)
    target_compile_definitions(tests_audio PRIVATE FULGADES_HAVE_VORBISENC=1)
  endif()
endif()

# The threaded parts again under ThreadSanitizer: the device's callback
# against the main thread's commands, the render worker with its cancel flag
# and its one deferred call, and the services' facade used from two threads.
if(FULGADES_TSAN AND TARGET tests_audio)
  add_test(NAME audio_tsan COMMAND tests_audio
    --gtest_filter=Mixer.OpensTheDummyDeviceAndCloses:Mixer.TakesCommandsWhileTheDeviceRuns:MusicRendered.WorkerHandsOverThroughTheDeferredCall:MusicRendered.WithoutADeferredCallTheUpdateTakesTheResult:MusicRendered.ShutdownCancelsTheRenderAndDropsLateResults:MusicRendered.TheWholeScoreRendersOnTheWorker:AudioServices.*)
  set_tests_properties(audio_tsan PROPERTIES LABELS tsan TIMEOUT 300
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")
endif()
