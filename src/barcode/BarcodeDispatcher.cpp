#include "barcode/BarcodeDispatcher.h"

#include "barcode/Code128Painter.h"
#include "barcode/CustomerBarcodePainter.h"
#include "barcode/EanUpcPainter.h"
#include "barcode/TwoWidthPainter.h"

const std::array<TBarcodePainterSlot, BarcodeTypeCount>& BarcodePainterSlots()
{
    static const std::array<TBarcodePainterSlot, BarcodeTypeCount> table = {{
        {PaintJan, false},              // JAN8
        {PaintJan, true},               // JAN13
        {PaintItf, false},              // ITF
        {PaintNw7, false},              // NW7
        {PaintCode39, false},           // Code39
        {PaintCode128, false},          // Code128
        {PaintUpc, true},               // UPC-A
        {PaintUpc, false},              // UPC-E
        {PaintCode128, true},           // UCC/EAN128
        {PaintCustomerBarcode, false},  // customer barcode
    }};
    return table;
}

void DrawBarcodeOfType(uint8_t type, TCanvas& canvas, const TRect& frame, const TBarcodeRecord& record,
                       const AnsiString& text, long double pixelSize, bool output, double stretchRatio)
{
    if (record.BackColor != clNone) {
        canvas.Pen = TPen{canvas.Pen.Color, 1, psClear, pmCopy};
        canvas.Brush = {record.BackColor, bsSolid};
        canvas.FillRect(frame);
    }
    if (type >= BarcodeTypeCount)
        return;
    const TBarcodePainterSlot& slot = BarcodePainterSlots()[type];
    if (!slot.Painter)
        return;
    TBarcodeDrawPass pass(canvas, frame, record.Rotate, output, stretchRatio);
    slot.Painter(TBarcodePaintJob{pass, record, text, pixelSize, slot.Variant});
}
