/*
 * Presents a combo box through the strings-selection interface, with the text as item text and the
 * object as item data. The box is held in a QPointer, so after its destruction, or when none was
 * given, queries answer false, -1, 0 or an empty value and the setters do nothing.
 */
#include "foundation/ui/ComboBoxStringsSelection.h"

#include "foundation/ui/ControlSupport.h"

TComboBoxStringsSelection::TComboBoxStringsSelection(QComboBox* combo) : m_combo(combo)
{
    if (!combo)
        return;
    combo->setEditable(false);
    // The activated signal comes from the user's choice only, so SetItemIndex does not report a
    // change.
    Hook(QObject::connect(combo, &QComboBox::activated, [this] { ControlChanged(); }));
}

bool TComboBoxStringsSelection::GetVisible() const
{
    // Asks for the box's own hidden state, so a box on a window not yet shown can still count as
    // visible.
    return m_combo && !m_combo->isHidden();
}

void TComboBoxStringsSelection::SetVisible(bool visible)
{
    if (m_combo)
        m_combo->setVisible(visible);
}

bool TComboBoxStringsSelection::GetEnabled() const
{
    return m_combo && m_combo->isEnabled();
}

void TComboBoxStringsSelection::SetEnabled(bool enabled)
{
    if (!m_combo || m_combo->isEnabled() == enabled)
        return;
    m_combo->setEnabled(enabled);
    SetFieldColour(m_combo, enabled);
}

int TComboBoxStringsSelection::GetItemIndex() const
{
    return m_combo ? m_combo->currentIndex() : -1;
}

void TComboBoxStringsSelection::SetItemIndex(int index)
{
    if (m_combo)
        m_combo->setCurrentIndex(index);
}

int TComboBoxStringsSelection::GetCount() const
{
    return m_combo ? m_combo->count() : 0;
}

void TComboBoxStringsSelection::Clear()
{
    if (m_combo)
        m_combo->clear();
}

QString TComboBoxStringsSelection::GetString(int index) const
{
    return m_combo ? m_combo->itemText(index) : QString();
}

QVariant TComboBoxStringsSelection::GetObject(int index) const
{
    return m_combo ? m_combo->itemData(index) : QVariant();
}

void TComboBoxStringsSelection::SetString(int index, const QString& text)
{
    if (m_combo)
        m_combo->setItemText(index, text);
}

void TComboBoxStringsSelection::SetObject(int index, const QVariant& object)
{
    if (m_combo)
        m_combo->setItemData(index, object);
}

void TComboBoxStringsSelection::AddObject(const QString& text, const QVariant& object)
{
    // Adding the first item to an empty box makes it current unless placeholder text is set.
    if (m_combo)
        m_combo->addItem(text, object);
}

void TComboBoxStringsSelection::InsertObject(int index, const QString& text, const QVariant& object)
{
    if (m_combo)
        m_combo->insertItem(index, text, object);
}

void TComboBoxStringsSelection::Delete(int index)
{
    if (m_combo)
        m_combo->removeItem(index);
}
