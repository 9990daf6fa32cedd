/*
 * Draws a thumbnail button and keeps buttons with the same non-zero group index exclusive among
 * the direct children of one parent. A mouse press runs the click handler and then SetDown, which
 * tells the siblings through UpdateExclusive; each sibling decides in ButtonPressed whether to go
 * up. The picture is made by CreateImage and filled in by the caller, and paintEvent centres it
 * above the file name.
 */
#include "foundation/ui/MyImageButton.h"

#include "platform/Exceptions.h"
#include "platform/Rounding.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// Lead bytes of two-byte characters in shown file names.
bool StartsTwoByteCharacter(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF);
}

// Shown text never raises: a name from a damaged or foreign file shows U+FFFD.
QString DisplayText(const AnsiString& text)
{
    return SjisToDisplayText(text);
}

AnsiString BaseName(const AnsiString& path)
{
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

} // namespace

std::pair<AnsiString, AnsiString> SplitFileNameLines(const AnsiString& name, int maxWidth,
                                                     const std::function<int(const AnsiString&)>& textWidth)
{
    size_t fits = 0;
    size_t i = 0;
    while (i < name.size()) {
        // A lead byte at the very end of the name has no trail byte and counts as one, so the step
        // never passes the end.
        const size_t next = i + (StartsTwoByteCharacter(static_cast<unsigned char>(name[i])) && i + 1 < name.size() ? 2 : 1);
        // The width must stay below maxWidth, not reach it. With 10 pixels a character and
        // maxWidth 45, "abcdef" splits into "abcd" (40) and "ef"; if even the first character is
        // too wide, the first line is empty.
        if (textWidth(name.substr(0, next)) >= maxWidth)
            break;
        fits = next;
        i = next;
    }
    return {name.substr(0, fits), name.substr(fits)};
}

TMyImageButton::TMyImageButton(QWidget* parent) : QWidget(parent)
{
    // Qt does not erase the background with this attribute, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

void TMyImageButton::SetDown(bool down)
{
    if (m_groupIndex == 0)
        down = false;
    // This also refuses a SetDown(false) from code. A down button without AllowAllUp is lifted by
    // ButtonPressed, which writes m_down directly.
    if (down == m_down || (m_down && !m_allowAllUp))
        return;
    m_down = down;
    if (down) {
        m_state = TImageButtonState::bsExclusive;
        update();
        UpdateExclusive();
    } else {
        m_state = TImageButtonState::bsUp;
        repaint();
    }
}

void TMyImageButton::SetGroupIndex(int index)
{
    if (index == m_groupIndex)
        return;
    m_groupIndex = index;
    UpdateExclusive();
}

void TMyImageButton::SetAllowAllUp(bool allow)
{
    if (allow == m_allowAllUp)
        return;
    m_allowAllUp = allow;
    UpdateExclusive();
}

void TMyImageButton::SetShowFileName(bool show)
{
    m_showFileName = show;
    update();
}

void TMyImageButton::SetFileName(const AnsiString& path)
{
    m_fileName = path;
    update();
}

// Runs after m_down, the group index or AllowAllUp has changed, since the siblings read the new
// values from this button. Without a parent there are no siblings to tell.
void TMyImageButton::UpdateExclusive()
{
    if (m_groupIndex == 0 || !parentWidget())
        return;
    for (TMyImageButton* other : parentWidget()->findChildren<TMyImageButton*>(Qt::FindDirectChildrenOnly))
        other->ButtonPressed(m_groupIndex, this);
}

void TMyImageButton::ReleaseGroup(QWidget* container, int groupIndex)
{
    if (!container)
        return;
    for (TMyImageButton* button : container->findChildren<TMyImageButton*>(Qt::FindDirectChildrenOnly))
        button->ButtonPressed(groupIndex, nullptr);
}

void TMyImageButton::ButtonPressed(int groupIndex, const TMyImageButton* sender)
{
    if (groupIndex != m_groupIndex || sender == this)
        return;
    // A sender that is not down only passes on its AllowAllUp setting; it lifts nobody. A null
    // sender lifts every down button of the group.
    const bool goUp = sender ? sender->m_down && m_down : m_down;
    if (goUp) {
        m_down = false;
        m_state = TImageButtonState::bsUp;
        update();
    }
    if (sender)
        m_allowAllUp = sender->m_allowAllUp;
}

int TMyImageButton::TextHeight() const
{
    return QFontMetrics(font()).height(); // of "漢Wg": the font's cell height
}

// Fits the aspect ratio to the full height first, and to the full width if that comes out too
// wide. With 100 by 88 pixels allowed, 1:1 gives 88 by 88, while 4:3 would need a width of 117 and
// so becomes 100 by 75. The reference is to the member, so the next call replaces the image behind
// it. The room is measured at the time of the call.
QImage& TMyImageButton::CreateImage(int aspectX, int aspectY)
{
    // Zero or negative aspects would otherwise divide by zero or give a negative size.
    aspectX = std::max(1, aspectX);
    aspectY = std::max(1, aspectY);
    m_pictureAreaHeight = m_showFileName ? height() - TextHeight() - 20 : height() - 8;
    const int allowedWidth = m_showFileName ? width() - 36 : width() - 4;
    const long double fittedWidth = static_cast<long double>(aspectX) * m_pictureAreaHeight / aspectY;
    int w = allowedWidth;
    int h = m_pictureAreaHeight;
    if (fittedWidth < allowedWidth)
        w = static_cast<int>(Round(fittedWidth));
    else
        h = static_cast<int>(Round(static_cast<long double>(aspectY) * allowedWidth / aspectX));
    m_picture = QImage(std::max(0, w), std::max(0, h), QImage::Format_RGB32);
    m_picture.fill(Qt::white);
    // Only schedules the paint, so what the caller draws before control returns to the event loop
    // is shown.
    update();
    return m_picture;
}

void TMyImageButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

// A button that is already down does not click again; pressing it only tries to lift it. The
// handler runs before the state changes, so it still sees Down() as false.
void TMyImageButton::Press()
{
    if (!m_down && OnClick)
        OnClick(this);
    SetDown(!m_down);
}

void TMyImageButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled())
        Press();
    QWidget::mousePressEvent(event);
}

void TMyImageButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled()) {
        // Qt delivers the first press of a double click as an ordinary press, so m_down is set
        // here only if that press, or an earlier one, left the button down.
        if (m_down && OnDblClick)
            OnDblClick(this);
        Press();
    }
    event->accept(); // not the default, which would press once more
}

void TMyImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TImageButtonState shown = m_state;
    if (!isEnabled())
        shown = m_down && m_groupIndex != 0 ? TImageButtonState::bsExclusive : TImageButtonState::bsUp;
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= shown == TImageButtonState::bsDown || shown == TImageButtonState::bsExclusive
                        ? QStyle::State_Sunken
                        : QStyle::State_Raised;
    painter.fillRect(rect(), palette().button());
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    if (!m_picture.isNull())
        painter.drawImage((width() - m_picture.width()) / 2, (m_pictureAreaHeight - m_picture.height()) / 2 + 4,
                          m_picture);
    if (m_showFileName)
        DrawFileName(painter);
}

void TMyImageButton::DrawFileName(QPainter& painter)
{
    const AnsiString name = BaseName(m_fileName);
    if (name.empty())
        return;
    const QFontMetrics metrics(font());
    const auto width = [&](const AnsiString& text) { return metrics.horizontalAdvance(DisplayText(text)); };
    const int h = TextHeight();
    const int room = this->width() - 8;
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const int firstTop = height() - 2 * h - 2;
    const auto draw = [&](int x, int y, const AnsiString& text) {
        painter.drawText(QRect(x, y, this->width() - x, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         DisplayText(text));
    };
    const int whole = width(name);
    if (whole < room) {
        // Equals centring: for a button 100 wide and a name 60 wide, (100 - 60 - 8) / 2 + 4 = 20,
        // which leaves 20 on both sides.
        draw((this->width() - whole - 8) / 2 + 4, firstTop, name);
        return;
    }
    const auto [first, rest] = SplitFileNameLines(name, room, width);
    draw(4, firstTop, first);
    draw(4, height() - h - 2, rest);
}
