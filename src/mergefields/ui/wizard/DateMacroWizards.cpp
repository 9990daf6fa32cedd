/*
 * Builds the pages that turn a chosen field and a typed format into a DTFMT or TMFMT macro; the
 * add-date page puts a DTCALC step between the two. A constant kind record supplies captions,
 * control names and the range of examples, so the time page needs no more than a constructor.
 * Attach fills in defaults first and then the saved values, if the host's parameters belong to
 * this wizard. Generate writes numbered keys that Attach reads back by the same numbers, so the
 * two must be changed together.
 */
#include "mergefields/ui/wizard/DateMacroWizards.h"

#include "document/numbering/Numbering.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/MyVirtualComboBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kExampleCount = 5;
constexpr int32_t kMaxAmount = 999999999;

// The number is an index into NumberingDateFormats. With five examples a page, 5 covers entries 5
// to 9 and 14 covers entries 14 to 18, so reordering that table changes what the pages offer.
const TDateWizardKind kDateKind = {"DateFormat", "日付書式に変換するﾌｨｰﾙﾄﾞ", "日付書式凡例", 5, "DTFMT"};
const TDateWizardKind kTimeKind = {"TimeFormat", "時刻書式に変換するﾌｨｰﾙﾄﾞ", "時刻書式凡例", 14, "TMFMT"};
const TDateWizardKind kAddDateKind = {"AddDate", "日付書式に変換するﾌｨｰﾙﾄﾞ", "日付書式凡例", 5, "DTFMT"};

const TNumberingDateFormat& Example(const TDateWizardKind& kind, int example)
{
    // at() checks the bound: a table too short for a page's examples throws instead of being read
    // past its end.
    return NumberingDateFormats().at(kind.FirstExample + static_cast<size_t>(example));
}

// "日付 yyyy'年'm'月'd'日'": the category, a blank and the format as shown.
QStringList ExampleEntries(const TDateWizardKind& kind)
{
    QStringList entries;
    // Row n of the list has to be example n, since Attach and Change use the item index as the
    // example number.
    for (int example = 0; example < kExampleCount; ++example) {
        const TNumberingDateFormat& format = Example(kind, example);
        entries << SjisToQString(format.Category + " " + DisplayDateFormat(format.Format));
    }
    return entries;
}

std::string Name(const TDateWizardKind& kind, const char* control)
{
    return std::string(kind.Prefix) + "_" + control;
}

} // namespace

TDateFormatMacroWizard::TDateFormatMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TDateFormatMacroWizard(entry, owner, "DATE_FORMAT", kDateKind)
{
}

TDateFormatMacroWizard::TDateFormatMacroWizard(const TMacroWizardEntry& entry, QWidget* owner, const char* id,
                                               const TDateWizardKind& kind)
    : TMacroWizard(entry, id, owner), m_kind(kind), m_grid(Page())
{
    m_field = NewWizardCombo(Page(), Name(kind, "Field").c_str(), true);
    m_examples = NewWizardCombo(Page(), Name(kind, "FormatList").c_str(), false, ExampleEntries(kind));
    m_format = NewWizardEdit(Page(), Name(kind, "Format").c_str());
    m_grid.AddRow(QString::fromUtf8(kind.FieldCaption), m_field);
    m_grid.AddRow(QString::fromUtf8(kind.ExamplesCaption), m_examples);
    m_grid.AddRow(QStringLiteral("書式"), m_format);
    HookWizardChanges(*this, {m_field, m_examples, m_format});
}

QString TDateFormatMacroWizard::ExampleFormat(int example) const
{
    return SjisToQString(DisplayDateFormat(Example(m_kind, example).Format));
}

void TDateFormatMacroWizard::Attach(const TMacroWizardHost& host)
{
    TMacroWizard::Attach(host);
    ListWizardFields(*this, *m_field, false, -1);
    // Defaults go in before the saved settings are looked at, so a page without any starts on the
    // first example and its format.
    m_examples->SetItemIndex(0);
    m_format->setText(ExampleFormat(0));
    if (!HasSavedSettings())
        return;
    SelectEntry(*m_field, ReadParam("1"));
    const AnsiString format = ReadParam("2");
    m_format->setText(SjisToQString(format));
    // Parameter 2 holds the format as shown while the examples hold it as stored, hence the
    // conversion before comparing. A format typed by hand equals none of them and simply stays in
    // the box.
    for (int example = 0; example < kExampleCount; ++example) {
        if (StoredDateFormat(format) == Example(m_kind, example).Format)
            m_examples->SetItemIndex(example);
    }
}

