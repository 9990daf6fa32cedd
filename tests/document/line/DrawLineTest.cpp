// Lines: arrow-head geometry, hit tests, boxes and the geometry operations.

#include "../ObjectKindsTestSupport.h"

#include "document/line/DrawLine.h"
#include "document/line/LineElement.h"
#include "document/line/LineModifier.h"

#include <vector>

namespace {

class DrawLineTest : public ObjectKindsTest {
protected:
    // Ends and width are in 1/100 mm, so with the coordinate system below a coordinate of 1000
    // lands on pixel 100.
    static std::unique_ptr<TDrawLine> Line(TPoint a, TPoint b, int32_t width = 1)
    {
        auto line = std::make_unique<TDrawLine>();
        line->Ends().Start = TCoordPoint(a.X, a.Y);
        line->Ends().End = TCoordPoint(b.X, b.Y);
        line->Line().Width.Value = width;
        return line;
    }

    // Ten units (0.1 mm) per pixel.
    const TCoordSystem system{10, 10, 1, 1, 0, 0};
};

// The barbs are not mirror images: they lie 87 in from the start but 86 in from the end (1000 -
// 914), and 50 to one side but 49 to the other. Each offset is rounded before it is added to the
// line's end, and the negative ones come out nearer to zero. Rounding the finished coordinates
// instead would change these points.
TEST_F(DrawLineTest, BarbEndsRoundTheirOffsets)
{
    auto line = Line({0, 0}, {1000, 0});
    line->Arrow().ArrowKind = TArrowKind::Both;
    const std::vector<TPoint> expected{{87, 50}, {87, -49}, {914, -49}, {914, 50}};
    EXPECT_EQ(line->BarbEnds(), expected);
    // The barbs reach 0.49 mm above and 0.50 mm below the line; the pen widens by one pixel.
    EXPECT_EQ(line->GetBoundingBox(system), (TRect{0, 0, 100, 0}));
    // The bounding box leaves the heads out, but the redraw box must cover them. At ten units a
    // pixel, 50 below gives 5 and the extra pixel makes 6; 49 above counts as 4 and the extra
    // pixel makes -5.
    EXPECT_EQ(line->GetRedrawBox(system), (TRect{-1, -5, 101, 6}));

    line->Arrow().ArrowKind = TArrowKind::AtEnd;
    EXPECT_EQ(line->BarbEnds(), (std::vector<TPoint>{{914, -49}, {914, 50}}));
}

TEST_F(DrawLineTest, ALineOfNoLengthHasNoHead)
{
    // With both ends on one point there is no direction to turn a barb from, so no head is made
    // even though both are asked for. The pen width still gives the line an area to redraw.
    auto line = Line({500, 500}, {500, 500}, 200);
    line->Arrow().ArrowKind = TArrowKind::Both;
    EXPECT_TRUE(line->BarbEnds().empty());
    // Widened by half of 2 mm (10 pixels) and one pixel.
    EXPECT_EQ(line->GetRedrawBox(system), (TRect{39, 39, 61, 61}));
    TLineElement element(FloatPoint(0, 0), line->Line(), line->Arrow(), line->Ends());
    TFloatRect box;
    element.getDrawingBox(box);
    // The element works in millimetres: the point is at 5 and half of the 2 mm width goes to each
    // side. No extra pixel is added here, unlike in the redraw box.
    EXPECT_EQ(box, FloatRect(4, 4, 6, 6));
}

TEST_F(DrawLineTest, ElementDrawingBoxHoldsTheHeads)
{
    auto line = Line({0, 0}, {1000, 0}, 50);
    line->Arrow().ArrowKind = TArrowKind::AtStart;
    line->Arrow().ArrowSize.Value = 200;
    // The angle lies between the line and each barb, so 90 sets the barbs square to the line. The
    // 10 mm line placed at (10, 20) then spans 10 - 0.25 to 20 + 0.25 across and 20 - 2 - 0.25 to
    // 20 + 2 + 0.25 down.
    line->Arrow().ArrowAngle = 90;
    TLineElement element(FloatPoint(10, 20), line->Line(), line->Arrow(), line->Ends());
    TFloatRect box;
    element.getDrawingBox(box);
    // Barbs straight up and down 2 mm at the start; half the 0.5 mm width around.
    EXPECT_NEAR(box.Left, 9.75, 1e-5);
    EXPECT_NEAR(box.Top, 17.75, 1e-5);
    EXPECT_NEAR(box.Right, 20.25, 1e-5);
    EXPECT_NEAR(box.Bottom, 22.25, 1e-5);
}

struct HitCase {
    TPoint a;
    TPoint b; // 1/100 mm
    int32_t width;
    TPoint point; // pixels
    bool hit;
    const char* why;
};

// On the slope the distance is taken straight up or down, not square to the line. At x = 50 the
// line is at y = 25, so (50, 14) is 11 above and misses, though it is only about 9.8 away at a
// right angle. For the wide line, 3000 units are 300 pixels, so the reach is 150 from the middle:
// 140 hits and 160 does not.
const HitCase kHits[] = {
    {{0, 0}, {1000, 0}, 1, {50, 9}, true, "9 pixels beside a thin line"},
    {{0, 0}, {1000, 0}, 1, {50, 10}, true, "10 pixels: the tolerance"},
    {{0, 0}, {1000, 0}, 1, {50, 11}, false, "11 pixels beside"},
    {{0, 0}, {1000, 0}, 1, {-10, 0}, true, "the tolerance beyond the start"},
    {{0, 0}, {1000, 0}, 1, {111, 0}, false, "past the end"},
    {{1000, 0}, {0, 0}, 1, {50, -9}, true, "either direction"},
    {{0, 0}, {1000, 500}, 1, {50, 34}, true, "a slope: 9 below"},
    {{0, 0}, {1000, 500}, 1, {50, 14}, false, "a slope: 11 above"},
    {{0, 0}, {0, 1000}, 1, {9, 50}, true, "vertical"},
    {{0, 0}, {0, 1000}, 1, {-11, 50}, false, "vertical, 11 beside"},
    {{0, 0}, {1000, 0}, 3000, {50, 140}, true, "a 30 mm line: half its width"},
    {{0, 0}, {1000, 0}, 3000, {50, 160}, false, "beyond half its width"},
    {{500, 500}, {500, 500}, 1, {55, 50}, true, "a point line: near it"},
    {{500, 500}, {500, 500}, 1, {90, 50}, false, "a point line has no direction to stretch along"},
};

TEST_F(DrawLineTest, ContainsPoint)
{
    for (const auto& c : kHits) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Line(c.a, c.b, c.width)->ContainsPoint(system, c.point), c.hit);
    }
}

