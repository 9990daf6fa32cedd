/*
 * A line edit that offers keys and focus changes to optional callbacks. A key goes first to
 * OnKeyDown, then Enter to OnReturn or a typed character to OnKeyPress, and reaches QLineEdit only
 * if none of them consumed it.
 */
#include "foundation/ui/MyEdit.h"

#include <QKeyEvent>

namespace {

bool MovesWithinWindow(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

TMyEdit::TMyEdit(TAlignment alignment, QWidget* parent) : QLineEdit(parent), m_alignment(alignment)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAlignment(ToQtAlignment(alignment) | Qt::AlignVCenter);
}

void TMyEdit::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    setAlignment(ToQtAlignment(alignment) | Qt::AlignVCenter);
}

void TMyEdit::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    // The handler gets a copy of the key code: changing it to another non-zero value affects only
    // the Enter test below, since QLineEdit still receives the original event.
    if (OnKeyDown) {
        OnKeyDown(key, event->modifiers());
        if (key == 0) {
            event->accept();
            return;
        }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (OnReturn && OnReturn()) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event); // leaves the key to the dialog
        return;
    }
    const QChar typed = TypedCharacter(event);
    // Keys that yield no character skip the filter.
    if (!typed.isNull() && OnKeyPress && !OnKeyPress(typed)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TMyEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (OnEnter && MovesWithinWindow(event->reason()))
        OnEnter();
}

void TMyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (OnExit && MovesWithinWindow(event->reason()))
        OnExit();
}
