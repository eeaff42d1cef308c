// shot portraits OUT.png [SCALE]: every portrait at the two sizes the
// screens draw it (a foe at 2, an ally in a row at 1) with its name, the
// sheet written three times as large unless told otherwise.
#include <cstdio>
#include <string>

#include "art/canvas.h"
#include "art/card_art.h"
#include "art/portraits.h"
#include "commands.h"

namespace {
constexpr const char* NAMES[Portraits::COUNT] = {
    "Margot la Rousse", "Le Borgne Kerhoët", "Dame Ondine", "L'amiral Poudrebrune",
    "Sœur Calfate", "Le baron des Récifs", "La Veuve écarlate", "Le Capitaine gris",
    "Bastien", "Mélie", "Grappin", "Le lieutenant Corbel",
    "Le geôlier Massue", "Rosalba", "Le gouverneur Vauclair", "Gros-Louis",
    "Anis", "Tonnerre", "Maître Clou",
};
}  // namespace

int cmd_portraits(std::span<char* const> args) {
    if (args.size() != 1 && args.size() != 2) return shot_fail("usage: shot portraits OUT.png [SCALE]");
    long scale = 3;
    if (args.size() == 2 && !shot_number(args[1], 1, 16, scale))
        return shot_fail("bad scale (1 to 16): %s", args[1]);
    constexpr int CW = 128, CH = 86;
    Image img(5 * CW, 4 * CH, Rgba8::of(Color::rgb(0x1e1a26)));
    Canvas c(img);
    for (int i = 0; i < Portraits::COUNT; ++i) {
        const double x = (i % 5) * CW + 8, y = (i / 5) * CH + 8;
        Portraits::portrait(c, i, x, y, 2);
        Portraits::portrait(c, i, x + 62, y, 1);
        const std::string label = std::to_string(i) + " " + NAMES[i];
        CardArt::text(c, {x - 4, y + 70}, label, Color::rgb(0xece6d6));
    }
    return shot_write(img, args[0], static_cast<int>(scale));
}
