// The menus' pixel icons, the compass rose and the logo's block capitals.
#include <array>
#include <string_view>

#include "art/menu_art.h"

namespace {

using Rows = std::span<const std::string_view>;

// Each icon's rows; sizes and keys are fixed by the screens that draw them.
constexpr std::string_view CHAPEAU[] = {
    // A tricorn seen from the front: two points up at the sides, one down
    // at the front, gold trim along the brim and a skull on the crown.
    "k..............k",
    "kk....kkkk....kk",
    "kgk.kkhHHhkk.kgk",
    "kgHkhHHHHHHhkHgk",
    ".kgHHHwwwwHHHgk.",
    ".kgHHwwwwwwHHgk.",
    "..kgHwkwwkwHgk..",
    "..kgHHwwwwHHgk..",
    "...kgHwHHwHgk...",
    "....kgHHHHgk....",
    ".....kggggk.....",
    "......kkkk......",
};
// Every row is padded to 16 cells, trailing dots included, because a flip mirrors each row within
// its own length. Cut "..b..........b.." after its last b and it is 14 long, so a flip would send
// the b of column 2 to column 11 instead of 13, out of line with the rows around it.
constexpr std::string_view SABRES[] = {
    "L..............L",
    "lL............Ll",
    ".lL..........Ll.",
    "..lL........Ll..",
    "...lL......Ll...",
    "....lL....Ll....",
    ".....lL..Ll.....",
    "......lLLl......",
    "......lLLl......",
    ".....lL..Ll.....",
    "...g.Ll..lL.g...",
    "....gg....gg....",
    "...b.gg..gg.b...",
    "..b..........b..",
    ".bb..........bb.",
    "gg............gg",
};
// Two darks do different work here: k outlines the sheet and K, slightly lighter, makes the lines
// of writing. The seal of r and R overlaps the lower right corner, and its ribbon runs down into
// the last row.
constexpr std::string_view PARCHEMIN[] = {
    ".kkkkkkkkkkkkkk.",
    "kPppppppppppppPk",
    "kKPPPPPPPPPPPPKk",
    ".kkpppppppppkkk.",
    "..kpKKKKKKKKpk..",
    "..kppppppppppk..",
    "..kpKKKKKKKppk..",
    "..kppppppppppk..",
    "..kpKKKKKppppk..",
    "..kppppppkkkk...",
    "..kpKKKpkrrrrk..",
    ".kkppppkrRrrRrk.",
    "kPppppPkrrRRrrk.",
    "kKPPPPPKkrrrrkRk",
    ".kkkkkkkkkkkkRk.",
};
// Light falls from the upper left: the rim and spokes are b there and turn to B toward the lower
// right, so a flipped copy is lit from the other side.
constexpr std::string_view BARRE[] = {
    ".......kk.......",
    ".......ob.......",
    "..kk..kbbk..kk..",
    "..kobkbbbbkbok..",
    "...kbb.bb.bBk...",
    "...kb..bb..Bk...",
    ".kbb.b.bb.b.Bbk.",
    "kobbbbbggbbbbBok",
    "kobbbbbggbbbBBok",
    ".kbb.b.bb.b.BBk.",
    "...kb..bB..Bk...",
    "...kbb.bB.BBk...",
    "..kobkbBBBkBok..",
    "..kk..kBBk..kk..",
    ".......oB.......",
    ".......kk.......",
};
// The shank is lit in columns, L on the left and l on the right, with d kept for the right arm and
// the right end of the stock.
constexpr std::string_view ANCRE[] = {
    "......kkkk......",
    ".....kLllLk.....",
    ".....kl..lk.....",
    "......kLLk......",
    "...kkkkLlkkkk...",
    "...kLLLLlllldk..",
    "...kkkkLlkkkk...",
    "......kLlk......",
    "......kLlk......",
    "kk....kLlk....kk",
    "kLk...kLlk...kdk",
    ".kLk..kLlk..kdk.",
    "..kLLkkLlkkldk..",
    "...kkLLLllldkk..",
    ".....kkkkkkk....",
};
// The k columns 6 and 11 split the sheet into three folded panels. The middle one uses P where the
// outer two use p, and that difference alone makes the fold visible.
constexpr std::string_view CARTE[] = {
    "kkkkkkkkkkkkkkkk",
    "kpppnnkPPPPkpppk",
    "kpnnnekPeePknnpk",
    "kpnneekeeEekrnnk",
    "kpnneEkrEEPkrnpk",
    "kpnnerkrEePknrpk",
    "kpnnnrkPrPnknrpk",
    "kpnnnnkrnnnkrnpk",
    "kprrrrkPnnnknnpk",
    "kpernnkPnnnkneek",
    "kpeeppkPPPPkpppk",
    "kpppppkPPPPkpppk",
    "kkkkkkkkkkkkkkkk",
};
// The blank first row counts in the height: the icon measures 16 × 12 though only 11 rows hold
// pixels. Removing it would move the gun up one cell against its given position.
constexpr std::string_view CANON[] = {
    "................",
    "....kkkkkkkkk...",
    "kk.kLLLLLLLLLkkk",
    "kdkdllllllllllLk",
    "kk.kddddddddddlk",
    "...kkkkkkkkkkkkk",
    "..kbbbbbbbbk....",
    ".kbbbbbbbbbbk...",
    "kBBBBBBBBBBBBk..",
    "kkkBkkkkkkBkkk..",
    ".kbBbk..kbBbk...",
    "..kkk....kkk....",
};
constexpr std::string_view COFFRE[] = {
    "...kkkkkkkkkk...",
    "..kooooooooook..",
    ".kobbgbbbbgbbok.",
    ".kbbbgbbbbgbbbk.",
    "kbbbbgbbbbgbbbbk",
    "kggggggggggggggk",
    "kGGGGGGyyGGGGGGk",
    "kbbbbgbkkbgbbbbk",
    "kbbbbgbkkbgbbbbk",
    "kBbbbgbbbbgbbbBk",
    "kBBbbgbbbbgbbBBk",
    "kggggggggggggggk",
    ".kkkkkkkkkkkkkk.",
};
// The sand is y and the glass w, so the level in each bulb is set by how many cells of a row are
// y.
constexpr std::string_view SABLIER[] = {
    "..kkkkkkkkkkkk..",
    "..kbbbbbbbbbbk..",
    "...kwwwwwwwwk...",
    "...kwyyyyyywk...",
    "....kwyyyywk....",
    ".....kwyywk.....",
    "......kgyk......",
    ".....kwwywk.....",
    "....kwwwywwk....",
    "...kwwwyyywwk...",
    "...kwyyyyyyyk...",
    "..kbbbbbbbbbbk..",
    "..kkkkkkkkkkkk..",
};
// The poles are columns 0 and 15, the outer edges, and the flags hang inward; a flip therefore
// swaps the red flag and the blue one.
constexpr std::string_view PAVILLONS[] = {
    "kkkkkkk..kkkkkkk",
    "Brrrrrk..knnnnnB",
    "Brwwrrk..knnwwnB",
    "Brrrrrk..knwnnnB",
    "Brrrk.....knnnkB",
    "Bkkk.......kkk.B",
    "B..............B",
    "B..............B",
    "B..............B",
    "k..............k",
};
// Seven drawn rows sit in a height of ten, one blank above and two below, and anything that
// measures the rows gets 16 × 10.
constexpr std::string_view LONGUE_VUE[] = {
    "................",
    "..........kkkkkk",
    "....kkkkkkgLLLLk",
    "kkkkGbbbbbgllllk",
    "kLLkGbbbbbglllLk",
    "kllkGbbbbbgllllk",
    "kkkkkkkkkkglllLk",
    "..........gkkkkk",
    "................",
    "................",
};
constexpr std::string_view RETOUR[] = {
    "...k........",
    "..kgk.......",
    ".kggkkkkkk..",
    "kgggggggggk.",
    ".kggkkkkggk.",
    "..kgk...kggk",
    "...k.....kgk",
    "..........k.",
};
// The odd width of 9 gives a true centre column, 4, for the nose, with each half mirroring the
// other.
constexpr std::string_view CRANE[] = {
    "..kkkkk..",
    ".kwwwwwk.",
    "kwwwwwwwk",
    "kwkkwkkwk",
    "kwkkwkkwk",
    "kwwwkwwwk",
    ".kwwwwwk.",
    "..kwkwk..",
    "..kkkkk..",
};
constexpr std::string_view CADENAS[] = {
    "..kkkk..",
    ".kd..dk.",
    ".kd..dk.",
    "kkkkkkkk",
    "kggggggk",
    "kgGkkGgk",
    "kggkkggk",
    "kkkkkkkk",
};
// The pole is column 0, so the cloth flies to the right; flipped, the pole stands in column 7 and
// the cloth flies left.
constexpr std::string_view FANION[] = {
    "kk......",
    "krrrrk..",
    "krrrrrrk",
    "krrrrk..",
    "kkk.....",
    "k.......",
    "k.......",
    "k.......",
};
constexpr std::string_view CLOU[] = {
    ".kk.",
    "kLlk",
    "kldk",
    ".kk.",
};
// An L-shaped metal bracket for a top left corner, bright l on the outer side and d inside. A flip
// gives the top right one; flipping never turns rows upside down.
constexpr std::string_view COIN[] = {
    "kkkkkkk",
    "klllldk",
    "klddkk.",
    "kldk...",
    "kldk...",
    "kdk....",
    "kk.....",
};
// The shading runs from y at the upper left to G at the lower right, which makes the flat disc
// look round.
constexpr std::string_view PIECE[] = {
    ".kkkk.",
    "kyggGk",
    "kgyGGk",
    "kggGGk",
    ".kkkk.",
};
constexpr std::string_view GOUTTE[] = {
    "..k..",
    ".knk.",
    ".knk.",
    "knnnk",
    "knnNk",
    "kNNNk",
    ".kkk.",
};
// There is no k outline, so this shape relies on contrast with what lies behind it. The mast is
// column 2 of 7, off centre, and a flip moves it to column 4.
constexpr std::string_view MAT[] = {
    // Side on: a jib before the mast, the mainsail abaft it, the boom under.
    "..o....",
    "..ow...",
    ".woww..",
    ".wowww.",
    "wwowwww",
    "..ooooo",
    "..o....",
};
constexpr std::string_view FLAMME[] = {
    "..f..",
    ".ff..",
    ".fyf.",
    "fyyff",
    "fyyyf",
    ".fff.",
};
// A separate 7 × 7 drawing rather than a reduced ANCRE: it keeps only L and k, and the shank has
// no outline.
constexpr std::string_view ANCRE_P[] = {
    "..kLk..",
    "..kkk..",
    "kLLLLLk",
    "...L...",
    "L..L..L",
    "kL.L.Lk",
    ".kLLLk.",
};
constexpr std::string_view VAGUES[] = {
    "..nn...nn",
    ".n..n.n..",
    "n....n...",
    "...nn...n",
    "..n..n.n.",
};
constexpr std::string_view MAIN[] = {
    "..kkkk....",
    ".kssssk...",
    "kssssskkkk",
    "kssssssssk",
    "ksssskkkkk",
    "ksssssssk.",
    "ksssskkkk.",
    "kssssssk..",
    ".kkkkkkk..",
};

// Both members are views that own nothing; they stay valid because the literals and row tables
// have static storage. The span takes its length from the array, so an icon can gain or lose rows
// without a count to update.
struct Named {
    std::string_view name;
    Rows rows;
};
// The order here is the order icon_names() reports, and for a repeated name the first entry wins.
// The size is written out: a 25th entry without raising it fails to compile, while a size set too
// high leaves nameless entries at the end.
constexpr std::array<Named, 24> ICONS = {{
    {"chapeau", CHAPEAU}, {"sabres", SABRES}, {"parchemin", PARCHEMIN}, {"barre", BARRE},
    {"ancre", ANCRE}, {"carte", CARTE}, {"canon", CANON}, {"coffre", COFFRE},
    {"sablier", SABLIER}, {"pavillons", PAVILLONS}, {"longue_vue", LONGUE_VUE}, {"retour", RETOUR},
    {"crane", CRANE}, {"cadenas", CADENAS}, {"fanion", FANION}, {"clou", CLOU},
    {"coin", COIN}, {"piece", PIECE}, {"goutte", GOUTTE}, {"mat", MAT},
    {"flamme", FLAMME}, {"ancre_p", ANCRE_P}, {"vagues", VAGUES}, {"main", MAIN},
}};

// Block capitals, strokes three cells wide; rows 0-2 are for accents.
struct Letter {
    // Compared exactly, so 'f' does not find 'F'.
    char ch;
    MenuArt::Glyph rows;
};
// One blank row, ten cells wide to match GLYPH_W.
constexpr std::string_view E_ = "..........";
// These eight are the distinct letters of FULGADES. Each has three blank rows and twelve drawn
// ones, 15 in all. A sixteenth row would not compile, but a missing row would silently become an
// empty view, and the width of a row is not checked either.
constexpr std::array<Letter, 8> LETTERS = {{
    {'F', {E_, E_, E_, "##########", "##########", "##########", "###.......", "###.......",
           "########..", "########..", "###.......", "###.......", "###.......", "###.......",
           "###......."}},
    {'U', {E_, E_, E_, "###....###", "###....###", "###....###", "###....###", "###....###",
           "###....###", "###....###", "###....###", "####..####", "##########", ".########.",
           "..######.."}},
    {'L', {E_, E_, E_, "###.......", "###.......", "###.......", "###.......", "###.......",
           "###.......", "###.......", "###.......", "###.......", "##########", "##########",
           "##########"}},
    {'G', {E_, E_, E_, "..######..", ".########.", "####..####", "###.......", "###.......",
           "###..#####", "###..#####", "###....###", "####..####", "##########", ".########.",
           "..######.."}},
    {'A', {E_, E_, E_, "...####...", "..######..", ".###..###.", "###....###", "###....###",
           "###....###", "##########", "##########", "###....###", "###....###", "###....###",
           "###....###"}},
    {'D', {E_, E_, E_, "#######...", "########..", "###..####.", "###...####", "###....###",
           "###....###", "###....###", "###....###", "###...####", "###..####.", "########..",
           "#######..."}},
    {'E', {E_, E_, E_, "##########", "##########", "##########", "###.......", "###.......",
           "########..", "########..", "###.......", "###.......", "##########", "##########",
           "##########"}},
    {'S', {E_, E_, E_, "..#######.", ".#########", "####...###", "###.......", "####......",
           ".#######..", "..#######.", "......####", ".......###", "###...####", "#########.",
           ".#######.."}},
}};

}  // namespace

