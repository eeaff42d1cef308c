#include "art/card_art.h"
#include "art/pal.h"
#include "rules/game_state.h"
#include "sheets.h"

// Every face at its table value, eight to a row; below, the states and
// chip layouts the hand shows, the back, and mini backs narrowing as they
// turn over.
void sheet_cards(Canvas& c) {
    constexpr int PX = 79, PY = 96;
    for (int i = 0; i < Cards::N_CARDS; ++i)
        CardArt::draw_card(c, {4.0 + (i % 8) * PX, 4.0 + (i / 8) * PY}, static_cast<CardId>(i), CardState::ok,
                           0.4);

    const CardId fulgade = Cards::id_of("fulgade");
    const CardId solde = Cards::id_of("solde");
    ValueParts four{};
    four.contre = 2, four.moral = 2, four.charge = 2, four.trait = 2;
    ValueParts five = four;
    five.pavillon = 1;
    ValueParts low{};
    low.moral = -1, low.trait = -1;
    const double y = 4 + 3 * PY;
    // The row after the last faces: the back, and the face states.
    CardArt::draw_back(c, {4.0 + 3 * PX, y});
    CardArt::draw_card(c, {4.0 + 4 * PX, y}, fulgade, CardState::poor, 0.4);
    CardArt::draw_card(c, {4.0 + 5 * PX, y}, fulgade, CardState::poor, 0.4, true, -1, nullptr, false, -1, true);
    CardArt::draw_card(c, {4.0 + 6 * PX, y}, fulgade, CardState::ok, 0.4, false);
    CardArt::draw_card(c, {4.0 + 7 * PX, y}, solde, CardState::ok, 0.4, true, -1, nullptr, false, 10);
    const double y2 = 4 + 4 * PY;
    CardArt::draw_card(c, {4.0, y2}, fulgade, CardState::ok, 0.0, true, 9, &four);
    CardArt::draw_card(c, {4.0 + PX, y2}, fulgade, CardState::ok, 0.5, true, 10, &five);
    CardArt::draw_card(c, {4.0 + 2 * PX, y2}, solde, CardState::ok, 0.4, true, 1, &low, false, 0);
    for (int i = 0; i < 3; ++i)
        CardArt::draw_card(c, {4.0 + (3 + i) * PX, y2}, static_cast<CardId>(i * 9 + 1), CardState::ok, 0.4, true,
                           -1, nullptr, true);
    // Mini backs of each family at the widths of a turn.
    const double widths[] = {12, 9, 6, 5, 4, 3, 2, 1.9};
    for (int f = 0; f < 3; ++f)
        for (size_t k = 0; k < std::size(widths); ++k)
            CardArt::draw_mini_back(c, {4.0 + 6 * PX + static_cast<double>(k) * 19, y2 + 4 + f * 26, widths[k], 18}, f);
}
