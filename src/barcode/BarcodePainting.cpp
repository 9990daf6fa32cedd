/*
 * Draws a laid-out symbol with its text and feedback. Positions are computed in unrotated barcode
 * coordinates and turned into device points just before drawing. Along the way the pass collects
 * the drawn extent, which the overflow marks read at the end, so whatever should count for the fit
 * has to be laid out before them. A probing pass stops once the cross has been noted and draws
 * nothing.
 */
#include "barcode/BarcodePainting.h"

#include "barcode/BarcodeCharacters.h"
#include "barcode/BarcodeGeometry.h"
#include "platform/Font.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// Tenths of a degree counter-clockwise, so that text reads along the symbol.
int32_t EscapementOf(int32_t direction)
{
    // Directions count clockwise and escapements counter-clockwise, so one quarter turn is 270
    // degrees here, not 90.
    constexpr int32_t escapements[] = {0, 2700, 1800, 900};
    return escapements[DrawnDirection(direction)];
}

struct TSpacing {
    long double Start = 0;
    long double Pitch = 0;
};

// Start is the first cell's offset in the box, Pitch the step between cells. Four cells of 10 in a
// box of 100 leave 60 free: left starts at 0, centre at 30, right at 60, each with pitch 10;
// spread has pitch 60 / 3 + 10 = 30, so the last cell runs from 90 to 100. Text wider than the box
// makes free negative, and centred or right-aligned text then starts left of the box.
TSpacing SpacingOf(int32_t alignment, int32_t boxWidth, int32_t count, int32_t cellWidth)
{
    const int64_t free = static_cast<int64_t>(boxWidth) - static_cast<int64_t>(count) * cellWidth;
    switch (alignment) {
    case 1:
        return {0, static_cast<long double>(cellWidth)};
    case 3:
        return {static_cast<long double>(free), static_cast<long double>(cellWidth)};
    case 4:
        if (count >= 2)
            return {0, static_cast<long double>(free) / (count - 1) + cellWidth};
        // A lone character has no gap to spread over, and count - 1 would divide by zero.
        return {static_cast<long double>(boxWidth / 2 - cellWidth / 2), 0};
    default:
        return {static_cast<long double>(free / 2), static_cast<long double>(cellWidth)};
    }
}

// Text in the font over what is drawn, placed by its top left.
void UseTextFont(TCanvas& canvas, const TFont& font)
{
    canvas.Font = font;
    canvas.Brush.Style = bsClear;
    canvas.SetBkMode(TRANSPARENT);
    canvas.SetTextAlign(TA_LEFT | TA_TOP);
}

// Characters (one or two Shift-JIS bytes each), each with its cell's corner at its device
// point, turned with the pass's direction and clipped to the frame: one piece of output, as
// printers and PDF files take a line of text best.
void DrawRotatedChars(TBarcodeDrawPass& pass, int32_t cellWidth, const AnsiString& fontName, TColor color,
                      const std::vector<TPolyText>& characters, int32_t cellHeight)
{
    if (cellWidth <= 0 || cellHeight <= 0)
        return; // a zero cell would fall back to the font's default size
    TCanvas& canvas = pass.Canvas();
    TFont font;
    font.Name = fontName;
    font.Height = cellHeight;
    font.Width = cellWidth;
    font.Weight = FW_NORMAL;
    font.Escapement = EscapementOf(pass.Direction());
    font.Orientation = font.Escapement;
    // The platform resolves the default character set of a Japanese face to Shift-JIS,
    // which measures the cell width against the half-width cell.
    font.Charset = SHIFTJIS_CHARSET;
    font.Color = color;
    UseTextFont(canvas, font);
    canvas.PolyTextRect(pass.Frame(), characters);
}

void FillTriangle(TCanvas& canvas, const std::vector<TPoint>& points, TColor color)
{
    // Without an outline the triangle keeps the size its corners give it.
    canvas.Pen.Style = psClear;
    canvas.Pen.Mode = pmCopy;
    canvas.Brush = {color, bsSolid};
    canvas.Polygon(points);
}

