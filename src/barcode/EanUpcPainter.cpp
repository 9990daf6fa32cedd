/*
 * Turns a JAN or UPC symbol into bar rectangles and text boxes in device pixels and hands them on
 * for drawing. A painter resets the drawn extent, encodes the job's text and stops if BeginSymbol
 * refuses; otherwise the record's sizes and a fixed table for the symbol's form give the layout.
 * One choice steers that layout: with text drawn and VPoint 2, the guards are long, a left margin
 * opens and the digits stand in groups; else the bars are equally high and the digits form a
 * single line.
 */
#include "barcode/EanUpcPainter.h"

#include "barcode/BarcodeGeometry.h"

#include <initializer_list>
#include <vector>

namespace {

constexpr int32_t kLongGuardModules = 7;

struct TModuleRange {
    int32_t First; // 1-based, inclusive
    int32_t Last;
};

enum class TGroupPlace : uint8_t {
    Margin,   // in the left margin: from 0, Width modules wide
    Span,     // from module position From to module position To, shifted by the margin
    AfterEnd, // one cell wide, 3 modules after module position From
};

struct TTextGroup {
    int32_t First; // 0-based digit
    int32_t Count;
    TGroupPlace Place;
    int32_t From;
    int32_t To; // module position, or the width in modules of a Margin group
    bool Small;
};

// Module numbers here count from 1 at the symbol's first bar and leave the margin out; it is added
// when pixels are computed. The groups must cover the form's digits without overlap, as in JAN-13:
// 1 + 6 + 6.
struct TEanFormLayout {
    int32_t MarginModules;
    std::vector<TModuleRange> LongGuards;
    std::vector<TTextGroup> Groups;
};

const TEanFormLayout& FormLayout(TEanForm form)
{
    using P = TGroupPlace;
    static const TEanFormLayout jan13 = {
        11, {{1, 3}, {46, 50}, {93, 95}}, {{0, 1, P::Margin, 0, 11, false}, {1, 6, P::Span, 4, 46, false}, {7, 6, P::Span, 51, 93, false}}};
    static const TEanFormLayout jan8 = {
        0, {{1, 3}, {32, 36}, {65, 67}}, {{0, 4, P::Span, 4, 32, false}, {4, 4, P::Span, 37, 65, false}}};
    // The bars of the first and last digits are long as well: 3 guard modules plus 7 digit modules
    // make 1 to 10, and likewise 86 to 95. Those two digits therefore stand outside the bars in
    // small type.
    static const TEanFormLayout upcA = {11,
                                        {{1, 10}, {46, 50}, {86, 95}},
                                        {{0, 1, P::Margin, 0, 11, true},
                                         {1, 5, P::Span, 11, 45, false},
                                         {6, 5, P::Span, 51, 85, false},
                                         {11, 1, P::AfterEnd, 95, 0, true}}};
    // 3 guard modules, six digits of 7 modules and 6 closing modules make 51, so the end guard
    // starts at 46.
    static const TEanFormLayout upcE = {
        7, {{1, 3}, {46, 51}}, {{0, 1, P::Margin, 0, 7, true}, {1, 6, P::Span, 4, 46, false}, {7, 1, P::AfterEnd, 51, 0, true}}};
    switch (form) {
    case TEanForm::Jan8:
        return jan8;
    case TEanForm::UpcA:
        return upcA;
    case TEanForm::UpcE:
        return upcE;
    default:
        return jan13;
    }
}

bool InLongGuard(const TEanFormLayout& layout, int32_t module)
{
    for (const TModuleRange& range : layout.LongGuards)
        if (module >= range.First && module <= range.Last)
            return true;
    return false;
}

// Runs of bar modules of one height become one rectangle each.
void LayOutBars(TBarcodeLayout& out, const std::string& modules, const TEanGeometry& g, const TEanFormLayout& form,
                bool longGuards, int32_t left, int32_t top)
{
    const int32_t m = g.Module;
    size_t i = 0;
    while (i < modules.size()) {
        if (modules[i] != '1') {
            ++i;
            continue;
        }
        const bool isLong = longGuards && InLongGuard(form, static_cast<int32_t>(i) + 1);
        size_t end = i + 1;
        // A run also ends where the height changes, so one rectangle never joins a guard module to
        // a shorter neighbour.
        while (end < modules.size() && modules[end] == '1' &&
               (longGuards && InLongGuard(form, static_cast<int32_t>(end) + 1)) == isLong)
            ++end;
        const int32_t height = g.BarHeight + (isLong ? kLongGuardModules * m : 0);
        // The right edge is the left edge of the module after the run: with left 33 and 3 pixels a
        // module, a single bar at index 0 spans 33 to 36.
        out.Bars.push_back({left + static_cast<int32_t>(i) * m, top, left + static_cast<int32_t>(end) * m, top + height});
        i = end;
    }
}

TBarcodeText GroupText(const TEanSymbol& symbol, const TTextGroup& group, const TEanGeometry& g, int32_t margin,
                       int32_t top)
{
    const int32_t m = g.Module;
    // Left edge of a 1-based module. With m 3 and margin 33, modules 4 and 46 give 42 and 168: 126
    // pixels, or 42 modules, for six digits.
    const auto position = [&](int32_t module) { return (module - 1) * m + margin; };
    TBarcodeText text;
    // Digits must have the form's full length: substr throws when First lies beyond the end and
    // shortens a group that runs over it.
    text.Text = symbol.Digits.substr(static_cast<size_t>(group.First), static_cast<size_t>(group.Count));
    text.Alignment = 4;
    text.CellWidth = group.Small ? g.CellWidth * 2 / 3 : g.CellWidth;
    text.CellHeight = group.Small ? g.CellHeight * 2 / 3 : g.CellHeight;
    // Small digits move down by half the full cell width. Multiplying first keeps the integer
    // division from giving 0: 20 * 15 / 30 is 10.
    text.Box.Top = top + (group.Small ? g.CellWidth * 15 / 30 : 0);
    switch (group.Place) {
    case TGroupPlace::Margin:
        text.Box.Left = 0;
        // Ends one pixel before the bars: 11 modules of 3 pixels give 0 to 32, and the bars start
        // at 33.
        text.Box.Right = group.To * m - 1;
        break;
    case TGroupPlace::Span:
        text.Box.Left = position(group.From);
        text.Box.Right = position(group.To);
        break;
    case TGroupPlace::AfterEnd:
        // For UPC-A with m 3 and margin 33, module 95 starts at 315 and the symbol ends at 318, so
        // the box at 324 leaves two modules free.
        text.Box.Left = position(group.From) + 3 * m;
        text.Box.Right = text.Box.Left + text.CellWidth - 1;
        break;
    }
    text.Box.Bottom = text.Box.Top + text.CellHeight;
    return text;
}

void PaintEan(const TBarcodePaintJob& job, const TEanSymbol& symbol)
{
    if (!BeginSymbol(job.Pass, symbol.Outcome, symbol.CrossReason))
        return;
    const TBarcodeLayout layout = LayOutEanSymbol(symbol, EanGeometry(job.Record, job.PixelSize));
    DrawBarcodeLayout(job.Pass, layout, job.Record, symbol.Sample, symbol.Invalid, symbol.CrossReason);
}

} // namespace

