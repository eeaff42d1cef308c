// The hand of cards along the bottom strip, the card tooltip and the
// message line above the hand.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/card_art.h"
#include "art/menu_art.h"
#include "art/pal.h"
#include "art/pixel_font.h"
#include "game/main.h"
#include "game/text_fmt.h"

namespace {

constexpr Color STRIP = Color::rgb(0x2a1a10);
constexpr Color STRIP_LINE = Color::rgb(0x1c110a);
constexpr Color STRIP_EDGE = Color::rgb(0x6b4226);
constexpr Color TIP_TEXT = MenuArt::TIP_INK;
constexpr Color TIP_BAD = Color::rgb(0xff9a8a);
constexpr Color TIP_CAP = Color::rgb(0xffd27a);
constexpr Color TIP_CHEAP = Color::rgb(0x9fe08a);
constexpr Color TIP_SOFT = Color::rgb(0xb8a8d8);
constexpr Color MESSAGE_FILL = Color::rgb(0x1a1229);
constexpr Color MESSAGE_FRAME = Color::rgb(0x6b5a8e);
constexpr double TIP_WRAP = 196;
// Leaves 28 free across the screen. _draw_message adds 14 to the widest line for its box, so a
// line of full width still has a margin outside the frame.
constexpr double MESSAGE_WRAP = Geo::W - 28;
constexpr double SINK = 100;  // how far below its place a card hides

// Meant for 0 to 1 only: at x = 2 it gives -4. Callers pass their time through clamp01 first.
double smoothstep(double x) { return x * x * (3 - 2 * x); }
double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

void outline(Canvas& c, const Rect& r, const Color& col) {
    c.fill_rect({r.x, r.y, r.w, 1}, col);
    c.fill_rect({r.x, r.y + r.h - 1, r.w, 1}, col);
    // The vertical sides leave out the corners already drawn by the horizontal ones. With a
    // translucent colour, a pixel drawn twice would come out stronger.
    c.fill_rect({r.x, r.y + 1, 1, r.h - 2}, col);
    c.fill_rect({r.x + r.w - 1, r.y + 1, 1, r.h - 2}, col);
}

// The parts a face shows: when the value was cut by a clamp, none of the
// bonuses explain it any more, only the live numbers of the text remain.
ValueParts face_parts(const GameState& st, int side, CardId id) {
    ValueParts p = st.value_parts(side, id);
    if (!st.value_capped(side, id)) return p;
    ValueParts q;
    // The final value goes into the base as one piece and the bonuses are not copied, so the face
    // does not show a sum that fails to match the clamped value.
    q.base = st.card_value(side, id);
    q.o = p.o;
    q.m = p.m;
    q.c = p.c;
    q.nl = p.nl;
    return q;
}

// A text cut at its line breaks, each paragraph wrapped at the width.
template <class Out>
void wrap_into(std::string_view text, double width, Out out) {
    const Font& font = PixelFont::font();
    size_t from = 0;
    // The <= lets an empty text, or the empty end after a last line break, pass through as a
    // paragraph. For "ab\ncd" the starts are 0 and 3; then from = 6 is past the size of 5 and the
    // loop ends.
    while (from <= text.size()) {
        size_t to = text.find('\n', from);
        if (to == std::string_view::npos) to = text.size();
        for (std::string& l : CardArt::wrap_text(text.substr(from, to - from), width, font)) out(std::move(l));
        from = to + 1;
    }
}

std::string lower(std::string_view s) {
    // Only A to Z are changed. Bytes of accented letters stay as they are, which keeps UTF-8 text
    // intact.
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

std::string flag_name(int pav) {
    // No flag, or a number outside the table, gives the common word, so the sentences built with
    // it still read well.
    if (pav <= PAV_NONE || pav >= static_cast<int>(GameState::FLAGS.size())) return "pavillon";
    return lower(GameState::FLAGS[static_cast<size_t>(pav)].name);
}

std::string family(int f) {
    // A card without a last family behind it, or any number outside the table, gives "?" instead
    // of an index out of range.
    if (f < 0 || f >= static_cast<int>(Cards::FAMILIES.size())) return "?";
    return std::string(Cards::FAMILIES[static_cast<size_t>(f)]);
}

bool has(const KeptList& marks, int i) { return std::find(marks.begin(), marks.end(), i) != marks.end(); }

}  // namespace

// Left edge of card i in a centred row of n. It depends only on its arguments, so _card_pos can
// ask for a place in the old hand as well as in the new one. The floor keeps cards on whole
// pixels.
double Main::_hand_x(int i, int n) {
    const double total = n * CardArt::W + (n - 1) * CARD_GAP;
    return std::floor((Geo::W - total) / 2 + i * (CardArt::W + CARD_GAP));
}

Vec2 Main::_card_pos(int i) const {
    const int n = g ? static_cast<int>(g->hands[me & 1].size()) : 0;
    const double x = _hand_x(i, n);
    // The lift array follows the hand of the last frame step: a hand dealt
    // since (a move from the link) has cards it does not cover yet.
    const double lift = i >= 0 && static_cast<size_t>(i) < hand.card_lift.size() ? hand.card_lift[i] : 0.0;
    double y = CARD_Y - std::round(lift);
    // keep_slide is a flat list of pairs, old index then new index: {3, 0, 4, 1} moves old card 3
    // to place 0 and old card 4 to place 1.
    for (size_t j = 0; j + 1 < hand.keep_slide.size(); j += 2) {
        if (hand.keep_slide[j + 1] != i) continue;
        if (t < hand.redeal_t + REDEAL_UP + REDEAL_RISE) {
            // The slide begins halfway through the drop of the old hand and takes 0.55 s. The two
            // hands may differ in size, so the start is computed with the old count.
            const double k = smoothstep(clamp01((t - hand.redeal_t - REDEAL_DOWN / 2) / 0.55));
            const double from = _hand_x(hand.keep_slide[j], static_cast<int>(hand.old_hand.size()));
            return {std::round(from + (x - from) * k), y};
        }
        // A kept card never left the table: it does not rise with the new ones.
        return {x, y};
    }
    // Tested after the kept cards, which have returned by now: they stay in view while the rest of
    // the hand is hidden.
    if (hand.hand_gone) return {x, y + SINK};
    // Each card starts REDEAL_STEP after its left neighbour. Before its start the clamp gives 0,
    // so the card waits at the full SINK below its place.
    const double start = hand.redeal_t + REDEAL_UP + REDEAL_STEP * i;
    if (t < start + REDEAL_RISE) y += std::round(SINK * (1 - smoothstep(clamp01((t - start) / REDEAL_RISE))));
    return {x, y};
}

Vec2 Main::_old_card_pos(int i) const {
    const double x = _hand_x(i, static_cast<int>(hand.old_hand.size()));
    // The old cards go down together, without the delay per card that the new ones have.
    return {x, CARD_Y + std::round(SINK * smoothstep(clamp01((t - hand.redeal_t) / REDEAL_DOWN)))};
}

bool Main::_slides_from(int old_i) const {
    for (size_t k = 0; k + 1 < hand.keep_slide.size(); k += 2)
        if (hand.keep_slide[k] == old_i) return true;
    return false;
}

KeptList Main::_kept_marks() const {
    KeptList out;
    if (!g) return out;
    // During the player's own quiet turn the marks follow the selection being made. At other times
    // they come from what the match has recorded as kept.
    const bool own_turn = g->current == me && !stage.busy && !demo;
    if (_can_act() || own_turn) {
        for (int k : hand.keep_sel) out.push_back(k);
    } else {
        for (int k : g->kept[me & 1]) out.push_back(k);
    }
    return out;
}

// Only a shared screen hides the hand: behind the curtain, or while the turn belongs to the other
// seat.
bool Main::_hand_hidden() const { return hotseat && g && (curtain || g->current != me); }

void Main::_say(std::string_view text, const Color& col, double secs) {
    // The same text again while it shows only lasts longer: it does not fade in anew.
    if (text != line.message || line.message_t <= 0) {
        line.message = text;
        line.message_start = t;
    }
    // Colour and time are replaced even for a repeated text; only the start of the fade is kept.
    line.message_col = col;
    line.message_t = secs;
}

// Penalties can bring the sum below zero; the result stops at 0.
int64_t Main::_parts_sum(const ValueParts& p) { return std::max<int64_t>(0, p.sum()); }

void Main::_draw_hand() {
    Canvas& c = screen.canvas();
    c.fill_rect({0, Geo::HAND_Y, Geo::W, Geo::H - Geo::HAND_Y}, STRIP);
    for (const int y : {266, 291, 316, 341}) c.fill_rect({0, static_cast<double>(y), Geo::W, 1}, STRIP_LINE);
    c.fill_rect({0, Geo::HAND_Y, Geo::W, 2}, STRIP_EDGE);
    // The strip is painted before this test, so the bottom of the screen is covered even without a
    // match.
    if (!g || !shown) return;

    const int side = me & 1;
    const bool hidden = _hand_hidden();
    // While the old hand goes down it is drawn first, so the new hand and the sliding cards come
    // over it.
    if (t < hand.redeal_t + REDEAL_DOWN) {
        const GameState& st = *shown;
        for (size_t i = 0; i < hand.old_hand.size(); ++i) {
            const int oi = static_cast<int>(i);
            const CardId id = hand.old_hand[i];
            // Cards that slide to a new place are left out here because _card_at draws them on
            // their way; they would appear twice otherwise.
            if (oi == hand.old_skip || _slides_from(oi) || !Cards::valid(id)) continue;
            const Vec2 p = _old_card_pos(oi);
            if (hidden) {
                CardArt::draw_back(c, p);
                continue;
            }
            const int64_t cost = st.cost_of(side, id);
            const ValueParts parts = face_parts(st, side, id);
            CardArt::draw_card(c, p, id, st.can_play(side, id) ? CardState::ok : CardState::poor, t,
                               st.ship(side).gold >= cost, st.card_value(side, id), &parts, false, cost);
        }
    }

    // The cards come from g, but _card_at reads their cost, value and playability from shown, so
    // the faces agree with the ships on the screen while a step is still being played out.
    const auto& cards = g->hands[side];
    const int n = static_cast<int>(cards.size());
    if (hidden) {
        for (int i = 0; i < n; ++i) CardArt::draw_back(c, _card_pos(i));
        return;
    }
    const int hover = hand.hover_card;
    for (int i = 0; i < n; ++i)
        if (i != hover) _card_at(i, cards[static_cast<size_t>(i)]);
    // The card under the mouse is drawn last, to lie over its neighbours.
    if (hover >= 0 && hover < n) _card_at(hover, cards[static_cast<size_t>(hover)]);
}

void Main::_card_at(int i, CardId id) {
    if (!Cards::valid(id) || !shown) return;
    Canvas& c = screen.canvas();
    const GameState& st = *shown;
    const int side = me & 1;
    const Vec2 p = _card_pos(i);
    const bool ok = st.can_play(side, id);
    const int64_t cost = st.cost_of(side, id);
    const ValueParts parts = face_parts(st, side, id);
    const KeptList marks = _kept_marks();
    const bool kept = has(marks, i);
    CardArt::draw_card(c, p, id, ok ? CardState::ok : CardState::poor, t, st.ship(side).gold >= cost,
                       st.card_value(side, id), &parts, false, cost, kept);

    const bool act = _can_act();
    const Rect outer{p.x - 1, p.y - 1, CardArt::W + 2, CardArt::H + 2};
    const Rect inner{p.x + 1, p.y + 1, CardArt::W - 2, CardArt::H - 2};
    if (ok && act) {
        // The glow swings between 0.15 and 0.75. Adding i shifts the phase, so neighbouring cards
        // do not pulse in step.
        const double al = 0.45 + 0.3 * std::sin(3 * t + i);
        // A card that counters the enemy's last one gets a double gold outline; other playable
        // cards get a single pale one.
        if (st.value_parts(side, id).contre > 0) {
            outline(c, outer, Pal::GOLD.at_alpha(std::min(1.0, al + 0.2)));
            outline(c, inner, Pal::GOLD.at_alpha(al * 0.7));
        } else {
            outline(c, outer, Color{1.0, 0.95, 0.8, al * 0.7});
        }
    }
    if (act && i == hand.advice_card) {
        const Color col{0.6, 0.9, 1.0, std::clamp(0.6 + 0.4 * std::sin(6 * t), 0.0, 1.0)};
        outline(c, outer, col);
        outline(c, inner, col);
    }
    if (hand.keep_mode && act && i == hand.hover_card) {
        c.fill_rect({p.x, p.y, CardArt::W, CardArt::H}, Color{0.6, 0.45, 0.1, 0.35});
        // The label names what choosing the card would do now: a card already kept is offered
        // back.
        const std::string_view label = kept ? "rendre" : "garder";
        // A dark band under the word: it sits on the card's own text.
        const double lw = std::ceil(CardArt::text_w(label)) + 8;
        c.fill_rect({std::floor(p.x + (CardArt::W - lw) / 2), p.y + 43, lw, 12}, CardArt::OUTLINE.at_alpha(0.8));
        _txt_c(p.x + CardArt::W / 2.0, p.y + 52, label, Pal::GOLD);
    }
}

// Builds the tooltip of card i, or returns the last one if nothing it depends on has changed. Both
// g and shown must exist: they are used here without a test, and _draw_card_tip makes it
// beforehand.
const CardTip& Main::_card_tip(int i) {
    const GameState& st = *shown;
    const int side = me & 1;
    const int foe_side = 1 - side;
    // An index outside the hand returns the tooltip as last built, whichever card that was for.
    if (i < 0 || static_cast<size_t>(i) >= g->hands[side].size()) return hand.tip;
    const CardId id = g->hands[side][static_cast<size_t>(i)];
    const KeptList marks = _kept_marks();

    // The key gathers what the text depends on. A new sentence that reads another part of the
    // state needs that part in here too, or the tooltip will keep its old wording.
    CardTip::Key key;
    key.shown = shown.get();
    key.match_gen = match_gen;
    key.index = i;
    key.id = id;
    key.clock = st.clock;
    key.half_clock = st.half_clock;
    key.hints_left = settings.played - settings.hints_since;
    key.current = st.current;
    // Both winners in one number: -1 and -1 give -5, 0 and -1 give -1.
    key.winner = g->winner * 4 + st.winner;
    for (int s = 0; s < 2; ++s) {
        const ShipRecord& sh = st.ship(s);
        key.turns[s] = st.turns_played[s] * 1000 + static_cast<int64_t>(st.hist.size());
        key.gold[s] = sh.gold;
        // Several gauges share a number, each in its own decimal places: hull 24, 2 leaks, fire 1
        // and no mutiny give 24210. Two states stay distinct as long as each part remains below
        // the factor of the next.
        key.coque[s] = sh.coque * 1000 + sh.leaks * 100 + sh.fire * 10 + (sh.mutiny ? 1 : 0);
        key.moral[s] = sh.moral * 1000 + sh.abri * 10 + (sh.hold ? 1 : 0);
        key.charge[s] = sh.charge * 1000000 + sh.fams[0] * 10000 + sh.fams[1] * 100 + sh.fams[2];
        key.pavillon[s] = sh.pavillon;
        key.last_fam[s] = sh.last_fam * 256 + sh.last_card;
        key.nets[s] = sh.nets;
    }
    // The marks become bits, so their order does not matter: cards 0 and 2 give 5. The range test
    // keeps the shift within 32 bits.
    for (int k : marks)
        if (k >= 0 && k < 32) key.kept |= 1u << k;
    CardTip& tip = hand.tip;
    if (tip.key == key) return tip;
    ++hand.tip_builds;
    tip.key = key;
    tip.lines.clear();

    const CardRecord& rec = Cards::rec(id);
    const ShipRecord& own = st.ship(side);
    const ShipRecord& foe = st.ship(foe_side);
    const Eff eff = rec.eff;
    const int64_t value = st.card_value(side, id);
    const int64_t cost = st.cost_of(side, id);
    const bool capped = st.value_capped(side, id);
    const bool playable = st.can_play(side, id);
    const ValueParts parts = st.value_parts(side, id);

    tip.title = fmt("%s · %s · %d or", std::string(rec.name).c_str(), family(rec.fam).c_str(), static_cast<int>(cost));
    tip.title_col = CardArt::FRAME[static_cast<size_t>(std::clamp(rec.fam, 0, 2))].lightened(0.45);
    const std::string body = Cards::text_of(id, value, true, false, st.extras(side, id).text_ex(capped));
    wrap_into(body, TIP_WRAP, [&](std::string l) { tip.lines.push_back({std::move(l), TIP_TEXT}); });
    // Counted before any note is added, so the card's own text can be told apart from the
    // explanations after it.
    tip.main_lines = tip.lines.size();

    const auto add = [&](const std::string& text, const Color& col) {
        wrap_into(text, TIP_WRAP, [&](std::string l) { tip.lines.push_back({std::move(l), col}); });
    };
    // The reason a card cannot be played comes first among the notes.
    if (const std::string why = st.why_not(side, id); !why.empty()) add(why, TIP_BAD);
    // A clamped value is explained by its limit. The bonus notes further down are skipped in that
    // case, since their sum would not match the value shown.
    if (capped) {
        if (GameState::crew_hit(eff)) {
            const int64_t can = st.crew_can_lose(foe_side);
            add(fmt(can == 1 ? "Il ne peut perdre que %d marin d'un coup." : "Il ne peut perdre que %d marins d'un coup.",
                    static_cast<int>(can)),
                TIP_CAP);
        } else if (eff == Eff::steal && !foe.nets) {
            add(fmt("Il n'a que %d or, ou ta cale est presque pleine : tu ne prendras que ça.",
                    static_cast<int>(foe.gold)),
                TIP_CAP);
        } else if (eff == Eff::gold && playable) {
            add(fmt("Ta cale ne dépasse pas %d or : la carte ne donne que ça.", GameState::GOLD_WIN), TIP_CAP);
        } else if (eff != Eff::steal && eff != Eff::gold) {
            add("Une jauge ne dépasse pas 30 : la carte ne donne que ça.", TIP_CAP);
        }
    }
    if (rec.or_ > 0 && playable) {
        const int64_t gives = st.extra_gold(side, id);
        // Speaks up only when the hold cuts the card's extra gold: 3 promised and 1 received reads
        // "+1 or seulement", while 0 received says the hold is full.
        if (gives < rec.or_)
            add(gives > 0 ? fmt("Ta cale ne dépasse pas %d or : +%d or seulement.", GameState::GOLD_WIN,
                                static_cast<int>(gives))
                          : std::string("Ta cale est pleine : pas d'or en plus."),
                TIP_CAP);
    }
    if (!capped) {
        if (parts.contre > 0)
            add(fmt("+%d contre : %s bat %s (sa dernière carte).", static_cast<int>(parts.contre),
                    family(rec.fam).c_str(), family(foe.last_fam).c_str()),
                CardArt::CHIP_CONTRE);
        if (parts.moral > 0)
            add(fmt("+%d puissance (%d marins ou plus).", static_cast<int>(parts.moral),
                    static_cast<int>(parts.moral * GameState::POWER_STEP)),
                CardArt::CHIP_HAUT);
        if (parts.charge > 0) add(fmt("+%d charge double.", static_cast<int>(parts.charge)), CardArt::CHIP_CHARGE);
        if (parts.trait != 0)
            add(fmt("%d : son galion encaisse (coque de chêne).", static_cast<int>(parts.trait)), CardArt::CHIP_TRAIT);
        if (parts.pavillon > 0) {
            // The bonus can count with no flag flying yet; the name then comes from the flag on
            // the card itself.
            const int pav = own.pavillon != PAV_NONE ? own.pavillon : GameState::flag_of(rec.flag);
            add(fmt("+%d : ton %s flotte.", static_cast<int>(parts.pavillon), flag_name(pav).c_str()),
                CardArt::CHIP_PAV);
        }
    }
    if (rec.strike && foe.pavillon == PAV_NONE && rec.flag.empty())
        add("Il n'a pas de pavillon hissé : seuls les dégâts comptent.", TIP_CAP);
    if (rec.strike && foe.pavillon != PAV_NONE)
        add(fmt("Son %s tombe : il perd son +1.", flag_name(foe.pavillon).c_str()), CardArt::CHIP_PAV);
    if (cost < rec.cost) add("-1 or : ta frégate tire moins cher (batterie).", TIP_CHEAP);
    if (own.gold >= GameState::GOLD_WIN && cost > 0 && st.current == side) {
        // The one place a copy of the match is played: only when the
        // tooltip is built, never at every frame.
        const auto& sh = st.hands[side];
        // play() takes a place in the hand, not a card id. It is looked up in the hand of st,
        // because i belongs to the hand of g and the two can differ.
        const auto at = std::find(sh.begin(), sh.end(), id);
        if (at != sh.end()) {
            // The card is played on the copy, so st stays unchanged. Its gold afterwards includes
            // the price and whatever the card brings in, which comparing the price alone would
            // miss.
            GameState trial = st.sim_clone();
            if (trial.play(side, at - sh.begin()) && trial.ship(side).gold < GameState::GOLD_WIN)
                add(fmt("Tu retombes à %d or : plus de cap sur le port.", static_cast<int>(trial.ship(side).gold)),
                    TIP_BAD);
        }
    }
    add(fmt("Jouée, elle donne +%d à la prochaine carte %s ennemie.", Cards::BONUS,
            family(Cards::counter_of(rec.fam)).c_str()),
        TIP_SOFT);
    if (g->winner < 0) {
        // A kept card says how to undo it. The hint on how to keep one shows only while played is
        // at most 5 past hints_since: with hints_since at 7, up to 12.
        if (has(marks, i))
            add("Gardée : elle reste dans ta main au tour suivant. Clic droit : ne plus la garder.", Pal::GOLD);
        else if (settings.played - settings.hints_since <= 5)
            add("Clic droit : la garder pour le tour suivant.", TIP_SOFT);
    }
    if (eff == Eff::steal && foe.nets) add("Ses filets sont tendus : cet abordage échouera (et les arrachera).", TIP_BAD);

    // The same content as one plain string, title first, with a line break before each further
    // line.
    tip.text = tip.title;
    for (const auto& l : tip.lines) (tip.text += '\n') += l.text;

    // _draw_card_tip computes the same height for its panel, so the two formulas must change
    // together. Six lines give 82, with the title at 12 and the lines from 24 to 74.
    const double h = 22 + 10.0 * static_cast<double>(tip.lines.size());
    Image layer(TIP_W, static_cast<int>(h));
    Canvas lc(layer);
    const auto write = [&](Vec2 pos, std::string_view s, const Color& col) {
        CardArt::text(lc, pos, s, col, 11, Color{0, 0, 0, 0.8 * col.a});  // as _txt writes
    };
    write({6, 12}, tip.title, tip.title_col);
    for (size_t k = 0; k < tip.lines.size(); ++k)
        write({6, 24 + 10.0 * static_cast<double>(k)}, tip.lines[k].text, tip.lines[k].col);
    // The text is drawn into a texture once per build; later frames only copy it. The image is
    // moved away here, so all writing has to be done before this line.
    tip.baked = Texture(std::move(layer));
    return tip;
}

void Main::_draw_card_tip() {
    if (!g || !shown) return;
    const int i = hand.hover_card;
    const auto& cards = g->hands[me & 1];
    // No tooltip for a hidden hand, which would give the card away, nor while a message takes its
    // place.
    if (i < 0 || i >= static_cast<int>(cards.size()) || _hand_hidden() || _message_wins()) return;
    if (!Cards::valid(cards[static_cast<size_t>(i)])) return;
    const CardTip& tip = _card_tip(i);
    const double h = 22 + 10.0 * static_cast<double>(tip.lines.size());
    const Vec2 p = _card_pos(i);
    // Centred over the card, then pushed back to stay 4 away from either side of the screen.
    const double x = std::clamp(p.x + CardArt::W / 2.0 - TIP_W / 2.0, 4.0, static_cast<double>(Geo::W - TIP_W - 4));
    // A tall tooltip stays on the screen.
    const double y = std::max(4.0, p.y - h - 4);
    _panel({x, y, TIP_W, h}, 0.92);
    screen.canvas().blit(tip.baked, {x, y});
}

// A message replaces the tooltip once the mouse has rested longer than MESSAGE_WIN, and only while
// it has time and text left.
bool Main::_message_wins() const {
    return shell.mouse_still > MESSAGE_WIN && line.message_t > 0 && !line.message.empty();
}

// The other half of the same choice: with a card hovered, either the tooltip or the message shows,
// never both.
bool Main::_message_hidden() const { return hand.hover_card >= 0 && !_message_wins(); }

const std::vector<std::string>& Main::_message_lines() {
    // Wraps again only when the message changes. The second test covers a text that matches
    // wrapped_for while no lines are stored.
    if (line.wrapped_for != line.message || (line.wrapped.empty() && !line.message.empty())) {
        line.wrapped_for = line.message;
        line.wrapped.clear();
        wrap_into(line.message, MESSAGE_WRAP, [&](std::string l) { line.wrapped.push_back(std::move(l)); });
    }
    return line.wrapped;
}

void Main::_draw_message() {
    if (line.message_t <= 0 || line.message.empty() || _message_hidden()) return;
    const auto& lines = _message_lines();
    if (lines.empty()) return;
    double widest = 0;
    for (const auto& l : lines) widest = std::max(widest, CardArt::text_w(l));
    const double w = std::ceil(widest) + 14;
    const double h = 10.0 * static_cast<double>(lines.size()) + 6;
    // The smaller of two ramps: fading in over the first sixth of a second, fading out over the
    // last half second. With 0.25 s left the alpha is at most 0.5. The clamp stops a negative time
    // from giving a negative alpha.
    const double a = std::clamp(std::min(1.0, line.message_t * 2) * std::min(1.0, (t - line.message_start) * 6), 0.0, 1.0);
    if (a <= 0) return;
    Canvas& c = screen.canvas();
    // The box is 2 shorter than h, which leaves a gap above the strip. Two lines give h = 26 and a
    // box 24 high, with the texts at 16 and 6 above HAND_Y.
    const Rect box{std::floor(Geo::W / 2.0 - w / 2), Geo::HAND_Y - h, w, h - 2};
    c.fill_rect(box, MESSAGE_FILL.at_alpha(0.85 * a));
    outline(c, box, MESSAGE_FRAME.at_alpha(a));
    for (size_t k = 0; k < lines.size(); ++k)
        _txt_c(Geo::W / 2.0, Geo::HAND_Y - h + 10 + 10.0 * static_cast<double>(k), lines[k], line.message_col.at_alpha(a));
}
