#include "barcode/BarcodeDispatcher.h"

#include "barcode/Code128Painter.h"
#include "barcode/CustomerBarcodePainter.h"
#include "barcode/EanUpcPainter.h"
#include "barcode/TwoWidthPainter.h"

#include <QImage>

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

TRect BarcodeSymbolExtent(const TBarcodeRecord& record, const AnsiString& text)
{
    // Laid out unturned at one pixel per 1/100 mm in a frame of 200 mm; only the extent is kept.
    constexpr int32_t FrameSide = 20000;
    constexpr long double PixelSize = 1;
    if (record.BarType >= BarcodeTypeCount || !BarcodePainterSlots()[record.BarType].Painter)
        return {};
    TBarcodeRecord unturned = record;
    unturned.Rotate = 0;
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    TBarcodeDrawPass pass(canvas, TRect{0, 0, FrameSide, FrameSide}, 0, false);
    const TBarcodePainterSlot& slot = BarcodePainterSlots()[record.BarType];
    slot.Painter(TBarcodePaintJob{pass, unturned, text, PixelSize, slot.Variant});
    return pass.HasDrawnExtent() ? pass.DrawnExtent() : TRect{};
}
