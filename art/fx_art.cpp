// The explosion and splash strips, and their textures.
//
// The explosion: a white-hot ball that swells into flame with the first
// smoke, then greys into puffs that drift to the corners and thin to wisps.
// The splash: a spout standing on the second-lowest row that shoots up into
// a column with a crown of spray, then slumps into a wide swell and drops.
#include "art/fx_art.h"

#include <algorithm>
#include <cmath>

namespace {
// Holds the explosion and splash pictures as grids of letters and turns them into textures when
// they are first needed. Each grid is a strip of frames side by side, one letter per pixel, with a
// key table that gives the letters their colours; SHEETS joins grid, key, frame size and frame
// count under a name. frame looks up the sheet, has tex build or fetch its texture, and copies one
// frame's rectangle to the screen. The textures stay in g_tex, shared by the whole program and
// indexed like SHEETS, so a strip is converted once and then reused.
constexpr FxArt::Key BOOM_COLS[] = {{'a', 0xe2421a}, {'b', 0x4a4a4f}, {'c', 0xff8a1f}, {'d', 0x707375}, {'e', 0x8f1d0e}, {'f', 0xffc93c}, {'g', 0xfff3a0}, {'h', 0x2b2b2e}};
// Read as 24 rows of eight frames, each 24 letters wide, so frame k covers columns 24k to 24k +
// 23: frame 2 is columns 48 to 71. The dot has no entry in the key, so those pixels are left as
// the image was created. An inserted or deleted letter shifts the rest of its row into the
// neighbouring frames, so edit by replacing letters in place.
constexpr std::string_view BOOM_ROWS[] = {
    "................................................................................................................................................................................................",
    "................................f.....................dd.....dddbb.............dddbbbdddbb...............dddbbb.....................dddb.............dd....bb.....d.......................d.....",
    "....................................ee..............ddddb...eebbbb.............ddbbbddddbbb..............ddbbb...............d......ddbbb...........dddb........ddd.........ddb..........bbd....",
    "..................................eeeaee............dddbeeeeeeeebb...........ddddbbbdddbbbb.............ddbbbhh.............dddb....dbbb............ddbb........ddbb........ddd..........ddd....",
    ".................................eaaaaaeee..........ddbbeaaaaaaeeh..........ddddbbbeddbbbbh.........dd...bbbhhh.ddddb......dddbb......b..............bb.........dbb.............................",
    "........eeaaaaae............eeaaaaccccccae..........dbbeaaccccaaeh...f....ddddbbbeeeebbbbhddd......dddbb...hh...dddbb.......dbbbb...............................................................",
    ".......eaacaccaae...........eaacccccfcccce..........eeeeaccccccaaeee......dddbbbeeaaaeeedddddb....ddbbbb...h....ddbbbh.......bb............dd...................................................",
    "......eaccccffccae..........eaccccfffffccae........eeaaaccccffccaaaee.....dbbbbeaaaaaaaeeedbbbb...ddbbbh........dbbbhh....................dddb..................................................",
    ".....eaccffffffcca..........aaccffffgfffcaae.......eaaccccffffccccaaebb...dbbbbeaccccaaaaebbbbb...dbbbhh........bbbhh.......d.............ddbb..................................................",
    ".....eacffgggfffcae........eacccfgggggffcccae......eacccffffffffccaaebb....bbeeeacccccccaeebbhh....bbhhh...e.....bbh......dddb............dbbb..................................................",
    ".....eacfggggggfcca........eaccffggggggfffccae.....eacccfffggfffcccaebb....beeaacccfffccaaebbh............eaaa............ddbbb............bb...................................................",
    ".....eacfggggggfcca........eaccfggggggggffccae.....eaaccffggggffcccaebh.....eeacccffffccaaedhh............acca............dbbb..................................................................",
    ".....acffggggggffcae........aacffggggggfffccae.....eaacfffggggffcccaahh.....deaaccffffccaeddbb.....ddddb.eaccae..ddd.......bb...................................................................",
    ".....acffggggggffcae........eacffggggggffccae......eeaccfffggfffccaae......ddeaacccfffccaedbbb.....ddbbb..eaae.ddddbb...........................................................................",
    ".....accffgggfffcae.........eccfffggggfffcaee......eeacccffffffcccae.......ddeeaacccccccaeebbbh....dbbbbh..ee..ddbbbh...................ddd..........ddb.........ddb.........db..........bd.....",
    ".....eaccffffffcaae.........acccffffgffcccaa........eaaccffffffccaae......dddbeeacccccaaaeebbh....dbbbbhh.dd...ddbbbh..........ddd....ddddb.........ddbb........ddbb........dbd..........ddd....",
    "......eaacccfcccae.........eecccccfffffcaaae.f....f..eaccccccccccae.......ddbbbeeacaaaaaeebbhh.....bbbhh..dddbb.bbbhh..........ddbb....ddbb..........bbb.........bbb.........bb..........bb.....",
    ".......eaaccccaae...........eaacccccccccae...........eaccccccccccae........bbbhheaaaeeeeebbhhh.......h..dddbbbb.b.hh..........dddbb....dbbb..........b..........................................",
    ".........eeaaee.............eeeeaaacccccae...........eaaaaaacaaaaae.........bhhheeeebebhb................dbbbb.................dbbb.............................................................",
    "...........ee................f..eeaaacaaa............eeeeeeeaaeeaae..........h....dbbbhh.................bbbbhh.................b...............................................................",
    "...................................eeaeee................eeeeee...f...............bbbhh...................bbhh..................................................................................",
    "....................................................................................hh..........................................................................................................",
    "......................................f.........................................................................................................................................................",
    "................................................................................................................................................................................................",
};
// Letters mean something only within their own sheet. Here a is the grey 0x4a4a4f, which the large
// explosion calls b, while its a is the red this table calls c. Rows copied from one explosion to
// the other need their letters translated first.
constexpr FxArt::Key BOOM_PETIT_COLS[] = {{'a', 0x4a4a4f}, {'b', 0x707375}, {'c', 0xe2421a}, {'d', 0xff8a1f}, {'e', 0xffc93c}, {'f', 0xfff3a0}, {'g', 0x8f1d0e}};
// Sixteen rows of eight frames, each 16 letters wide, so frame 3 starts at column 48. This is a
// drawing in its own right and not a reduced copy made by code: a change to the large explosion
// has to be repeated here by hand if both should match.
constexpr std::string_view BOOM_PETIT_ROWS[] = {
    "................................................................................................................................",
    ".....................e.............bba..bbaa........bbaabbba..........bbaa.........b....baa........bb......bb......b.......bb...",
    ".......................cccg.......bbbgccgcga.......bbbaabbaaa.........aaaa.........baa..aaa........ba......ba......b........b...",
    "......gggg.........gggcdddcc.......bagcdccga..e..bbbaagggaaabb....bba.aaa..bba.....baa......................a...................",
    "....gcddddcg.......cddddeddc......gcgcddddccgg...bbaagcccggbbaa..bbaaa.....baaa....aa.......bb..................................",
    "....cdeeeedc......gcdeeeeeecg.....gcdddeedddcgb..baaagdddccgbaa..baaa.....baaa..............baa.................................",
    "...gddeffeecg.....gcdefffeeddg....gcdeeeeeedcga...aggcdddddgaaa...aaa..gg...a....bba........ba..................................",
    "...gdeffffedg.....gcdeffffeedcg...gcdeeffeeddca....gcddeeddcgaa.......gddg.......baa............................................",
    "...gdeffffedc.....gcdeffffeedc....gcdeeffeeddga...bgcddeedcgbaa...bba.gddg.bb.....a.............................................",
    "...gdeeffeedg.....gcdefffeedcg....gcddeeeeddcg....bbccdddddcaaa...baaa.gg.bbaa............bb.......bb......bb......b............",
    "....cddeeedc......gcdeeeeeddcge....gdddeeeddg....bbagccddcccaa...baaaa.bb.baaa.......bb...bba......ba......ba......bb......ab...",
    ".....ccdddc.......gcddddeddc.....e.gdddddddcg.....aaagcccgggaaa....a..bbaa.aaa......bba...baa......a.......aa...................",
    "......gccg.........gggddddcg.......gccccccccg......aaaggaaa...........baaa...........aa...a.....................................",
    "...................e..gggcg..........ggggggge.........aaaa............aaaa......................................................",
    ".........................e..............................a.......................................................................",
    "................................................................................................................................",
};
// The blues of the water, from near white for the spray to dark for the swell. The letters are
// assigned afresh, so none of them carries over from the explosion keys.
constexpr FxArt::Key GERBE_COLS[] = {{'a', 0xb4e0f1}, {'b', 0xe3fafd}, {'c', 0x3e80ad}, {'d', 0x549ac5}, {'e', 0x87c6e3}, {'f', 0x6badd1}, {'g', 0x326a92}, {'h', 0x255378}};
// The height of the drawing within its frame matters here. The widest line of the swell is row 22,
// counting from 0, and row 23 is blank; frame puts row 22 on the requested height when on_water is
// set. Moving the art up or down a row would make the spout float above the sea or sink into it.
constexpr std::string_view GERBE_ROWS[] = {
    "................................................................................................................................................................................................",
    "................................................................................b.bbbaa.........................................................................................................",
    "...............................................................................bbbbbbaaae.......................................................................................................",
    ".....................................................b..bbb.bbae...a.........bbbbbbbbaaaee......................................................................................................",
    ".....................................................e.bbbbbbaaae..e...........bbbbbbaaef.............bbbbbbbaaaeee.............................................................................",
    "...................................................b...bbbbbaaaae................bbbaaef.............bbbbbbbbaaaeee..a..........................................................................",
    "...................................................e....bbbbaaae...............a..bbae.................bbbbbaaaae....e..........................................................................",
    ".........................................................bbbaee.............b..e..baae..................bbbbaaee................................................................................",
    "..........................................a...............baef..............e.....baef......a.............bbaf.......b.....b..................a.................................................",
    "..............................b...........e...............baef....................baef......e.............bbaf.......e........bb.....b...e......................................................",
    "..............................e...bbbaa...................baef..b..........b......bbef.................a..baef.............bbbbbbbbbbaaaeeefee..................................................",
    "...............................bbbbbbaeea.................baed..e..........e......baed...b..b.......b..e..baef....b...........bbbbbbaaaeff......................................................",
    "................................bbbbaef...................baed....................bafd...e..e.....b.e.....beef....e.......b...a.bbbbaef.........................................................",
    "..................................bbaf....................baef....................befc............e.......befd...................bbaeed....b.b..................................................",
    "..................................baae....................baef....................aafd....................aefd...................bbaeef.........................................................",
    "..................................baee.b..................aefd....................aafd....................aefd...................baaefd.........................................................",
    ".........a........................baef.e..................aefc....................aedc....................aefd...................baaedc..........b....a.....e.......b........a...............b..",
    ".........bbbba....................aefd....................afdc....................efdcc..................aafddc..................baefdc.................bbbbaaae................................",
    ".........bbbaef...................aefd...................aefddc..................eefdccc.................aefddc..................aaefdc...............bbbbaaaeaeff....a.........................",
    "..........bbedd...................eefdc.................aaefddcg................aefddcccc...............aeffffdcc...............aaeeffcc..........b..bbbbaeeeeefddc.......b........be...........",
    ".........baaedd..................eeffdcc...............aeeedddccc..............eeffdddcccg.............eeeffdddccc.............aeeefffccc...........aaaaaeeefffdddcc..........bbbbaaaeeeef......",
    ".........aaffdc................aeeffddccc.............aefffdddccccc..........eeeffddddccggg..........eeeffffdcdccccc........aaeefefdddccccc.......aaaaeeeeefdddddccccc......aaaaaeeffffffddcc...",
    ".......hhefdddchh............hhhfffdddcchh..........hhheefddddcchhh.........hhhefffddccchhhh.......hhhhefdddccccchhhh.....hhhhhffffdddccdchhhh...hhhhhefdddddddccghhhhh..hhhheeffddfdccccchhhhh.",
    "................................................................................................................................................................................................",
};
// The same eight colours as the tall spout's key, but with a and b exchanged: here a is the
// lightest, there b is. Rows moved between the two splashes need those two letters swapped, while
// c to h can stay.
constexpr FxArt::Key GERBE_PETITE_COLS[] = {{'a', 0xe3fafd}, {'b', 0xb4e0f1}, {'c', 0x3e80ad}, {'d', 0x549ac5}, {'e', 0x87c6e3}, {'f', 0x6badd1}, {'g', 0x326a92}, {'h', 0x255378}};
// The same layout at 16 by 16: the swell lies on row 14 and row 15 is blank, so the rule of h - 2
// in frame holds for this size too.
constexpr std::string_view GERBE_PETITE_ROWS[] = {
    "................................................................................................................................",
    ".....................................ba..b..b.......aaaaabef....................................................................",
    "...................................aaaaabbbee........aabbbe.........aaaaaabe....................................................",
    "..................................ae.aaabbe..........baabe..........aaaaabee..b.................................................",
    "..................................e...aabe.........a.e.ae....b........aabe....e...a.............................................",
    "....................a.......b..........ae..........e...be....e.........ae.....................b.................................",
    "....................e.aaabe.e..........be..a......a....bf...........b..be.........aaaaaaabbee...................................",
    ".....................aaaabe............be..e......e....be..a.a...aa.e..bed..a....a..baaabbe.....................................",
    ".......................abe.............bf..............bf..e.e...ee....bfd..e.........aabe...aa.................................",
    "......................abefa............bf..............bf..............bf.............abef......................................",
    "......b................bfde............ed..............ed..............ef.............abfd.......a..b........a.....b..........a.",
    ".....aaabbe............ef.............bedc............bfdc............bedc............befd...........aaabefe....................",
    "......abed............befc............effdc..........beffcg..........befdcc...........bedc.......a.aabbbeeffd....a.....ab.......",
    "......bedc...........befdcg.........beeffdcc........beffddcg........eeefdccc........eefffddc......bbbeeefdddcc.....aabbbeeeff...",
    "....hhfddchh........hhfdccchh......hhfdddcghh.....hhhfffdcchh.....hhhfdddcchhh...hhhhffdcccchh...hhhefffdccchhh..hheffddddcchhh.",
    "................................................................................................................................",
};

// Each entry gives the name, the frame's width and height, the number of frames, the key and the
// rows. Fx::_draw_shot asks for these names as plain strings, and a misspelt one draws nothing. It
// also computes the frame as 8 times the progress, so a strip with another frame count needs that
// factor changed as well, or its frames are cut short or its last one held.
constexpr FxArt::Sheet SHEETS[] = {
    {"boom", 24, 24, 8, BOOM_COLS, BOOM_ROWS},
    {"boom_petit", 16, 16, 8, BOOM_PETIT_COLS, BOOM_PETIT_ROWS},
    {"gerbe", 24, 24, 8, GERBE_COLS, GERBE_ROWS},
    {"gerbe_petite", 16, 16, 8, GERBE_PETITE_COLS, GERBE_PETITE_ROWS},
};

// One slot for each sheet, at the same index, with the size taken from SHEETS so that a new entry
// gets its slot without further change. The slots start empty and are filled by tex.
std::array<Texture, std::size(SHEETS)> g_tex;
// Counts conversions from letters to pixels, not draws, so it shows whether the textures are
// really being reused.
int g_built = 0;

}  // namespace

