/*
 * Holds the campaign's captains and the daily rules as constant tables, and turns them into the
 * JSON setups that describe a duel. A campaign duel starts from a captain's entry, to which
 * setup_for adds the player's side and the bonuses of the second round. A daily duel starts from a
 * date written YYYYMMDD: day_number turns it into a day count, and the rule, the foe and the ship
 * type each come from that count by remainders. Nothing here keeps state between calls, so the
 * same arguments give the same duel, the same rule and the same card offers.
 */
#include "modes/campaign.h"

#include <algorithm>
#include <cstdlib>

namespace {

using nlohmann::ordered_json;

// Non-negative remainder, for day arithmetic on any sign.
constexpr int64_t pmod(int64_t a, int64_t m) {
    const int64_t r = a % m;
    return r < 0 ? r + m : r;
}

// Rounds towards minus infinity, where the plain division rounds towards zero: floordiv(-1, 15) is
// -1, not 0. It pairs with pmod, so that a == floordiv(a, m) * m + pmod(a, m) for a positive m.
constexpr int64_t floordiv(int64_t a, int64_t m) {
    const int64_t q = a / m;
    return (a % m != 0 && ((a < 0) != (m < 0))) ? q - 1 : q;
}

// Whole days from 1970-01-01 to a proleptic Gregorian date: no seconds, no
// time zone, no library date type with a narrow year range. Exact for every
// year a 64-bit date YYYYMMDD can hold (below 10^15).
constexpr int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
    // The year is counted from March, so January and February belong to the year before. The leap
    // day then falls at the very end and shifts no other month.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = floordiv(y, 400);
    const int64_t yoe = y - era * 400;                          // 0..399
    const int64_t mp = pmod(m + 9, 12);                         // March = 0
    // (153 * mp + 2) / 5 gives the days before each month, counted from March: 0 for March, 31 for
    // April, 61 for May. The integer division does the rounding that makes the 30 and 31 day
    // months fall right.
    const int64_t doy = (153 * mp + 2) / 5 + d - 1;             // day of the year
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // day of the era
    // 146097 is the number of days in 400 years, and 719468 the days from 1 March of year 0 to
    // 1970-01-01. For that date: era 4, year 369 of the era, day 306, so 584388 + 135080 - 719468
    // = 0.
    return era * 146097 + doe - 719468;
}
static_assert(days_from_civil(1970, 1, 1) == 0 && days_from_civil(2026, 12, 25) == 20812);

// Every card id, in ascending code-point order ("_" before the letters).
constexpr std::array<std::string_view, 27> SORTED_CARD_IDS = {
    "abordage", "cale", "calfats", "chanson", "charpentier", "chasse", "contrebande",
    "double", "filets", "fulgade", "gaffe", "grace", "mitraille", "mortier",
    "pav_or", "pav_rouge", "pavillon", "plongeur", "pompes", "rames", "rhum",
    "rouges", "sabotage", "seaux", "solde", "tir_pav", "tireurs",
};
// Campaign::offers picks by position in this list, so a card added or moved changes what a given
// seed offers. A missing entry is caught as well: it would leave an empty id at the end, which
// sorts before the others.
static_assert(std::is_sorted(SORTED_CARD_IDS.begin(), SORTED_CARD_IDS.end()));

// Turns the range [first, last) into an object of id to count. Unused slots of the fixed arrays
// have an empty id and are skipped; an id listed twice would keep its last count, not the sum.
ordered_json deck_json(const DeckExtra* first, const DeckExtra* last) {
    ordered_json d = ordered_json::object();
    for (const DeckExtra* e = first; e != last; ++e) {
        if (!e->id.empty()) d[std::string(e->id)] = e->n;
    }
    return d;
}

}  // namespace

// Indexed by level, 0 to 2, the same scale as CampaignFoe::level and the result of level_in.
const std::array<std::string_view, 3> Campaign::LEVEL_NAMES = {"Facile", "Normal", "Difficile"};

