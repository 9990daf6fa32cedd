/*
 * Tests whether rectangles fit a bitmap, intersects them and finds the area a turned one covers.
 * Nothing is kept between calls. RotatedBounds sends each corner through RotatePoint, so its edges
 * are rounded just as a single turned point is.
 */
#include "ImageEd/BitmapGeometry.h"

#include "ImageEd/MyBitmap.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

bool IsRectInBitmap(const TMyBitmap& bitmap, const TRect& rect)
{
    return rect.Left >= 0 && rect.Top >= 0 && rect.Right <= bitmap.Width() && rect.Bottom <= bitmap.Height();
}

bool CanPlaceRectAt(const TMyBitmap& bitmap, const TRect& rect, const TPoint& point)
{
    // The sums are 64-bit, as a point near INT32_MAX plus a width would overflow.
    return point.X >= 0 && point.Y >= 0 && int64_t(point.X) + rect.Width() <= bitmap.Width() &&
           int64_t(point.Y) + rect.Height() <= bitmap.Height();
}

TRect IntersectRects(const TRect& a, const TRect& b)
{
    // Rectangles that do not meet give Right below Left: columns 0 to 4 and 6 to 9 give Left 6,
    // Right 4.
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

TPoint RotatePoint(const TPoint& p, long double cos, long double sin)
{
    return {ClampToInt32(Round(p.X * cos - p.Y * sin)), ClampToInt32(Round(p.X * sin + p.Y * cos))};
}

TRect RotatedBounds(const TPoint& centre, const TRect& source, const TPoint& origin, long double angle)
{
    const TRect moved = MovedBy(source, {-origin.X, -origin.Y});
    const long double c = std::cos(angle);
    const long double s = std::sin(angle);
    const TPoint corners[4] = {{moved.Left, moved.Top},
                               {moved.Right - 1, moved.Top},
                               {moved.Left, moved.Bottom - 1},
                               {moved.Right - 1, moved.Bottom - 1}};
    // Starts inside out, so that the first corner sets all four sides. A 4 x 2 source at (0, 0)
    // turned by a quarter has corners from (-1, 0) to (0, 3), hence {-1, 0, 1, 4}.
    TRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const TPoint& corner : corners) {
        const TPoint p = AddPoints(RotatePoint(corner, c, s), centre);
        bounds.Left = std::min(bounds.Left, p.X);
        bounds.Top = std::min(bounds.Top, p.Y);
        bounds.Right = std::max(bounds.Right, p.X);
        bounds.Bottom = std::max(bounds.Bottom, p.Y);
    }
    return {bounds.Left, bounds.Top, bounds.Right + 1, bounds.Bottom + 1};
}
