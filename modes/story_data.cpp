// The story's people, allies, stops, endings, shop, rumours, allies' lines,
// memories and the names of rebuilt ships.
#include "modes/story.h"

// These rows are found by key, not by position: person() returns nullptr for an id without a row,
// and foes named by a "camp:<n>" key have none here. The last braces list extra cards as id and
// count, so Rosalba's one entry is worth 2 cards while Vauclair's three entries are worth 3. Three
// entries also fill StoryFoe::deck, whose unused slots are marked by an empty id. Bastien, Mélie
// and Rosalba appear again in ALLIES under the same keys and portraits; keep both tables in step.
const std::array<StoryPerson, 7> Story::PEOPLE = {{
    {"bastien", "Bastien", 8, "La Bourrasque", 3, 2, 2, 0, 1, {{{"abordage", 1}}}},
    {"melie", "Mélie", 9, "L'Étoile du Berger", 2, 3, 4, 2, 3, {{{"gaffe", 1}}}},
    {"grappin", "Grappin", 10, "Le Croc", 3, 1, 5, 1, 0, {{{"abordage", 1}, {"rhum", 1}}}},
    {"corbel", "Le lieutenant Corbel", 11, "La Vigilante", 1, 0, 0, 0, 2, {{{"mitraille", 1}}}},
    {"geolier", "Le geôlier Massue", 12, "Le Ponton noir", 0, 1, 0, 3, 0, {{{"tireurs", 1}}}},
    {"rosalba", "Rosalba", 13, "Le Requiem", 1, 1, 3, 3, 4, {{{"chanson", 2}}}},
    {"vauclair", "Le gouverneur Vauclair", 14, "Le Souverain", 0, 0, 0, 0, 5,
     {{{"fulgade", 1}, {"rouges", 1}, {"filets", 1}}}},
}};

// The effect sentence is plain text that repeats the numbers after it (gold, crew, hull, then
// extra cards), so change both together. Anis has only zeros because her repair comes after a
// fight, not at its start; her "+6" matches DOCTOR_REPAIR. With all seven aboard the rows add up
// to 4 gold, 3 crew, 3 hull and 2 + 2 + 1 + 2 = 7 cards in four deck entries, which fit the eight
// slots of StoryBonus::deck. Mélie's portrait, 9, is also what ally_portrait() gives for an
// unknown id.
const std::array<StoryAlly, 7> Story::ALLIES = {{
    {"melie", "Mélie", "ton amie d'enfance, navigatrice", "+4 or au départ de chaque combat.", 4, 0, 0, {}, 9},
    {"louis", "Gros-Louis", "cuisinier du Chaudron flottant", "+3 marins au départ de chaque combat.", 0, 3, 0, {},
     15},
    {"anis", "Anis", "le médecin du Bon-Secours", "+6 coque après chaque combat.", 0, 0, 0, {}, 16},
    {"bastien", "Bastien", "ton rival d'enfance, bretteur", "deux Abordages en plus dans ton paquet.", 0, 0, 0,
     {"abordage", 2}, 8},
    {"tonnerre", "Tonnerre", "canonnier, déserteur de la Compagnie", "deux Fulgades en plus dans ton paquet.", 0, 0,
     0, {"fulgade", 2}, 17},
    {"clou", "Maître Clou", "charpentier du port franc", "+3 coque au départ et un Charpentier en plus.", 0, 0, 3,
     {"charpentier", 1}, 18},
    {"rosalba", "Rosalba", "violoniste du navire fantôme", "deux Chansons en plus dans ton paquet.", 0, 0, 0,
     {"chanson", 2}, 13},
}};

