// The story voyage's screens: its route chart, its pages (the start, a
// stopover, the next chapter) and its bar (ship, needles, allies, rumour,
// shop); the start of a chapter's fight, a fight fled, the act card, and the
// story's part of the end panel.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pal.h"
#include "art/pixel_font.h"
#include "art/portraits.h"
#include "art/sea_chart.h"
#include "game/main.h"
#include "game/text_fmt.h"
#include "modes/story.h"

using namespace std::string_view_literals;

namespace {

constexpr Color INK = MenuArt::PAPER_INK;
constexpr Color ACCENT = MenuArt::ACCENT;
constexpr Color SOFT = MenuArt::SOFT;
constexpr Color GOOD = MenuArt::GOOD;
constexpr Color BAD = MenuArt::BAD;
constexpr Color SKY = Color::rgb(0x9fe0ff);      // the ship line, an ally's words
constexpr Color BAR_INK = Color::rgb(0xcdbb92);  // the bar's quieter lines
constexpr Color ROUTE = Color::rgb(0x6a5a40);    // routes to come, dots, needle marks
constexpr Color NEEDLE = Color::rgb(0xe8b923);   // a needle owned
constexpr Color GLINT = Color::rgb(0xfff3a0);
constexpr Color NEEDLE_MARK = Color::rgb(0xa8781a);
constexpr Color CARD_TITLE = Color::rgb(0xffe08a);
constexpr Color CARD_NAME = Color::rgb(0xefe4c8);
constexpr Color FOOT = MenuArt::TIP_INK;
// A route sailed, by the rank it was sailed at.
constexpr std::array<Color, 3> RANK_ROUTE = {Color::rgb(0x6a5a40), Color::rgb(0x8a2a14), Color::rgb(0xa8781a)};

// Text column of the parchment: 298 wide from x 324, so lines end at x 622. The wrapped paragraphs
// and the fit test for large titles use PAGE_W, while centred things hang on PAGE_CX.
constexpr double PAGE_X = 324, PAGE_W = 298;
constexpr double PAGE_CX = Main::STORY_PAGE.x + Main::STORY_PAGE.w / 2;
constexpr double PAGE_BOTTOM = Main::STORY_PAGE.y + Main::STORY_PAGE.h;
constexpr double LINE_H = 10;
// Seconds. RUMOR_GLOW_LEN is the glow's whole life and RUMOR_GLOW_OUT is counted back from its
// end, so the fade starts at 2.4 - 1.8 = 0.6.
constexpr double RUMOR_GLOW_IN = 0.3, RUMOR_GLOW_LEN = 2.4, RUMOR_GLOW_OUT = 1.8;
// The size is tested before a new text goes in, so the cache can hold 97 texts; the one after that
// empties it first.
constexpr size_t WRAP_CACHE_MAX = 96;

// substr cuts at the end of s, so a text shorter than the prefix compares unequal and no length
// test is needed.
bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

std::string str(std::string_view s) { return std::string(s); }

// Gives fmt's %s a terminated string, since a view need not end in a zero. The temporary lives
// until the end of the full expression, so call c_str() inside the fmt call itself and don't keep
// the pointer.
std::string sv_arg(std::string_view s) { return std::string(s); }

// The separator goes in once out holds some text, so empty parts at the front leave no stray
// separator. An empty list gives an empty string.
std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += sep;
        out += p;
    }
    return out;
}

// Picks the red colour for a note line on the page. The line of a fight fled is tested here on top
// of what Story::bad_news catches.
bool bad_line(std::string_view line) {
    return Story::bad_news(line) || line.find("Tu as fui") != std::string_view::npos;
}

// The icon that marks a chapter played, by how it ended.
std::string_view outcome_mark(StoryOutcome oc) {
    switch (oc) {
    case StoryOutcome::coule: return "crane";
    case StoryOutcome::butin: return "piece";
    default: return "vagues";
    }
}

}  // namespace

// ---------------------------------------------------------------- small parts

Vec2 Main::_story_pos(int64_t i, const Rect& r) {
    const StoryPoint at = Story::chapter(i).at;
    // x is scaled from a 480-wide space into the chart less 12 on both sides, while y is just
    // shifted down by 14. A point at x 240 falls on the chart's middle whatever its width. The
    // floor keeps marks on whole pixels.
    return {std::floor(r.x + 12 + at.x * (r.w - 24) / 480.0), std::floor(r.y + 14 + at.y)};
}

// A title stored in the entry wins. Otherwise it is worked out from the chapter: the plain title
// when there is no voyage, or the one seen at the rank the entry was sailed at, which may differ
// from today's rank.
std::string Main::_log_title(const StoryLogEntry& e) const {
    if (!e.title.empty()) return e.title;
    if (!settings.story_st) return str(Story::chapter(e.chapter).title);
    return str(Story::view(*settings.story_st, e.chapter, e.rank).title);
}

std::string Main::_story_last_text() const { return settings.story_st ? settings.story_st->last_text : std::string(); }

// True when a chapter is waiting to be fought: a voyage exists, has no ending yet and is not held
// at a stopover. The note, the act card and the rumour's glow depend on it.
bool Main::_story_runs() const {
    return settings.story_st && !settings.story_st->finished() && settings.story_st->stop.empty();
}

// The drawing of the card and the test that stops the mouse from reaching chapters beneath it both
// take the rectangle from here, so they can't drift apart.
Rect Main::_act_card_rect() const { return {STORY_CHART.x + 26, STORY_CHART.y + 92, STORY_CHART.w - 52, 62}; }

double Main::_story_clock() const { return static_cast<double>(host.clock_ms()) / 1000.0; }

// Kept at 0.01 or more, so the card's first frame is already faintly visible: 0.01 / 0.5 gives a
// fade of 0.02 instead of zero.
double Main::_act_card_age() const { return std::max(0.01, _story_clock() - menus.act_card_t0); }

