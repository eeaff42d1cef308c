/*
 * Draws the test sheet of the pixel font from top to bottom: a grid of glyphs, sample lines at two
 * sizes, a coloured card text beside a wrapped paragraph, and the font's texture. The positions of
 * these blocks are fixed, so a larger glyph set or more sample lines can run into the block below.
 */
#include <algorithm>
#include <string>

#include "art/card_art.h"
#include "art/pal.h"
#include "art/pixel_font.h"
#include "sheets.h"

namespace {
const Color LABEL = Color::rgb(0x8a8299);
const Color PAPER = Color::rgb(0xece6d6);

// Every glyph in its cell: the cell's box, the baseline, the glyph.
void glyph_grid(Canvas& c, double x0, double y0) {
    std::vector<char32_t> all;
    for (const auto& g : PixelFont::GLYPHS) all.push_back(g.ch);
    for (const auto& g : PixelFont::EXTRA) all.push_back(g.ch);
    for (const auto& a : PixelFont::ACCENTS) all.push_back(a.ch);
    const Font& f = PixelFont::font();
    double x = x0, y = y0;
    for (char32_t ch : all) {
        const Glyph* g = f.glyph(ch);
        // A cell is at least 10 wide, so narrow glyphs line up: width 5 gives 10, width 8 gives
        // 12.
        const double step = std::max(10, g->w + 4);
        // Tested before drawing, so a glyph that would pass x = 634 starts the next row. Rows are
        // 15 apart and boxes 13 high, which leaves a gap of 2.
        if (x + step > 634) x = x0, y += 15;
        Pal::r(c, x - 1, y - 1, g->w + 2, 13, Color::rgb(0x2e2838));
        // The baseline is at y + 9, the same height passed to the text call. It is drawn first so
        // that the glyph lies over it.
        Pal::r(c, x - 1, y + 9, g->w + 2, 1, Color::rgb(0x4a3a5a));
        CardArt::text(c, {x, y + 9}, utf8_encode(ch), PAPER);
        x += step;
    }
}
}  // namespace

void sheet_font(Canvas& c) {
    glyph_grid(c, 6, 6);

    double y = 52;
    const auto line = [&](std::string_view s, const Color& col, double size = 11) {
        // Large text needs more room above its baseline. The seven small lines take y from 52 to
        // 136, so the titles sit at 146 and 170.
        if (size >= 22) y += 10;
        CardArt::text(c, {6, y}, s, col, size, Color::rgb(0x000000).at_alpha(0.6));
        y += size >= 22 ? 14 : 12;
    };
    line("Cap sur le port ! « Rendez-vous, ou goûtez à nos boulets ! »", PAPER);
    line("Le Kraken Maudit hisse le pavillon noir… L'équipage réclame sa part.", PAPER);
    line("Où êtes-vous, matelots ? Ça sent la poudre, le goudron et le rhum.", PAPER);
    line("Île déserte, œuvre du diable ; naïf qui s'y fie. Cœur vaillant : 12 % d'or.", PAPER);
    line("ÉQUIPAGE À BÂBORD ! ÇA CHAUFFE. CÔTE EN VUE, ÎLE DU NORD, FÛTS PLEINS, FÊTE, ÈRE.", PAPER);
    line("0123456789  +3 -2 5×2 = 10 / 4 · (trait) • « chut » ‹ oui › ← Retour   Suivant →", PAPER);
    line("Canons  Équipage  Aventure — 50 pièces d'or, 3 marins, coque 12/20 *", CardArt::INK_OR);
    line("Abordage !", Pal::GOLD, 22);
    line("Mortier · Bordée · Grappin", CardArt::INK_COQUE, 22);

    // A card text with its word colours, and a wrapped paragraph in its box.
    const auto lines = CardArt::card_lines("-5 coque ennemie\n+0 or\n(+3 si l'ennemi brûle)\nPioche une carte.", 70);
    double ly = 300;
    // The box is 76 wide for text wrapped at 70, which leaves 3 on each side, and has room for
    // four lines of 9.
    Pal::r(c, 4, 288, 76, 4 * 9 + 8, Color::rgb(0x3a2f2a));
    for (size_t l = 0; l < lines->size(); ++l, ly += 9) {
        double x = 7;
        for (size_t k = 0; k < (*lines)[l].words.size(); ++k) {
            // Words are drawn one by one because the colour can change between them; `x` then
            // moves on by the word's width and a space.
            CardArt::text(c, {x, ly}, (*lines)[l].words[k], CardArt::word_color(*lines, l, k));
            x += CardArt::text_w((*lines)[l].words[k]) + CardArt::SPACE;
        }
    }
    const double ww = 180;
    Pal::frame(c, {99, 288, ww + 2, 64}, LABEL.at_alpha(0.5));
    double wy = 299;
    // The comma joins drawing and stepping into one statement, so both belong to the loop.
    for (const auto& s : CardArt::wrap_text("« Vous croyez nous faire peur ? Nos voiles sont neuves, nos canons chargés, et le vent est pour nous : cap sur le port ! »", ww, PixelFont::font()))
        CardArt::text(c, {100, wy}, s, PAPER), wy += 12;
    CardArt::text(c, {6, 355}, "Atlas :", LABEL);
    c.blit(PixelFont::font().texture(), {86, 346}, Pal::GOLD);
}
