// The canvas keeps the integer pixel rules drawing code was written against; these tests
// check them pixel by pixel on images.

#include "platform/Canvas.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <gtest/gtest.h>
#include <string>
#include "support/PixelSupport.h"

namespace {

// The bounding box of all non-white pixels, as a TRect with exclusive right/bottom.
std::string Show(const TRect& r)
{
    // Joins Left, Top, Right and Bottom with commas, so a failed comparison prints two readable
    // boxes such as 2,2,12,12 and 2,2,11,11.
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}

} // namespace

TEST(Canvas, FiguresExcludeRightAndBottomEdges)
{
    struct Row {
        const char* why;
        int figure; // 0 Rectangle, 1 FillRect, 2 Ellipse, 3 RoundRect
        TPenStyle pen;
        // Right and Bottom are exclusive: 2,2,12,12 stands for ink on pixels 2 to 11 in both
        // directions, and the clear pen's 2,2,11,11 for pixels 2 to 10.
        TRect expected;
    };
    static const Row rows[] = {
        {"Rectangle(0,0,10,10) covers pixels 0..9", 0, psSolid, {2, 2, 12, 12}},
        {"FillRect covers the same pixels without a pen", 1, psSolid, {2, 2, 12, 12}},
        {"a clear pen makes the filled rectangle a pixel smaller", 0, psClear, {2, 2, 11, 11}},
        {"Ellipse stays inside its box", 2, psSolid, {2, 2, 12, 12}},
        {"RoundRect stays inside its box", 3, psSolid, {2, 2, 12, 12}},
    };
    for (const Row& row : rows) {
        QImage image = WhiteImage(20, 20);
        {
            // The inner block ends the canvas before the pixels are examined, so whatever its
            // destructor does to the painter is over by then.
            TCanvas canvas(&image);
            // The pen is set for FillRect too. Its row expects the same box as the outlined
            // rectangle, although FillRect draws no outline.
            canvas.Pen.Style = row.pen;
            canvas.Brush.Color = clRed;
            switch (row.figure) {
            case 0:
                canvas.Rectangle(2, 2, 12, 12);
                break;
            case 1:
                canvas.FillRect({2, 2, 12, 12});
                break;
            case 2:
                canvas.Ellipse(2, 2, 12, 12);
                break;
            default:
                // The corners are rounded by 4, but the straight parts of the sides still reach
                // the edges of the box, so the expected ink box is the same as for the plain
                // rectangle.
                canvas.RoundRect(2, 2, 12, 12, 4, 4);
                break;
            }
        }
        EXPECT_EQ(Show(InkBox(image)), Show(row.expected)) << row.why;
    }
}

TEST(Canvas, RectangleOutlineInPenColourAndFillInBrushColour)
{
    QImage image = WhiteImage(20, 20);
    {
        TCanvas canvas(&image);
        canvas.Pen.Color = clBlue;
        canvas.Brush.Color = clLime;
        canvas.Rectangle(0, 0, 10, 10);
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    // A 10 by 10 rectangle has its last outline pixel at 9, so (9, 9) and (9, 5) carry the pen
    // colour, while (5, 5) is interior and carries the brush colour.
    EXPECT_EQ(image.pixel(9, 9), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(9, 5), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 255, 0));
    // The corner named in the call, (10, 10), lies one pixel outside the figure and stays white.
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
}

