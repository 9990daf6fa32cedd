// Arcs, wide pens, the world transform and the devices the canvas draws on.

#include "platform/Canvas.h"

#include <QImage>
#include <gtest/gtest.h>
#include "support/PixelSupport.h"

// The angles are given by points, not degrees: (x3, y3) and (x4, y4) fix two radials from the
// centre (20, 20), and the pie runs counter-clockwise from the first to the second. Swapping them
// gives the rest of the ellipse, as the first two rows show with their inside and outside points
// exchanged.
TEST(CanvasFigures, PieRunsCounterClockwiseFromTheFirstRadial)
{
    struct Row {
        const char* why;
        int x3, y3, x4, y4;
        QPoint inside, outside;
    };
    static const Row rows[] = {
        {"from the right to the top: the upper right quarter", 40, 20, 20, 0, {30, 10}, {10, 30}},
        {"from the top to the right: three quarters", 20, 0, 40, 20, {10, 30}, {30, 10}},
        {"from the left to the right: the lower half", 0, 20, 40, 20, {20, 30}, {20, 10}},
    };
    for (const Row& row : rows) {
        QImage image = WhiteImage(40, 40);
        {
            // The inner block ends the canvas before the pixels are read, so the image is no
            // longer being painted on. The other tests do the same.
            TCanvas canvas(&image);
            canvas.Brush.Color = clBlack;
            canvas.Pie(0, 0, 40, 40, row.x3, row.y3, row.x4, row.y4);
        }
        EXPECT_TRUE(IsInk(image, row.inside.x(), row.inside.y())) << row.why;
        EXPECT_FALSE(IsInk(image, row.outside.x(), row.outside.y())) << row.why;
    }
}

// Both figures get the same box and end points, from the right over the top to the left, so the
// only difference is the closing line and the fill.
TEST(CanvasFigures, ChordClosesTheArcWithAStraightLineAndArcDoesNotFill)
{
    QImage chord = WhiteImage(40, 40);
    QImage arc = WhiteImage(40, 40);
    {
        TCanvas canvas(&chord);
        canvas.Brush.Color = clBlack;
        canvas.Chord(0, 0, 40, 40, 40, 20, 0, 20); // the upper half
    }
    {
        TCanvas canvas(&arc);
        // A brush is set here too, so the blank pixel below the arc shows that Arc ignores it.
        canvas.Brush.Color = clBlack;
        canvas.Arc(0, 0, 40, 40, 40, 20, 0, 20);
    }
    EXPECT_TRUE(IsInk(chord, 20, 10));
    EXPECT_FALSE(IsInk(chord, 20, 30));
    EXPECT_FALSE(IsInk(arc, 20, 10)) << "an arc is only a line";
    EXPECT_TRUE(IsInk(arc, 20, 0));
    // The closing line runs at y 20; the limit leaves room for the pen's width.
    EXPECT_LE(InkBox(chord).Bottom, 22);
}

// With a width of 5 the inside frame covers x 10 to 14, so 14 is ink and 15 is not, and the
// outline keeps exactly to the rectangle. The solid pen is centred on the edge and reaches out on
// both sides.
TEST(CanvasFigures, WidePensStraddleTheEdgeUnlessInsideFrame)
{
    QImage plain = WhiteImage(40, 40);
    QImage inside = WhiteImage(40, 40);
    for (QImage* image : {&plain, &inside}) {
        TCanvas canvas(image);
        canvas.Pen.Width = 5;
        canvas.Pen.Style = image == &inside ? psInsideFrame : psSolid;
        // Without a fill, the pixels inside the frame tell the width of the pen alone.
        canvas.Brush.Style = bsClear;
        canvas.Rectangle(10, 10, 30, 30);
    }
    EXPECT_EQ(InkBox(inside), Rect(10, 10, 30, 30));
    const TRect wide = InkBox(plain);
    EXPECT_LT(wide.Left, 10);
    EXPECT_GT(wide.Right, 30);
    EXPECT_TRUE(IsInk(inside, 14, 20));
    EXPECT_FALSE(IsInk(inside, 15, 20));
}

TEST(CanvasFigures, DashedPensLeaveGaps)
{
    QImage image = WhiteImage(60, 4);
    {
        TCanvas canvas(&image);
        canvas.Pen.Style = psDash;
        canvas.MoveTo(0, 1);
        canvas.LineTo(60, 1);
    }
    int ink = 0;
    for (int x = 0; x < 60; ++x)
        ink += IsInk(image, x, 1);
    // More than half the line is drawn, but not all of it.
    EXPECT_GT(ink, 30);
    EXPECT_LT(ink, 60);
    EXPECT_TRUE(IsInk(image, 0, 1));
    EXPECT_FALSE(IsInk(image, 20, 1)) << "the first gap after a dash of 18";
}

