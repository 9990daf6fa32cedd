// Where dropped or pasted objects land: centred on the point, inside the face.

#include "editor/DropPlacement.h"

#include <gtest/gtest.h>

namespace {

// The face is 9100 wide and 5500 high, with its corner at 0, 0.
const TPoint kDropFace{9100, 5500};

// The natural size matters only when hasNatural is set; otherwise a null pointer is passed and the
// shape's own proportions count.
struct ShapeCase {
    const char* why;
    TPoint point;
    TPoint size;
    bool hasNatural;
    TPoint natural;
    TRect frame;
};

// For the shape 12000 wide, the width becomes 9100 and the height 1000 * 9100 / 12000 = 758,
// centred on 2000 as 1621 to 2379. With a natural size the result fits inside the asked size: 100
// x 300 in 2000 x 1000 gives 333 x 1000. In the rounding row 1001 / 2 = 500.5 becomes 500.
const ShapeCase kShapeCases[] = {
    {"centred on the point", {4000, 2000}, {2000, 1000}, false, {}, {3000, 1500, 5000, 2500}},
    {"pushed back from the far edges", {8800, 5400}, {2000, 1000}, false, {}, {7100, 4500, 9100, 5500}},
    {"pushed back from the corner", {200, 100}, {2000, 1000}, false, {}, {0, 0, 2000, 1000}},
    {"wider than the face: made smaller to fit, in proportion", {4000, 2000}, {12000, 1000}, false, {},
     {0, 1621, 9100, 2379}},
    {"a picture higher than the face: fitted, keeping its aspect", {4000, 2000}, {6000, 6000}, true, {1, 1},
     {1250, 0, 6750, 5500}},
    {"a wide picture keeps its aspect: the height shrinks", {4000, 2000}, {2000, 1000}, true, {400, 100},
     {3000, 1750, 5000, 2250}},
    {"a tall picture: the width shrinks", {4000, 2000}, {2000, 1000}, true, {100, 300}, {3834, 1500, 4167, 2500}},
    {"the aspect rounds halves to even", {4000, 2000}, {1001, 1000}, true, {2, 1}, {3500, 1750, 4501, 2250}},
    {"a natural size of 0 has no aspect to keep", {4000, 2000}, {2000, 1000}, true, {0, 100},
     {3000, 1500, 5000, 2500}},
};

TEST(DropPlacement, ShapeCases)
{
    for (const ShapeCase& c : kShapeCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PlaceDroppedShape(c.point, kDropFace, c.size, c.hasNatural ? &c.natural : nullptr), c.frame);
    }
}

// A list is only moved, not resized, so the answer is an offset. The first box has its middle at
// 600, 350, so reaching 4000, 2000 takes 3400, 1650. In the last case the box is 10000 wide and
// cannot fit, so -500 is moved to 0.
TEST(DropPlacement, ListCases)
{
    struct Case {
        const char* why;
        TPoint point;
        TRect box;
        TPoint delta;
    } const cases[] = {
        {"centred on the point", {4000, 2000}, {100, 100, 1100, 600}, {3400, 1650}},
        {"inside the far edges", {9000, 5400}, {0, 0, 1000, 500}, {8100, 5000}},
        {"wider than the face: its left edge at 0", {4000, 2000}, {-500, 0, 9500, 500}, {500, 1750}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PlaceDroppedList(c.point, c.box, kDropFace), c.delta);
    }
}

} // namespace
