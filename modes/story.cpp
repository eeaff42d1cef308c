/*
 * Turns a StoryState into the next chapter, its foe and its match setup, then folds the result of
 * the match back into that state. view() comes first nearly everywhere: it copies a chapter from
 * the tables and adapts it to rank, voyage and allies, and the foe, the texts and the rewards are
 * read from that copy. A chapter runs through begin(), the match, outcome_of(), then apply() or
 * flee(), and choose_stop() when a stop is pending; next_voyage() starts over with what is carried
 * along. The caller owns the state, and the functions that change it take it by non-const
 * reference.
 */
#include "modes/story.h"

#include <algorithm>
#include <string>

using nlohmann::ordered_json;

namespace {

constexpr std::size_t idx(StoryOutcome oc) { return static_cast<std::size_t>(oc); }

// Any index becomes a valid one for CHAPTERS. A finished voyage, whose chapter equals
// STORY_CHAPTERS, therefore reads as the last chapter.
std::int64_t clamp_chapter(std::int64_t i) { return std::clamp<std::int64_t>(i, 0, STORY_CHAPTERS - 1); }
std::int64_t clamp_rank(std::int64_t r) { return std::clamp<std::int64_t>(r, 0, 2); }
// The voyage number within the range the settings file keeps, so that the
// sums built on it stay small.
std::int64_t voyage_of(const StoryState& st) { return std::clamp<std::int64_t>(st.voyage, 1, 99); }

std::string str(std::string_view s) { return std::string(s); }
std::string num(std::int64_t n) { return std::to_string(n); }
// "s" when a count above 1 takes the plural.
std::string_view plural(std::int64_t n) { return n > 1 ? "s" : ""; }

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k) out += sep;
        out += parts[k];
    }
    return out;
}

// "%s" of a one-placeholder template filled with v.
std::string fill(std::string_view tmpl, std::string_view v) {
    // Only the first placeholder is replaced, and a template without one comes back unchanged.
    std::string out(tmpl);
    if (auto p = out.find("%s"); p != std::string::npos) out.replace(p, 2, v);
    return out;
}

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "+" + std::string.
std::string crew_part(std::int64_t n) {
    std::string out = "+";
    out += num(n);
    out += " marin";
    out += plural(n);
    return out;
}

// The REPLACE intros with the ally's name filled in, built once.
const std::array<std::string, 3>& replace_intros() {
    // intro_text() returns a view of a chapter's intro after its local copy is gone, so the filled
    // texts need storage that outlives the call. A static local gives them that.
    static const std::array<std::string, 3> intros = [] {
        std::array<std::string, 3> a;
        for (std::size_t k = 0; k < a.size(); ++k) {
            const StoryAlly* al = Story::ally(Story::REPLACE[k].ally);
            a[k] = fill(Story::REPLACE[k].intro, al ? al->name : Story::REPLACE[k].ally);
        }
        return a;
    }();
    return intros;
}

// A chapter told anew on a later voyage loses its variants, its allies and
// its own elegance, and speaks of known waters instead of ranks.
void strip(StoryChapter& c) {
    // Clearing the allies stops apply() from offering someone already aboard, and clearing the
    // elegance sends it back to the general ELEGANCE table.
    c.intro_noble = {};
    c.out_noble = {};
    c.intro_revenge = {};
    c.out_revenge = {};
    c.intro_friend = {};
    c.out_friend = {};
    c.ally_always = {};
    c.ally = {};
    c.elegance = {};
    c.ranks = Story::KNOWN_WATERS;
}

// "revenge" and "friend" depend on whether Bastien was sunk, "noble" on elegance and on the
// chapter having such an intro. A chapter retold by view() has lost these texts and its double foe
// key, so it gets no variant.
std::string_view variant_of(const StoryState& st, const StoryChapter& c) {
    if (c.foe == "bastien_or_corbel") return st.flags.bastien_coule ? "revenge" : "friend";
    if (!c.intro_noble.empty() && st.elegance >= Story::ROSALBA_ELEGANCE) return "noble";
    return {};
}

// Replaces the one foe key that stands for two people. It must agree with variant_of(): "bastien"
// goes with "revenge", "corbel" with "friend".
std::string_view resolve_foe(const StoryState& st, const StoryChapter& c) {
    if (c.foe == "bastien_or_corbel") return st.flags.bastien_coule ? "bastien" : "corbel";
    return c.foe;
}

// A variant may lack a text for some outcome; the chapter's common text then serves, so a variant
// needs to write only what differs.
std::string_view outcome_text_of(const StoryChapter& c, std::string_view v, StoryOutcome oc) {
    const StoryOutTexts* t = &c.out;
    if (v == "revenge" && !out_text(c.out_revenge, oc).empty()) t = &c.out_revenge;
    if (v == "friend" && !out_text(c.out_friend, oc).empty()) t = &c.out_friend;
    if (v == "noble" && !out_text(c.out_noble, oc).empty()) t = &c.out_noble;
    return out_text(*t, oc);
}

// Three cases: below NEEDLES_TREASURE the line recalls how many are needed, exactly at it the
// compass is announced, and above it just the count is given.
std::string needle_line(std::int64_t n) {
    if (n == Story::NEEDLES_TREASURE) return "Une aiguille de plus : " + num(n) + " sur 7. La boussole peut s'ouvrir !";
    std::string more = n < Story::NEEDLES_TREASURE ? " (" + num(Story::NEEDLES_TREASURE) + " ouvrent la boussole)" : "";
    return "Une aiguille de plus : " + num(n) + " sur 7" + more + ".";
}

