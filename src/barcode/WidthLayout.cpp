/*
 * Converts a record's sizes to device pixels and places a row of bars and spaces, with an optional
 * bearer frame and text, as rectangles. WidthGeometry supplies the sizes; its caller makes the
 * element widths from them with BarOf and SpaceOf and passes both to LayOutWidthSymbol.
 * Neighbouring elements share an edge coordinate, so rounding cannot open gaps between them.
 */
#include "barcode/WidthLayout.h"

#include "barcode/BarcodeGeometry.h"

#include <algorithm>

namespace {

void AddBearerFrame(TBarcodeLayout& out, int32_t length, int32_t top, int32_t bearer, int32_t barHeight)
{
    // The frame lies outside the elements: with length 100, bearer 5 and bar height 40 from top 0
    // it spans 110 by 50, while the elements fill 5 to 105 and 5 to 45.
    const int32_t right = length + 2 * bearer;
    const int32_t bottom = top + barHeight + 2 * bearer;
    out.Bars.push_back({0, top, right, top + bearer});
    out.Bars.push_back({0, bottom - bearer, right, bottom});
    out.Bars.push_back({0, top, bearer, bottom});
    out.Bars.push_back({right - bearer, top, right, bottom});
}

} // namespace

TWidthGeometry WidthGeometry(const TBarcodeRecord& record, long double pixelSize)
{
    TWidthGeometry g;
    static_cast<TBarcodeTextGeometry&>(g) = TextGeometry(record, pixelSize);
    g.Narrow = ToDevice(record.NarrowSize.Value, pixelSize);
    const long double narrowRatio = std::max<int32_t>(record.NarrowRatio, 1);
    // Taken from the narrow width already in pixels, so the ratio applies to what is drawn: Narrow
    // 4, WideRatio 250 and NarrowRatio 1 give 10.
    g.Wide = DeviceLength(g.Narrow * static_cast<long double>(record.WideRatio) / (narrowRatio * 100.0L));
    g.Gap = ToDevice(record.CharGap.Value, pixelSize);
    g.BarHeight = ToDevice(record.BarLength.Value, pixelSize);
    g.TextAbove = record.VPoint != 1;
    return g;
}

TWidthElement BarOf(int32_t width)
{
    return {width, true};
}

TWidthElement SpaceOf(int32_t width)
{
    return {width + 1, false};
}

TBarcodeLayout LayOutWidthSymbol(const std::vector<TWidthElement>& elements, const TWidthGeometry& g,
                                 const AnsiString& text, int32_t bearer)
{
    // Room is kept above only when text is drawn there; otherwise the frame or the bars start at
    // 0.
    const int32_t top = g.DrawOCR && g.TextAbove ? g.TextBand : 0;
    const int32_t barTop = top + bearer;
    TBarcodeLayout out;
    // A long text of wide elements may run past any frame: the position stops at the
    // coordinate bound rather than wrapping round.
    int32_t x = bearer;
    for (const TWidthElement& element : elements) {
        const int32_t next = BarcodeCoordinate(int64_t{x} + element.Width);
        if (element.Bar)
            out.Bars.push_back({x, barTop, next, barTop + g.BarHeight});
        x = next;
    }
    // x started at the bearer, so this is the length of the elements without the frame.
    const int32_t length = x - bearer;
    out.Elements = {bearer, barTop, x, barTop + g.BarHeight};
    if (bearer > 0)
        AddBearerFrame(out, length, top, bearer, g.BarHeight);
    if (!g.DrawOCR)
        return out;
    TBarcodeText t;
    t.Text = text;
    t.Alignment = g.Alignment;
    t.CellWidth = g.CellWidth;
    t.CellHeight = g.CellHeight;
    t.Box.Left = bearer;
    t.Box.Right = x - 1;
    // Text below clears the bars and both frame sides; top is 0 in that case and needs no adding.
    t.Box.Top = g.TextAbove ? 0 : g.BarHeight + 2 * bearer + g.TextGap;
    t.Box.Bottom = t.Box.Top + t.CellHeight;
    out.Texts.push_back(std::move(t));
    return out;
}