// In each stop the first three choices need nobody and the fourth names an id from ALLIES, so
// there are three open choices even with no ally aboard. A choice is identified by its index in
// this table, which StoryStopOffer carries and choose_stop() takes; reordering choices therefore
// changes what an index means. An effect names only the fields it changes, in the order the struct
// declares them, as designated initializers require; an empty effect, as in "Passer ton chemin",
// changes nothing. Elegance is the only value that a choice lowers.
const std::array<StoryStop, 8> Story::STOPS = {{
    {"or_margot",
     "Le soir à l'anse",
     "Le soir tombe sur l'anse. Les pêcheurs allument leurs feux sur la grève.",
     {{{"Réparer le navire", {.coque = 6}, {}},
       {"Payer l'équipage", {.moral = 3}, {}},
       {"Aider les pêcheurs", {.elegance = 2}, {}},
       {"Mélie : la route des étoiles", {.coque = 6, .elegance = 1}, "melie"}}}},
    {"festin",
     "Le festin de Gros-Louis",
     "Gros-Louis a sorti ses marmites. Que faire des provisions de l'auberge ?",
     {{{"Tout l'équipage", {.moral = 2}, {}},
       {"Vendre les provisions", {.gold = 5}, {}},
       {"Recueillir des naufragés", {.elegance = 1}, {}},
       {"Gros-Louis : un festin de roi", {.moral = 3, .elegance = 1}, "louis"}}}},
    {"naufrage",
     "Un naufragé",
     "Un naufragé dérive sur une planche et agite les bras vers toi.",
     {{{"Le repêcher", {.moral = 1, .elegance = 1}, {}},
       {"Passer ton chemin", {}, {}},
       {"Le dépouiller", {.gold = 5, .elegance = -2}, {}},
       {"Gros-Louis : le nourrir", {.moral = 2, .elegance = 1}, "louis"}}}},
    {"cloche",
     "La cloche",
     "La cloche de Sœur Calfate sonne le soir. Elle t'ouvre son chantier.",
     {{{"Prier avec elle", {.elegance = 1}, {}},
       {"Réparer à son chantier", {.coque = 6}, {}},
       {"Prendre ses novices à bord", {.moral = 3}, {}},
       {"Anis : soigner les novices", {.coque = 4, .moral = 3}, "anis"}}}},
    {"grace",
     "La grâce du gouverneur",
     "Un messager de Vauclair t'offre la grâce du gouverneur, contre tes aiguilles.",
     {{{"Refuser", {.elegance = 1}, {}},
       {"Feindre, et filer", {.gold = 5}, {}},
       {"Négocier un sauf-conduit", {.coque = 6, .elegance = -1}, {}},
       {"Bastien : leurs secrets", {.coque = 6, .gold = 5}, "bastien"}}}},
    {"poudre",
     "La poudre du ponton",
     "Des barils de poudre flottent autour du ponton. Que faire de cette aubaine ?",
     {{{"La vendre au port", {.gold = 5}, {}},
       {"Les jeter à la mer", {.elegance = 1}, {}},
       {"Repêcher des planches", {.coque = 6}, {}},
       {"Tonnerre : charger les canons", {.gold = 8}, "tonnerre"}}}},
    {"veille",
     "La veille de l'Œil",
     "Demain, l'Œil de la Tempête. Ce soir, l'équipage attend tes ordres.",
     {{{"Une fête à bord", {.moral = 3}, {}},
       {"Réparer toute la nuit", {.coque = 8}, {}},
       {"Écrire au village", {.elegance = 1}, {}},
       {"Maître Clou : renforcer la coque", {.coque_full = true}, "clou"}}}},
    {"seuil",
     "Le seuil de l'Œil",
     "Le vent tombe au seuil de l'Œil. Au loin, la tempête gronde sans fin.",
     {{{"Saluer la mémoire d'Isabeau", {.elegance = 1}, {}},
       {"Jeter le superflu à la mer", {.coque = 6}, {}},
       {"Distribuer le rhum", {.moral = 3}, {}},
       {"Rosalba : jouer pour Isabeau", {.elegance = 2}, "rosalba"}}}},
}};

// The texts assume different results: in "brisee" Vauclair is beaten but needles are lacking,
// while in "large" he keeps his place and the player survives. An ending must therefore not be
// shown for a result its text contradicts. Adjacent literals are joined as they stand, so the
// space closing each piece is needed between the words.
const std::array<StoryEnding, 4> Story::ENDINGS = {{
    {"maitre", "Maître des mers",
     "La boussole d'Isabeau s'ouvre et montre mille routes inconnues. Tu partages ses cartes avec tous les "
     "marins : la mer est à chacun."},
    {"noire", "La légende noire",
     "La boussole s'ouvre sur le trésor d'Isabeau. Tu le gardes, sans partage, et ton nom fait trembler tous les "
     "ports de l'archipel."},
    {"brisee", "La boussole brisée",
     "Vauclair est vaincu, mais la boussole reste muette : il lui manque trop d'aiguilles. Le trésor d'Isabeau dort "
     "encore dans l'Œil."},
    {"large", "Le grand large",
     "L'Œil de la Tempête te rejette vers le large. Vauclair garde la place, mais tu vis encore, et ton histoire "
     "n'est pas finie."},
}};

// The rows hold an effect only as words, so what buying does must be kept equal to them by hand.
// The 30 promised by "radouber" is COQUE_MAX; a new maximum would make that text wrong.
const std::array<StoryShopItem, 2> Story::SHOP = {{
    {"radouber", "Radouber", 15, "ta coque revient à 30"},
    {"recruter", "Recruter", 10, "+3 marins"},
}};

// Rows run from the worst reputation to the best with rising thresholds, and this order must be
// kept. Read as lower bounds, the row at 4 covers scores 4 to 7 and the one at 8 covers 8 to 14;
// -99 serves as a floor for very low scores. The top threshold, 22, equals NOBLE_ELEGANCE.
const std::array<StoryRumor, 7> Story::RUMORS = {{
    {-99, "On dit que tu pilles même les naufragés."},
    {-2, "Les marins crachent en entendant ton nom."},
    {0, "Ton nom ne fait ni chaud ni froid aux marins."},
    {4, "On parle de toi dans les tavernes du port."},
    {8, "Les marins boivent à tes prises audacieuses."},
    {15, "On chante tes exploits sur tous les quais."},
    {22, "On dit que la mer elle-même t'obéit."},
}};

