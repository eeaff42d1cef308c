#pragma once
// The card catalogue: 27 cards in three families, the counter triangle, the
// standard deck and the texts a card shows. Card ids are interned as small
// integers (their index in the table); the short text id is the key that
// crosses the boundaries (setup records, the settings file, the network).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using CardId = std::uint8_t;
inline constexpr CardId NO_CARD = 0xFF;

// Effect keys, in the order the card table introduces them.
enum class Eff : std::uint8_t {
    dmg, dmg_moral, dmg_burn, dmg_leak, dmg_fire, dmg_finish, emoral, charge, moral,
    emoral_self, steal, sabotage, emoral_low, nets, hull, repair, douse, pump, repair_all, gold
};

struct CardRecord {
    std::string_view id;
    std::string_view name;
    int fam;
    int cost;
    int val;
    int n;                 // copies in the standard deck
    Eff eff;
    std::string_view eff_key;
    int or_;               // gold the card also brings ("or")
    int marins;            // sailors it also brings
    std::string_view flag; // battle flag it hoists: "", "rouge", "noir", "or"
    bool strike;           // it strikes the enemy's battle flag
    std::string_view text; // owner's face, lines separated by '\n'
    std::string_view tip;  // owner's tooltip
    std::string_view foe_text;
    std::string_view foe_tip;
};

// The printed secondary numbers of a card.
struct CardExtras {
    std::int64_t o = 0;
    std::int64_t m = 0;
};

// What a caller knows of the live card when it asks for its text.
struct TextEx {
    std::optional<std::int64_t> o{};
    std::optional<std::int64_t> m{};
    std::int64_t c = 0;  // conditional part of the value
    bool nl = false;     // no leak line
    bool cap = false;    // the value was clamped
};

struct Cards {
    static constexpr int CANONS = 0;
    static constexpr int EQUIPAGE = 1;
    static constexpr int TRESOR = 2;
    static constexpr std::array<std::string_view, 3> FAMILIES = {"Canons", "Équipage", "Aventure"};
    static constexpr std::array<std::string_view, 3> FAMILY_COLORS = {"d0413f", "4a86e0", "d8963a"};
    static const std::array<std::string_view, 3> FAMILY_HINTS;
    static constexpr std::array<int, 3> BEATS = {EQUIPAGE, TRESOR, CANONS};
    static constexpr int BONUS = 2;

    static constexpr int N_CARDS = 27;
    static constexpr int DECK_SIZE = 54;
    static const std::array<CardRecord, N_CARDS> CARDS;

    // Interning: the table index of a text id, or NO_CARD for an unknown id.
    static CardId id_of(std::string_view id);
    // The text id of an interned card ("" for NO_CARD or out of range).
    static std::string_view key(CardId c);
    static bool valid(CardId c) { return c < N_CARDS; }
    static const CardRecord& rec(CardId c) { return CARDS[c < N_CARDS ? c : 0]; }

    static int fam(CardId c) { return rec(c).fam; }
    static int cost(CardId c) { return rec(c).cost; }
    static Eff eff(CardId c) { return rec(c).eff; }
    static std::vector<CardId> build_deck();
    static int counter_of(int f);
    static CardExtras extras(CardId c);

    // The card's face (or tooltip with `full`), for its owner or the other
    // side, with the numbers filled in; lines are separated by '\n'.
    static std::string text_of(CardId c, std::int64_t v, bool full = false, bool foe = false,
                               const TextEx& ex = {});
};
