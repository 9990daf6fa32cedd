/*
 * Joins two buttons into one on/off switch, reporting clicks on either through ControlChanged; a
 * missing or destroyed button reads as off and disabled.
 */
#include "foundation/ui/GroupBoxSwitch.h"

TGroupBoxSwitch::TGroupBoxSwitch(QAbstractButton* offButton, QAbstractButton* onButton)
    : m_off(offButton), m_on(onButton)
{
    for (QAbstractButton* button : {offButton, onButton})
        if (button)
            Hook(QObject::connect(button, &QAbstractButton::clicked, [this] { ControlChanged(); }));
}

bool TGroupBoxSwitch::GetEnabled() const
{
    return m_off && m_off->isEnabled();
}

void TGroupBoxSwitch::SetEnabled(bool enabled)
{
    for (QAbstractButton* button : {m_off.data(), m_on.data()})
        if (button)
            button->setEnabled(enabled);
}

bool TGroupBoxSwitch::GetSwitch() const
{
    return m_on && m_on->isChecked();
}

void TGroupBoxSwitch::SetSwitch(bool on)
{
    // setChecked emits no clicked signal, so setting the switch from code does not run
    // ControlChanged.
    if (QAbstractButton* button = on ? m_on.data() : m_off.data())
        button->setChecked(true);
}
