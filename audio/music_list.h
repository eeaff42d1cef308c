// The music files shipped beside the program, by pool. None are shipped: the
// table is empty, so the game plays the music it renders itself.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

using MusicPools = std::map<std::string, std::vector<std::string>, std::less<>>;

class MusicList {
public:
    static constexpr std::string_view DIR = "music/";
    static const MusicPools& pools();
};
