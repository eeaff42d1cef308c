# The music tests make their own small Ogg files with libvorbisenc, which
# calls into libvorbis and libogg directly.
if(TARGET tests_audio AND TARGET PkgConfig::VORBISENC)
  pkg_check_modules(FULGADES_VORBIS_CORE IMPORTED_TARGET vorbis ogg)
  if(TARGET PkgConfig::FULGADES_VORBIS_CORE)
    target_link_libraries(tests_audio PRIVATE PkgConfig::VORBISENC PkgConfig::FULGADES_VORBIS_CORE)
    target_compile_definitions(tests_audio PRIVATE FULGADES_HAVE_VORBISENC=1)
  endif()
endif()
