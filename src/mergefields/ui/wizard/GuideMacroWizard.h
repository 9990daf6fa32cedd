#pragma once
// "マクロ編集(ガイド)": the free-editing page. The macro is typed in the page's own memo and
// goes to the host's memo as it is typed, with no parameters (so the panel opens a binding
// written here on this page again). A right button press on the memo opens the command
// reference.

#include "mergefields/ui/wizard/MacroWizard.h"

class TGuideMacroWizard : public TMacroWizard {
public:
    TGuideMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);

    // Shows the host's macro and enables OK when it is sound; the host's binding and
    // parameters stay as they are until the user edits.
    void Attach(const TMacroWizardHost& host) override;
    // The page memo's text becomes the host's macro; the parameters are emptied.
    void Change(QObject* sender) override;

    QPlainTextEdit* SampleMemo() const { return m_memo; }

private:
    // Pastes the reference's text at the caret.
    void ShowReference();

    QPlainTextEdit* m_memo;
};