// An act_card of 0 or less means no card. The card also goes early, before ACT_CARD_LEN is up,
// when the voyage ends, reaches a stopover or stands in another act.
bool Main::_act_card_showing() const {
    if (menus.act_card <= 0 || !_story_runs()) return false;
    if (Story::chapter(settings.story_st->chapter).act != menus.act_card) return false;
    return _act_card_age() < ACT_CARD_LEN;
}

double Main::_rumor_glow() const {
    // No glow before the rumour has changed once in sight.
    if (!story_scr.glowing) return 0;
    const double age = _story_clock() - menus.rumor_t0;
    // The product of a rise and a fall. At age 0.15 the rise gives 0.5, from 0.3 to 0.6 both
    // factors are 1, at 1.5 the fall gives 0.9 / 1.8 = 0.5, and from 2.4 on the result is 0.
    return std::clamp(age / RUMOR_GLOW_IN, 0.0, 1.0) * std::clamp((RUMOR_GLOW_LEN - age) / RUMOR_GLOW_OUT, 0.0, 1.0);
}

// Wraps a text once and keeps the lines under that text, with the width they were made for. The
// reference returned points into the cache: a later call may clear it or wrap the same text anew,
// so finish with the lines before calling again.
const std::vector<std::string>& Main::_story_wrap(std::string_view text, double w) {
    auto it = story_scr.wraps.find(text);
    if (it != story_scr.wraps.end() && it->second.w == w) return it->second.lines;
    if (it == story_scr.wraps.end()) {
        // Clearing happens just before an insertion, and the iterator is taken afresh from
        // emplace, so no iterator from before the clear is used.
        if (story_scr.wraps.size() > WRAP_CACHE_MAX) story_scr.wraps.clear();
        it = story_scr.wraps.emplace(std::string(text), StoryScreen::Wrapped{}).first;
    }
    // Reached for a new text or for a known one at another width. There is one entry per text, so
    // asking for two widths in turn wraps it again at each call.
    it->second.w = w;
    it->second.lines = CardArt::wrap_text(text, w, PixelFont::font());
    return it->second.lines;
}

void Main::_story_title(std::string_view text, double y) {
    const double w = CardArt::text_w(text, 22);
    // A title too wide for the page at the large size keeps the small one.
    const double size = w <= PAGE_W ? 22 : 11;
    // The width is measured again at the size chosen, otherwise a title that fell back to 11 would
    // be centred by its width at 22.
    story_scr.items.push_back({{std::floor(PAGE_CX - CardArt::text_w(text, size) / 2), y}, str(text), ACCENT, size});
}

// Adds the wrapped lines to the page and returns the y where the next text may start: three lines
// from y 66 return 96. An empty text adds nothing and returns y unchanged, so optional texts can
// be passed without a test.
double Main::_story_par(std::string_view text, double x, double y, double w, const Color& col) {
    if (text.empty()) return y;
    for (const std::string& l : _story_wrap(text, w)) {
        story_scr.items.push_back({{x, y}, l, col, 11});
        y += LINE_H;
    }
    return y;
}

// ---------------------------------------------------------------- the note and tips

std::vector<std::string> Main::_story_note_of(std::span<const std::string> news) const {
    std::vector<std::string> note;
    // One more than the news, for the chapter line put in front at the end.
    note.reserve(news.size() + 1);
    auto rumor_line = [](const std::string& l) {
        return starts_with(l, Story::RUMOR_UP) || starts_with(l, Story::RUMOR_DOWN);
    };
    // Two passes put the rumour lines first and keep the order within both groups. The chapter
    // page shows three note lines at most, so a rumour change placed late in the news would
    // otherwise be cut.
    for (const auto& l : news)
        if (rumor_line(l)) note.push_back(l);
    for (const auto& l : news)
        if (!rumor_line(l)) note.push_back(l);
    if (settings.story_st && !settings.story_st->log.empty()) {
        const StoryLogEntry& e = settings.story_st->log.back();
        // Inserted last but at the front, so the note opens with the chapter just played and how
        // it went. Chapters count from 0 in the log and from 1 on screen: entry 4 reads "Chapitre
        // 5".
        note.insert(note.begin(), fmt("Chapitre %lld, %s : %s", static_cast<long long>(e.chapter + 1),
                                      _log_title(e).c_str(), _story_last_text().c_str()));
    }
    return note;
}

// Builds the hover text for a stopover's choice from its effects. It is empty when no stopover is
// waiting, when its id is unknown or when the choice is outside the list.
std::string Main::_story_stop_tip(int choice) const {
    if (!settings.story_st || settings.story_st->stop.empty()) return {};
    const StoryState& st = *settings.story_st;
    const StoryStop* stop = Story::stop(st.stop);
    if (!stop || choice < 0 || choice >= static_cast<int>(stop->choices.size())) return {};
    const StoryStopChoice& ch = stop->choices[static_cast<size_t>(choice)];
    const StoryStopEffect& e = ch.effect;
    std::vector<std::string> parts;
    if (e.coque_full)
        parts.push_back(st.coque >= Story::COQUE_MAX ? "ta coque revient à 30 (déjà pleine)" : "ta coque revient à 30");
    if (e.coque > 0) parts.push_back(fmt("+%lld coque", static_cast<long long>(e.coque)));
    if (e.moral > 0) parts.push_back(fmt("+%lld marin%s", static_cast<long long>(e.moral), plural(e.moral)));
    if (e.gold > 0) parts.push_back(fmt("+%lld or au prochain combat", static_cast<long long>(e.gold)));
    if (e.elegance > 0) parts.emplace_back("on en parlera en bien");
    if (e.elegance < 0) parts.emplace_back("on en parlera, mais pas en bien");
    const std::string label = str(ch.label);
    // Effects not listed above, such as a loss of hull or crew, add no part, so a choice that has
    // just those also ends up with this sentence.
    if (parts.empty()) return label + " : rien ne change.";
    return label + " : " + join(parts, ", ") + ".";
}

// ---------------------------------------------------------------- fights

