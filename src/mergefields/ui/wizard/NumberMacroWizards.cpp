/*
 * Turns the settings of a number page into a macro that reads a field, optionally adds a value,
 * and formats the result. TakeFormat does the shared work: it checks the inputs and builds both
 * the NUMFMT call and the numbered keys, and each Generate puts its own pipeline around that call.
 * Attach goes the other way, setting defaults first and then laying the saved keys over them. The
 * negative form is chosen from samples that depend on the separators and decimals, so these are
 * redrawn whenever either changes.
 */
#include "mergefields/ui/wizard/NumberMacroWizards.h"

#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/MyVirtualComboBox.h"
#include "mergefields/ui/PutinFormatFieldSettingsEditorToNumber.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace {

constexpr int32_t kMaxDecimals = 10;
// The limit of the added value counted in thousandths, so 999999999 stands for 999999.999; its
// negative fits in int32_t as well.
constexpr int32_t kMaxThousandths = 999999999;

// The first entry has a meaning of its own: TakeFormat recognizes it by position 0 and writes ORG
// instead of its text, so it must stay first.
const QStringList kZeroTexts = {QStringLiteral("0を表示"), QString(), QStringLiteral("ゼロ"), QStringLiteral("ｾﾞﾛ")};
const QStringList kTextsBefore = {QStringLiteral("\\"), QStringLiteral("￥"), QStringLiteral("$"),
                                  QStringLiteral("＄")};
const QStringList kTextsAfter = {QString(),
                                 QStringLiteral("円"),
                                 QStringLiteral("ﾄﾞﾙ"),
                                 QStringLiteral("m"),
                                 QStringLiteral("cm"),
                                 QStringLiteral("mm"),
                                 QStringLiteral("km"),
                                 QStringLiteral("ｸﾞﾗﾑ"),
                                 QStringLiteral("ｷﾛｸﾞﾗﾑ"),
                                 QStringLiteral("ﾘｯﾄﾙ"),
                                 QStringLiteral("ﾐﾘﾘｯﾄﾙ"),
                                 QStringLiteral("-"),
                                 QStringLiteral("－")};

// Name("NumFormat", "Field") gives "NumFormat_Field". The string is returned by value; c_str() on
// it is good only until the end of the expression that makes the call, as in the initializers
// below.
std::string Name(const char* prefix, const char* control)
{
    return std::string(prefix) + "_" + control;
}

// A combo box's list with no entry chosen and no text.
void ClearChoice(TMyVirtualComboBox& combo)
{
    combo.SetItemIndex(-1);
    combo.SetText(QString());
}

} // namespace

TNumericFormatMacroWizard::TNumericFormatMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TNumericFormatMacroWizard(entry, owner, "NUM_FORMAT", "NumFormat")
{
}

// Shared by both wizards: the id marks whose saved parameters these are, and the prefix keeps the
// object names of the two pages apart. The grid is kept as a member so that a derived wizard can
// add rows below these.
TNumericFormatMacroWizard::TNumericFormatMacroWizard(const TMacroWizardEntry& entry, QWidget* owner, const char* id,
                                                     const char* prefix)
    : TMacroWizard(entry, id, owner), m_field(NewWizardCombo(Page(), Name(prefix, "Field").c_str(), true)),
      m_separators(new QCheckBox(QStringLiteral("カンマ区切り"), Page())),
      m_decimals(NewWizardSpin(Page(), Name(prefix, "NumFracEdit").c_str(), 0, kMaxDecimals)),
      m_negative(NewWizardCombo(Page(), Name(prefix, "NumMinaCombo").c_str(), false)),
      m_zero(NewWizardCombo(Page(), Name(prefix, "NumZeroCombo").c_str(), true, kZeroTexts)),
      m_before(NewWizardCombo(Page(), Name(prefix, "NumAppendBeforeCombo").c_str(), true, kTextsBefore)),
      m_after(NewWizardCombo(Page(), Name(prefix, "NumAppendAfterCombo").c_str(), true, kTextsAfter)),
      m_grid(Page())
{
    m_separators->setObjectName(QString::fromStdString(Name(prefix, "NumKanmaCheck")));
    m_grid.AddRow(QStringLiteral("数値書式に変換するﾌｨｰﾙﾄﾞ"), m_field);
    auto* digits = new QHBoxLayout;
    digits->addWidget(m_separators);
    digits->addStretch();
    digits->addWidget(new QLabel(QStringLiteral("小数点以下桁数"), Page()));
    digits->addWidget(m_decimals);
    m_grid.AddWide(digits);
    m_grid.AddRow(QStringLiteral("ﾏｲﾅｽの形式"), m_negative);
    m_grid.AddRow(QStringLiteral("ｾﾞﾛの形式"), m_zero);
    m_grid.AddRow(QStringLiteral("付属文字 前"), m_before);
    m_grid.AddRow(QStringLiteral("後"), m_after);
    HookWizardChanges(*this, {m_field, m_separators, m_decimals, m_negative, m_zero, m_before, m_after});
}