// clang-format off
const std::array<CampaignFoe, Campaign::N_FOES> Campaign::FOES = {{
    {"Margot la Rousse", "contrebandière de l'anse aux Merles", 0, 1, "La Pie Voleuse",
     "L'anse aux Merles", {96, 186},
     "Margot file droit vers l'or et remplit sa cale sans se battre. Pille-la à l'abordage avant qu'elle ne file.",
     "Mer calme. Deux gaffes et un fond de cale en plus (Aventure). Coque à 21.",
     "l'Équipage bat l'Aventure : pille sa cale.",
     "Ma cale se remplit plus vite que ta poudre ne sèche !",
     "L'or ne se partage pas, moussaillon !",
     "Garde mon or, je reviendrai le chercher.",
     {0, 0, std::nullopt},
     {"La Pie Voleuse", 2, 4, 1, 1, 21, std::nullopt, std::nullopt, std::nullopt, false,
      {{{"gaffe", 2}, {"cale", 1}}}}},
    {"Le Borgne Kerhoët", "écumeur des Sept Roches", 1, 1, "Le Cormoran Ivre",
     "Les Sept Roches", {150, 132},
     "Le Borgne noie ses peines dans le rhum et chante plus fort que ses canons. Fauche ses marins à la mitraille.",
     "10 marins, et un rhum et une chanson en plus (Équipage). Coque à 22.",
     "vise ses marins, la mitraille les fauche.",
     "Un tonneau de plus, et on te mange tout cru !",
     "Une chanson pour ta coque au fond de l'eau !",
     "Mon dernier œil a vu trouble, voilà tout.",
     {},
     {"Le Cormoran Ivre", 3, 1, 5, 2, 22, 10, std::nullopt, 2, false,
      {{{"rhum", 1}, {"chanson", 1}}}}},
    {"Dame Ondine", "dame des Brumes", 2, 1, "La Sirène des Brumes",
     "Le banc des Brumes", {222, 82},
     "Dame Ondine surgit de la brume et décime les équipages. Garde tes marins nombreux et réponds-lui au canon.",
     "Mer formée. Elle s'en prend aux marins : mitrailles et pavillons noirs en plus. Coque à 27.",
     "recrute sans cesse, sa mitraille fauche.",
     "La brume ne rend jamais ce qu'elle avale, petit.",
     "La brume t'a pris, elle te gardera.",
     "La brume se lève… pour cette fois.",
     {2, std::nullopt, std::nullopt},
     {"La Sirène des Brumes", 1, 2, 3, 2, 27, std::nullopt, std::nullopt, std::nullopt, false,
      {{{"mitraille", 2}, {"pavillon", 2}}}}},
    {"Sœur Calfate", "aumônière du Bon-Secours", 4, 1, "La Perle Pâle",
     "L'île du Bon-Secours", {310, 120},
     "Sœur Calfate rebouche chaque trou à mesure que tu tires. Frappe fort et vite, ou vide sa cale à l'abordage.",
     "Elle répare sans cesse : un charpentier et des calfats en plus. Coque à 22.",
     "frappe fort, elle répare les petits coups.",
     "Le ciel pardonne, et mes charpentiers réparent.",
     "Va en paix, et répare ta coque.",
     "Même les saintes coques finissent par couler.",
     {},
     {"La Perle Pâle", 0, 4, 3, 0, 22, std::nullopt, std::nullopt, std::nullopt, false,
      {{{"charpentier", 1}, {"calfats", 1}}}}},
    {"L'amiral Poudrebrune", "de la flotte royale", 3, 1, "Le Dragon Royal",
     "La rade royale", {392, 74},
     "L'amiral Poudrebrune tire à pleine batterie et ne compte pas sa poudre. Réponds par l'Aventure et tiens bon.",
     "Deux fulgades et des boulets rouges en plus (Canons). Il part avec 11 or, coque à 30.",
     "l'Aventure bat les Canons : répare vite.",
     "Au nom du roi, amène ton pavillon ou coule avec !",
     "La flotte royale ne perd jamais.",
     "Le roi entendra parler de toi, pirate.",
     {},
     {"Le Dragon Royal", 1, 3, 0, 0, 30, std::nullopt, 3, std::nullopt, false,
      {{{"fulgade", 2}, {"rouges", 1}}}}},
    {"Le baron des Récifs", "seigneur du port franc", 5, 2, "La Licorne Royale",
     "Le port franc", {470, 132},
     "Le baron des Récifs achète ses marins et repêche l'or des épaves. Pille son or avant qu'il n'en garde 50.",
     "Un plongeur et une solde en plus. Il part avec 8 or, coque à 24.",
     "pille-le tôt, il court vers les 50 or.",
     "Tout s'achète au port franc, même ta défaite.",
     "Je t'aurais racheté, mais tu ne vaux rien.",
     "Combien pour oublier cette journée ?",
     {},
     {"La Licorne Royale", 0, 0, 4, 1, 24, std::nullopt, 0, std::nullopt, false,
      {{{"plongeur", 1}, {"solde", 1}}}}},
    {"La Veuve écarlate", "reine des abordages", 6, 2, "La Vipère Sanglante",
     "La passe Écarlate", {540, 92},
     "La Veuve hisse le noir dès l'aube et lance ses hommes à l'abordage. Tends tes filets et abats son pavillon.",
     "10 marins, et son pavillon noir hissé dès le départ (+1 à ses cartes Équipage). Un abordage et un pavillon noir en plus. Coque à 28.",
     "tends tes filets, abats son pavillon noir.",
     "J'ai coulé trois maris, ton navire sera le quatrième.",
     "Encore un navire pour ma collection.",
     "Le rouge me va mieux que le deuil.",
     {},
     {"La Vipère Sanglante", 3, 2, 1, 3, 28, 10, std::nullopt, std::nullopt, true,
      {{{"abordage", 1}, {"pavillon", 1}}}}},
    {"Le Capitaine gris", "maître de la Tempête", 7, 2, "Le Kraken Maudit",
     "L'Œil de la Tempête", {580, 178},
     "Le Capitaine gris commande à la tempête, qui se lève tôt pour lui. Frappe avant le 11e tour ou tiens bon.",
     "Mer forte, et la tempête au 11e tour (au lieu du 21e). Il part avec 12 or, coque à 24. Deux boulets rouges et une fulgade en plus.",
     "frappe vite : la tempête vient au 11e tour.",
     "Écoute le vent. Il chante déjà ton naufrage.",
     "La tempête choisit toujours son maître.",
     "La mer est à toi… pour l'instant.",
     {3, std::nullopt, 20},
     {"Le Kraken Maudit", 0, 2, 5, 2, 24, std::nullopt, 4, std::nullopt, false,
      {{{"rouges", 2}, {"fulgade", 1}}}}},
}};

