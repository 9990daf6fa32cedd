/*
 * Paints a two-width barcode by encoding the job's text, turning the element string into pixel
 * widths, laying them out and drawing the result. The three Paint functions reset the drawn
 * extent, pick an encoder and hand its symbol to PaintTwoWidth. There the itf flag chooses between
 * two readings of the element string, by position or by character, and adds the bearer frame for
 * ITF.
 */
#include "barcode/TwoWidthPainter.h"

#include "barcode/BarcodeGeometry.h"
#include "barcode/TwoWidthEncoder.h"

namespace {

void PaintTwoWidth(const TBarcodePaintJob& job, const TTwoWidthSymbol& symbol, bool itf)
{
    // The outcome is dealt with first; when BeginSymbol answers false, nothing is measured or laid
    // out.
    if (!BeginSymbol(job.Pass, symbol.Outcome, symbol.CrossReason))
        return;
    const TWidthGeometry g = WidthGeometry(job.Record, job.PixelSize);
    const TBarcodeLayout layout =
        itf ? LayOutWidthSymbol(ItfWidths(symbol.Elements, g), g, symbol.Text, ItfBearer(job.Record, job.PixelSize))
            : LayOutWidthSymbol(PatternWidths(symbol.Elements, g), g, symbol.Text);
    DrawBarcodeLayout(job.Pass, layout, job.Record, symbol.Sample, symbol.Invalid, symbol.CrossReason);
}

} // namespace

std::vector<TWidthElement> ItfWidths(std::string_view elements, const TWidthGeometry& g)
{
    std::vector<TWidthElement> widths;
    widths.reserve(elements.size());
    for (size_t i = 0; i < elements.size(); ++i) {
        const char c = elements[i];
        if (c == '0') {
            // A quiet run is one blank stretch, so it gets the extra space pixel once: 20 elements
            // at Narrow 3 make 19 * 3 + 4 = 61 pixels.
            const bool lastOfRun = i + 1 == elements.size() || elements[i + 1] != '0';
            widths.push_back({g.Narrow + (lastOfRun ? 1 : 0), false});
            continue;
        }
        const int32_t width = c == '2' ? g.Wide : g.Narrow;
        // The index counts from 0 and includes the quiet elements, so even positions are bars.
        widths.push_back(i % 2 == 0 ? BarOf(width) : SpaceOf(width));
    }
    return widths;
}

std::vector<TWidthElement> PatternWidths(std::string_view elements, const TWidthGeometry& g)
{
    std::vector<TWidthElement> widths;
    widths.reserve(elements.size());
    for (const char c : elements) {
        // With Narrow 2, Wide 5 and Gap 3, "10321214" becomes the widths 2, 3, 5, 6, 2, 6, 2, 3.
        // Anything not listed is read as a narrow space.
        switch (c) {
        case '1':
            widths.push_back(BarOf(g.Narrow));
            break;
        case '2':
            widths.push_back(SpaceOf(g.Wide));
            break;
        case '3':
            widths.push_back(BarOf(g.Wide));
            break;
        case '4':
            widths.push_back({g.Gap, false});
            break;
        default:
            widths.push_back(SpaceOf(g.Narrow));
            break;
        }
    }
    return widths;
}

int32_t ItfBearer(const TBarcodeRecord& record, long double pixelSize)
{
    // Widened to 64 bits before doubling, so a large stored width does not overflow.
    return ToDevice(2 * int64_t{record.BearerWidth.Value}, pixelSize);
}

void PaintItf(const TBarcodePaintJob& job)
{
    job.Pass.ResetDrawnExtent();
    PaintTwoWidth(job, EncodeItf(job.Text, job.Record, job.Pass.Output()), true);
}

void PaintNw7(const TBarcodePaintJob& job)
{
    job.Pass.ResetDrawnExtent();
    PaintTwoWidth(job, EncodeNw7(job.Text, job.Record, job.Pass.Output()), false);
}

void PaintCode39(const TBarcodePaintJob& job)
{
    job.Pass.ResetDrawnExtent();
    PaintTwoWidth(job, EncodeCode39(job.Text, job.Record, job.Pass.Output()), false);
}
