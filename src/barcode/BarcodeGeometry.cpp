/*
 * Rounds sizes to device pixels and places unrotated barcode coordinates in a frame that may be
 * turned. Sums and differences of coordinates are taken in 64 bits and bounded before they are
 * narrowed, so extreme frames saturate instead of wrapping.
 */
#include "barcode/BarcodeGeometry.h"

#include "foundation/Coordinate.h"
#include "platform/Rounding.h"

#include <algorithm>

int32_t DevRound(long double x)
{
    // 2.45 becomes 3.00555555 and is cut to 3, 2.44 becomes 2.99555555 and is cut to 2; below zero
    // the same holds mirrored, so -2.45 gives -3.
    constexpr long double bias = 0.55555555L;
    return ClampToInt32(Trunc(x >= 0 ? x + bias : x - bias));
}

int32_t DeviceLength(long double pixels)
{
    return std::clamp(DevRound(pixels), -MaxBarcodeDeviceLength, MaxBarcodeDeviceLength);
}

int32_t ToDevice(int64_t length, long double pixelSize)
{
    // Written as a negation so that NaN is caught along with zero and negative sizes.
    if (!(pixelSize > 0))
        return 0;
    return DeviceLength(static_cast<long double>(length) / pixelSize);
}

int32_t BarcodeCoordinate(int64_t x)
{
    return static_cast<int32_t>(std::clamp<int64_t>(x, -MaxBarcodeCoordinate, MaxBarcodeCoordinate));
}

long double PixelSizeForDpi(long double dpi)
{
    // At 600 dpi this is 236220 whole pixels, about 4.2333 per pixel. A resolution that rounds to
    // no pixels gives 0, which ToDevice turns into zero lengths.
    const int64_t pixels = Round(dpi * 10000.0L / MillimetersPerInch);
    return pixels > 0 ? 10000.0L / pixels * 100.0L : 0.0L;
}

int32_t DrawnDirection(int32_t rotate)
{
    return rotate >= 0 && rotate <= 3 ? rotate : 0;
}

TRect RotateBarcodeRect(int32_t direction, const TRect& f, const TRect& r)
{
    // The corners of r that turn into the device rectangle's top-left and bottom-right, so
    // that an empty r stays empty.
    const auto corners = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        const TPoint topLeft = RotateBarcodePoint(direction, f, x1, y1);
        const TPoint bottomRight = RotateBarcodePoint(direction, f, x2, y2);
        return TRect{topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
    };
    // In direction 1 a larger y lies further left, so r.Bottom gives the left edge: in a frame
    // 0,0,100,50 the rectangle 10,5,20,15 becomes 85,10,95,20.
    switch (direction) {
    case 1:
        return corners(r.Left, r.Bottom, r.Right, r.Top);
    case 2:
        return corners(r.Right, r.Bottom, r.Left, r.Top);
    case 3:
        return corners(r.Right, r.Top, r.Left, r.Bottom);
    default:
        return corners(r.Left, r.Top, r.Right, r.Bottom);
    }
}

TPoint RotateBarcodePoint(int32_t direction, const TRect& f, int32_t x, int32_t y)
{
    // In 64 bits: a frame near the 32-bit limits plus a coordinate saturates on the device.
    const auto point = [](int64_t px, int64_t py) { return TPoint{ClampToInt32(px), ClampToInt32(py)}; };
    switch (direction) {
    case 1:
        return point(int64_t{f.Right} - y, int64_t{f.Top} + x);
    case 2:
        return point(int64_t{f.Right} - x, int64_t{f.Bottom} - y);
    case 3:
        return point(int64_t{f.Left} + y, int64_t{f.Bottom} - x);
    default:
        return point(int64_t{f.Left} + x, int64_t{f.Top} + y);
    }
}

bool ClipToFrame(const TRect& frame, TRect& r)
{
    // r is overwritten even when the answer is false; a caller that needs the uncut rectangle
    // keeps a copy.
    r.Left = std::max(r.Left, frame.Left);
    r.Top = std::max(r.Top, frame.Top);
    r.Right = std::min(r.Right, frame.Right);
    r.Bottom = std::min(r.Bottom, frame.Bottom);
    return !r.IsEmpty();
}

namespace {

int32_t FrameWidth(const TRect& frame)
{
    return BarcodeCoordinate(int64_t{frame.Right} - frame.Left);
}

int32_t FrameHeight(const TRect& frame)
{
    return BarcodeCoordinate(int64_t{frame.Bottom} - frame.Top);
}

} // namespace

int32_t LengthAlong(int32_t direction, const TRect& frame)
{
    return direction == 1 || direction == 3 ? FrameHeight(frame) : FrameWidth(frame);
}

int32_t LengthAcross(int32_t direction, const TRect& frame)
{
    return direction == 1 || direction == 3 ? FrameWidth(frame) : FrameHeight(frame);
}
