#include <cstdio>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "sheets.h"

// The logo still and mid-sweep, every icon at 1× and 2× with its name, the
// panels, boards, the wooden table and the torn paper.
void sheet_menu(Canvas& c) {
    MenuArt::logo(c, 160, 12);
    MenuArt::logo(c, 480, 12, 2, "FULGADES", 0.45);
    const auto names = MenuArt::icon_names();
    for (size_t i = 0; i < names.size(); ++i) {
        const double x = 8 + static_cast<double>(i % 12) * 52, y = 60 + static_cast<double>(i / 12) * 62;
        MenuArt::icon(c, names[i], x, y);
        MenuArt::icon(c, names[i], x + 18, y, 2);
        // The font has no underscore: the name is shown with a space.
        char label[24];
        std::snprintf(label, sizeof label, "%.*s", static_cast<int>(names[i].size()), names[i].data());
        for (char* p = label; *p; ++p)
            if (*p == '_') *p = ' ';
        CardArt::text(c, {x, y + 44}, label, MenuArt::SOFT, 11);
    }
    MenuArt::parchment(c, {8, 190, 150, 70});
    CardArt::text(c, {18, 208}, "Hauts faits", MenuArt::ACCENT, 11);
    CardArt::text(c, {18, 222}, "Victoire éclatante", MenuArt::GOOD, 11);
    CardArt::text(c, {18, 234}, "Défaite amère", MenuArt::BAD, 11);
    CardArt::text(c, {18, 246}, "Rang : moussaillon", MenuArt::SOFT, 11);
    MenuArt::board(c, {176, 200, 130, 56}, 12);
    CardArt::text(c, {188, 222}, "Pause", MenuArt::PAPER_INK, 11);
    MenuArt::wood_board(c, {326, 196, 130, 64}, 0, 1);
    MenuArt::wood_board(c, {474, 204, 150, 52}, 10, 2);
    MenuArt::wood_board(c, {8, 282, 300, 70}, 0, 0);
    MenuArt::paper_sheet(c, {326, 272, 296, 80}, 7);
    CardArt::text(c, {340, 296}, "Carte des îles", MenuArt::CHART_INK, 11);
}
