/*
 * Tests the dialogs that edit and rename a field of a data sheet, and the functions that read and
 * build its format text. Each fixture test gets a fresh four-field sheet and a recorder for
 * message boxes. Some tests build a dialog directly on the sheet and drive its controls, reading
 * the result from the dialog's own field. Others go through the editing functions, where a
 * prepared answer must exist before the call, because it acts while the modal dialog runs; they
 * then check the sheet itself and its Modified value.
 */
#include "foundation/ui/ControlTestSupport.h"
#include "foundation/ui/GroupButton.h"
#include "foundation/ui/MyRadioGroup.h"
#include "mergedata/DataSheet.h"
#include "mergedata/ui/ChangeFieldNameDlg.h"
#include "mergedata/ui/FieldDisplaySpec.h"
#include "mergedata/ui/FieldPropDlg.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"

#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using TPage = TFieldPropDlg::TPage;

// Tests address the fields by position: 0 text, 1 number, 2 date, 3 image. Adding or reordering
// fields here shifts the indexes and the used names they rely on.
std::unique_ptr<TDataSheet> MakeSheet()
{
    auto sheet = std::make_unique<TDataSheet>();
    const auto add = [&sheet](const char* name, uint8_t kind, const char* spec) {
        auto def = std::make_unique<TDataSheetFieldDef>();
        def->Name = Sjis(name);
        def->Kind = kind;
        def->DisplayFormat = Sjis(spec);
        def->InputMode = 1;
        sheet->AddField(std::move(def));
    };
    // The four parts, split by \r, are the text before, the text after, the text for an empty
    // value and the texts to remove: nothing, 様, なし, then 〒 and -.
    add("氏名", dfkText, "\"\"\r\"様\"\r\"なし\"\r\"〒\" \"-\"");
    // Six parts split by \r: comma grouping, 2 decimals, negative form 1, ゼロ for zero, ￥ before
    // and 円 after the number.
    add("金額", dfkNumber, "<COMMA>\r2\r1\rゼロ\r￥\r円");
    add("日付", dfkDate, "yyyy/mm/dd");
    add("画像", dfkImage, "");
    sheet->AppendNewRecord();
    sheet->AppendNewRecord();
    // Cleared after the fields and records are in, so that a later value other than 0 comes from
    // the dialog under test.
    sheet->Modified = 0;
    return sheet;
}

// 2010-07-30 10:20:30, a Friday.
TDateTime Moment()
{
    TDateTime moment = 0;
    EncodeDateTime({2010, 7, 30, 10, 20, 30}, moment);
    return moment;
}

std::vector<bool> EnabledOptions(const TFieldPropDlg& dialog)
{
    std::vector<bool> enabled;
    for (int k = 0; k < TFieldPropDlg::OptionCount; ++k)
        enabled.push_back(dialog.OptionButton(k)->isEnabled());
    return enabled;
}

