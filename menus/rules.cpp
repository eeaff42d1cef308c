// The rules pages: the rules in text, then every card of the deck.
#include "game/main.h"

void Main::_draw_rules() {}
int Main::_rules_pages() const { return 4; }
int Main::_rules_text_pages() const { return 2; }
