/*
 * Builds macro texts that join fields with one another and with fixed text: full names, addresses,
 * fields with text before and after, and fields with text between them. On each page Attach first
 * sets the defaults and then restores saved settings by id. Generate takes the controls' texts,
 * refuses a page that lacks its required input, and otherwise returns the macro and the "id:value"
 * keys that Attach will read. The ids and their meaning must therefore stay the same in both
 * methods of a page.
 */
#include "mergefields/ui/wizard/ConcatMacroWizards.h"

#include "foundation/CsvUtils.h"
#include "foundation/ui/MyVirtualComboBox.h"
#include "mergefields/ui/wizard/WizardPageControls.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Each after a full-width blank.
const QStringList kHonorifics = {QString(), QStringLiteral("　様"), QStringLiteral("　御中"), QStringLiteral("　殿"),
                                 QStringLiteral("　先生"), QStringLiteral("　君")};

// What goes between the two names, by BetweenCombo's entry.
AnsiString NameSeparator(int entry)
{
    // The piece brings its own leading " + ", and the caller adds the one that follows. Entry 0
    // ("なし") and no selection (-1) both give nothing, so the names meet directly.
    switch (entry) {
    case 1:
        return " + \" \"";
    case 2:
        return Sjis(" + \"　\"");
    default:
        return {};
    }
}

} // namespace

TConcatNameMacroWizard::TConcatNameMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TMacroWizard(entry, "CONCAT_NAME", owner), m_family(NewWizardCombo(Page(), "ConcatName_FamilyCombo", true)),
      m_given(NewWizardCombo(Page(), "ConcatName_NameCombo", true)),
      m_between(NewWizardCombo(Page(), "ConcatName_BetweenCombo", false,
                               {QStringLiteral("なし"), QStringLiteral("空白(半角)"), QStringLiteral("空白(全角)")})),
      m_honorific(NewWizardCombo(Page(), "ConcatName_SuccCombo", true, kHonorifics))
{
    TWizardPageGrid grid(Page());
    grid.AddRow(QStringLiteral("姓フィールド"), m_family);
    grid.AddRow(QStringLiteral("名フィールド"), m_given);
    grid.AddRow(QStringLiteral("姓・名の間"), m_between);
    grid.AddRow(QStringLiteral("敬称"), m_honorific);
    // All four controls are hooked, because each of them affects the macro or its keys.
    HookWizardChanges(*this, {m_family, m_given, m_between, m_honorific});
}

void TConcatNameMacroWizard::Attach(const TMacroWizardHost& host)
{
    TMacroWizard::Attach(host);
    ListWizardFields(*this, *m_family, false, -1);
    ListWizardFields(*this, *m_given, false, -1);
    // Defaults for a fresh page: nothing between the names and the blank honorific. They are set
    // before the check for saved settings, so they hold when there are none.
    m_between->SetItemIndex(0);
    m_honorific->SetItemIndex(0);
    if (!HasSavedSettings())
        return;
    SelectEntry(*m_family, ReadParam("1"));
    SelectEntry(*m_given, ReadParam("2"));
    // The separator is restored by its caption, as Generate saved it, so rewording a caption would
    // keep older settings from matching.
    SelectEntry(*m_between, ReadParam("3"));
    ShowEntry(*m_honorific, ReadParam("4"));
}

bool TConcatNameMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    const AnsiString family = TakeComboText(*m_family);
    const AnsiString given = TakeComboText(*m_given);
    const AnsiString between = TakeComboText(*m_between);
    const AnsiString honorific = TakeComboText(*m_honorific);
    // Both names are required; the check comes before macro and keys are written, so a refusal
    // leaves them as they were.
    if (family.empty() || given.empty())
        return false;
    // Fields "姓" and "名" with entry 1 give FLD("姓") + " " + FLD("名"). The separator comes from the
    // entry's number, while the key below stores its caption.
    macro = FieldCall(family) + NameSeparator(m_between->ItemIndex()) + " + " + FieldCall(given);
    // The blank entry adds nothing. The listed honorifics carry their own full-width blank, so
    // none is put in here.
    if (!honorific.empty())
        macro += " + " + QuoteCsvField(honorific);
    keys = {"1:" + family, "2:" + given, "3:" + between, "4:" + honorific};
    return true;
}

