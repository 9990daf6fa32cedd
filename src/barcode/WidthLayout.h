#pragma once
// The layout of the width-based symbologies (ITF, NW-7, Code 39, Code 128): elements of a
// bar or space width one after the other from the near end, the text above or below.
// Every space is one device pixel wider than its nominal width, which evens out the ink
// spread of printed bars; the gap between NW-7 and Code 39 characters is not.

#include "barcode/BarcodeLayout.h"
#include "barcode/BarcodePainting.h"
#include "barcode/BarcodeRecord.h"

#include <cstdint>
#include <vector>

// The record's sizes in device pixels. A NarrowRatio below 1 (stored designs can hold 0)
// is read as 1; a text position other than below (1) draws the text above, as the panel
// offers only those two.
struct TWidthGeometry : TBarcodeTextGeometry {
    int32_t Narrow = 0; // the narrow element, or the module of Code 128
    int32_t Wide = 0;
    int32_t Gap = 0; // between the characters of NW-7 and Code 39
    int32_t BarHeight = 0;
    bool TextAbove = false;
};

TWidthGeometry WidthGeometry(const TBarcodeRecord& record, long double pixelSize);

struct TWidthElement {
    int32_t Width = 0;
    bool Bar = false;
};

// Nominal width plus the space gain.
TWidthElement BarOf(int32_t width);
TWidthElement SpaceOf(int32_t width);

// The elements laid out from x = bearer, the bearer frame of that thickness around them
// (none for 0) and, with DrawOCR, text in a box as long as the elements. The frame moves
// down with the bars under text above, so that it always encloses them.
TBarcodeLayout LayOutWidthSymbol(const std::vector<TWidthElement>& elements, const TWidthGeometry& geometry,
                                 const AnsiString& text, int32_t bearer = 0);