// The ally and kind of the line an ally would say before chapter i, if any.
struct LinePick {
    // A null ally means that nobody speaks.
    const StoryAlly* ally = nullptr;
    std::size_t kind = 0;
};

// Used both to show the line and to build its key, so the two agree as long as the state has not
// changed in between.
LinePick pick_line(const StoryState& st, std::int64_t i) {
    if (st.allies.empty()) return {};
    i = clamp_chapter(i);
    StoryChapter c = Story::view(st, i);
    if (i % 2 != 0 && !c.final) return {};
    // The number indexes both ALLY_LINE_KINDS and the lines of a StoryAllyLines, so it must follow
    // their order. The tests below go by priority: a final with a needle still gets the final's
    // line.
    std::size_t kind = 2;  // "pirate"
    std::string_view fk = resolve_foe(st, c);
    if (c.final)
        kind = 3;
    else if (c.needle || Story::missed_needle(st, c))
        kind = 0;
    else if (fk == "corbel" || fk == "vauclair")
        kind = 1;
    const std::size_t n = st.allies.size();
    // Rotates the first speaker. As ordinary lines come on even chapters, i / 2 moves by one each
    // time: with three allies on voyage 1, chapter 2 starts at (1 + 1) % 3 = 2 and chapter 4 at 0.
    const std::size_t start =
        static_cast<std::size_t>((i / 2 + voyage_of(st)) % static_cast<std::int64_t>(n));
    for (std::size_t t = 0; t < n; ++t) {
        const std::string& id = st.allies[(start + t) % n];
        const StoryAlly* a = Story::ally(id);
        if (!a) continue;
        // The same "id:kind" form as ally_line_key(), which apply() stores in st.said. If the two
        // forms differed, an ally would repeat a line. An ally who has already spoken this kind
        // gives way to the next.
        std::string key = id + ":" + str(ALLY_LINE_KINDS[kind]);
        if (std::find(st.said.begin(), st.said.end(), key) == st.said.end()) return {a, kind};
    }
    return {};
}

// The row of a table whose key field equals k, or nullptr.
template <class T, std::size_t N>
const T* find_by(const std::array<T, N>& table, std::string_view T::*field, std::string_view k) {
    // Returns the first match as a pointer into the table itself; missed_needle() relies on this
    // to turn a chapter pointer into its index.
    for (const T& row : table)
        if (row.*field == k) return &row;
    return nullptr;
}

const StoryAllyLines* lines_of(std::string_view ally) {
    return find_by(Story::ALLY_LINES, &StoryAllyLines::ally, ally);
}

}  // namespace

// ---- look-ups ----

const StoryPerson* Story::person(std::string_view key) { return find_by(PEOPLE, &StoryPerson::key, key); }
const StoryAlly* Story::ally(std::string_view id) { return find_by(ALLIES, &StoryAlly::id, id); }
const StoryStop* Story::stop(std::string_view id) { return find_by(STOPS, &StoryStop::id, id); }
const StoryEnding* Story::ending(std::string_view id) { return find_by(ENDINGS, &StoryEnding::id, id); }
const StoryShopItem* Story::shop_item(std::string_view id) { return find_by(SHOP, &StoryShopItem::id, id); }
const StoryChapter* Story::chapter_by_id(std::string_view id) { return find_by(CHAPTERS, &StoryChapter::id, id); }

// An id that is not in ALLIES falls back on portrait 9.
int Story::ally_portrait(std::string_view id) {
    const StoryAlly* a = ally(id);
    return a ? a->portrait : 9;
}

// Accepts the prefix and exactly one digit from 0 to 7, the range of the eight campaign captains:
// "camp:3" gives 3, while "camp:8" and "camp:12" give nothing.
std::optional<int> Story::camp_index(std::string_view key) {
    constexpr std::string_view prefix = "camp:";
    if (key.size() != prefix.size() + 1 || !starts_with(key, prefix)) return std::nullopt;
    char d = key.back();
    if (d < '0' || d > '7') return std::nullopt;
    return d - '0';
}

// ---- records ----

ordered_json StoryFoeLook::to_json() const {
    // The keys keep the order of insertion. The stripe is written only when there is one, so a
    // stripe of 0 stays distinct from none.
    ordered_json j = ordered_json::object();
    j["name"] = name;
    j["type"] = type;
    j["hull"] = hull;
    j["flag"] = flag;
    j["sail_tint"] = sail_tint;
    if (stripe) j["stripe"] = *stripe;
    return j;
}

// Only the first deck_n entries are in use; the sum is of copies, not of different cards.
std::int64_t StoryBonus::cards() const {
    std::int64_t n = 0;
    for (int k = 0; k < deck_n; ++k) n += deck[static_cast<std::size_t>(k)].n;
    return n;
}

// ---- state and voyages ----

const StoryChapter& Story::chapter(std::int64_t i) { return CHAPTERS[static_cast<std::size_t>(clamp_chapter(i))]; }

// The type is clamped before crew_min() reads it, since the starting crew depends on it: 10 for
// type 3, 6 for the others.
StoryState Story::new_state(const StoryShip& look) {
    StoryState st;
    st.ship = look;
    st.ship.type = std::clamp<std::int64_t>(look.type, 0, 3);
    st.coque = 26;
    st.moral = crew_min(st);
    return st;
}

std::int64_t Story::crew_min(const StoryState& st) { return st.ship.type == 3 ? 10 : 6; }

