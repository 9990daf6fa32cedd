/*
 * Lays out a row of navigation buttons and reports clicks through OnClick with the button's kind.
 * The numeric value of the kind is the index into the button array, the visible and enabled sets
 * and the hints, so these must keep the same order. The buttons never take the focus themselves:
 * the navigator holds it, remembers the current button in m_focused and marks it while focused.
 * Size changes and changes of visibility both go through ApplySize, which fits the buttons to the
 * width.
 */
#include "foundation/ui/MyNavigator.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

QStyle::StandardPixmap GlyphOf(TNavigateBtn kind)
{
    switch (kind) {
    case TNavigateBtn::nbFirst: return QStyle::SP_MediaSkipBackward;
    case TNavigateBtn::nbPrior: return QStyle::SP_MediaSeekBackward;
    case TNavigateBtn::nbNext: return QStyle::SP_MediaSeekForward;
    case TNavigateBtn::nbLast: return QStyle::SP_MediaSkipForward;
    case TNavigateBtn::nbInsert: return QStyle::SP_FileDialogNewFolder;
    case TNavigateBtn::nbDelete: return QStyle::SP_TrashIcon;
    case TNavigateBtn::nbEdit: return QStyle::SP_FileDialogDetailedView;
    case TNavigateBtn::nbPost: return QStyle::SP_DialogApplyButton;
    case TNavigateBtn::nbCancel: return QStyle::SP_DialogCancelButton;
    case TNavigateBtn::nbRefresh: return QStyle::SP_BrowserReload;
    }
    // Reached only by a value outside the enumerators.
    return QStyle::SP_CustomBase;
}

} // namespace

TNavButton::TNavButton(TNavigateBtn kind, QWidget* parent) : QToolButton(parent), m_kind(kind)
{
    setFocusPolicy(Qt::NoFocus);
    setIcon(style()->standardIcon(GlyphOf(kind)));
    setIconSize({12, 12});
}

void TNavButton::paintEvent(QPaintEvent* event)
{
    QToolButton::paintEvent(event);
    if (!FocusMark)
        return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Set after initFrom, which would overwrite it with the full rectangle.
    option.rect = rect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

TMyNavigator::TMyNavigator(QWidget* parent) : QWidget(parent)
{
    m_visible.set();
    m_enabled.set();
    setFocusPolicy(Qt::NoFocus); // not a tab stop unless asked
    for (int i = 0; i < NavigateBtnCount; ++i) {
        auto* button = new TNavButton(static_cast<TNavigateBtn>(i), this);
        button->setGeometry(i * MinButtonWidth, 0, MinButtonWidth, MinButtonHeight);
        connect(button, &QToolButton::clicked, this, [this, button] { BtnClick(button); });
        connect(button, &QToolButton::pressed, this, [this, button] { BtnMouseDown(button); });
        m_buttons[static_cast<size_t>(i)] = button;
    }
    // Holding one of these two down repeats its clicks, and so the calls to OnClick.
    Button(TNavigateBtn::nbPrior)->setAutoRepeat(true);
    Button(TNavigateBtn::nbNext)->setAutoRepeat(true);
    resize(241, 25);
}

void TMyNavigator::SetVisibleButtons(TButtonSet buttons)
{
    m_visible = buttons;
    for (int i = 0; i < NavigateBtnCount; ++i)
        m_buttons[static_cast<size_t>(i)]->setVisible(buttons[static_cast<size_t>(i)]);
    ApplySize();
    update();
}

void TMyNavigator::SetEnabledButtons(TButtonSet buttons)
{
    m_enabled = buttons;
    for (int i = 0; i < NavigateBtnCount; ++i)
        m_buttons[static_cast<size_t>(i)]->setEnabled(buttons[static_cast<size_t>(i)]);
}

void TMyNavigator::SetHints(const QStringList& hints)
{
    m_hints = hints;
    // A list shorter than the row clears the tips of the remaining buttons.
    for (int i = 0; i < NavigateBtnCount; ++i)
        m_buttons[static_cast<size_t>(i)]->setToolTip(i < hints.size() ? hints[i] : QString());
}

// Raises width and height to the minimum, changes width to the one to use, and places the buttons.
// Neighbours overlap by one pixel, so n buttons with a step of c take n * c + 1.
void TMyNavigator::CalcMinSize(int& width, int& height)
{
    // At least 1, so that the division below works with no button visible.
    const int n = std::max<int>(1, static_cast<int>(m_visible.count()));
    width = std::max(width, n * (MinButtonWidth - 1) + 1);
    height = std::max(height, MinButtonHeight);
    const int c = (width - 1) / n;
    m_buttonWidth = c + 1;
    if (!Aligned)
        width = n * c + 1;
    // Pixels left over when Aligned keeps the given width are spread evenly by an error counter.
    // Four buttons in 103 pixels, if the minimum allows it, give c = 25 and spare = 2; the counter
    // starts at 2 and goes below zero at the second and fourth button, so the widths are 26, 27,
    // 26, 27 and the row ends at exactly 103.
    const int spare = width - n * c - 1;
    int counter = n / 2;
    int x = 0;
    for (int i = 0; i < NavigateBtnCount; ++i) {
        TNavButton* button = m_buttons[static_cast<size_t>(i)];
        if (!m_visible[static_cast<size_t>(i)]) {
            // Parked just beyond the right edge, outside the row.
            button->move(width + 1, 0);
            continue;
        }
        counter -= spare;
        const bool wider = counter < 0;
        if (wider)
            counter += n;
        const int w = m_buttonWidth + (wider ? 1 : 0);
        button->setGeometry(x, 0, w, height);
        x += w - 1; // neighbours share a border
    }
}

void TMyNavigator::ApplySize()
{
    // The resize below can come back here through resizeEvent; the buttons are already placed for
    // the new size, so the inner call has nothing to do.
    if (m_sizing)
        return;
    m_sizing = true;
    int w = width();
    int h = height();
    CalcMinSize(w, h);
    if (w != width() || h != height())
        resize(w, h);
    m_sizing = false;
}

void TMyNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ApplySize();
}

