#pragma once
// The wizards that join fields and texts: a family and a given name with a blank and an
// honorific, address fields on one line or one line each, fields with a text before and
// after, and up to three field groups with texts between them.

#include "mergefields/ui/wizard/LeftRightMacroWizard.h"

#include <array>

class QLineEdit;
class QRadioButton;

// "姓･名ﾌｨｰﾙﾄﾞの連結": FLD("姓") + "　" + FLD("名") + "　様".
class TConcatNameMacroWizard : public TMacroWizard {
public:
    TConcatNameMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    TMyVirtualComboBox* m_family;
    TMyVirtualComboBox* m_given;
    TMyVirtualComboBox* m_between;
    TMyVirtualComboBox* m_honorific;
};

// "住所などのフィールドの連結": FLD("住所1")+FLD("住所2"), or with "&" one line per field.
class TConcatAddrMacroWizard : public TLeftRightMacroWizard {
public:
    TConcatAddrMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    QRadioButton* m_oneLine;
    QRadioButton* m_lineEach;
};

// "フィールドの前後に文字を付加": "￥"+FLD("金額"), FLD("姓") +FLD("名")+"　様".
class TPrecSuccMacroWizard : public TLeftRightComboMacroWizard {
public:
    TPrecSuccMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    TMyVirtualComboBox* m_before;
    TMyVirtualComboBox* m_after;
};

// "中間に文字を挿入する": three rows of fields, each followed by a text.
class TInsertStrMacroWizard : public TMacroWizard {
public:
    static constexpr size_t RowCount = 3;

    TInsertStrMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    std::array<QLineEdit*, RowCount> m_fields{};
    std::array<TMyVirtualComboBox*, RowCount> m_texts{};
};
