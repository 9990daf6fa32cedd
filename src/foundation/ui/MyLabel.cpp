/*
 * Paints a caption either as one line or, with word wrap on, character by character at positions
 * from LayoutCharacters. The layout is worked out anew on each paint and nothing is cached, so a
 * change of caption, font or wrapping needs only a repaint.
 */
#include "foundation/ui/MyLabel.h"

#include "platform/Color.h"

#include <QEvent>
#include <QPainter>

TMyLabel::TMyLabel(const QString& caption, QWidget* parent) : QWidget(parent), m_caption(caption)
{
    resize(65, 17);
}

void TMyLabel::SetCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TMyLabel::SetWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    update();
}

std::vector<TMyLabel::TPlacedChar> TMyLabel::LayoutCharacters(const QString& text, const QFont& font, const QRect& rect)
{
    const QFontMetrics metrics(font);
    const int height = metrics.height();
    std::vector<TPlacedChar> placed;
    int x = rect.left();
    int y = 0;
    for (int i = 0; i < text.size();) {
        // A surrogate pair is one character, as a lead and trail byte are in Shift-JIS.
        const int n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        i += n;
        const int w = metrics.horizontalAdvance(ch);
        // QRect::right() is the last pixel inside, hence the + 1. In a width of 50, characters 20
        // wide go to 0 and 20, and the third would end at 60 and wraps. The first character of a
        // line is placed even when too wide, which avoids empty lines.
        if (x + w > rect.right() + 1 && x > rect.left()) {
            x = rect.left();
            y += height;
        }
        placed.push_back({ch, {x, y}});
        x += w;
    }
    const int lastTop = placed.empty() ? 0 : placed.back().TopLeft.y();
    const int total = lastTop + height;
    // Two lines of 16 in a height of 60 start at (60 - 16 - 16) / 2 = 14. Text taller than the
    // rectangle starts at its top, so the beginning stays visible.
    const int top = total > rect.height() ? rect.top() : rect.top() + (rect.height() - lastTop - height) / 2;
    for (TPlacedChar& c : placed)
        c.TopLeft.ry() += top;
    return placed;
}

void TMyLabel::DrawText(QPainter& painter, const QRect& rect) const
{
    // The single line sits at the top; only wrapped text is centred vertically.
    if (!m_wordWrap) {
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_caption);
        return;
    }
    const QFontMetrics metrics(font());
    // The layout gives top corners, but drawText takes the baseline, so the ascent is added.
    for (const TPlacedChar& c : LayoutCharacters(m_caption, font(), rect))
        painter.drawText(c.TopLeft + QPoint(0, metrics.ascent()), c.Text);
}

void TMyLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::WindowText));
        DrawText(painter, rect());
        return;
    }
    // Disabled text looks engraved: the highlight goes down first, one pixel right and below, and
    // the shadow colour over it.
    painter.setPen(ColorToQColor(clBtnHighlight));
    DrawText(painter, rect().translated(1, 1));
    painter.setPen(ColorToQColor(clBtnShadow));
    DrawText(painter, rect());
}

void TMyLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}
