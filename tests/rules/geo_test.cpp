/*
 * Checks the drawing geometry with fixed numbers: ship-frame points go through to_screen, which
 * mirrors side 1 and shifts by position and sink.
 */
#include <gtest/gtest.h>

#include "rules/geo.h"

TEST(Geo, ScreenPlacement) {
    EXPECT_EQ(Geo::to_screen(1, 4, {10, -5}), (Geo::Point{470, 209}));
    EXPECT_EQ(Geo::to_screen(0, 4, {10, -5}), (Geo::Point{170, 209}));
    // A sinking ship goes down: the sink adds to y on both sides.
    EXPECT_EQ(Geo::to_screen(0, 4, {10, -5}, 6), (Geo::Point{170, 215}));
    // Side 1 subtracts the local x: 312 + 56 = 368.
    EXPECT_EQ(Geo::to_screen(1, -3, {-56, 0}, 2.5), (Geo::Point{368, 216.5}));
    EXPECT_DOUBLE_EQ(Geo::bow_x(0, 4), 216);
    EXPECT_DOUBLE_EQ(Geo::bow_x(1, 4), 424);
    EXPECT_DOUBLE_EQ(Geo::ship_cx(0, -3), 328);
    EXPECT_DOUBLE_EQ(Geo::ship_cx(1, -3), 312);
    EXPECT_DOUBLE_EQ(Geo::ship_cx(0, 4), 160);
    EXPECT_DOUBLE_EQ(Geo::ship_cx(1, 4), 480);
}

TEST(Geo, ShipFrame) {
    EXPECT_DOUBLE_EQ(Geo::cell_lx(0), -49);
    EXPECT_DOUBLE_EQ(Geo::cell_lx(7), 49);
    EXPECT_EQ(Geo::port_local(1, 3), (Geo::Point{-7, -13}));
    EXPECT_DOUBLE_EQ(Geo::mast_top(1), -136);
    EXPECT_DOUBLE_EQ(Geo::mast_top(1, true), -78);
    EXPECT_EQ(Geo::sail_rect(1, 0), (Geo::Rect{-26, -62, 40, 29}));
    EXPECT_EQ(Geo::sail_rect(1, 2), (Geo::Rect{-19, -126, 26, 29}));
    // The flag raises the top by 6 and adds 6 to the height, so the lower edge stays at -33.
    EXPECT_EQ(Geo::sail_rect(1, 0, true), (Geo::Rect{-26, -68, 40, 35}));
}
