#pragma once
// The wizard registry: a never-shown form that makes every wizard page once and keeps them
// for the whole run; a wizard panel borrows the page it shows.

#include "mergefields/ui/wizard/MacroWizard.h"

#include <memory>
#include <span>

using TMacroWizardFactory = std::unique_ptr<TMacroWizard> (*)(const TMacroWizardEntry& entry, QWidget* owner);

template <class TWizard>
std::unique_ptr<TMacroWizard> MakeMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
{
    return std::make_unique<TWizard>(entry, owner);
}

struct TMacroWizardRow {
    TMacroWizardEntry Entry;
    // None while the wizard is not built: the row makes nothing.
    TMacroWizardFactory Create;
    // Offered to barcode bindings too.
    bool OnBarcodeList;
};

// The program's 21 rows in creation order.
std::span<const TMacroWizardRow> MacroWizardRows();

class TMacroWizardForm {
public:
    // One wizard per row that has a factory, in the rows' order.
    explicit TMacroWizardForm(std::span<const TMacroWizardRow> rows);
    ~TMacroWizardForm();
    TMacroWizardForm(const TMacroWizardForm&) = delete;
    TMacroWizardForm& operator=(const TMacroWizardForm&) = delete;

    // Every wizard.
    const std::vector<TMacroWizard*>& GeneralList() const { return m_general; }
    // The wizards of barcode bindings.
    const std::vector<TMacroWizard*>& BarcodeList() const { return m_barcode; }

private:
    std::unique_ptr<QWidget> m_form;
    std::vector<std::unique_ptr<TMacroWizard>> m_wizards;
    std::vector<TMacroWizard*> m_general;
    std::vector<TMacroWizard*> m_barcode;
};

// The program's registry over MacroWizardRows, made on first use and freed when the
// application ends.
TMacroWizardForm& GetMacroWizardForm();
