// shot chart OUT.png [SCALE]: the campaign's sea chart with its eight
// places, routes and ship; below it the story's narrower route chart with
// islets, and the round compass dark, partly and fully lit.
#include <array>

#include "art/canvas.h"
#include "art/menu_art.h"
#include "art/sea_chart.h"
#include "commands.h"

int cmd_chart(std::span<char* const> args) {
    if (args.size() != 1 && args.size() != 2) return shot_fail("usage: shot chart OUT.png [SCALE]");
    long scale = 2;
    if (args.size() == 2 && !shot_number(args[1], 1, 16, scale))
        return shot_fail("bad scale (1 to 16): %s", args[1]);
    Image img(640, 530, Rgba8::of(Color::rgb(0x1e1a26)));
    Canvas c(img);
    const Rect camp{6, 6, 462, 250};
    SeaChart::chart(c, camp, 0, "Mer des Huit Escales");
    // The campaign's stops, as its screen lays them on the chart.
    static constexpr std::array<Vec2, 8> STOPS = {
        {{96, 186}, {150, 132}, {222, 82}, {310, 120}, {392, 74}, {470, 132}, {540, 92}, {580, 178}}};
    std::array<Vec2, 8> at{};
    for (size_t i = 0; i < STOPS.size(); ++i)
        at[i] = {std::floor(camp.x + 14 + STOPS[i].x * 0.74), std::floor(camp.y + STOPS[i].y)};
    for (size_t i = 0; i + 1 < at.size(); ++i) SeaChart::dotted(c, at[i], at[i + 1], MenuArt::CHART_INK, i < 3);
    for (size_t i = 0; i < at.size(); ++i) SeaChart::place(c, static_cast<int64_t>(i), at[i]);
    SeaChart::chart_ship(c, {at[3].x, at[3].y - 12}, 0);
    // The story's route chart beside its compass.
    const Rect story{6, 270, 300, 250};
    SeaChart::chart(c, story, 0, "Route de la Zazirizo Ruzuz");
    const std::array<Vec2, 5> route = {{{40, 470}, {90, 420}, {150, 440}, {210, 380}, {260, 330}}};
    for (size_t i = 0; i + 1 < route.size(); ++i) SeaChart::dotted(c, route[i], route[i + 1], MenuArt::CHART_INK, i < 2);
    for (size_t i = 0; i < route.size(); ++i) SeaChart::islet(c, static_cast<int64_t>(i), route[i]);
    SeaChart::chart_ship(c, route[2], 0.7);
    for (int n = 0; n < 3; ++n) {
        const int cx = 360 + 70 * n, cy = 320, have = n * 4 - (n == 1);
        SeaChart::compass(c, cx, cy, have, 0.4);
    }
    // The places and islands one by one, on paper.
    MenuArt::paper_sheet(c, {330, 370, 300, 150}, 3);
    for (int i = 0; i < 8; ++i) SeaChart::place(c, i, {350.0 + 36 * (i % 4) + 12, 400.0 + 50 * (i / 4)});
    for (int k = 0; k < 4; ++k) SeaChart::islet(c, k, {350.0 + 36 * k + 12, 500});
    return shot_write(img, args[0], static_cast<int>(scale));
}