// A view of the constant table itself, valid for as long as the program runs.
std::span<const FxArt::Sheet> FxArt::sheets() { return SHEETS; }

// Compares names one after another, which is cheap for four entries. The pointer returned points
// into SHEETS, and tex depends on that to work out the slot. An unknown name gives null, which
// both callers in this file check.
const FxArt::Sheet* FxArt::sheet(std::string_view name) {
    // Taken by reference on purpose: with a copy, the address returned would be that of a loop
    // variable that is gone after the return.
    for (const Sheet& s : SHEETS)
        if (s.name == name) return &s;
    return nullptr;
}

// Returns the whole strip, not a single frame. The first request for a name converts the letters
// and later ones find the slot filled, so the first draw of each picture costs more than the
// following ones.
const Texture& FxArt::tex(std::string_view name) {
    // Static because a reference to it is returned; an unknown name gets this empty texture.
    static const Texture none;
    const Sheet* s = sheet(name);
    if (!s) return none;
    // The distance from the start of SHEETS is the index: "boom" has slot 0 and "gerbe" slot 2.
    Texture& t = g_tex[static_cast<size_t>(s - SHEETS)];
    if (!t) {
        // Wide enough for all frames next to each other: 24 * 8 = 192 by 24 pixels for the large
        // pictures, 16 * 8 = 128 by 16 for the small ones.
        Image im(s->w * s->n, s->h);
        // Bounded by both the declared height and the rows present, so a grid with too few rows
        // leaves the bottom unpainted and surplus rows are ignored.
        for (int y = 0; y < s->h && y < static_cast<int>(s->rows.size()); ++y) {
            const std::string_view row = s->rows[static_cast<size_t>(y)];
            // Bounded in the same way for a row shorter than the strip. The key is searched to its
            // end for each letter, so if a letter were listed twice the later colour would win.
            for (int x = 0; x < im.width() && x < static_cast<int>(row.size()); ++x)
                for (const Key& k : s->cols)
                    if (k.ch == row[static_cast<size_t>(x)]) im.set(x, y, Rgba8::of(Color::rgb(k.rgb)));
        }
        // The pixels are moved into the texture and im is not used again. Storing the result in
        // the slot is what lets the next call skip the conversion.
        t = Texture(std::move(im));
        ++g_built;
    }
    return t;
}