// The item is the button's position in the group, not the field kind: dfkDate sits at item 3, for
// example. A position outside the group throws from at instead of clicking nothing.
void ClickKind(TFieldPropDlg& dialog, int item)
{
    dialog.KindGroup()->Buttons().at(static_cast<size_t>(item))->click();
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class FieldDialogsTest : public ::testing::Test {
protected:
    std::unique_ptr<TDataSheet> m_sheet = MakeSheet();
    TRecordedBoxes m_boxes;
};

TEST_F(FieldDialogsTest, ShowsTheFieldOnThePageOfItsKind)
{
    struct TCase {
        int Field;
        int KindItem;
        TPage Page;
        std::vector<bool> Options;
    };
    // The image field has no button among the kinds, hence item -1, no page, and just the first
    // option left to choose.
    const TCase cases[] = {
        {0, 0, TPage::Text, {true, true, true, true, false, true}},
        {1, 1, TPage::Number, {true, false, false, true, false, false}},
        {2, 3, TPage::DateTime, {true, false, false, true, true, false}},
        {3, -1, TPage::None, {true, false, false, false, false, false}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        TFieldPropDlg dialog(*m_sheet, c.Field, Moment());
        EXPECT_EQ(dialog.windowTitle(), Text("項目の詳細設定"));
        EXPECT_EQ(dialog.NameEdit()->text(), SjisToQString(m_sheet->FieldDefs().GetFieldDef(c.Field).Name));
        EXPECT_EQ(dialog.KindGroup()->ItemIndex(), c.KindItem);
        EXPECT_EQ(dialog.Page(), c.Page);
        EXPECT_EQ(EnabledOptions(dialog), c.Options);
        EXPECT_EQ(dialog.InputModeGroup()->ItemIndex(), 1);
        EXPECT_EQ(dialog.FormatGroup()->isEnabled() && dialog.DefaultEdit()->isEnabled(), c.KindItem >= 0);
    }
}

TEST_F(FieldDialogsTest, ChangingTheKindClearsTheFormatAndResetsOptionAndInputMode)
{
    struct TCase {
        int Item;
        uint8_t Kind;
        TPage Page;
        uint8_t InputMode;
        const char* Spec;
        std::vector<bool> Options;
    };
    // A new number format is written out as six parts, with no comma, 0 decimals, negative form 0,
    // the SHOW mark for zero and no texts around it; the other kinds start from an empty format.
    // Input mode becomes 4 except for the memo kind, which gets 1.
    const TCase cases[] = {
        {1, dfkNumber, TPage::Number, 4, "\r0\r0\r<SHOW>\r\r", {true, false, false, true, false, false}},
        {2, dfkDateTime, TPage::DateTime, 4, "", {true, false, false, true, true, false}},
        {3, dfkDate, TPage::DateTime, 4, "", {true, false, false, true, true, false}},
        {4, dfkTime, TPage::DateTime, 4, "", {true, false, false, true, true, false}},
        {5, dfkMemo, TPage::Text, 1, "", {true, true, true, true, false, true}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        TFieldPropDlg dialog(*m_sheet, 0, Moment());
        dialog.OptionButton(dfoPostalCode)->click();
        dialog.InputModeGroup()->Buttons().at(3)->click();
        dialog.DefaultEdit()->setText(Text("既定"));
        // Confirms that the field really left its starting state; otherwise the resets checked
        // after the kind change could pass without having happened.
        ASSERT_EQ(dialog.Field().Option, dfoPostalCode);
        ASSERT_EQ(dialog.Field().InputMode, 3);

        ClickKind(dialog, c.Item);
        EXPECT_EQ(dialog.Field().Kind, c.Kind);
        EXPECT_EQ(dialog.Page(), c.Page);
        EXPECT_EQ(dialog.Field().DisplayFormat, c.Spec);
        EXPECT_EQ(dialog.Field().DefaultValue, "");
        EXPECT_EQ(dialog.DefaultEdit()->text(), "");
        EXPECT_EQ(dialog.Field().InputMode, c.InputMode);
        EXPECT_EQ(dialog.InputModeGroup()->ItemIndex(), c.InputMode);
        EXPECT_EQ(dialog.Field().Option, dfoNone);
        EXPECT_TRUE(dialog.OptionButton(dfoNone)->isChecked());
        EXPECT_EQ(EnabledOptions(dialog), c.Options);
    }
}

// Field 1 is already a number, which is item 1. Were the click treated as a change, the format
// would fall back to the bare number default and the comma, currency texts and ゼロ would be lost.
TEST_F(FieldDialogsTest, ChoosingTheCurrentKindAgainKeepsTheField)
{
    TFieldPropDlg dialog(*m_sheet, 1, Moment());
    ClickKind(dialog, 1);
    EXPECT_EQ(dialog.Field().DisplayFormat, Sjis("<COMMA>\r2\r1\rゼロ\r￥\r円"));
    EXPECT_EQ(dialog.Field().InputMode, 1);
}

TEST_F(FieldDialogsTest, OnlyTheSelectedOptionsSettingButtonIsEnabled)
{
    TFieldPropDlg dialog(*m_sheet, 0, Moment());
    dialog.OptionButton(dfoSerialNumber)->click();
    EXPECT_EQ(dialog.Field().Option, dfoSerialNumber);
    for (int k = 0; k < TFieldPropDlg::OptionCount; ++k)
        EXPECT_EQ(dialog.OptionSettingButton(k)->isEnabled(), k == dfoSerialNumber) << k;
    EXPECT_EQ(dialog.OptionSettingButton(dfoSerialNumber)->text(), Text("設定.."));
    EXPECT_TRUE(dialog.OptionButton(dfoFurigana)->text().endsWith(Text("・・")));
}

TEST_F(FieldDialogsTest, DateKindsOfferTheirRowsOfTheFormatTable)
{
    struct TCase {
        int Item;
        const char* Label;
        int Rows;
        int Row;
        const char* Shown;
        const char* Format;
    };
    // Each shown text is the label, a space and the moment in that row's format: 10:20:30 under
    // hh:nn AM/PM reads 時刻 10:20 AM, its seconds dropped.
    const TCase cases[] = {
        {3, "日付", 14, 6, "日付 2010/07/30", "yyyy/mm/dd"},
        {3, "日付", 14, 5, "日付 2010年7月30日", "yyyy\"年\"m\"月\"d\"日\""},
        {4, "時刻", 8, 2, "時刻 10:20:30", "hh:nn:ss"},
        {4, "時刻", 8, 7, "時刻 10:20 AM", "hh:nn AM/PM"},
        {2, "日時", 10, 5, "日時 2010/07/30 10:20:30", "yyyy/mm/dd hh:nn:ss"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Shown);
        TFieldPropDlg dialog(*m_sheet, 0, Moment());
        ClickKind(dialog, c.Item);
        QListWidget* list = dialog.FormatList();
        ASSERT_EQ(list->count(), c.Rows);
        for (int row = 0; row < list->count(); ++row)
            EXPECT_TRUE(list->item(row)->text().startsWith(Text(c.Label) + QLatin1Char(' '))) << row;
        // Changing the kind emptied the format, so no row matches yet.
        EXPECT_EQ(list->currentRow(), -1);
        EXPECT_EQ(list->item(c.Row)->text(), Text(c.Shown));
        list->setCurrentRow(c.Row);
        EXPECT_EQ(dialog.Field().DisplayFormat, Sjis(c.Format));
        EXPECT_EQ(dialog.FormatEdit()->text(), Text(c.Format));
    }
}

TEST_F(FieldDialogsTest, TheStoredDateFormatSelectsItsRowAndTheEditSetsIt)
{
    TFieldPropDlg dialog(*m_sheet, 2, Moment());
    EXPECT_EQ(dialog.FormatList()->currentRow(), 6);
    EXPECT_EQ(dialog.FormatEdit()->text(), Text("yyyy/mm/dd"));
    dialog.FormatEdit()->clear();
    TypeText(dialog.FormatEdit(), Text("yy.m"));
    EXPECT_EQ(dialog.Field().DisplayFormat, "yy.m");
}

TEST_F(FieldDialogsTest, NumberPageShowsAndRebuildsTheFormat)
{
    TFieldPropDlg dialog(*m_sheet, 1, Moment());
    EXPECT_TRUE(dialog.CommaCheck()->isChecked());
    EXPECT_EQ(dialog.DecimalsSpin()->value(), 2);
    EXPECT_EQ(dialog.NegativeCombo()->currentIndex(), 1);
    EXPECT_EQ(dialog.ZeroCombo()->currentIndex(), 2);
    EXPECT_EQ(dialog.NumberBeforeCombo()->currentText(), Text("￥"));
    EXPECT_EQ(dialog.NumberAfterCombo()->currentText(), Text("円"));
    // The negative forms are shown as samples formatted with the current settings, here comma and
    // two decimals, so they change when those settings do.
    const QStringList samples = {Text("-1,234.57"), Text("(1,234.57)"), Text("△1,234.57"), Text("▲1,234.57")};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(dialog.NegativeCombo()->itemText(k), samples[k]) << k;

    struct TStep {
        std::function<void()> Act;
        const char* Spec;
    };
    // The steps act on one dialog and add up, so their order matters and each expected text
    // carries the earlier changes. Without the comma the first part is empty but its \r stays. For
    // zero, item 0 writes the SHOW mark, item 1 an empty part, and typed text goes in as it is.
    const TStep steps[] = {
        {[&] { dialog.CommaCheck()->setChecked(false); }, "\r2\r1\rゼロ\r￥\r円"},
        {[&] { dialog.DecimalsSpin()->setValue(0); }, "\r0\r1\rゼロ\r￥\r円"},
        {[&] { dialog.NegativeCombo()->setCurrentIndex(3); }, "\r0\r3\rゼロ\r￥\r円"},
        {[&] { dialog.ZeroCombo()->setCurrentIndex(0); }, "\r0\r3\r<SHOW>\r￥\r円"},
        {[&] { dialog.ZeroCombo()->setCurrentIndex(1); }, "\r0\r3\r\r￥\r円"},
        {[&] { dialog.ZeroCombo()->setEditText(Text("無し")); }, "\r0\r3\r無し\r￥\r円"},
        {[&] { dialog.NumberBeforeCombo()->setCurrentIndex(4); }, "\r0\r3\r無し\r＄\r円"},
        {[&] { dialog.NumberAfterCombo()->setEditText(Text("個")); }, "\r0\r3\r無し\r＄\r個"},
    };
    for (const TStep& step : steps) {
        step.Act();
        EXPECT_EQ(SjisToQString(dialog.Field().DisplayFormat), Text(step.Spec));
    }
    EXPECT_EQ(dialog.NegativeCombo()->currentIndex(), 3);
    // With the comma off and 0 decimals, the sample that read 1,234.57 is now rounded to 1235, and
    // refreshing the items has not lost the selected form.
    EXPECT_EQ(dialog.NegativeCombo()->itemText(3), Text("▲1235"));
}

TEST_F(FieldDialogsTest, TextPageShowsAndRebuildsTheFormat)
{
    TFieldPropDlg dialog(*m_sheet, 0, Moment());
    EXPECT_EQ(dialog.TextCombo(0)->currentIndex(), 0);
    EXPECT_EQ(dialog.TextCombo(1)->currentIndex(), 1);
    EXPECT_EQ(dialog.TextCombo(2)->currentIndex(), 2);
    EXPECT_EQ(dialog.TextCombo(3)->currentIndex(), 2);
    // The raw string needs its own delimiter because the text itself contains a closing
    // parenthesis followed by a quote.
    EXPECT_EQ(dialog.TextCombo(3)->itemText(6), Text(R"~("=T("" "")")~"));

    dialog.TextCombo(0)->setCurrentIndex(1);
    EXPECT_EQ(SjisToQString(dialog.Field().DisplayFormat), Text("\"〒\"\r\"様\"\r\"なし\"\r\"〒\" \"-\""));
    dialog.TextCombo(1)->setCurrentIndex(0);
    // The user types the text without quotes and the dialog adds them, as the reader accepts only
    // quoted parts; item 0 of the combo before it leaves its part empty.
    dialog.TextCombo(2)->setEditText(Text("未記入"));
    dialog.TextCombo(3)->setCurrentIndex(5);
    EXPECT_EQ(SjisToQString(dialog.Field().DisplayFormat), Text("\"〒\"\r\r\"未記入\"\r\"様\" \"御中\" \"殿\""));
}

TEST(FieldDisplaySpecTest, TextFormatsReadOnlyWithQuotedTexts)
{
    // Blanks outside the quotes are skipped, while the full-width space inside them belongs to the
    // text. The removal part alone keeps its quotes; it can hold several quoted texts side by
    // side.
    const TTextSpecParts parts = ReadTextSpec(Sjis("\"No.\"\r\r \"　様\" \r\"-\""));
    EXPECT_EQ(parts.Before, "No.");
    EXPECT_EQ(parts.After, "");
    EXPECT_EQ(parts.Empty, Sjis("　様"));
    EXPECT_EQ(parts.Removal, "\"-\"");
    EXPECT_EQ(ReadTextSpec("").Before, "");
    // The unquoted text sits in the first part of the first format and in the third part of the
    // other two; the last one also has fewer than four parts.
    for (const char* spec : {"No.\r\r\r", "\r\"a\"\rb\r", "\r\rx"}) {
        SCOPED_TRACE(spec);
        // Caught by hand so that the message can be checked too; the failure line runs only if
        // nothing was thrown.
        try {
            ReadTextSpec(spec);
            ADD_FAILURE() << "read";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), "not quoted");
        }
    }
}

TEST(FieldDisplaySpecTest, NumberFormatsRoundTrip)
{
    EXPECT_EQ(BuildNumberSpec(ReadNumberSpec("")), DefaultNumberSpec());
    const AnsiString spec = Sjis("<COMMA>\r3\r2\rゼロ\r$\rm");
    EXPECT_EQ(BuildNumberSpec(ReadNumberSpec(spec)), spec);
    // Parts that are not numbers read as 0, and a first part other than the comma mark reads as no
    // comma; the three missing parts are accepted too.
    const TNumberSpecParts odd = ReadNumberSpec("x\ry\rz");
    EXPECT_FALSE(odd.Comma);
    EXPECT_EQ(odd.Decimals, 0);
    EXPECT_EQ(odd.NegativeForm, 0);
}

TEST_F(FieldDialogsTest, AnUnquotedTextFormatIsReportedAndChangesNothing)
{
    // The format has to be broken before the call, since it is read before the dialog is shown:
    // the error becomes a message box and the dialog never runs.
    m_sheet->FieldDefs().GetFieldDef(0).DisplayFormat = "abc\r\r\r";
    TModalAnswer answer([](QDialog&) {
        ADD_FAILURE() << "dialog opened";
        return QDialog::Accepted;
    });
    EXPECT_FALSE(EditDataSheetFieldProperties(0, *m_sheet));
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"not quoted"});
    EXPECT_EQ(m_sheet->Modified, 0);
}