// The choice is an index, not a text, since the sample texts themselves change. It is noted before
// the list is replaced and set again afterwards, so the user's negative form survives a change of
// separators or decimals.
void TNumericFormatMacroWizard::ShowNegativeSamples()
{
    const int chosen = m_negative->ItemIndex();
    m_negative->SetItems(
        TPutinFormatFieldSettingsEditorToNumber::MinusSamples(m_separators->isChecked(), m_decimals->Value()));
    m_negative->SetItemIndex(chosen);
}

void TNumericFormatMacroWizard::Attach(const TMacroWizardHost& host)
{
    // The base must take over the host first, because the field list and the saved parameters read
    // below come from it.
    TMacroWizard::Attach(host);
    ListWizardFields(*this, *m_field, false, -1);
    m_separators->setChecked(false);
    m_decimals->SetValue(0);
    // Drawn after the check box and decimals are reset, since the samples are made from them, and
    // before entry 0 is chosen, so that the list already has its entries.
    ShowNegativeSamples();
    m_negative->SetItemIndex(0);
    m_zero->SetItemIndex(0);
    ClearChoice(*m_before);
    ClearChoice(*m_after);
    if (HasSavedSettings())
        RestoreSettings();
}

void TNumericFormatMacroWizard::RestoreSettings()
{
    SelectEntry(*m_field, ReadParam("1"));
    // Only "C" turns the separators on; "N", a missing key or anything else leaves them off.
    m_separators->setChecked(ReadParam("2") == "C");
    // The first value that is no number leaves it and the next as they are.
    int32_t number = 0;
    if (ReadWizardInteger(ReadParam("3"), number)) {
        m_decimals->SetValue(number);
        // An index outside the sample list becomes -1, and TakeFormat then gives no macro until a
        // negative form is chosen.
        if (ReadWizardInteger(ReadParam("4"), number))
            m_negative->SetItemIndex(number >= 0 && number < m_negative->Items().size() ? number : -1);
    }
    // The samples still show the defaults set in Attach; this redraws them for the restored
    // separators and decimals and keeps the index just set.
    ShowNegativeSamples();
    ShowEntry(*m_zero, ReadParam("5"));
    ShowEntry(*m_before, ReadParam("6"));
    ShowEntry(*m_after, ReadParam("7"));
}

void TNumericFormatMacroWizard::Change(QObject* sender)
{
    // The samples are redrawn before the base runs, because the base calls Generate, which reads
    // the chosen sample's index. While loading, Attach and RestoreSettings redraw them themselves.
    if (!Loading && (sender == m_separators || sender == m_decimals))
        ShowNegativeSamples();
    TMacroWizard::Change(sender);
}