// A negative rank means the state's own rank; another value shows the chapter as that rank would
// see it. The steps must keep their order: the rank variant sets the foe and the title, and the
// later-voyage rules then test that foe and may overwrite those texts.
StoryChapter Story::view(const StoryState& st, std::int64_t i, std::int64_t rank) {
    StoryChapter c = chapter(i);
    if (c.by_rank) {
        const StoryRankVariant& v = (*c.by_rank)[static_cast<std::size_t>(clamp_rank(rank >= 0 ? rank : st.rank))];
        c.title = v.title;
        c.where = v.where;
        c.foe = v.foe;
        c.intro = v.intro;
        c.out = v.out;
        c.reward = v.reward;
        // The other fields of a rank variant replace the chapter's outright; this one does so only
        // when it is filled in.
        if (!v.needle_of.empty()) c.needle_of = v.needle_of;
    }
    const bool later = st.voyage > 1;
    bool replaced = false;
    for (std::size_t k = 0; k < REPLACE.size(); ++k) {
        if (REPLACE[k].ally != c.foe || !later || !st.has_ally(c.foe)) continue;
        strip(c);
        c.foe = REPLACE[k].foe;
        c.title = REPLACE[k].title;
        c.intro = replace_intros()[k];
        c.out = REPLACE[k].out;
        replaced = true;
        break;
    }
    // A chapter whose foe was replaced already has its new texts; going on would let AGAIN_TEXTS
    // overwrite them.
    if (!replaced) {
        // The ally this chapter would bring, read before strip() clears it. The return of Bastien
        // is a special case: he counts as met only if he was not sunk, so a sunk Bastien leaves
        // the chapter as it was.
        std::string_view met = c.ally;
        if (c.id == "bastien_retour") met = st.flags.bastien_coule ? std::string_view() : std::string_view("bastien");
        if (!met.empty() && later && st.has_ally(met)) {
            strip(c);
            // With Bastien aboard, neither reading of the double key fits. Setting a plain foe
            // also makes variant_of() return no variant.
            if (c.foe == "bastien_or_corbel") c.foe = "grappin";
            // A chapter without a row here keeps its title and common texts, though strip() has
            // already taken its variants away.
            for (const auto& a : AGAIN_TEXTS) {
                if (a.chapter != c.id) continue;
                c.title = a.title;
                c.intro = a.intro;
                c.out = a.out;
                break;
            }
        }
    }
    // Comes last so that it wins over any intro chosen above.
    if (c.final && later) c.intro = FINAL_AGAIN_INTRO;
    return c;
}

std::string_view Story::variant(const StoryState& st, std::int64_t i) { return variant_of(st, view(st, i)); }

std::string_view Story::foe_key(const StoryState& st, std::int64_t i) { return resolve_foe(st, view(st, i)); }

// A "camp:" key borrows a campaign captain, whose deck, rum, black flag and sea come along; other
// keys are looked up among the story's people. A key found in neither leaves the defaults, with
// just the key set.
StoryFoe Story::foe(const StoryState& st, std::int64_t i) {
    StoryFoe f;
    f.key = foe_key(st, i);
    if (auto n = camp_index(f.key)) {
        const CampaignFoe& cf = Campaign::foe(*n);
        f.name = cf.name;
        f.portrait = cf.portrait;
        f.ship = cf.ship;
        f.look = {cf.side.name, cf.side.type, cf.side.hull, cf.side.flag, cf.side.sail_tint, std::nullopt};
        for (std::size_t k = 0; k < cf.side.deck.size() && k < f.deck.size(); ++k) f.deck[k] = cf.side.deck[k];
        f.rum = cf.side.rum.value_or(0);
        f.black = cf.side.black;
        // The sea values are copied only when present, so that a real 0 is kept and an absent one
        // stays absent.
        if (cf.sea.houle) f.houle = *cf.sea.houle;
        if (cf.sea.wind) f.wind = *cf.sea.wind;
        if (cf.sea.storm_at) f.storm_at = *cf.sea.storm_at;
        return f;
    }
    if (const StoryPerson* p = person(f.key)) {
        f.name = p->name;
        f.portrait = p->portrait;
        f.ship = p->ship;
        f.look = {p->ship, p->type, p->hull, p->flag, p->sail_tint, p->stripe};
        f.deck = p->deck;
    }
    return f;
}

// The rank sets the base, with rank 0 split by act: level 0 through act 2, then 1. The voyage sets
// a floor: rank 0 in act 1 gives 0 on the first voyage, 1 on the second and 2 from the third on.
int Story::level(const StoryState& st, std::int64_t i) {
    const std::int64_t r = clamp_rank(st.rank);
    const int act = chapter(i).act;
    const std::int64_t base = r == 0 ? (act <= 2 ? 0 : 1) : r;
    return static_cast<int>(std::clamp<std::int64_t>(std::max(base, voyage_of(st) - 1), 0, 2));
}

// Adds a base for the rank, a fixed amount for each voyage after the first and a share that grows
// with the chapter. A gain of 10 at chapter 5 would give (2 × 10 × 5 + 19) / 38 = 3, for an exact
// 2.63.
std::int64_t Story::foe_coque(const StoryState& st, std::int64_t i) {
    const auto& fc = FOE_COQUE[static_cast<std::size_t>(clamp_rank(st.rank))];
    const std::int64_t c = clamp_chapter(i);
    // The nearest whole number to gain × i / 19, halves away from zero (all terms are positive).
    const std::int64_t gained = (2 * fc[1] * c + 19) / 38;
    return std::min<std::int64_t>(COQUE_MAX, fc[0] + VOYAGE_COQUE * (voyage_of(st) - 1) + gained);
}

