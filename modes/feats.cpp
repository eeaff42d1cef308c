/*
 * Keeps the table of feats and works out which of them a finished match deserves. The caller
 * reduces the match to a FeatMatch and adds what it knows of the mode in a FeatContext; earned()
 * tests the two against fixed thresholds and returns ids. The ids it writes must match those in
 * LIST, because known() and name_of() look them up there. No state is kept, so the caller must
 * drop the feats already owned.
 */
#include "modes/feats.h"

#include <algorithm>

#include "modes/campaign.h"
#include "modes/story_state.h"

const std::array<Feat, 16> Feats::LIST = {{
    {"victoire", "Premier sang", "Gagne une partie."},
    {"butin", "Coffre plein", "Gagne au butin : 50 or gardés un tour."},
    {"coule", "Par le fond", "Gagne en coulant l'ennemi."},
    {"intact", "Coque solide", "Gagne avec ta coque à 25 ou plus."},
    {"eclair", "Éclair", "Gagne en 8 tours ou moins."},
    {"triangle", "Maître du triangle", "Joue 10 contres dans une partie gagnée."},
    {"ecumeur", "Écumeur", "Pille 15 or dans une même partie."},
    {"pavois", "Grand pavois", "Gagne après avoir hissé deux pavillons différents."},
    {"defi", "Défi relevé", "Gagne un défi du jour."},
    {"serie", "Fidèle au poste", "Gagne le défi du jour trois jours de suite."},
    {"difficile", "Sans peur", "Gagne un duel contre l'adversaire Difficile."},
    {"haute_mer", "Haute mer", "Prends une escale où l'adversaire est Difficile."},
    {"campagne", "La mer est à toi", "Finis la campagne."},
    {"tempetes", "Roi des tempêtes", "Finis la campagne des tempêtes."},
    {"aiguilles", "Les sept aiguilles", "Réunis les sept aiguilles d'Isabeau, en Histoire."},
    {"maitre", "Maître des mers", "Finis l'Histoire sur sa plus belle fin."},
}};

std::vector<std::string> Feats::ids() {
    std::vector<std::string> out;
    out.reserve(LIST.size());
    for (const Feat& f : LIST) out.emplace_back(f.id);
    return out;
}

bool Feats::known(std::string_view id) {
    return std::any_of(LIST.begin(), LIST.end(), [&](const Feat& f) { return f.id == id; });
}

// An unknown id comes back as its own text, so the caller still has something to show.
std::string Feats::name_of(std::string_view id) {
    for (const Feat& f : LIST) {
        if (f.id == id) return std::string(f.name);
    }
    return std::string(id);
}

std::vector<std::string> Feats::earned(const FeatMatch& m, const FeatContext& ctx) {
    std::vector<std::string> out;
    if (ctx.win) {
        out.emplace_back("victoire");
        if (m.end_reason == "butin") out.emplace_back("butin");
        if (m.end_reason == "coule") out.emplace_back("coule");
        if (m.coque >= 25) out.emplace_back("intact");
        // The clock counts half-turns: 14 and 15 both give turn 8 and earn the feat, 16 gives turn
        // 9 and does not.
        if (m.clock / 2 + 1 <= 8) out.emplace_back("eclair");
        if (m.counters >= 10) out.emplace_back("triangle");
        // Counts distinct flags, not hoistings: flags 5 (bits 1 and 4) gives 2, flags 4 gives 1.
        const int raised = ((m.flags & 1) ? 1 : 0) + ((m.flags & 2) ? 1 : 0) + ((m.flags & 4) ? 1 : 0);
        if (raised >= 2) out.emplace_back("pavois");
        if (ctx.kind == "defi") {
            out.emplace_back("defi");
            if (ctx.streak >= 3) out.emplace_back("serie");
        }
        if (ctx.kind == "duel" && ctx.level >= 2) out.emplace_back("difficile");
        if (ctx.kind == "campagne" && ctx.level >= 2) out.emplace_back("haute_mer");
        if (ctx.kind == "campagne" && ctx.camp_index == Campaign::count() - 1) {
            out.emplace_back("campagne");
            if (ctx.camp_round >= 2) out.emplace_back("tempetes");
        }
    }
    // Outside the win block, so plunder counts in a lost match too.
    if (m.stolen >= 15) out.emplace_back("ecumeur");
    // The story feats read the state after the outcome and do not ask for a win themselves.
    if (ctx.kind == "histoire" && ctx.story != nullptr) {
        if (ctx.story->needles >= 7) out.emplace_back("aiguilles");
        if (ctx.story->ending == "maitre") out.emplace_back("maitre");
    }
    return out;
}
