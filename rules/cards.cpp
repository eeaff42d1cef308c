/*
 * Holds the fixed card table and turns a card, with the numbers of the moment, into the French
 * text shown to either player. A CardId is simply a position in that table, which is how lookups,
 * the deck and the texts all refer to the same row. text_of takes one of a row's four templates,
 * cuts it into lines, removes or rewrites those that do not fit the situation, then fills in the
 * numbers. The helpers above the table serve that last job, and the order of its steps matters
 * because later ones search for text that earlier ones leave in place. Nothing here keeps changing
 * state: results depend on the arguments and constants alone.
 */
#include "rules/cards.h"

#include <algorithm>

namespace {

constexpr int C = Cards::CANONS;
constexpr int E = Cards::EQUIPAGE;
constexpr int T = Cards::TRESOR;

// Links a card to the line that replaces its parenthesised condition once the bonus is really
// counted. Mortier and Tireurs can write +3 outright, since their bonus is 3 or nothing; the
// others carry {c}, which text_of fills in. A card missing from this list keeps its printed
// condition.
struct Counted {
    std::string_view id;
    std::string_view line;
};
// Both sides see the same conditional line.
constexpr std::array<Counted, 5> COUNTED = {{
    {"mortier", "(dont +3 : feu)"},
    {"grace", "(dont +{c} : voies d'eau)"},
    {"tireurs", "(dont +3 : 10 marins)"},
    {"chanson", "(dont +{c} : danger)"},
    {"pompes", "(dont +{c} : voies d'eau)"},
}};

// Each plural is searched for right behind a number field, hence the leading spaces. Longer
// endings must stay ahead of the shorter ones they begin with: if " marins" came first, "{v}
// marins ennemis" would become "{v} marin ennemis" and the pair for " marins ennemis" would no
// longer match.
constexpr std::array<std::array<std::string_view, 2>, 10> SINGULAR = {{
    {" dégâts", " dégât"},
    {" or volés", " or volé"},
    {" or remontés", " or remonté"},
    {" marins ennemis", " marin ennemi"},
    {" de ses marins tombent", " de ses marins tombe"},
    {" de tes marins tombent", " de tes marins tombe"},
    {" de ses marins désertent", " de ses marins déserte"},
    {" de tes marins désertent", " de tes marins déserte"},
    {" tombent", " tombe"},
    {" marins", " marin"},
}};

// An empty view means the card has no counted line, and text_of tests for exactly that.
std::string_view counted_line(std::string_view id) {
    for (const Counted& c : COUNTED)
        if (c.id == id) return c.line;
    return {};
}

void replace_all(std::string& s, std::string_view from, std::string_view to) {
    // An empty search text is found at every position, so without this exit the loop would not
    // end.
    if (from.empty()) return;
    std::size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        // Resuming after the inserted text keeps a replacement that contains the searched text
        // from being replaced again forever.
        at += to.size();
    }
}

// The length test comes first because the subtraction is unsigned and would wrap around on a line
// shorter than the suffix.
bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

const std::array<std::string_view, 3> Cards::FAMILY_HINTS = {
    "frappe la coque ennemie (les gros coups coûtent cher).",
    "recrute des marins, fais tomber ceux de l'ennemi, ou pille son or.",
    "répare ta coque, ou remplis ta cale.",
};

