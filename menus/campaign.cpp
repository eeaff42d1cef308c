// The campaign chart: the eight stops, the selected captain's sheet and the
// campaign ship.
#include "game/main.h"

void Main::_draw_campaign() {}
Vec2 Main::_stop_pos(int, const Rect& chart) const { return {chart.x, chart.y}; }
std::string Main::_spoils_line(int) const { return {}; }
bool Main::_camp_ship_free() const { return settings.camp_done == 0; }
void Main::_camp_reset() {}
