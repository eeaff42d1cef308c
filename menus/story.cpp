// The story voyage's screens: its route chart, its pages and its bar.
#include "game/main.h"

void Main::_draw_story() {}
void Main::_story_update(double) {}
void Main::_start_story() {}
bool Main::_story_fleeing() const { return false; }
std::vector<std::string> Main::_story_note_of(std::span<const std::string> news) const {
    return {news.begin(), news.end()};
}
void Main::_draw_story_end(const Rect&, double, double) {}
std::string Main::_story_stop_tip(int) const { return {}; }
