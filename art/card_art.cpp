/*
 * Draws and measures text through the one font PixelFont supplies, breaks text into lines, and
 * decides the colour of each word on a card. Two wrappers share a splitter: one returns plain
 * strings, the other builds card lines that carry their paragraph, colour and leading number. Card
 * lines are kept in a process-wide cache keyed by text and whole-pixel width, and handed out as
 * shared immutable layouts. The aside and colour queries then read such a layout, relying on its
 * lines being in text order.
 */
#include "art/card_art.h"

#include <cmath>
#include <unordered_map>

#include "art/pixel_font.h"

void CardArt::text(DrawingSurface& c, Vec2 pos, std::string_view s, const Color& colour, double size,
                   const Color& shadow) {
    const Font& f = PixelFont::font();
    // The shadow goes first so that the text paints over it. At x 10.7 the shadow starts at 11 and
    // the text at 10.
    if (shadow.a > 0)
        c.draw_text(f, {std::floor(pos.x + 1), std::floor(pos.y + 1)}, s, TextAlign::left, -1, size,
                    shadow);
    c.draw_text(f, {std::floor(pos.x), std::floor(pos.y)}, s, TextAlign::left, -1, size, colour);
}

double CardArt::text_w(std::string_view s, double size) { return PixelFont::font().width(s, size); }

namespace {
bool glues_to_previous(std::string_view w) {
    return w == "»" || w == "?" || w == "!" || w == ":" || w == ";";
}
// A stored word ends with " «" only after two opening marks in a row were joined, as in "« « mot";
// the next word must still attach to it.
bool opens_guillemet(std::string_view w) { return w == "«" || w.ends_with(" «"); }

// Calls each for every piece between single spaces, empty ones included: "a  b" gives "a", "" and
// "b", and an empty string gives one empty piece.
template <class F>
void split_spaces(std::string_view s, F&& each) {
    for (size_t start = 0;;) {
        const size_t sp = s.find(' ', start);
        each(s.substr(start, sp == std::string_view::npos ? std::string_view::npos : sp - start));
        if (sp == std::string_view::npos) return;
        start = sp + 1;
    }
}
}  // namespace

// Works in two passes: first it joins pieces that must stay together, then it fills lines
// greedily. "Il dit : « Feu ! »" becomes the units "Il", "dit :" and "« Feu ! »", and a line
// breaks only between units. Empty text returns no lines.
std::vector<std::string> CardArt::wrap_text(std::string_view text, double width, const Font& font,
                                            double size) {
    std::vector<std::string> words;
    split_spaces(text, [&](std::string_view w) {
        if (!words.empty() && (glues_to_previous(w) || opens_guillemet(words.back()))) {
            words.back() += ' ';
            words.back() += w;
        } else {
            words.emplace_back(w);
        }
    });
    std::vector<std::string> lines;
    std::string cur, trial;
    for (const std::string& w : words) {
        if (cur.empty()) {
            trial = w;
        } else {
            trial = cur;
            trial += ' ';
            trial += w;
        }
        // Without the test on cur, a first word wider than the width would push an empty line
        // before itself.
        if (font.width(trial, size) > width && !cur.empty()) {
            lines.push_back(std::move(cur));
            cur = w;
        } else {
            cur.swap(trial);
        }
    }
    if (!cur.empty()) lines.push_back(std::move(cur));
    return lines;
}

namespace {
struct LinesKey {
    std::string text;
    int64_t width;
};
struct LinesKeyView {
    std::string_view text;
    int64_t width;
};
// Being transparent, the hash and the equality let find take a view, so a cache hit copies no
// text. Both key forms must hash alike, hence the owning key goes through the view's hash.
struct LinesHash {
    using is_transparent = void;
    size_t operator()(const LinesKeyView& k) const {
        return std::hash<std::string_view>{}(k.text) ^ (std::hash<int64_t>{}(k.width) * 0x9E3779B97F4A7C15ull);
    }
    size_t operator()(const LinesKey& k) const { return (*this)(LinesKeyView{k.text, k.width}); }
};
struct LinesEq {
    using is_transparent = void;
    static LinesKeyView v(const LinesKey& k) { return {k.text, k.width}; }
    static LinesKeyView v(const LinesKeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return v(a).text == v(b).text && v(a).width == v(b).width;
    }
};
using LinesCache = std::unordered_map<LinesKey, std::shared_ptr<const CardLines>, LinesHash, LinesEq>;
LinesCache& lines_cache() {
    static LinesCache c;
    return c;
}

// The width in whole pixels, as the cache keys it; NaN and huge values clamp.
int64_t width_key(double w) {
    // The negated comparison also catches NaN, which fails every ordering test; casting NaN or an
    // out-of-range double to an integer is undefined.
    if (!(w > -1e15)) return -1000000000000000;
    if (w > 1e15) return 1000000000000000;
    return static_cast<int64_t>(w);
}

// Needs a sign followed by at least one digit: "-5 coque" gives "-5", while "+" or "+ 3" gives an
// empty string.
std::string lead_of(std::string_view p) {
    if (p.size() < 2 || (p[0] != '+' && p[0] != '-')) return {};
    size_t n = 1;
    while (n < p.size() && p[n] >= '0' && p[n] <= '9') ++n;
    return n > 1 ? std::string(p.substr(0, n)) : std::string{};
}

// The first match wins, so a paragraph naming both "coque" and " or" takes the coque ink. The
// space in " or" keeps "trésor" from matching.
Color colour_of(std::string_view p) {
    if (p.find("coque") != std::string_view::npos) return CardArt::INK_COQUE;
    if (p.find("marin") != std::string_view::npos) return CardArt::INK_MORAL;
    if (p.find(" or") != std::string_view::npos) return CardArt::INK_OR;
    return CardArt::TXT;
}
}  // namespace

