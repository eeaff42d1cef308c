#pragma once
// The ship-type vocabulary shared by the rules, the ship art, the campaign and
// the story, kept here so that the rules depend on neither.
#include <array>
#include <cstdint>
#include <string_view>

struct ShipTypes {
    static constexpr int N_TYPES = 4;
    static constexpr std::array<std::string_view, N_TYPES> TYPE_NAMES = {
        "galion", "frégate", "goélette", "chébec"};

    // A record's "type" clamped into 0..N_TYPES-1.
    static constexpr int type_of(std::int64_t type) {
        return type < 0 ? 0 : type >= N_TYPES ? N_TYPES - 1 : static_cast<int>(type);
    }

    // The ships of the eight campaign captains, in campaign order; a ship name
    // drawn at random for a new match is drawn again when it equals one of them.
    static constexpr std::array<std::string_view, 8> CAMPAIGN_SHIPS = {
        "La Pie Voleuse",    "Le Cormoran Ivre",  "La Sirène des Brumes", "La Perle Pâle",
        "Le Dragon Royal",   "La Licorne Royale", "La Vipère Sanglante",  "Le Kraken Maudit"};
};