// The compass rose of the sea chart: tapering needles, lit on their left
// half, north red and south blue, across a bar with dark tips.
const std::array<std::string_view, 17> MenuArt::COMPASS = {
    "........k........",
    "........r........",
    "k.......r.......k",
    ".k.....rrR.....k.",
    "..k...PrrRP...k..",
    "...k..PrrRP..k...",
    ".....PrrrRRP.....",
    ".....PrrrRRP.....",
    "kPPPPPPPoPPPPPPPk",
    ".....PnnnNNP.....",
    ".....PnnnNNP.....",
    "...k..PnnNP..k...",
    "..k...PnnNP...k..",
    ".k.....nnN.....k.",
    "k.......n.......k",
    "........n........",
    "........k........",
};

// The rose needs its own table because it reuses icon keys for other colours: k is a brown
// 0x4a3220 here and a near black 0x150e09 in icon_cols(). The table is built once, on the first
// call, and the reference stays valid afterwards.
const SpriteColors& MenuArt::compass_cols() {
    static const SpriteColors cols = {
        {'k', Color::rgb(0x4a3220)}, {'R', Color::rgb(0xa8321e)}, {'r', Color::rgb(0xd86a4a)},
        {'N', Color::rgb(0x2a3a5a)}, {'n', Color::rgb(0x5a6a8a)}, {'P', Color::rgb(0xc2a878)},
        {'o', Color::rgb(0xe8b923)},
    };
    return cols;
}

