/*
 * Turns the encoder's width digits into pixel elements and draws them as one symbol. The drawn
 * extent is reset and the text encoded first; layout and drawing follow only when BeginSymbol
 * accepts the outcome.
 */
#include "barcode/Code128Painter.h"

#include "barcode/Code128Encoder.h"

std::vector<TWidthElement> Code128Widths(std::string_view widths, int32_t module)
{
    std::vector<TWidthElement> elements;
    elements.reserve(widths.size());
    for (size_t i = 0; i < widths.size(); ++i) {
        // A digit is a module count: '3' at 2 pixels a module gives 6 pixels.
        const int32_t width = (widths[i] - '0') * module;
        elements.push_back(i % 2 == 0 ? BarOf(width) : SpaceOf(width));
    }
    return elements;
}

void PaintCode128(const TBarcodePaintJob& job)
{
    job.Pass.ResetDrawnExtent();
    const TCode128Encoding e = EncodeCode128(job.Text, job.Record, job.Variant, job.Pass.Output());
    if (!BeginSymbol(job.Pass, e.Outcome, e.CrossReason))
        return;
    const TWidthGeometry g = WidthGeometry(job.Record, job.PixelSize);
    DrawBarcodeLayout(job.Pass, LayOutWidthSymbol(Code128Widths(e.Widths, g.Narrow), g, e.Text), job.Record, e.Sample,
                      e.Invalid, e.CrossReason);
}