// After the two texts come houle, storm_at, coque, moral, gold, black, the deck and deck_n; {}
// leaves a value unset. storm_at counts single turns, two to a round: 24 is the 13th round in the
// text (24 / 2 + 1) and 60 the 31st. deck_n must match the number of cards listed, since
// daily_setup reads only that many. Reordering the table changes which rule a date gets.
const std::array<DailyRule, 15> Campaign::DAILY_RULES = {{
    {"Coques fragiles", "Les deux coques partent à 20.", {}, {}, 20, {}, {}, false, {}, 0},
    {"Équipages nombreux", "Les deux navires partent avec 20 marins : +2 aux cartes.",
     {}, {}, {}, 20, {}, false, {}, 0},
    {"Cales garnies", "Les deux navires partent avec 8 or de plus.", {}, {}, {}, {}, 8, false, {}, 0},
    {"Gros temps", "Mer forte, et la tempête se lève au 13e tour.", 3, 24, {}, {}, {}, false, {}, 0},
    {"Pavillons noirs",
     "Pavillon noir hissé des deux côtés (+1 aux cartes Équipage), et 3 marins à bord, même pour un chébec.",
     {}, {}, {}, 3, {}, true, {}, 0},
    {"Mer d'huile", "Mer calme, et pas de tempête avant le 31e tour.", 0, 60, {}, {}, {}, false, {}, 0},
    {"Feu à bord", "Chaque paquet a deux boulets rouges et deux seaux d'eau de plus.",
     {}, {}, {}, {}, {}, false, {{{"rouges", 2}, {"seaux", 2}}}, 2},
    {"Abordages", "Chaque paquet a deux abordages et deux filets de plus.",
     {}, {}, {}, {}, {}, false, {{{"abordage", 2}, {"filets", 2}}}, 2},
    {"Voies d'eau", "Chaque paquet a deux fulgades et deux pompes de plus.",
     {}, {}, {}, {}, {}, false, {{{"fulgade", 2}, {"pompes", 2}}}, 2},
    {"Chasse au trésor", "Chaque paquet a deux plongeurs et deux fonds de cale de plus.",
     {}, {}, {}, {}, {}, false, {{{"plongeur", 2}, {"cale", 2}}}, 2},
    {"Chants de marins", "Chaque paquet a deux chansons et deux rhums de plus.",
     {}, {}, {}, {}, {}, false, {{{"chanson", 2}, {"rhum", 2}}}, 2},
    {"Tir à vue", "Chaque paquet a deux tirs de chasse et deux coups de grâce de plus.",
     {}, {}, {}, {}, {}, false, {{{"chasse", 2}, {"grace", 2}}}, 2},
    {"Chantier naval", "Chaque paquet a deux charpentiers et deux calfats de plus.",
     {}, {}, {}, {}, {}, false, {{{"charpentier", 2}, {"calfats", 2}}}, 2},
    {"Tireurs d'élite", "Chaque paquet a deux tireurs et deux mitrailles de plus.",
     {}, {}, {}, {}, {}, false, {{{"tireurs", 2}, {"mitraille", 2}}}, 2},
    {"Guerre des pavillons",
     "Chaque paquet a un pavillon de chaque couleur et un tir au pavillon de plus.",
     {}, {}, {}, {}, {}, false, {{{"pav_rouge", 1}, {"pavillon", 1}, {"pav_or", 1}, {"tir_pav", 1}}}, 4},
}};
// clang-format on