TConcatAddrMacroWizard::TConcatAddrMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TLeftRightMacroWizard(entry, "CONCAT_ADDRESS", owner, QStringLiteral("ConcatAddr_FieldNamesEdit"),
                            QStringLiteral("ConcatAddr_FieldSelectBtn")),
      m_oneLine(new QRadioButton(QStringLiteral("一行にする"), Page())),
      m_lineEach(new QRadioButton(QStringLiteral("ﾌｨｰﾙﾄﾞごとに行を分ける"), Page()))
{
    m_oneLine->setObjectName(QStringLiteral("ConcatAddr_Oneline"));
    m_lineEach->setObjectName(QStringLiteral("ConcatAddr_MultipleLines"));
    TWizardPageGrid grid(Page());
    grid.AddRow(QStringLiteral("住所フィールド(複数)"), FieldsEdit(), FieldSelectBtn());
    auto* lines = new QHBoxLayout;
    lines->addWidget(m_oneLine);
    lines->addWidget(m_lineEach);
    lines->addStretch();
    grid.AddWide(lines);
    // The field edit and its chooser come from the base class; these two buttons are the page's
    // own controls.
    HookWizardChanges(*this, {m_oneLine, m_lineEach});
}

void TConcatAddrMacroWizard::Attach(const TMacroWizardHost& host)
{
    TLeftRightMacroWizard::Attach(host);
    // One line is the default, and choosing it also clears the other button while the two are
    // auto-exclusive.
    m_oneLine->setChecked(true);
    if (!HasSavedSettings())
        return;
    FieldsEdit()->setText(SjisToQString(ReadParam("1")));
    // Each button shows whether the value is its own, so another value checks neither.
    const AnsiString join = ReadParam("2");
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so setChecked(false)
    // below would have no effect on it. Exclusiveness is off for both buttons while the saved
    // state is set.
    m_oneLine->setAutoExclusive(false);
    m_lineEach->setAutoExclusive(false);
    m_oneLine->setChecked(join == "+");
    m_lineEach->setChecked(join == "&");
    // Switched on again so that the user's clicks go back to excluding each other.
    m_oneLine->setAutoExclusive(true);
    m_lineEach->setAutoExclusive(true);
}

bool TConcatAddrMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    const AnsiString names = TakeEditText(*FieldsEdit());
    if (names.empty())
        return false;
    // "+" keeps the fields on one line and "&" gives each its own. Only the first button is asked,
    // so with neither checked the join is "&".
    const AnsiString join = m_oneLine->isChecked() ? "+" : "&";
    macro = FieldListMacro(names, join);
    keys = {"1:" + names, "2:" + join};
    return true;
}

TPrecSuccMacroWizard::TPrecSuccMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TLeftRightComboMacroWizard(entry, "PREC_SUCC_STR", owner, QStringLiteral("PrecSucc_FieldNamesCombo"),
                                 QStringLiteral("PrecSucc_FieldSelectBtn")),
      m_before(NewWizardCombo(Page(), "PrecSucc_PrecCombo", true,
                              {QString(), QStringLiteral("\\"), QStringLiteral("￥")})),
      m_after(NewWizardCombo(Page(), "PrecSucc_SuccCombo", true, kHonorifics))
{
    // The page's own boxes are laid out below the field row, whose two controls the base class has
    // made.
    TWizardPageGrid grid(Page());
    grid.AddRow(QStringLiteral("フィールド(複数可)"), FieldsCombo(), FieldSelectBtn());
    grid.AddRow(QStringLiteral("前に付加する文字"), m_before);
    grid.AddRow(QStringLiteral("後に付加する文字"), m_after);
    HookWizardChanges(*this, {m_before, m_after});
}

void TPrecSuccMacroWizard::Attach(const TMacroWizardHost& host)
{
    TLeftRightComboMacroWizard::Attach(host);
    // Entry 0 is blank in both lists, so a fresh page adds no text before or after.
    m_before->SetItemIndex(0);
    m_after->SetItemIndex(0);
    if (!HasSavedSettings())
        return;
    ShowEntry(*FieldsCombo(), ReadParam("1"));
    ShowEntry(*m_before, ReadParam("2"));
    ShowEntry(*m_after, ReadParam("3"));
}

