// The build links a music folder beside the binary, where the game looks for
// its tracks: a fixture track linked so is found there and opens as a stream.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "audio/music_list.h"
#include "audio/ogg_stream.h"

namespace {

TEST(MusicBeside, AFolderTrackIsFoundWhereTheGameLooks) {
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    const std::filesystem::path dir = std::filesystem::path(base) / MusicList::DIR;
    SDL_free(base);
    const std::filesystem::path track = dir / "fixture_boucle.ogg";
    ASSERT_TRUE(std::filesystem::exists(track)) << track;
    std::string why;
    const auto stream = audio::OggStream::open(track, &why);
    ASSERT_TRUE(stream) << why;
    EXPECT_GT(stream->length(), 0.0);
}

}  // namespace