int CampaignFoe::coque_or_max() const { return side.coque.value_or(Campaign::COQUE_MAX); }

// Optional values are written only when the table sets them, and it is their presence that counts,
// not their value: the baron's gold of 0 is still written. That gold comes on top of the usual 8,
// as the texts show: 3 for the admiral's 11, 4 for the Capitaine gris's 12.
ordered_json CampaignFoe::side_setup() const {
    ordered_json s = ordered_json::object();
    s["name"] = std::string(side.name);
    s["type"] = side.type;
    s["hull"] = side.hull;
    s["flag"] = side.flag;
    s["sail_tint"] = side.sail_tint;
    if (side.coque) s["coque"] = *side.coque;
    if (side.moral) s["moral"] = *side.moral;
    if (side.gold) s["gold"] = *side.gold;
    if (side.rum) s["rum"] = *side.rum;
    if (side.black) s["black"] = true;
    // The whole array is passed, as there is no count here; deck_json leaves out the unused slots.
    s["deck"] = deck_json(side.deck.data(), side.deck.data() + side.deck.size());
    return s;
}

// Puts the sea first, with the same rule for unset values, then the two sides. Side 0 is the
// player's, left as an empty object for setup_for to fill, and side 1 is the captain's.
ordered_json CampaignFoe::setup() const {
    ordered_json s = ordered_json::object();
    if (sea.houle) s["houle"] = *sea.houle;
    if (sea.wind) s["wind"] = *sea.wind;
    if (sea.storm_at) s["storm_at"] = *sea.storm_at;
    s["sides"] = ordered_json::array({ordered_json::object(), side_setup()});
    return s;
}

// An index out of range gives the nearest captain, -1 the first and 99 the last, so the functions
// that go through here need no check of their own.
const CampaignFoe& Campaign::foe(int64_t i) { return FOES[static_cast<size_t>(std::clamp<int64_t>(i, 0, N_FOES - 1))]; }

