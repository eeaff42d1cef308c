// The HUD's small pixel sprites, one ink "k" each so that a square can tint
// them: the six status icons and the digits of the status counts.
#include "game/main.h"

// Sailor with open arms, two stacked cannon balls, a net, an anchor, a
// water drop, a flame: the order of the statuses.
const std::array<std::array<std::string_view, 8>, 6> Main::STATUS_ICONS = {{
    {"...kkk...", "...kkk...", "k...k...k", ".kkkkkkk.", "...kkk...", "...kkk...", "..kk.kk..",
     "..k...k.."},
    {"...kkk...", "..kkkkk..", "..kkkkk..", "...kkk...", "..kkkkk..", ".kkkkkkk.", ".kkkkkkk.",
     "..kkkkk.."},
    {"k...k...k", ".k.k.k.k.", "..k...k..", ".k.k.k.k.", "k...k...k", ".k.k.k.k.", "..k...k..",
     ".k.k.k.k."},
    {"...kkk...", "...k.k...", "...kkk...", ".kkkkkkk.", "....k....", "k...k...k", "kk..k..kk",
     ".kkkkkkk."},
    {"....k....", "....k....", "...kkk...", "..kkkkk..", ".kkkkkkk.", ".k.kkkkk.", "..k.kkk..",
     "...kkk..."},
    {"....k....", "...kk....", "...kkk.k.", "..kkkk.k.", ".kkk.kkk.", ".kk...kk.", ".kk...kk.",
     "..kkkkk.."},
}};

const std::array<std::array<std::string_view, 5>, 10> Main::DIGITS = {{
    {"kkk", "k.k", "k.k", "k.k", "kkk"},
    {".k.", "kk.", ".k.", ".k.", "kkk"},
    {"kkk", "..k", "kkk", "k..", "kkk"},
    {"kkk", "..k", ".kk", "..k", "kkk"},
    {"k.k", "k.k", "kkk", "..k", "..k"},
    {"kkk", "k..", "kkk", "..k", "kkk"},
    {"kkk", "k..", "kkk", "k.k", "kkk"},
    {"kkk", "..k", ".k.", ".k.", ".k."},
    {"kkk", "k.k", "kkk", "k.k", "kkk"},
    {"kkk", "k.k", "kkk", "..k", "kkk"},
}};
