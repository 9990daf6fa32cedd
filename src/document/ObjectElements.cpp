/*
 * Draws the placeholder, the object frame and the marker for undrawable content, each by
 * converting its box to device pixels and painting on the context's canvas. The placeholder is the
 * involved one: it paints its hatched box, then searches downwards for the largest font size at
 * which the caption fits. Text arrives as Shift-JIS and is converted before drawing; a failed
 * conversion costs only the text, not the box.
 */
#include "document/ObjectElements.h"

#include "foundation/GraphicsContext.h"
#include "foundation/JapaneseText.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <vector>

std::vector<AnsiString> SplitSjisCharacters(const AnsiString& text)
{
    std::vector<AnsiString> out;
    for (size_t i = 0; i < text.size();) {
        // A lead byte at the very end has no partner and is taken as a single byte, so the pieces
        // always add up to the whole text.
        const size_t n = IsSJISLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

namespace {

bool Intersects(const TRect& a, const TRect& b)
{
    // Right and bottom are exclusive, so boxes that merely touch do not intersect.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Font height for a size in points on a device of dpi dots per inch (negative: the character
// height, as point sizes are).
int32_t PointsToHeight(int points, float dpi)
{
    // The resolution is rounded to a whole number first, and 36 is half the divisor, which rounds
    // the quotient. 10 points at 96 dpi give (960 + 36) / 72 = 13, returned as -13.
    return -static_cast<int32_t>((points * static_cast<int64_t>(dpi + 0.5f) + 36) / 72);
}

struct TCaptionBlock {
    int32_t Width = 0;
    int32_t Height = 0;
};

TCaptionBlock MeasureCaption(TCanvas& canvas, const QString& caption, const std::vector<QString>& lines, bool vertical)
{
    TCaptionBlock block;
    if (!vertical) {
        block.Width = canvas.TextWidth(caption);
        block.Height = canvas.TextHeight(caption);
        return block;
    }
    // Stacked characters need the width of the widest one and the sum of all heights.
    for (const QString& line : lines) {
        block.Width = std::max(block.Width, canvas.TextWidth(line));
        block.Height += canvas.TextHeight(line);
    }
    return block;
}

} // namespace

void TDrawEmptyObjElement::drawOn(I_GraphicsContext& context)
{
    const TRect r = context.toDeviceRect(Box);
    TRect clip;
    // Without a clip rectangle the element is drawn in any case.
    if (context.getClipRect(clip) && !Intersects(r, clip))
        return;
    TCanvas& canvas = context.getCanvas();
    canvas.Pen = TPen{clGray, 1, psSolid, pmCopy};
    canvas.Brush = TBrush{clGray, bsDiagCross};
    canvas.Rectangle(r);

    QString caption;
    std::vector<QString> lines;
    try {
        caption = SjisToQString(Caption);
        for (const AnsiString& c : SplitSjisCharacters(Caption))
            lines.push_back(SjisToQString(c));
    } catch (const EConvertError&) {
        return; // a caption that is not text draws none
    }
    if (caption.isEmpty())
        return;

    canvas.Font = TFont();
    canvas.Font.Name = Sjis("ＭＳ ゴシック");
    canvas.Font.Color = clGray;
    const float dpi = context.getResolution().Y;
    bool fits = false;
    TCaptionBlock block;
    for (int points = MaxPoints; points >= MinPoints; --points) {
        canvas.Font.Height = PointsToHeight(points, dpi);
        // Weight is set before measuring because it can change the width. The comparison below is
        // strict: a caption exactly as wide as the box is refused and the next smaller size tried.
        // The font keeps the size that fitted, for the drawing after the loop.
        canvas.Font.SetBold(points >= MinBoldPoints);
        block = MeasureCaption(canvas, caption, lines, Vertical);
        if (block.Width < r.Width() && block.Height < r.Height()) {
            fits = true;
            break;
        }
    }
    // The hatched box is already painted, so it remains without a caption.
    if (!fits)
        return;
    const int32_t x = r.Left + (r.Width() - block.Width) / 2;
    int32_t y = r.Top + (r.Height() - block.Height) / 2;
    canvas.Brush = TBrush{clWhite, bsSolid};
    if (!Vertical) {
        canvas.TextOut(x, y, caption);
        return;
    }
    for (const QString& line : lines) {
        canvas.TextOut(x, y, line);
        // Advances by the same height that was measured, so the column fills exactly the centred
        // block. Narrower characters start at the block's left edge.
        y += canvas.TextHeight(line);
    }
}

void TDrawObjFrameElement::drawOn(I_GraphicsContext& context)
{
    TCanvas& canvas = context.getCanvas();
    canvas.Pen = TPen{clSilver, 1, psSolid, pmCopy};
    canvas.Brush = TBrush{clWhite, bsClear};
    canvas.Rectangle(context.toDeviceRect(Box));
}

void TInvalidElement::drawOn(I_GraphicsContext& context)
{
    const TRect r = context.toDeviceRect(Box);
    TCanvas& canvas = context.getCanvas();
    canvas.Pen = TPen{clRed, 1, psSolid, pmCopy};
    canvas.Brush = TBrush{clWhite, bsClear};
    if (!Message.empty() && r.Height() > 0) {
        QString text;
        try {
            text = SjisToQString(Message);
        } catch (const EConvertError&) {
            // An unreadable message leaves the text empty; the red frame is still drawn, but
            // without the diagonals.
            text.clear();
        }
        // The guard lives only in this block, so the clip applies to the message and not to the
        // frame drawn afterwards.
        TClipRegionGuard clipGuard(context, QRegion(r.ToQRect()));
        canvas.Font = TFont();
        canvas.Font.Name = Sjis("ＭＳ Ｐゴシック");
        canvas.Font.Color = clRed;
        canvas.Font.Italic = true;
        // A box 50 pixels high gets height 20 and the text starts 15 below its top.
        canvas.Font.Height = std::min(r.Height(), static_cast<int32_t>(MaxMessageHeight));
        // A message wider than the box would start left of it; it is held at device X 0 at the
        // least.
        const int32_t x = std::max(0, r.Left + (r.Width() - canvas.TextWidth(text)) / 2);
        const int32_t y = r.Top + (r.Height() - canvas.Font.Height) / 2;
        canvas.TextOut(x, y, text);
    } else {
        canvas.MoveTo(r.Left, r.Top);
        // Right and bottom are exclusive, hence the -1 to stay inside the box.
        canvas.LineTo(r.Right - 1, r.Bottom - 1);
        canvas.MoveTo(r.Right - 1, r.Top);
        canvas.LineTo(r.Left, r.Bottom - 1);
    }
    canvas.Brush = TBrush{clWhite, bsClear};
    canvas.Rectangle(r);
}