// From the second round on, each captain plays at level 2, Difficile; in the first round the table
// decides.
int Campaign::level_in(int64_t i, int64_t manche) { return manche >= 2 ? 2 : foe(i).level; }

// The hull points really gained in the second round, after the cap: a captain already at COQUE_MAX
// gains 0. It must use the same sum as setup_for, or the figure would not match the duel.
int Campaign::storm_coque_gain(int64_t i) {
    const int c = foe(i).coque_or_max();
    return std::min(COQUE_MAX, c + STORM_COQUE) - c;
}

// Combines the captain's setup, the player's side and the bonuses of the second round. `mine`
// replaces side 0 as a whole, with no merging; null, an empty object or any other kind of JSON
// value leaves that side empty.
ordered_json Campaign::setup_for(int64_t i, const ordered_json& mine, int64_t manche) {
    const CampaignFoe& f = foe(i);
    ordered_json setup = f.setup();  // a fresh copy: the table stays untouched
    ordered_json& sides = setup["sides"];
    while (sides.size() < 2) sides.push_back(ordered_json::object());
    if (mine.is_object() && !mine.empty()) sides[0] = mine;
    if (manche >= 2) {
        // Taken only once the array has its two sides: adding an element can move the others and
        // leave this reference dangling.
        ordered_json& foe_side = sides[1];
        foe_side["coque"] = std::min(COQUE_MAX, f.coque_or_max() + STORM_COQUE);
        // A captain without a gold value counts as 0, so Margot gets STORM_OR and the admiral 3 +
        // STORM_OR.
        foe_side["gold"] = f.side.gold.value_or(0) + STORM_OR;
    }
    return setup;
}

// The captain's extra cards, each id once whatever its count: Margot's two gaffes and one cale
// give {"cale", "gaffe"}. Sorting makes the pick in offers independent of the order in the table.
std::vector<std::string> Campaign::spoils(int64_t i) {
    std::vector<std::string> out;
    for (const DeckExtra& e : foe(i).side.deck) {
        if (!e.id.empty()) out.emplace_back(e.id);
    }
    std::sort(out.begin(), out.end());  // std::string compares bytes: code-point order in UTF-8
    return out;
}

// Three different cards for a stop and a seed: the first from the captain's own extras, the others
// drawn from the full list. For stop 0 and seed 1, k is 31: 31 % 2 picks "gaffe", 31 % 27 = 4
// picks "charpentier", and the next k, 1996730220, leaves 3 and picks "chanson".
std::array<std::string, 3> Campaign::offers(int64_t i, int64_t seed) {
    const int64_t ic = std::clamp<int64_t>(i, 0, N_FOES - 1);
    // Wrapping arithmetic keeps any seed defined; for the seeds the game uses
    // (below 100000) it equals the plain 64-bit formula.
    const uint64_t raw = static_cast<uint64_t>(seed) * 31u + static_cast<uint64_t>(ic) * 7u;
    // Absolute value in unsigned arithmetic. The top bit marks a negative product, which is then
    // negated, so seed -1 at stop 0 gives 31, like seed 1. Negating the lowest signed value would
    // be undefined; here it is not.
    uint64_t k = (raw >> 63) ? (~raw + 1u) : raw;
    std::array<std::string, 3> out;
    size_t n = 0;
    const std::vector<std::string> sp = spoils(ic);
    if (!sp.empty()) out[n++] = sp[k % sp.size()];
    while (n < 3) {
        const std::string_view id = SORTED_CARD_IDS[k % SORTED_CARD_IDS.size()];
        // Looks only at the n places already filled, so a card drawn twice, or one already given
        // as a spoil, is passed over.
        if (std::find(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), id) ==
            out.begin() + static_cast<std::ptrdiff_t>(n)) {
            out[n++] = std::string(id);
        }
        // Moves on even when the card was refused, or the same id would come back for ever. These
        // constants run through all 2^31 values before repeating, so each card comes up in the end
        // and the loop finishes.
        k = (k * 1103515245u + 12345u) & 0x7FFFFFFFu;
    }
    return out;
}