// On a display of pixel ratio 1.5 a view at an odd place starts half a device pixel into a
// pixel row, and its clip at the next whole row: the frame drawn along its edge still shows,
// in every device pixel row and column of the canvas pixels it runs through.
TEST(Canvas, AFrameAlongAViewsEdgeShowsAtAnyPixelRatio)
{
    // ViewTop is in canvas units, so the ratio decides where the view starts on the device: 86 *
    // 1.5 = 129 is a whole row, 87 * 1.5 = 130.5 falls halfway into one, and 87 * 1.25 = 108.75
    // falls three quarters into one.
    const struct {
        qreal Ratio;
        int ViewTop;
    } rows[] = {{1, 87}, {1.5, 86}, {1.5, 87}, {2, 87}, {1.25, 87}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.Ratio) + " at " + std::to_string(row.ViewTop));
        // The image is sized in device pixels, 90 by 180 at ratio 1.5. Setting the ratio on it
        // then makes the painter work in units of a 60 by 120 canvas.
        QImage image(QSize(60, 120) * row.Ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(row.Ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(10, row.ViewTop);
        // The clip is set after the translation, so it is measured from the view's own corner and
        // has exactly the size of the frame drawn below. No room is left for a frame pixel that
        // lands outside the view.
        painter.setClipRect(0, 0, 40, 20);
        {
            // The canvas borrows a painter that is already translated and clipped, and draws in
            // the view's coordinates.
            TCanvas canvas(&painter);
            canvas.Pen = {clBlack, 1, psSolid, pmCopy};
            canvas.Brush = {clYellow, bsSolid};
            canvas.Rectangle(0, 0, 40, 20);
        }
        painter.end();
        // toAlignedRect grows the box outward to whole device pixels. At ratio 1.5 and top 87 the
        // view covers rows 130.5 to 160.5, so view.top() is 130, the half-covered row.
        const QRect view = QRectF(10 * row.Ratio, row.ViewTop * row.Ratio, 40 * row.Ratio, 20 * row.Ratio).toAlignedRect();
        // The mask drops the alpha byte, so the test compares the colour alone.
        const auto black = [&](int x, int y) { return (image.pixel(x, y) & 0xFFFFFF) == 0; };
        const int middleX = view.center().x();
        const int middleY = view.center().y();
        int top = view.top();
        // Walks inward from the view's edge to the first black pixel. If the frame is missing, the
        // walk stops at the middle and the distance is far above the one pixel allowed below.
        while (top < middleY && !black(middleX, top))
            ++top;
        int left = view.left();
        while (left < middleX && !black(left, middleY))
            ++left;
        // One pixel of distance is allowed because the clip may start at the next whole row: with
        // a top of 130.5 the frame may first show in row 131, while view.top() is 130.
        EXPECT_LE(top - view.top(), 1) << "the top edge, from device row " << view.top();
        EXPECT_LE(left - view.left(), 1) << "the left edge, from device column " << view.left();
        // Guards against a frame without its filling: the middle must have left white, whatever
        // shade the yellow brush gives there.
        EXPECT_NE(image.pixel(middleX, middleY) & 0xFFFFFF, 0xFFFFFFu) << "the fill";
    }
}

TEST(Canvas, LineToLeavesOutItsEndPixel)
{
    QImage image = WhiteImage(20, 20);
    {
        TCanvas canvas(&image);
        canvas.MoveTo(2, 5);
        canvas.LineTo(12, 5);
        // The pen position moves to the end point even though that pixel is left out, so a
        // following LineTo would start by drawing it.
        EXPECT_EQ(canvas.PenPos, Point(12, 5));
        canvas.MoveTo(3, 8);
        canvas.LineTo(3, 15);
    }
    EXPECT_TRUE(IsInk(image, 2, 5));
    EXPECT_TRUE(IsInk(image, 11, 5));
    EXPECT_FALSE(IsInk(image, 12, 5)) << "end pixel of a horizontal line";
    EXPECT_TRUE(IsInk(image, 3, 14));
    EXPECT_FALSE(IsInk(image, 3, 15)) << "end pixel of a vertical line";
    // The horizontal line covers x 2 to 11, ten pixels, and the vertical one y 8 to 14, seven.
    // They do not cross, so the counts simply add up.
    EXPECT_EQ(InkCount(image), 10 + 7);
}

// One line to draw and the pixels to check on it. drawnLast is one step back from the end towards
// the start: for (8, 2) to (2, 8) that is (3, 7).
struct LineDirectionRow {
    TPoint from;
    TPoint to;
    TPoint drawnLast; // the pixel before the end
    const char* why;
};

const LineDirectionRow kLineDirections[] = {
    {{3, 8}, {3, 15}, {3, 14}, "down"},
    {{3, 15}, {3, 8}, {3, 9}, "up: the start is drawn, the top end is not"},
    {{2, 5}, {12, 5}, {11, 5}, "right"},
    {{12, 5}, {2, 5}, {3, 5}, "left"},
    {{2, 2}, {8, 8}, {7, 7}, "down and right"},
    {{8, 8}, {2, 2}, {3, 3}, "up and left"},
    {{2, 8}, {8, 2}, {7, 3}, "up and right"},
    {{8, 2}, {2, 8}, {3, 7}, "down and left"},
};

TEST(Canvas, LinesDrawTheirStartAndLeaveOutTheirEndWhicheverWayTheyRun)
{
    for (const auto& row : kLineDirections) {
        SCOPED_TRACE(row.why);
        QImage image = WhiteImage(20, 20);
        {
            TCanvas canvas(&image);
            canvas.MoveTo(row.from.X, row.from.Y);
            canvas.LineTo(row.to.X, row.to.Y);
        }
        EXPECT_TRUE(IsInk(image, row.from.X, row.from.Y)) << "the start";
        EXPECT_TRUE(IsInk(image, row.drawnLast.X, row.drawnLast.Y));
        EXPECT_FALSE(IsInk(image, row.to.X, row.to.Y)) << "the end";
        // A line has one pixel for each step along its longer axis, the start included and the end
        // not: (2, 2) to (8, 8) gives 6. A gap, a doubled step or a drawn end would change the
        // count.
        EXPECT_EQ(InkCount(image), std::max(std::abs(row.to.X - row.from.X), std::abs(row.to.Y - row.from.Y)));
    }
}

