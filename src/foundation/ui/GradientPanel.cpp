/*
 * Paints a panel from the outside in: window border, outer bevel, plain border strips, inner
 * bevel, face and caption. paintEvent carries one rectangle through these steps, and the bevels
 * and strips shrink it by what they have covered, so the order fixes the look. Realign adds up the
 * same insets as contents margins, which keep laid-out children off the frame. Setters that change
 * a thickness call it before update(), while those that change only colour or text just repaint.
 */
#include "foundation/ui/GradientPanel.h"

#include "platform/Exceptions.h"

#include <QPainter>

namespace {

// Channel by channel from `from` i / n of the way to `to`, truncating toward zero.
TColor Between(TColor from, TColor to, int i, int n)
{
    // Multiplying before dividing keeps the steps fine: from 255 to 192 at i = 1, n = 4 gives 255
    // - 63 / 4 = 240. n must not be 0; the loops that call this do not run for a width of 0.
    auto channel = [&](int a, int b) { return a + i * (b - a) / n; };
    return RGBColor(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
                    channel(GetBValue(from), GetBValue(to)));
}

// A vertical or horizontal line covering the pixels from (x1, y1) to (x2, y2), both ends
// included; nothing when the end lies before the start.
void Line(TCanvas& canvas, TColor color, int x1, int y1, int x2, int y2)
{
    if (x2 < x1 || y2 < y1)
        return;
    canvas.Pen = TPen{color, 1, psSolid, pmCopy};
    canvas.MoveTo(x1, y1);
    // LineTo stops short of its end point, so the line is drawn one pixel further along its own
    // direction.
    canvas.LineTo(x2 + (y1 == y2 ? 1 : 0), y2 + (y1 == y2 ? 0 : 1));
}

} // namespace

void DrawGradientBevel(TCanvas& canvas, TRect& rect, const TSideWidths& w, TColor topLeft, TColor bottomRight,
                       TColor panel)
{
    // Turns system colours such as clBtnFace into real RGB values, which the channel arithmetic
    // needs.
    const TColor a = ColorToRGB(topLeft);
    const TColor z = ColorToRGB(bottomRight);
    const TColor p = ColorToRGB(panel);
    const TRect r = rect;
    // The left and right lines run the full height first; the top and bottom lines then overwrite
    // their ends, which makes the slanted corners.
    for (int i = 0; i < w.Left; ++i)
        Line(canvas, Between(a, p, i, w.Left), r.Left + i, r.Top, r.Left + i, r.Bottom - 1);
    for (int i = 0; i < w.Right; ++i)
        Line(canvas, Between(z, p, i, w.Right), r.Right - i - 1, r.Top, r.Right - i - 1, r.Bottom - 1);
    // Each row is inset in proportion to its depth, so the corner stays diagonal for unequal
    // widths: with Left 4 and Top 2, row 0 starts at r.Left and row 1 at r.Left + 2.
    for (int i = 0; i < w.Top; ++i)
        Line(canvas, Between(a, p, i, w.Top), r.Left + i * w.Left / w.Top, r.Top + i,
             r.Right - i * w.Right / w.Top - 1, r.Top + i);
    for (int i = 0; i < w.Bottom; ++i)
        Line(canvas, Between(z, p, i, w.Bottom), r.Left + i * w.Left / w.Bottom, r.Bottom - i - 1,
             r.Right - i * w.Right / w.Bottom - 1, r.Bottom - i - 1);
    rect = {r.Left + w.Left, r.Top + w.Top, r.Right - w.Right, r.Bottom - w.Bottom};
}

TGradientPanel::TGradientPanel(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
    SetColor(m_color);
    Realign();
}

void TGradientPanel::SetWidth(int& field, int value)
{
    if (value < 0)
        throw Exception(Sjis("0以上の値です"));
    if (value == field)
        return;
    field = value;
    Realign();
    update();
}

void TGradientPanel::SetColorField(TColor& field, TColor value)
{
    if (value == field)
        return;
    field = value;
    update();
}

void TGradientPanel::SetBevelOuter(TBevelCut cut)
{
    m_bevelOuter = cut;
    Realign();
    update();
}

void TGradientPanel::SetBevelInner(TBevelCut cut)
{
    m_bevelInner = cut;
    Realign();
    update();
}

void TGradientPanel::SetHighlightColor(TColor color)
{
    SetColorField(m_highlight, color);
}

void TGradientPanel::SetShadowColor(TColor color)
{
    SetColorField(m_shadow, color);
}

void TGradientPanel::SetBorderColor(TColor color)
{
    SetColorField(m_borderColor, color);
}

// No early return for an equal colour: the constructor passes m_color itself to get the palette
// set.
void TGradientPanel::SetColor(TColor color)
{
    m_color = color;
    QPalette own = palette();
    own.setColor(QPalette::Window, ColorToQColor(color)); // the children's parent colour
    setPalette(own);
    update();
}

void TGradientPanel::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    update();
}

void TGradientPanel::SetBorderStyle(TBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    Realign();
    update();
}

void TGradientPanel::SetCtl3D(bool ctl3D)
{
    if (ctl3D == m_ctl3D)
        return;
    m_ctl3D = ctl3D;
    Realign();
    update();
}

