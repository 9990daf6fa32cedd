#pragma once
// The JAN and UPC painters and the layout they share: modules of one device width each,
// without the space gain of the width-based symbologies. With the text below and long
// guards, the guard bars reach 7 modules further down, the digits stand in groups between
// them and a left margin leaves room for a leading digit.

#include "barcode/BarcodeLayout.h"
#include "barcode/BarcodePainting.h"
#include "barcode/EanUpcEncoder.h"

// The record's sizes in device pixels, with the text position and alignment read as the
// painters draw them (a text position out of 0..2 as 0, an alignment out of range as
// centred).
struct TEanGeometry : TBarcodeTextGeometry {
    int32_t Module = 0;
    int32_t BarHeight = 0;
    int32_t VPoint = 0;
};

TEanGeometry EanGeometry(const TBarcodeRecord& record, long double pixelSize);
// The symbol in barcode coordinates: bars (runs of bar modules), and the text groups.
TBarcodeLayout LayOutEanSymbol(const TEanSymbol& symbol, const TEanGeometry& geometry);

// The painters of the dispatcher's slots; job.Variant selects JAN-13 and UPC-A.
void PaintJan(const TBarcodePaintJob& job);
void PaintUpc(const TBarcodePaintJob& job);
