#pragma once
// The fixed tables of the ten symbologies: display names, data lengths, the check-digit
// methods each offers, the defaults a type change applies and the sizes at 100 %.
// A stored type code is a byte; codes above the last symbology draw the background only.

#include "platform/AnsiString.h"

#include <array>
#include <cstdint>

constexpr int BarcodeTypeCount = 10;
constexpr int CheckDigitMethodCount = 5;

// Symbology codes as records store them.
enum class TBarcodeType : uint8_t {
    Jan8 = 0,
    Jan13 = 1,
    Itf = 2,
    Nw7 = 3,
    Code39 = 4,
    Code128 = 5,
    UpcA = 6,
    UpcE = 7,
    UccEan128 = 8,
    CustomerBarcode = 9,
};

// Check-digit methods as records store them.
enum class TCheckDigitMethod : int32_t {
    None = 0,
    Modulus10Weight3 = 1,
    Modulus16 = 2,
    Modulus43 = 3,
    Modulus103 = 4,
};

// Shift-JIS names for the type combo boxes, in code order.
const std::array<AnsiString, BarcodeTypeCount>& BarcodeTypeNames();
// Longest data text a data edit box takes, per type.
extern const std::array<int32_t, BarcodeTypeCount> BarcodeMaxLength;
// Shift-JIS names of the check-digit methods, in code order.
const std::array<AnsiString, CheckDigitMethodCount>& CheckDigitNames();
// Per method, the types that offer it: bit n stands for type code n.
extern const std::array<uint16_t, CheckDigitMethodCount> CheckDigitTypes;

// True when type offers method; unknown codes offer nothing.
bool OffersCheckDigit(int type, int32_t method);
// Showing the computed check digit in the text is offered for ITF alone.
bool OffersCheckDigitPrint(int type);

// Lengths in 1/100 mm; StChar and EdChar NUL for none.
struct TBarcodeDefaultRow {
    int32_t BarLength;
    int32_t NarrowSize;
    int32_t NarrowRatio;
    int32_t WideRatio;
    int32_t CharGap;
    int32_t VPoint;
    char StChar;
    char EdChar;
};
extern const std::array<TBarcodeDefaultRow, BarcodeTypeCount> BarcodeDefaults;

// Millimetres at 100 %, in single precision as the magnification reads them.
struct TBarcodeStandardSize {
    float BarHeight;
    float Module;
    int32_t NarrowRatio;
    int32_t WideRatio;
    float Gap;
};
extern const std::array<TBarcodeStandardSize, BarcodeTypeCount> BarcodeStandardSizes;