TEST(Canvas, PolylineLeavesOutItsLastPoint)
{
    QImage image = WhiteImage(20, 20);
    {
        TCanvas canvas(&image);
        canvas.Polyline({{1, 1}, {8, 1}, {8, 6}});
    }
    // The inner corner belongs to the second segment, which draws its start. The exclusion of the
    // end applies to the whole polyline and not to its corners.
    EXPECT_TRUE(IsInk(image, 8, 1));
    EXPECT_TRUE(IsInk(image, 8, 5));
    EXPECT_FALSE(IsInk(image, 8, 6));
    // The first segment gives x 1 to 7, seven pixels, and the second y 1 to 5, five. The shared
    // corner at (8, 1) is counted once.
    EXPECT_EQ(InkCount(image), 7 + 5);
}

TEST(Canvas, ClearPenDrawsNoOutlineAndClearBrushNoFill)
{
    QImage image = WhiteImage(20, 20);
    {
        TCanvas canvas(&image);
        // Red pen pixels count as ink on the white image, so the outline can be counted apart from
        // the untouched interior.
        canvas.Pen.Color = clRed;
        canvas.Brush.Style = bsClear;
        canvas.Rectangle(0, 0, 10, 10);
    }
    EXPECT_TRUE(IsInk(image, 0, 5));
    EXPECT_FALSE(IsInk(image, 5, 5));
    // The outline of a 10 by 10 square is 4 * 10 - 4 = 36 pixels, each corner being shared by two
    // sides.
    EXPECT_EQ(InkCount(image), 36);
}

TEST(Canvas, ClipModesCombineWithTheCurrentClip)
{
    struct Row {
        const char* why;
        TRegionMode mode;
        bool startWithClip; // the clip before is 0,0,10,10
        // Both squares hold 100 pixels and share the 25 from 5 to 9 in both directions. OR
        // therefore leaves 100 + 100 - 25 = 175, DIFF 100 - 25 = 75 and XOR 175 - 25 = 150. DIFF
        // from the whole device leaves 400 - 100 = 300.
        int expectedInk;    // pixels of a full 20x20 fill that get through
        // The kind reported for the combined clip: rkSimple where the result is one rectangle,
        // rkComplex where it takes several to describe it.
        TRegionKind kind;
    };
    // The region combined is 5,5,15,15.
    static const Row rows[] = {
        {"AND with no clip counts the device as the clip", RGN_AND, false, 100, rkSimple},
        {"AND intersects", RGN_AND, true, 25, rkSimple},
        {"OR unites", RGN_OR, true, 175, rkComplex},
        {"DIFF subtracts", RGN_DIFF, true, 75, rkComplex},
        {"XOR leaves the parts in one only", RGN_XOR, true, 150, rkComplex},
        {"COPY replaces", RGN_COPY, true, 100, rkSimple},
        {"DIFF from no clip removes from the whole device", RGN_DIFF, false, 300, rkComplex},
    };
    for (const Row& row : rows) {
        QImage image = WhiteImage(20, 20);
        {
            TCanvas canvas(&image);
            if (row.startWithClip)
                canvas.IntersectClipRect({0, 0, 10, 10});
            // QRect takes a width and a height, so 5, 5, 10, 10 here is the region with exclusive
            // corner 15, 15, unlike the rectangles given to the canvas.
            const QRegion region(QRect(5, 5, 10, 10));
            EXPECT_EQ(canvas.ExtSelectClipRgn(&region, row.mode), row.kind) << row.why;
            // A clip is in force after each of the modes in the table, also when the canvas
            // started without one.
            EXPECT_TRUE(canvas.HasClip());
            canvas.Brush.Color = clBlack;
            // The fill covers the whole image, so the ink left on it is exactly the area of the
            // clip.
            canvas.FillRect({0, 0, 20, 20});
        }
        EXPECT_EQ(InkCount(image), row.expectedInk) << row.why;
    }
}

TEST(Canvas, NullRegionRemovesTheClipOnlyWithCopy)
{
    QImage image = WhiteImage(20, 20);
    TCanvas canvas(&image);
    canvas.IntersectClipRect({0, 0, 10, 10});
    // A null region with a combining mode is an error and must leave the earlier clip in place,
    // which the next line checks.
    EXPECT_EQ(canvas.ExtSelectClipRgn(nullptr, RGN_AND), rkError);
    EXPECT_TRUE(canvas.HasClip());
    // SelectClipRgn with null takes the clip away and reports a simple region, the whole device.
    EXPECT_EQ(canvas.SelectClipRgn(nullptr), rkSimple);
    EXPECT_FALSE(canvas.HasClip());
    TRect box;
    // With no clip the box is that of the device, 20 by 20, not an empty one and not the clip just
    // removed.
    EXPECT_EQ(canvas.GetClipBox(box), rkSimple);
    EXPECT_EQ(box, Rect(0, 0, 20, 20));
}

