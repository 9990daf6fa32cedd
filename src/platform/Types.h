#pragma once
// Integer device points and rectangles with the platform's conventions: Right and Bottom
// lie just outside the rectangle (a rectangle 0,0,10,10 covers pixels 0..9).

#include "platform/Rounding.h"

#include <QPoint>
#include <QRect>
#include <cstdint>

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
    QPoint ToQPoint() const { return QPoint(X, Y); }
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    // Stored records can hold any corners: the extents are taken in 64 bits and held to the
    // 32-bit range, so a frame across the whole range measures as wide as it can, never wraps.
    int32_t Width() const { return ClampToInt32(int64_t(Right) - Left); }
    int32_t Height() const { return ClampToInt32(int64_t(Bottom) - Top); }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    TPoint TopLeft() const { return {Left, Top}; }
    TPoint BottomRight() const { return {Right, Bottom}; }

    friend bool operator==(const TRect&, const TRect&) = default;
    // The Qt rectangle covering the same pixels.
    QRect ToQRect() const
    {
        return QRect(QPoint(Left, Top), QPoint(ClampToInt32(int64_t(Right) - 1), ClampToInt32(int64_t(Bottom) - 1)));
    }
    static TRect FromQRect(const QRect& r)
    {
        return {r.left(), r.top(), ClampToInt32(int64_t(r.right()) + 1), ClampToInt32(int64_t(r.bottom()) + 1)};
    }
};

inline TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return {left, top, right, bottom};
}

inline TPoint Point(int32_t x, int32_t y)
{
    return {x, y};
}
