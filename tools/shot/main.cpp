// shot NAME OUT.png [SCALE [X Y W H]]: renders a named sheet into a PNG,
// optionally only the part X, Y, W, H of it (to look closely).
// shot MODE ARGS...: the other modes of commands.cpp (one ship, one card, ...).
#include <cstdio>
#include <span>
#include <string_view>

#include "commands.h"
#include "sheets.h"

namespace {
int usage() {
    std::fprintf(stderr, "usage: shot NAME OUT.png [SCALE [X Y W H]]\n");
    for (const Command& m : commands())
        std::fprintf(stderr, "       shot %.*s %.*s\n", static_cast<int>(m.name.size()), m.name.data(),
                     static_cast<int>(m.usage.size()), m.usage.data());
    std::fprintf(stderr, "sheets:");
    for (const Sheet& s : sheets()) std::fprintf(stderr, " %.*s", static_cast<int>(s.name.size()), s.name.data());
    std::fprintf(stderr, "\n");
    return 2;
}

int sheet(const Sheet& s, int argc, char** argv) {
    if (argc != 3 && argc != 4 && argc != 8) return usage();
    long scale = 1;
    if (argc >= 4 && !shot_number(argv[3], 1, 16, scale)) return usage();
    long crop[4] = {0, 0, 0, 0};
    if (argc == 8)
        for (int i = 0; i < 4; ++i)
            if (!shot_number(argv[4 + i], 0, 4096, crop[i])) return usage();
    Image img(s.w, s.h, Rgba8::of(s.background));
    Canvas c(img);
    s.draw(c);
    if (argc == 8)
        img = img.cut({static_cast<int>(crop[0]), static_cast<int>(crop[1]), static_cast<int>(crop[2]),
                       static_cast<int>(crop[3])});
    return shot_write(img, argv[2], static_cast<int>(scale));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string_view name = argv[1];
    for (const Command& m : commands())
        if (m.name == name) {
            const int r = m.run(std::span<char* const>(argv + 2, static_cast<size_t>(argc - 2)));
            if (r != SHOT_NOT_MINE) return r;
        }
    for (const Sheet& s : sheets())
        if (s.name == name) return sheet(s, argc, argv);
    return usage();
}