bool TNumericFormatMacroWizard::TakeFormat(AnsiString& field, AnsiString& call, TStrings& keys) const
{
    const int negative = m_negative->ItemIndex();
    // Without a chosen field or negative form there is nothing to write, and the output arguments
    // are left untouched.
    if (ChosenEntry(*m_field) < 0 || negative < 0)
        return false;
    field = TakeComboText(*m_field);
    const AnsiString zero = TakeComboText(*m_zero);
    const AnsiString before = TakeComboText(*m_before);
    const AnsiString after = TakeComboText(*m_after);
    const bool separators = m_separators->isChecked();
    const AnsiString decimals = std::to_string(m_decimals->Value());
    // The first zero entry shows zero as it is.
    const AnsiString zeroArgument = ChosenEntry(*m_zero) == 0 ? AnsiString("\"ORG\"") : MacroLiteral(zero);
    // All six arguments are written as literals, numbers included. With separators on, two
    // decimals, the second sample, the first zero entry and no added texts this gives NUMFMT( "1",
    // "2", "1", "ORG", "", "" ).
    call = "NUMFMT( " + MacroLiteral(separators ? "1" : "0") + ", " + MacroLiteral(decimals) + ", " +
           MacroLiteral(std::to_string(negative)) + ", " + zeroArgument + ", " + MacroLiteral(before) + ", " +
           MacroLiteral(after) + " )";
    // The numbers before the colons are the keys RestoreSettings asks for, so both must change
    // together. Key 2 holds C or N where the macro has 1 or 0, and key 5 holds the zero entry's
    // own text, not ORG, so that the entry can be shown again. The assignment replaces whatever
    // keys held.
    keys = {"1:" + field,
            AnsiString(separators ? "2:C" : "2:N"),
            "3:" + decimals,
            "4:" + std::to_string(negative),
            "5:" + zero,
            "6:" + before,
            "7:" + after};
    return true;
}

bool TNumericFormatMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    AnsiString field, call;
    if (!TakeFormat(field, call, keys))
        return false;
    macro = SpacedFieldCall(field) + " | " + call;
    return true;
}

// Only the added value is hooked here; the base constructor has already hooked the controls it
// made.
TCalcNumericMacroWizard::TCalcNumericMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TNumericFormatMacroWizard(entry, owner, "CALC_NUM", "AddNumFormat"), m_value(new TFracSpinEdit(Page()))
{
    m_value->setObjectName(QStringLiteral("AddNumFormat_CalcNum"));
    // Three decimals make the edit's integer value a count of thousandths: 1500 stands for 1.500.
    m_value->SetFraction(3);
    m_value->SetMinValue(-kMaxThousandths);
    m_value->SetMaxValue(kMaxThousandths);
    m_value->SetSpinOptions({TFracSpinOption::fsBaseSpin});
    Grid().AddRow(QStringLiteral("加減算値"), m_value);
    HookWizardChanges(*this, {m_value});
}

void TCalcNumericMacroWizard::Attach(const TMacroWizardHost& host)
{
    // The base restores keys 1 to 7 and takes the host over, which the check for saved settings
    // below relies on.
    TNumericFormatMacroWizard::Attach(host);
    m_value->SetValue(0);
    int32_t thousandths = 0;
    // A saved value beyond the edit's range is cut to the nearest limit; one that can't be read
    // leaves the 0 set above.
    if (HasSavedSettings() && ReadThousandths(ReadParam("8"), thousandths))
        m_value->SetValue(std::clamp(thousandths, -kMaxThousandths, kMaxThousandths));
}

bool TCalcNumericMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    AnsiString field, call;
    if (!TakeFormat(field, call, keys))
        return false;
    const AnsiString value = ThousandthsText(m_value->Value());
    // The addition stands before the formatting, so the sum is what gets separators, decimals and
    // texts. A value of 100000 thousandths is written as "100.000".
    macro = SpacedFieldCall(field) + " | NUMCALC( " + MacroLiteral(value) + " ) | " + call;
    // Added only after TakeFormat, which assigns the whole key list and would drop an earlier
    // entry.
    keys.push_back("8:" + value);
    return true;
}