// Sums what the allies bring without any cap; setup() applies the limits. An id missing from
// ALLIES adds nothing.
StoryBonus Story::ally_bonus(const StoryState& st) {
    StoryBonus b;
    for (const auto& id : st.allies) {
        const StoryAlly* a = ally(id);
        if (!a) continue;
        b.gold += a->gold;
        b.moral += a->moral;
        b.coque += a->coque;
        if (a->deck.id.empty()) continue;
        auto end = b.deck.begin() + b.deck_n;
        // Two allies with the same card share one entry and their copies add up. A new card takes
        // the next free entry, and is left out once the array is full.
        auto it = std::find_if(b.deck.begin(), end, [&](const DeckExtra& d) { return d.id == a->deck.id; });
        if (it != end)
            it->n += a->deck.n;
        else if (b.deck_n < static_cast<int>(b.deck.size()))
            b.deck[static_cast<std::size_t>(b.deck_n++)] = a->deck;
    }
    return b;
}

// Reads the state without changing it, so it can be called for a preview; begin() is what marks
// the fight as started.
ordered_json Story::setup(const StoryState& st) {
    const std::int64_t i = clamp_chapter(st.chapter);
    const StoryFoe f = foe(st, i);
    const StoryBonus bonus = ally_bonus(st);
    const std::int64_t r = clamp_rank(st.rank);

    ordered_json me = st.ship.to_json();
    // The floor of 1 keeps a ship from starting the match already sunk, whatever the state and the
    // allies add up to.
    me["coque"] = std::clamp<std::int64_t>(st.coque + bonus.coque, 1, COQUE_MAX);
    me["moral"] = std::clamp<std::int64_t>(st.moral + bonus.moral, 1, MORAL_MAX);
    me["gold"] = st.gold + bonus.gold;
    if (bonus.deck_n > 0) {
        ordered_json d = ordered_json::object();
        for (int k = 0; k < bonus.deck_n; ++k)
            d[str(bonus.deck[static_cast<std::size_t>(k)].id)] = bonus.deck[static_cast<std::size_t>(k)].n;
        me["deck"] = std::move(d);
    }

    ordered_json foe_side = f.look.to_json();
    std::int64_t coque = foe_coque(st, i);
    std::int64_t gold = FOE_GOLD[static_cast<std::size_t>(r)];
    // Parleying leaves the foe with more gold, while surprise costs it hull. Only one can apply,
    // as the approach is a single value.
    if (st.approach == StoryApproach::parle) gold += PARLEY_GOLD;
    // The test keeps a hull already at or below SURPRISE_FLOOR as it is; without it, max() would
    // raise a weaker hull up to the floor and surprise would help the foe.
    if (st.approach == StoryApproach::surprise && coque > SURPRISE_FLOOR)
        coque = std::max(SURPRISE_FLOOR, coque - SURPRISE_COQUE);
    foe_side["coque"] = coque;
    // A moral of 6 is left out of the record, as are a gold or rum of 0 and an empty deck further
    // down.
    if (FOE_MORAL[static_cast<std::size_t>(r)] != 6) foe_side["moral"] = FOE_MORAL[static_cast<std::size_t>(r)];
    if (gold > 0) foe_side["gold"] = gold;
    ordered_json deck = ordered_json::object();
    for (const auto& d : f.deck)
        if (!d.id.empty() && d.n > 0) deck[str(d.id)] = d.n;
    if (!deck.empty()) foe_side["deck"] = std::move(deck);
    if (f.black) foe_side["black"] = true;
    if (f.rum > 0) foe_side["rum"] = f.rum;

    ordered_json s = ordered_json::object();
    // The player must come first: outcome_of() takes winner 0 as the player's victory.
    s["sides"] = ordered_json::array({std::move(me), std::move(foe_side)});
    if (f.houle) s["houle"] = *f.houle;
    if (f.wind) s["wind"] = *f.wind;
    if (f.storm_at) s["storm_at"] = *f.storm_at;
    // Set after the foe's own sea so that it overrides any swell that foe brings.
    if (chapter(i).final) s["houle"] = FINAL_HOULE;
    return s;
}

std::optional<ordered_json> Story::begin(StoryState& st) {
    // A pending stop must be chosen before the next chapter can start;
    // starting anyway would let the fight's outcome overwrite it.
    if (st.finished() || !st.stop.empty() || st.chapter < 0 || st.chapter >= STORY_CHAPTERS) return std::nullopt;
    // Returning nothing above leaves the state untouched; from here on the fight counts as under
    // way.
    ordered_json s = setup(st);
    const ordered_json& me = s["sides"][0];
    // Records the bonus really granted, after the limits: an ally bonus of 5 on a hull 2 below
    // COQUE_MAX is kept as 2. The floor of 0 covers a state value already above the limit.
    st.applied.coque = std::max<std::int64_t>(0, me["coque"].get<std::int64_t>() - st.coque);
    st.applied.moral = std::max<std::int64_t>(0, me["moral"].get<std::int64_t>() - st.moral);
    st.playing = true;
    return s;
}

// The ship, the allies, the treasure, the crew and the count of wrecks carry over; the rest, such
// as rank, needles, elegance and log, takes the values of new_state().
StoryState Story::next_voyage(const StoryState& st) {
    StoryState n = new_state(st.ship);
    n.allies = st.allies;
    n.tresor = std::clamp<std::int64_t>(st.tresor, 0, TRESOR_MAX);
    n.voyage = std::min<std::int64_t>(voyage_of(st) + 1, 99);
    n.coque = COQUE_MAX;
    // crew_min() is asked about the new state, whose ship type has been clamped.
    n.moral = std::clamp<std::int64_t>(st.moral, crew_min(n), CREW_MAX);
    n.flags.naufrages = std::max<std::int64_t>(st.flags.naufrages, 0);
    return n;
}