TEanGeometry EanGeometry(const TBarcodeRecord& record, long double pixelSize)
{
    TEanGeometry g;
    // Assigns just the base part; the fields TEanGeometry adds are filled below.
    static_cast<TBarcodeTextGeometry&>(g) = TextGeometry(record, pixelSize);
    g.Module = ToDevice(record.NarrowSize.Value, pixelSize);
    g.BarHeight = ToDevice(record.BarLength.Value, pixelSize);
    g.VPoint = record.VPoint >= 0 && record.VPoint <= 2 ? record.VPoint : 0;
    return g;
}

TBarcodeLayout LayOutEanSymbol(const TEanSymbol& symbol, const TEanGeometry& g)
{
    const TEanFormLayout& form = FormLayout(symbol.Form);
    const bool longGuards = g.DrawOCR && g.VPoint == 2;
    const int32_t margin = longGuards ? form.MarginModules * g.Module : 0;
    const int32_t barTop = g.DrawOCR && g.VPoint == 0 ? g.TextBand : 0;
    const auto width = static_cast<int32_t>(symbol.Modules.size()) * g.Module;

    TBarcodeLayout out;
    // This box has the height of the normal bars; long guards reach below it.
    out.Elements = {margin, barTop, margin + width, barTop + g.BarHeight};
    LayOutBars(out, symbol.Modules, g, form, longGuards, margin, barTop);
    if (!g.DrawOCR)
        return out;
    if (longGuards) {
        const int32_t top = g.BarHeight + g.TextGap;
        for (const TTextGroup& group : form.Groups)
            out.Texts.push_back(GroupText(symbol, group, g, margin, top));
        return out;
    }
    TBarcodeText text;
    text.Text = symbol.Digits;
    text.Alignment = g.Alignment;
    text.CellWidth = g.CellWidth;
    text.CellHeight = g.CellHeight;
    // VPoint 2 has returned above, which leaves 0 for text over the bars and 1 for text under
    // them. The margin is 0 here, so the box starts with the bars; its bottom is set next.
    text.Box = {0, g.VPoint == 0 ? 0 : g.BarHeight + g.TextGap, width - 1, 0};
    text.Box.Bottom = text.Box.Top + text.CellHeight;
    out.Texts.push_back(std::move(text));
    return out;
}

void PaintJan(const TBarcodePaintJob& job)
{
    // The reset comes ahead of the encoding, so it also happens when PaintEan returns without
    // drawing.
    job.Pass.ResetDrawnExtent();
    PaintEan(job, EncodeJan(job.Text, job.Variant, job.Record.CheckDigit, job.Pass.Output()));
}

void PaintUpc(const TBarcodePaintJob& job)
{
    job.Pass.ResetDrawnExtent();
    PaintEan(job, EncodeUpc(job.Text, job.Variant, job.Record.CheckDigit, job.Pass.Output()));
}
