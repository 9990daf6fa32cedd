/*
 * Joins two arrow buttons into one control with a single keyboard focus. Mouse presses only settle
 * the focus and the marked arrow, while finished clicks and keys run ButtonClick, which calls the
 * up or down handler. m_focused is never null and remembers the marked arrow even while the
 * control lacks the focus; the focus events show and hide its mark.
 */
#include "foundation/ui/MySpinButton.h"

#include "foundation/ui/ControlSupport.h"

#include <QKeyEvent>

TMySpinButton::TMySpinButton(QWidget* parent)
    : QWidget(parent),
      m_up(new TTimerSpeedButton(TSpinArrow::Up, this)),
      m_down(new TTimerSpeedButton(TSpinArrow::Down, this)),
      m_focused(m_up)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (TTimerSpeedButton* button : {m_up, m_down}) {
        button->OnMouseDown = [this](TTimerSpeedButton* sender) { ButtonMouseDown(sender); };
        connect(button, &QAbstractButton::clicked, this, [this, button] { ButtonClick(button); });
    }
    resize(20, 25);
    LayoutButtons();
}

void TMySpinButton::SetUpGlyph(const QImage* glyph)
{
    // A null pointer clears the picture but keeps the glyph count.
    m_up->SetGlyph(glyph ? *glyph : QImage(), m_up->NumGlyphs());
}

void TMySpinButton::SetDownGlyph(const QImage* glyph)
{
    m_down->SetGlyph(glyph ? *glyph : QImage(), m_down->NumGlyphs());
}

void TMySpinButton::SetUpNumGlyphs(int count)
{
    m_up->SetGlyph(m_up->Glyph(), count);
}

void TMySpinButton::SetDownNumGlyphs(int count)
{
    m_down->SetGlyph(m_down->Glyph(), count);
}

void TMySpinButton::SetTabStop(bool tabStop)
{
    setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
}

void TMySpinButton::LayoutButtons()
{
    // The buttons overlap by one pixel to share a border line. At height 25 the upper one takes 12
    // pixels and the lower one starts at 11 with 25 - 12 + 1 = 14, ending exactly at 25.
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight - 1, width(), height() - upHeight + 1);
}

void TMySpinButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutButtons();
}

void TMySpinButton::ButtonMouseDown(TTimerSpeedButton* button)
{
    // The arrow is chosen before the focus moves, so that focusInEvent marks the pressed one and
    // not the earlier one.
    SetFocusedButton(button);
    QWidget* control = m_focusControl;
    // The linked control is asked first, and only if Tab can reach it; otherwise this widget may
    // take the focus itself.
    if (control && (control->focusPolicy() & Qt::TabFocus) && CanTakeFocus(control) && !control->hasFocus())
        control->setFocus(Qt::MouseFocusReason);
    else if (TabStop() && !hasFocus() && CanTakeFocus(this))
        setFocus(Qt::MouseFocusReason);
}

void TMySpinButton::ButtonClick(TTimerSpeedButton* button)
{
    if (button == m_up && OnUpClick)
        OnUpClick(this);
    else if (button == m_down && OnDownClick)
        OnDownClick(this);
}

void TMySpinButton::SetFocusedButton(TTimerSpeedButton* button)
{
    if (!TabStop() || !CanTakeFocus(this) || button == m_focused)
        return;
    m_focused->SetFocusMark(false);
    m_focused = button;
    // Without the focus only the choice is stored, and focusInEvent shows the mark later.
    if (hasFocus())
        m_focused->SetFocusMark(true);
}

void TMySpinButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        // Keys call the handler directly, so the arrow's own clicked signal is not sent.
        ButtonClick(m_focused);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        TTimerSpeedButton* arrow = event->key() == Qt::Key_Up ? m_up : m_down;
        SetFocusedButton(arrow);
        ButtonClick(arrow);
        break;
    }
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // The handled keys are accepted so that they do not travel on to the parent widget.
    event->accept();
}

void TMySpinButton::focusInEvent(QFocusEvent* event)
{
    m_focused->SetFocusMark(true);
    QWidget::focusInEvent(event);
}

void TMySpinButton::focusOutEvent(QFocusEvent* event)
{
    m_focused->SetFocusMark(false);
    QWidget::focusOutEvent(event);
}
