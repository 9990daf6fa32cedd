#pragma once
// The ITF, NW-7 and Code 39 painters: element strings as widths, ITF's quiet zones and
// bearer frame.

#include "barcode/BarcodePainting.h"
#include "barcode/WidthLayout.h"

#include <string_view>
#include <vector>

// ITF elements: "0" narrow, the last of each quiet run one pixel wider; "1" narrow and "2"
// wide, bars at odd positions.
std::vector<TWidthElement> ItfWidths(std::string_view elements, const TWidthGeometry& geometry);
// NW-7 and Code 39 elements; the gap "4" is not widened.
std::vector<TWidthElement> PatternWidths(std::string_view elements, const TWidthGeometry& geometry);
// ITF's bearer frame: twice the record's bearer width.
int32_t ItfBearer(const TBarcodeRecord& record, long double pixelSize);

void PaintItf(const TBarcodePaintJob& job);
void PaintNw7(const TBarcodePaintJob& job);
void PaintCode39(const TBarcodePaintJob& job);
