#pragma once
// The merge-field page of the merge objects: a field chosen from the design's merge fields, or
// a macro typed in a memo, for the binding being edited. Controls it is not given are left out.

#include "editor/PropEditor.h"

class QListWidget;
class QPlainTextEdit;
class QStackedWidget;
class QTabWidget;
class TMyRadioGroup;
class TPutinInfo;
class TPutinProperty;

struct TPutinPropControls {
    TMyRadioGroup* Mode = nullptr; // 0 field, 1 macro
    QPlainTextEdit* Memo = nullptr;
    QTabWidget* WizardTab = nullptr;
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

private:
    void FillFieldList();
    void ShowProperty();
    void TakeMode();

    TPutinPropControls m_controls;
    TPutinInfo* m_binding = nullptr;
    TStrings m_wizardParams;
    bool m_loading = false;
};