void Main::_start_story() {
    if (!settings.story_st) return;
    StoryState& st = *settings.story_st;
    // The same condition as _story_runs: no fight starts once the voyage has ended or while a
    // stopover's choice is pending.
    if (st.finished() || !st.stop.empty()) return;
    menus.story_news.clear();
    menus.story_note.clear();
    // The remembered news must go along with the news itself. If it stayed, a next fight settling
    // with exactly the same lines would look already noted, and _story_update would make no note
    // for it.
    story_scr.news_noted.clear();
    // A seed from 0 to 999999.
    const auto seed = static_cast<int64_t>(rand_src() % 1'000'000ull);
    const int level = Story::level(st, st.chapter);
    std::optional<GameState> ng = Story::new_game(st, seed);
    // When no match can be made, nothing is launched or saved, but the old news and note are
    // already gone.
    if (!ng) return;
    _launch(std::move(*ng), GameKind::histoire, level);
    _save_record();
    // The first fight of a voyage names the ship: the look the match drew
    // stays with it for the whole voyage.
    if (!settings.story_st || !g) return;
    // The voyage is looked up again instead of going through st, so nothing here leans on that
    // reference having outlived the launch and the save.
    StoryState& now = *settings.story_st;
    // An empty name marks a ship not yet drawn. Once it is set, later fights skip this block and
    // the look stays the same.
    if (now.ship.name.empty()) {
        now.ship = Story::drawn_look(*g, now.ship);
        _save_record();
    }
}

// True while a story match is in play and the voyage itself is marked as fighting. A demo doesn't
// count, even if a voyage is stored.
bool Main::_story_fleeing() const {
    return game_kind == GameKind::histoire && mode == Mode::play && !demo && settings.story_st &&
           settings.story_st->playing;
}

// ---------------------------------------------------------------- frame step

void Main::_story_update(double) {
    // The note of a fight settled since the last visit (at the end of the
    // match, or at start-up for a game closed during one).
    if (!menus.story_news.empty() && menus.story_news != story_scr.news_noted) {
        // A copy of the news is kept so that the note is made once per set of news, not at each
        // step.
        story_scr.news_noted = menus.story_news;
        menus.story_note = _story_note_of(menus.story_news);
    }
    // The note above is made even when the fight ended the voyage or led to a stopover; the act
    // card and the rumour below need a chapter in wait.
    if (!_story_runs()) return;
    StoryState& st = *settings.story_st;
    const double now = _story_clock();
    // The first time a chapter of a new act is on the page, its card shows
    // and the act is stored as seen: here, never while drawing.
    const int act = Story::chapter(st.chapter).act;
    if (act > st.act_seen) {
        // act_seen only goes up here, so a chapter of an act already seen brings no card. Storing
        // it before the save keeps the card from coming back at the next start.
        st.act_seen = act;
        menus.act_card = act;
        menus.act_card_t0 = now;
        _save_record();
    }
    const int lv = Story::rumor_level(st);
    if (lv != menus.rumor_seen) {
        // A negative rumor_seen means no level has been noted yet. The first reading is stored
        // without a glow, so opening the screen doesn't look like a change of rumour.
        if (menus.rumor_seen >= 0) {
            const double age = now - menus.rumor_t0;
            // A glow still running starts again at its brightest.
            const bool running = story_scr.glowing && age >= 0 && age < RUMOR_GLOW_LEN;
            // Setting the start 0.3 s back gives an age of 0.3, where the glow stands at full
            // strength. Starting from now would drop a running glow to zero before it rose again.
            menus.rumor_t0 = running ? now - RUMOR_GLOW_IN : now;
            story_scr.glowing = true;
        }
        menus.rumor_seen = lv;
    }
}

// ---------------------------------------------------------------- prepared texts

void Main::_story_build() {
    // The texts are laid out again only when the voyage, the note or the ship type chosen differs
    // from the copies kept, compared by value. Whatever else comes to change a prepared text must
    // join this key, or the screen keeps the old wording.
    const bool same = story_scr.built && story_scr.key_st == settings.story_st &&
                      story_scr.key_note == menus.story_note && story_scr.key_type == settings.story_type;
    if (same) return;
    story_scr.built = true;
    story_scr.key_st = settings.story_st;
    story_scr.key_note = menus.story_note;
    story_scr.key_type = settings.story_type;
    // The page builders below only add to these lists, so they must start empty; otherwise the
    // former page would show through the new one.
    story_scr.items.clear();
    story_scr.page_btns.clear();
    story_scr.page_zones.clear();
    story_scr.faces.clear();
    story_scr.compass.reset();
    // Exactly one page is built. An ended voyage goes to the start page's builder, which also
    // writes the ending, and the page builders for a stopover and a chapter count on a voyage
    // being there.
    const StoryState* st = settings.story_st ? &*settings.story_st : nullptr;
    if (!st || st->finished())
        _story_page_start();
    else if (!st->stop.empty())
        _story_page_stop();
    else
        _story_page_chapter();
    // The note, above the page's buttons, while the voyage runs.
    if (_story_runs() && !menus.story_note.empty()) {
        const size_t n = std::min<size_t>(3, menus.story_note.size());
        size_t lines = 0;
        // The lines are counted first so that the block can be set from its bottom up. With 4
        // lines the first sits 76 above the page's end and the last 46 above it, clear of the
        // buttons, which begin at 30.
        for (size_t k = 0; k < n; ++k) lines += _story_wrap(menus.story_note[k], PAGE_W).size();
        double y = PAGE_BOTTOM - 36 - LINE_H * static_cast<double>(lines);
        for (size_t k = 0; k < n; ++k) {
            const std::string& l = menus.story_note[k];
            y = _story_par(l, PAGE_X, y, PAGE_W, bad_line(l) ? BAD : GOOD);
        }
    }
    _story_bar_build();
}

