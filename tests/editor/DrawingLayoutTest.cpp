// The drawing editor's layout maths: plane sizes at every kind of zoom, the size cap, the
// desk and scroll positions, CanZoom, the view centre kept by the rulers, the zoom that
// keeps the point under the pointer, and the zoom steps.

#include "editor/DrawingLayout.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// A sheet-like page whose virtual extent is the page itself, in a 820 x 520 client area:
// at zoom 100 the scale is 0.08 pixels per 1/100 mm (800 / 10000 beats 500 / 5000).
const TPlaneLayoutInput kSheet{{10000, 5000}, {10000, 5000}, {820, 520}, 100, {5000, 2500}};
// A 91 x 55 mm face in the face editor's 1 m square, in an 800 x 600 client area.
const TPlaneLayoutInput kFace{{9100, 5500}, {100000, 100000}, {800, 600}, 100, {54550, 52750}};

// Changes a copy, so the shared constants stay as they are for other rows.
TPlaneLayoutInput With(TPlaneLayoutInput in, int32_t zoom)
{
    in.Zoom = zoom;
    return in;
}

// A page that is its own virtual extent, with the view centred on the middle of the page.
TPlaneLayoutInput Sized(TPoint page, TPoint client, int32_t zoom)
{
    return {page, page, client, zoom, {page.X / 2, page.Y / 2}};
}

// One input and the whole layout expected from it. The desk is the larger of plane and client area
// on each axis, and the scroll position is the centre in pixels minus half the client area.
struct LayoutRow {
    TPlaneLayoutInput in;
    TPoint plane;
    TPoint desk;
    TPoint planePos;
    TPoint scroll;
    const char* why;
};

// Worked for the first row: a scale of 0.08 gives 800 x 400, and the 820 x 520 desk leaves (820 -
// 800) / 2 = 10 and (520 - 400) / 2 = 60 around it. The centre lies at pixel 400, 200, less half
// the client area gives -10, -60. In the fit modes the page first becomes whole pixels, so the
// axes can differ slightly: fit width makes the face 764 x 461, and 764 / 9100 gives 8396 while
// 461 / 5500 gives 8382.
const LayoutRow kLayouts[] = {
    {kSheet, {800, 400}, {820, 520}, {10, 60}, {-10, -60},
     "zoom 100: the limiting side has 10 pixels to spare each side, the plane centred on the desk"},
    {With(kSheet, 200), {1600, 800}, {1600, 800}, {0, 0}, {390, 140}, "zoom 200 doubles it"},
    {With(kSheet, 3750), {30000, 15000}, {30000, 15000}, {0, 0}, {14590, 7240}, "exactly the largest plane"},
    {With(kSheet, 5000), {30000, 15000}, {30000, 15000}, {0, 0}, {14590, 7240},
     "40000 wide: capped at 30000, the height scaled with it"},
    {Sized({5000, 10000}, {520, 820}, 5000), {15000, 30000}, {15000, 30000}, {0, 0}, {7240, 14590},
     "too high: the height is capped"},
    {Sized({1000, 2000}, {2020, 2020}, 4000), {15000, 30000}, {15000, 30000}, {0, 0}, {6490, 13990},
     "both too large: the width is capped first, the height after it"},
    {kFace, {8571, 8571}, {8571, 8571}, {0, 0}, {4275, 4221},
     "the face editor at 100: the face is 780 pixels wide"},
    {With(kFace, zmFitWidth), {8396, 8382}, {8396, 8382}, {0, 0}, {4180, 4122},
     "fit width: the face is 36 pixels narrower than the client area, centred"},
    {With(kFace, zmFitHeight), {10253, 10255}, {10253, 10255}, {0, 0}, {5193, 5110},
     "fit height: the face is 36 pixels lower than the client area"},
    {With(kFace, zmFitPage), {10253, 10255}, {10253, 10255}, {0, 0}, {5193, 5110},
     "fit page of a wide face: by the height"},
    {Sized({10, 10}, {10, 10}, 100), {0, 0}, {10, 10}, {5, 5}, {-5, -5},
     "a client area smaller than the margins gives no plane, not a negative one"},
};

TEST(DrawingLayout, PlaneDeskAndScrollTable)
{
    for (const auto& row : kLayouts) {
        SCOPED_TRACE(row.why);
        const TPlaneLayout out = LayoutPlane(row.in);
        ASSERT_TRUE(out.Visible);
        EXPECT_EQ(out.PlaneSize, row.plane);
        EXPECT_EQ(out.DeskSize, row.desk);
        EXPECT_EQ(out.PlanePos, row.planePos);
        EXPECT_EQ(out.ScrollPos, row.scroll);
    }
}

