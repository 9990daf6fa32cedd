#pragma once
// The merge-field page of the merge objects: a field chosen from the design's merge fields, or
// a macro typed in a memo or written by the macro wizards, for the binding being edited.
// Controls it is not given are left out.

#include "editor/PropEditor.h"

#include <memory>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QTabBar;
class QWidget;
class TMyRadioGroup;
class TOnPanelMacroWizard;
class TPutinInfo;
class TPutinProperty;

struct TPutinPropControls {
    TMyRadioGroup* Mode = nullptr; // 0 field, 1 macro
    QPlainTextEdit* Memo = nullptr;
    // The wizards are offered when the panel and the memo are given.
    QWidget* WizardPanel = nullptr;
    QComboBox* WizardCombo = nullptr;
    QTabBar* WizardTab = nullptr;
    QListWidget* Fields = nullptr; // required
    QStackedWidget* Notebook = nullptr; // its page follows the mode
};

class TPutinPropEditor : public TPropEditor {
public:
    explicit TPutinPropEditor(const TPutinPropControls& controls);
    ~TPutinPropEditor() override;

    // Copies the changed control's state into the binding, then tells the host.
    void Changed(QObject* sender) override;
    // Lists the fields of the face's design the binding accepts and shows the binding.
    void Attach(TObjProperty* property, TCardObject* face, QObject* host) override;
    // A macro must be sound for the design's fields; a plain binding needs a field chosen.
    bool Validate() override;

    TPutinProperty& Putin() const;
    TPutinInfo* Binding() const { return m_binding; }
    // None without the wizard controls.
    TOnPanelMacroWizard* WizardPanel() const { return m_wizardPanel.get(); }

private:
    void FillFieldList();
    void ShowProperty();
    void TakeMode();

    TPutinPropControls m_controls;
    TPutinInfo* m_binding = nullptr;
    TStrings m_wizardParams;
    std::unique_ptr<TOnPanelMacroWizard> m_wizardPanel;
    bool m_loading = false;
};
