/*
 * Builds the largest rectangle of the image's aspect within a 1 m square, shrinks it to the area
 * of the given rectangle, and centres it on the old middle, shifted where needed to stay inside
 * the bounds.
 */
#include "document/illust/FitRectToImage.h"

#include <cmath>

namespace {

constexpr int64_t FitSide = 100000;
constexpr int64_t Bound = 50000;

// The start of a span of length size about centre, moved back inside the bounds.
int64_t PlaceSpan(int64_t centre, int64_t size)
{
    // Correcting one end is enough because a size is at most 100000, the full range. Centre 49000
    // with size 4000 starts at 47000 and would end at 51000, so it moves to 46000.
    int64_t start = centre - size / 2;
    if (start < -Bound)
        start = -Bound;
    else if (start + size > Bound)
        start = Bound - size;
    return start;
}

} // namespace

TCoordRect FitRectToImage(const TCoordRect& rect, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return rect;
    // 64 bits: tall images and large rectangles overflow 32.
    const int64_t w = static_cast<int64_t>(rect.Right()) - rect.Left();
    const int64_t h = static_cast<int64_t>(rect.Bottom()) - rect.Top();
    int64_t fittedW = FitSide;
    int64_t fittedH = FitSide * height / width;
    if (fittedH > FitSide) {
        fittedH = FitSide;
        fittedW = FitSide * width / height;
    }
    const long double fittedArea = static_cast<long double>(fittedW) * fittedH;
    // Extreme aspects can round a side down to 0: 200001 x 1 pixels give a height of 0, and the
    // rectangle stays as it is.
    if (fittedArea <= 0)
        return rect;
    const long double area = static_cast<long double>(w) * h;
    // Scaling both sides by the root scales the area by the ratio: a 400 x 100 image fits as
    // 100000 x 25000, and for a 10000 x 10000 rectangle the factor is 0.2, giving 20000 x 5000.
    const long double factor = std::min<long double>(1.0L, std::sqrt(area / fittedArea));
    if (!std::isfinite(static_cast<double>(factor)) || factor < 0)
        return rect;
    const int64_t newW = static_cast<int64_t>(fittedW * factor);
    const int64_t newH = static_cast<int64_t>(fittedH * factor);
    const int64_t left = PlaceSpan((static_cast<int64_t>(rect.Left()) + rect.Right()) / 2, newW);
    const int64_t top = PlaceSpan((static_cast<int64_t>(rect.Top()) + rect.Bottom()) / 2, newH);
    return TCoordRect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(left + newW),
                      static_cast<int32_t>(top + newH));
}
