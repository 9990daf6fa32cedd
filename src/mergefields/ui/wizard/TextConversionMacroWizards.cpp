/*
 * Builds macros that convert or cut the text of fields: extracting a part, applying a function
 * without arguments, replacing characters, and turning digits into kanji numerals. Each Generate
 * reads its controls, refuses when a needed input is missing, and otherwise writes the macro along
 * with numbered keys; the matching Attach resets the controls and reads the same keys back. The
 * extracting wizard takes one field from the list, while the others take a list of fields and
 * share the combo box and chooser button of their base class.
 */
#include "mergefields/ui/wizard/TextConversionMacroWizards.h"

#include "foundation/JapaneseText.h"
#include "foundation/ui/MySpinEdit.h"
#include "foundation/ui/MyVirtualComboBox.h"
#include "mergefields/ui/wizard/WizardPageControls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace {

// The upper limit of both the position and the length; the lower limit is 1, so neither can be
// zero.
constexpr int32_t kMaxDigits = 999999999;

} // namespace

TExpCharMacroWizard::TExpCharMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TMacroWizard(entry, "EXP_CHAR", owner), m_field(NewWizardCombo(Page(), "Exp_Fields", true)),
      m_from(new TWizardRadioGroup(Page(), "Exp_TopOrLast", QStringLiteral("抽出する位置"),
                                   {QStringLiteral("先頭から"), QStringLiteral("終わりから")}, 2)),
      m_position(NewWizardSpin(Page(), "Exp_Pos", 1, kMaxDigits)),
      m_length(NewWizardSpin(Page(), "Exp_Length", 1, kMaxDigits))
{
    // The grid helper is needed only while the page is being laid out, so it is local; the
    // controls themselves stay on the page.
    TWizardPageGrid grid(Page());
    grid.AddRow(QStringLiteral("文字を抽出するﾌｨｰﾙﾄﾞ"), m_field);
    grid.AddWide(m_from);
    auto* position = new QHBoxLayout;
    position->addWidget(m_position);
    position->addWidget(new QLabel(QStringLiteral("桁目から"), Page()));
    position->addStretch();
    grid.AddWide(position);
    grid.AddRow(QStringLiteral("抽出する桁数"), m_length, new QLabel(QStringLiteral("桁"), Page()));
    HookWizardChanges(*this, {m_field, m_from, m_position, m_length});
}

void TExpCharMacroWizard::Attach(const TMacroWizardHost& host)
{
    TMacroWizard::Attach(host);
    ListWizardFields(*this, *m_field, false, -1);
    // The page is reused from one attach to the next, so the controls are set to defaults before
    // saved settings are considered; otherwise the previous host's values would remain.
    m_from->SetItemIndex(0);
    m_position->SetValue(1);
    m_length->SetValue(1);
    if (!HasSavedSettings())
        return;
    SelectEntry(*m_field, ReadParam("1"));
    const AnsiString from = ReadParam("2");
    // Any other value leaves the default, counting from the beginning.
    if (from == "LT" || from == "RT")
        m_from->SetItemIndex(from == "LT" ? 0 : 1);
    int32_t number = 0;
    // Position and length are read independently: if one is no number, it keeps its default of 1
    // and the other is still restored.
    if (ReadWizardInteger(ReadParam("3"), number))
        m_position->SetValue(number);
    if (ReadWizardInteger(ReadParam("4"), number))
        m_length->SetValue(number);
}

// Cuts by position and length, which are written as bare numbers, not as quoted literals. For the
// field 住所, counted from the end, position 1 and length 3, the macro is FLD( "住所" )|RT( 1 , 3 ).
bool TExpCharMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    if (ChosenEntry(*m_field) < 0)
        return false;
    const AnsiString field = TakeComboText(*m_field);
    const AnsiString cut = m_from->ItemIndex() == 1 ? "RT" : "LT";
    const AnsiString position = std::to_string(m_position->Value());
    const AnsiString length = std::to_string(m_length->Value());
    macro = SpacedFieldCall(field) + "|" + cut + "( " + position + " , " + length + " )";
    keys = {"1:" + field, "2:" + cut, "3:" + position, "4:" + length};
    return true;
}

// The frame for wizards that differ only in id, object names, caption and the function applied. A
// prefix of "HanToZen" names the controls "HanToZen_Fields" and "HanToZen_SelBtn".
TFieldsFunctionMacroWizard::TFieldsFunctionMacroWizard(const TMacroWizardEntry& entry, QWidget* owner, const char* id,
                                                       const char* prefix, const QString& caption,
                                                       const char* function)
    : TLeftRightComboMacroWizard(entry, id, owner, QString::fromLatin1(prefix) + QStringLiteral("_Fields"),
                                 QString::fromLatin1(prefix) + QStringLiteral("_SelBtn")),
      m_function(function)
{
    TWizardPageGrid grid(Page());
    grid.AddRow(caption, FieldsCombo(), FieldSelectBtn());
}

void TFieldsFunctionMacroWizard::Attach(const TMacroWizardHost& host)
{
    TLeftRightComboMacroWizard::Attach(host);
    // The base's Attach comes first because it takes over the host whose parameters are read here.
    if (HasSavedSettings())
        ShowEntry(*FieldsCombo(), ReadParam("1"));
}

bool TFieldsFunctionMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    const AnsiString names = TakeComboText(*FieldsCombo());
    if (names.empty())
        return false;
    // The function text is appended as it was given to the constructor, so it must bring its own
    // parentheses, as in "ZEN()".
    macro = FieldListMacro(names) + " | " + m_function;
    keys = {"1:" + names};
    return true;
}

