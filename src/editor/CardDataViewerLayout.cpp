/*
 * Fits a face's aspect into the host and centres the framed result above the bottom reserve.
 */
#include "editor/CardDataViewerLayout.h"

#include "platform/Rounding.h"

namespace {

// Taken once from each dimension, not per side. The frame uses 4 of the 20 pixels, leaving 8 on
// either side of a width-limited preview.
constexpr int32_t HostMargin = 20;
constexpr int32_t FrameBorder = 2;

// a x b / c + 0.5, integer part.
int32_t HalfUp(int64_t a, int64_t b, int64_t c)
{
    return ClampToInt32(Trunc(static_cast<long double>(a) * b / c + 0.5L));
}

} // namespace

TCardDataViewerLayout FitCardIntoHost(int32_t hostWidth, int32_t hostHeight, int32_t bottomReserve,
                                      int32_t faceWidth, int32_t faceHeight)
{
    TCardDataViewerLayout out;
    const int64_t w = int64_t(hostWidth) - HostMargin;
    const int64_t h = int64_t(hostHeight) - bottomReserve - HostMargin;
    if (faceWidth <= 0 || faceHeight <= 0 || w <= 0 || h <= 0)
        return out;
    TPoint size;
    // Cross-multiplied aspects avoid division. A 420 x 320 host without reserve leaves 400 x 300;
    // for a 9100 x 5500 face, 2730000 is not below 2200000, so the width limits and the size is
    // 400 x 242.
    if (h * faceWidth < w * faceHeight)
        size = {HalfUp(h, faceWidth, faceHeight), static_cast<int32_t>(h)};
    else
        size = {static_cast<int32_t>(w), HalfUp(w, faceHeight, faceWidth)};
    // A very thin face can round to zero: 1 x 1000 at height 300 gives a width of 0.
    if (size.X <= 0 || size.Y <= 0)
        return out;
    out.Visible = true;
    out.ViewerSize = size;
    const int32_t frameWidth = size.X + 2 * FrameBorder;
    const int32_t frameHeight = size.Y + 2 * FrameBorder;
    const int32_t left = (hostWidth - frameWidth) / 2;
    const int32_t top = (hostHeight - bottomReserve - frameHeight) / 2;
    out.Frame = {left, top, left + frameWidth, top + frameHeight};
    return out;
}
