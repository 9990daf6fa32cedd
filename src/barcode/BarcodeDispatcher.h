#pragma once
// DrawBarcodeOfType fills the background and hands the barcode to the painter in its
// type's slot. Every symbology has one slot: the painter and the variant flag it is
// called with (JAN-13 and JAN-8 share the JAN painter, UPC-A and UPC-E the UPC painter,
// Code 128 and UCC/EAN-128 the Code 128 painter).

#include "barcode/BarcodePainting.h"
#include "barcode/BarcodeTables.h"

#include <array>

struct TBarcodePainterSlot {
    TBarcodePainter Painter = nullptr; // nullptr: the background alone
    bool Variant = false;
};

// The slots in type-code order.
const std::array<TBarcodePainterSlot, BarcodeTypeCount>& BarcodePainterSlots();

// Draws the barcode of record and text into frame (device pixels of canvas). pixelSize is
// the size of one device pixel in 1/100 mm; output marks output canvases; stretchRatio is
// the number of view pixels one device pixel becomes (1 where the frame is the view).
// Unknown types draw the background only.
void DrawBarcodeOfType(uint8_t type, TCanvas& canvas, const TRect& frame, const TBarcodeRecord& record,
                       const AnsiString& text, long double pixelSize, bool output, double stretchRatio = 1.0);

// Everything the barcode of record and text lays out on the screen (bars, spaces and text,
// the sample for no text) in the current printer's pixels, as 1/100 mm from the frame's
// top-left corner, along and across the symbol whatever its direction. Empty when nothing but
// the cross would be drawn.
TRect BarcodeSymbolExtent(const TBarcodeRecord& record, const AnsiString& text);
// Whether the barcode of record and text prints the cross (data it cannot encode), and why;
// nothing is drawn. False where it prints its symbol, or nothing for no text.
bool BarcodePrintsCross(const TBarcodeRecord& record, const AnsiString& text, AnsiString& reason);
// The width and height (1/100 mm) a frame needs to hold that symbol, turned with the record.
TPoint BarcodeSymbolSize(const TBarcodeRecord& record, const AnsiString& text);
