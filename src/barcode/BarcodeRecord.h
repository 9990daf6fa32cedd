#pragma once
// TBarcodeRecord holds every parameter of one barcode: symbology, direction, check-digit
// method, start and stop characters, colours, bar geometry and the human-readable text.
// Values are kept as stored; the painters read out-of-range values in a defined way.

#include "document/text/CharShift.h"
#include "foundation/Coordinate.h"
#include "platform/AnsiString.h"
#include "platform/Color.h"

#include <cstdint>

class TBarcodeRecord {
public:
    // The values at creation, then the type defaults and the text cell of 10 points.
    TBarcodeRecord();

    void Assign(const TBarcodeRecord& source) { *this = source; }
    // Bar geometry, text position and start/stop characters from the type's default row;
    // the check method, colours and text settings stay. Unknown types change nothing.
    void SetTypeDefaults();
    // Sizes from the type's row at 100 %, scaled by mag in tenths of a percent
    // (1000 = 100 %), and the text size with them. Unknown types change nothing.
    void SetMagnification(int32_t mag);
    // The magnification whose module width SetMagnification would give NarrowSize (tenths of a
    // percent, nearest); 1000 for unknown types.
    int32_t Magnification() const;
    // The text cell from FontSize: half as wide as high.
    void UpdateTextSize();

    uint8_t BarType = 0;
    int32_t Rotate = 0;          // quarter turns clockwise
    bool DrawOCR = true;
    int32_t CheckDigit = 0;
    char StChar = '\0';
    char EdChar = '\0';
    TColor BarColor = clBlack;
    TColor BackColor = clNone;
    TCoordValue BarLength;
    TCoordValue NarrowSize;
    int32_t NarrowRatio = 1;
    int32_t WideRatio = 100;     // hundredths
    TCoordValue CharGap;
    AnsiString FontName;
    int32_t FontSize = 10;       // points; 0 once the cell was set by hand
    TCoordValue FontWidth;
    TCoordValue FontHeight;
    int32_t VPoint = 0;          // 0 above, 1 below, 2 below with long guards
    TCharShift CharShift = TCharShift::csCenter;
    TCoordValue FontSpace;
    TColor FontColor = clBlack;
    TCoordValue BearerWidth;
    bool DrawStEdChar = false;
    bool CheckDigitPrint = false;

    friend bool operator==(const TBarcodeRecord&, const TBarcodeRecord&) = default;
};