struct IntersectCase {
    TPoint a;
    TPoint b; // 1/100 mm
    TRect box; // pixels
    bool intersects;
    const char* why;
};

// A line wholly inside the box answers false, so this test alone does not find enclosed lines. In
// the top-and-bottom row the line passes y = 10 at x = 20 and y = 14 at x = 28, and leaves the box
// before its right edge at x = 30. The horizontal and vertical rows cover lines with no extent in
// one direction.
const IntersectCase kIntersections[] = {
    {{0, 0}, {1000, 500}, {40, 0, 60, 100}, true, "a box across the middle"},
    {{0, 0}, {1000, 500}, {-10, -10, 110, 60}, false, "a box around the whole line, touching nothing"},
    {{0, 0}, {1000, 500}, {-50, -50, -10, 100}, false, "wholly left"},
    {{0, 0}, {1000, 500}, {-5, -5, 5, 5}, true, "over the start"},
    {{0, 0}, {1000, 500}, {40, -50, 60, -10}, false, "above the line within its x range"},
    {{0, 0}, {1000, 500}, {-20, 10, 30, 14}, true, "crossing only the top and bottom edges"},
    {{0, 100}, {1000, 100}, {20, 0, 40, 20}, true, "horizontal through the box"},
    {{0, 100}, {1000, 100}, {-10, 0, 110, 20}, false, "horizontal, wholly inside"},
    {{100, 0}, {100, 1000}, {0, 20, 20, 40}, true, "vertical through the box"},
    {{100, 0}, {100, 1000}, {0, -10, 20, 110}, false, "vertical, wholly inside"},
};

TEST_F(DrawLineTest, IntersectsOnlyWhereTheBoxEdgesCrossTheSegment)
{
    for (const auto& c : kIntersections) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Line(c.a, c.b)->IntersectsRect(system, c.box), c.intersects);
    }
}

TEST_F(DrawLineTest, ScalingFollowsTheBoxWhicheverWayTheLineRuns)
{
    auto line = Line({1000, 0}, {0, 1000});
    line->ScaleBy({0, 0}, 2);
    EXPECT_EQ(line->Ends().Start.AsPoint(), (TPoint{2000, 0}));
    EXPECT_EQ(line->Ends().End.AsPoint(), (TPoint{0, 2000}));

    TDrawGroup group;
    group.AddChild(Line({300, 300}, {100, 100}));
    // The point is an offset added after scaling, not a point that stays fixed: 300 * 0.5 + 50 =
    // 200 across and 300 * 0.5 + 0 = 150 down. Scaling about x = 50 would give 175.
    group.ScaleBy({50, 0}, 0.5);
    const auto& scaled = static_cast<const TDrawLine&>(*group.Children()[0]);
    EXPECT_EQ(scaled.Ends().Start.AsPoint(), (TPoint{200, 150}));
    EXPECT_EQ(scaled.Ends().End.AsPoint(), (TPoint{100, 50}));
}

TEST_F(DrawLineTest, GeometryAndColour)
{
    auto line = Line({300, 100}, {-200, 400});
    // The box is put in order whichever way the line runs: its left comes from the end point and
    // its top from the start point.
    EXPECT_EQ(line->GetCoordBox(), (TRect{-200, 100, 300, 400}));
    line->MoveBy({10, -10});
    EXPECT_EQ(line->Ends().Start.AsPoint(), (TPoint{310, 90}));
    EXPECT_EQ(line->Ends().End.AsPoint(), (TPoint{-190, 390}));

    // A null result means that nothing was changed and there is nothing to undo. A line takes a
    // colour only through the LineColor target.
    EXPECT_EQ(line->SetFillColor(clRed, TGradientKind::TopToBottom, TFillTarget::FillColor), nullptr) << "a line has no fill";
    auto undo = line->SetFillColor(clRed, TGradientKind::TopToBottom, TFillTarget::LineColor);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(line->Line().Color, clRed);
    // The undo record holds the colour from before the change and stays owned by the caller, which
    // passes it back with the same target.
    line->RestoreFillColor(undo.get(), TFillTarget::LineColor);
    EXPECT_EQ(line->Line().Color, clBlack);
    EXPECT_EQ(line->ModifierClass(), &TLineModifier::ClassInfo());
}

} // namespace
