// Snapping to the grid, the guide bars and the face's edges, one axis at a time, and the
// move of a box whose two edges compete.

#include "editor/GuideSnapping.h"

#include <gtest/gtest.h>

namespace {

// A 91 x 55 mm face with a 3 mm bleed: edge lines at 0, 300, 8800 and 9100.
// One pixel per 1/100 mm, the face's corner at pixel 50000, so a pixel reads as its value.
TSnapAxis FineAxis(std::vector<int32_t> guides = {})
{
    // The two far lines are derived: 9100 is the face's far edge, and 9100 - 300 = 8800 its far
    // trim edge.
    return {100000, 100000, 50000, 300, 9100, std::move(guides)};
}

// Ten 1/100 mm per pixel, for the pixel distances of the guide catch.
TSnapAxis CoarseAxis(std::vector<int32_t> guides)
{
    // Pixel 5130 is (5130 - 5000) x 10 = 1300 here, the value that the guide cases start from.
    return {100000, 10000, 5000, 300, 9100, std::move(guides)};
}

struct AxisCase {
    const char* why;
    TSnapAxis axis;
    TSnapSwitches switches;
    int32_t pixel;
    // Expected are the snapped value in 1/100 mm, its pixel, and whether anything caught the
    // point.
    TAxisSnap expected;
};

// The members are the grid switch, the guide switch and the grid step in 1/100 mm.
const TSnapSwitches Grid500{true, false, 500};
const TSnapSwitches GridAndGuides{true, true, 500};
const TSnapSwitches GuidesOnly{false, true, 500};

// Grid points count from the trim edge at 300, not from 0: pixel 51040 is 1040, which is 240 from
// 800 and 260 from 1300. In the row with a step of 30000 the value 49000 is nearest to 60000,
// which lies outside the area and is cut back to 50000. The guide rows at pixel 5130 pin the
// reach: 19 pixels is caught, 20 is not.
const AxisCase kAxisCases[] = {
    {"grid points run 300, 800, 1300: 1040 goes down", FineAxis(), Grid500, 51040, {800, 50800, true}},
    {"and 1060 goes up", FineAxis(), Grid500, 51060, {1300, 51300, true}},
    {"the face's edge 0 is nearer than the grid point 300", FineAxis(), Grid500, 50080, {0, 50000, true}},
    {"equally near the grid point and 0: the grid point", FineAxis(), Grid500, 50150, {300, 50300, true}},
    {"a half step goes away from the trim edge", FineAxis(), Grid500, 51050, {1300, 51300, true}},
    {"on the other side of it too", FineAxis(), Grid500, 49550, {-700, 49300, true}},
    {"the far edge is nearer than the far trim edge", FineAxis(), Grid500, 59000, {9100, 59100, true}},
    {"grid points stop at the virtual area's edge", {100000, 100000, 50000, 0, 9100, {}}, {true, false, 30000},
     99000, {50000, 100000, true}},
    {"a guide strictly nearer than the grid point wins", FineAxis({820}), GridAndGuides, 50815, {820, 50820, true}},
    {"not when the grid point is nearer", FineAxis({820}), GridAndGuides, 50805, {800, 50800, true}},
    {"guides are ignored while their switch is off", FineAxis({820}), Grid500, 50815, {800, 50800, true}},
    {"a step of 0 from a damaged design snaps as the least step", FineAxis(), {true, false, 0}, 50460,
     {500, 50500, true}},
    {"no switch: the point as it is", FineAxis({820}), {false, false, 500}, 50815, {815, 50815, false}},
    {"without the grid the guide 10 pixels away is caught", CoarseAxis({1450, 1400}), GuidesOnly, 5130,
     {1400, 5140, true}},
    {"whatever the order of the list", CoarseAxis({1400, 1450}), GuidesOnly, 5130, {1400, 5140, true}},
    {"a guide 20 pixels away is not caught", CoarseAxis({1500}), GuidesOnly, 5130, {1300, 5130, false}},
    {"19 pixels away it is", CoarseAxis({1490}), GuidesOnly, 5130, {1490, 5149, true}},
    {"the first of two equally near guides", CoarseAxis({1200, 1400}), GuidesOnly, 5130, {1200, 5120, true}},
};

TEST(GuideSnapping, SnapAxisCases)
{
    for (const AxisCase& c : kAxisCases) {
        SCOPED_TRACE(c.why);
        // Pixel and flag are compared along with the value, so a point that nothing catches must
        // also come back at its own pixel.
        EXPECT_EQ(SnapAxis(c.axis, c.switches, c.pixel), c.expected);
    }
}

// The choice changes halfway between neighbouring lines: at 150, 4550 and 8950. The value 8950
// itself, equally far from 8800 and 9100, goes to the lower line. Unlike the guides there is no
// limit on the distance, so -20000 still gives 0.
TEST(GuideSnapping, EdgeCatchTakesTheNearestEdgeLineAtAnyDistance)
{
    struct Case {
        int32_t value;
        int32_t edge;
    } const cases[] = {{-20000, 0}, {140, 0}, {160, 300}, {4549, 300}, {4551, 8800}, {8950, 8800}, {8951, 9100},
                       {40000, 9100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(EdgeCatch(FineAxis(), 50000 + c.value), c.edge);
    }
}

struct EdgesCase {
    const char* why;
    TSnapAxis axis;
    TSnapSwitches switches;
    int32_t before1, before2; // the box's edges before the move
    int32_t rawOffset;        // the move the pointer made
    int32_t offset;           // the move that snapping gives
};

// In the first row the moved edges stand at 1340 and 2640; the nearest grid points are 1300 and
// 2800, so the corrections are -40 and +160. The smaller one applies to the whole box: 340 - 40 =
// 300. In the last row the left edge at 2960 wants +40 for the guide and the right one at 8840
// wants -40 for the trim edge 8800; the tie goes to the right edge, giving 1920.
const EdgesCase kEdgesCases[] = {
    {"the grid: the left edge needs 40, the right one 160", FineAxis(), Grid500, 1000, 2300, 340, 300},
    {"equal corrections go to the second edge", FineAxis(), Grid500, 1000, 2100, -250, -300},
    {"neither edge snaps: the raw move", FineAxis(), {false, false, 500}, 1000, 2300, 37, 37},
    {"a guide catches the left edge, the right one is far from every line", CoarseAxis({3000}), GuidesOnly, 1000,
     4000, 1950, 2000},
    {"the right edge's line needs a smaller correction", CoarseAxis({3000}), GuidesOnly, 1000, 6820, 1960, 1980},
    {"equal corrections: the right edge goes onto its line", CoarseAxis({3000}), GuidesOnly, 1000, 6880, 1960, 1920},
};

TEST(GuideSnapping, SnapEdgesCases)
{
    for (const EdgesCase& c : kEdgesCases) {
        SCOPED_TRACE(c.why);
        // SnapEdges wants the moved edges as pixels but the edges before the move and the offset
        // in 1/100 mm, so only the first two are converted.
        const int32_t p1 = AxisPixel(c.axis, c.before1 + c.rawOffset);
        const int32_t p2 = AxisPixel(c.axis, c.before2 + c.rawOffset);
        EXPECT_EQ(SnapEdges(c.axis, c.switches, p1, p2, c.before1, c.before2, c.rawOffset), c.offset);
    }
}

TEST(GuideSnapping, AnEditorOfNoSizeSnapsNothing)
{
    TSnapAxis axis = FineAxis({820});
    // Without pixels there is no scale to turn a position into a length, so the value is 0 and the
    // pixel comes back untouched.
    axis.Pixels = 0;
    EXPECT_EQ(SnapAxis(axis, GuidesOnly, 10), (TAxisSnap{0, 10, false}));
}

} // namespace
