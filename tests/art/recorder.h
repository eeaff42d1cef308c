// A surface that records the rectangles it is given, to test the
// primitives call by call.
#pragma once

#include <vector>

#include "art/surface.h"

struct RecordingSurface final : DrawingSurface {
    struct Call {
        Rect r;
        Color c;
    };
    std::vector<Call> calls;
    void fill_rect(const Rect& r, const Color& c) override { calls.push_back({r, c}); }
    std::vector<Rect> rects() const {
        std::vector<Rect> out;
        for (const auto& k : calls) out.push_back(k.r);
        return out;
    }
};
