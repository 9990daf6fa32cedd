/*
 * Draws the customer barcode by giving each character of the encoder's bar string a column and a
 * vertical span in thirds of the height. The painter encodes, lets BeginSymbol decide whether to
 * go on, and then combines bar string and geometry into a layout.
 */
#include "barcode/CustomerBarcodePainter.h"

#include "barcode/BarcodeGeometry.h"
#include "barcode/CustomerBarcodeEncoder.h"

TCustomerGeometry CustomerGeometry(const TBarcodeRecord& record, long double pixelSize)
{
    // Rounding the third rather than the whole keeps the three units equal: a bar length of 10
    // pixels gives units of 3 and a height of 9.
    return {ToDevice(record.NarrowSize.Value, pixelSize), DevRound(ToDevice(record.BarLength.Value, pixelSize) / 3.0L)};
}

TBarcodeLayout LayOutCustomerBars(std::string_view bars, const TCustomerGeometry& g)
{
    TBarcodeLayout out;
    const int32_t u = g.Unit;
    for (size_t k = 0; k < bars.size(); ++k) {
        const int32_t x = 2 * static_cast<int32_t>(k) * g.Bar;
        switch (bars[k]) {
        case '1':
            out.Bars.push_back({x, 0, x + g.Bar, 3 * u});
            break;
        case '2':
            out.Bars.push_back({x, 0, x + g.Bar, 2 * u});
            break;
        case '3':
            out.Bars.push_back({x, u, x + g.Bar, 3 * u});
            break;
        case '4':
            out.Bars.push_back({x, u, x + g.Bar, 2 * u});
            break;
        default:
            break;
        }
    }
    const auto positions = static_cast<int32_t>(bars.size());
    // The last position has no gap after it, and empty positions count: 69 positions of 2-pixel
    // bars are 137 x 2 = 274 pixels wide.
    out.Elements = {0, 0, positions > 0 ? (2 * positions - 1) * g.Bar : 0, 3 * u};
    return out;
}

void PaintCustomerBarcode(const TBarcodePaintJob& job)
{
    job.Pass.ResetDrawnExtent();
    const TCustomerBarcode symbol = EncodeCustomerBarcode(job.Text, job.Pass.Output());
    if (!BeginSymbol(job.Pass, symbol.Outcome))
        return;
    const TBarcodeLayout layout = LayOutCustomerBars(symbol.Bars.Bars, CustomerGeometry(job.Record, job.PixelSize));
    DrawBarcodeLayout(job.Pass, layout, job.Record, symbol.Sample, symbol.Invalid, symbol.CrossReason);
}
