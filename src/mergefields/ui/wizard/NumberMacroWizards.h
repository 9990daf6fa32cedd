#pragma once
// The wizards that format a number field (separators, decimals, the form of negative numbers
// shown on a sample, the text for zero and texts before and after), and that add a value to
// it first.

#include "mergefields/ui/wizard/MacroWizard.h"
#include "mergefields/ui/wizard/WizardPageControls.h"

class QCheckBox;
class TFracSpinEdit;
class TMySpinEdit;

// "数値書式に変換": FLD( "金額" ) | NUMFMT( "1", "0", "0", "ORG", "\", "" ).
class TNumericFormatMacroWizard : public TMacroWizard {
public:
    TNumericFormatMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;
    // The samples follow the separators and the decimals.
    void Change(QObject* sender) override;

protected:
    TNumericFormatMacroWizard(const TMacroWizardEntry& entry, QWidget* owner, const char* id, const char* prefix);
    bool Generate(AnsiString& macro, TStrings& keys) const override;
    // The chosen field and the NUMFMT call with its keys; false while an input is missing.
    bool TakeFormat(AnsiString& field, AnsiString& call, TStrings& keys) const;
    TWizardPageGrid& Grid() { return m_grid; }

private:
    void RestoreSettings();
    void ShowNegativeSamples();

    TMyVirtualComboBox* m_field;
    QCheckBox* m_separators;
    TMySpinEdit* m_decimals;
    TMyVirtualComboBox* m_negative;
    TMyVirtualComboBox* m_zero;
    TMyVirtualComboBox* m_before;
    TMyVirtualComboBox* m_after;
    TWizardPageGrid m_grid;
};

// "数値の加算・減算": FLD( "金額" ) | NUMCALC( "100.000" ) | NUMFMT( ... ).
class TCalcNumericMacroWizard : public TNumericFormatMacroWizard {
public:
    TCalcNumericMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    TFracSpinEdit* m_value; // in thousandths
};
