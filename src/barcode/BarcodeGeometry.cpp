#include "barcode/BarcodeGeometry.h"

#include "foundation/Coordinate.h"
#include "platform/Rounding.h"

#include <algorithm>

int32_t DevRound(long double x)
{
    constexpr long double bias = 0.55555555L;
    return ClampToInt32(Trunc(x >= 0 ? x + bias : x - bias));
}

int32_t ToDevice(int32_t length, long double pixelSize)
{
    if (!(pixelSize > 0))
        return 0;
    return DevRound(length / pixelSize);
}

long double PixelSizeForDpi(long double dpi)
{
    const int64_t pixels = Round(dpi * 10000.0L / MillimetersPerInch);
    return pixels > 0 ? 10000.0L / pixels * 100.0L : 0.0L;
}

int32_t DrawnDirection(int32_t rotate)
{
    return rotate >= 0 && rotate <= 3 ? rotate : 0;
}

TRect RotateBarcodeRect(int32_t direction, const TRect& f, const TRect& r)
{
    switch (direction) {
    case 1:
        return {f.Right - r.Bottom, f.Top + r.Left, f.Right - r.Top, f.Top + r.Right};
    case 2:
        return {f.Right - r.Right, f.Bottom - r.Bottom, f.Right - r.Left, f.Bottom - r.Top};
    case 3:
        return {f.Left + r.Top, f.Bottom - r.Right, f.Left + r.Bottom, f.Bottom - r.Left};
    default:
        return {f.Left + r.Left, f.Top + r.Top, f.Left + r.Right, f.Top + r.Bottom};
    }
}

TPoint RotateBarcodePoint(int32_t direction, const TRect& f, int32_t x, int32_t y)
{
    switch (direction) {
    case 1:
        return {f.Right - y, f.Top + x};
    case 2:
        return {f.Right - x, f.Bottom - y};
    case 3:
        return {f.Left + y, f.Bottom - x};
    default:
        return {f.Left + x, f.Top + y};
    }
}

bool ClipToFrame(const TRect& frame, TRect& r)
{
    r.Left = std::max(r.Left, frame.Left);
    r.Top = std::max(r.Top, frame.Top);
    r.Right = std::min(r.Right, frame.Right);
    r.Bottom = std::min(r.Bottom, frame.Bottom);
    return !r.IsEmpty();
}

int32_t LengthAlong(int32_t direction, const TRect& frame)
{
    return direction == 1 || direction == 3 ? frame.Height() : frame.Width();
}

int32_t LengthAcross(int32_t direction, const TRect& frame)
{
    return direction == 1 || direction == 3 ? frame.Width() : frame.Height();
}
