// The hand of cards along the bottom strip, the card tooltip and the
// message line above the hand.
#include "game/main.h"

void Main::_draw_hand() {}
void Main::_draw_card_tip() {}
void Main::_draw_message() {}