void TMyNavigator::BtnClick(TNavButton* button)
{
    if (OnClick)
        OnClick(this, button->Kind());
}

void TMyNavigator::BtnMouseDown(TNavButton* button)
{
    const int old = m_focused;
    // Set before setFocus, so that focusInEvent already marks the new button. Qt emits pressed
    // before clicked, so OnClick also finds it current.
    m_focused = static_cast<int>(button->Kind());
    if (focusPolicy() != Qt::NoFocus && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (old != m_focused)
        UpdateFocusMark();
}

void TMyNavigator::SetFocusedButton(int index)
{
    if (index == m_focused)
        return;
    m_focused = index;
    UpdateFocusMark();
}

void TMyNavigator::UpdateFocusMark()
{
    for (int i = 0; i < NavigateBtnCount; ++i) {
        TNavButton* button = m_buttons[static_cast<size_t>(i)];
        // Without the focus no button is marked, but m_focused is kept for when it returns.
        const bool mark = hasFocus() && i == m_focused;
        if (button->FocusMark != mark) {
            button->FocusMark = mark;
            button->update();
        }
    }
}

void TMyNavigator::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        // The arrow keys can stop on a disabled button, so it is checked here.
        if (m_buttons[static_cast<size_t>(m_focused)]->isEnabled())
            m_buttons[static_cast<size_t>(m_focused)]->click();
        return;
    case Qt::Key_Left:
        // Skips hidden buttons and stops at the end of the row without wrapping round.
        for (int i = m_focused - 1; i >= 0; --i)
            if (m_visible[static_cast<size_t>(i)])
                return SetFocusedButton(i);
        return;
    case Qt::Key_Right:
        for (int i = m_focused + 1; i < NavigateBtnCount; ++i)
            if (m_visible[static_cast<size_t>(i)])
                return SetFocusedButton(i);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TMyNavigator::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    UpdateFocusMark();
}

void TMyNavigator::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    UpdateFocusMark();
}
