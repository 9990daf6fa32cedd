#pragma once
// Rectangle and point arithmetic of the image editor's passes (rectangles exclusive of
// Right and Bottom unless said otherwise), the guards every pass runs first, and the
// rotation of points and rectangles.

#include "platform/Types.h"

class TMyBitmap;

// The passes' guards (IMAGEED_ASSERT on them): rect lies inside the bitmap; rect's size
// placed at point fits into the bitmap.
bool IsRectInBitmap(const TMyBitmap& bitmap, const TRect& rect);
bool CanPlaceRectAt(const TMyBitmap& bitmap, const TRect& rect, const TPoint& point);

inline TPoint AddPoints(const TPoint& a, const TPoint& b)
{
    return {a.X + b.X, a.Y + b.Y};
}
inline TPoint NegatedTopLeft(const TRect& r)
{
    return {-r.Left, -r.Top};
}
inline TRect MovedBy(const TRect& r, const TPoint& by)
{
    return {r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y};
}
TRect IntersectRects(const TRect& a, const TRect& b);

// (x cos - y sin, x sin + y cos), each rounded to the nearest integer, halves to even.
TPoint RotatePoint(const TPoint& p, long double cos, long double sin);
// The rectangle covering source moved by -origin, turned by angle (radians) about (0, 0)
// and moved to centre: the corners of the inclusive form are turned and the result made
// exclusive again.
TRect RotatedBounds(const TPoint& centre, const TRect& source, const TPoint& origin, long double angle);