// Draws frame k of the named strip at its natural size. pos is the centre of the picture, or, with
// on_water, the middle of its water line.
void FxArt::frame(DrawingSurface& c, std::string_view name, int k, Vec2 pos, double a, bool on_water) {
    const Sheet* s = sheet(name);
    // The test is written as !(a > 0) so that a NaN opacity is refused along with zero and below.
    // Leaving here also means no texture is built for something that wouldn't show.
    if (!s || !(a > 0) || !std::isfinite(pos.x) || !std::isfinite(pos.y)) return;
    // Callers pass the floor of 8 times the progress, which reaches 8 at the very end; the last
    // frame is 7, so it is held there. A negative k shows the first frame.
    k = std::clamp(k, 0, s->n - 1);
    // Floored to a whole pixel so the art lands squarely on the screen's grid: for a 24 wide
    // frame, both x = 100 and x = 100.7 start at 88.
    const double x = std::floor(pos.x - s->w / 2.0);
    // On water, row h - 2 of the frame lands on the given height. Fx::splash passes 215, so the
    // tall spout starts at 215 - 22 = 193 and the small one at 215 - 14 = 201, and both have their
    // swell on 215. Otherwise the frame is centred vertically, as it is across.
    const double y = on_water ? std::floor(pos.y) - (s->h - 2) : std::floor(pos.y - s->h / 2.0);
    // The first rectangle is the place on the target and the second the part of the strip: frame 3
    // of a 24 wide sheet is cut from x = 72. Both have the same size, so nothing is stretched. The
    // opacity travels in the tint's alpha and is limited to 1.
    c.blit_region(tex(name), {x, y, double(s->w), double(s->h)}, {double(k * s->w), 0, double(s->w), double(s->h)},
                  WHITE.at_alpha(std::min(1.0, a)));
}

int FxArt::_built() { return g_built; }
