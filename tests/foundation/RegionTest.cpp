// Regions share their data until changed; the clipper always hands back the clip the
// canvas had before it.

#include "foundation/Region.h"

#include <QImage>
#include <gtest/gtest.h>
#include <limits>
#include "support/PixelSupport.h"

namespace {

// Passes only if f throws ERegionException with exactly this message, given in UTF-8 and compared
// in Shift_JIS. An exception of another type is not caught here and leaves the helper.
template <typename F>
void ExpectRegionError(F&& f, const char* utf8Message)
{
    try {
        f();
        FAIL() << "no exception, expected " << utf8Message;
    } catch (const ERegionException& e) {
        EXPECT_EQ(e.Message(), Sjis(utf8Message));
    }
}

} // namespace

TEST(Region, AssignThenOffsetLeavesTheFirstUnmoved)
{
    TRegion first = TRegion::CreateRect({0, 0, 10, 10});
    TRegion second;
    second.Assign(first);
    EXPECT_TRUE(first.IsShared());
    // Equal handles show that Assign copied no region data; both objects refer to the same
    // QRegion.
    EXPECT_EQ(first.GetHandle(), second.GetHandle()) << "shared until changed";
    // Changing second has to give it data of its own first, otherwise first would move along with
    // it.
    second.Offset({5, 5});
    TRect a, b;
    first.getBounds(a);
    second.getBounds(b);
    EXPECT_EQ(a, Rect(0, 0, 10, 10));
    EXPECT_EQ(b, Rect(5, 5, 15, 15));
    EXPECT_FALSE(second.IsShared());
}

TEST(Region, ComplexityAndShapes)
{
    struct Row {
        const char* why;
        TRegion region;
        int complexity;
        TRect bounds;
    };
    const Row rows[] = {
        {"a rectangle is simple", TRegion::CreateRect({0, 0, 10, 10}), RegionSimple, {0, 0, 10, 10}},
        {"an empty rectangle is empty", TRegion::CreateRect({5, 5, 5, 9}), RegionEmpty, {}},
        {"an ellipse is complex and stays in its box", TRegion::CreateEllipse({0, 0, 20, 10}), RegionComplex,
         {0, 0, 20, 10}},
        {"a rounded rectangle stays in its box", TRegion::CreateRoundRect({0, 0, 30, 20}, {10, 10}),
         RegionComplex, {0, 0, 30, 20}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.region.GetComplexity(), row.complexity) << row.why;
        TRect bounds;
        row.region.getBounds(bounds);
        EXPECT_EQ(bounds, row.bounds) << row.why;
    }
    const TRegion ellipse = TRegion::CreateEllipse({0, 0, 20, 10});
    EXPECT_FALSE(ellipse.GetHandle()->contains(QPoint(0, 0))) << "corner outside the ellipse";
    EXPECT_TRUE(ellipse.GetHandle()->contains(QPoint(10, 5)));
}

TEST(Region, CurvedShapesAtPrintingSizes)
{
    // 20000 pixels across (an A3 sheet at 1200 dpi): made row by row, one band per row.
    const TRegion ellipse = TRegion::CreateEllipse({0, 0, 20000, 12000});
    const QRegion& e = *ellipse.GetHandle();
    EXPECT_TRUE(e.contains(QPoint(10000, 6000)));
    EXPECT_TRUE(e.contains(QPoint(1, 6000))) << "the widest row reaches the sides";
    EXPECT_FALSE(e.contains(QPoint(300, 300))) << "a corner of the box";
    // A row of an ellipse is a single span, so 12000 rows need at most 12000 rectangles.
    EXPECT_LE(e.rectCount(), 12000);
    TRect bounds;
    ellipse.getBounds(bounds);
    EXPECT_EQ(bounds, (TRect{0, 0, 20000, 12000}));

    // The corner size is the full width and height of the corner ellipse, so its radii are 4000
    // and the top left one is centred at (-1000, 4000). The point (-4500, 500) is 3500 away from
    // that centre on both axes, giving 0.77 + 0.77 > 1, which is outside. At x = -1000 the arc has
    // reached the straight top edge.
    const TRegion rounded = TRegion::CreateRoundRect({-5000, 0, 15000, 20000}, {8000, 8000});
    const QRegion& r = *rounded.GetHandle();
    EXPECT_TRUE(r.contains(QPoint(-4999, 10000))) << "straight sides between the corners";
    EXPECT_FALSE(r.contains(QPoint(-4500, 500))) << "cut corner";
    EXPECT_TRUE(r.contains(QPoint(-1000, 1))) << "past the corner ellipse";

    // Only the rows asked for: the same pixels there, none elsewhere.
    const TRect rows{0, 100, 1, 300};
    const TRegion band = TRegion::CreateRoundRect({-5000, 0, 15000, 20000}, {8000, 8000}, &rows);
    EXPECT_EQ(*band.GetHandle(), r.intersected(QRect(-5000, 100, 20000, 200)));
}

TEST(Region, ARoundedRowOverTheWholeRangeEndsAtTheWidestRow)
{
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int32_t highest = std::numeric_limits<int32_t>::max();
    const TRect rows{0, 5, 1, 6};
    // The distance from lowest to highest is 4294967295, which does not fit a 32-bit width. The
    // row keeps its left edge and is cut to 2147483647 pixels. A corner size of 0 leaves no
    // rounding to narrow it.
    const TRegion band = TRegion::CreateRoundRect({lowest, 0, highest, 10}, {0, 0}, &rows);
    const QRegion& r = *band.GetHandle();
    ASSERT_EQ(r.rectCount(), 1);
    EXPECT_EQ(r.boundingRect().left(), lowest);
    EXPECT_EQ(r.boundingRect().width(), highest);
    EXPECT_EQ(r.boundingRect().top(), 5);
}