TEST(Canvas, EmptyClipDrawsNothing)
{
    QImage image = WhiteImage(20, 20);
    {
        TCanvas canvas(&image);
        canvas.IntersectClipRect({0, 0, 10, 10});
        // The second rectangle lies wholly outside the first, so the intersection is empty. An
        // empty clip must block drawing and must not be taken for no clip, which would let
        // everything through.
        EXPECT_EQ(canvas.IntersectClipRect({12, 12, 15, 15}), rkNull);
        canvas.Brush.Color = clBlack;
        // A plain fill, an outlined figure and a text are tried in turn, so that each kind of
        // drawing is seen to respect the empty clip.
        canvas.FillRect({0, 0, 20, 20});
        canvas.Rectangle(0, 0, 20, 20);
        canvas.TextOut(0, 0, QStringLiteral("ABC"));
    }
    EXPECT_EQ(InkCount(image), 0);
}

TEST(Canvas, BorrowedPainterGetsItsClipBack)
{
    QImage image = WhiteImage(20, 20);
    QPainter painter(&image);
    painter.setClipRect(QRect(0, 0, 5, 5));
    {
        TCanvas canvas(&painter);
        // A canvas on a borrowed painter takes over the clip it finds there as its own current
        // clip.
        EXPECT_TRUE(canvas.HasClip());
        EXPECT_EQ(canvas.ClipRegion(), QRegion(0, 0, 5, 5));
        // Removing the clip here changes it for the canvas's lifetime only. When the block ends
        // the painter must have its 5 by 5 clip again.
        canvas.SelectClipRgn(nullptr);
    }
    EXPECT_TRUE(painter.hasClipping());
    // Fills through the painter itself, past the end of the canvas. The restored clip lets 5 * 5 =
    // 25 of the 400 pixels through, so the count proves the region as well as the flag.
    painter.fillRect(QRect(0, 0, 20, 20), Qt::black);
    painter.end();
    EXPECT_EQ(InkCount(image), 25);
}

// Drawing kept inside the clip goes without it; drawing that may pass the clip is cut by it,
// and a clip the canvas has left behind never cuts what is drawn after.
TEST(Canvas, TheClipCutsWhatMayPassItAndOnlyThat)
{
    QImage image = WhiteImage(100, 100);
    {
        TCanvas canvas(&image);
        canvas.IntersectClipRect(Rect(10, 10, 50, 50));
        canvas.Brush = {clBlack, bsSolid};
        // The fill reaches past the clip on three sides. What remains is x 10 to 49 and y 10 to
        // 19.
        canvas.FillRect(Rect(0, 0, 100, 20));
        const QRegion lower(QRect(0, 60, 100, 40));
        canvas.SelectClipRgn(&lower);
        // The rectangle given to PainterWithin is the caller's promise of where it will draw. This
        // one is inside the second clip and outside the first, so the square would vanish if the
        // first clip were still set on the painter.
        canvas.PainterWithin(Rect(70, 70, 80, 80))->fillRect(QRect(70, 70, 10, 10), Qt::black);
        // Painter() is told no bounds, so the current clip must be in force on it. The rectangle
        // runs from y 50 to 69 and the part above 60 has to be cut.
        canvas.Painter()->fillRect(QRect(0, 50, 5, 20), Qt::black);
        EXPECT_EQ(canvas.ClipRegion(), lower);
    }
    // Each copy isolates one drawing, and its ink box is relative to the copied corner. In the
    // second, the square at 70 appears at 70 - 60 = 10. In the third, the clip's top at 60 appears
    // at 60 - 45 = 15.
    EXPECT_EQ(InkBox(image.copy(0, 0, 100, 55)), Rect(10, 10, 50, 20)) << "cut by the first clip";
    EXPECT_EQ(InkBox(image.copy(60, 60, 40, 40)), Rect(10, 10, 20, 20)) << "outside the first clip, inside the second";
    EXPECT_EQ(InkBox(image.copy(0, 45, 10, 30)), Rect(0, 15, 5, 25)) << "cut by the second clip";
}

