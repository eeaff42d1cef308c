// The match screen's composition: the layers of a frame and the small
// drawing helpers that the HUD, the hand and the menus share.
#include "art/card_art.h"
#include "game/main.h"

void Main::_draw_match() {}

void Main::_panel(const Rect& r, double alpha, const Color& border) {
    Canvas& c = screen.canvas();
    c.fill_rect(r, CardArt::OUTLINE.at_alpha(alpha));
    c.fill_rect({r.x + 1, r.y + 1, r.w - 2, 1}, border.at_alpha(alpha));
    c.fill_rect({r.x + 1, r.y + r.h - 2, r.w - 2, 1}, border.at_alpha(alpha));
    c.fill_rect({r.x + 1, r.y + 2, 1, r.h - 4}, border.at_alpha(alpha));
    c.fill_rect({r.x + r.w - 2, r.y + 2, 1, r.h - 4}, border.at_alpha(alpha));
    c.fill_rect({r.x + 2, r.y + 2, r.w - 4, r.h - 4}, Color::rgb(0x1a1229).at_alpha(0.92 * alpha));
    c.fill_rect({r.x + 2, r.y + 2, r.w - 4, 1}, WHITE.at_alpha(0.06 * alpha));
}

void Main::_txt(Vec2 pos, std::string_view s, const Color& col, double size) {
    CardArt::text(screen.canvas(), pos, s, col, size, Color{0, 0, 0, 0.8 * col.a});
}

void Main::_txt_c(double cx, double y, std::string_view s, const Color& col, double size) {
    _txt({cx - CardArt::text_w(s, size) / 2, y}, s, col, size);
}