TEST(DrawingLayout, FitModesCentreThePageAndZoomsKeepTheStoredCentre)
{
    // The page's top-left corner lies at the middle of the virtual extent.
    for (const int32_t zoom : {zmFitPage, zmFitWidth, zmFitHeight}) {
        TPlaneLayoutInput in = With(kFace, zoom);
        // A centre far from the page, so that it is clear whether the layout replaced it or kept
        // it. The fit modes must answer 50000 + 9100 / 2 = 54550 and 50000 + 5500 / 2 = 52750.
        in.ViewCenter = {1, 2};
        EXPECT_EQ(LayoutPlane(in).ViewCenter, (TPoint{54550, 52750})) << zoom;
    }
    TPlaneLayoutInput in = With(kFace, 150);
    in.ViewCenter = {1, 2};
    EXPECT_EQ(LayoutPlane(in).ViewCenter, (TPoint{1, 2}));
    // A tall page fits the page by its width.
    const TPlaneLayout tall = LayoutPlane(Sized({5500, 9100}, {800, 600}, zmFitPage));
    // Fit page goes by the page's own shape: a page higher than wide takes the width rule, 36
    // pixels less than the client area.
    EXPECT_EQ(tall.PlaneSize.X, 800 - 36);
}

TEST(DrawingLayout, NoPageHidesTheViewAndABadZoomRaises)
{
    // Zero or less on either side counts as no page.
    for (const TPoint page : {TPoint{0, 0}, TPoint{0, 5000}, TPoint{9100, 0}, TPoint{-1, 5000}}) {
        TPlaneLayoutInput in = kFace;
        in.PageSize = page;
        EXPECT_FALSE(LayoutPlane(in).Visible);
        // The page has to be tested before the zoom; with the order reversed this call would
        // raise.
        in.Zoom = -3;
        EXPECT_FALSE(LayoutPlane(in).Visible) << "without a page nothing is laid out, so nothing raises";
    }
    TPlaneLayoutInput noExtent = kFace;
    noExtent.VirtualExtent = {0, 100000};
    EXPECT_FALSE(LayoutPlane(noExtent).Visible) << "an empty virtual extent is no page either";
    // With a page present, a zoom that is neither a percentage nor a fit mode raises, and the
    // message names the place.
    EXPECT_EQ(MessageOf([] { LayoutPlane(With(kFace, -3)); }), "TDrawingEditor.FrameResize");
}

// An input, the zoom asked for and whether it can be had without the size cap.
struct CanZoomRow {
    TPlaneLayoutInput in;
    int32_t zoom;
    bool can;
    const char* why;
};

// The limit of 30000 itself is allowed. For the sheet, 800 pixels at 100 make 30000 at 3750 and
// 30008 at 3751. The zoom stored in the input does not decide; the second value does.
const CanZoomRow kCanZoom[] = {
    {kSheet, 3750, true, "exactly 30000 wide"},
    {kSheet, 3751, false, "30008 wide"},
    {kSheet, 5000, false, "the layout would cap it"},
    {Sized({5000, 10000}, {520, 820}, 100), 3751, false, "too high"},
    {kFace, 350, true, "the face editor at 350: 29999 pixels"},
    {kFace, 351, false, "30085 pixels"},
    {kSheet, zmFitPage, true, "the fit modes always can"},
    {kSheet, zmFitWidth, true, ""},
    {kSheet, zmFitHeight, true, ""},
    {Sized({0, 0}, {820, 520}, 100), 100, false, "no page: nothing to zoom, nothing to divide by"},
    {Sized({0, 0}, {820, 520}, 100), zmFitWidth, false, "no page, fit width"},
};

TEST(DrawingLayout, CanZoomTable)
{
    for (const auto& row : kCanZoom) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(CanZoom(row.in, row.zoom), row.can);
    }
}

