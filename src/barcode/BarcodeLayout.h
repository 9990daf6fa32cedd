#pragma once
// What the encoders and layouts of every symbology hand the common drawing steps: the
// outcome of checking the data, and the symbol laid out in barcode coordinates (device
// pixels, unrotated, x along the symbol from its first element).

#include "platform/AnsiString.h"
#include "platform/Types.h"

#include <cstdint>
#include <vector>

enum class TBarcodeOutcome : uint8_t {
    Symbol,  // draw the symbol (the sample or replaced characters may come with it)
    Nothing, // no data on an output canvas: nothing at all is drawn
    Cross,   // a structural error: the red cross alone
};

// One run of human-readable text, drawn character by character.
struct TBarcodeText {
    AnsiString Text;
    // Left and Right are the first and last pixel of the box (it is Right - Left + 1
    // wide); the characters' cells start at Top. Bottom is not used.
    TRect Box;
    int32_t Alignment = 2; // 1 left, 2 centre, 3 right, 4 spread
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
};

struct TBarcodeLayout {
    // Every bar and space of the symbol; it counts for the drawn extent.
    TRect Elements;
    // Filled in the bar colour.
    std::vector<TRect> Bars;
    std::vector<TBarcodeText> Texts;
};
