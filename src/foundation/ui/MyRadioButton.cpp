/*
 * Passes a radio button's click on to the group box that is its direct parent: the button's own
 * handler runs first, then the box takes the new index, then the box's handler runs.
 */
#include "foundation/ui/MyRadioButton.h"

#include "foundation/ui/ControlSupport.h"
#include "foundation/ui/MyGroupBox.h"

TMyRadioButton::TMyRadioButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    // Qt sends clicked for the user or click(), not for setChecked, so SetCheckedSilently runs no
    // handler.
    connect(this, &QAbstractButton::clicked, this, [this] { Clicked(); });
}

void TMyRadioButton::SetCheckedSilently(bool checked)
{
    const bool exclusive = autoExclusive();
    setAutoExclusive(false); // an exclusive button cannot be unchecked on its own
    setChecked(checked);
    setAutoExclusive(exclusive);
}

void TMyRadioButton::Clicked()
{
    if (OnClick)
        OnClick(this);
    if (auto* group = qobject_cast<TMyGroupBox*>(parentWidget())) {
        group->SetItemIndex(TabOrderOf(this));
        if (group->OnClick)
            group->OnClick(group);
    }
}
