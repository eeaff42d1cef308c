#include "art/card_scenes.h"

// The scenes are being drawn; until they are, a card shows its backdrop alone.
bool CardScenes::draw(DrawingSurface& c, std::string_view id, const Rect& r, double t) {
    (void)c, (void)id, (void)r, (void)t;
    return false;
}