// Any end other than "butin" is treated as a sinking. A winner other than 0 or 1 gives no outcome,
// and the caller then has nothing to apply.
std::optional<StoryOutcome> Story::outcome_of(std::int64_t winner, std::string_view end_reason) {
    const bool plunder = end_reason == "butin";
    if (winner == 0) return plunder ? StoryOutcome::butin : StoryOutcome::coule;
    if (winner == 1) return plunder ? StoryOutcome::perdu_butin : StoryOutcome::perdu_coule;
    return std::nullopt;
}

// Depends on the state as it is now. apply() keeps its text in st.last_text because rank, allies
// and flags may pick another one afterwards.
std::string_view Story::outcome_text(const StoryState& st, std::int64_t i, StoryOutcome oc) {
    StoryChapter c = view(st, i);
    return outcome_text_of(c, variant_of(st, c), oc);
}

std::string_view Story::intro_text(const StoryState& st, std::int64_t i) {
    StoryChapter c = view(st, i);
    std::string_view v = variant_of(st, c);
    if (v == "revenge" && !c.intro_revenge.empty()) return c.intro_revenge;
    if (v == "friend" && !c.intro_friend.empty()) return c.intro_friend;
    if (v == "noble" && !c.intro_noble.empty()) return c.intro_noble;
    return c.intro;
}

// ---- outcomes ----

