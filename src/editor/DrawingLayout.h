#pragma once
// The drawing editor's layout: how large the plane is at a zoom, where it lies on the desk
// and where the view is scrolled to, from the page, the scroll box's client area and the
// virtual extent the plane stands for. Pure functions in extended precision, so that the
// truncation boundaries are those of the layout as designed.
//
// Zoom values: 1 and above are percent of the whole-page scale (at 100 the page fits the
// client area with 10 pixels to spare on its limiting side), 0 fits the page's longer side,
// -1 fits the width, -2 fits the height; anything below -2 is refused.

#include "platform/Types.h"

#include <cstdint>
#include <optional>

// The plane never grows beyond this many pixels on a side.
constexpr int32_t MaxPlaneSide = 30000;

enum : int32_t {
    zmFitPage = 0,
    zmFitWidth = -1,
    zmFitHeight = -2,
};

struct TPlaneLayoutInput {
    TPoint PageSize;      // 1/100 mm
    TPoint VirtualExtent; // the lengths (1/100 mm) the plane's full width and height stand for
    TPoint ClientSize;    // the scroll box's client area in pixels
    int32_t Zoom = 100;
    TPoint ViewCenter;    // virtual-extent units from the plane's top-left corner
    // The centre the fit modes show; by default the page's centre with the page's top-left
    // corner at the middle of the virtual extent (the face editor). A view whose virtual
    // extent is the page itself gives the extent's middle.
    std::optional<TPoint> FitViewCenter{};
};

struct TPlaneLayout {
    // False when there is no page: the plane and the desk are hidden, nothing else holds.
    bool Visible = false;
    TPoint PlaneSize;
    TPoint DeskSize;
    TPoint PlanePos;   // on the desk
    TPoint ViewCenter; // the centre the scroll positions put in the middle of the view
    TPoint ScrollPos;  // before the scroll bars clamp them to their ranges
};

// Raises Exception "TDrawingEditor.FrameResize" for a zoom below -2.
TPlaneLayout LayoutPlane(const TPlaneLayoutInput& input);

// Whether the zoom can be shown without the plane exceeding MaxPlaneSide on a side; the fit
// modes always can. False while there is no page (nothing to zoom, and no page size to
// divide by).
bool CanZoom(const TPlaneLayoutInput& input, int32_t zoom);

// The view centre that the scroll positions show: the middle of the client area in
// virtual-extent units. The plane size must not be 0.
TPoint ViewCenterOf(const TPoint& planeSize, const TPoint& clientSize, const TPoint& scrollPos,
                    const TPoint& virtualExtent);

// Where the view is now: the plane's size and its place on the desk as laid out, and the
// scroll positions the scroll bars hold.
struct TPlaneView {
    TPoint PlaneSize;
    TPoint PlanePos;
    TPoint ScrollPos;
};

// The view centre that keeps the point under the pointer (client coordinates of the scroll
// box) where it is when the layout of input (at its new zoom) replaces the view now.
TPoint ViewCenterKeepingPoint(const TPlaneLayoutInput& input, const TPlaneView& now, const TPoint& pointer);

// The zoom steps of the zoom commands, 10 .. 600 percent.
constexpr int32_t ZoomSteps[] = {10,  20,  30,  40,  50,  60,  70,  80,  90,  100, 120,
                                 150, 180, 200, 250, 300, 350, 400, 450, 500, 600};

// The step next to zoom in the direction (+1 larger, -1 smaller); a fit mode counts as 100.
// -1 when zoom is not a step or has no neighbour that way.
int32_t NextZoomStep(int32_t zoom, int direction);
