#include "art/card_art.h"
#include "art/card_scenes.h"
#include "art/image.h"

// The backdrops are being drawn; until they are, a picture is its scene alone.
void CardArt::icon(DrawingSurface& c, std::string_view id, const Rect& r, double t) {
    CardScenes::draw(c, id, r, t);
}

const Texture& CardArt::backdrop(int family, int w, int h) {
    (void)family, (void)w, (void)h;
    static const Texture none;
    return none;
}
