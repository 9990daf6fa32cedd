/*
 * Turns the choices on two postal-code pages into macro text and into numbered settings from which
 * the pages can be filled again. Both wizards share TZipFormatGroups, which holds the format and
 * mark choices and writes the layout part of the macro around a source the wizard supplies. Attach
 * sets defaults before it applies saved settings, Change settles the mark before the base class
 * reacts, and Generate reads the controls. The key numbers written by Generate must match those
 * read by Attach.
 */
#include "mergefields/ui/wizard/ZipMacroWizards.h"

#include "foundation/ui/MyVirtualComboBox.h"
#include "mergefields/ui/wizard/WizardPageControls.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <array>

namespace {

// The values are the positions of the radio buttons and also the indexes into kFormatKeys, so the
// three lists must keep the same order.
enum class TZipFormat { Plain = 0, Hyphen = 1, First3 = 2, Last4 = 3 };

const std::array<const char*, 4> kFormatKeys = {"7", "7-", "3", "4"};

} // namespace

// The prefix keeps the object names of the two pages apart: "Zip7" gives "Zip7_Format" and
// "Zip7_Mark".
TZipFormatGroups::TZipFormatGroups(QGroupBox* page, const char* prefix)
    : m_format(new TWizardRadioGroup(page, (std::string(prefix) + "_Format").c_str(), QStringLiteral("郵便番号の書式"),
                                     {QStringLiteral("7桁(-なし)"), QStringLiteral("７桁(-あり)"),
                                      QStringLiteral("前３桁"), QStringLiteral("後ろ４桁")},
                                     2)),
      m_mark(new TWizardRadioGroup(page, (std::string(prefix) + "_Mark").c_str(), QStringLiteral("〒マークの付与"),
                                   {QStringLiteral("なし"), QStringLiteral("あり")}))
{
}

void TZipFormatGroups::Reset()
{
    m_format->SetItemIndex(0);
    m_mark->SetItemIndex(0);
    // An earlier choice of the last four digits may have left the mark disabled.
    m_mark->setEnabled(true);
}

// Call Reset first: an unknown format key leaves the present choice standing, and after Reset that
// is the plain code.
void TZipFormatGroups::Restore(const AnsiString& format, const AnsiString& mark)
{
    for (size_t i = 0; i < kFormatKeys.size(); ++i) {
        if (format == kFormatKeys[i])
            m_format->SetItemIndex(static_cast<int>(i));
    }
    // Set before FormatChosen, so that saved values "4" and "Y" still end with the mark off.
    m_mark->SetItemIndex(mark == "N" ? 0 : 1);
    // Shown as a choice of the format would leave it.
    FormatChosen();
}

void TZipFormatGroups::FormatChosen()
{
    // Disabling the group does not change its choice, so the mark is also set to off. Going back
    // to another format enables it again but does not bring the mark back.
    const bool last4 = m_format->ItemIndex() == static_cast<int>(TZipFormat::Last4);
    m_mark->setEnabled(!last4);
    if (last4)
        m_mark->SetItemIndex(0);
}

AnsiString TZipFormatGroups::FormatKey() const
{
    const int format = m_format->ItemIndex();
    return format >= 0 ? kFormatKeys[static_cast<size_t>(format)] : "";
}

AnsiString TZipFormatGroups::MarkKey() const
{
    return m_mark->ItemIndex() == 1 ? "Y" : "N";
}

// Parentheses keep the cut on the source and the mark outside it. With the mark, First3 on
// FLD("A") gives "〒" + (FLD("A") | LT(1,3)); without it, FLD("A") | LT(1,3).
AnsiString TZipFormatGroups::Macro(const AnsiString& source, bool fieldSource) const
{
    const bool mark = m_mark->ItemIndex() == 1;
    const AnsiString m = mark ? Sjis("\"〒\" + ") : AnsiString();
    const auto part = [&](const char* cut) {
        return mark ? m + "(" + source + " | " + cut + ")" : source + " | " + cut;
    };
    switch (static_cast<TZipFormat>(m_format->ItemIndex())) {
    case TZipFormat::Plain:
        // A source that contains a pipe of its own is put in parentheses after the mark; without
        // the mark m is empty and the source stands alone.
        return mark && !fieldSource ? m + "(" + source + ")" : m + source;
    case TZipFormat::Hyphen:
        // The source appears twice, once for each side of the hyphen. fieldSource changes just the
        // space after the first plus sign.
        return m + "(" + source + " | LT(1,3)) +" + (fieldSource ? " " : "") + "\"-\" + (" + source + " | RT(1,4))";
    case TZipFormat::First3:
        return part("LT(1,3)");
    case TZipFormat::Last4:
        return part("RT(1,4)");
    }
    // Reached when no format is checked (index -1); both Generate methods refuse that case
    // beforehand.
    return {};
}

