#pragma once
// The rotation both pixel classes share (internal to the editor's pixel library): every
// target pixel of the turned bounds is mapped back into the source in 1/4096 pixel and
// sampled bilinearly. The first and last pixel of each row whose source position lies
// inside the source rectangle are solved from its four edges, and the position is stepped
// from pixel to pixel, so the inner loop tests nothing.

#include "ImageEd/BitmapGeometry.h"
#include "ImageEd/ImageEdAssert.h"
#include "platform/Rounding.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace rotate_detail {

// cos and sin in 12-bit fixed point, as 16-bit values.
struct TFixedTurn {
    int32_t Cos;
    int32_t Sin;
};

inline TFixedTurn FixedTurn(long double angle)
{
    return {static_cast<int16_t>(Round(std::cos(angle) * 4096)), static_cast<int16_t>(Round(std::sin(angle) * 4096))};
}

inline int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

// Narrows [from, to] to the x with lo <= coef x + k <= hi; false when nothing is left.
inline bool ClipSpan(int64_t coef, int64_t k, int64_t lo, int64_t hi, int64_t& from, int64_t& to)
{
    if (coef > 0) {
        from = std::max(from, CeilDiv(lo - k, coef));
        to = std::min(to, FloorDiv(hi - k, coef));
    } else if (coef < 0) {
        from = std::max(from, CeilDiv(hi - k, coef));
        to = std::min(to, FloorDiv(lo - k, coef));
    } else if (k < lo || k > hi) {
        return false;
    }
    return from <= to;
}

// One target pixel from the source position (u, v) in 1/4096 pixel. A neighbour beyond
// the source's last column or row has weight 0 there and is read from the pixel itself.
template <int BytesPerPixel, int Channels>
inline void SampleBilinear(uint8_t* out, const uint8_t* bits, qsizetype stride, int32_t width, int32_t height,
                           int64_t u, int64_t v)
{
    const auto ix = static_cast<int32_t>(u >> 12);
    const auto iy = static_cast<int32_t>(v >> 12);
    const auto a = static_cast<uint64_t>(u & 4095);
    const auto b = static_cast<uint64_t>(v & 4095);
    const uint8_t* p00 = bits + iy * stride + ix * BytesPerPixel;
    const uint8_t* p10 = p00 + (ix + 1 < width ? BytesPerPixel : 0);
    const qsizetype down = iy + 1 < height ? stride : 0;
    const uint8_t* p01 = p00 + down;
    const uint8_t* p11 = p10 + down;
    // 255 x 4096 x 4096 does not fit a signed 32-bit sum.
    const uint64_t w00 = (4096 - a) * (4096 - b), w10 = a * (4096 - b), w01 = (4096 - a) * b, w11 = a * b;
    for (int c = 0; c < Channels; ++c)
        out[c] = static_cast<uint8_t>((p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11) >> 24);
}

template <int BytesPerPixel, int Channels, class TPixels>
TRect RotatePixels(TPixels& target, const TPoint& centre, const TPixels& source, const TRect& sourceRect,
                   const TPoint& origin, long double angle)
{
    IMAGEED_ASSERT(!sourceRect.IsEmpty() && IsRectInBitmap(source, sourceRect));
    TRect drawn = IntersectRects(RotatedBounds(centre, sourceRect, origin, angle), target.Bounds());
    if (drawn.IsEmpty())
        return {drawn.Left, drawn.Top, drawn.Left, drawn.Top};
    IMAGEED_ASSERT(IsRectInBitmap(target, drawn));
    const TFixedTurn turn = FixedTurn(angle);
    const int64_t lowU = int64_t(sourceRect.Left) << 12, highU = int64_t(sourceRect.Right - 1) << 12;
    const int64_t lowV = int64_t(sourceRect.Top) << 12, highV = int64_t(sourceRect.Bottom - 1) << 12;
    const uint8_t* bits = source.Row(0);
    const qsizetype stride = source.Stride();
    // The source position at X = centre.X of each row: (sin dy + ox, cos dy + oy).
    int64_t rowU = turn.Sin * int64_t(drawn.Top - centre.Y) + (int64_t(origin.X) << 12);
    int64_t rowV = turn.Cos * int64_t(drawn.Top - centre.Y) + (int64_t(origin.Y) << 12);
    for (int32_t y = drawn.Top; y < drawn.Bottom; ++y, rowU += turn.Sin, rowV += turn.Cos) {
        int64_t from = drawn.Left - centre.X;
        int64_t to = drawn.Right - 1 - centre.X;
        if (!ClipSpan(turn.Cos, rowU, lowU, highU, from, to) || !ClipSpan(-turn.Sin, rowV, lowV, highV, from, to))
            continue;
        int64_t u = turn.Cos * from + rowU;
        int64_t v = -turn.Sin * from + rowV;
        uint8_t* out = target.Row(y) + (from + centre.X) * BytesPerPixel;
        for (int64_t x = from; x <= to; ++x, u += turn.Cos, v -= turn.Sin, out += BytesPerPixel)
            SampleBilinear<BytesPerPixel, Channels>(out, bits, stride, source.Width(), source.Height(), u, v);
    }
    return drawn;
}

// A new map just covering sourceRect turned by angle, filled where nothing lands.
template <class TPixels, class TFill>
std::unique_ptr<TPixels> TurnedCopy(const TPixels& source, const TRect& sourceRect, TFill fill, long double angle)
{
    const TRect bounds = RotatedBounds({0, 0}, sourceRect, {0, 0}, angle);
    auto turned = std::make_unique<TPixels>(bounds.Width(), bounds.Height(), fill);
    turned->RotateInto(NegatedTopLeft(bounds), source, sourceRect, {0, 0}, angle);
    return turned;
}

} // namespace rotate_detail