namespace {

// Counts the drawing calls a painter makes while its clip is on.
class TClipWatchingEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating operations the engine lacks, so the
    // drawing arrives here much as the canvas issued it.
    TClipWatchingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // QPainter becomes active only if begin returns true. There is nothing to prepare, as the
    // calls are counted and not rendered.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // QPainter reports just the parts of its state that changed. The clip is read when one of
        // its flags is dirty; otherwise m_clipped keeps what was last reported.
        if (state.state() & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath))
            m_clipped = state.isClipEnabled() && state.clipOperation() != Qt::NoClip;
    }
    // The overrides take the floating-point forms. The base class converts its integer overloads
    // into these, so a call in either form is counted.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { Count(); }
    void drawPath(const QPainterPath&) override { Count(); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { Count(); }
    void drawRects(const QRectF*, int) override { Count(); }
    void drawTextItem(const QPointF&, const QTextItem&) override { Count(); }
    Type type() const override { return QPaintEngine::User; }
    int Draws = 0;
    int ClippedDraws = 0;

private:
    void Count()
    {
        // A clipped call raises both counters, so ClippedDraws is a part of Draws and the
        // difference is what was drawn without a clip.
        ++Draws;
        ClippedDraws += m_clipped ? 1 : 0;
    }
    bool m_clipped = false;
};

class TClipWatchingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &Engine; }
    // Mutable because paintEngine is const and yet hands out a pointer through which the painter
    // changes the engine. It is public so that tests can read the counters.
    mutable TClipWatchingEngine Engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 600;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt divides this metric by the same scale to get the ratio, so returning the scale
            // itself means 1.0. The default answer of 42 would give a ratio close to zero.
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 42;
        }
    }
};

} // namespace

// A printer or PDF is given a clip only for drawing that may pass it: a label whose contents
// lie inside it prints without one.
TEST(Canvas, DrawingInsideTheClipGivesTheDeviceNoClip)
{
    TClipWatchingDevice device;
    {
        TCanvas canvas(&device);
        for (int label = 0; label < 3; ++label) {
            // The labels sit side by side at 0 to 90, 100 to 190 and 200 to 290, with their
            // contents 10 units inside the clip.
            canvas.IntersectClipRect(Rect(100 * label, 0, 100 * label + 90, 90));
            canvas.PainterWithin(Rect(100 * label + 10, 10, 100 * label + 80, 80))
                ->fillRect(QRect(100 * label + 10, 10, 70, 70), Qt::black);
            // The clip has to go before the next label. IntersectClipRect narrows what is there,
            // and 0 to 90 with 100 to 190 would leave nothing.
            canvas.SelectClipRgn(nullptr);
        }
        EXPECT_EQ(device.Engine.Draws, 3);
        EXPECT_EQ(device.Engine.ClippedDraws, 0);
        canvas.IntersectClipRect(Rect(0, 0, 90, 90));
        // The promised box runs to 120, past the clip's edge at 90, so the device must be given
        // the clip for this call.
        canvas.PainterWithin(Rect(50, 50, 120, 120))->fillRect(QRect(50, 50, 70, 70), Qt::black);
        canvas.Brush = {clBlack, bsSolid};
        // This fill lies inside the clip, but it counts as clipped all the same: it goes through
        // FillRect and not through a painter asked for with bounds. That makes two clipped calls
        // out of five.
        canvas.FillRect(Rect(10, 10, 20, 20));
    }
    EXPECT_EQ(device.Engine.Draws, 5);
    EXPECT_EQ(device.Engine.ClippedDraws, 2) << "what passes the clip, and what the canvas cannot tell";
}

TEST(Canvas, HatchBrushesLeaveGapsUnlessTheBackgroundIsOpaque)
{
    for (int opaque = 0; opaque < 2; ++opaque) {
        QImage image = WhiteImage(16, 16);
        // Blue differs from both the red brush and the white background colour, so a gap shows
        // whether it was left alone or filled.
        image.fill(Qt::blue);
        {
            TCanvas canvas(&image);
            canvas.Brush.Color = clRed;
            canvas.Brush.Style = bsHorizontal;
            // The first pass leaves the background mode as a new canvas has it, which lets the
            // blue show through the gaps.
            if (opaque) {
                canvas.SetBkMode(OPAQUE);
                canvas.SetBkColor(clWhite);
            }
            canvas.FillRect({0, 0, 16, 16});
        }
        int red = 0, white = 0, blue = 0;
        for (int y = 0; y < 16; ++y) {
            // A single column crosses the horizontal hatch lines, so it meets both lines and gaps.
            const QRgb p = image.pixel(3, y);
            red += p == qRgb(255, 0, 0);
            white += p == qRgb(255, 255, 255);
            blue += p == qRgb(0, 0, 255);
        }
        EXPECT_GT(red, 0);
        EXPECT_LT(red, 16);
        // Red and the expected gap colour together must make up the 16 pixels. A blended pixel, or
        // a gap of the wrong colour, would be missing from the sum.
        EXPECT_EQ(red + (opaque ? white : blue), 16) << "opaque " << opaque;
    }
}

