#pragma once
// The wizards that cut and convert the text of fields: part of a field from its start or its
// end, to full width, characters replaced, the prefecture removed, address digits in kanji.

#include "mergefields/ui/wizard/LeftRightMacroWizard.h"

class QLineEdit;
class TMySpinEdit;
class TWizardRadioGroup;

// "部分文字を抽出": FLD( "出荷コード" )|LT( 1 , 5 ).
class TExpCharMacroWizard : public TMacroWizard {
public:
    TExpCharMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    TMyVirtualComboBox* m_field;
    TWizardRadioGroup* m_from;
    TMySpinEdit* m_position;
    TMySpinEdit* m_length;
};

// Fields piped into one function without arguments: FLD("氏名") | ZEN().
class TFieldsFunctionMacroWizard : public TLeftRightComboMacroWizard {
public:
    void Attach(const TMacroWizardHost& host) override;

protected:
    TFieldsFunctionMacroWizard(const TMacroWizardEntry& entry, QWidget* owner, const char* id, const char* prefix,
                               const QString& caption, const char* function);
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    AnsiString m_function;
};

// "半角→全角変換".
class THanToZenMacroWizard : public TFieldsFunctionMacroWizard {
public:
    THanToZenMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
};

// "都道府県名の除去".
class TAATStringMacroWizard : public TFieldsFunctionMacroWizard {
public:
    TAATStringMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
};

// "文字の置き換え": FLD("電話番号") | REP( "()" , "--" ), as many characters on both sides.
class TReplaceCharMacroWizard : public TLeftRightComboMacroWizard {
public:
    TReplaceCharMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    QLineEdit* m_before;
    QLineEdit* m_after;
};

// "住所の番地などの数字を縦書き用に漢数字に変換する": FLD("住所") | ZNUM( "の").
class TToZenNumMacroWizard : public TLeftRightComboMacroWizard {
public:
    TToZenNumMacroWizard(const TMacroWizardEntry& entry, QWidget* owner);
    void Attach(const TMacroWizardHost& host) override;

protected:
    bool Generate(AnsiString& macro, TStrings& keys) const override;

private:
    TMyVirtualComboBox* m_hyphen;
};
