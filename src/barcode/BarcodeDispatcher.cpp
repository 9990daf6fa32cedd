/*
 * Picks the painter for a barcode type and runs it through a draw pass, either to draw on a real
 * canvas or only to learn the symbol's extent or whether it would print the cross. The two
 * measuring functions use the current printer's resolution and a one-pixel scratch image, and read
 * their answer from the pass afterwards. BarcodeSymbolSize turns the measured extent into a frame
 * size.
 */
#include "barcode/BarcodeDispatcher.h"

#include "barcode/BarcodeGeometry.h"
#include "barcode/Code128Painter.h"
#include "barcode/CustomerBarcodePainter.h"
#include "barcode/EanUpcPainter.h"
#include "barcode/TwoWidthPainter.h"
#include "foundation/Coordinate.h"

#include <QImage>
#include <cmath>

const std::array<TBarcodePainterSlot, BarcodeTypeCount>& BarcodePainterSlots()
{
    // The type code is the index into this table, so the rows must stay in type-code order.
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
    // The background comes before the type check, so an unknown type still gets it; clNone leaves
    // the canvas as it is.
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
    if (record.BarType >= BarcodeTypeCount || !BarcodePainterSlots()[record.BarType].Painter)
        return {};
    // Laid out unturned in the printer's pixels, as the screen and the printer lay it out, in
    // a frame of 400 mm; only the extent is kept.
    const long double pixelSize = PixelSizeForDpi(GetPrinterResolution().Dpi);
    if (pixelSize <= 0)
        return {};
    // 400 mm is 40000 units of 1/100 mm; with a pixelSize of 2.54 the side is 15748 pixels.
    const auto side = static_cast<int32_t>(40000 / pixelSize);
    TBarcodeRecord unturned = record;
    // The copy is set upright so that the extent runs along the symbol; BarcodeSymbolSize applies
    // the turn later.
    unturned.Rotate = 0;
    // One pixel is enough, because the pass records an element's extent before clipping and
    // drawing it.
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    TBarcodeDrawPass pass(canvas, TRect{0, 0, side, side}, 0, false);
    const TBarcodePainterSlot& slot = BarcodePainterSlots()[record.BarType];
    slot.Painter(TBarcodePaintJob{pass, unturned, text, pixelSize, slot.Variant});
    if (!pass.HasDrawnExtent())
        return {};
    // Back to 1/100 mm, a pixel more each way for the rounding of the frame to pixels.
    const auto length = [pixelSize](int32_t pixels) {
        // With a pixelSize of 2.54, 100 pixels become 101 x 2.54 = 256.54, rounded up to 257, and
        // -3 becomes -4 x 2.54 = -10.16, rounded to -10.
        return static_cast<int32_t>(std::ceil((static_cast<long double>(pixels) + (pixels < 0 ? -1 : 1)) * pixelSize));
    };
    const TRect& e = pass.DrawnExtent();
    return {length(e.Left), length(e.Top), length(e.Right), length(e.Bottom)};
}

bool BarcodePrintsCross(const TBarcodeRecord& record, const AnsiString& text, AnsiString& reason)
{
    if (record.BarType >= BarcodeTypeCount || !BarcodePainterSlots()[record.BarType].Painter)
        return false;
    const long double pixelSize = PixelSizeForDpi(GetPrinterResolution().Dpi);
    if (pixelSize <= 0)
        return false;
    const auto side = static_cast<int32_t>(40000 / pixelSize);
    QImage scratch(1, 1, QImage::Format_RGB32);
    TCanvas canvas(&scratch);
    // Run as an output pass, since the question is what would be printed, not what the screen
    // shows.
    TBarcodeDrawPass pass(canvas, TRect{0, 0, side, side}, 0, true);
    pass.SetProbing();
    const TBarcodePainterSlot& slot = BarcodePainterSlots()[record.BarType];
    slot.Painter(TBarcodePaintJob{pass, record, text, pixelSize, slot.Variant});
    // Written on each run that gets this far, crossed or not; the early returns above leave the
    // caller's string unchanged.
    reason = pass.CrossReason();
    return pass.Crossed();
}

TPoint BarcodeSymbolSize(const TBarcodeRecord& record, const AnsiString& text)
{
    const TRect extent = BarcodeSymbolExtent(record, text);
    // The size counts from the frame's origin, so a part of the symbol left of or above it adds
    // nothing.
    const TPoint along{std::max(extent.Right, 0), std::max(extent.Bottom, 0)};
    // An odd Rotate is a quarter turn and swaps the sides: 300 along and 100 across need a frame
    // 100 wide and 300 high.
    return record.Rotate % 2 == 0 ? along : TPoint{along.Y, along.X};
}
