/*
 * Wraps a button as a trigger whose clicks end in ControlChanged. Once the button is destroyed the
 * QPointer is null, so the getters answer false and the setters do nothing.
 */
#include "foundation/ui/ButtonTrigger.h"

#include <QPushButton>
#include <QToolButton>

TButtonTrigger::TButtonTrigger(QWidget* button)
{
    if (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button))
        throw ECtrlInterfException("TButtonTrigger.Create");
    // The check above makes this cast valid; it also refuses a null button.
    m_button = static_cast<QAbstractButton*>(button);
    Hook(QObject::connect(m_button, &QAbstractButton::clicked, [this] { ControlChanged(); }));
}

bool TButtonTrigger::GetVisible() const
{
    return m_button && !m_button->isHidden();
}

void TButtonTrigger::SetVisible(bool visible)
{
    if (m_button)
        m_button->setVisible(visible);
}

bool TButtonTrigger::GetEnabled() const
{
    return m_button && m_button->isEnabled();
}

void TButtonTrigger::SetEnabled(bool enabled)
{
    if (m_button)
        m_button->setEnabled(enabled);
}
