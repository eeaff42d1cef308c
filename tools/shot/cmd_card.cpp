// shot card ID OUT.png [SCALE]: one card face at its table value.
#include "art/canvas.h"
#include "art/card_art.h"
#include "commands.h"

// Looks up the card, checks the optional scale, then draws at (1, 1) on an image four pixels
// larger each way than the card; the scale goes only to shot_write, so the drawing is the same at
// any scale.
int cmd_card(std::span<char* const> args) {
    if (args.size() != 2 && args.size() != 3) return shot_fail("usage: shot card ID OUT.png [SCALE]");
    const CardId id = Cards::id_of(args[0]);
    if (id == NO_CARD) return shot_fail("unknown card id: %s", args[0]);
    long scale = 1;
    if (args.size() == 3 && !shot_number(args[2], 1, 16, scale))
        return shot_fail("bad scale (1 to 16): %s", args[2]);
    Image img(CardArt::W + 4, CardArt::H + 4, Rgba8::of(Color::rgb(0x1e1a26)));
    Canvas c(img);
    CardArt::draw_card(c, {1, 1}, id, CardState::ok, 0);
    return shot_write(img, args[1], static_cast<int>(scale));
}
