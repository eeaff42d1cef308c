#include <string>

#include "art/card_art.h"
#include "art/pal.h"
#include "rules/cards.h"
#include "sheets.h"

// Every card's picture, backdrop and all, at t = 0 and at t = 1.3 (a moment
// when every animated part shows its other frame), one family a column, with
// the card's name above.
void sheet_scenes(Canvas& c) {
    int row[3] = {0, 0, 0};
    for (const CardRecord& card : Cards::CARDS) {
        const int f = card.fam;
        const double x = 6 + 213.0 * f, y = 4 + 40.0 * row[f]++;
        CardArt::text(c, {x, y + 8}, card.name, CardArt::TXT);
        CardArt::text(c, {x + 150, y + 8}, card.id, CardArt::DIM);
        for (int k = 0; k < 2; ++k) {
            const Rect r{x + 75.0 * k, y + 10, 70, 28};
            Pal::frame(c, {r.x - 1, r.y - 1, r.w + 2, r.h + 2}, Color::rgb(0x0a0810));
            CardArt::icon(c, card.id, r, k ? 1.3 : 0);
        }
    }
}