// Two pages in one: with no voyage, the introduction and a single button; with a voyage ended, its
// ending, the tally, the crew and the compass. _story_build calls it in no other case.
void Main::_story_page_start() {
    const StoryState* st = settings.story_st ? &*settings.story_st : nullptr;
    auto& items = story_scr.items;
    if (!st) {
        _story_title("La Zazirizo Ruzuz", 44);
        double y = 70;
        for (std::string_view p : Story::START_PAGE) y = _story_par(p, PAGE_X, y, PAGE_W, INK) + 8;
        story_scr.page_btns.push_back({{PAGE_CX - 80, PAGE_BOTTOM - 30, 160, 20}, "Lever l'ancre", "hist_new"sv});
        return;
    }
    // The voyage's ending.
    const std::string_view head = "Fin du voyage";
    items.push_back({{std::floor(PAGE_CX - CardArt::text_w(head) / 2), 24}, str(head), SOFT, 11});
    const StoryEnding* end = Story::ending(st->ending);
    // An ending id that isn't known still gets a title; its text stays empty, and the coda, if
    // there is one, stands alone.
    _story_title(end ? end->name : std::string_view("La route s'achève"), 48);
    std::string text = end ? str(end->text) : std::string();
    const std::string_view coda = Story::ending_coda(*st);
    if (!coda.empty()) {
        if (!text.empty()) text += ' ';
        text += coda;
    }
    double y = _story_par(text, PAGE_X, 66, PAGE_W, INK) + 4;
    const std::string rumor = str(Story::rumor(*st));
    const std::string tally =
        fmt("Aiguilles : %lld sur 7. Alliés : %lld sur %lld. Trésor : %s. On dit de toi : « %s »",
            static_cast<long long>(st->needles), static_cast<long long>(st->allies.size()),
            static_cast<long long>(Story::ALLIES.size()), Story::doublons(st->tresor).c_str(), rumor.c_str());
    y = _story_par(tally, PAGE_X, y, PAGE_W, INK.at_alpha(0.8));
    // The crew of the voyage, in one row.
    const size_t n = st->allies.size();
    if (n > 0) {
        const double top = y + 2;
        // Left edge of the first face, with centres 38 apart and the row centred on the page.
        // Three allies have their centres at PAGE_CX - 38, PAGE_CX and PAGE_CX + 38.
        const double x0 = PAGE_CX - 38.0 * static_cast<double>(n - 1) / 2 - Portraits::SIZE / 2.0;
        for (size_t k = 0; k < n; ++k) {
            const double x = std::floor(x0 + 38.0 * static_cast<double>(k));
            story_scr.faces.push_back({{x, top + Portraits::FRAME}, Story::ally_portrait(st->allies[k]), 1});
            StoryScreen::Zone z;
            // The hover zone takes in the frame around the face, which is why the face itself is
            // placed FRAME lower than top.
            z.r = {x - Portraits::FRAME, top, Portraits::SIZE + 2.0 * Portraits::FRAME,
                   Portraits::SIZE + 2.0 * Portraits::FRAME};
            z.id = "hist_allie_" + st->allies[k];
            story_scr.page_zones.push_back(z);
        }
        y = top + Portraits::SIZE + 2 * Portraits::FRAME;
    }
    // The compass rests 72 above the page's end and moves down only when the text and crew reach
    // far enough: with y at 120 above the end, y + 34 is still higher up, so the resting place
    // holds.
    story_scr.compass = Vec2{PAGE_CX, std::max(y + 34, PAGE_BOTTOM - 72)};
    const double by = PAGE_BOTTOM - 30;
    // Two buttons of 128 with a gap of 12, even about the page's centre: from -134 to -6 and from
    // +6 to +134.
    story_scr.page_btns.push_back({{PAGE_CX - 134, by, 128, 20}, "Avec l'équipage", "hist_plus"sv});
    story_scr.page_btns.push_back({{PAGE_CX + 6, by, 128, 20}, "Nouveau voyage", "hist_new"sv});
}

void Main::_story_page_stop() {
    const StoryState& st = *settings.story_st;
    const StoryStop* stop = Story::stop(st.stop);
    const std::string_view head = "Escale";
    story_scr.items.push_back({{std::floor(PAGE_CX - CardArt::text_w(head) / 2), 24}, str(head), SOFT, 11});
    // A stopover id that isn't known leaves the page with its heading alone, without choices.
    if (!stop) return;
    _story_title(stop->title, 48);
    double y = _story_par(stop->text, PAGE_X, 66, PAGE_W, INK) + 4;
    for (const StoryStopOffer& o : Story::stop_choices(st)) {
        StoryScreen::Btn b{{PAGE_CX - 110, y, 220, 20}, str(o.label), {}};
        // The id carries the offer's own index and not its place in this loop, so a click still
        // names the right choice if the offers are not numbered in a row.
        b.id = fmt("hist_stop_%d", o.index);
        story_scr.page_btns.push_back(b);
        y += 26;
    }
    if (!menus.story_note.empty()) {
        // There is room for one line of the note here. The first line about the rumour or about
        // fleeing is taken, and failing that the note's opening line.
        const std::string* pick = &menus.story_note.front();
        for (const auto& l : menus.story_note) {
            if (starts_with(l, Story::RUMOR_UP) || starts_with(l, Story::RUMOR_DOWN) || starts_with(l, "Fuir")) {
                pick = &l;
                break;
            }
        }
        _story_par(*pick, PAGE_X, y + 10, PAGE_W, bad_line(*pick) ? BAD : GOOD);
    }
}