TEST(CanvasFigures, WorldTransformMapsBeforeTheEdgeRules)
{
    QImage image = WhiteImage(60, 60);
    {
        TCanvas canvas(&image);
        // Qt applies the later call first, so a point is scaled and then moved: x becomes 2x + 10,
        // and 0 to 10 becomes 10 to 30. The last row and column are left out after that mapping;
        // leaving them out before it would end the box short of 30.
        canvas.SetWorldTransform(QTransform::fromTranslate(10, 10).scale(2, 2));
        canvas.Pen.Width = 0; // one pixel whatever the scale; width 1 would scale to 2
        canvas.Brush.Color = clBlack;
        canvas.Rectangle(0, 0, 10, 10);
        EXPECT_EQ(canvas.WorldTransform().m11(), 2);
    }
    EXPECT_EQ(InkBox(image), Rect(10, 10, 30, 30));
}

// The frame is drawn with the brush, not the pen, and the inside stays untouched. Right and bottom
// are exclusive: for 12 the last red pixel is 11.
TEST(CanvasFigures, FrameRectUsesTheBrushColour)
{
    QImage image = WhiteImage(20, 20);
    {
        TCanvas canvas(&image);
        canvas.Brush.Color = clRed;
        canvas.FrameRect({2, 2, 12, 12});
    }
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(11, 11), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(6, 6), qRgb(255, 255, 255));
    EXPECT_EQ(InkBox(image), Rect(2, 2, 12, 12));
}

// Both texts are drawn at (100, 30). Left and top make them grow to the right and down from there;
// right and baseline make them end there and stand on the line.
TEST(CanvasFigures, TextAlignmentMovesTheReferencePoint)
{
    QImage left = WhiteImage(200, 60);
    QImage right = WhiteImage(200, 60);
    for (QImage* image : {&left, &right}) {
        TCanvas canvas(image);
        canvas.Font.Height = -20;
        canvas.Brush.Style = bsClear;
        canvas.SetTextAlign(image == &right ? (TA_RIGHT | TA_BASELINE) : (TA_LEFT | TA_TOP));
        // "HH" has no descenders, so no ink belongs below the baseline. The limits of 101 and 31
        // allow one pixel for the edge.
        canvas.TextOut(100, 30, QStringLiteral("HH"));
    }
    EXPECT_GE(InkBox(left).Left, 100);
    EXPECT_GE(InkBox(left).Top, 30);
    EXPECT_LE(InkBox(right).Right, 101);
    EXPECT_LE(InkBox(right).Bottom, 31);
}

TEST(CanvasFigures, TextRectClipsToItsRectangle)
{
    QImage image = WhiteImage(100, 40);
    {
        TCanvas canvas(&image);
        canvas.Font.Height = -20;
        canvas.Brush.Style = bsClear;
        canvas.TextRect({0, 0, 15, 40}, 0, 0, Sjis("日本語"));
    }
    // The three characters are far wider than 15 pixels, so the text is really cut. The second
    // check makes sure something was drawn at all.
    EXPECT_LE(InkBox(image).Right, 15);
    EXPECT_GT(InkBox(image).Width(), 5);
}

TEST(CanvasFigures, PolyPolygonLeavesOverlapsOpenUnderTheAlternateRule)
{
    // Both squares run in the same direction, so the point (10, 10) has a winding number of 2.
    // That is even, which the alternate rule leaves open, and not zero, which the winding rule
    // fills. The point (2, 2) lies in one square only and is filled either way.
    const std::vector<std::vector<TPoint>> squares = {{{0, 0}, {20, 0}, {20, 20}, {0, 20}},
                                                      {{5, 5}, {15, 5}, {15, 15}, {5, 15}}};
    for (bool winding : {false, true}) {
        QImage image = WhiteImage(30, 30);
        {
            TCanvas canvas(&image);
            // Without an outline, ink comes from the fill alone.
            canvas.Pen.Style = psClear;
            canvas.Brush.Color = clBlack;
            canvas.PolyPolygon(squares, winding);
        }
        EXPECT_TRUE(IsInk(image, 2, 2));
        EXPECT_EQ(IsInk(image, 10, 10), winding) << "winding " << winding;
    }
}

// The path goes from 5 to 15 in world units and doubles to 10 to 30 in pixels; a path drawn past
// the transform would stay at 5 to 15.
TEST(CanvasFigures, DrawPathGoesThroughTheWorldTransform)
{
    QImage image = WhiteImage(40, 40);
    {
        TCanvas canvas(&image);
        canvas.SetWorldTransform(QTransform::fromScale(2, 2));
        canvas.Brush.Color = clBlack;
        QPainterPath path;
        path.addRect(QRectF(5, 5, 10, 10));
        canvas.DrawPath(path, true, false);
    }
    EXPECT_EQ(InkBox(image), Rect(10, 10, 30, 30));
}