// The position of a line gives its subject, the same for every ally: a needle, the Compagnie, a
// fight in general, then the Œil. Swapping two lines would make an ally speak of a needle or of
// the Œil in the wrong chapter. The ids are those of ALLIES.
const std::array<StoryAllyLines, 7> Story::ALLY_LINES = {{
    {"melie",
     {"Les étoiles mènent à cette aiguille. Suis-moi.", "La Compagnie navigue sans jamais lever les yeux.",
      "Vent arrière, on les prend par le travers !", "Toutes les étoiles pointent vers l'Œil. On y est."}},
    {"louis",
     {"Une aiguille ? Parfait pour mes brochettes !", "La Compagnie, je la ferai mijoter à feu doux.",
      "Battez-vous bien, la soupe sera chaude après.", "Ce soir, festin de roi ou soupe de poissons !"}},
    {"anis",
     {"Prends l'aiguille, je recoudrai les blessés.", "La Compagnie soigne ses profits, pas ses gens.",
      "Évite les éclats, il me reste peu de bandages.", "Quoi qu'il arrive, je serai là pour recoudre."}},
    {"bastien",
     {"Cette aiguille, je la décroche à la pointe de l'épée !",
      "La Compagnie m'a chassé jusqu'au détroit. À mon tour !",
      "À l'abordage ! Ma rapière s'ennuie.", "Comme aux Merles : toi et moi, côte à côte."}},
    {"tonnerre",
     {"Je vise la coque, toi, tu prends l'aiguille.", "Mes anciens chefs ! Je leur dois une salve.",
      "Poudre sèche, mèche allumée. Feu à volonté !", "J'ai gardé mes plus belles fulgades pour ce jour !"}},
    {"clou",
     {"Une aiguille vaut bien quelques planches.", "Leurs frégates ? Du bois de mauvaise qualité.",
      "Frappe fort, je recloue tout derrière toi.", "La coque tiendra. Je l'ai juré sur mon marteau."}},
    {"rosalba",
     {"Isabeau aimait cette aiguille. Va la chercher.", "La Compagnie n'a jamais su danser.",
      "Je jouerai un air d'abordage, rien que pour toi.", "Isabeau, écoute : voici ton dernier air."}},
}};

// Short forms that fill the "%s" of MEMORY: "Le lieutenant Corbel" becomes "Corbel", giving
// "Corbel n'a pas oublié sa défaite contre toi." Keys are foe keys, so people and "camp:<n>"
// captains are mixed. Bastien, Mélie, Rosalba and Vauclair have no row.
const std::array<StoryMemoryName, 7> Story::MEMORY_NAMES = {{
    {"grappin", "Grappin"},
    {"corbel", "Corbel"},
    {"geolier", "Massue"},
    {"camp:0", "Margot"},
    {"camp:1", "Le Borgne"},
    {"camp:2", "Ondine"},
    {"camp:6", "La Veuve"},
}};

// The order matches the outcome arrays of Story: foe sunk, foe beaten otherwise, player beaten,
// player sunk. The third text speaks of a lost purse, in line with the -5 at the same place in
// TRESOR_GAIN. The name opens the sentence, so it must begin with a capital.
const StoryOutTexts Story::MEMORY = {
    "%s a renfloué son navire et t'en veut encore.",
    "%s n'a pas oublié sa défaite contre toi.",
    "%s garde encore ta bourse, et s'en vante.",
    "%s se souvient de t'avoir envoyé par le fond.",
};

// Story draws no random number, so reordering these names can change the one a given state yields.
// A forgotten comma would still compile: two names would merge and the tenth entry would be left
// empty.
const std::array<std::string_view, 10> Story::WRECK_NAMES = {
    "La Rapiécée", "La Seconde Chance", "La Vieille Gabare", "Le Radeau Têtu",      "La Revenante",
    "Le Phénix des Merles", "La Tenace", "Le Bouchon",        "La Têtue des Merles", "L'Increvable",
};

// The second paragraph is two literals joined without a comma; a comma there would make four
// entries for an array of three and fail to compile. Its "sept aiguilles" must agree with
// N_NEEDLES.
const std::array<std::string_view, 3> Story::START_PAGE = {
    "Il y a vingt ans, Isabeau la Marée, la plus grande capitaine des mers, a disparu dans l'Œil de la Tempête.",
    "Elle avait brisé sa boussole d'or en sept aiguilles, confiées à sept capitaines. Réunies, elles mènent à son "
    "trésor.",
    "Toi, tu as grandi sur l'île aux Merles, avec un vieux navire, une carte déchirée et un rêve.",
};