std::vector<std::string> Story::apply(StoryState& st, StoryOutcome oc, std::int64_t coque_left,
                                      std::int64_t moral_left) {
    std::vector<std::string> news;
    // A finished voyage has no chapter left to settle: replaying the final
    // would log a chapter past the last and change a closed story.
    if (st.finished() || st.chapter < 0 || st.chapter >= STORY_CHAPTERS) return news;
    // The chapter and its variant are fixed before anything changes. A new rank or ally would
    // otherwise make view() return another telling halfway through, with other rewards.
    const std::int64_t i = st.chapter;
    const StoryChapter c = view(st, i);
    const std::string_view v = variant_of(st, c);
    const bool win = is_win(oc);

    // Must come before allies, needles and log change, since pick_line() reads them; the key is
    // then that of the line shown before the fight.
    if (std::string key = ally_line_key(st, i); !key.empty()) st.said.push_back(std::move(key));

    const std::string fk = str(resolve_foe(st, c));
    // Taken before elegance moves, for rumor_news() to compare at the end.
    const int lv0 = rumor_level(st);

    st.last_text = str(outcome_text_of(c, v, oc));

    const std::int64_t r0 = clamp_rank(st.rank);
    // The step is clamped first and the news compares ranks, so a win at the top rank announces
    // nothing.
    st.rank = clamp_rank(r0 + RANK_STEP[idx(oc)]);
    if (st.rank > r0) news.push_back("Ton rang monte : " + str(RANKS[static_cast<std::size_t>(st.rank)]) + ".");
    if (st.rank < r0) news.push_back("Ton rang descend : " + str(RANKS[static_cast<std::size_t>(st.rank)]) + ".");

    // A chapter's own value for this outcome replaces the general one, even when it is 0.
    st.elegance += c.elegance[idx(oc)].value_or(ELEGANCE[idx(oc)]);
    if (const auto a = static_cast<std::size_t>(st.approach); a < APPROACH_ELEGANCE.size())
        st.elegance += APPROACH_ELEGANCE[a];
    // The approach served for this fight alone; left in place, it would alter the next foe in
    // setup().
    st.approach = StoryApproach::none;

    // Only an outright sinking counts, not a win by plunder. This flag later decides between
    // Bastien's revenge and his friendship.
    if (c.id == "depart" && oc == StoryOutcome::coule && fk == "bastien") st.flags.bastien_coule = true;
    // A lost chance to recruit Anis is remembered, and the "poudrebrune" block below may make up
    // for it.
    if (!win && c.ally == "anis") st.flags.anis_attend = true;

    // The later lines win. ally_always joins even after a defeat, ally only after a victory, and
    // the "friend" and "noble" variants bring their own ally whatever the outcome.
    std::string_view joining = c.ally_always;
    if (joining.empty() && win) joining = c.ally;
    if (v == "friend") joining = "bastien";
    if (v == "noble") joining = "rosalba";
    if (const StoryAlly* a = ally(joining); a && !st.has_ally(a->id)) {
        st.allies.push_back(str(a->id));
        news.push_back(str(a->name) + " rejoint l'équipage : " + str(a->bonus_text));
    }

    // Elegance already includes this fight's outcome and approach, but not yet the chapter's
    // reward, which is added further down.
    if (c.id == "poudrebrune" && st.flags.anis_attend && st.elegance >= ANIS_ELEGANCE && !st.has_ally("anis")) {
        st.allies.emplace_back("anis");
        st.flags.anis_attend = false;
        news.push_back("Le docteur Anis a entendu parler de toi : il rejoint l'équipage. " +
                       str(ally("anis")->bonus_text));
    }

    if (win && c.needle) {
        st.needles = std::min<std::int64_t>(st.needles + 1, N_NEEDLES);
        news.push_back(needle_line(st.needles));
    }
    // Must run before this fight is logged and before the flag is set, as missed_needle() reads
    // both. set_repris() then keeps the same needle from being won back twice.
    if (win && missed_needle(st, c)) {
        st.flags.set_repris(c.needle_of);
        st.needles = std::min<std::int64_t>(st.needles + 1, N_NEEDLES);
        news.push_back("Cette fois, son aiguille est à toi. " + needle_line(st.needles));
    }

    // Being sunk halves the treasure, rounded down: 7 becomes 3 and the news reports a loss of 4.
    // Other outcomes add a table value within 0 and TRESOR_MAX, so the news gives the real change,
    // not the planned one.
    const std::int64_t t0 = std::clamp<std::int64_t>(st.tresor, 0, TRESOR_MAX);
    st.tresor =
        oc == StoryOutcome::perdu_coule ? t0 / 2 : std::clamp<std::int64_t>(t0 + TRESOR_GAIN[idx(oc)], 0, TRESOR_MAX);
    if (const std::int64_t d = st.tresor - t0; d > 0) {
        news.push_back("+" + num(d) + " doublon" + str(plural(d)) + " au trésor (" + num(st.tresor) + " en tout).");
    } else if (d < 0) {
        const std::int64_t lost = -d;
        if (st.tresor == 0)
            news.push_back("Le trésor perd " + num(lost) + " doublon" + str(plural(lost)) +
                           " : ta bourse est vide, mais l'équipage tient bon.");
        else
            news.push_back("Le trésor perd " + num(lost) + " doublon" + str(plural(lost)) + " (" + num(st.tresor) +
                           " en tout).");
    }

    // A sunk ship is replaced, so what the match left of hull and crew is ignored.
    if (oc == StoryOutcome::perdu_coule) {
        st.coque = WRECK_COQUE;
        st.moral = std::max(WRECK_MORAL, crew_min(st));
        // The number of wrecks before this one. It picks the name, which comes round again every
        // ten wrecks.
        const std::int64_t w = std::max<std::int64_t>(st.flags.naufrages, 0);
        st.flags.naufrages = std::min<std::int64_t>(w + 1, 99);
        st.ship.name = str(WRECK_NAMES[static_cast<std::size_t>(w % 10)]);
        // The modulo keeps the paint within 0 to 4: hull 2 at the second wreck gives (2 + 1 + 1) %
        // 5 = 4.
        st.ship.hull = (st.ship.hull.value_or(0) + 1 + w) % 5;
        st.ship.sail_tint = (st.ship.sail_tint.value_or(0) + 1) % 4;
        news.push_back(w == 0 ? "Ton navire est perdu. On t'en rebâtit un avec de vieilles planches : " + st.ship.name +
                                    "."
                              : "Ton navire est perdu. Le suivant : " + st.ship.name + ".");
    } else {
        // What a match leaves never exceeds its own maximums; capping here
        // keeps the sums below safe whatever a caller passes.
        if (coque_left >= 0) st.coque = std::min(coque_left, COQUE_MAX);
        // A negative hull or crew is ignored and the state keeps its own value.
        if (moral_left >= 0) st.moral = std::min(moral_left, MORAL_MAX);
        st.coque = std::min(COQUE_MAX, st.coque + PORT_REPAIR);
    }

    // Applies after a wreck as well, and at once if the doctor joined in this very fight.
    if (st.has_ally("anis")) st.coque = std::min(COQUE_MAX, st.coque + DOCTOR_REPAIR);

    // In a later voyage's retelling c.ally is empty, so the comrades do not come a second time.
    if (c.id == "tonnerre" && oc == StoryOutcome::butin && !c.ally.empty()) {
        // The crew may stand above CREW_MAX here, since the match allows up to MORAL_MAX; the
        // floor of 0 keeps that from becoming a loss.
        const std::int64_t up = std::clamp<std::int64_t>(CREW_MAX - st.moral, 0, 3);
        st.moral += up;
        // The line counts the comrades who really come aboard.
        if (up == 3 || up == 0)
            news.push_back("Trois camarades de Tonnerre montent avec lui" + (up > 0 ? " : " + crew_part(up) : "") +
                           ".");
        else if (up == 2)
            news.push_back("Deux camarades de Tonnerre montent avec lui : " + crew_part(up) + ".");
        else
            news.push_back("Un camarade de Tonnerre monte avec lui : " + crew_part(up) + ".");
    }

    if (win) {
        const StoryReward& rw = c.reward;
        // The gains are measured after the limits, so the news shows what was really received: a
        // reward of 5 on a hull 2 below the maximum reads "+2 coque".
        const std::int64_t dc = std::max<std::int64_t>(0, std::min(COQUE_MAX, st.coque + rw.coque) - st.coque);
        const std::int64_t dm = std::max<std::int64_t>(0, std::min(CREW_MAX, st.moral + rw.moral) - st.moral);
        st.coque += dc;
        st.moral += dm;
        st.elegance += rw.elegance;
        std::vector<std::string> parts;
        if (dc > 0) parts.push_back("+" + num(dc) + " coque");
        if (dm > 0) parts.push_back(crew_part(dm));
        if (rw.gold > 0) parts.push_back("+" + num(rw.gold) + " or au prochain combat");
        if (!parts.empty()) news.push_back("Ce détour te rapporte : " + join(parts, ", ") + ".");
    }

    // The final limits, after every gain and loss. This is where a crew above CREW_MAX comes down
    // to it, and where a badly damaged ship is raised to COQUE_AFTER_FIGHT.
    st.coque = std::clamp(st.coque, COQUE_AFTER_FIGHT, COQUE_MAX);
    st.moral = std::clamp(st.moral, crew_min(st), CREW_MAX);
    // Replaces the old gold instead of adding to it, because the previous bonus was for the fight
    // just ended. A stop may add more before the next one.
    st.gold = win ? c.reward.gold : 0;

    // Keeps the rank held during the fight, not the new one. memory() later searches these entries
    // by foe and missed_needle() by chapter.
    st.log.push_back(StoryLogEntry{i, r0, oc, st.last_text, str(c.title), fk});
    st.last = oc;
    st.playing = false;

    rumor_news(st, lv0, news);

    // The ending is judged after needles and elegance have been updated, so the final's own gains
    // count. Moving the chapter past the last one closes the voyage.
    if (c.final) {
        st.ending = str(ending_of(st, oc));
        st.chapter = STORY_CHAPTERS;
        st.stop.clear();
        // ENDINGS must contain each id that ending_of() can return, as the pointer is used
        // directly.
        news.push_back("Fin du voyage : " + str(ending(st.ending)->name) + ".");
    } else {
        // A non-empty stop blocks begin() until choose_stop() settles it; an empty one lets the
        // next chapter start at once.
        st.stop = str(c.after);
        st.chapter = i + 1;
    }
    return news;
}