// clang-format off
const std::array<CardRecord, Cards::N_CARDS> Cards::CARDS = {{
    {"chasse", "Tir de chasse", C, 0, 5, 2, Eff::dmg, "dmg", 0, 0, "", false,
     "-{v} coque ennemie",
     "Ton canon de chasse tire sans rien coûter : -{v} coque ennemie.",
     "-{v} coque",
     "Son canon de chasse tire sans rien lui coûter : -{v} à ta coque."},
    {"rames", "Boulets ramés", C, 2, 3, 2, Eff::dmg_moral, "dmg_moral", 0, 0, "", false,
     "-{v} coque ennemie\n-{m} marins ennemis",
     "Des boulets enchaînés balaient son gréement : -{v} coque ennemie, -{m} marins ennemis, et deux de ses voiles se déchirent.",
     "-{v} coque\n-{m} marins",
     "Des boulets enchaînés balaient ton gréement : -{v} à ta coque, -{m} marins, et deux de tes voiles se déchirent."},
    {"mortier", "Mortier", C, 1, 5, 2, Eff::dmg_burn, "dmg_burn", 0, 0, "", false,
     "-{v} coque ennemie\n(+3 si l'ennemi brûle)",
     "Une bombe tombe sur son pont : -{v} coque ennemie (5 de base, +3 si son navire brûle déjà).",
     "-{v} coque\n(+3 si ton navire brûle)",
     "Une bombe tombe sur ton pont : -{v} à ta coque (5 de base, +3 si ton navire brûle déjà)."},
    {"fulgade", "Fulgade", C, 3, 6, 3, Eff::dmg_leak, "dmg_leak", 0, 0, "", false,
     "-{v} coque ennemie\n+1 voie d'eau ennemie",
     "Toute ta bordée fait feu : -{v} coque ennemie, et une voie d'eau qui lui coûtera 1 coque à chaque tour (3 voies d'eau au plus).",
     "-{v} coque\n+1 voie d'eau",
     "Toute sa bordée fait feu : -{v} à ta coque, et une voie d'eau qui te coûtera 1 coque à chaque tour (3 voies d'eau au plus)."},
    {"rouges", "Boulets rouges", C, 4, 5, 2, Eff::dmg_fire, "dmg_fire", 0, 0, "", false,
     "-{v} coque ennemie\nIncendie à son bord (3 tours).",
     "Des boulets chauffés au rouge : -{v} coque ennemie, et le feu prend à son bord pour 3 tours (1 coque et 1 marin perdus par tour).",
     "-{v} coque\nIncendie à ton bord (3 tours).",
     "Des boulets chauffés au rouge : -{v} à ta coque, et le feu prend à ton bord pour 3 tours (1 coque et 1 marin perdus par tour)."},
    {"grace", "Coup de grâce", C, 0, 3, 2, Eff::dmg_finish, "dmg_finish", 0, 0, "", false,
     "-{v} coque ennemie\n(+3 par voie d'eau ennemie)",
     "Ta batterie basse vise ses voies d'eau : -{v} coque ennemie (3 de base, +3 par voie d'eau ennemie).",
     "-{v} coque\n(+3 par voie d'eau)",
     "Sa batterie basse vise tes voies d'eau : -{v} à ta coque (3 de base, +3 par voie d'eau de ton navire)."},
    {"mitraille", "Mitraille", C, 2, 5, 2, Eff::emoral, "emoral", 0, 0, "", false,
     "-{v} marins ennemis",
     "La mitraille balaie son pont : {v} de ses marins tombent.",
     "-{v} marins",
     "La mitraille balaie ton pont : {v} de tes marins tombent."},
    {"pav_rouge", "Pavillon rouge", C, 0, 3, 1, Eff::dmg, "dmg", 0, 0, "rouge", true,
     "-{v} coque ennemie\nHisse le rouge.",
     "Une bordée sous le rouge : -{v} coque ennemie. Tu hisses le pavillon rouge (+1 à tes cartes Canons tant qu'il flotte), et son pavillon tombe : il perd son +1.",
     "-{v} coque\nIl hisse le rouge.",
     "Une bordée sous le rouge : -{v} à ta coque. Il hisse le pavillon rouge (+1 à ses cartes Canons tant qu'il flotte), et ton pavillon tombe : tu perds ton +1."},
    {"tir_pav", "Tir au pavillon", C, 0, 4, 1, Eff::dmg, "dmg", 0, 0, "", true,
     "-{v} coque ennemie\nSon pavillon tombe.",
     "Tu vises sa drisse : -{v} coque ennemie, et son pavillon tombe : il perd le +1 qu'il donnait à ses cartes.",
     "-{v} coque\nTon pavillon tombe.",
     "Il vise ta drisse : -{v} à ta coque, et ton pavillon tombe : tu perds le +1 qu'il donnait à tes cartes."},
    {"double", "Double charge", C, 0, 4, 1, Eff::charge, "charge", 0, 0, "", false,
     "Ta prochaine carte Canons compte double.",
     "Tes canons reçoivent une double charge : ta prochaine carte Canons compte double, contre, puissance et pavillon compris.",
     "Sa prochaine carte Canons compte double.",
     "Ses canons reçoivent une double charge : sa prochaine carte Canons comptera double, contre, puissance et pavillon compris."},
    {"chanson", "Chanson", E, 0, 3, 4, Eff::moral, "moral", 0, 0, "", false,
     "+{v} marins\n(+2 si tu es en danger)",
     "Une chanson à virer, qui ne coûte rien : +{v} marins (3 de base, +2 si tu es en danger, à 5 marins ou moins).",
     "+{v} marins ennemis\n(+2 s'il est en danger)",
     "Une chanson à virer, qui ne lui coûte rien : +{v} marins ennemis (3 de base, +2 s'il est en danger, à 5 marins ou moins)."},
    {"rhum", "Rhum", E, 1, 5, 2, Eff::moral, "moral", 0, 0, "", false,
     "+{v} marins",
     "Un tonneau de rhum met du cœur à l'ouvrage : +{v} marins (30 marins au plus).",
     "+{v} marins ennemis",
     "Un tonneau de rhum met du cœur à l'ouvrage chez lui : +{v} marins ennemis (30 marins au plus)."},
    {"solde", "La solde", E, 3, 8, 1, Eff::moral, "moral", 0, 0, "", false,
     "+{v} marins",
     "Tu paies la solde, et les bras se bousculent : +{v} marins (30 marins au plus).",
     "+{v} marins ennemis",
     "Il paie la solde, et les bras se bousculent à son bord : +{v} marins ennemis (30 marins au plus)."},
    {"pavillon", "Pavillon noir", E, 1, 3, 1, Eff::emoral_self, "emoral_self", 0, 0, "noir", false,
     "-{v} marins ennemis\n+{m} marins\nHisse le noir.",
     "Tu hisses le pavillon noir : la peur fait déserter {v} marins ennemis, tu gagnes +{m} marins, et +1 à tes cartes Équipage tant qu'il flotte.",
     "-{v} marins\n+{m} marins ennemis\nIl hisse le pavillon noir.",
     "Il hisse le pavillon noir : {v} de tes marins désertent, il gagne +{m} marins, et +1 à ses cartes Équipage tant qu'il flotte."},
    {"abordage", "À l'abordage !", E, 2, 3, 3, Eff::steal, "steal", 0, 0, "", false,
     "+{v} or\n-{v} or ennemi",
     "Tu l'abordes et pilles sa cale : +{v} or pour toi, jamais plus qu'il n'en a. L'abordage échoue contre des filets tendus.",
     "-{v} or\n+{v} or ennemi",
     "Il t'aborde et pille ta cale : -{v} or pour toi, jamais plus que tu n'en as. Tes filets tendus le font échouer."},
    {"sabotage", "Sabotage", E, 0, 2, 3, Eff::sabotage, "sabotage", 0, 0, "", false,
     "-{v} marins ennemis\nIl perd sa carte gardée.",
     "Un saboteur se glisse à son bord : {v} de ses marins désertent, et il perd ses cartes gardées.",
     "-{v} marins\nTu perds ta carte gardée.",
     "Un saboteur se glisse à ton bord : {v} de tes marins désertent, et tu perds tes cartes gardées."},
    {"tireurs", "Tireurs", E, 0, 2, 2, Eff::emoral_low, "emoral_low", 0, 0, "", false,
     "-{v} marins ennemis\n(+3 s'il a 10 marins ou plus)",
     "Tes tireurs visent son pont depuis les hunes : -{v} marins ennemis (2 de base, +3 s'il a 10 marins ou plus).",
     "-{v} marins\n(+3 si tu as 10 marins ou plus)",
     "Ses tireurs visent ton pont depuis les hunes : {v} de tes marins tombent (2 de base, +3 si tu as 10 marins ou plus)."},
    {"filets", "Filets", E, 1, 2, 2, Eff::nets, "nets", 0, 0, "", false,
     "+{v} marins\nLe prochain abordage ennemi échoue.",
     "Tu tends des filets d'abordage : +{v} marins, et le prochain abordage ennemi échouera.",
     "+{v} marins ennemis\nTon abordage échouera.",
     "Il tend des filets d'abordage : +{v} marins ennemis, et ton prochain abordage échouera."},
    {"gaffe", "Gaffe", T, 0, 1, 2, Eff::hull, "hull", 3, 0, "", false,
     "+{v} coque\n+{o} or",
     "Ta gaffe repêche un coffre flottant : +{v} coque (30 au plus) et +{o} or.",
     "+{v} coque ennemie\n+{o} or ennemi",
     "Sa gaffe repêche un coffre flottant : +{v} à sa coque (30 au plus) et +{o} or ennemi."},
    {"charpentier", "Charpentier", T, 1, 4, 3, Eff::repair, "repair", 1, 0, "", false,
     "+{v} coque\n+{o} or\n-1 voie d'eau",
     "Ton charpentier se met à l'ouvrage : +{v} coque (30 au plus), +{o} or, et il ferme une voie d'eau.",
     "+{v} à sa coque\n+{o} or ennemi\n-1 voie d'eau ennemie",
     "Son charpentier se met à l'ouvrage : +{v} à sa coque (30 au plus), +{o} or ennemi, et il ferme une de ses voies d'eau."},
    {"seaux", "Seaux d'eau", T, 0, 2, 2, Eff::douse, "douse", 2, 0, "", false,
     "+{v} coque\n+{o} or\nÉteint ton incendie.",
     "Une chaîne de seaux sur le pont : +{v} coque (30 au plus), +{o} or, et ton incendie s'éteint.",
     "+{v} coque ennemie\n+{o} or ennemi\nIl éteint son incendie.",
     "Une chaîne de seaux sur son pont : +{v} à sa coque (30 au plus), +{o} or ennemi, et son incendie s'éteint."},
    {"pompes", "Pompes", T, 0, 1, 2, Eff::pump, "pump", 2, 0, "", false,
     "+{v} coque\n(+3 par voie d'eau)\n+{o} or",
     "Tes pompes vident les cales : +{v} coque (1 de base, +3 par voie d'eau) et +{o} or ; tes voies d'eau restent ouvertes.",
     "+{v} coque ennemie\n(+3 par voie d'eau ennemie)\n+{o} or ennemi",
     "Ses pompes vident ses cales : +{v} à sa coque (1 de base, +3 par voie d'eau de son navire) et +{o} or ennemi ; ses voies d'eau restent ouvertes."},
    {"calfats", "Calfats", T, 3, 7, 2, Eff::repair_all, "repair_all", 0, 0, "", false,
     "+{v} coque\nToutes tes voies d'eau sont fermées.",
     "Tes calfats ferment toutes tes voies d'eau à l'étoupe et au brai : +{v} coque (30 au plus).",
     "+{v} coque ennemie\nSes voies d'eau sont fermées.",
     "Ses calfats ferment toutes ses voies d'eau à l'étoupe et au brai : +{v} à sa coque (30 au plus)."},
    {"cale", "Fond de cale", T, 1, 6, 2, Eff::gold, "gold", 0, 0, "", false,
     "+{v} or",
     "Tu fouilles le fond de ta cale : +{v} or (50 or au plus).",
     "+{v} or ennemi",
     "Il fouille le fond de sa cale : +{v} or ennemi (50 or au plus)."},
    {"plongeur", "Plongeur", T, 2, 7, 2, Eff::gold, "gold", 0, 0, "", false,
     "+{v} or",
     "Ton plongeur remonte un coffre de l'épave : +{v} or (50 or au plus).",
     "+{v} or ennemi",
     "Son plongeur remonte un coffre de l'épave : +{v} or ennemi (50 or au plus)."},
    {"contrebande", "Contrebande", T, 1, 5, 2, Eff::gold, "gold", 0, 1, "", false,
     "+{v} or\n+{m} marins",
     "Une affaire de contrebande bien menée : +{v} or (50 or au plus) et +{m} marins.",
     "+{v} or ennemi\n+{m} marins ennemis",
     "Une affaire de contrebande bien menée : +{v} or ennemi (50 or au plus) et +{m} marins ennemis."},
    {"pav_or", "Pavillon d'or", T, 0, 3, 1, Eff::gold, "gold", 0, 0, "or", false,
     "+{v} or\nHisse le pavillon d'or.",
     "Tu hisses le pavillon d'or : +{v} or, et +1 à tes cartes Aventure tant qu'il flotte.",
     "+{v} or ennemi\nIl hisse le pavillon d'or.",
     "Il hisse le pavillon d'or : +{v} or ennemi, et +1 à ses cartes Aventure tant qu'il flotte."},
}};
// clang-format on

