/*
 * Checks the dotted rounded outlines drawn around people's jets. DrawDottedRoundRect is tested for
 * where its pixels fall: the edge of a right- and bottom-exclusive rectangle, with corner arcs of
 * radius 10 for a 20 x 20 corner size. Further cases cover its three-on, three-off dashes,
 * clipping, reversed and empty rectangles, and an edge carried past 16 bits. SlotPen gives each
 * slot's colour, and World::OutlineRects picks the live controlled jets that DrawOutlines outlines
 * in the work buffer. Surfaces start as kPaper so inked pixels are found by comparing with kInk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "world/outline.h"
#include "world_rig.h"

namespace vorlan {
namespace {

using testing::WorldRig;

// kPaper differs from kInk, so every pixel reads as one or the other.
constexpr Pixel kPaper = Rgb(1, 2, 3);
constexpr Pixel kInk = Rgb(0, 0, 255);

struct Point {
    int x, y;
};

// Lists every kInk pixel, row by row from the top.
std::vector<Point> Inked(const Surface& surface) {
    std::vector<Point> points;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.pixel(x, y) == kInk) points.push_back({x, y});
    return points;
}

// The outline of a jet's cell at (50, 50) on a 300 x 300 surface.
Surface CellOutline() {
    // Right and bottom are exclusive, so a 200-pixel cell at 50 ends at column and row 249.
    Surface surface(300, 300, kPaper);
    DrawDottedRoundRect(surface, 50, 50, 250, 250, 20, 20, kInk);
    return surface;
}

TEST(SlotPen, EachPlayerHasItsColour) {
    const Pixel colours[] = {
        Rgb(0, 0, 255),     Rgb(255, 0, 0),     Rgb(0, 255, 0),   Rgb(255, 255, 0), Rgb(255, 0, 255),
        Rgb(0, 255, 255),   Rgb(255, 255, 255), Rgb(128, 128, 128), Rgb(128, 128, 0), Rgb(0, 128, 128),
    };
    // SlotPen is indexed by ControlledPlane slot: slot 0 is the local user's blue, and partner p
    // uses slot p + 1.
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(SlotPen[slot], colours[slot]) << slot;
}

TEST(DottedRoundRect, LiesOnTheCellsEdgeWithRoundedCorners) {
    const Surface surface = CellOutline();
    for (const Point& p : Inked(surface)) {
        // Nothing may fall outside the rectangle, and a pixel off the edges is allowed only within
        // 10 pixels of two sides at once, that is, in a corner square.
        ASSERT_TRUE(p.x >= 50 && p.x <= 249 && p.y >= 50 && p.y <= 249) << p.x << ", " << p.y;
        const bool onEdge = p.x == 50 || p.x == 249 || p.y == 50 || p.y == 249;
        ASSERT_TRUE(onEdge || (std::min(p.x - 50, 249 - p.x) < 10 && std::min(p.y - 50, 249 - p.y) < 10))
            << p.x << ", " << p.y;
        // In a corner square a pixel lies on the quarter circle of radius 10.
        const int cx = p.x < 150 ? 60 : 239, cy = p.y < 150 ? 60 : 239;
        // The corner squares span 50..59 and 240..249, with the arc centres 10 pixels in, at 60
        // and 239.
        const bool inCorner = (p.x < 60 || p.x > 239) && (p.y < 60 || p.y > 239);
        if (inCorner) {
            // The 0.75-pixel tolerance allows for the arc being rasterized.
            EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), 10, 0.75) << p.x << ", " << p.y;
        }
    }
    // The rectangle's own corner pixels and (52, 52) lie outside the arc, and the middle is left
    // unfilled.
    for (const Point& corner : {Point{50, 50}, Point{249, 50}, Point{50, 249}, Point{249, 249}, Point{52, 52}})
        EXPECT_EQ(surface.pixel(corner.x, corner.y), kPaper) << corner.x << ", " << corner.y;
    EXPECT_EQ(surface.pixel(150, 150), kPaper);  // not filled
}

// The straight part of the top edge runs 61..238 with its dashes starting at 61: 61..63 inked,
// 64..66 blank, and so on.
TEST(DottedRoundRect, RunsThreePixelsOnThreeOffAlongEachEdge) {
    const Surface surface = CellOutline();
    // The top edge between the corners starts the pattern; the other edges carry it on.
    for (int x = 61; x <= 238; ++x) EXPECT_EQ(surface.pixel(x, 50) == kInk, (x - 61) % 6 < 3) << x;
    struct Edge {
        int fixed;  // the row of a horizontal edge, the column of a vertical one
        bool vertical;
    };
    // The other edges may begin mid-dash, so only the period of 6, three inked pixels per period
    // and a longest run of 3 are checked.
    for (const Edge& edge : {Edge{249, false}, Edge{50, true}, Edge{249, true}}) {
        auto ink = [&](int at) {
            return (edge.vertical ? surface.pixel(edge.fixed, at) : surface.pixel(at, edge.fixed)) == kInk;
        };
        int inkedInPeriod = 0;
        for (int at = 61; at < 67; ++at) inkedInPeriod += ink(at);
        EXPECT_EQ(inkedInPeriod, 3);
        for (int at = 61; at + 6 <= 238; ++at) EXPECT_EQ(ink(at), ink(at + 6)) << at;
        int run = 0, longest = 0;
        for (int at = 61; at <= 238; ++at) longest = std::max(longest, run = ink(at) ? run + 1 : 0);
        EXPECT_EQ(longest, 3);
    }
}

// Drawing the outline shifted by (dx, dy) into a smaller surface must give exactly that crop of
// the full drawing, so clipping neither moves the arcs nor restarts the dashes.
TEST(DottedRoundRect, ClippingCutsTheSameOutlineOut) {
    Surface large(500, 500, kPaper);
    DrawDottedRoundRect(large, 100, 100, 300, 300, 20, 20, kInk);
    for (const auto& [dx, dy] : {std::pair{200, 200}, std::pair{0, 150}, std::pair{250, -50}, std::pair{-40, 290}}) {
        Surface small(300, 200, kPaper);
        DrawDottedRoundRect(small, 100 - dx, 100 - dy, 300 - dx, 300 - dy, 20, 20, kInk);
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x)
                ASSERT_EQ(small.pixel(x, y), large.pixel(x + dx, y + dy) == kInk ? kInk : kPaper)
                    << x << ", " << y << " shifted " << dx << ", " << dy;
    }
}

TEST(DottedRoundRect, TakesAReversedRectangleTheOtherWayRound) {
    Surface reversed(300, 300, kPaper);
    DrawDottedRoundRect(reversed, 250, 250, 50, 50, 20, 20, kInk);
    EXPECT_EQ(reversed, CellOutline());
}

// A rectangle of zero width or zero height draws nothing, while one narrower than its corners is
// still drawn and stays inside it.
TEST(DottedRoundRect, DrawsNothingForAnEmptyRectangleAndStaysInsideATinyOne) {
    Surface surface(20, 20, kPaper);
    DrawDottedRoundRect(surface, 5, 5, 5, 15, 20, 20, kInk);
    DrawDottedRoundRect(surface, 5, 5, 15, 5, 20, 20, kInk);
    EXPECT_EQ(surface, Surface(20, 20, kPaper));
    DrawDottedRoundRect(surface, 2, 2, 8, 8, 20, 20, kInk);  // corners wider than the rectangle
    for (const Point& p : Inked(surface))
        EXPECT_TRUE(p.x >= 2 && p.x < 8 && p.y >= 2 && p.y < 8) << p.x << ", " << p.y;
    EXPECT_FALSE(Inked(surface).empty());
}

TEST(DottedRoundRect, AWrappedSixteenBitEdgeSpansTheWholeScreen) {
    // A jet at X = 32700: its right edge, 32900 as a 16-bit sum, is -32636.
    Surface surface(1024, 768, kPaper);
    // Taken the other way round, the pair spans -32636 to 32699, so both vertical edges fall off
    // the surface and only rows 300 and 499 show.
    DrawDottedRoundRect(surface, 32700, 300, -32636, 500, 20, 20, kInk);
    for (const Point& p : Inked(surface)) EXPECT_TRUE(p.y == 300 || p.y == 499) << p.x << ", " << p.y;
    for (int y : {300, 499}) {
        int inked = 0, run = 0, longest = 0;
        for (int x = 0; x < 1024; ++x) {
            const bool ink = surface.pixel(x, y) == kInk;
            inked += ink;
            run = ink ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        // Three on and three off ink about half of 1024 columns; the slack lets the row start
        // anywhere in the pattern.
        EXPECT_GE(inked, 511) << y;  // half of the row, dotted across the whole screen
        EXPECT_LE(inked, 513) << y;
        EXPECT_EQ(longest, 3) << y;
    }
}

// Only slots naming an existing live jet give a rectangle, drawn in that slot's pen. Right and
// bottom are X + 200 and Y + 200 as 16-bit sums, so 32700 + 200 wraps to -32636.
TEST(Outlines, AreTheCellsOfThePlayersLiveJetsInTheirSlotColours) {
    WorldRig rig;
    rig.TouchAll();
    rig.Put(2, 10, 20, 3, kLocalUserJet);
    rig.Put(5, 300, 400, 0, 0);
    rig.Put(7, 32700, -32768, 0, 8);
    rig.Put(1, 0, 0, 0, 3).IsDead = 4;
    rig.world.ControlledPlane[0] = 2;
    rig.world.ControlledPlane[1] = 5;    // partner 0: red
    rig.world.ControlledPlane[9] = 7;    // partner 8: teal
    rig.world.ControlledPlane[4] = 1;    // dead: none
    rig.world.ControlledPlane[5] = 12;   // names no jet: none
    // A fractional slot value gives no rectangle either.
    rig.world.ControlledPlane[6] = 9.6f;
    const std::vector<OutlineRect> expected = {
        {10, 20, 210, 220, Rgb(0, 0, 255)},
        {300, 400, 500, 600, Rgb(255, 0, 0)},
        {32700, -32768, -32636, -32568, Rgb(0, 128, 128)},  // 16-bit sums
    };
    EXPECT_EQ(rig.world.OutlineRects(), expected);
}

TEST(Outlines, AreDrawnIntoTheWorkBuffer) {
    WorldRig rig;
    rig.TouchAll();
    rig.Put(5, 300, 400, 0, 0);
    rig.world.ControlledPlane[1] = 5;
    rig.world.DrawOutlines();
    Surface expected(1024, 768);
    DrawDottedRoundRect(expected, 300, 400, 500, 600, 20, 20, Rgb(255, 0, 0));
    EXPECT_EQ(rig.work, expected);
    // As 61 is for a cell at 50, 311 is the first column past the top-left corner for a cell at
    // 300.
    EXPECT_EQ(rig.work.pixel(311, 400), Rgb(255, 0, 0));  // the first dot of the top edge
}

}  // namespace
}  // namespace vorlan
