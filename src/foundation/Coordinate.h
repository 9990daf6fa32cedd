#pragma once
// Lengths are 32-bit integers in 1/100 mm. TCoordSystem maps them to device pixels.
// Inches and points use 25.3999 mm per inch throughout; only MMToPixels and the printer's
// printing offset use 25.4.

#include "platform/AnsiString.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"
#include "platform/Types.h"

#include <cstdint>

RM_DECLARE_EXCEPTION(ECoordException, Exception);

constexpr long double MillimetersPerInch = 25.3999L;
constexpr long double MillimetersPerPoint = 25.3999L / 72.0L;

struct TFloatPoint {
    float X = 0;
    float Y = 0;
    friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

struct TFloatRect {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;
    friend bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

class TCoordSystem {
public:
    int32_t UnitsX = 0;
    int32_t UnitsY = 0;
    int32_t PixelsX = 0;
    int32_t PixelsY = 0;
    int32_t OriginX = 0;
    int32_t OriginY = 0;

    void Assign(const TCoordSystem& other) { *this = other; }
    TCoordSystem Clone() const { return *this; }

    TPoint ToDevice(const TPoint& point, bool addOrigin) const;
    // Leaves result as it was (and answers false) while either pixel count is 0.
    bool FromDevice(const TPoint& device, bool subtractOrigin, TPoint& result) const;
    int32_t ToDeviceLength(int32_t value) const;
    TFloatPoint GetResolution() const;

    friend bool operator==(const TCoordSystem&, const TCoordSystem&) = default;
};

class TCoordValue {
public:
    TCoordValue() = default;
    explicit TCoordValue(int32_t value) : Value(value) {}

    int32_t Value = 0;

    void Assign(const TCoordValue& other) { Value = other.Value; }
    void Add(const TCoordValue& other) { Value += other.Value; }
    void Offset(int32_t amount) { Value += amount; }
    long double AsMillimeters() const { return Value / 100.0L; }

    // Parses a millimetre text such as "12.5" or "-3"; nothing is stored on failure.
    void SetTextValue(const AnsiString& text);

    int32_t ToDeviceX(const TCoordSystem& system) const;
    int32_t ToDeviceY(const TCoordSystem& system) const;

    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);

    friend bool operator==(const TCoordValue&, const TCoordValue&) = default;
};

class TCoordPoint {
public:
    TCoordPoint() = default;
    TCoordPoint(int32_t x, int32_t y) : X(x), Y(y) {}

    TCoordValue X;
    TCoordValue Y;

    void Assign(const TCoordPoint& other) { *this = other; }
    void Offset(const TPoint& amount);
    void SetTextValues(const AnsiString& x, const AnsiString& y);
    int32_t ToDeviceX(const TCoordSystem& system) const { return X.ToDeviceX(system); }
    int32_t ToDeviceY(const TCoordSystem& system) const { return Y.ToDeviceY(system); }
    bool Equals(const TCoordPoint& other) const { return *this == other; }
    TFloatPoint GetFloatPoint() const;
    TPoint AsPoint() const { return {X.Value, Y.Value}; }

    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);

    friend bool operator==(const TCoordPoint&, const TCoordPoint&) = default;
};

class TCoordRect {
public:
    TCoordRect() = default;
    TCoordRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : TopLeft(left, top), BottomRight(right, bottom) {}

    TCoordPoint TopLeft;
    TCoordPoint BottomRight;

    TCoordValue& GetLeft() { return TopLeft.X; }
    TCoordValue& GetTop() { return TopLeft.Y; }
    TCoordValue& GetRight() { return BottomRight.X; }
    TCoordValue& GetBottom() { return BottomRight.Y; }
    int32_t Left() const { return TopLeft.X.Value; }
    int32_t Top() const { return TopLeft.Y.Value; }
    int32_t Right() const { return BottomRight.X.Value; }
    int32_t Bottom() const { return BottomRight.Y.Value; }

    void Assign(const TCoordRect& other) { *this = other; }
    void Offset(const TPoint& amount);
    bool Equals(const TCoordRect& other) const { return *this == other; }
    TFloatRect GetFloatRect() const;
    TRect ToDeviceRect(const TCoordSystem& system) const;
    // Normalises: Left/Top the smaller, Right/Bottom the larger coordinates.
    void SetPoints(const TPoint& a, const TPoint& b);
    TRect AsRect() const { return {Left(), Top(), Right(), Bottom()}; }

    void SaveToStream(TStream& stream) const;
    void LoadFromStream(TStream& stream);

    friend bool operator==(const TCoordRect&, const TCoordRect&) = default;
};

// Geometry helpers shared by every subsystem.
TFloatRect FloatRect(float left, float top, float right, float bottom);
void OffsetFloatRect(TFloatRect& rect, float dx, float dy);
TFloatPoint FloatPoint(float x, float y);
void SwapFloatPoint(TFloatPoint& point);
void SwapPoint(TPoint& point);
TRect RectFromPoints(const TPoint& a, const TPoint& b);
void ExtendRect(TRect& rect, const TRect& other);
int32_t MMToPixels(int32_t dpi, long double millimeters);

struct TPrinterResolution {
    int32_t Dpi = 600;
    long double OffsetXMillimeters = 0;
    long double OffsetYMillimeters = 0;
};
// The process printer's resolution (the smaller of both axes) and printing offset; 600 dpi
// and no offset without a printer. The printer keeps what it knows, so this is cheap per paint.
TPrinterResolution GetPrinterResolution();
