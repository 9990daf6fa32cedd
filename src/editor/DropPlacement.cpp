/*
 * Places arriving objects on the face, each axis on its own. A single shape has its aspect
 * restored first, is then shrunk to the face and only then positioned, because PlaceSpan needs the
 * final size. A list keeps its size and gets an offset.
 */
#include "editor/DropPlacement.h"

#include "platform/Rounding.h"

#include <algorithm>

namespace {

// The left (or top) of a span of the given length centred on the point, inside the face.
int32_t PlaceSpan(int32_t centre, int32_t length, int32_t face)
{
    // With centre 9000, length 2000 and face 9100 the span would start at 8000 and end at 10000,
    // so it moves back to 7100. A span longer than the face starts at 0. The 64-bit type keeps
    // these sums from overflowing.
    int64_t first = int64_t{centre} - length / 2;
    if (first + length > face)
        first = int64_t{face} - length;
    return ClampToInt32(std::max<int64_t>(first, 0));
}

// A size larger than the face made smaller, keeping its proportions, until it fits.
TPoint FittedInto(TPoint size, const TPoint& faceSize)
{
    if (size.X <= 0 || size.Y <= 0 || faceSize.X <= 0 || faceSize.Y <= 0)
        return size;
    const long double scale = std::min({1.0L, static_cast<long double>(faceSize.X) / size.X,
                                        static_cast<long double>(faceSize.Y) / size.Y});
    if (scale >= 1)
        return size;
    return {std::min(faceSize.X, ClampToInt32(Round(size.X * scale))),
            std::min(faceSize.Y, ClampToInt32(Round(size.Y * scale)))};
}

} // namespace

TRect PlaceDroppedShape(const TPoint& point, const TPoint& faceSize, TPoint size, const TPoint* naturalSize)
{
    if (naturalSize && naturalSize->X > 0 && naturalSize->Y > 0) {
        // The size given is a limit: 4000 x 4000 with a natural size of 200 x 100 becomes 4000 x
        // 2000.
        const long double nw = naturalSize->X;
        const long double nh = naturalSize->Y;
        if (size.Y >= size.X * nh / nw)
            size.Y = ClampToInt32(Round(size.X * nh / nw));
        else
            size.X = ClampToInt32(Round(size.Y * nw / nh));
    }
    size = FittedInto(size, faceSize);
    const int32_t left = PlaceSpan(point.X, size.X, faceSize.X);
    const int32_t top = PlaceSpan(point.Y, size.Y, faceSize.Y);
    return {left, top, left + size.X, top + size.Y};
}

TPoint PlaceDroppedList(const TPoint& point, const TRect& box, const TPoint& faceSize)
{
    const int32_t left = PlaceSpan(point.X, box.Width(), faceSize.X);
    const int32_t top = PlaceSpan(point.Y, box.Height(), faceSize.Y);
    return {left - box.Left, top - box.Top};
}