TEST(Canvas, XorPenModeInvertsTwiceBackToTheOriginal)
{
    QImage image = WhiteImage(20, 20);
    // An odd-coloured pixel inside the frame. The clear brush must leave it alone, and comparing
    // with the copy taken next would show a change.
    image.setPixel(4, 4, qRgb(10, 20, 30));
    const QImage before = image.copy();
    {
        TCanvas canvas(&image);
        canvas.Pen.Mode = pmXor;
        canvas.Pen.Color = clWhite;
        canvas.Brush.Style = bsClear;
        canvas.Rectangle(0, 0, 10, 10);
        // White xor white is black, so the first pass must show. Without this check a rectangle
        // that drew nothing would also match the original at the end.
        EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
        canvas.Rectangle(0, 0, 10, 10);
    }
    EXPECT_EQ(image, before);
}

TEST(Canvas, StretchDIBitsScalesAndMirrors)
{
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 0, 255));
    QImage image = WhiteImage(20, 10);
    {
        TCanvas canvas(&image);
        // Each source pixel widens to five columns: red on x 0 to 4, blue on 5 to 9. The checks at
        // 4 and 5 demand a hard border with no blending between them.
        canvas.StretchDIBits({0, 0, 10, 4}, {0, 0, 2, 1}, source);
        // Left is greater than Right, which mirrors the image: the target is still x 10 to 19 and
        // y 5 to 8, but blue takes 10 to 14 and red 15 to 19.
        canvas.StretchDIBits({20, 5, 10, 9}, {0, 0, 2, 1}, source); // mirrored
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(4, 3), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(9, 3), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(10, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(0, 4), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(10, 5), qRgb(0, 0, 255)) << "mirrored: blue first";
    EXPECT_EQ(image.pixel(19, 8), qRgb(255, 0, 0));
}

TEST(Canvas, CopyModesCombineSourceAndDestination)
{
    struct Row {
        const char* why;
        TCopyMode mode;
        QRgb destination;
        QRgb expected;
    };
    // The results follow byte by byte from the source F0 0F 33. For "and", FF & F0 = F0, FF & 0F =
    // 0F and 0F & 33 = 03. For "destination inverted" the source plays no part: FF - 12 = ED, FF -
    // 34 = CB, FF - 56 = A9.
    static const Row rows[] = {
        {"copy", cmSrcCopy, qRgb(0, 0, 0), qRgb(0xF0, 0x0F, 0x33)},
        {"and", cmSrcAnd, qRgb(0xFF, 0xFF, 0x0F), qRgb(0xF0, 0x0F, 0x03)},
        {"or", cmSrcPaint, qRgb(0x0F, 0x00, 0x00), qRgb(0xFF, 0x0F, 0x33)},
        {"xor", cmSrcInvert, qRgb(0xFF, 0xFF, 0xFF), qRgb(0x0F, 0xF0, 0xCC)},
        {"not source", cmNotSrcCopy, qRgb(0, 0, 0), qRgb(0x0F, 0xF0, 0xCC)},
        {"destination inverted", cmDstInvert, qRgb(0x12, 0x34, 0x56), qRgb(0xED, 0xCB, 0xA9)},
        {"blackness", cmBlackness, qRgb(0x12, 0x34, 0x56), qRgb(0, 0, 0)},
    };
    QImage source(1, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(0xF0, 0x0F, 0x33));
    for (const Row& row : rows) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(row.destination);
        {
            TCanvas canvas(&image);
            canvas.BitBlt(0, 0, 1, 1, source, 0, 0, row.mode);
        }
        // Only the colour is compared, as a bitwise mode could leave something else in the unused
        // alpha byte.
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, row.expected & 0xFFFFFF) << row.why;
        // The transfer is one pixel in size, so the neighbour at (1, 1) must keep the destination
        // colour.
        EXPECT_EQ(image.pixel(1, 1), row.destination) << row.why;
    }
}

TEST(Canvas, TextOutPutsTheCellTopAtTheReferencePoint)
{
    QImage image = WhiteImage(200, 60);
    int width = 0;
    {
        TCanvas canvas(&image);
        // A negative height gives the em size and not the cell height, so a full-width character
        // is 20 wide and the two of them about 40.
        canvas.Font.Height = -20;
        // With a clear brush only the glyphs are ink. A solid one would fill the cell and the box
        // would measure that instead.
        canvas.Brush.Style = bsClear;
        width = canvas.TextWidth(Sjis("日本"));
        canvas.TextOut(10, 10, Sjis("日本"));
    }
    const TRect ink = InkBox(image);
    EXPECT_NEAR(width, 40, 1) << "two full-width characters of em 20";
    EXPECT_GE(ink.Left, 10);
    EXPECT_GE(ink.Top, 10);
    EXPECT_LE(ink.Right, 10 + width + 1);
    EXPECT_LE(ink.Bottom, 10 + 30);
    EXPECT_GT(InkCount(image), 40);
}