TEST(Region, ErrorsCarryTheirMessages)
{
    // A default-constructed region has no data, which is not the same as an empty region: the
    // empty rectangle above has bounds, while this one throws.
    TRegion none;
    TRect bounds;
    ExpectRegionError([&] { none.getBounds(bounds); }, "TRegion.getBounds");
    QImage image = WhiteImage(10, 10);
    TCanvas canvas(&image);
    TCanvasClipper clipper(canvas);
    // Nothing has been pushed yet, so there is no saved clip to go back to.
    ExpectRegionError([&] { clipper.popClipRgn(); }, "popClipRgnエラー");
    // The cast names the overload that takes a plain pointer, as opposed to the one that takes a
    // unique_ptr.
    ExpectRegionError([&] { clipper.pushClipRgn(static_cast<const TRegion*>(nullptr)); },
                      "クリップリージョンを設定できません");
    EXPECT_EQ(clipper.Depth(), 0u) << "a failed push saves nothing";
}

TEST(Region, FromCanvasClipHasNoDataWithoutAClip)
{
    QImage image = WhiteImage(10, 10);
    TCanvas canvas(&image);
    // No data stands for "no clip set", so it can be told apart from a clip that lets nothing
    // through.
    EXPECT_FALSE(TRegion::CreateFromCanvasClip(canvas).HasData());
    canvas.IntersectClipRect({2, 2, 6, 6});
    const TRegion clip = TRegion::CreateFromCanvasClip(canvas, {1, 1});
    ASSERT_TRUE(clip.HasData());
    // The clip from (2, 2) to (6, 6) is 4 x 4, and subtracting the origin (1, 1) puts it at (1,
    // 1).
    EXPECT_EQ(*clip.GetHandle(), QRegion(1, 1, 4, 4)) << "moved by minus the origin";
}

TEST(CanvasClipper, DestroyingRestoresTheOriginalNoClip)
{
    QImage image = WhiteImage(40, 40);
    TCanvas canvas(&image);
    {
        TCanvasClipper clipper(canvas);
        const TRegion a = TRegion::CreateRect({0, 0, 30, 30});
        const TRegion b = TRegion::CreateRect({10, 10, 40, 40});
        EXPECT_EQ(clipper.pushClipRgn(&a), RegionSimple);
        EXPECT_EQ(clipper.pushClipRgn(&b), RegionSimple);
        // Pushing intersects with the clip already in force: 0 to 30 and 10 to 40 share 10 to 30
        // on both axes, hence 20 x 20 at (10, 10). The next region starts at 35 and shares nothing
        // with that.
        EXPECT_EQ(canvas.ClipRegion(), QRegion(10, 10, 20, 20));
        EXPECT_EQ(clipper.pushClipRgn(std::make_unique<TRegion>(TRegion::CreateRect({35, 35, 40, 40}))),
                  RegionEmpty);
    }
    // The three pushes were never popped; the destructor undoes them. The canvas must end with no
    // clip at all, not with one as large as the image.
    EXPECT_FALSE(canvas.HasClip());
}

TEST(CanvasClipper, PopsRestoreStepByStepAndAnOriginalClipComesBack)
{
    QImage image = WhiteImage(40, 40);
    TCanvas canvas(&image);
    canvas.IntersectClipRect({0, 0, 20, 40});
    {
        TCanvasClipper clipper(canvas);
        const TRegion a = TRegion::CreateRect({0, 0, 40, 10});
        const TRegion ellipse = TRegion::CreateEllipse({0, 0, 40, 40});
        EXPECT_EQ(clipper.pushClipRgn(&a), RegionSimple);
        EXPECT_EQ(clipper.pushClipRgn(&ellipse), RegionComplex);
        // A pop returns the complexity of the clip it restores, here the rectangle left by the
        // first push, and not that of the ellipse it removes.
        EXPECT_EQ(clipper.popClipRgn(), RegionSimple);
        EXPECT_EQ(canvas.ClipRegion(), QRegion(0, 0, 20, 10));
        // This push and the one of a are left open on purpose, so the destructor has to go back
        // past both to the clip set before the clipper existed.
        EXPECT_EQ(clipper.pushClipRgn(&ellipse), RegionComplex);
    }
    EXPECT_EQ(canvas.ClipRegion(), QRegion(0, 0, 20, 40));
}

TEST(CanvasClipper, OriginShiftsPushedRegionsAndLeavesTheCallersAlone)
{
    QImage image = WhiteImage(40, 40);
    TCanvas canvas(&image);
    TCanvasClipper clipper(canvas, {5, 5});
    const TRegion a = TRegion::CreateRect({0, 0, 10, 10});
    clipper.pushClipRgn(&a);
    // The clipper's origin (5, 5) is added to the region on its way to the canvas. The shift must
    // be made on a copy, as the bounds of a are checked afterwards.
    EXPECT_EQ(canvas.ClipRegion(), QRegion(5, 5, 10, 10));
    TRect bounds;
    a.getBounds(bounds);
    EXPECT_EQ(bounds, Rect(0, 0, 10, 10));
    clipper.popClipRgn();
    EXPECT_FALSE(canvas.HasClip());
}