CardId Cards::id_of(std::string_view id) {
    // The position found is the id itself, so inserting or moving a row in CARDS renumbers the
    // cards after it. An unknown text gives NO_CARD, which callers must check before reading a
    // row.
    for (int i = 0; i < N_CARDS; ++i)
        if (CARDS[i].id == id) return static_cast<CardId>(i);
    return NO_CARD;
}

// An id past the table gives an empty view instead of reading outside it, so comparing the result
// with a card name simply fails.
std::string_view Cards::key(CardId c) { return c < N_CARDS ? CARDS[c].id : std::string_view(); }

// The deck comes out in table order, unshuffled, and shuffling is left to the caller. The copies
// come from the number after cost and value in each row: Fulgade's 3, 6, 3 means price 3, value 6,
// three copies. The rows add up to 54 cards, 18 per family, so changing one count shifts that
// balance.
std::vector<CardId> Cards::build_deck() {
    std::vector<CardId> deck;
    deck.reserve(DECK_SIZE);
    for (int i = 0; i < N_CARDS; ++i)
        for (int k = 0; k < CARDS[i].n; ++k) deck.push_back(static_cast<CardId>(i));
    return deck;
}

// Reads BEATS backwards: BEATS[i] is the family that i beats, so the answer is the i whose entry
// is f. A family nobody beats gives -1.
int Cards::counter_of(int f) {
    for (int i = 0; i < 3; ++i)
        if (BEATS[i] == f) return i;
    return -1;
}

