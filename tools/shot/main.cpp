// shot NAME OUT.png [SCALE [X Y W H]]: renders a named sheet into a PNG,
// optionally only the part X, Y, W, H of it (to look closely).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "png_write.h"
#include "sheets.h"

int main(int argc, char** argv) {
    const auto usage = [] {
        std::fprintf(stderr, "usage: shot NAME OUT.png [SCALE [X Y W H]]\nsheets:");
        for (const Sheet& s : sheets()) std::fprintf(stderr, " %.*s", static_cast<int>(s.name.size()), s.name.data());
        std::fprintf(stderr, "\n");
        return 2;
    };
    if (argc != 3 && argc != 4 && argc != 8) return usage();
    int scale = 1;
    const auto number = [](const char* s, long lo, long hi, long& out) {
        char* end = nullptr;
        out = std::strtol(s, &end, 10);
        return end && end != s && !*end && out >= lo && out <= hi;
    };
    long v = 1;
    if (argc >= 4) {
        if (!number(argv[3], 1, 16, v)) return usage();
        scale = static_cast<int>(v);
    }
    long crop[4] = {0, 0, 0, 0};
    if (argc == 8)
        for (int i = 0; i < 4; ++i)
            if (!number(argv[4 + i], 0, 4096, crop[i])) return usage();
    for (const Sheet& s : sheets()) {
        if (s.name != argv[1]) continue;
        Image img(s.w, s.h, Rgba8::of(s.background));
        Canvas c(img);
        s.draw(c);
        if (argc == 8)
            img = img.cut({static_cast<int>(crop[0]), static_cast<int>(crop[1]), static_cast<int>(crop[2]),
                           static_cast<int>(crop[3])});
        std::string err;
        if (!write_png(img, argv[2], scale, err)) {
            std::fprintf(stderr, "shot: %s\n", err.c_str());
            return 1;
        }
        return 0;
    }
    return usage();
}