TEST(Canvas, TextOnASolidBrushGetsAnOpaqueCell)
{
    QImage image = WhiteImage(100, 40);
    {
        TCanvas canvas(&image);
        canvas.Font.Height = -16;
        canvas.Brush.Color = clYellow;
        canvas.TextOut(5, 5, QStringLiteral("A"));
    }
    // The reference point is the corner of the cell, where the letter A has no stroke, so yellow
    // there comes from the cell's background.
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 0));
}

TEST(Canvas, EscapementTurnsTextCounterClockwise)
{
    QImage image = WhiteImage(100, 100);
    {
        TCanvas canvas(&image);
        canvas.Font.Height = -16;
        // Escapement counts tenths of a degree counter-clockwise, so 900 is a quarter turn and the
        // text runs from (50, 90) up the image.
        canvas.Font.Escapement = 900;
        canvas.Brush.Style = bsClear;
        canvas.TextOut(50, 90, QStringLiteral("WWWW"));
    }
    const TRect ink = InkBox(image);
    EXPECT_GT(ink.Height(), ink.Width()) << "text runs upwards";
    EXPECT_LE(ink.Bottom, 91);
    // After the turn the top of the cell faces left, so the glyphs lie to the right of the
    // reference point. One pixel of leeway is given here and at the bottom.
    EXPECT_GE(ink.Left, 49);
}