// The loop variable must stay a reference, since the address of its rows is returned: a copy would
// die with the loop and leave the pointer dangling. As it is, the pointer leads into the constant
// table and can be kept.
const MenuArt::Glyph* MenuArt::letter(char ch) {
    for (const auto& l : LETTERS)
        if (l.ch == ch) return &l.rows;
    // Reached for lower case, digits and spaces as well, so a caller has to test the pointer
    // before reading rows.
    return nullptr;
}

const SpriteColors& MenuArt::icon_cols() {
    // Keys are case sensitive, and the capital is usually the darker shade, as with g and G or r
    // and R. Two pairs run the other way: L is brighter than l, and K is lighter than k. Each
    // entry is shared, so changing y alters the chest, the hourglass, the gold piece and the flame
    // together.
    static const SpriteColors cols = {
        {'k', Color::rgb(0x150e09)}, {'K', Color::rgb(0x3a2a22)}, {'H', Color::rgb(0x3a2c26)},
        {'h', Color::rgb(0x5a463c)}, {'L', Color::rgb(0xf2f4f6)}, {'l', Color::rgb(0xa9b0ba)},
        {'d', Color::rgb(0x5f6670)}, {'p', Color::rgb(0xeadcb6)}, {'g', Color::rgb(0xe8b923)},
        {'G', Color::rgb(0xa8781a)}, {'y', Color::rgb(0xfff1a0)}, {'b', Color::rgb(0x8a5a32)},
        {'B', Color::rgb(0x4f321c)}, {'o', Color::rgb(0xb07a44)}, {'w', Color::rgb(0xf4efe2)},
        {'P', Color::rgb(0xc2a878)}, {'r', Color::rgb(0xc0392b)}, {'R', Color::rgb(0x7b1f17)},
        {'n', Color::rgb(0x3c78c8)}, {'N', Color::rgb(0x1d3f70)}, {'e', Color::rgb(0x3f9a5b)},
        {'E', Color::rgb(0x1f5a33)}, {'s', Color::rgb(0xf0c48a)}, {'f', Color::rgb(0xff8a1f)},
    };
    return cols;
}

// A linear search comparing names by content, so the caller's text need not outlive the call.
// "coin" yields its seven rows and "Coin" none.
std::span<const std::string_view> MenuArt::icon_rows(std::string_view name) {
    for (const auto& n : ICONS)
        if (n.name == name) return n.rows;
    // A span of size zero, over which a loop simply makes no pass.
    return {};
}

std::span<const std::string_view> MenuArt::icon_names() {
    // The names lie between the row spans in ICONS, so they are copied side by side once to make a
    // contiguous list. The array is static because the returned span only points at it; a plain
    // local would be gone on return.
    static const auto names = [] {
        std::array<std::string_view, ICONS.size()> out{};
        // Only the views are copied, not the characters, and index i matches entry i of ICONS.
        for (size_t i = 0; i < ICONS.size(); ++i) out[i] = ICONS[i].name;
        return out;
    }();
    return names;
}