std::shared_ptr<const CardLines> CardArt::card_lines(std::string_view text, double width) {
    LinesCache& cache = lines_cache();
    const int64_t wk = width_key(width);
    if (auto it = cache.find(LinesKeyView{text, wk}); it != cache.end()) return it->second;

    auto lines = std::make_shared<CardLines>();
    const Font& font = PixelFont::font();
    int paragraph = 0;
    // Each paragraph yields at least one line, even when empty, so the paragraph index stays in
    // step with the line breaks.
    for (size_t start = 0;; ++paragraph) {
        const size_t nl = text.find('\n', start);
        const std::string_view p = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        const std::string lead = lead_of(p);
        const Color colour = colour_of(p);
        CardLine line{{}, lead, colour, paragraph};
        double w = 0;
        split_spaces(p, [&](std::string_view word) {
            const double ww = font.width(word);
            const double trial = line.words.empty() ? ww : w + SPACE + ww;
            // With width 70, a line at 40 and a word of 30 make 40 + 2 + 30 = 72, so the word
            // opens a new line. The first word is accepted whatever its width.
            if (!line.words.empty() && trial > width) {
                lines->push_back(std::move(line));
                // The moved-from line is rebuilt before reuse. Its lead stays empty, because
                // is_aside and word_color take a lead as the mark of a paragraph's first line.
                line = CardLine{{}, {}, colour, paragraph};
                w = ww;
            } else {
                w = trial;
            }
            line.words.emplace_back(word);
        });
        lines->push_back(std::move(line));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }

    // Emptying comes before the insertion so the new entry survives. The size is tested before
    // adding, so the cache can reach 4001 entries.
    if (cache.size() > LINES_CACHE_LIMIT) cache.clear();
    std::shared_ptr<const CardLines> shared = std::move(lines);
    cache.emplace(LinesKey{std::string(text), wk}, shared);
    return shared;
}

// Uses the same gap as card_lines, between words only; a line without words measures 0.
double CardArt::card_line_w(const CardLine& line) {
    double w = 0;
    for (size_t k = 0; k < line.words.size(); ++k) w += (k ? SPACE : 0) + text_w(line.words[k]);
    return w;
}

namespace {
bool opens_aside(const CardLine& l) { return !l.words.empty() && l.words.front().starts_with('('); }
bool closes_aside(const CardLine& l) {
    for (const std::string& w : l.words)
        if (w.ends_with(')')) return true;
    return false;
}
}  // namespace

bool CardArt::is_aside(const CardLines& lines, size_t l) {
    if (l >= lines.size()) return false;
    if (opens_aside(lines[l])) return true;
    if (!lines[l].lead.empty()) return false;
    // Walk back through the line's own paragraph: the aside ends with its
    // paragraph, and a ")" on the way closes it.
    for (size_t i = l; i-- > 0;) {
        // The closing test precedes the opening one, so a line holding a whole "(…)" ends the
        // aside there. Line l itself is not tested for ")", so the line that closes an aside still
        // belongs to it.
        if (lines[i].paragraph != lines[l].paragraph) return false;
        if (closes_aside(lines[i])) return false;
        if (opens_aside(lines[i])) return true;
        if (!lines[i].lead.empty()) return false;
    }
    return false;
}

Color CardArt::word_color(const CardLines& lines, size_t l, size_t k) {
    if (l >= lines.size()) return TXT;
    // The paragraph's lead sits on its first line.
    const CardLine& line = lines[l];
    std::string_view lead;
    // Starts at l itself and goes up, so a wrapped line finds the lead of its paragraph's first
    // line.
    for (size_t i = l + 1; i-- > 0;)
        if (lines[i].paragraph == line.paragraph && !lines[i].lead.empty()) {
            lead = lines[i].lead;
            break;
        }
    // Tested before the lead's own colour, so a zero effect dims its whole paragraph, number and
    // wrapped lines included.
    if (lead == "+0" || lead == "-0") return DIM;
    if (k == 0 && !line.lead.empty()) return line.colour;
    if (is_aside(lines, l)) return DIM;
    return TXT;
}

size_t CardArt::lines_cache_size() { return lines_cache().size(); }
void CardArt::clear_lines_cache() { lines_cache().clear(); }