TEST(Canvas, TextRectCutsItsTextAtTheRectangleAndOnlyThere)
{
    // Draws the same text by TextRect, or by TextOut when rect is null, which gives the uncut
    // picture to compare with.
    const auto draw = [](const TRect* rect, int escapement) {
        QImage image = WhiteImage(200, 100);
        TCanvas canvas(&image);
        canvas.Font.Height = -20;
        canvas.Font.Escapement = escapement;
        canvas.Brush.Style = bsClear;
        // Turned text runs upwards and therefore starts near the bottom of the image.
        const int y = escapement ? 90 : 10;
        if (rect)
            canvas.TextRect(*rect, 10, y, Sjis("WW日本"));
        else
            canvas.TextOut(10, y, Sjis("WW日本"));
        return image;
    };
    const struct {
        const char* why;
        TRect rect;
        int escapement;
        bool cut;
    } rows[] = {
        {"room to spare", Rect(0, 0, 200, 100), 0, false},
        {"the rectangle ends inside the text", Rect(0, 0, 40, 100), 0, true},
        {"the rectangle ends under the baseline", Rect(0, 0, 200, 24), 0, true},
        {"turned text with room to spare", Rect(0, 0, 200, 100), 900, false},
        {"turned text cut", Rect(0, 50, 200, 100), 900, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const QImage whole = draw(nullptr, row.escapement);
        const QImage inRect = draw(&row.rect, row.escapement);
        if (!row.cut) {
            // When the text fits, TextRect must match TextOut exactly. Even one pixel lost at the
            // edge of a glyph fails here.
            EXPECT_TRUE(inRect == whole);
            continue;
        }
        // First the rectangle must have removed something, then what remains must lie within it.
        // Either check alone would pass for a text left whole or a text drawn elsewhere.
        EXPECT_LT(InkCount(inRect), InkCount(whole));
        const TRect ink = InkBox(inRect);
        EXPECT_GE(ink.Left, row.rect.Left);
        EXPECT_GE(ink.Top, row.rect.Top);
        EXPECT_LE(ink.Right, row.rect.Right);
        EXPECT_LE(ink.Bottom, row.rect.Bottom);
    }
}

// Texts drawn together land pixel for pixel where each lands drawn alone, in every
// direction, cut or not by their rectangle, in faces with and without the characters.
TEST(Canvas, PolyTextRectDrawsEachTextAsTextRectAlone)
{
    // Digits, Latin letters, full-width and half-width characters are mixed, and one text has two
    // letters, so that both character widths and the advance within a text come into play.
    const std::vector<TPolyText> texts = {{{40, 40}, Sjis("4")},  {{83, 40}, Sjis("9")},   {{126, 40}, Sjis("W")},
                                          {{40, 150}, Sjis("日")}, {{83, 150}, Sjis("AB")}, {{170, 150}, Sjis("ｱ")}};
    const struct {
        const char* face;
        int height;
        // Zero leaves the width to the font, as in the last row. Other values stretch or squeeze
        // the characters.
        int width;
        int escapement;
        TRect rect;
        const char* why;
    } rows[] = {
        {"ＭＳ ゴシック", 26, 42, 0, Rect(0, 0, 300, 300), "cells of JAN-13 digits at 600 dpi"},
        {"ＭＳ ゴシック", 13, 21, 0, Rect(0, 0, 300, 300), "at 300 dpi"},
        {"ＭＳ ゴシック", 52, 84, 0, Rect(0, 0, 300, 300), "at 1200 dpi"},
        {"ＭＳ ゴシック", 26, 42, 2700, Rect(0, 0, 300, 300), "turned down"},
        {"ＭＳ ゴシック", 26, 42, 1800, Rect(0, 0, 300, 300), "upside down"},
        {"ＭＳ ゴシック", 26, 42, 900, Rect(0, 0, 300, 300), "turned up"},
        {"ＭＳ ゴシック", 26, 42, 0, Rect(50, 0, 150, 160), "cut by the rectangle"},
        {"ＭＳ ゴシック", 26, 42, 900, Rect(50, 0, 150, 160), "turned and cut"},
        {"Arial", 30, 20, 0, Rect(0, 0, 300, 300), "a face without 日: another font draws it"},
        {"メイリオ", 30, 20, 2700, Rect(0, 0, 300, 300), "an OpenType face"},
        {"Century", -24, 0, 0, Rect(0, 0, 300, 300), "an em height, natural width"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The two pictures differ in nothing but the call: one PolyTextRect for the whole list, or
        // one TextRect per text with the same rectangle and font.
        const auto draw = [&](bool together) {
            QImage image = WhiteImage(300, 300);
            TCanvas canvas(&image);
            canvas.Font.Name = Sjis(row.face);
            canvas.Font.Height = row.height;
            canvas.Font.Width = row.width;
            canvas.Font.Escapement = row.escapement;
            canvas.Brush.Style = bsClear;
            if (together)
                canvas.PolyTextRect(row.rect, texts);
            else
                for (const TPolyText& text : texts)
                    canvas.TextRect(row.rect, text.At.X, text.At.Y, text.Text);
            return image;
        };
        const QImage alone = draw(false);
        // Makes sure there is something to compare, since two blank images would also agree.
        EXPECT_GT(InkCount(alone), 200);
        EXPECT_EQ(DifferingPixels(draw(true), alone), 0);
    }
}

TEST(Canvas, BrokenShiftJisStillDrawsAndMovesThePen)
{
    QImage image = WhiteImage(200, 40);
    {
        TCanvas canvas(&image);
        canvas.Font.Height = -16;
        canvas.Brush.Style = bsClear;
        // The length is given so that the string holds exactly three bytes, the last being a lead
        // byte with nothing after it.
        const AnsiString broken = std::string("AB\x81", 3); // a lead byte without its trail
        EXPECT_NO_THROW(canvas.TextOut(2, 2, broken));
        // The pen must end at least about where the two readable letters end, so the broken byte
        // may add width but not stop the text from advancing.
        EXPECT_GT(canvas.PenPos.X, 2 + canvas.TextWidth(QStringLiteral("AB")) - 1);
        EXPECT_EQ(canvas.PenPos.Y, 2);
    }
    EXPECT_GT(InkCount(image), 10);
}

TEST(Canvas, WithoutAPainterEveryCallIsHarmless)
{
    // The cast picks the constructor that takes a painter; a bare nullptr would fit the one for a
    // paint device as well.
    TCanvas canvas(static_cast<QPainter*>(nullptr));
    canvas.Rectangle(0, 0, 10, 10);
    canvas.TextOut(0, 0, QStringLiteral("A"));
    canvas.IntersectClipRect({0, 0, 5, 5});
    canvas.StretchDraw({0, 0, 5, 5}, QImage(2, 2, QImage::Format_RGB32));
    // The canvas keeps its clip itself, so the clip set above is remembered even with no painter
    // to apply it to.
    EXPECT_TRUE(canvas.HasClip());
}

TEST(Canvas, XorRectangleTouchesEachPixelOnce)
{
    QImage image = WhiteImage(20, 20);
    {
        TCanvas canvas(&image);
        canvas.Pen.Mode = pmXor;
        canvas.Pen.Color = clWhite;
        // The brush is white as well, so the interior is inverted by the same mode as the frame.
        // Had the fill run under the frame, those pixels would have been inverted twice and be
        // white again.
        canvas.Brush.Color = clWhite;
        canvas.Rectangle(0, 0, 10, 10);
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0)) << "frame inverted once";
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 0)) << "interior inverted once";
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 255, 255));
}