// Settles the flight as a defeat by plunder through apply(), then adds its own penalty and
// rewrites the text and the news.
std::vector<std::string> Story::flee(StoryState& st, std::int64_t coque_left, std::int64_t moral_left) {
    if (st.finished() || st.chapter < 0 || st.chapter >= STORY_CHAPTERS) return {};
    // Without a reported hull, the ship keeps at most what brings it to WRECK_COQUE after the port
    // repair in apply(), so fleeing does not leave more hull than that before the doctor's help.
    if (coque_left < 0) coque_left = std::min(st.coque, WRECK_COQUE - PORT_REPAIR);
    // Cleared first so that apply() gives no elegance for an approach that ended in flight.
    st.approach = StoryApproach::none;
    const int lv0 = rumor_level(st);
    std::vector<std::string> news = apply(st, StoryOutcome::perdu_butin, coque_left, moral_left);
    st.elegance -= 1;
    // apply() has already logged the plain text, so the log entry is updated to match.
    st.last_text = "Tu as fui le combat. " + st.last_text;
    if (!st.log.empty()) st.log.back().text = st.last_text;
    news.insert(news.begin(), "Fuir compte comme une défaite.");
    // apply() judged the rumour before the extra point of elegance was lost. Its line is removed
    // and the comparison made again from the level before the fight, which leaves one line at most
    // for the whole change.
    std::erase_if(news, [](const std::string& n) { return starts_with(n, RUMOR_UP) || starts_with(n, RUMOR_DOWN); });
    rumor_news(st, lv0, news);
    return news;
}

// Refuses a purchase that would change nothing, such as a repair at full hull. An item other than
// these two cannot be bought, even if SHOP lists it.
bool Story::can_buy(const StoryState& st, std::string_view k) {
    const StoryShopItem* item = shop_item(k);
    if (!item || st.finished() || st.tresor < item->price) return false;
    if (item->id == "radouber") return st.coque < COQUE_MAX;
    if (item->id == "recruter") return st.moral < CREW_MAX;
    return false;
}

// can_buy() has checked that the item exists and that the treasure covers it, so the price cannot
// push the treasure below 0.
bool Story::buy(StoryState& st, std::string_view k) {
    if (!can_buy(st, k)) return false;
    const StoryShopItem* item = shop_item(k);
    st.tresor -= item->price;
    if (item->id == "radouber") st.coque = COQUE_MAX;
    if (item->id == "recruter") st.moral = std::min(CREW_MAX, st.moral + 3);
    return true;
}

std::vector<StoryStopOffer> Story::stop_choices(const StoryState& st) {
    std::vector<StoryStopOffer> out;
    const StoryStop* s = stop(st.stop);
    if (!s) return out;
    for (std::size_t k = 0; k < s->choices.size(); ++k) {
        const StoryStopChoice& ch = s->choices[k];
        // Choices tied to an absent ally are hidden, but the others keep their place in the full
        // list: if choice 1 is hidden, the next still carries 2, the number choose_stop() expects.
        if (!ch.ally.empty() && !st.has_ally(ch.ally)) continue;
        out.push_back({static_cast<int>(k), ch.label, ch.effect, ch.ally});
    }
    return out;
}

void Story::choose_stop(StoryState& st, std::int64_t k) {
    const StoryStop* s = stop(st.stop);
    if (!s) return;
    // k counts in the stop's full list, not in the filtered one, and is brought within 0 to 3.
    const StoryStopChoice& ch = s->choices[static_cast<std::size_t>(std::clamp<std::int64_t>(k, 0, 3))];
    // Returns with the stop still pending, so another choice must be made.
    if (!ch.ally.empty() && !st.has_ally(ch.ally)) return;
    const StoryStopEffect& e = ch.effect;
    if (e.coque_full) st.coque = COQUE_MAX;
    // The outer max() means a stop can only add: a negative effect, or a value already above the
    // limit, leaves the state as it was.
    st.coque = std::max(st.coque, std::min(COQUE_MAX, st.coque + e.coque));
    st.moral = std::max(st.moral, std::min(CREW_MAX, st.moral + e.moral));
    // Added to the reward gold left by apply(), and spent in the next setup().
    st.gold += e.gold;
    st.elegance += e.elegance;
    st.stop.clear();
}

// The order sets the priority: a lost final ignores needles and elegance, and too few needles
// outweigh any elegance.
std::string_view Story::ending_of(const StoryState& st, StoryOutcome oc) {
    if (!is_win(oc)) return "large";
    if (st.needles < NEEDLES_TREASURE) return "brisee";
    if (st.elegance >= NOBLE_ELEGANCE) return "maitre";
    return "noire";
}