TEST(DrawingLayout, ViewCenterOfTheScrollPositions)
{
    // The middle of the client area is at pixel 100 + 400 = 500 of 8571, and 500 / 8571 of 100000
    // is 5833.6, cut to 5833. With a width of 801 it is pixel 500.5, which gives 5839.
    EXPECT_EQ(ViewCenterOf({8571, 8571}, {800, 600}, {100, 0}, {100000, 100000}), (TPoint{5833, 3500}));
    EXPECT_EQ(ViewCenterOf({8571, 8571}, {801, 600}, {100, 0}, {100000, 100000}).X, 5839)
        << "half an odd client width counts its half pixel";
    // The centre a layout scrolls to comes back within one pixel's length.
    for (const int32_t zoom : {100, 120, 350}) {
        const TPlaneLayout out = LayoutPlane(With(kFace, zoom));
        const TPoint back = ViewCenterOf(out.PlaneSize, kFace.ClientSize, out.ScrollPos, kFace.VirtualExtent);
        EXPECT_NEAR(back.X, kFace.ViewCenter.X, 100000.0 / out.PlaneSize.X) << zoom;
        EXPECT_NEAR(back.Y, kFace.ViewCenter.Y, 100000.0 / out.PlaneSize.Y) << zoom;
    }
}

// The point under the pointer, in virtual-extent units, for a view.
long double PointUnder(const TPlaneView& view, const TPoint& pointer, long double virtualLength, bool x)
{
    // Adds the scroll position to the pointer's distance from the plane's corner to get a pixel on
    // the plane, then scales it to units. Long double keeps this helper's own rounding out of the
    // comparison.
    const long double scroll = x ? view.ScrollPos.X : view.ScrollPos.Y;
    const long double at = x ? pointer.X - view.PlanePos.X : pointer.Y - view.PlanePos.Y;
    return (scroll + at) * virtualLength / (x ? view.PlaneSize.X : view.PlaneSize.Y);
}

// A change of zoom and where the pointer is in the client area while it happens.
struct KeepRow {
    int32_t from;
    int32_t to;
    TPoint pointer;
};

// Covers zooming in and out, pointers in two opposite corners, and one row where the zoom does not
// change.
const KeepRow kKeep[] = {
    {100, 120, {400, 300}}, {100, 120, {0, 0}},    {100, 120, {799, 599}}, {120, 100, {123, 456}},
    {200, 350, {700, 50}},  {350, 300, {10, 590}}, {100, 200, {250, 480}}, {150, 150, {400, 300}},
};

TEST(DrawingLayout, ZoomKeepsThePointUnderThePointer)
{
    for (const auto& row : kKeep) {
        SCOPED_TRACE(::testing::Message() << row.from << " -> " << row.to << " at " << row.pointer.X << ", "
                                          << row.pointer.Y);
        const TPlaneLayout before = LayoutPlane(With(kFace, row.from));
        const TPlaneView now{before.PlaneSize, before.PlanePos, before.ScrollPos};
        TPlaneLayoutInput in = With(kFace, row.to);
        // The input already has the new zoom, while the view passed in is still the old one. The
        // answer is a centre, not a scroll position, so it takes effect only through the next
        // LayoutPlane.
        in.ViewCenter = ViewCenterKeepingPoint(in, now, row.pointer);
        const TPlaneLayout after = LayoutPlane(in);
        const TPlaneView then{after.PlaneSize, after.PlanePos, after.ScrollPos};
        // The length of one pixel after the zoom, the closest that a whole-pixel scroll position
        // can come.
        const long double pixel = 100000.0L / after.PlaneSize.X;
        EXPECT_NEAR(PointUnder(now, row.pointer, 100000, true), PointUnder(then, row.pointer, 100000, true), pixel);
        EXPECT_NEAR(PointUnder(now, row.pointer, 100000, false), PointUnder(then, row.pointer, 100000, false),
                    pixel);
    }
}

// A direction of 1 asks for the next larger step and -1 for the next smaller.
struct StepRow {
    int32_t zoom;
    int direction;
    int32_t next;
};

// An answer of -1 means there is no step: below 10, above 600, or from a zoom such as 115 that is
// not in the list. The inputs 0, -1 and fit height step as if from 100, up to 120 or down to 90.
const StepRow kSteps[] = {
    {100, 1, 120}, {100, -1, 90},  {10, -1, -1},        {600, 1, -1}, {500, 1, 600}, {20, -1, 10},
    {0, 1, 120},   {-1, 1, 120},   {zmFitHeight, -1, 90}, {115, 1, -1}, {115, -1, -1},
};

TEST(DrawingLayout, ZoomStepTable)
{
    for (const auto& row : kSteps)
        EXPECT_EQ(NextZoomStep(row.zoom, row.direction), row.next) << row.zoom << " " << row.direction;
}

} // namespace
