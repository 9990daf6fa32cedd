/*
 * Paints the texts a numbering format gives for its first lines. The setters only store values and
 * request a repaint; Lines parses the format and asks ValueOfLine for numbers anew at each paint.
 */
#include "document/ui/NumberingSampleBox.h"

#include "document/numbering/Numbering.h"
#include "platform/Exceptions.h"

#include <QPainter>

TNumberingSampleBox::TNumberingSampleBox(TDateTime moment, QWidget* parent) : QWidget(parent), m_moment(moment) {}

void TNumberingSampleBox::SetMoment(TDateTime moment)
{
    m_moment = moment;
    update();
}

// Repaints even when nothing differs, and must: the dialogs call this after a spin change, when
// only the numbers from ValueOfLine are new.
void TNumberingSampleBox::SetFormat(const AnsiString& format, bool fullWidth)
{
    m_format = format;
    m_fullWidth = fullWidth;
    update();
}

std::vector<AnsiString> TNumberingSampleBox::Lines() const
{
    TNumbering numbering(m_moment);
    numbering.FullWidth = m_fullWidth;
    try {
        numbering.SetFormat(m_format);
    } catch (const EConvertError&) {
        return {}; // a shift beyond the calendar: nothing to show
    }
    std::vector<AnsiString> lines;
    for (int i = 0; i < LineCount; ++i)
        lines.push_back(numbering.FormatNumber(ValueOfLine ? ValueOfLine(i) : i));
    return lines;
}

void TNumberingSampleBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const auto frame = [&] {
        if (!Framed)
            return;
        painter.setPen(FrameColor);
        // drawRect with a one-pixel pen reaches one pixel past the given size, hence the -1 to
        // keep the right and bottom edges visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    };
    frame();
    painter.setPen(Qt::black);
    const std::vector<AnsiString> lines = Lines();
    const int ascent = painter.fontMetrics().ascent();
    for (size_t i = 0; i < lines.size(); ++i)
        painter.drawText(5, 5 + 15 * static_cast<int>(i) + ascent, SjisToQString(lines[i]));
    frame();
}
