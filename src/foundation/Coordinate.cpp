/*
 * Converts lengths in 1/100 mm to device pixels and back, reads them from millimetre text and
 * stores them in streams. Rectangles pass offsets, conversions and stream access to their two
 * corners, and points pass them to their two values, so scaling, parsing and layout are settled
 * once, in TCoordValue. The caller supplies the scale as a TCoordSystem; an axis whose units are
 * still 0 converts to 0 instead of dividing by zero. Two roundings stand side by side: whole
 * points use Round, single lengths use Trunc after adding 0.5.
 */
#include "foundation/Coordinate.h"

#include "foundation/BinaryRecords.h"
#include "platform/PlatformPrinters.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace {

// Pixels per 1/100 mm axis scale as Trunc(mm * pixels / (units / 100) + 0.5); 0 while the
// system is not filled.
int32_t LengthToDevice(int32_t value, int32_t pixels, int32_t units)
{
    // Units are the divisor below, so an unfilled system has to leave here.
    if (units == 0)
        return 0;
    // With 21000 units over 4961 pixels, a value of 1000 is 10 mm, 10 * 4961 / 210 = 236.24, plus
    // 0.5 and cut off: 236.
    const long double mm = value / 100.0L;
    return ClampToInt32(Trunc(mm * pixels / (units / 100.0L) + 0.5L));
}

// Multiplies before dividing, so the fraction survives until the single rounding at the end.
int32_t ScaleRounded(int32_t value, int32_t pixels, int32_t units)
{
    if (units == 0)
        return 0;
    // The product needs 64 bits: 100000 * 30000 is already 3000000000, beyond int32_t.
    const int64_t product = static_cast<int64_t>(value) * pixels;
    return ClampToInt32(Round(static_cast<long double>(product) / units));
}

// Limit in 1/100 mm. It lies below the int32_t maximum of 2147483647, so a value that passes can
// be negated and narrowed without overflow.
constexpr int64_t MaxCoordMagnitude = 2000000000;

} // namespace

// --- TCoordSystem

TPoint TCoordSystem::ToDevice(const TPoint& point, bool addOrigin) const
{
    TPoint result{ScaleRounded(point.X, PixelsX, UnitsX), ScaleRounded(point.Y, PixelsY, UnitsY)};
    // The origin is counted in device pixels, so it is added after scaling.
    if (addOrigin) {
        result.X += OriginX;
        result.Y += OriginY;
    }
    return result;
}

// Inverse of ToDevice, exact only to the nearest unit: with 21000 units over 4961 pixels, 1000
// maps to pixel 236, and 236 * 21000 / 4961 = 998.99 comes back as 999.
bool TCoordSystem::FromDevice(const TPoint& device, bool subtractOrigin, TPoint& result) const
{
    if (PixelsX == 0 || PixelsY == 0)
        return false;
    long double x = device.X;
    long double y = device.Y;
    // Subtracting in long double keeps the difference of two extreme 32-bit values from
    // overflowing.
    if (subtractOrigin) {
        x -= OriginX;
        y -= OriginY;
    }
    result.X = ClampToInt32(Round(x * UnitsX / PixelsX));
    result.Y = ClampToInt32(Round(y * UnitsY / PixelsY));
    return true;
}

// Averages the results of both axes, so a length gets one pixel count even where the scales
// differ: 10 mm at 10 and 20 pixels per mm gives 100 and 200, hence 150.
int32_t TCoordSystem::ToDeviceLength(int32_t value) const
{
    if (UnitsX == 0 || UnitsY == 0)
        return 0;
    const long double mm = value / 100.0L;
    const long double x = mm * PixelsX / (UnitsX / 100.0L);
    const long double y = mm * PixelsY / (UnitsY / 100.0L);
    return ClampToInt32(Trunc((x + y) / 2 + 0.5L));
}

// Pixels per inch for each axis; an axis without units keeps the 0 that TFloatPoint starts with.
TFloatPoint TCoordSystem::GetResolution() const
{
    TFloatPoint r;
    if (UnitsX != 0)
        r.X = static_cast<float>(PixelsX * MillimetersPerInch / (UnitsX / 100.0L));
    if (UnitsY != 0)
        r.Y = static_cast<float>(PixelsY * MillimetersPerInch / (UnitsY / 100.0L));
    return r;
}

// --- TCoordValue

void TCoordValue::SetTextValue(const AnsiString& text)
{
    // Collects the digits as one integer and counts those after the point, so no binary fraction
    // is involved: "12.5" gives 125 with one decimal, then 1250. Value is assigned last, which
    // keeps the old one when anything raises.
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        i = 1;
    int64_t accumulator = 0;
    int decimals = -1; // no point seen yet
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            accumulator = accumulator * 10 + (c - '0');
            // Long digit strings would wrap around; refuse them as malformed.
            if (accumulator > MaxCoordMagnitude * 100)
                throw ECoordException(AnsiString("TCoordValue.SetTextValue"));
            if (decimals >= 0)
                ++decimals;
        } else if (c == '.') {
            decimals = 0;
        } else {
            throw ECoordException(AnsiString("TCoordValue.SetTextValue"));
        }
    }
    // A third decimal is refused rather than rounded, even when it is a zero.
    if (decimals > 2)
        throw ECoordException(Sjis("ミリ値に小数点第３位以下は指定できません"));
    // Brings the number to 1/100 mm: "12" is multiplied by 10 twice, "12.5" once, "12.25" not at
    // all.
    for (int d = std::max(decimals, 0); d < 2; ++d)
        accumulator *= 10;
    // The limit inside the loop is 100 times wider and only guards the accumulator; this one
    // checks the final value.
    if (accumulator > MaxCoordMagnitude)
        throw ECoordException(AnsiString("TCoordValue.SetTextValue"));
    Value = static_cast<int32_t>(negative ? -accumulator : accumulator);
}

