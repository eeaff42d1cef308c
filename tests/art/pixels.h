// Reading back what a test drew into an image.
#pragma once

#include <set>
#include <utility>

#include "art/image.h"

using Pixels = std::set<std::pair<int, int>>;

// The pixels that are not fully transparent.
inline Pixels inked(const Image& im) {
    Pixels out;
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (im.get(x, y).a) out.insert({x, y});
    return out;
}