const std::array<std::string_view, 27>& Campaign::sorted_card_ids() { return SORTED_CARD_IDS; }

// Turns YYYYMMDD into a count of days, so that consecutive dates give consecutive numbers even
// across months: 20261225 gives 20812. A seed that is no such date, because it is too small or has
// a month 13, is used as it is.
int64_t Campaign::day_number(int64_t seed) {
    const int64_t m = (seed / 100) % 100;
    const int64_t d = seed % 100;
    if (seed < 19700101 || m < 1 || m > 12 || d < 1 || d > 31) return seed;
    // A day past the month's end (31 April) counts on from the 1st, as the
    // formula is linear in the day: repeatable, and no error path.
    return days_from_civil(seed / 10000, m, d);
}

// Day 20812 leaves 7, the rule "Abordages". The rules follow one another day by day and start
// again after 15; the 15 is the size of DAILY_RULES and has to change with it.
int Campaign::daily_rule_index(int64_t seed) { return static_cast<int>(pmod(day_number(seed), 15)); }

const DailyRule& Campaign::daily_rule(int64_t seed) { return DAILY_RULES[static_cast<size_t>(daily_rule_index(seed))]; }

int Campaign::daily_foe(int64_t seed) {
    const int64_t n = day_number(seed);
    // The captain moves on by one each day, and the count of whole 15-day cycles shifts the
    // pairing, so that a rule meets a different captain in the next cycle. Each pair comes up once
    // in 120 days. Day 20812 gives (7 + 1387) % 8 = 2, Dame Ondine.
    return static_cast<int>(pmod(pmod(n, 15) + floordiv(n, 15), 8));
}

// The player's ship type, 0 to 3. It goes down by one each day, as adding 3 modulo 4 does, but
// stays the same on the day when n / 7 goes up. Day 20812 gives 3 * 0 + 2973 % 4 = 1.
int Campaign::daily_type(int64_t seed) {
    const int64_t n = day_number(seed);
    // (3n + n / 7) mod 4, reduced term by term so that no seed can overflow.
    return static_cast<int>(pmod(3 * pmod(n, 4) + pmod(n / 7, 4), 4));
}

// Builds an even duel: the captain lends a name, a look and a ship type, but not the hull, crew,
// gold or extra cards of the campaign. The rule of the day is then applied to both sides alike.
ordered_json Campaign::daily_setup(int64_t i, int64_t seed) {
    const ordered_json captain = foe(i).side_setup();
    ordered_json look = ordered_json::object();
    // Only the keys in this list pass from the captain to the duel. Those that side_setup does not
    // write, such as "stripe", are skipped by the test below.
    for (const char* key : {"name", "hull", "sail_tint", "flag", "stripe", "figure", "windows", "lanterns", "trim", "type"}) {
        if (captain.contains(key)) look[key] = captain[key];
    }
    ordered_json mine = ordered_json::object();
    mine["type"] = daily_type(seed);
    ordered_json setup = ordered_json::object();
    setup["sides"] = ordered_json::array({mine, look});
    const DailyRule& r = daily_rule(seed);
    if (r.houle) setup["houle"] = *r.houle;
    if (r.storm_at) setup["storm_at"] = *r.storm_at;
    // Runs after both sides are in place, by reference, so the changes land in setup itself. With
    // "Abordages", each side gets two abordage and two filets.
    for (ordered_json& side : setup["sides"]) {
        if (r.coque) side["coque"] = *r.coque;
        if (r.moral) side["moral"] = *r.moral;
        // Adds to any gold already there and counts a missing value as 0. Neither side has gold at
        // this point, so "Cales garnies" writes 8.
        if (r.gold) side["gold"] = side.value("gold", 0) + *r.gold;
        if (r.black) side["black"] = true;
        if (r.deck_n > 0) side["deck"] = deck_json(r.deck.data(), r.deck.data() + r.deck_n);  // own copy per side
    }
    return setup;
}