// Lays out the next fight from the top down, with y handed from one paragraph to the next, while
// the buttons and the line on the stakes of the fight are set from the bottom. Optional lines give
// way when the note needs the room.
void Main::_story_page_chapter() {
    const StoryState& st = *settings.story_st;
    // The chapter is brought into range, so the lookups below get a chapter that exists.
    const int64_t i = std::clamp<int64_t>(st.chapter, 0, Story::count() - 1);
    const StoryChapter c = Story::view(st, i);
    const StoryFoe f = Story::foe(st, i);
    auto& items = story_scr.items;
    const size_t act = static_cast<size_t>(std::clamp(c.act, 1, 5) - 1);
    items.push_back(
        {{PAGE_X, 22},
         fmt("Acte %s · %s · chapitre %lld sur %lld", sv_arg(ROMAN[act]).c_str(), sv_arg(Story::ACTS[act]).c_str(),
             static_cast<long long>(i + 1), static_cast<long long>(Story::count())),
         SOFT,
         11});
    // The foe's face, and beside it who and where.
    story_scr.faces.push_back({{PAGE_X + 4, 34}, f.portrait, 2});
    const double tx = PAGE_X + 64, tw = STORY_PAGE.x + STORY_PAGE.w - 10 - tx;
    const double title_size = CardArt::text_w(c.title, 22) <= tw ? 22 : 11;
    items.push_back({{tx, title_size > 11 ? 52.0 : 46.0}, str(c.title), ACCENT, title_size});
    double y = 64;
    // A place that merely repeats the title is left out. y moves on only for lines written, so the
    // ship and level lines close up: at 75 and 86 with a place, at 64 and 75 without.
    if (c.where != c.title && !c.where.empty()) {
        items.push_back({{tx, y}, str(c.where), INK, 11});
        y += 11;
    }
    const int type = ShipArt::type_of(f.look.type);
    if (!f.ship.empty()) {
        items.push_back(
            {{tx, y},
             fmt("%s, %s", sv_arg(f.ship).c_str(), sv_arg(ShipArt::TYPE_NAMES[static_cast<size_t>(type)]).c_str()),
             INK.at_alpha(0.85),
             11});
        y += 11;
    }
    // A foe without a name, or one the chapter is already titled after, isn't named again; the
    // line then starts with the level.
    const std::string who = f.name.empty() || f.name == c.title ? std::string() : str(f.name) + " · ";
    items.push_back({{tx, y},
                     fmt("%sniveau %s · coque %lld", who.c_str(),
                         sv_arg(LEVELS[static_cast<size_t>(std::clamp(Story::level(st, i), 0, 2))]).c_str(),
                         static_cast<long long>(Story::foe_coque(st, i))),
                     INK.at_alpha(0.85),
                     11});
    // The introduction starts at a fixed height below the portrait, however many lines stand
    // beside it.
    y = 104;
    std::string intro = str(Story::intro_text(st, i));
    // Two steps of storm_at make one turn shown, counted from 1: both 6 and 7 read as turn 4.
    if (f.storm_at) intro += fmt(" La tempête se lève au %llde tour.", static_cast<long long>(*f.storm_at / 2 + 1));
    y = _story_par(intro, PAGE_X, y, PAGE_W, INK) + 3;
    y = _story_par(c.ranks[static_cast<size_t>(std::clamp<int64_t>(st.rank, 0, 2))], PAGE_X, y, PAGE_W, SOFT) + 3;
    // With two note lines or more, the memory, the ally's words, the stakes and the allies' help
    // are dropped to leave space for the note that _story_build sets above the buttons.
    const bool quiet = menus.story_note.size() < 2;
    if (quiet) {
        y = _story_par(Story::memory(st, i), PAGE_X, y, PAGE_W, SOFT);
        y = _story_par(Story::ally_line(st, i), PAGE_X, y, PAGE_W, SKY);
        const std::string stakes = Story::stakes(st, i);
        // The gap of 10 is added along with the text, so a chapter without stakes leaves no hole.
        if (!stakes.empty()) y = _story_par(stakes, PAGE_X, y + 10, PAGE_W, ACCENT);
    }
    // What the allies bring to this fight; hull only as far as it can still go.
    const StoryBonus b = Story::ally_bonus(st);
    std::vector<std::string> help;
    if (b.gold > 0) help.push_back(fmt("+%lld or", static_cast<long long>(b.gold)));
    if (b.moral > 0) help.push_back(fmt("+%lld marin%s", static_cast<long long>(b.moral), plural(b.moral)));
    // Never negative, even if the hull stands above the maximum. With room for 2 and a bonus of 5
    // the line promises "+2 coque"; with no room the hull isn't mentioned.
    const int64_t room = std::max<int64_t>(0, Story::COQUE_MAX - st.coque);
    if (std::min(b.coque, room) > 0)
        help.push_back(fmt("+%lld coque", static_cast<long long>(std::min(b.coque, room))));
    if (b.cards() > 0)
        help.push_back(fmt("%lld carte%s en plus", static_cast<long long>(b.cards()), plural(b.cards())));
    if (!help.empty() && quiet) {
        // A single ally is named. Several allies, or one whose id isn't known, get the general
        // wording.
        const StoryAlly* one = st.allies.size() == 1 ? Story::ally(st.allies.front()) : nullptr;
        const std::string who_helps = one ? str(one->name) + " t'aide" : std::string("Tes alliés t'aident");
        y = _story_par(who_helps + " : " + join(help, ", ") + ".", PAGE_X, y + 3, PAGE_W, GOOD);
    }
    // This line stands at the foot of the page, where the note would go, so it shows only when
    // there is no note.
    if (menus.story_note.empty()) {
        // Ranks run from 0 to 2: at 2 there is no rise to promise and at 0 no rank to lose. At
        // rank 1 both halves are written.
        std::string stakes_line = st.rank < 2 ? "Gagner : rang +1. " : "";
        stakes_line += st.rank > 0 ? "Être coulé : rang -1, navire perdu." : "Être coulé : navire perdu.";
        _story_par(stakes_line, PAGE_X, PAGE_BOTTOM - 44, PAGE_W, SOFT);
    }
    const double by = PAGE_BOTTOM - 30;
    // Three buttons of 83 set 99 apart, at 332, 431 and 530, with 16 between them.
    story_scr.page_btns.push_back({{332, by, 83, 20}, "En avant !", "hist_go"sv});
    story_scr.page_btns.push_back({{332 + 99, by, 83, 20}, "Parlementer", "hist_parle"sv});
    story_scr.page_btns.push_back({{332 + 198, by, 83, 20}, "Par surprise", "hist_surprise"sv});
}

