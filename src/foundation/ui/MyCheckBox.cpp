/*
 * Keeps its state in QCheckBox itself and replaces Qt's order of states with its own. User actions
 * reach Toggle, through nextCheckState for clicks and through event for the accelerator, and
 * Toggle goes on to SetState, which fires OnClick. SetChecked goes straight to ShowState and so
 * stays silent.
 */
#include "foundation/ui/MyCheckBox.h"

#include <QEvent>

TMyCheckBox::TMyCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    setTristate(true); // the grayed state can be shown; the order of states is ours
    setFocusPolicy(Qt::StrongFocus);
    resize(97, 17);
}

QSize TMyCheckBox::sizeHint() const
{
    return QCheckBox::sizeHint().expandedTo(QSize(97, 17));
}

TCheckBoxState TMyCheckBox::State() const
{
    switch (checkState()) {
    case Qt::Checked:
        return TCheckBoxState::cbChecked;
    case Qt::PartiallyChecked:
        return TCheckBoxState::cbGrayed;
    case Qt::Unchecked:
        break;
    }
    return TCheckBoxState::cbUnchecked;
}

void TMyCheckBox::ShowState(TCheckBoxState state)
{
    setCheckState(state == TCheckBoxState::cbChecked  ? Qt::Checked
                  : state == TCheckBoxState::cbGrayed ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
}

void TMyCheckBox::SetChecked(bool checked)
{
    ShowState(checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

void TMyCheckBox::SetState(TCheckBoxState state)
{
    // Setting the state already shown fires no OnClick.
    if (state == State())
        return;
    ShowState(state);
    if (OnClick)
        OnClick(this);
}

void TMyCheckBox::Toggle()
{
    switch (State()) {
    case TCheckBoxState::cbUnchecked:
        // With grayed allowed the round is unchecked, grayed, checked, unchecked. Without it, a
        // box grayed from code still moves on to checked.
        SetState(m_allowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked);
        break;
    case TCheckBoxState::cbChecked:
        SetState(TCheckBoxState::cbUnchecked);
        break;
    case TCheckBoxState::cbGrayed:
        SetState(TCheckBoxState::cbChecked);
        break;
    }
}

void TMyCheckBox::nextCheckState()
{
    Toggle();
}

bool TMyCheckBox::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        // The caption's accelerator: focus, and toggle when the focus came.
        if (focusPolicy() != Qt::NoFocus)
            setFocus(Qt::ShortcutFocusReason);
        // setFocus may have no effect, for instance on a disabled box, and then the state stays.
        if (hasFocus())
            Toggle();
        event->accept();
        return true;
    }
    return QCheckBox::event(event);
}
