#pragma once
// The graphics element that draws one barcode. Bars are always laid out in the pixels of
// the device that prints them: on an output canvas (printer, print bands, export images)
// at that canvas's own resolution; on the screen and in the preview at the current
// printer's resolution (600 dpi without a printer), drawn as vectors under a transform
// that scales that layout into the view rectangle, so the screen shows the bar widths that
// will print.

#include "barcode/BarcodeRecord.h"
#include "foundation/GraphicsElement.h"

class TBarcodeGraphicsElement : public TRectGraphicsElement {
public:
    TBarcodeGraphicsElement(const TFloatRect& rect, const AnsiString& text, const TBarcodeRecord& record);

    void drawOn(I_GraphicsContext& context) override;

    TBarcodeRecord Record;
    AnsiString Text; // empty: no data
};