// Prepares what the bar shows in each state: the choice of ship before a voyage, one sentence
// after it, and the full bar in between. The early returns leave the zones, shop and rumour
// emptied, so nothing of the last voyage lingers.
void Main::_story_bar_build() {
    story_scr.bar_items.clear();
    story_scr.bar_zones.clear();
    story_scr.shop = {};
    story_scr.ship_btn.clear();
    story_scr.rumor.clear();
    auto& items = story_scr.bar_items;
    const StoryState* st = settings.story_st ? &*settings.story_st : nullptr;
    if (!st) {
        // The stored choice is brought into 0 to 3 before it indexes the tables of ships and
        // traits.
        const size_t type = static_cast<size_t>(std::clamp(settings.story_type, 0, 3));
        story_scr.ship_btn = fmt("Ton navire : ‹ %s ›", sv_arg(SHIP_CHOICES[type]).c_str());
        const std::string trait =
            fmt("%s : %s", sv_arg(GameState::TRAITS[type][0]).c_str(), sv_arg(GameState::TRAITS[type][1]).c_str());
        items.push_back({{std::floor(340 - CardArt::text_w(trait) / 2), 336}, trait, SKY, 11});
        return;
    }
    if (st->finished()) {
        const std::string_view over = "Ton voyage est fini.";
        items.push_back({{std::floor(340 - CardArt::text_w(over) / 2), 314}, str(over), SKY, 11});
        return;
    }
    // The ship line.
    const size_t type = static_cast<size_t>(ShipArt::type_of(st->ship.type));
    const std::string type_name = str(ShipArt::TYPE_NAMES[type]);
    // Before the first fight the ship has no name, so its type is used with "Ta" or "Ton" by
    // gender; afterwards it reads as the name with the type in brackets.
    const std::string ship =
        st->ship.name.empty() ? (TYPE_FEM[type] ? "Ta " : "Ton ") + type_name : st->ship.name + " (" + type_name + ")";
    std::string line = fmt("%s : coque %lld/%lld, %lld marins, %s · rang : %s", ship.c_str(),
                           static_cast<long long>(st->coque), static_cast<long long>(Story::COQUE_MAX),
                           static_cast<long long>(st->moral), Story::doublons(st->tresor).c_str(),
                           sv_arg(Story::RANKS[static_cast<size_t>(std::clamp<int64_t>(st->rank, 0, 2))]).c_str());
    // The count of voyages appears from the second one on.
    if (st->voyage >= 2) line += fmt(" · voyage %lld", static_cast<long long>(st->voyage));
    const double lw = CardArt::text_w(line);
    const double lx = std::floor(380 - lw / 2);
    items.push_back({{lx, 308}, line, SKY, 11});
    StoryScreen::Zone z;
    // Text is placed by its baseline, so a hover zone starts 10 above the text's y and is 13 high.
    // The same Zone object is filled again and copied for the zones that follow.
    z.r = {lx, 298, lw, 13};
    z.id = "hist_navire";
    story_scr.bar_zones.push_back(z);
    // The needles' legend and count (the needles themselves are drawn live).
    items.push_back({{144 - CardArt::text_w("Aiguilles"), 328}, "Aiguilles", BAR_INK, 11});
    items.push_back(
        {{217, 328}, fmt("%lld/7", static_cast<long long>(std::clamp<int64_t>(st->needles, 0, 7))), BAR_INK, 11});
    z.r = {90, 318, 130, 13};
    z.id = "hist_aiguilles";
    story_scr.bar_zones.push_back(z);
    // The allies, each name its own hover zone.
    const std::string_view lead = "Alliés : ";
    std::vector<std::string> names;
    // Ids without a known ally are left out of the text; the loop that lays the hover zones skips
    // the same ones, so zones and names stay in step.
    for (const auto& id : st->allies)
        if (const StoryAlly* a = Story::ally(id)) names.push_back(str(a->name));
    const std::string rest = names.empty() ? std::string("personne encore") : join(names, ", ");
    const double aw = CardArt::text_w(lead) + CardArt::text_w(rest);
    // The lead and the names are measured as one line centred on x 455. The zones then walk along
    // it from the left.
    double ax = std::floor(455 - aw / 2);
    items.push_back({{ax, 328}, str(lead) + rest, BAR_INK, 11});
    z.r = {ax, 318, CardArt::text_w(lead), 13};
    z.id = "hist_equipage";
    story_scr.bar_zones.push_back(z);
    ax += CardArt::text_w(lead);
    size_t named = 0;
    for (const auto& id : st->allies) {
        const StoryAlly* a = Story::ally(id);
        if (!a) continue;
        const double nw = CardArt::text_w(a->name);
        z.r = {ax, 318, nw, 13};
        z.id = "hist_allie_" + id;
        story_scr.bar_zones.push_back(z);
        // Moves past the name and the separator that join wrote after it, which the last name
        // doesn't have. Changing the separator in one place alone would shift the zones off the
        // names.
        ax += nw + (++named < names.size() ? CardArt::text_w(", ") : 0);
    }
    // The port's shop.
    for (size_t k = 0; k < Story::SHOP.size() && k < story_scr.shop.size(); ++k) {
        const StoryShopItem& it = Story::SHOP[k];
        StoryScreen::Btn& b = story_scr.shop[k];
        b.r = {180 + 170.0 * static_cast<double>(k), 276, 154, 18};
        b.label = fmt("%s · %lld doublons", sv_arg(it.label).c_str(), static_cast<long long>(it.price));
        b.id = "hist_" + str(it.id);
        // Worked out when the texts are prepared. A purchase changes the voyage, which is part of
        // the key in _story_build, so the state is renewed then.
        b.on = Story::can_buy(*st, it.id);
    }
    story_scr.rumor = fmt("« %s »", sv_arg(Story::rumor(*st)).c_str());
}

// ---------------------------------------------------------------- drawing