// Supplies only the texts that set it apart; showing, restoring and writing are all done by the
// base.
THanToZenMacroWizard::THanToZenMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TFieldsFunctionMacroWizard(entry, owner, "HAN_TO_ZEN", "HanToZen", QStringLiteral("全角に変換するﾌｨｰﾙﾄﾞ(複数可)"),
                                 "ZEN()")
{
}

// Differs from the full-width wizard only in its id, names, caption and the function AAT().
TAATStringMacroWizard::TAATStringMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TFieldsFunctionMacroWizard(entry, owner, "AAT_STRING", "AAT", QStringLiteral("都道府県名を除去するﾌｨｰﾙﾄﾞ(複数可)"),
                                 "AAT()")
{
}

TReplaceCharMacroWizard::TReplaceCharMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TLeftRightComboMacroWizard(entry, "REPLACE_CHAR", owner, QStringLiteral("Replace_Fields"),
                                 QStringLiteral("Replace_SelBtn")),
      m_before(NewWizardEdit(Page(), "Replace_Before")), m_after(NewWizardEdit(Page(), "Replace_After"))
{
    TWizardPageGrid grid(Page());
    grid.AddRow(QStringLiteral("文字の置き換えをするﾌｨｰﾙﾄﾞ(複数可)"), FieldsCombo(), FieldSelectBtn());
    grid.AddRow(QStringLiteral("置き換え前の文字群"), m_before);
    grid.AddRow(QStringLiteral("置き換え後の文字群"), m_after);
    // Only the two edits made here are hooked by this constructor.
    HookWizardChanges(*this, {m_before, m_after});
}

void TReplaceCharMacroWizard::Attach(const TMacroWizardHost& host)
{
    TLeftRightComboMacroWizard::Attach(host);
    // Both edits are emptied even when settings follow, since they may still hold text from an
    // earlier attach.
    m_before->clear();
    m_after->clear();
    if (!HasSavedSettings())
        return;
    ShowEntry(*FieldsCombo(), ReadParam("1"));
    m_before->setText(SjisToQString(ReadParam("2")));
    m_after->setText(SjisToQString(ReadParam("3")));
}

// Needs at least one field and two non-empty texts of equal DbcsLength, because the characters are
// paired by position. Replacing "ab" with "xy" is accepted and ends in REP( "ab" , "xy" ), whereas
// "ab" with "x" gives no macro.
bool TReplaceCharMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    const AnsiString names = TakeComboText(*FieldsCombo());
    const AnsiString before = TakeEditText(*m_before);
    const AnsiString after = TakeEditText(*m_after);
    // REP replaces character by character.
    if (names.empty() || before.empty() || after.empty() || DbcsLength(before) != DbcsLength(after))
        return false;
    macro = FieldListMacro(names) + " | REP( " + MacroLiteral(before) + " , " + MacroLiteral(after) + " )";
    keys = {"1:" + names, "2:" + before, "3:" + after};
    return true;
}

// The choice of hyphen replacement is a fixed list; its order is tied to the table in Generate and
// to the index saved as key 2, so entries can't be moved without changing what saved settings
// mean.
TToZenNumMacroWizard::TToZenNumMacroWizard(const TMacroWizardEntry& entry, QWidget* owner)
    : TLeftRightComboMacroWizard(entry, "TO_ZEN_NUM", owner, QStringLiteral("ToZenNum_Fields"),
                                 QStringLiteral("ToZenNum_SelBtn")),
      m_hyphen(NewWizardCombo(Page(), "ToZenNum_RepChar", false,
                              {QStringLiteral("置き換えない"), QStringLiteral("縦書き用に「｜」に置き換える"), QStringLiteral("「の」に置き換える")}))
{
    TWizardPageGrid grid(Page());
    grid.AddRow(QStringLiteral("数字を漢数字に変換するﾌｨｰﾙﾄﾞ(複数可)"), FieldsCombo(), FieldSelectBtn());
    grid.AddRow(QStringLiteral("[「－」（番地の区切り記号）の置き換え文字"), m_hyphen);
    HookWizardChanges(*this, {m_hyphen});
}

void TToZenNumMacroWizard::Attach(const TMacroWizardHost& host)
{
    TLeftRightComboMacroWizard::Attach(host);
    m_hyphen->SetItemIndex(0);
    if (!HasSavedSettings())
        return;
    ShowEntry(*FieldsCombo(), ReadParam("1"));
    int32_t entry = 0;
    // A saved index outside the list selects nothing, and Generate then refuses until the user
    // chooses an entry. A key that is no number leaves the first entry.
    if (ReadWizardInteger(ReadParam("2"), entry))
        m_hyphen->SetItemIndex(entry >= 0 && entry < m_hyphen->Items().size() ? entry : -1);
}

bool TToZenNumMacroWizard::Generate(AnsiString& macro, TStrings& keys) const
{
    // The full-width hyphen-minus stands upright in vertical text, where the caption's "｜" is meant.
    static const std::array<const char*, 3> replacements = {"", "－", "の"};
    // The chosen entry indexes the table above, so the table must have one replacement for each
    // entry of the combo box; three are listed in both.
    const AnsiString names = TakeComboText(*FieldsCombo());
    const int entry = m_hyphen->ItemIndex();
    if (names.empty() || entry < 0)
        return false;
    // The replacement is converted to the macro's Shift-JIS before being joined in. The first
    // entry gives an empty argument, the third gives ZNUM( "の").
    macro = FieldListMacro(names) + " | ZNUM( \"" + Sjis(replacements[static_cast<size_t>(entry)]) + "\")";
    // Saves the entry's index, not the character, so the third entry is kept as "2:2" and Attach
    // can select it directly.
    keys = {"1:" + names, "2:" + std::to_string(entry)};
    return true;
}