int32_t TCoordValue::ToDeviceX(const TCoordSystem& system) const
{
    return LengthToDevice(Value, system.PixelsX, system.UnitsX);
}

int32_t TCoordValue::ToDeviceY(const TCoordSystem& system) const
{
    return LengthToDevice(Value, system.PixelsY, system.UnitsY);
}

void TCoordValue::SaveToStream(TStream& stream) const
{
    // LoadFromStream takes this leading word off through ReadRecordVersion, so the two methods
    // must change together.
    WriteWord(stream, 0);
    WriteLong(stream, Value);
}

void TCoordValue::LoadFromStream(TStream& stream)
{
    ReadRecordVersion(stream);
    Value = ReadLong(stream);
}

// --- TCoordPoint

void TCoordPoint::Offset(const TPoint& amount)
{
    X.Offset(amount.X);
    Y.Offset(amount.Y);
}

void TCoordPoint::SetTextValues(const AnsiString& x, const AnsiString& y)
{
    // X is stored before y is parsed, so a y that raises leaves the new X in place.
    X.SetTextValue(x);
    Y.SetTextValue(y);
}

TFloatPoint TCoordPoint::GetFloatPoint() const
{
    return {X.Value / 100.0f, Y.Value / 100.0f};
}

void TCoordPoint::SaveToStream(TStream& stream) const
{
    // The point has its own leading word besides those of its values: three words and two longs in
    // all.
    WriteWord(stream, 0);
    X.SaveToStream(stream);
    Y.SaveToStream(stream);
}

void TCoordPoint::LoadFromStream(TStream& stream)
{
    ReadRecordVersion(stream);
    X.LoadFromStream(stream);
    Y.LoadFromStream(stream);
}

// --- TCoordRect

void TCoordRect::Offset(const TPoint& amount)
{
    TopLeft.Offset(amount);
    BottomRight.Offset(amount);
}

TFloatRect TCoordRect::GetFloatRect() const
{
    return {Left() / 100.0f, Top() / 100.0f, Right() / 100.0f, Bottom() / 100.0f};
}

TRect TCoordRect::ToDeviceRect(const TCoordSystem& system) const
{
    // Each edge is scaled on its own and the origin is not added.
    return {TopLeft.X.ToDeviceX(system), TopLeft.Y.ToDeviceY(system), BottomRight.X.ToDeviceX(system),
            BottomRight.Y.ToDeviceY(system)};
}

void TCoordRect::SetPoints(const TPoint& a, const TPoint& b)
{
    const TRect r = RectFromPoints(a, b);
    TopLeft = TCoordPoint(r.Left, r.Top);
    BottomRight = TCoordPoint(r.Right, r.Bottom);
}

void TCoordRect::SaveToStream(TStream& stream) const
{
    // With the nested records a rectangle takes seven words and four longs.
    WriteWord(stream, 0);
    TopLeft.SaveToStream(stream);
    BottomRight.SaveToStream(stream);
}

void TCoordRect::LoadFromStream(TStream& stream)
{
    ReadRecordVersion(stream);
    TopLeft.LoadFromStream(stream);
    BottomRight.LoadFromStream(stream);
}

// --- free helpers

TFloatRect FloatRect(float left, float top, float right, float bottom)
{
    return {left, top, right, bottom};
}

void OffsetFloatRect(TFloatRect& rect, float dx, float dy)
{
    rect.Left += dx;
    rect.Right += dx;
    rect.Top += dy;
    rect.Bottom += dy;
}

TFloatPoint FloatPoint(float x, float y)
{
    return {x, y};
}

void SwapFloatPoint(TFloatPoint& point)
{
    std::swap(point.X, point.Y);
}

void SwapPoint(TPoint& point)
{
    std::swap(point.X, point.Y);
}

// Accepts the corners in any order: (5,1) and (2,8) give 2, 1, 5, 8.
TRect RectFromPoints(const TPoint& a, const TPoint& b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// Grows rect to cover both. A zero rect is not treated as empty: extended by 10, 10, 20, 20 it
// becomes 0, 0, 20, 20.
void ExtendRect(TRect& rect, const TRect& other)
{
    rect.Left = std::min(rect.Left, other.Left);
    rect.Top = std::min(rect.Top, other.Top);
    rect.Right = std::max(rect.Right, other.Right);
    rect.Bottom = std::max(rect.Bottom, other.Bottom);
}

// At 600 dpi, 10 mm is 236.22 and gives 236 pixels.
int32_t MMToPixels(int32_t dpi, long double millimeters)
{
    return ClampToInt32(Round(dpi * millimeters / 25.4L));
}

TPrinterResolution GetPrinterResolution()
{
    TPrinterResolution result;
    const auto caps = PlatformPrinter().Caps();
    // Returning here keeps the defaults of TPrinterResolution and protects the divisions below
    // from a zero resolution.
    if (!caps || caps->ResolutionX <= 0 || caps->ResolutionY <= 0)
        return result;
    result.Dpi = std::min(caps->ResolutionX, caps->ResolutionY);
    // The offsets are taken only as a pair. Each is divided by its own axis resolution, not by the
    // smaller Dpi: 100 pixels at 600 give 4.23 mm.
    if (caps->OffsetX && caps->OffsetY) {
        result.OffsetXMillimeters = *caps->OffsetX * 25.4L / caps->ResolutionX;
        result.OffsetYMillimeters = *caps->OffsetY * 25.4L / caps->ResolutionY;
    }
    return result;
}
