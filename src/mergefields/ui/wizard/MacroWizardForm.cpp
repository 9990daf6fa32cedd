/*
 * Creates the program's macro wizards from one fixed table and keeps them for every panel that
 * asks. The constructor walks the rows in order, makes each wizard with its page on a hidden
 * widget, and files plain pointers to it in a general list and, where the row says so, a barcode
 * list. GetMacroWizardForm makes the shared registry on its first call and, at the same moment,
 * registers the routine that frees it. Callers get references into that registry, so nothing they
 * take from it may be used after the application has ended.
 */
#include "mergefields/ui/wizard/MacroWizardForm.h"

#include "mergefields/ui/wizard/BarcodeMacroWizards.h"
#include "mergefields/ui/wizard/ConcatMacroWizards.h"
#include "mergefields/ui/wizard/DateMacroWizards.h"
#include "mergefields/ui/wizard/GuideMacroWizard.h"
#include "mergefields/ui/wizard/NumberMacroWizards.h"
#include "mergefields/ui/wizard/TextConversionMacroWizards.h"
#include "mergefields/ui/wizard/ZipMacroWizards.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

using C = TMacroWizardCategory;

// Row order carries through to both lists and from there to the panel's combo box, where wizards
// of one category appear in the order they have here. The two JAN rows differ only in the symbol
// given to one factory template.
const TMacroWizardRow kRows[] = {
    {{"ConcatNameBox", "姓･名ﾌｨｰﾙﾄﾞの連結", C::Text}, &MakeMacroWizard<TConcatNameMacroWizard>, false},
    {{"ConcatAddressBox", "住所などのフィールドの連結", C::Text}, &MakeMacroWizard<TConcatAddrMacroWizard>, false},
    {{"Zip7Box", "郵便番号(７桁)", C::PostalCode}, &MakeMacroWizard<TZip7MacroWizard>, false},
    {{"Zip57Box", "郵便番号(５桁→７桁)変換", C::PostalCode}, &MakeMacroWizard<TZip57MacroWizard>, false},
    {{"PrecSuccBox", "フィールドの前後に文字を付加", C::Text}, &MakeMacroWizard<TPrecSuccMacroWizard>, false},
    {{"Insert_Group", "中間に文字を挿入する", C::Text}, &MakeMacroWizard<TInsertStrMacroWizard>, false},
    {{"ExpChar_Group", "部分文字を抽出", C::Text}, &MakeMacroWizard<TExpCharMacroWizard>, false},
    {{"HanToZen_Group", "半角→全角変換", C::Text}, &MakeMacroWizard<THanToZenMacroWizard>, false},
    {{"Replace_Group", "文字の置き換え", C::Text}, &MakeMacroWizard<TReplaceCharMacroWizard>, false},
    {{"AAT_Group", "都道府県名の除去", C::Text}, &MakeMacroWizard<TAATStringMacroWizard>, false},
    {{"ToZenNum_Group", "住所の番地などの数字を縦書き用に漢数字に変換する", C::Text}, &MakeMacroWizard<TToZenNumMacroWizard>, false},
    {{"DateFormat_Group", "日付書式に変換", C::Date}, &MakeMacroWizard<TDateFormatMacroWizard>, false},
    {{"TimeFormat_Group", "時刻書式に変換", C::Date}, &MakeMacroWizard<TTimeFormatMacroWizard>, false},
    {{"AddDate_Group", "日付に年数・月数・日数を加算", C::Date}, &MakeMacroWizard<TAddDateMacroWizard>, false},
    {{"NumFormat_Group", "数値書式に変換", C::Number}, &MakeMacroWizard<TNumericFormatMacroWizard>, false},
    {{"AddNum_Group", "数値の加算・減算", C::Number}, &MakeMacroWizard<TCalcNumericMacroWizard>, false},
    {{"CustomerBox", "郵便局ｶｽﾀﾏﾊﾞｰｺｰﾄﾞ", C::Barcode}, &MakeMacroWizard<TCustomerMacroWizard>, true},
    {{"Jan8Box", "JAN(8桁)ﾊﾞｰｺｰﾄﾞ", C::Barcode}, &MakeJanMacroWizard<TJanSymbol::Jan8>, true},
    {{"Jan13Box", "JAN(13桁)ﾊﾞｰｺｰﾄﾞ", C::Barcode}, &MakeJanMacroWizard<TJanSymbol::Jan13>, true},
    {{"Ean128_Group", "EAN128ﾊﾞｰｺｰﾄﾞ", C::Barcode}, &MakeMacroWizard<TEan128MacroWizard>, true},
    {{"GuideBox", "マクロ編集(ガイド)", C::MacroEdit}, &MakeMacroWizard<TGuideMacroWizard>, true},
};

// Returns the owning pointer by reference, so that the getter can fill it and FreeProgramForm can
// empty it.
std::unique_ptr<TMacroWizardForm>& ProgramForm()
{
    static std::unique_ptr<TMacroWizardForm> form;
    return form;
}

// Widgets must go before the application does.
void FreeProgramForm()
{
    ProgramForm().reset();
}

} // namespace

std::span<const TMacroWizardRow> MacroWizardRows()
{
    return kRows;
}

TMacroWizardForm::TMacroWizardForm(std::span<const TMacroWizardRow> rows)
    : m_form(std::make_unique<QWidget>())
{
    m_form->setObjectName(QStringLiteral("MacroWizardForm"));
    for (const TMacroWizardRow& row : rows) {
        if (!row.Create)
            continue;
        m_wizards.push_back(row.Create(row.Entry, m_form.get()));
        // The lists point at the heap objects, not at the elements of m_wizards, so they stay
        // valid while that vector grows.
        m_general.push_back(m_wizards.back().get());
        if (row.OnBarcodeList)
            m_barcode.push_back(m_wizards.back().get());
    }
}

// Members go in reverse order of declaration: the pointer lists, then the wizards, and last the
// hidden form on which the pages were made.
TMacroWizardForm::~TMacroWizardForm() = default;

TMacroWizardForm& GetMacroWizardForm()
{
    if (!ProgramForm()) {
        ProgramForm() = std::make_unique<TMacroWizardForm>(MacroWizardRows());
        qAddPostRoutine(&FreeProgramForm);
    }
    return *ProgramForm();
}