// Twelve screen pixels high, in the default face, clipped to the frame.
void DrawCrossReason(TBarcodeDrawPass& pass, const AnsiString& reason)
{
    constexpr int ReasonPixels = 12;
    if (reason.empty() || pass.Output())
        return;
    TCanvas& canvas = pass.Canvas();
    TFont font;
    font.Name = DefaultFontFace();
    // The view's scaling is divided out: at a ratio of 0.25 the font is 48 layout pixels high and
    // shows as 12. The minimum of 1 keeps a large ratio from rounding the height to 0, which would
    // select the font's default size.
    font.Height = std::max<int32_t>(1, ClampToInt32(Round(ReasonPixels / static_cast<long double>(pass.StretchRatio()))));
    font.Charset = SHIFTJIS_CHARSET;
    font.Color = clRed;
    UseTextFont(canvas, font);
    const TRect& frame = pass.Frame();
    canvas.TextRect(frame, frame.Left + 2, frame.Top + 2, reason);
}

} // namespace

int32_t TextAlignment(TCharShift shift)
{
    const auto value = static_cast<int32_t>(shift);
    return value >= 0 && value <= 3 ? value + 1 : 2;
}

TBarcodeTextGeometry TextGeometry(const TBarcodeRecord& record, long double pixelSize)
{
    TBarcodeTextGeometry g;
    g.CellWidth = ToDevice(record.FontWidth.Value, pixelSize);
    g.CellHeight = ToDevice(record.FontHeight.Value, pixelSize);
    g.TextGap = ToDevice(record.FontSpace.Value, pixelSize);
    // Converted from the sum, so it can differ by a pixel from CellHeight + TextGap: at a pixel
    // size of 10, 24 and 24 give 2 each, but 48 gives 5.
    g.TextBand = ToDevice(int64_t{record.FontHeight.Value} + record.FontSpace.Value, pixelSize);
    g.DrawOCR = record.DrawOCR;
    g.Alignment = TextAlignment(record.CharShift);
    return g;
}

std::vector<int32_t> SpacedTextPositions(const TRect& box, int32_t alignment, int32_t count, int32_t cellWidth)
{
    // The box's Right is its last pixel, hence the + 1.
    const TSpacing spacing = SpacingOf(alignment, box.Right - box.Left + 1, count, cellWidth);
    std::vector<int32_t> positions;
    positions.reserve(static_cast<size_t>(std::max(count, 0)));
    // Each position is rounded from the exact product, so rounding errors do not add up. Four
    // cells of 9 spread over 100 pixels have pitch 30.33 and start at 0, 30, 61 and 91.
    for (int32_t i = 0; i < count; ++i)
        positions.push_back(BarcodeCoordinate(int64_t{DevRound(i * spacing.Pitch + spacing.Start)} + box.Left));
    return positions;
}

void DrawSpacedText(TBarcodeDrawPass& pass, const TRect& box, int32_t alignment, const AnsiString& fontName,
                    TColor color, const AnsiString& text, int32_t cellHeight, int32_t cellWidth)
{
    const auto count = static_cast<int32_t>(CharacterCount(text));
    const std::vector<int32_t> positions = SpacedTextPositions(box, alignment, count, cellWidth);
    const std::string_view all(text);
    std::vector<TPolyText> characters;
    characters.reserve(positions.size());
    size_t at = 0;
    // x steps by character and at by bytes, since a Shift-JIS character may take two. The extent
    // takes in the whole cell, even where the frame later clips it.
    for (const int32_t x : positions) {
        const size_t bytes = CharacterBytes(all.substr(at));
        pass.ExtendDrawnExtent({x, box.Top, x + cellWidth, box.Top + cellHeight});
        characters.push_back({RotateBarcodePoint(pass.Direction(), pass.Frame(), x, box.Top), AnsiString(all.substr(at, bytes))});
        at += bytes;
    }
    DrawRotatedChars(pass, cellWidth, fontName, color, characters, cellHeight);
}

void DrawRotatedChar(TBarcodeDrawPass& pass, int32_t cellWidth, const AnsiString& fontName, TColor color,
                     std::string_view character, const TPoint& at, int32_t cellHeight)
{
    DrawRotatedChars(pass, cellWidth, fontName, color, {{at, AnsiString(character)}}, cellHeight);
}

void DrawInvalidCross(TCanvas& canvas, const TRect& frame)
{
    canvas.Pen = TPen{clRed, 1, psSolid, pmCopy};
    canvas.MoveTo(frame.Left, frame.Top);
    canvas.LineTo(frame.Right, frame.Bottom);
    canvas.MoveTo(frame.Right, frame.Top);
    canvas.LineTo(frame.Left, frame.Bottom);
}