void TGradientPanel::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

// Must match the lines DrawWindowBorder draws: two deep with Ctl3D, one without. ClientRect and
// Realign both build on it.
int TGradientPanel::WindowBorderWidth() const
{
    if (m_borderStyle == TBorderStyle::bsNone)
        return 0;
    return m_ctl3D ? 2 : 1;
}

QRect TGradientPanel::ClientRect() const
{
    const int b = WindowBorderWidth();
    return rect().adjusted(b, b, -b, -b);
}

// Both bevels share m_bevelWidths, so that width counts once per visible bevel. A 3D border of 2,
// two bevels 1 wide and a border width of 3 give a margin of 2 + 2 * 1 + 3 = 7.
void TGradientPanel::Realign()
{
    const int bevels = (m_bevelOuter != TBevelCut::bvNone ? 1 : 0) + (m_bevelInner != TBevelCut::bvNone ? 1 : 0);
    const int b = WindowBorderWidth();
    setContentsMargins(b + bevels * m_bevelWidths.Left + m_borderWidths.Left,
                       b + bevels * m_bevelWidths.Top + m_borderWidths.Top,
                       b + bevels * m_bevelWidths.Right + m_borderWidths.Right,
                       b + bevels * m_bevelWidths.Bottom + m_borderWidths.Bottom);
}

void TGradientPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
    if (OnResize)
        OnResize(this);
}

void TGradientPanel::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (OnResize)
        OnResize(this);
}

void TGradientPanel::DrawWindowBorder(QPainter& painter)
{
    if (m_borderStyle == TBorderStyle::bsNone)
        return;
    const QRect r = rect();
    if (!m_ctl3D) {
        painter.setPen(ColorToQColor(clWindowFrame));
        // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and
        // height, hence the -1.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    // A sunken edge: shadow above and left, highlight below and right, two lines deep.
    const QColor outer[2] = {ColorToQColor(clBtnShadow), ColorToQColor(clBtnHighlight)};
    const QColor inner[2] = {ColorToQColor(cl3DDkShadow), ColorToQColor(cl3DLight)};
    const QColor* pairs[2] = {outer, inner};
    for (int i = 0; i < 2; ++i) {
        // The highlight lines come second and so own the bottom-left and top-right corner pixels
        // they share with the shadow lines.
        const QRect e = r.adjusted(i, i, -i, -i);
        painter.setPen(pairs[i][0]);
        painter.drawLine(e.topLeft(), e.topRight());
        painter.drawLine(e.topLeft(), e.bottomLeft());
        painter.setPen(pairs[i][1]);
        painter.drawLine(e.bottomLeft(), e.bottomRight());
        painter.drawLine(e.topRight(), e.bottomRight());
    }
}

void TGradientPanel::DrawBevel(TCanvas& canvas, TRect& rect, TBevelCut cut)
{
    if (cut == TBevelCut::bvNone)
        return;
    // Only bvLowered swaps the edge colours; bvRaised and bvSpace draw alike.
    const bool lowered = cut == TBevelCut::bvLowered;
    DrawGradientBevel(canvas, rect, m_bevelWidths, lowered ? m_shadow : m_highlight, lowered ? m_highlight : m_shadow,
                      m_color);
}

void TGradientPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawWindowBorder(painter);
    TCanvas canvas(&painter);
    TRect r = TRect::FromQRect(ClientRect());
    DrawBevel(canvas, r, m_bevelOuter);
    canvas.Brush = TBrush{m_borderColor, bsSolid};
    const TSideWidths& b = m_borderWidths;
    // Each strip is cut off r before the next is filled, so they do not overlap: the left strip
    // takes the full height, the top one the width that remains, and so on.
    if (b.Left > 0) {
        canvas.FillRect({r.Left, r.Top, r.Left + b.Left, r.Bottom});
        r.Left += b.Left;
    }
    if (b.Top > 0) {
        canvas.FillRect({r.Left, r.Top, r.Right, r.Top + b.Top});
        r.Top += b.Top;
    }
    if (b.Right > 0) {
        canvas.FillRect({r.Right - b.Right, r.Top, r.Right, r.Bottom});
        r.Right -= b.Right;
    }
    if (b.Bottom > 0) {
        canvas.FillRect({r.Left, r.Bottom - b.Bottom, r.Right, r.Bottom});
        r.Bottom -= b.Bottom;
    }
    DrawBevel(canvas, r, m_bevelInner);
    canvas.Brush = TBrush{m_color, bsSolid};
    canvas.FillRect(r);
    DrawCaption(painter, r);
}

void TGradientPanel::DrawCaption(QPainter& painter, const TRect& r)
{
    if (m_caption.isEmpty())
        return;
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height(); // of the letter "W": the font's cell height
    // Centres one line of text: with Top 1, Bottom 40 and a height of 15 it starts at 13.
    const int top = (r.Top + r.Bottom - textHeight) / 2;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(r.Left, top, r.Width(), textHeight),
                     ToQtAlignment(m_alignment) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs |
                         Qt::TextDontClip,
                     m_caption);
}
