// Small Ogg Vorbis files made on the spot for the music tests.
#pragma once

#include <filesystem>

namespace fixture {

// A mono sine of `seconds` at `rate` Hz. False when the encoder is missing.
bool write_ogg(const std::filesystem::path& path, double seconds, int rate = 8000, double hz = 440.0);

// A fresh folder under the system's temporary one, removed at exit.
const std::filesystem::path& temp_dir();

}  // namespace fixture