void Main::_draw_story_chart() {
    Canvas& c = screen.canvas();
    const Rect r = STORY_CHART;
    SeaChart::chart(c, r, t, "Route de la Zazirizo Ruzuz");
    const StoryState* st = settings.story_st ? &*settings.story_st : nullptr;
    const int64_t current = st ? st->chapter : 0;
    const int64_t n = Story::count();
    // The log entry of each chapter played (the last one when played twice).
    std::array<const StoryLogEntry*, 20> played{};
    if (st)
        for (const auto& e : st->log)
            if (e.chapter >= 0 && e.chapter < n) played[static_cast<size_t>(e.chapter)] = &e;
    // Places: the campaign's own where a captain waits, islets elsewhere.
    for (int64_t i = 0; i < n; ++i) {
        const Vec2 p = _story_pos(i, r);
        if (const auto camp = Story::camp_index(Story::chapter(i).foe))
            SeaChart::place(c, *camp, p);
        else
            SeaChart::islet(c, i, p);
    }
    // Routes: sailed ones dense, in the colour of the rank they were sailed at.
    for (int64_t i = 0; i + 1 < n; ++i) {
        // The stretch from chapter i to the next counts as sailed once chapter i is in the log,
        // whatever became of the next one.
        const Vec2 a = _story_pos(i, r), b = _story_pos(i + 1, r);
        if (const StoryLogEntry* e = played[static_cast<size_t>(i)])
            SeaChart::dotted(c, a, b, RANK_ROUTE[static_cast<size_t>(std::clamp<int64_t>(e->rank, 0, 2))], true);
        else
            SeaChart::dotted(c, a, b, ROUTE, false);
    }
    const bool card = _act_card_showing();
    const Rect card_r = _act_card_rect();
    // While the act card covers part of the chart, chapters beneath it don't answer the mouse.
    const bool under_card = card && contains(card_r, shell.mouse[0], shell.mouse[1]);
    for (int64_t i = 0; i < n; ++i) {
        const Vec2 p = _story_pos(i, r);
        // The hover box is 14 wide and high, larger than the 3-pixel dot, so a small mark is still
        // easy to point at.
        const Rect box{p.x - 7, p.y - 7, 14, 14};
        if (shell.mouse_active && !under_card && contains(box, shell.mouse[0], shell.mouse[1])) {
            std::array<char, 31> id{};
            std::snprintf(id.data(), id.size(), "hist_ch_%lld", static_cast<long long>(i));
            menus.hover_id = std::string_view(id.data());
        }
        // A chapter in the log shows its outcome even if it is also the current one. The ship
        // marks a current chapter not yet played, and the rest get a dot.
        const StoryLogEntry* e = played[static_cast<size_t>(i)];
        if (e) {
            const std::string_view mark = outcome_mark(e->outcome);
            const auto [w, h] = MenuArt::icon_size(mark);
            MenuArt::icon(c, mark, std::floor(p.x - w / 2.0), std::floor(p.y - h / 2.0));
        } else if (st && !st->finished() && i == current) {
            SeaChart::chart_ship(c, p, t);
        } else {
            c.fill_rect({p.x - 1, p.y - 1, 3, 3}, ROUTE);
        }
        // With a voyage, the chapter as this voyage sees it decides whether a needle is there;
        // without one, the plain chapter does. The mark goes once the chapter is in the log.
        const bool needle = st ? Story::view(*st, i).needle : Story::chapter(i).needle;
        if (needle && !e) {
            const double nx = p.x + 6, ny = p.y - 6;
            // A cross of five pixels up and to the right of the chapter's mark, full in the middle
            // and half as strong on its arms.
            c.fill_rect({nx, ny, 1, 1}, NEEDLE_MARK);
            c.fill_rect({nx - 1, ny, 1, 1}, NEEDLE_MARK.at_alpha(0.5));
            c.fill_rect({nx + 1, ny, 1, 1}, NEEDLE_MARK.at_alpha(0.5));
            c.fill_rect({nx, ny - 1, 1, 1}, NEEDLE_MARK.at_alpha(0.5));
            c.fill_rect({nx, ny + 1, 1, 1}, NEEDLE_MARK.at_alpha(0.5));
        }
    }
}

void Main::_draw_story() {
    Canvas& c = screen.canvas();
    // Must come first: the loops below and the bar read the lists it prepares, and after a change
    // those would still be the old ones.
    _story_build();
    const StoryState* st = settings.story_st ? &*settings.story_st : nullptr;
    const double mx = shell.mouse[0], my = shell.mouse[1];
    const bool mouse = shell.mouse_active;
    // 1.-4.
    _dim();
    _draw_story_chart();
    // 5. The page.
    MenuArt::parchment(c, STORY_PAGE);
    for (const auto& f : story_scr.faces) Portraits::portrait(c, f.portrait, f.p.x, f.p.y, f.k);
    if (story_scr.compass) SeaChart::compass(c, story_scr.compass->x, story_scr.compass->y, st ? st->needles : 0, t);
    // 6. The note is among the page's prepared lines.
    for (const auto& it : story_scr.items) _txt(it.p, it.s, it.col, it.size);
    // Zones are tried in order, so where two overlap the later one gives the hover id.
    for (const auto& z : story_scr.page_zones)
        if (mouse && contains(z.r, mx, my)) menus.hover_id = z.id;
    for (const auto& b : story_scr.page_btns) {
        // The question that asks for confirmation is put in while drawing, because reset_armed
        // isn't in the key of _story_build and a prepared label would not follow it.
        const bool armed = b.id == "hist_new" && menus.reset_armed;
        _wbtn(b.r, armed ? std::string_view("Sûr ?") : std::string_view(b.label), b.id, b.on);
    }
    // 7. The act card.
    if (_act_card_showing()) {
        const double age = _act_card_age();
        // Half a second in and half a second out: at age 0.25, or 0.25 before the end, the card
        // stands at half strength.
        const double fade = std::clamp(std::min(age, ACT_CARD_LEN - age) / 0.5, 0.0, 1.0);
        const Rect r = _act_card_rect();
        c.fill_rect(r, Color{0.1, 0.07, 0.05, 0.92 * fade});
        Pal::frame(c, r, Pal::GOLD.at_alpha(fade));
        const size_t act = static_cast<size_t>(std::clamp(menus.act_card, 1, 5) - 1);
        std::array<char, 16> head{};
        std::snprintf(head.data(), head.size(), "Acte %s", ROMAN[act].data());
        const double cx = r.x + r.w / 2;
        _txt_c(cx, r.y + 28, std::string_view(head.data()), CARD_TITLE.at_alpha(fade), 22);
        _txt_c(cx, r.y + 46, Story::ACTS[act], CARD_NAME.at_alpha(fade));
    }
    // 8.
    _menu_table();
    _wbtn({24, 276, 96, 18}, "Retour", "retour");
    // 9.
    _draw_story_bar();
}