TZip7MacroWizard::TZip7MacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TMacroWizard(entry, "FORMAT_ZIP7", owner), m_zip(NewWizardCombo(Page(), "Zip7_ZipCombo", true)),
      m_groups(Page(), "Zip7")
{
    TWizardPageGrid grid(Page());
    grid.AddRow(QStringLiteral("郵便番号（７桁）ﾌｨｰﾙﾄﾞ"), m_zip);
    auto* groups = new QHBoxLayout;
    groups->addWidget(m_groups.Format());
    groups->addWidget(m_groups.Mark());
    grid.AddWide(groups);
    HookWizardChanges(*this, {m_zip, m_groups.Format(), m_groups.Mark()});
}

void TZip7MacroWizard::Attach(const TMacroWizardHost& host)
{
    TMacroWizard::Attach(host);
    ListWizardFields(*this, *m_zip, false, 0);
    m_groups.Reset();
    if (!HasSavedSettings())
        return;
    // A saved field that is no longer in the list leaves the box without a choice, and Generate
    // then returns false until one is given.
    SelectEntry(*m_zip, ReadParam("1"));
    m_groups.Restore(ReadParam("2"), ReadParam("3"));
}

// The mark is settled before the base class handles the change, so it sees the final state of both
// groups. While Loading, this step is left to Restore.
void TZip7MacroWizard::Change(QObject* sender)
{
    if (!Loading && sender == m_groups.Format())
        m_groups.FormatChosen();
    TMacroWizard::Change(sender);
}

bool TZip7MacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    const AnsiString zip = TakeComboText(*m_zip);
    // On false, macro and keys are left as the caller passed them.
    if (zip.empty() || m_groups.Format()->ItemIndex() < 0)
        return false;
    macro = m_groups.Macro(FieldCall(zip), true);
    keys = {"1:" + zip, "2:" + m_groups.FormatKey(), "3:" + m_groups.MarkKey()};
    return true;
}

TZip57MacroWizard::TZip57MacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TLeftRightComboMacroWizard(entry, "CONVERT_ZIP5TO7", owner, QStringLiteral("Zip57_FieldNamesCombo"),
                                 QStringLiteral("Zip57_FieldSelectBtn")),
      m_zip(NewWizardCombo(Page(), "Zip57_ZipCombo", true)), m_groups(Page(), "Zip57")
{
    TWizardPageGrid grid(Page());
    grid.AddRow(QStringLiteral("住所フィールド(複数可)"), FieldsCombo(), FieldSelectBtn());
    grid.AddRow(QStringLiteral("郵便番号(５桁)ﾌｨｰﾙﾄﾞ"), m_zip);
    auto* groups = new QHBoxLayout;
    groups->addWidget(m_groups.Format());
    groups->addWidget(m_groups.Mark());
    grid.AddWide(groups);
    HookWizardChanges(*this, {m_zip, m_groups.Format(), m_groups.Mark()});
}

void TZip57MacroWizard::Attach(const TMacroWizardHost& host)
{
    TLeftRightComboMacroWizard::Attach(host);
    // The empty entry comes first and is the default, because the old code is optional here.
    ListWizardFields(*this, *m_zip, true, 0);
    m_groups.Reset();
    if (!HasSavedSettings())
        return;
    SelectEntry(*m_zip, ReadParam("1"));
    // ShowEntry keeps text that is no single entry, which a list of several address fields would
    // be; SelectEntry would drop it.
    ShowEntry(*FieldsCombo(), ReadParam("2"));
    m_groups.Restore(ReadParam("3"), ReadParam("4"));
}

void TZip57MacroWizard::Change(QObject* sender)
{
    if (!Loading && sender == m_groups.Format())
        m_groups.FormatChosen();
    TLeftRightComboMacroWizard::Change(sender);
}

bool TZip57MacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    const AnsiString addresses = TakeComboText(*FieldsCombo());
    const AnsiString zip = TakeComboText(*m_zip);
    if (addresses.empty() || m_groups.Format()->ItemIndex() < 0)
        return false;
    // Addresses are required, but an empty code field becomes an empty string argument: FLD("住所1")
    // | ZIP7("").
    const AnsiString conversion = zip.empty() ? AnsiString("ZIP7(\"\")") : "ZIP7(" + FieldCall(zip) + ")";
    macro = m_groups.Macro(FieldListMacro(addresses, " + ") + " | " + conversion, false);
    // The code field is "1" and the addresses "2", which moves format and mark to "3" and "4", one
    // further than in the seven-digit wizard.
    keys = {"1:" + zip, "2:" + addresses, "3:" + m_groups.FormatKey(), "4:" + m_groups.MarkKey()};
    return true;
}