bool TPrecSuccMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    const AnsiString names = TakeComboText(*FieldsCombo());
    const AnsiString before = TakeComboText(*m_before);
    const AnsiString after = TakeComboText(*m_after);
    // The fields are required, the texts around them are not. Nothing has been written to macro or
    // keys at this point.
    if (names.empty())
        return false;
    // The macro is built by appending, so whatever the caller's string held must go first.
    macro.clear();
    if (!before.empty())
        macro = QuoteCsvField(before) + "+";
    macro += FieldListMacro(names, " +");
    if (!after.empty())
        macro += "+" + QuoteCsvField(after);
    keys = {"1:" + names, "2:" + before, "3:" + after};
    return true;
}

TInsertStrMacroWizard::TInsertStrMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TMacroWizard(entry, "INSERT_STR", owner)
{
    // The blank text stands at both ends of the list, so entries 0 and 5 read alike. Made once and
    // shared by every row's box.
    static const QStringList texts = {QString(),         QStringLiteral("-"), QStringLiteral("－"),
                                      QStringLiteral("("), QStringLiteral(")"), QString()};
    TWizardPageGrid grid(Page());
    std::vector<QWidget*> controls;
    for (size_t k = 0; k < RowCount; ++k) {
        const std::string row = std::to_string(k + 1);
        QLineEdit* fields = NewWizardEdit(Page(), ("Insert_Edit" + row).c_str());
        QPushButton* chooser = NewFieldSelectButton(Page(), QString::fromStdString("Insert_SelBtn" + row));
        m_fields[k] = fields;
        m_texts[k] = NewWizardCombo(Page(), ("Insert_InsCombo" + row).c_str(), true, texts);
        // The edit is captured by value as a pointer, since the handlers are called after the loop
        // has ended.
        AddFieldChooser(
            chooser, [fields] { return fields->text(); }, [fields](const QString& text) { fields->setText(text); });
        grid.AddRow(QStringLiteral("フィールド(複数可)"), fields, chooser);
        grid.AddRow(QStringLiteral("中間の文字"), m_texts[k]);
        controls.push_back(fields);
        controls.push_back(m_texts[k]);
    }
    // Hooked once for all rows, after the loop has collected their controls.
    HookWizardChanges(*this, controls);
}

void TInsertStrMacroWizard::Attach(const TMacroWizardHost& host)
{
    TMacroWizard::Attach(host);
    for (size_t k = 0; k < RowCount; ++k) {
        m_fields[k]->clear();
        // No entry is chosen and the text is then emptied, so a fresh row is blank without picking
        // either of the two blank entries.
        m_texts[k]->SetItemIndex(-1);
        m_texts[k]->SetText(QString());
    }
    if (!HasSavedSettings())
        return;
    for (size_t k = 0; k < RowCount; ++k) {
        const std::string row = std::to_string(k + 1);
        m_fields[k]->setText(SjisToQString(ReadParam("F" + row)));
        ShowEntry(*m_texts[k], ReadParam("I" + row));
    }
}

bool TInsertStrMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    // Every control is read once up front, because the macro goes row by row while the keys need
    // all fields first and then all texts.
    std::array<AnsiString, RowCount> fields, texts;
    for (size_t k = 0; k < RowCount; ++k) {
        fields[k] = TakeEditText(*m_fields[k]);
        texts[k] = TakeComboText(*m_texts[k]);
    }
    macro.clear();
    // Each row gives its fields and then its text: fields "A", text "-", and fields "B" in the
    // next row give the pieces for A, "-" and B in that order. Empty parts are skipped, so rows
    // may be left blank anywhere.
    for (size_t k = 0; k < RowCount; ++k) {
        if (!fields[k].empty())
            AppendMacroPiece(macro, FieldListMacro(fields[k]));
        if (!texts[k].empty())
            AppendMacroPiece(macro, MacroLiteral(texts[k]));
    }
    // A text without any field is enough to pass. When everything is blank, macro comes back empty
    // but keys is not touched.
    if (macro.empty())
        return false;
    keys.clear();
    for (size_t k = 0; k < RowCount; ++k)
        keys.push_back("F" + std::to_string(k + 1) + ":" + fields[k]);
    for (size_t k = 0; k < RowCount; ++k)
        keys.push_back("I" + std::to_string(k + 1) + ":" + texts[k]);
    return true;
}
