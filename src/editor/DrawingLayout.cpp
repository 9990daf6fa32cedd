/*
 * Computes the plane's size, its place on the desk and the scroll positions from the page, client
 * area and zoom, and converts scroll positions back into a view centre. LayoutPlane sizes the
 * plane by percentage or by fit mode, then derives desk, position and scroll from that size in
 * turn. ViewCenterKeepingPoint runs LayoutPlane for the new zoom and compares the result with the
 * present view. No state is kept between calls.
 */
#include "editor/DrawingLayout.h"

#include "platform/Exceptions.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <iterator>

namespace {

bool HasPage(const TPlaneLayoutInput& in)
{
    // The page sides and the extents are divisors in the functions below, so LayoutPlane and
    // CanZoom test this before any other arithmetic.
    return in.PageSize.X > 0 && in.PageSize.Y > 0 && in.VirtualExtent.X > 0 && in.VirtualExtent.Y > 0;
}

// Pixels per length at zoom 100: the page fits the client area with 10 pixels each side.
long double WholePageScale(const TPlaneLayoutInput& in)
{
    const long double sx = (in.ClientSize.X - 20) / static_cast<long double>(in.PageSize.X);
    const long double sy = (in.ClientSize.Y - 20) / static_cast<long double>(in.PageSize.Y);
    return std::min(sx, sy);
}

// The plane at a percentage zoom, before the size cap.
void ZoomedPlaneSize(const TPlaneLayoutInput& in, int32_t zoom, int64_t& width, int64_t& height)
{
    const long double s = WholePageScale(in);
    const long double rx = in.VirtualExtent.X / static_cast<long double>(in.PageSize.X);
    const long double ry = in.VirtualExtent.Y / static_cast<long double>(in.PageSize.Y);
    // The plane stands for the whole virtual extent, hence the factor rx. A page 8000 wide at
    // scale 0.25 and zoom 150, with an extent of 16000, gives 8000 * 0.25 * 150 * 2 / 100 = 6000
    // pixels.
    width = Trunc(in.PageSize.X * s * zoom * rx / 100);
    height = Trunc(in.PageSize.Y * s * zoom * ry / 100);
}

// The width is capped first and the height follows it, then the other way round.
TPoint CappedPlaneSize(int64_t width, int64_t height)
{
    // Both steps can apply: 40000 x 60000 first becomes 30000 x 45000, then 20000 x 30000. The
    // second step only shrinks the width, so the first cap still holds.
    if (width > MaxPlaneSide) {
        height = Trunc(static_cast<long double>(height) * MaxPlaneSide / width);
        width = MaxPlaneSide;
    }
    if (height > MaxPlaneSide) {
        width = Trunc(static_cast<long double>(width) * MaxPlaneSide / height);
        height = MaxPlaneSide;
    }
    // A client area narrower than the margins gives no plane rather than a negative one.
    return {static_cast<int32_t>(std::max<int64_t>(width, 0)), static_cast<int32_t>(std::max<int64_t>(height, 0))};
}

TPoint FittedPlaneSize(const TPlaneLayoutInput& in, int32_t zoom)
{
    const long double rx = in.VirtualExtent.X / static_cast<long double>(in.PageSize.X);
    const long double ry = in.VirtualExtent.Y / static_cast<long double>(in.PageSize.Y);
    // In zmFitPage a page taller than wide is fitted by its width; any other page, a square one
    // included, by its height.
    const bool byWidth = zoom == zmFitWidth || (zoom == zmFitPage && in.PageSize.X < in.PageSize.Y);
    int64_t w = 0;
    int64_t h = 0;
    // The page is fitted first and scaled up to the extent at the end. With zmFitWidth, a client
    // width of 1036 and a page of 8000 x 4000 give 1000 x 500; an extent of 16000 x 8000 doubles
    // that to 2000 x 1000.
    if (byWidth) {
        w = in.ClientSize.X - 36;
        h = Trunc(static_cast<long double>(w) * in.PageSize.Y / in.PageSize.X);
    } else {
        h = in.ClientSize.Y - 36;
        w = Trunc(static_cast<long double>(h) * in.PageSize.X / in.PageSize.Y);
    }
    return {ClampToInt32(std::max<int64_t>(Round(w * rx), 0)), ClampToInt32(std::max<int64_t>(Round(h * ry), 0))};
}

int32_t ScrollFor(int32_t plane, int32_t centre, int32_t virtualLength, int32_t client)
{
    // A centre of 12000 in an extent of 16000 lies at pixel 1500 of a 2000 pixel plane; a client
    // of 1036 then scrolls to 1500 - 518 = 982. The result can be negative when the centre is near
    // the start.
    const long double at = static_cast<long double>(plane) * centre / virtualLength;
    return ClampToInt32(Round(at) - client / 2);
}

} // namespace