TEST_F(FieldDialogsTest, NoItemKindLeavesOnlyTheFormatlessOptionAndDisablesTheGroups)
{
    TFieldPropDlg dialog(*m_sheet, 3, Moment());
    EXPECT_EQ(dialog.KindGroup()->ItemIndex(), -1);
    EXPECT_FALSE(dialog.FormatGroup()->isEnabled() && dialog.FormatList()->isEnabled());
    EXPECT_FALSE(dialog.DefaultEdit()->isEnabled());
    ClickKind(dialog, 0);
    EXPECT_EQ(dialog.Field().Kind, dfkText);
    EXPECT_TRUE(dialog.DefaultEdit()->isEnabled());
    EXPECT_TRUE(dialog.TextCombo(0)->isEnabled());
}

TEST_F(FieldDialogsTest, AnEditedNameOfAnotherFieldIsRefusedAndTheDialogStays)
{
    TModalAnswer answer([](QDialog& dialog) {
        auto& form = dynamic_cast<TFieldPropDlg&>(dialog);
        ShowActive(form);
        form.NameEdit()->selectAll();
        TypeText(form.NameEdit(), Text("金額"));
        // Focus leaves the name edit first; otherwise the later check that OK moves it back there
        // would prove nothing.
        form.DefaultEdit()->setFocus();
        RunQueued();
        form.OkButton()->click();
        EXPECT_FALSE(form.isHidden());
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(QApplication::focusWidget(), form.NameEdit());
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_FALSE(EditDataSheetFieldProperties(0, *m_sheet));
    ASSERT_EQ(m_boxes.Service().Shown.size(), 1U);
    EXPECT_EQ(m_boxes.Service().Shown[0].Text, Sjis("このフィールド名はすでに使用されています。"));
    EXPECT_EQ(m_boxes.Service().Shown[0].Icon, TMsgIcon::Information);
    EXPECT_EQ(m_sheet->FieldDefs().GetFieldDef(0).Name, Sjis("氏名"));
}

TEST_F(FieldDialogsTest, AnUneditedDuplicateNameIsKept)
{
    // Fields 1 and 2 now share 金額. OK must still succeed, because the name is checked only when
    // the user has edited it.
    m_sheet->FieldDefs().GetFieldDef(2).Name = Sjis("金額");
    TModalAnswer answer([](QDialog& dialog) {
        auto& form = dynamic_cast<TFieldPropDlg&>(dialog);
        form.OkButton()->click();
        return form.result();
    });
    EXPECT_TRUE(EditDataSheetFieldProperties(2, *m_sheet));
    EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(FieldDialogsTest, OkStoresTheCopyAndFillsTheAutomaticFields)
{
    // The parameter sets the look of the serial numbers: with 000 the two records get 001 and 002.
    m_sheet->FieldDefs().GetFieldDef(1).OptionParam = "000";
    TModalAnswer answer([](QDialog& dialog) {
        auto& form = dynamic_cast<TFieldPropDlg&>(dialog);
        ShowActive(form);
        form.NameEdit()->setFocus();
        form.NameEdit()->selectAll();
        TypeText(form.NameEdit(), Text("番号"));
        form.OptionButton(dfoSerialNumber)->click();
        form.DecimalsSpin()->setValue(0);
        form.DefaultEdit()->setFocus();
        TypeText(form.DefaultEdit(), Text("7"));
        form.OkButton()->click();
        return form.result();
    });
    EXPECT_TRUE(EditDataSheetFieldProperties(1, *m_sheet));
    const TDataSheetFieldDef& field = m_sheet->FieldDefs().GetFieldDef(1);
    EXPECT_EQ(field.Name, Sjis("番号"));
    EXPECT_EQ(field.Option, dfoSerialNumber);
    EXPECT_EQ(field.DefaultValue, "7");
    EXPECT_EQ(field.DisplayFormat, Sjis("<COMMA>\r0\r1\rゼロ\r￥\r円"));
    EXPECT_EQ(m_sheet->GetRecord(0).GetValue(1), "001");
    EXPECT_EQ(m_sheet->GetRecord(1).GetValue(1), "002");
    EXPECT_EQ(m_sheet->Modified, 1);
}

TEST_F(FieldDialogsTest, CancelKeepsTheField)
{
    TModalAnswer answer([](QDialog& dialog) {
        auto& form = dynamic_cast<TFieldPropDlg&>(dialog);
        // The click changes the dialog's own copy of the field, so a rejected dialog leaves kind
        // and Modified in the sheet as they were.
        ClickKind(form, 1);
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_FALSE(EditDataSheetFieldProperties(0, *m_sheet));
    EXPECT_EQ(m_sheet->FieldDefs().GetFieldDef(0).Kind, dfkText);
    EXPECT_EQ(m_sheet->Modified, 0);
}

TEST_F(FieldDialogsTest, RenameEnablesOkOnlyForANameNoFieldUses)
{
    TChangeFieldNameDlg dialog(*m_sheet, 0);
    EXPECT_EQ(dialog.windowTitle(), Text("項目名の変更"));
    EXPECT_EQ(dialog.NameEdit()->text(), Text("氏名"));
    struct TCase {
        const char* Typed;
        bool Enabled;
    };
    // Equal names are refused, the field's own current one included, and so are empty or blank
    // ones. 氏名2 passes because merely starting with a used name is no clash.
    const TCase cases[] = {
        {"氏名", false}, {"金額", false}, {"お名前", true}, {"", false}, {"  ", false}, {"氏名2", true}, {"日付", false},
    };
    for (const TCase& c : cases) {
        dialog.NameEdit()->setText(Text(c.Typed));
        EXPECT_EQ(dialog.OkButton()->isEnabled(), c.Enabled) << c.Typed;
    }
}

TEST_F(FieldDialogsTest, RenameStoresTheTypedName)
{
    struct TCase {
        int Result;
        bool Renamed;
    };
    for (const TCase c : {TCase{QDialog::Accepted, true}, TCase{QDialog::Rejected, false}}) {
        // Each case needs its own sheet, as the accepted one changes both the name and Modified.
        auto sheet = MakeSheet();
        TModalAnswer answer([&c](QDialog& dialog) {
            auto& form = dynamic_cast<TChangeFieldNameDlg&>(dialog);
            form.NameEdit()->selectAll();
            TypeText(form.NameEdit(), Text("住所"));
            if (c.Result == QDialog::Accepted)
                form.OkButton()->click();
            return c.Result == QDialog::Accepted ? form.result() : c.Result;
        });
        EXPECT_EQ(RenameDataSheetField(2, *sheet), c.Renamed);
        EXPECT_EQ(sheet->FieldDefs().GetFieldDef(2).Name, Sjis(c.Renamed ? "住所" : "日付"));
        EXPECT_EQ(sheet->Modified, c.Renamed ? 1 : 0);
    }
}

TEST_F(FieldDialogsTest, ScreenshotsOfThePages)
{
    for (int field : {0, 1, 2, 3}) {
        TFieldPropDlg dialog(*m_sheet, field, Moment());
        ShowActive(dialog);
        EXPECT_TRUE(dialog.grab().save(ScreenshotPath(QStringLiteral("field-properties-%1.png").arg(field))));
    }
    TChangeFieldNameDlg rename(*m_sheet, 0);
    ShowActive(rename);
    EXPECT_TRUE(rename.grab().save(ScreenshotPath(QStringLiteral("field-rename.png"))));
}

} // namespace