void DrawSampleOverlay(TBarcodeDrawPass& pass)
{
    static const char letters[] = "SAMPLE";
    const int32_t length = pass.Length();
    const int32_t across = pass.Across();
    // Six cells of a twelfth of the length, moved on by half a cell: at length 1200 they run from
    // 350 to 950. With 400 across, they reach from 150 to 250. The letters bypass DrawSpacedText
    // and so do not count for the drawn extent.
    const int32_t h = length / 12;
    const auto y = static_cast<int32_t>(3 * int64_t{across} / 8);
    for (int32_t i = 0; i < 6; ++i) {
        const int32_t x = length / 4 + h * i;
        const TPoint corner = RotateBarcodePoint(pass.Direction(), pass.Frame(), x + h / 2, y);
        DrawRotatedChar(pass, h, DefaultFontFace(), clRed, std::string_view(letters + i, 1), corner, across / 4);
    }
}

AnsiString OverflowReason()
{
    return Sjis("枠に収まっていません");
}

bool DrawOverflowMarks(TBarcodeDrawPass& pass)
{
    if (pass.Output() || !pass.HasDrawnExtent())
        return false;
    // The side in layout pixels: at a ratio of 0.25 it is 40, and the height of the equilateral
    // triangle rounds to 35.
    const int32_t side =
        std::max<int32_t>(1, ClampToInt32(Round(static_cast<long double>(OverflowMarkPixels) / pass.StretchRatio())));
    const int32_t half = side / 2;
    const auto height = static_cast<int32_t>(std::lround(side * std::sqrt(3.0) / 2.0));
    const int32_t length = pass.Length();
    const int32_t across = pass.Across();
    const TRect& extent = pass.DrawnExtent();
    const auto mark = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py, TColor color) {
        const int32_t d = pass.Direction();
        const TRect& f = pass.Frame();
        FillTriangle(pass.Canvas(),
                     {RotateBarcodePoint(d, f, x1, y1), RotateBarcodePoint(d, f, x2, y2), RotateBarcodePoint(d, f, px, py)},
                     color);
    };
    const int32_t midAcross = across / 2;
    const int32_t midAlong = length / 2;
    // A symbol that ends exactly on the frame's edge still fits. The sides are tested separately,
    // so one symbol can get several marks.
    const bool passes = extent.Right > length || extent.Left < 0 || extent.Bottom > across || extent.Top < 0;
    if (extent.Right > length)
        mark(length, midAcross - half, length, midAcross - half + side, length + height, midAcross, clRed);
    if (extent.Left < 0)
        mark(0, midAcross - half, 0, midAcross - half + side, -height, midAcross, clGreen);
    if (extent.Bottom > across)
        mark(midAlong - half, across, midAlong - half + side, across, midAlong, across + height, clRed);
    if (extent.Top < 0)
        mark(midAlong - half, 0, midAlong - half + side, 0, midAlong, -height, clGreen);
    return passes;
}

bool BeginSymbol(TBarcodeDrawPass& pass, TBarcodeOutcome outcome, const AnsiString& crossReason)
{
    // The cross is noted before the probing test, because that note is what a probing pass is run
    // for.
    if (outcome == TBarcodeOutcome::Cross) {
        pass.NoteCross(crossReason);
        if (pass.Probing())
            return false;
        DrawInvalidCross(pass.Canvas(), pass.Frame());
        DrawCrossReason(pass, crossReason);
    }
    return outcome == TBarcodeOutcome::Symbol;
}

void DrawBarcodeLayout(TBarcodeDrawPass& pass, const TBarcodeLayout& layout, const TBarcodeRecord& record,
                       bool sample, bool invalid, const AnsiString& crossReason)
{
    // Here too the note comes before the probing return.
    if (invalid)
        pass.NoteCross(crossReason);
    if (pass.Probing())
        return;
    pass.ExtendDrawnExtent(layout.Elements);
    for (const TRect& bar : layout.Bars)
        pass.FillElement(bar, record.BarColor);
    for (const TBarcodeText& text : layout.Texts)
        DrawSpacedText(pass, text.Box, text.Alignment, record.FontName, record.FontColor, text.Text,
                       text.CellHeight, text.CellWidth);
    if (sample && !pass.Output())
        DrawSampleOverlay(pass);
    // This cross is drawn on output canvases as well; there only its written reason is left out.
    if (invalid)
        DrawInvalidCross(pass.Canvas(), pass.Frame());
    // Comes after the texts, whose cells have extended the drawn extent by now.
    const bool passes = DrawOverflowMarks(pass);
    // Both reasons go to the same corner of the frame, so they are joined and written once instead
    // of over each other.
    AnsiString reason = invalid ? crossReason : AnsiString();
    if (passes)
        reason += (reason.empty() ? AnsiString() : Sjis("　")) + OverflowReason();
    DrawCrossReason(pass, reason);
}