TPlaneLayout LayoutPlane(const TPlaneLayoutInput& in)
{
    TPlaneLayout out;
    if (!HasPage(in))
        return out;
    // Tested after the page, so a bad zoom without a page gives a hidden layout and no exception.
    if (in.Zoom < zmFitHeight)
        throw Exception(AnsiString("TDrawingEditor.FrameResize"));
    out.Visible = true;
    out.ViewCenter = in.ViewCenter;
    if (in.Zoom >= 1) {
        int64_t w = 0;
        int64_t h = 0;
        ZoomedPlaneSize(in, in.Zoom, w, h);
        out.PlaneSize = CappedPlaneSize(w, h);
    } else {
        out.PlaneSize = FittedPlaneSize(in, in.Zoom);
        // By default the page's top-left corner lies at the middle of the virtual extent.
        out.ViewCenter = in.FitViewCenter.value_or(
            TPoint{in.VirtualExtent.X / 2 + in.PageSize.X / 2, in.VirtualExtent.Y / 2 + in.PageSize.Y / 2});
    }
    // The desk is never smaller than the client area, so a smaller plane is centred on it and a
    // larger one starts at 0.
    out.DeskSize = {std::max(out.PlaneSize.X, in.ClientSize.X), std::max(out.PlaneSize.Y, in.ClientSize.Y)};
    out.PlanePos = {(out.DeskSize.X - out.PlaneSize.X) / 2, (out.DeskSize.Y - out.PlaneSize.Y) / 2};
    out.ScrollPos = {ScrollFor(out.PlaneSize.X, out.ViewCenter.X, in.VirtualExtent.X, in.ClientSize.X),
                     ScrollFor(out.PlaneSize.Y, out.ViewCenter.Y, in.VirtualExtent.Y, in.ClientSize.Y)};
    return out;
}

bool CanZoom(const TPlaneLayoutInput& in, int32_t zoom)
{
    if (!HasPage(in))
        return false;
    if (zoom <= 0)
        return true;
    int64_t w = 0;
    int64_t h = 0;
    // The size is taken before the cap, since a capped size would pass at any zoom.
    ZoomedPlaneSize(in, zoom, w, h);
    return w <= MaxPlaneSide && h <= MaxPlaneSide;
}

TPoint ViewCenterOf(const TPoint& planeSize, const TPoint& clientSize, const TPoint& scrollPos,
                    const TPoint& virtualExtent)
{
    // The inverse of ScrollFor: scroll 982 in a client of 1036 on a 2000 pixel plane gives (518 +
    // 982) * 16000 / 2000 = 12000.
    const long double x = (clientSize.X / 2.0L + scrollPos.X) * virtualExtent.X / planeSize.X;
    const long double y = (clientSize.Y / 2.0L + scrollPos.Y) * virtualExtent.Y / planeSize.Y;
    return {ClampToInt32(Trunc(x)), ClampToInt32(Trunc(y))};
}

TPoint ViewCenterKeepingPoint(const TPlaneLayoutInput& input, const TPlaneView& now, const TPoint& pointer)
{
    const TPlaneLayout after = LayoutPlane(input);
    // An empty plane, old or new, has no point to keep and would be a divisor of 0, so the centre
    // stays as given.
    if (!after.Visible || now.PlaneSize.X <= 0 || now.PlaneSize.Y <= 0 || after.PlaneSize.X <= 0 ||
        after.PlaneSize.Y <= 0)
        return input.ViewCenter;
    const auto keep = [](int32_t scroll, int32_t pointer, int32_t planePos, int32_t planeSize, int32_t newPos,
                         int32_t newSize, int32_t client, int32_t virtualLength) {
        // The point under the pointer as a fraction of the plane, then the scroll position
        // that puts it under the pointer again on the new plane.
        const long double fraction = static_cast<long double>(scroll + pointer - planePos) / planeSize;
        // With scroll 100, pointer 300 and a plane at 0 growing from 1000 to 2000, the fraction is
        // 0.4 and the new scroll 500. A client of 600 and an extent of 16000 then give the centre
        // (500 + 300) * 16000 / 2000 = 6400.
        const long double newScroll = fraction * newSize + newPos - pointer;
        return ClampToInt32(Round((newScroll + client / 2) * virtualLength / newSize));
    };
    return {keep(now.ScrollPos.X, pointer.X, now.PlanePos.X, now.PlaneSize.X, after.PlanePos.X, after.PlaneSize.X,
                 input.ClientSize.X, input.VirtualExtent.X),
            keep(now.ScrollPos.Y, pointer.Y, now.PlanePos.Y, now.PlaneSize.Y, after.PlanePos.Y, after.PlaneSize.Y,
                 input.ClientSize.Y, input.VirtualExtent.Y)};
}

int32_t NextZoomStep(int32_t zoom, int direction)
{
    if (zoom <= 0)
        zoom = 100;
    const auto* begin = std::begin(ZoomSteps);
    const auto* end = std::end(ZoomSteps);
    // Only an exact step is found, so a zoom of 110 gives -1 and not its nearest step.
    const auto* at = std::find(begin, end, zoom);
    if (at == end)
        return -1;
    // Any direction that is not positive, 0 included, steps down.
    const std::ptrdiff_t next = (at - begin) + (direction > 0 ? 1 : -1);
    if (next < 0 || next >= end - begin)
        return -1;
    return begin[next];
}
