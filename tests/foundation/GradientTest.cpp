// Gradient kinds checked by the colours of their pixels.

#include "foundation/Gradient.h"

#include <QImage>
#include <gtest/gtest.h>
#include <set>
#include "support/PixelSupport.h"

namespace {

// Turns a pixel into a TColor, leaving out alpha, so that it can be compared with the colours
// given to the gradient.
TColor PixelColor(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

// Answers ColorAt and BandWidth without drawing. Tests of other kinds use it as their reference
// too, because the colour depends on position and extent, whatever the kind set here.
TGradPainter Painter(TColor start, TColor end, bool fixed = false)
{
    TGradPainter painter;
    painter.Fill = {TGradientKind::TopToBottom, start, end, fixed};
    return painter;
}

} // namespace

TEST(Gradient, ColorAtTruncatesPerChannel)
{
    struct Row {
        const char* why;
        TColor start, end;
        // Position along the gradient and its full extent. Each channel moves from start to end by
        // the fraction p / e: 255 * 50 / 100 gives 127, and falling from 255 by 255 * 1 / 3 gives
        // 170. Extent 0 has to be caught before the division.
        int p, e;
        TColor expected;
    };
    static const Row rows[] = {
        {"extent 0 gives the start colour", RGBColor(10, 20, 30), clWhite, 5, 0, RGBColor(10, 20, 30)},
        {"red 0 to 255 over 100 at 50 is 127", clBlack, RGBColor(255, 0, 0), 50, 100, RGBColor(127, 0, 0)},
        {"falling channels truncate toward zero", RGBColor(255, 255, 255), clBlack, 1, 3, RGBColor(170, 170, 170)},
        {"the top byte is ignored", static_cast<TColor>(0x02000000), RGBColor(0, 0, 200), 100, 100,
         RGBColor(0, 0, 200)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Painter(row.start, row.end).ColorAt(row.p, row.e), row.expected) << row.why;
}

TEST(Gradient, BandWidths)
{
    // A twentieth of the extent, or a tenth with the fixed step. For 7 the division would give 0,
    // and the width is held at 1.
    EXPECT_EQ(Painter(0, 0).BandWidth(100), 5);
    EXPECT_EQ(Painter(0, 0, true).BandWidth(100), 10);
    EXPECT_EQ(Painter(0, 0).BandWidth(7), 1);
}

TEST(Gradient, TopToBottomPaintsTwentyBandsOrTenWithTheFixedStep)
{
    for (bool fixed : {false, true}) {
        QImage image = WhiteImage(60, 120);
        {
            TCanvas canvas(&image);
            // Without a pen no outline covers the edge pixels, so they show the gradient's own
            // colours.
            canvas.Pen.Style = psClear;
            FillGradientRect(canvas, {10, 10, 50, 110},
                             {TGradientKind::TopToBottom, clBlack, RGBColor(0, 0, 200), fixed});
        }
        std::set<TColor> colours;
        for (int y = 10; y < 110; ++y) {
            colours.insert(PixelColor(image, 30, y));
            EXPECT_EQ(PixelColor(image, 10, y), PixelColor(image, 49, y)) << "rows are uniform";
        }
        // Each band has the colour of its first row, so blue runs 0, 10 up to 190, or 0, 20 up to
        // 180 with the fixed step. The end colour 200 itself is not reached.
        EXPECT_EQ(colours.size(), fixed ? 10u : 20u);
        const int band = fixed ? 10 : 5;
        EXPECT_EQ(PixelColor(image, 30, 10), clBlack);
        EXPECT_EQ(PixelColor(image, 30, 10 + band - 1), clBlack);
        // The second band begins here: blue is 200 * 5 / 100 = 10, or 20 with the fixed step.
        EXPECT_EQ(PixelColor(image, 30, 10 + band), RGBColor(0, 0, 200 * band / 100));
        EXPECT_EQ(PixelColor(image, 30, 110), clWhite) << "nothing below the shape";
        EXPECT_EQ(PixelColor(image, 50, 50), clWhite) << "nothing right of the shape";
    }
}

TEST(Gradient, LeftToRightRunsAlongX)
{
    QImage image = WhiteImage(120, 30);
    {
        TCanvas canvas(&image);
        canvas.Pen.Style = psClear;
        FillGradientRect(canvas, {0, 0, 100, 20},
                         {TGradientKind::LeftToRight, RGBColor(200, 0, 0), RGBColor(0, 0, 200), false});
    }
    EXPECT_EQ(PixelColor(image, 0, 0), RGBColor(200, 0, 0));
    EXPECT_EQ(PixelColor(image, 0, 19), RGBColor(200, 0, 0));
    // Bands are 5 wide, so x = 97 lies in the one starting at 95. Its colour is red 10 and blue
    // 190.
    EXPECT_EQ(PixelColor(image, 97, 10), Painter(RGBColor(200, 0, 0), RGBColor(0, 0, 200)).ColorAt(95, 100));
    // The right edge is exclusive: column 99 is the last one painted.
    EXPECT_EQ(PixelColor(image, 100, 10), clWhite);
}

TEST(Gradient, DiagonalsFollowTheirCorners)
{
    // Kind 2: start colour at the bottom-left corner; kind 3: at the top-left corner.
    const int L = 10, T = 5, R = 90, B = 45; // d = 120, band 6
    // Green rises by 240 / 120 = 2 per step of distance, so neighbouring bands differ by 12 and a
    // pixel in the wrong band shows up.
    const TGradPainter reference = Painter(clBlack, RGBColor(0, 240, 0));
    for (const TGradientKind kind : {TGradientKind::FromBottomLeft, TGradientKind::FromTopLeft}) {
        QImage image = WhiteImage(100, 50);
        {
            TCanvas canvas(&image);
            canvas.Pen.Style = psClear;
            FillGradientRect(canvas, {L, T, R, B}, {kind, clBlack, RGBColor(0, 240, 0), false});
        }
        const int d = (B - T) + (R - L);
        // Mismatches are counted, so a wrong gradient gives one failure per kind and not up to
        // 3200.
        int wrong = 0;
        for (int y = T; y < B; ++y)
            for (int x = L; x < R; ++x) {
                // Distance from the start corner, counted along both axes. From the bottom it is B
                // - y, so the lowest row, 44, is already at 1; the top-right pixel (89, 5) is at
                // 79 + 40 = 119.
                const int p = kind == TGradientKind::FromTopLeft ? (x - L) + (y - T) : (x - L) + (B - y);
                const int band = 6;
                // Dividing and multiplying rounds down to the band's start: 119 becomes 114, which
                // is green 228.
                if (PixelColor(image, x, y) != reference.ColorAt(p / band * band, d))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "kind " << int(kind);
        EXPECT_EQ(PixelColor(image, L, kind == TGradientKind::FromTopLeft ? T : B - 1), clBlack);
        EXPECT_EQ(PixelColor(image, L - 1, T), clWhite);
        EXPECT_EQ(PixelColor(image, R, B - 1), clWhite);
    }
}

TEST(Gradient, ConcentricRectanglesStartOutsideAndEndInTheMiddle)
{
    QImage image = WhiteImage(120, 70);
    {
        TCanvas canvas(&image);
        canvas.Pen.Style = psClear;
        FillGradientRect(canvas, {10, 10, 110, 60},
                         {TGradientKind::ConcentricRectangles, RGBColor(0, 0, 250), RGBColor(250, 0, 0), false});
    }
    // Distances run from the edge to the middle, so the extent passed to ColorAt is the half width
    // 50, not the full 100. The ring at 45 therefore has red 225 and blue 25.
    const TGradPainter reference = Painter(RGBColor(0, 0, 250), RGBColor(250, 0, 0));
    EXPECT_EQ(PixelColor(image, 10, 10), RGBColor(0, 0, 250));
    EXPECT_EQ(PixelColor(image, 109, 59), RGBColor(0, 0, 250));
    // Band 5 along x over half width 50; the ring at b = 45 has c = 22.
    EXPECT_EQ(PixelColor(image, 60, 35), reference.ColorAt(45, 50));
    // Five pixels in from the left edge the second ring begins, with red 25 and blue 225.
    EXPECT_EQ(PixelColor(image, 15, 35), reference.ColorAt(5, 50));
}

// An ellipse through the corners of a rectangle has the rectangle's half sizes times the square
// root of two: 50 and 25 become about 70.7 and 35.4. It reaches past the sides, to x = -11, so the
// fill has to be clipped to the shape.
TEST(Gradient, ConcentricEllipsesOnARectangleCoverTheCorners)
{
    QImage image = WhiteImage(120, 70);
    {
        TCanvas canvas(&image);
        canvas.Pen.Style = psClear;
        FillGradientRect(canvas, {10, 10, 110, 60},
                         {TGradientKind::ConcentricEllipses, RGBColor(0, 0, 250), RGBColor(250, 0, 0), false});
    }
    // The first ellipse has half sizes 71 and 35 around (60, 35): it covers the corners.
    EXPECT_EQ(PixelColor(image, 10, 10), RGBColor(0, 0, 250));
    EXPECT_EQ(PixelColor(image, 109, 59), RGBColor(0, 0, 250));
    EXPECT_EQ(PixelColor(image, 9, 9), clWhite);
    EXPECT_NE(PixelColor(image, 60, 35), RGBColor(0, 0, 250)) << "the middle is nearer the end colour";
}

TEST(Gradient, EllipseShapeKeepsOutsideItsOutline)
{
    QImage image = WhiteImage(120, 70);
    {
        TCanvas canvas(&image);
        canvas.Pen.Style = psClear;
        FillGradientEllipse(canvas, {10, 10, 110, 60},
                            {TGradientKind::ConcentricEllipses, RGBColor(0, 0, 250), RGBColor(250, 0, 0), false});
    }
    EXPECT_EQ(PixelColor(image, 11, 11), clWhite) << "outside the ellipse";
    // Two pixels in from the left end of the outline the start colour still holds. The enlargement
    // used for a rectangle is not wanted here, since there are no corners to cover.
    EXPECT_EQ(PixelColor(image, 12, 35), RGBColor(0, 0, 250)) << "the first ellipse is the shape itself";
}

TEST(Gradient, OutlineIsDrawnOverTheGradientAndTheCanvasStateComesBack)
{
    QImage image = WhiteImage(60, 60);
    // The canvas stays alive to the end, because its pen, brush and clip are checked after the
    // drawing.
    TCanvas canvas(&image);
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clLime;
    FillGradientRect(canvas, {5, 5, 55, 55}, {TGradientKind::TopToBottom, clBlack, clBlue, false});
    EXPECT_EQ(PixelColor(image, 5, 30), clRed);
    EXPECT_EQ(PixelColor(image, 54, 30), clRed);
    // Row 5 is the outline. The extent of 50 gives bands of 2, so row 6 still belongs to the
    // first, black band.
    EXPECT_EQ(PixelColor(image, 30, 6), clBlack);
    EXPECT_EQ(canvas.Brush.Color, clLime);
    EXPECT_EQ(canvas.Brush.Style, bsSolid);
    EXPECT_EQ(canvas.Pen.Color, clRed);
    EXPECT_FALSE(canvas.HasClip()) << "the clipper restored no clip";
}

TEST(Gradient, ClearBrushDrawsOnlyTheOutline)
{
    QImage image = WhiteImage(60, 60);
    {
        TCanvas canvas(&image);
        canvas.Pen.Color = clRed;
        // A clear brush set by the caller switches the whole gradient off, while the pen still
        // draws the outline.
        canvas.Brush.Style = bsClear;
        FillGradientRect(canvas, {5, 5, 55, 55}, {TGradientKind::TopToBottom, clBlack, clBlue, false});
    }
    EXPECT_EQ(PixelColor(image, 5, 30), clRed);
    EXPECT_EQ(PixelColor(image, 30, 30), clWhite);
}

TEST(Gradient, ExcludedShapePaintsNothingAndKindsOutOfRangeToo)
{
    QImage image = WhiteImage(60, 60);
    {
        TCanvas canvas(&image);
        canvas.Pen.Style = psClear;
        // This clip and the shape do not meet, so nothing can be painted; the caller's clip still
        // has to be there afterwards.
        canvas.IntersectClipRect({0, 0, 4, 4});
        FillGradientRect(canvas, {10, 10, 50, 50}, {TGradientKind::TopToBottom, clBlack, clBlue, false});
        EXPECT_EQ(canvas.ClipRegion(), QRegion(0, 0, 4, 4)) << "the clip comes back";
        // With the clip gone the shape could be painted again, so the white pixels below are due
        // to the kind being out of range.
        canvas.SelectClipRgn(nullptr);
        FillGradientRect(canvas, {10, 10, 50, 50}, {static_cast<TGradientKind>(6), clBlack, clBlue, false});
    }
    EXPECT_EQ(PixelColor(image, 30, 30), clWhite);
    EXPECT_EQ(PixelColor(image, 10, 10), clWhite);
}

TEST(Gradient, ShapesLargerThanAnyDeviceGetTheirOutlineOnly)
{
    // Each shape below exceeds the limit in at least one direction, the first by the least: far -
    // 5 is MaxGradientExtent + 5. The limit plus 10 has to fit in 32 bits for the cast to hold.
    const int32_t far = static_cast<int32_t>(MaxGradientExtent) + 10;
    QImage image = WhiteImage(60, 60);
    {
        TCanvas canvas(&image);
        canvas.Pen.Color = clRed;
        FillGradientRect(canvas, {5, 5, far, far}, {TGradientKind::TopToBottom, clBlack, clBlue, true});
        FillGradientEllipse(canvas, {-far, -far, far, far}, {TGradientKind::LeftToRight, clBlack, clBlue, true});
        FillGradientRoundRect(canvas, {-far, 5, 50, far}, {10, 10}, {TGradientKind::FromBottomLeft, clBlack, clBlue, true});
    }
    EXPECT_EQ(PixelColor(image, 5, 30), clRed);
    // The point lies inside all three shapes, so a gradient from any of them would have coloured
    // it.
    EXPECT_EQ(PixelColor(image, 30, 30), clWhite) << "no bands";
}

TEST(Gradient, RoundRectKeepsItsCornersFree)
{
    QImage image = WhiteImage(60, 60);
    {
        TCanvas canvas(&image);
        canvas.Pen.Style = psClear;
        FillGradientRoundRect(canvas, {0, 0, 50, 50}, {20, 20}, {TGradientKind::TopToBottom, clBlack, clBlue, false});
    }
    EXPECT_EQ(PixelColor(image, 0, 0), clWhite);
    // The middle of the top edge is clear of the rounding, and rows 0 and 1 form the first band,
    // as 50 / 20 gives 2.
    EXPECT_EQ(PixelColor(image, 25, 1), clBlack);
}
