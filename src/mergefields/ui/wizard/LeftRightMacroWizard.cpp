/*
 * Supplies the field box and its chooser button for wizards that take several fields, once with a
 * text edit and once with an editable combo box. Both register the button with AddFieldChooser,
 * handing over functions that read and write the box, so the base class can run the chooser
 * without knowing the kind of control.
 */
#include "mergefields/ui/wizard/LeftRightMacroWizard.h"

#include "foundation/ui/MyVirtualComboBox.h"

#include <QLineEdit>
#include <QPushButton>

QPushButton* NewFieldSelectButton(QWidget* page, const QString& name)
{
    auto* button = new QPushButton(QStringLiteral("選択..."), page);
    button->setObjectName(name);
    return button;
}

TLeftRightMacroWizard::TLeftRightMacroWizard(const TMacroWizardEntry& entry, const char* id, QWidget* owner,
                                             const QString& boxName, const QString& buttonName)
    : TMacroWizard(entry, id, owner), m_edit(new QLineEdit(Page())), m_button(NewFieldSelectButton(Page(), buttonName))
{
    m_edit->setObjectName(boxName);
    // textEdited reports typing only, not setText. The chooser's setText therefore starts no
    // second Change inside the one that is running it.
    QObject::connect(m_edit, &QLineEdit::textEdited, Page(), [this] { Change(m_edit); });
    AddFieldChooser(
        m_button, [this] { return m_edit->text(); }, [this](const QString& text) { m_edit->setText(text); });
}

void TLeftRightMacroWizard::Attach(const TMacroWizardHost& host)
{
    TMacroWizard::Attach(host);
    m_edit->clear();
}

TLeftRightComboMacroWizard::TLeftRightComboMacroWizard(const TMacroWizardEntry& entry, const char* id,
                                                       QWidget* owner, const QString& boxName,
                                                       const QString& buttonName)
    : TMacroWizard(entry, id, owner), m_combo(new TMyVirtualComboBox(Page())),
      m_button(NewFieldSelectButton(Page(), buttonName))
{
    m_combo->setObjectName(boxName);
    m_combo->SetEditable(true);
    m_combo->OnChange = [this](TMyVirtualComboBox*) { Change(m_combo); };
    AddFieldChooser(
        m_button, [this] { return m_combo->Text(); }, [this](const QString& text) { m_combo->SetText(text); });
}

void TLeftRightComboMacroWizard::Attach(const TMacroWizardHost& host)
{
    TMacroWizard::Attach(host);
    // The base Attach must have run, since it loads the field names listed here.
    FillFieldItems(*m_combo, false);
    m_combo->SetItemIndex(-1);
    // The box is editable, so its text is emptied as well as the selection.
    m_combo->SetText(QString());
}