// The printed amounts, blind to the state of the match; GameState::extras gives the live ones. rec
// is read without a check here, so the id must be valid, as text_of makes sure.
CardExtras Cards::extras(CardId c) {
    const CardRecord& r = rec(c);
    CardExtras x{r.or_, r.marins};
    // The marins column of these two effects holds 0, so their amounts are set here. They have to
    // agree with the limits in GameState::extras, or the printed card and the live one would
    // announce different numbers.
    if (r.eff == Eff::dmg_moral) x.m = 2;  // the chain shot's toll (RAMES_CREW)
    if (r.eff == Eff::emoral_self) x.m = 1;
    return x;
}

// v is the value to show, computed by the caller. full picks the long tip over the short card
// text, and foe picks the wording for a card played by the enemy. The rewriting of lines applies
// to the short text; the tip only gets its numbers and singulars. An invalid id gives an empty
// text.
std::string Cards::text_of(CardId c, std::int64_t v, bool full, bool foe, const TextEx& ex) {
    if (!valid(c)) return {};
    const CardRecord& r = CARDS[c];
    std::string_view src = full ? (foe ? r.foe_tip : r.tip) : (foe ? r.foe_text : r.text);
    // A boarding that takes nothing replaces the whole short text, for both sides, since "+0 or"
    // followed by "-0 or ennemi" would tell the player nothing.
    if (!full && r.eff == Eff::steal && v == 0) return "Rien à piller";

    const CardExtras printed = extras(c);
    // A live amount replaces the printed one even when it is 0; the printed one is used when the
    // caller gave none.
    const std::int64_t o = ex.o.value_or(printed.o);
    const std::int64_t m = ex.m.value_or(printed.m);
    const std::int64_t cond = ex.c;
    const std::string_view counted_text = counted_line(r.id);
    const bool has_counted = !counted_text.empty();
    // The counted line says "dont", so it needs a total larger than the bonus. Coup de grâce
    // against two leaks, with v 9 and c 6, reads "-9 coque ennemie" then "(dont +6 : voies
    // d'eau)". With no bonus, the printed "(+3 par voie d'eau ennemie)" stays.
    const bool counted = !full && cond > 0 && v > cond && has_counted && !ex.cap;

    std::vector<std::string> lines;
    // An empty template still yields one empty line, which is why the later loop tests l.empty()
    // before reading l[0].
    for (std::size_t at = 0;;) {
        const std::size_t nl = src.find('\n', at);
        lines.emplace_back(src.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at));
        if (nl == std::string_view::npos) break;
        at = nl + 1;
    }
    // Removes the leak line when it would have no effect: Fulgade against a ship at its maximum of
    // leaks keeps just its damage line. The conditions in parentheses end with ")" and so survive.
    // This runs before the line count below, which therefore sees the shortened text.
    if (!full && ex.nl)
        std::erase_if(lines, [](const std::string& l) {
            return ends_with(l, "voie d'eau") || ends_with(l, "voie d'eau ennemie");
        });
    // The condition disappears in two cases: an enemy card with a two-digit value and three lines
    // or more, or a bonus whose total was capped, where "dont" would no longer add up. Enemy
    // Pompes with three leaks are worth 1 + 9 = 10 and lose theirs. Dropping wins over counting
    // when both apply.
    const bool drop = !full && ((foe && v >= 10 && lines.size() >= 3) || (cond > 0 && ex.cap && has_counted));
    if (counted || drop) {
        std::vector<std::string> kept;
        for (std::string& l : lines) {
            // The opening parenthesis is what marks a condition, so an effect line in CARDS must
            // not start with one.
            if (l.empty() || l[0] != '(') {
                kept.push_back(std::move(l));
            } else if (!drop) {
                std::string line(counted_text);
                replace_all(line, "{c}", std::to_string(cond));
                // Each leak is worth 3, so a bonus of 3 means a single leak and takes the
                // singular, while 6 keeps "voies d'eau". The other counted lines do not contain
                // those words and are unaffected.
                if (cond <= 3) replace_all(line, "voies d'eau", "voie d'eau");
                kept.push_back(std::move(line));
            }
        }
        lines = std::move(kept);
    }

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) out += '\n';
        out += lines[i];
    }
    const std::array<std::pair<std::string_view, std::int64_t>, 3> nums = {{{"{o}", o}, {"{m}", m}, {"{v}", v}}};
    for (const auto& [field, value] : nums) {
        // The singular must be settled while the field is still in the text, since the pairs are
        // matched behind "{v}" and not behind a digit. With v at 1, "{v} de ses marins désertent"
        // first becomes "{v} de ses marins déserte", then "1 de ses marins déserte". Zero takes
        // the singular as well, as French requires.
        if (value <= 1)
            for (const auto& pair : SINGULAR)
                replace_all(out, std::string(field) + std::string(pair[0]), std::string(field) + std::string(pair[1]));
        replace_all(out, field, std::to_string(value));
    }
    // Tells the player why a repair adds nothing, and works on the finished text, so it has to
    // come after the numbers. The 8 is the length of "+0 coque", so what follows is kept: "+0
    // coque" and "+3 or" become "+0 coque (pleine)" and "+3 or".
    if (!full && !foe && v == 0 && out.starts_with("+0 coque") && !out.starts_with("+0 coque ennemie"))
        out = "+0 coque (pleine)" + out.substr(8);
    return out;
}