// Draws the prepared bar texts, and adds live what follows the mouse, the clock or an armed reset.
// It counts on _draw_story having prepared the lists in the same frame.
void Main::_draw_story_bar() {
    Canvas& c = screen.canvas();
    const StoryState* st = settings.story_st ? &*settings.story_st : nullptr;
    const double mx = shell.mouse[0], my = shell.mouse[1];
    const bool mouse = shell.mouse_active;
    for (const auto& it : story_scr.bar_items) _txt(it.p, it.s, it.col, it.size);
    if (!st) {
        _wbtn({230, 306, 220, 18}, story_scr.ship_btn, "navire_hist");
        _foot("Vingt chapitres. Chaque combat, gagné ou perdu, écrit la suite.", 340, 352);
        return;
    }
    if (st->finished()) {
        _foot("Refais le voyage avec ton équipage, ou repars de zéro (tu rechoisis ton navire).", 340, 338);
        return;
    }
    // The needles, a little stroke with its head for each of the seven.
    const int64_t have = std::clamp<int64_t>(st->needles, 0, 7);
    // Strokes stand 9 apart from x 150 to 204, between the legend that ends at 144 and the count
    // at 217. With three owned, the strokes numbered 0 to 2 are gold with a glint and the other
    // four are dull.
    for (int k = 0; k < 7; ++k) {
        const double x = 150 + 9.0 * k, y = 320;
        const Color col = k < have ? NEEDLE : BAR_INK.at_alpha(0.7);
        c.fill_rect({x, y, 1, 9}, col);
        c.fill_rect({x - 1, y + 3, 3, 3}, col);
        if (k < have) c.fill_rect({x, y + 3, 1, 1}, GLINT);
    }
    for (const auto& z : story_scr.bar_zones)
        if (mouse && contains(z.r, mx, my)) menus.hover_id = z.id;
    // The shop: an article out of reach stays on show, dimmed, for its tip.
    for (const auto& b : story_scr.shop) {
        // A slot with no id got no article when the bar was prepared, so it has no button.
        if (b.id.empty()) continue;
        _wbtn(b.r, b.label, b.id, b.on);
        if (!b.on && mouse && contains(b.r, mx, my)) menus.hover_id = b.id;
    }
    _wbtn({520, 276, 96, 18}, menus.reset_armed ? "Sûr ?" : "Recommencer", "hist_new");
    const double rw = CardArt::text_w(story_scr.rumor);
    // The zone follows the rumour's width and lies 10 above its baseline at 346, like the other
    // zones of the bar.
    if (mouse && contains({340 - rw / 2, 336, rw, 13}, mx, my)) menus.hover_id = "hist_rumeur";
    // The glow is read at each draw and blends the line from its usual colour to the card title's,
    // which is why the colour isn't prepared with the text.
    _foot(story_scr.rumor, 340, 346, blend(FOOT, CARD_TITLE, _rumor_glow()));
}

// ---------------------------------------------------------------- the end panel

void Main::_draw_story_end(const Rect& r, double x, double y) {
    if (!settings.story_st) return;
    const StoryState& st = *settings.story_st;
    // Lines wrap 16 short of the panel's right edge, measured from the x given.
    const double w = r.x + r.w - x - 16;
    const double by = r.y + r.h - 30;
    if (!st.log.empty()) {
        const StoryLogEntry& e = st.log.back();
        std::array<char, 200> head{};
        const std::string_view title =
            e.title.empty() ? Story::view(st, e.chapter, e.rank).title : std::string_view(e.title);
        // The title is passed with its length because a view may have no zero at its end. snprintf
        // cuts a head too long for the buffer.
        std::snprintf(head.data(), head.size(), "Chapitre %lld : %.*s", static_cast<long long>(e.chapter + 1),
                      static_cast<int>(title.size()), title.data());
        _txt({x, y}, std::string_view(head.data()), SOFT);
        y += 13;
    }
    // What is left of the room above the buttons is shared out: a line that
    // would reach them is left out.
    const double last = by - 8;
    for (const std::string& l : _story_wrap(st.last_text, w)) {
        if (y > last) break;
        _txt({x, y}, l, INK);
        y += LINE_H;
    }
    y += 4;
    for (const std::string& n : menus.story_news) {
        const Color col = Story::bad_news(n) ? BAD : GOOD;
        for (const std::string& l : _story_wrap(n, w)) {
            // The break leaves just this piece of news, but y never goes back up, so the pieces
            // after it find no room either and the buttons stay clear.
            if (y > last) break;
            _txt({x, y}, l, col);
            y += LINE_H;
        }
        y += 4;
    }
    // The feats line of the panel, made once for the feats this match earned.
    if (story_scr.feats_key != endp.feats) {
        // The key is stored with the line, so the line is made again only when the feats differ
        // from those it was made for.
        story_scr.feats_key = endp.feats;
        story_scr.feats_line = _feats_line(r.x + r.w - x - 8);
    }
    if (!story_scr.feats_line.empty() && y <= last) _txt({x, y}, story_scr.feats_line, GOOD);
    const double cx = r.x + r.w / 2;
    // Both labels lead to the same id; the wording alone tells whether the voyage goes on or has
    // come to its ending.
    _wbtn({cx - 110, by, 100, 18}, st.finished() ? "Fin du voyage" : "Suite", "hist_suite");
    _wbtn({cx + 10, by, 100, 18}, "Menu", "menu");
    _end_foot();
}
