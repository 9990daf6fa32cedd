#pragma once
// Wizards whose field box takes several fields, comma-separated, with a "選択..." button
// beside it that runs the field chooser on the box. The box and the button are made on the
// page; the wizard lays them out with its other controls.

#include "mergefields/ui/wizard/MacroWizard.h"

class QLineEdit;
class QPushButton;

// The box is a text edit.
class TLeftRightMacroWizard : public TMacroWizard {
public:
    TLeftRightMacroWizard(const TMacroWizardEntry& entry, const char* id, QWidget* owner, const QString& boxName,
                          const QString& buttonName);

    // Empties the box.
    void Attach(const TMacroWizardHost& host) override;

    QLineEdit* FieldsEdit() const { return m_edit; }
    QPushButton* FieldSelectBtn() const { return m_button; }

private:
    QLineEdit* m_edit;
    QPushButton* m_button;
};

// The box is an editable combo box whose list holds the fields.
class TLeftRightComboMacroWizard : public TMacroWizard {
public:
    TLeftRightComboMacroWizard(const TMacroWizardEntry& entry, const char* id, QWidget* owner,
                               const QString& boxName, const QString& buttonName);

    // Lists the fields and selects none.
    void Attach(const TMacroWizardHost& host) override;

    TMyVirtualComboBox* FieldsCombo() const { return m_combo; }
    QPushButton* FieldSelectBtn() const { return m_button; }

private:
    TMyVirtualComboBox* m_combo;
    QPushButton* m_button;
};

// The "選択..." button of a field box, on the page.
QPushButton* NewFieldSelectButton(QWidget* page, const QString& name);
