#pragma once
// The Japan Post customer barcode painter: bars of the record's narrow size at a pitch of
// two bar widths, in three units of a third of the bar height each; no text.

#include "barcode/BarcodeLayout.h"
#include "barcode/BarcodePainting.h"

#include <string_view>

struct TCustomerGeometry {
    int32_t Bar = 0;  // bar width, and the gap between bars
    int32_t Unit = 0; // a third of the full height
};

TCustomerGeometry CustomerGeometry(const TBarcodeRecord& record, long double pixelSize);
TBarcodeLayout LayOutCustomerBars(std::string_view bars, const TCustomerGeometry& geometry);

void PaintCustomerBarcode(const TBarcodePaintJob& job);