void TDateFormatMacroWizard::Change(QObject* sender)
{
    // The format box is filled before the base class generates, so the macro already carries the
    // newly chosen example. An index below 0 means no example is selected, and the typed format is
    // kept.
    if (!Loading && sender == m_examples && m_examples->ItemIndex() >= 0)
        m_format->setText(ExampleFormat(m_examples->ItemIndex()));
    TMacroWizard::Change(sender);
}

// The field may already be written when an empty format makes the result false, so callers must go
// by the result and not by the strings.
bool TDateFormatMacroWizard::TakeFieldAndFormat(AnsiString& field, AnsiString& format) const
{
    if (ChosenEntry(*m_field) < 0)
        return false;
    field = TakeComboText(*m_field);
    format = TakeEditText(*m_format);
    return !format.empty();
}

bool TDateFormatMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    AnsiString field, format;
    if (!TakeFieldAndFormat(field, format))
        return false;
    // Field 登録日 with format yyyy/mm/dd gives FLD( "登録日" )|DTFMT( "yyyy/mm/dd" ) and the keys 1:登録日
    // and 2:yyyy/mm/dd.
    macro = SpacedFieldCall(field) + "|" + m_kind.Function + "( " + MacroLiteral(format) + " )";
    keys = {"1:" + field, "2:" + format};
    return true;
}

TTimeFormatMacroWizard::TTimeFormatMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TDateFormatMacroWizard(entry, owner, "TIME_FORMAT", kTimeKind)
{
}

TAddDateMacroWizard::TAddDateMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TDateFormatMacroWizard(entry, owner, "ADD_DATE", kAddDateKind)
{
    static const char* const names[] = {"AddDate_Year", "AddDate_Month", "AddDate_Day"};
    static const char* const units[] = {"年", "月", "日"};
    auto* amounts = new QHBoxLayout;
    for (size_t i = 0; i < m_amounts.size(); ++i) {
        m_amounts[i] = NewWizardSpin(Page(), names[i], 0, kMaxAmount);
        amounts->addWidget(m_amounts[i]);
        amounts->addWidget(new QLabel(QString::fromUtf8(units[i]), Page()));
    }
    amounts->addStretch();
    Grid().AddWide(amounts);
    // The base constructor hooked only its own three controls, so the amounts need a call of their
    // own.
    HookWizardChanges(*this, {m_amounts.begin(), m_amounts.end()});
}

void TAddDateMacroWizard::Attach(const TMacroWizardHost& host)
{
    TDateFormatMacroWizard::Attach(host);
    // Clears amounts left over from an earlier attach.
    for (TMySpinEdit* amount : m_amounts)
        amount->SetValue(0);
    if (!HasSavedSettings())
        return;
    // The first value that is no number leaves it and the later ones as they are.
    for (size_t i = 0; i < m_amounts.size(); ++i) {
        int32_t amount = 0;
        // The amounts are parameters 3 to 5, following field and format. From 3:1, 4:x and 5:5 the
        // years become 1, then the loop ends and months and days stay 0.
        if (!ReadWizardInteger(ReadParam(std::to_string(i + 3)), amount))
            break;
        m_amounts[i]->SetValue(amount);
    }
}

bool TAddDateMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    AnsiString field, format;
    if (!TakeFieldAndFormat(field, format))
        return false;
    std::array<AnsiString, 3> amounts;
    for (size_t i = 0; i < amounts.size(); ++i)
        amounts[i] = std::to_string(m_amounts[i]->Value());
    // The amounts are added before the result is formatted.
    macro = SpacedFieldCall(field) + " | DTCALC( " + MacroLiteral(amounts[0]) + " , " + MacroLiteral(amounts[1]) +
            " , " + MacroLiteral(amounts[2]) + " ) | DTFMT( " + MacroLiteral(format) + " )";
    keys = {"1:" + field, "2:" + format, "3:" + amounts[0], "4:" + amounts[1], "5:" + amounts[2]};
    return true;
}