// A crew of three or four allies gets no closing line.
std::string_view Story::ending_coda(const StoryState& st) {
    if (st.allies.size() >= 5) return "Ton équipage reste à tes côtés.";
    if (st.allies.size() <= 2) return "Ton équipage est maigre, mais fidèle.";
    return {};
}

// ---- texts of the chapter page ----

bool Story::missed_needle(const StoryState& st, const StoryChapter& c) {
    if (c.needle_of.empty() || st.flags.repris(c.needle_of)) return false;
    const StoryChapter* needle = chapter_by_id(c.needle_of);
    if (!needle) return false;
    // chapter_by_id() points into CHAPTERS, so the distance from its start is the chapter number
    // used in the log.
    const std::int64_t at = needle - CHAPTERS.data();
    // The first entry for that chapter decides. A chapter not yet fought counts as not missed.
    for (const auto& e : st.log)
        if (e.chapter == at) return !is_win(e.outcome);
    return false;
}

// Lists what a win could bring, from the same view() that apply() uses. Rewards are shown in full
// here, before the limits that apply() puts on hull and crew.
std::string Story::stakes(const StoryState& st, std::int64_t i) {
    const StoryChapter c = view(st, i);
    std::vector<std::string> parts;
    if (c.needle) parts.emplace_back("une aiguille d'Isabeau");
    if (const StoryAlly* a = ally(c.ally); a && !st.has_ally(a->id))
        parts.push_back(str(a->name) + " dans ton équipage");
    if (c.reward.coque > 0) parts.push_back("+" + num(c.reward.coque) + " coque");
    if (c.reward.moral > 0) parts.push_back(crew_part(c.reward.moral));
    if (c.reward.gold > 0) parts.push_back("+" + num(c.reward.gold) + " or au combat suivant");
    if (missed_needle(st, c)) parts.insert(parts.begin(), "l'aiguille que tu n'as pas su prendre");
    if (c.final) {
        const std::int64_t missing = NEEDLES_TREASURE - st.needles;
        parts.push_back("la boussole d'Isabeau (" +
                        (missing <= 0 ? std::string("tes aiguilles suffisent")
                                      : "il te manque " + num(missing) + " aiguille" + str(plural(missing))) +
                        ")");
    }
    // Elegance is mentioned only when nothing more concrete is at stake.
    if (parts.empty() && c.reward.elegance > 0) parts.emplace_back("ton nom");
    if (parts.empty()) return {};
    return "En jeu : " + join(parts, ", ") + ".";
}

std::string Story::memory(const StoryState& st, std::int64_t i) {
    i = clamp_chapter(i);
    const std::string_view fk = foe_key(st, i);
    std::string_view short_name;
    for (const auto& m : MEMORY_NAMES)
        if (m.foe == fk) short_name = m.name;
    // A foe without an entry in MEMORY_NAMES has no memory line.
    if (short_name.empty()) return {};
    // Searches from the latest fight backwards and skips this chapter's own entry, so that a page
    // reopened after the fight does not recall that same fight.
    for (auto it = st.log.rbegin(); it != st.log.rend(); ++it)
        if (it->foe == fk && it->chapter != i) return fill(out_text(MEMORY, it->outcome), short_name);
    return {};
}

std::string Story::ally_line(const StoryState& st, std::int64_t i) {
    LinePick p = pick_line(st, i);
    if (!p.ally) return {};
    const StoryAllyLines* l = lines_of(p.ally->id);
    if (!l) return {};
    return str(p.ally->name) + " : « " + str(l->lines[p.kind]) + " »";
}

// Empty in the same cases as ally_line(), so apply() does not mark as said a line that could not
// be shown.
std::string Story::ally_line_key(const StoryState& st, std::int64_t i) {
    LinePick p = pick_line(st, i);
    if (!p.ally || !lines_of(p.ally->id)) return {};
    return str(p.ally->id) + ":" + str(ALLY_LINE_KINDS[p.kind]);
}

std::string Story::doublons(std::int64_t n) { return num(n) + " doublon" + str(plural(n)); }

// Keeps the last row whose threshold is reached, so RUMORS must be in ascending order. An elegance
// below every threshold gives level 0.
int Story::rumor_level(const StoryState& st) {
    int lv = 0;
    for (std::size_t k = 0; k < RUMORS.size(); ++k)
        if (RUMORS[k].threshold <= st.elegance) lv = static_cast<int>(k);
    return lv;
}

std::string_view Story::rumor(const StoryState& st) { return RUMORS[static_cast<std::size_t>(rumor_level(st))].line; }

// lv0 must be taken before elegance changes. Moving within one level adds no news; crossing
// several adds a single line, with the new rumour.
void Story::rumor_news(const StoryState& st, int lv0, std::vector<std::string>& news) {
    const int lv = rumor_level(st);
    if (lv == lv0) return;
    news.push_back(str(lv > lv0 ? RUMOR_UP : RUMOR_DOWN) + " : « " + str(rumor(st)) + " »");
}

// Recognises bad news by its opening words, so these must stay identical to the texts that apply()
// and flee() write.
bool Story::bad_news(std::string_view n) {
    for (std::string_view p : {std::string_view("Ton rang descend"), std::string_view("Le trésor perd"),
                               std::string_view("Ton navire est perdu"), std::string_view("Fuir compte"), RUMOR_DOWN})
        if (starts_with(n, p)) return true;
    return false;
}
