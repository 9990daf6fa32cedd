#pragma once
// The Code 128 painter, for Code 128 and (job.Variant) UCC/EAN-128: modules of the record's
// narrow size, every space one pixel wider.

#include "barcode/BarcodePainting.h"
#include "barcode/WidthLayout.h"

#include <string_view>
#include <vector>

// Widths in modules (a bar first) as elements of module pixels.
std::vector<TWidthElement> Code128Widths(std::string_view widths, int32_t module);

void PaintCode128(const TBarcodePaintJob& job);
