#pragma once
// The wizards that format a date or a time field, and that add years, months and days to a
// date. The format is typed or taken from five examples of the numbering formats; it is
// shown and written with single quotes for double ones.

#include "mergefields/ui/wizard/MacroWizard.h"
#include "mergefields/ui/wizard/WizardPageControls.h"

#include <array>

class QLineEdit;
class TMySpinEdit;

// What tells the date and the time pages apart.
struct TDateWizardKind {
    const char* Prefix;
    const char* FieldCaption;
    const char* ExamplesCaption;
    // The first of the five examples among the numbering formats.
    size_t FirstExample;
    const char* Function;
};

// "日付書式に変換": FLD( "登録日" )|DTFMT( "yyyy'年'm'月'd'日'" ).
class TDateFormatMacroWizard : public TMacroWizard {
public:
    TDateFormatMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;
    // Choosing an example puts its format into the format box.
    void Change(QObject* sender) override;

protected:
    TDateFormatMacroWizard(const TMacroWizardEntry& entry, QWidget* owner, const char* id,
                           const TDateWizardKind& kind);
    bool Generate(AnsiString& macro, TStrings& keys) const override;
    // The chosen field and the format typed; false while one is missing.
    bool TakeFieldAndFormat(AnsiString& field, AnsiString& format) const;
    TWizardPageGrid& Grid() { return m_grid; }

private:
    // An example's format as shown.
    QString ExampleFormat(int example) const;

    TDateWizardKind m_kind;
    TMyVirtualComboBox* m_field;
    TMyVirtualComboBox* m_examples;
    QLineEdit* m_format;
    TWizardPageGrid m_grid;
};

// "時刻書式に変換": FLD( "出勤時刻" )|TMFMT( "hh:nn" ).
class TTimeFormatMacroWizard : public TDateFormatMacroWizard {
public:
    TTimeFormatMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
};

// "日付に年数・月数・日数を加算": FLD( "登録日" ) | DTCALC( "0" , "0" , "5" ) | DTFMT( "yyyy/mm/dd" ).
class TAddDateMacroWizard : public TDateFormatMacroWizard {
public:
    TAddDateMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    std::array<TMySpinEdit*, 3> m_amounts{}; // years, months, days
};
