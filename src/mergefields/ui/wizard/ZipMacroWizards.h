#pragma once
// The postal-code wizards: a seven-digit code field laid out with or without its hyphen, its
// first three or last four digits, with or without "〒"; and the same for the seven-digit
// code the dictionary finds for address fields and an old five-digit code.

#include "mergefields/ui/wizard/LeftRightMacroWizard.h"

class TWizardRadioGroup;

// The format and mark groups both pages share: the mark is there for the whole code and its
// parts, never for the last four digits alone.
class TZipFormatGroups {
public:
    TZipFormatGroups(QGroupBox* page, const char* prefix);

    TWizardRadioGroup* Format() const { return m_format; }
    TWizardRadioGroup* Mark() const { return m_mark; }

    // Format 0 and no mark.
    void Reset();
    // Format "7", "7-", "3" or "4" (another value keeps it); mark "N" off, anything else on.
    void Restore(const AnsiString& format, const AnsiString& mark);
    // What a choice of the format does to the mark.
    void FormatChosen();
    AnsiString FormatKey() const;
    AnsiString MarkKey() const;
    // The macro of the code source laid out; a field source's whole code needs no parentheses.
    AnsiString Macro(const AnsiString& source, bool fieldSource) const;

private:
    TWizardRadioGroup* m_format;
    TWizardRadioGroup* m_mark;
};

// "郵便番号(７桁)": "〒" + (FLD("郵便番号") | LT(1,3)) + "-" + (FLD("郵便番号") | RT(1,4)).
class TZip7MacroWizard : public TMacroWizard {
public:
    TZip7MacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;
    void Change(QObject* sender) override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    TMyVirtualComboBox* m_zip;
    TZipFormatGroups m_groups;
};

// "郵便番号(５桁→７桁)変換": FLD("住所1") + FLD("住所2") | ZIP7(FLD("郵便番号")).
class TZip57MacroWizard : public TLeftRightComboMacroWizard {
public:
    TZip57MacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;
    void Change(QObject* sender) override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    TMyVirtualComboBox* m_zip;
    TZipFormatGroups m_groups;
};
