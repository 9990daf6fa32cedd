// The format pages of the merge-field settings dialog: each page editor over an item string,
// the item string it writes back after the user's changes, and what that item prints for a
// record of a CSV file through the macro language.

#include "DataGridTestSupport.h"

#include "foundation/ui/ModalDialog.h"
#include "mergefields/PutinFormatItems.h"
#include "mergefields/macro/StrFilter.h"
#include "mergefields/ui/PutinFormatFieldSettingsEditorToBarcode.h"
#include "mergefields/ui/PutinFormatFieldSettingsEditorToDateTime.h"
#include "mergefields/ui/PutinFormatFieldSettingsEditorToNumber.h"
#include "mergefields/ui/PutinFormatPages.h"
#include "mergefields/ui/PutinFormatSettingsEditor.h"
#include "mergefields/ui/SelectFieldForm.h"
#include "support/PixelSupport.h"
#include "support/WidgetFitSupport.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

namespace {

// Item texts and macro lines are Shift_JIS, while the expected values in these tests are UTF-8
// literals, so results pass through here before they are compared.
std::string Utf8(const AnsiString& sjis)
{
    return SjisToUtf8(sjis);
}

// Reads the drop-down entries only. Text typed into an editable box does not appear here unless
// the box also adds it to its list.
QStringList ComboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QStringList ListItems(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Binds one CSV record and keeps one set of pages for the whole test. At most one editor is alive
// at a time: Edit() replaces it, and Item(), Fragment() and Printed() all read from the current
// one, so they need a preceding Edit().
class PutinFormatPagesTest : public DataGridTest {
protected:
    void SetUp() override
    {
        DataGridTest::SetUp();
        // The column order matters: tests pick fields by position, for example 2 for 住所 and 3 for
        // 金額. The record holds a negative amount and an hour of one digit, so that minus forms and
        // zero padding show in the printed text.
        WriteCsv("list.csv", Sjis("氏名,郵便番号,住所,金額,日付,時刻\r\n"
                                  "山田,1000001,東京都千代田区1-2,-1234.5,2024/03/05,9:05:07\r\n"));
        BindCsv("list.csv");
        pages = std::make_unique<TPutinFormatPages>();
        pages->resize(720, 420);
        pages->show();
    }
    void TearDown() override
    {
        // A handler set by a test may hold references to that test's local variables, which are
        // gone by now, so it must not outlive the test.
        SetModalHandler(nullptr);
        // The editor was created by the pages and works on their controls, so it goes first.
        editor.reset();
        pages.reset();
        DataGridTest::TearDown();
    }
    TStrings Names() const { return Binding()->SQLSetting->GetFieldList().GetNames(); }
    // The page of the kind over the item (UTF-8), counting the changes it reports.
    template <class Editor = TPutinFormatFieldSettingsEditor>
    Editor& Edit(TPutinFieldKind kind, const char* item)
    {
        // The old editor is destroyed before the next one is made, so that two editors never work
        // on the same page's controls.
        editor.reset();
        // The kind's numeric value serves as the page index, so the enumeration and the order of
        // the pages have to agree.
        pages->setCurrentIndex(static_cast<int>(kind));
        // The fixed moment, 5 March 2024 at 14:07:09, keeps the date and time samples independent
        // of the clock.
        editor = pages->CreateEditor(kind, Sjis(item), Names(), MomentOf({2024, 3, 5, 14, 7, 9}));
        // The counter is cleared and the callback attached only once the editor exists, so
        // whatever happens during creation is not counted.
        changes = 0;
        editor->OnChange = [this] { ++changes; };
        // A cast to a reference throws if the pages made an editor of another class, so a wrong
        // kind fails the test here instead of going on with a bad object.
        return dynamic_cast<Editor&>(*editor);
    }
    std::string Item() const { return Utf8(editor->GetItemText()); }
    // The macro line of the item alone: its fragment in parentheses.
    std::string Fragment() const
    {
        TStrings macro;
        BuildPutinFormula({editor->GetItemText()}, macro);
        // The size is checked before front() is called, since that is undefined on an empty list.
        // The placeholder text then shows up in the failed comparison.
        return macro.size() == 1 ? Utf8(macro.front()) : "(not one line)";
    }
    // What the item prints for the CSV's record, lines joined with "|".
    std::string Printed() const
    {
        TStrings macro, lines;
        BuildPutinFormula({editor->GetItemText()}, macro);
        // The record must be chosen before the macro is evaluated, because the field values come
        // from the binding's current record.
        Binding()->SetDataIndex(0);
        EvaluateMacro(Binding(), macro, lines);
        std::string printed;
        // The separator goes before every line but the first, so a single line prints as it is and
        // two lines give "a|b".
        for (size_t i = 0; i < lines.size(); ++i)
            printed += (i ? "|" : "") + Utf8(lines[i]);
        return printed;
    }

    std::unique_ptr<TPutinFormatPages> pages;
    std::unique_ptr<TPutinFormatFieldSettingsEditor> editor;
    int changes = 0;
};

TEST_F(PutinFormatPagesTest, TheCharacterPageWritesItsOptionsIntoTheItem)
{
    // The removal text is a set of characters, not a phrase: "区-" takes both 区 and - out of
    // 東京都千代田区1-2 and leaves 東京都千代田12. In the first row the hyphen is removed and the remaining 12
    // is then widened to １２. The numeral option needs two replacements, one for half-width and one
    // for full-width digits.
    const struct {
        const char* remove;
        bool zen, prefecture, kansuji;
        const char* item;
        const char* fragment;
        const char* printed;
    } rows[] = {
        {"-", true, false, false,
         "type=field;fieldType=char;fieldName=住所;remove=-;zenkaku=true;supTodoufuken=false;repKansuji=false",
         "(FLD( \"住所\" )| XLD( \"-\" )| ZEN( ))", "東京都千代田区１２"},
        {"", false, false, false,
         "type=field;fieldType=char;fieldName=住所;remove=;zenkaku=false;supTodoufuken=false;repKansuji=false",
         "(FLD( \"住所\" ))", "東京都千代田区1-2"},
        {"", false, true, false,
         "type=field;fieldType=char;fieldName=住所;remove=;zenkaku=false;supTodoufuken=true;repKansuji=false",
         "(FLD( \"住所\" )| AAT( ))", "千代田区1-2"},
        {"", false, false, true,
         "type=field;fieldType=char;fieldName=住所;remove=;zenkaku=false;supTodoufuken=false;repKansuji=true",
         "(FLD( \"住所\" )| REP(\"0123456789\",\"〇一二三四五六七八九\") | REP(\"０１２３４５６７８９\",\"〇一二三四五六七八九\"))",
         "東京都千代田区一-二"},
        {"区-", false, false, false,
         "type=field;fieldType=char;fieldName=住所;remove=区-;zenkaku=false;supTodoufuken=false;repKansuji=false",
         "(FLD( \"住所\" )| XLD( \"区-\" ))", "東京都千代田12"},
    };
    for (const auto& row : rows) {
        // Every row starts from a formatted item, so that clearing the boxes is tested too.
        Edit(TPutinFieldKind::Char,
             "type=field;fieldType=char;fieldName=住所;remove=+;zenkaku=true;supTodoufuken=true;repKansuji=true");
        const TCharPageControls& page = pages->CharPage();
        EXPECT_EQ(page.Target->currentText(), QStringLiteral("住所"));
        EXPECT_EQ(page.Remove->currentText(), QStringLiteral("+"));
        page.Remove->setEditText(QString::fromUtf8(row.remove));
        // The loaded item has all three boxes on, so a click is needed only where the row wants a
        // box off. Clicking without the check would invert the boxes that are already right.
        for (auto [check, on] : {std::pair{page.FullWidth, row.zen}, std::pair{page.DropPrefecture, row.prefecture},
                                 std::pair{page.KanjiNumerals, row.kansuji}})
            if (check->isChecked() != on)
                check->click();
        EXPECT_EQ(Item(), row.item) << row.item;
        EXPECT_EQ(Fragment(), row.fragment) << row.item;
        EXPECT_EQ(Printed(), row.printed) << row.item;
        // Only a lower bound is tested, as the number of boxes clicked differs from row to row.
        // The removal text differs from the loaded "+" in each row, so there is at least one
        // change.
        EXPECT_GT(changes, 0);
    }
    // The texts typed above, such as "区-", have not been added to the choices.
    EXPECT_EQ(ComboItems(pages->CharPage().Remove), (QStringList{"-", "+", "\\", ","}));
}

TEST_F(PutinFormatPagesTest, ThePostalPageGivesTheFourFormsWithOrWithoutTheMark)
{
    // The format number is the button's id in the group, and the item stores it as sn, se, pt or
    // af. For 1000001 these give the whole number, 100-0001, the first three digits and the last
    // four. The mark is put in front of a partial form as well, as in 〒0001.
    const struct {
        int format;
        bool mark;
        const char* item;
        const char* printed;
    } rows[] = {
        {0, false, "type=field;fieldType=zip;fieldName=郵便番号;zipFormat=sn;zipMark=false", "1000001"},
        {1, false, "type=field;fieldType=zip;fieldName=郵便番号;zipFormat=se;zipMark=false", "100-0001"},
        {2, false, "type=field;fieldType=zip;fieldName=郵便番号;zipFormat=pt;zipMark=false", "100"},
        {3, false, "type=field;fieldType=zip;fieldName=郵便番号;zipFormat=af;zipMark=false", "0001"},
        {1, true, "type=field;fieldType=zip;fieldName=郵便番号;zipFormat=se;zipMark=true", "〒100-0001"},
        {3, true, "type=field;fieldType=zip;fieldName=郵便番号;zipFormat=af;zipMark=true", "〒0001"},
    };
    const TZipPageControls& page = pages->ZipPage();
    for (const auto& row : rows) {
        // The item starts with fieldType=none, yet the expected texts say zip: the page writes its
        // own type and spells out its options.
        Edit(TPutinFieldKind::Zip, "type=field;fieldType=none;fieldName=郵便番号");
        EXPECT_EQ(page.Format->checkedId(), 0) << "an item without a form shows the first";
        EXPECT_FALSE(page.Mark->isChecked());
        EXPECT_EQ(changes, 0) << "loading is no change";
        // In the rows with format 0 the button is already checked, and the click leaves it so.
        page.Format->button(row.format)->click();
        if (row.mark)
            page.Mark->click();
        EXPECT_EQ(Item(), row.item);
        EXPECT_EQ(Printed(), row.printed) << row.item;
        // Loaded again, the page shows what the item says.
        editor->SetItemText(editor->GetItemText());
        EXPECT_EQ(page.Format->checkedId(), row.format);
        EXPECT_EQ(page.Mark->isChecked(), row.mark);
    }
}

TEST_F(PutinFormatPagesTest, AnotherTargetFieldKeepsTheFormatting)
{
    Edit(TPutinFieldKind::Zip, "type=field;fieldType=zip;fieldName=郵便番号;zipFormat=se;zipMark=true");
    QComboBox* target = pages->ZipPage().Target;
    EXPECT_EQ(ComboItems(target), (QStringList{"氏名", "郵便番号", "住所", "金額", "日付", "時刻"}));
    target->setCurrentIndex(target->findText(QStringLiteral("氏名")));
    EXPECT_EQ(Item(), "type=field;fieldType=zip;fieldName=氏名;zipFormat=se;zipMark=true");
    EXPECT_EQ(changes, 1);

    Edit(TPutinFieldKind::Zip, "type=field;fieldType=zip;fieldName=消えた項目;zipFormat=pt;zipMark=false");
    EXPECT_EQ(target->currentIndex(), -1) << "a field the binding lacks selects nothing";
    // The name is kept although the box shows nothing. An editor that took the name from the box
    // alone would lose it as soon as the item was written back.
    EXPECT_EQ(Item(), "type=field;fieldType=zip;fieldName=消えた項目;zipFormat=pt;zipMark=false");
}

TEST_F(PutinFormatPagesTest, TheNumberPageShowsTheMinusFormsAsSamples)
{
    auto& number = Edit<TPutinFormatFieldSettingsEditorToNumber>(TPutinFieldKind::Number,
                                                                 "type=field;fieldType=none;fieldName=金額");
    const TNumberPageControls& page = pages->NumberPage();
    // The samples are rounded from one fixed number, -1234.5678912345: no decimals give 1235, one
    // gives 1234.6 and two give 1,234.57. The row's index is what the item stores as minusStr.
    EXPECT_EQ(ComboItems(page.Minus), (QStringList{"-1235", "(1235)", "△1235", "▲1235"}));
    // The form is chosen before the comma and the decimals are changed, because those changes
    // rewrite the sample texts and the chosen index has to survive that.
    page.Minus->setCurrentIndex(2);
    page.Comma->click();
    page.Decimals->setValue(2);
    EXPECT_EQ(ComboItems(page.Minus), (QStringList{"-1,234.57", "(1,234.57)", "△1,234.57", "▲1,234.57"}));
    EXPECT_EQ(page.Minus->currentIndex(), 2) << "the samples keep the chosen form";
    EXPECT_EQ(Item(), "type=field;fieldType=number;fieldName=金額;comma=true;fraction=2;minusStr=2");
    EXPECT_EQ(Fragment(), "(FLD( \"金額\" )| NUMFMT( \"1\",\"2\",\"2\",\"ORG\",\"\",\"\" ))");
    // The record's own value, -1234.5, is padded to two decimals here; the 1,234.57 in the list
    // belongs to the sample number.
    EXPECT_EQ(Printed(), "△1,234.50");
    // The samples follow the arguments, not the page, which at this point has the comma on and two
    // decimals.
    EXPECT_EQ(number.MinusSamples(false, 1), (QStringList{"-1234.6", "(1234.6)", "△1234.6", "▲1234.6"}));

    // The text "0を表示" and an empty box both mean that zero is printed as a number, so neither
    // writes a zeroStr key. Other text is stored as typed, including なし.
    const struct {
        const char* zero;
        const char* zeroKey;
    } zeros[] = {{"0を表示", ""}, {"", ""}, {"ゼロ", ";zeroStr=ゼロ"}, {"なし", ";zeroStr=なし"}};
    for (const auto& row : zeros) {
        page.Zero->setEditText(QString::fromUtf8(row.zero));
        EXPECT_EQ(Item(), std::string("type=field;fieldType=number;fieldName=金額;comma=true;fraction=2;minusStr=2") +
                              row.zeroKey)
            << row.zero;
    }
    page.Before->setCurrentIndex(page.Before->findText(QStringLiteral("￥")));
    page.After->setCurrentIndex(page.After->findText(QStringLiteral("円")));
    // The leading text goes outside the minus mark, giving ￥△ and not △￥.
    EXPECT_EQ(Printed(), "￥△1,234.50円");
    EXPECT_EQ(page.After->count(), 35) << "an empty entry and 34 units";
    EXPECT_EQ(page.After->itemText(0), QString());
    EXPECT_EQ(page.After->itemText(34), QStringLiteral("－"));

    // Loading: an empty zero text shows "0を表示", a stored one itself.
    editor->SetItemText(Sjis("type=field;fieldType=number;fieldName=金額;comma=false;fraction=0;minusStr=1"));
    EXPECT_EQ(page.Zero->currentText(), QStringLiteral("0を表示"));
    EXPECT_EQ(page.Minus->currentIndex(), 1);
    EXPECT_EQ(page.Minus->itemText(1), QStringLiteral("(1235)"));
    // This item has no comma key and still loads.
    editor->SetItemText(Sjis("type=field;fieldType=number;fieldName=金額;fraction=0;minusStr=0;zeroStr=ゼロ;afterStr=個"));
    EXPECT_EQ(page.Zero->currentText(), QStringLiteral("ゼロ"));
    EXPECT_EQ(page.After->currentText(), QStringLiteral("個"));

    // A count of decimals from a damaged file shows as the most the box takes.
    editor->SetItemText(Sjis("type=field;fieldType=number;fieldName=金額;fraction=2000000000;minusStr=0"));
    // The box limits 2000000000 to 10, and the sample follows the limited value, so it ends after
    // ten decimals.
    EXPECT_EQ(page.Decimals->value(), 10);
    EXPECT_EQ(page.Minus->itemText(0), QStringLiteral("-1234.5678912345"));
}

TEST_F(PutinFormatPagesTest, TheDatePageListsTheDateOrTimeFormatsAtTheGivenMoment)
{
    auto& dates = Edit<TPutinFormatFieldSettingsEditorToDateTime>(TPutinFieldKind::DateTime,
                                                                  "type=field;fieldType=none;fieldName=日付");
    const TDateTimePageControls& page = pages->DateTimePage();
    EXPECT_EQ(page.Group->checkedId(), 0);
    EXPECT_EQ(ListItems(page.Formats),
              (QStringList{"日付 令和6年3月5日(火)", "日付 令和6年3月5日", "日付 令和6/3/5", "日付 令和6.3.5",
                           "日付 2024年3月5日(火)", "日付 2024年3月5日", "日付 2024/03/05", "日付 2024.03.05",
                           "日付 2024/3/5", "日付 2024.3.5", "日付 24/03/05", "日付 24/3/5", "日付 03/05",
                           "日付 3-Mar-24(Tue)"}));
    // RowFormats() runs parallel to the list: its first entry is the format behind the first
    // sample.
    EXPECT_EQ(dates.RowFormats().front(), Sjis("gge'年'm'月'd'日('aaa')'"));
    // Choosing a row copies its format into the edit box, and from there it reaches the item.
    page.Formats->setCurrentRow(0);
    EXPECT_EQ(page.FormatEdit->text(), QStringLiteral("gge'年'm'月'd'日('aaa')'"));
    EXPECT_EQ(Item(),
              "type=field;fieldType=datetime;fieldName=日付;isDateFormat=true;datetimeFormat=gge'年'm'月'd'日('aaa')'");
    EXPECT_EQ(Printed(), "令和6年3月5日(火)");

    // Switching the group fills the list with other samples and drops the selection, but leaves
    // the edit box alone. The item therefore combines isDateFormat=false with a date format for
    // the moment.
    page.Group->button(1)->click();
    EXPECT_EQ(ListItems(page.Formats),
              (QStringList{"時刻 午後 2時7分", "時刻 14時7分", "時刻 14:07:09", "時刻 14:7:9", "時刻 14:07",
                           "時刻 14:7", "時刻 2:7 PM", "時刻 02:07 PM"}));
    EXPECT_EQ(page.Formats->currentRow(), -1);
    EXPECT_EQ(Item(),
              "type=field;fieldType=datetime;fieldName=日付;isDateFormat=false;datetimeFormat=gge'年'm'月'd'日('aaa')'")
        << "the format stays until a row is chosen";
    // Row 2 is the sample 14:07:09, where nn stands for the minutes.
    page.Formats->setCurrentRow(2);
    EXPECT_EQ(Item(), "type=field;fieldType=datetime;fieldName=日付;isDateFormat=false;datetimeFormat=hh:nn:ss");
    // The record's 時刻 is 9:05:07, and the two-digit hh prints it as 09:05:07. The typed h'時'
    // further down prints the same hour as 9時.
    page.Target->setCurrentIndex(page.Target->findText(QStringLiteral("時刻")));
    EXPECT_EQ(Printed(), "09:05:07");

    page.FormatEdit->setText(QStringLiteral("h'時'"));
    EXPECT_EQ(Item(), "type=field;fieldType=datetime;fieldName=時刻;isDateFormat=false;datetimeFormat=h'時'");
    EXPECT_EQ(Printed(), "9時");

    // Loading selects the row of the item's format, none for a format of its own.
    editor->SetItemText(Sjis("type=field;fieldType=datetime;fieldName=日付;isDateFormat=true;datetimeFormat=yy/m/d"));
    // Rows count from 0, so 11 is the twelfth sample, 24/3/5.
    EXPECT_EQ(page.Formats->currentRow(), 11);
    EXPECT_EQ(page.FormatEdit->text(), QStringLiteral("yy/m/d"));
    editor->SetItemText(Sjis("type=field;fieldType=datetime;fieldName=日付;datetimeFormat=yyyy"));
    EXPECT_EQ(page.Group->checkedId(), 0) << "no isDateFormat reads as a date";
    EXPECT_EQ(page.Formats->currentRow(), -1);
}

TEST_F(PutinFormatPagesTest, ThePostalBarcodeAddsAddressFieldsFromItsMenuAndDeletesThem)
{
    auto& barcode = Edit<TPutinFormatFieldSettingsEditorToBarcode>(
        TPutinFieldKind::Barcode, "type=field;fieldType=barcode;fieldName=郵便番号;barcodeType=jpc;addressField=");
    const TBarcodePageControls& page = pages->BarcodePage();
    EXPECT_EQ(page.Notebook->currentWidget()->objectName(), QStringLiteral("JPC"));
    EXPECT_FALSE(page.DeleteAddress->isEnabled()) << "nothing to delete";
    QStringList offered;
    // The field name is read from the entry's data, not from its caption.
    for (QAction* entry : barcode.FieldMenu()->actions())
        offered << entry->data().toString();
    EXPECT_EQ(offered, (QStringList{"氏名", "郵便番号", "住所", "金額", "日付", "時刻"}));

    // The click returns while the menu is still open, so the test can look at it and trigger
    // entries by itself.
    page.AddAddress->click();
    EXPECT_TRUE(barcode.FieldMenu()->isVisible());
    // Entry 2 is 住所 and entry 0 is 氏名. The address list keeps the order in which they were added,
    // not the order of the columns, and the macro joins them in that same order.
    barcode.FieldMenu()->actions()[2]->trigger();
    barcode.FieldMenu()->close();
    barcode.FieldMenu()->actions()[0]->trigger();
    EXPECT_EQ(ListItems(page.AddressFields), (QStringList{"住所", "氏名"}));
    EXPECT_EQ(Item(), "type=field;fieldType=barcode;fieldName=郵便番号;barcodeType=jpc;addressField=住所,氏名");
    EXPECT_EQ(Fragment(), "(FLD(\"住所\") + FLD(\"氏名\") | JPC( FLD( \"郵便番号\" )))");
    EXPECT_EQ(changes, 2);

    page.AddressFields->setCurrentRow(0);
    EXPECT_TRUE(page.DeleteAddress->isEnabled());
    // Selecting an entry only enables the delete button. The item is unaffected, so no change may
    // be reported.
    EXPECT_EQ(changes, 2) << "choosing the entry is no change";
    page.DeleteAddress->click();
    EXPECT_EQ(ListItems(page.AddressFields), QStringList{"氏名"});
    EXPECT_EQ(Item(), "type=field;fieldType=barcode;fieldName=郵便番号;barcodeType=jpc;addressField=氏名");
    EXPECT_EQ(changes, 3);
}

TEST_F(PutinFormatPagesTest, UccSlotsTakeTheCodeBeforeTheBlankAndForgetUnlistedCodesOnLoading)
{
    Edit(TPutinFieldKind::Barcode, "type=field;fieldType=barcode;fieldName=郵便番号;barcodeType=jpc;addressField=");
    const TBarcodePageControls& page = pages->BarcodePage();
    // Changing the type to EAN128 drops fieldName and addressField from the item, since this form
    // takes its content from the code and field slots. Slots that are still empty write nothing.
    page.Type->button(1)->click();
    EXPECT_EQ(page.Notebook->currentWidget()->objectName(), QStringLiteral("EAN128"));
    EXPECT_EQ(Item(), "type=field;fieldType=barcode;barcodeType=ean");
    EXPECT_EQ(ComboItems(page.AICodes[0]).size(), static_cast<int>(PutinAICodeChoices().size()));

    page.AICodes[0]->setCurrentIndex(1);
    // The blank after the comma here and the trailing comma in the second slot are cleaned away:
    // the item gets 金額,氏名 and 住所, with no empty name.
    page.AIFields[0]->setText(QStringLiteral("金額, 氏名"));
    // Only the part before the first blank is kept, so this typed text is stored as (99).
    page.AICodes[1]->setEditText(QStringLiteral("(99) 自社の番号"));
    page.AIFields[1]->setText(QStringLiteral("住所,"));
    EXPECT_EQ(Item(), "type=field;fieldType=barcode;barcodeType=ean;aiCode=(01);aiField=金額,氏名;aiCode=(99);aiField=住所");
    EXPECT_EQ(Fragment(), "(\"(01)\"+FLD(\"金額\")+FLD(\"氏名\")+\"(99)\"+FLD(\"住所\"))");
    // Each code is printed as literal text, followed by the values of its fields without a
    // separator: (01), then -1234.5 and 山田, then (99) and the address.
    EXPECT_EQ(Printed(), "(01)-1234.5山田(99)東京都千代田区1-2");

    editor->SetItemText(editor->GetItemText());
    EXPECT_EQ(page.AICodes[0]->currentIndex(), 1);
    EXPECT_EQ(page.AIFields[0]->text(), QStringLiteral("金額,氏名"));
    EXPECT_EQ(page.AICodes[1]->currentIndex(), -1) << "(99) is not in the list";
    EXPECT_EQ(page.AICodes[1]->currentText(), QString());
    // The editor holds the code apart from the box. Taking it from the box, which is now blank,
    // would drop (99) on the next write.
    EXPECT_EQ(Item(), "type=field;fieldType=barcode;barcodeType=ean;aiCode=(01);aiField=金額,氏名;aiCode=(99);aiField=住所")
        << "the code itself stays in the item";
}

TEST_F(PutinFormatPagesTest, TheSlotButtonOpensThePickerOverTheSlotsFields)
{
    Edit(TPutinFieldKind::Barcode, "type=field;fieldType=barcode;barcodeType=ean;aiCode=(10);aiField=氏名");
    const TBarcodePageControls& page = pages->BarcodePage();
    QStringList shown;
    bool accept = true;
    // The handler has to be in place before the click, because the dialog is modal: it is answered
    // inside the click, which returns only after the dialog has closed.
    SetModalHandler([&](QDialog& dialog) {
        auto& picker = dynamic_cast<TSelectFieldForm&>(dialog);
        shown = ListItems(picker.DstListBox());
        // Entry 3 of the source list is 金額, the fourth column of the CSV.
        picker.SrcListBox()->item(3)->setSelected(true);
        picker.SelectBtn()->click();
        (accept ? picker.OkBtn() : picker.CancelBtn())->click();
    });
    page.AIFieldButtons[0]->click();
    // The picker opened with the slot's present field already in the joined list, so the new one
    // is appended to it.
    EXPECT_EQ(shown, QStringList{"氏名"});
    EXPECT_EQ(page.AIFields[0]->text(), QStringLiteral("氏名,金額"));
    EXPECT_EQ(Item(), "type=field;fieldType=barcode;barcodeType=ean;aiCode=(10);aiField=氏名,金額");
    EXPECT_EQ(changes, 1);
    // The handler holds this variable by reference, so the second run presses Cancel. It still
    // adds 金額 once more first, which shows that the picker's edits stay inside it.
    accept = false;
    page.AIFieldButtons[0]->click();
    EXPECT_EQ(Item(), "type=field;fieldType=barcode;barcodeType=ean;aiCode=(10);aiField=氏名,金額");
    EXPECT_EQ(changes, 1) << "a cancelled picker changes nothing";
}

// --- the field picker

struct TPickerCase {
    const char* why;
    std::vector<int> sourceSelection;
    std::vector<int> joinedSelection;
    bool select, unselect, up, down;
};

TEST(SelectFieldForm, ButtonsFollowTheSelections)
{
    const TStrings names{Sjis("a"), Sjis("b"), Sjis("c"), Sjis("d")};
    // The joined list has four rows. A move needs one unbroken block with room in that direction:
    // rows 1 and 2 can go both ways, row 0 only down and row 3 only up. Rows 0 and 2 have a gap
    // and cannot move, and the full selection touches both ends.
    const TPickerCase cases[] = {
        {"nothing selected", {}, {}, false, false, false, false},
        {"a source entry", {1}, {}, true, false, false, false},
        {"the first joined entry", {}, {0}, false, true, false, true},
        {"the last joined entry", {}, {3}, false, true, true, false},
        {"a block inside", {}, {1, 2}, false, true, true, true},
        {"a selection with a gap", {}, {0, 2}, false, true, false, false},
        {"every entry", {}, {0, 1, 2, 3}, false, true, false, false},
    };
    for (const TPickerCase& c : cases) {
        // A new form for each case keeps the selections of the previous one from adding up.
        TSelectFieldForm form(names, "a,b,c,d");
        for (int r : c.sourceSelection)
            form.SrcListBox()->item(r)->setSelected(true);
        for (int r : c.joinedSelection)
            form.DstListBox()->item(r)->setSelected(true);
        EXPECT_EQ(form.SelectBtn()->isEnabled(), c.select) << c.why;
        EXPECT_EQ(form.UnSelectBtn()->isEnabled(), c.unselect) << c.why;
        EXPECT_EQ(form.UpBtn()->isEnabled(), c.up) << c.why;
        EXPECT_EQ(form.DownBtn()->isEnabled(), c.down) << c.why;
        EXPECT_TRUE(form.AllSelectBtn()->isEnabled() && form.AllUnSelectBtn()->isEnabled()) << c.why;
        EXPECT_TRUE(form.OkBtn()->isEnabled()) << c.why;
    }
}

TEST(SelectFieldForm, ActionsBuildTheJoinedListInOrder)
{
    const TStrings names{Sjis("氏名"), Sjis("住所"), Sjis("郵便番号")};
    // Names are trimmed and looked up in the source: x is unknown and dropped, while the second 住所
    // stays, so a field may be joined twice.
    TSelectFieldForm form(names, Sjis("住所, x ,氏名,住所"));
    EXPECT_EQ(ListItems(form.DstListBox()), (QStringList{"住所", "氏名", "住所"})) << "unknown names are left out";
    EXPECT_EQ(form.CancelBtn()->text(), QStringLiteral("キャンセル"));

    form.DstListBox()->item(1)->setSelected(true);
    form.DstListBox()->item(2)->setSelected(true);
    // The block of rows 1 and 2, 氏名 and 住所, passes the 住所 above it. The selection moves along with
    // the block, which lets the next click on Down move the same two entries back.
    form.UpBtn()->click();
    EXPECT_EQ(ListItems(form.DstListBox()), (QStringList{"氏名", "住所", "住所"}));
    EXPECT_TRUE(form.DstListBox()->item(0)->isSelected() && form.DstListBox()->item(1)->isSelected());
    EXPECT_FALSE(form.UpBtn()->isEnabled()) << "the block is at the top";
    form.DownBtn()->click();
    EXPECT_EQ(ListItems(form.DstListBox()), (QStringList{"住所", "氏名", "住所"}));

    // After the move down the selected block is again rows 1 and 2, so removing it leaves only the
    // first 住所.
    form.UnSelectBtn()->click();
    EXPECT_EQ(ListItems(form.DstListBox()), QStringList{"住所"});
    // The rows are selected in reverse on purpose: they are appended by their position in the
    // source, 氏名 before 郵便番号, whatever the order of selection.
    form.SrcListBox()->item(2)->setSelected(true);
    form.SrcListBox()->item(0)->setSelected(true);
    form.SelectBtn()->click();
    EXPECT_EQ(ListItems(form.DstListBox()), (QStringList{"住所", "氏名", "郵便番号"})) << "in the source's order";
    EXPECT_EQ(form.ResultText(), Sjis("住所,氏名,郵便番号"));
    form.AllUnSelectBtn()->click();
    EXPECT_FALSE(form.OkBtn()->isEnabled()) << "an empty list is no choice";
    form.AllSelectBtn()->click();
    EXPECT_EQ(form.ResultText(), Sjis("氏名,住所,郵便番号"));
    form.DstListBox()->item(1)->setSelected(true);
    form.show();
    // Lets the shown form handle its pending layout and paint events before the picture is taken
    // and the texts are measured.
    QApplication::processEvents();
    SaveTestPicture(form.grab().toImage(), "select-field-form");
    EXPECT_TRUE(TextsFit(form));
}

TEST(SelectFieldForm, SelectJoinedFieldsAnswersOkWithTheTextAndCancelWithout)
{
    const TStrings names{Sjis("a"), Sjis("b")};
    for (bool ok : {true, false}) {
        SetModalHandler([ok](QDialog& dialog) {
            auto& picker = dynamic_cast<TSelectFieldForm&>(dialog);
            EXPECT_EQ(picker.windowTitle(), QStringLiteral("連結フィールドの選択"));
            picker.SrcListBox()->item(0)->setSelected(true);
            picker.SelectBtn()->click();
            (ok ? picker.OkBtn() : picker.CancelBtn())->click();
        });
        // The text starts as "b", and the handler adds the source's first entry, a. Accepting
        // gives "b,a" because additions go to the end; cancelling must leave "b" as it was.
        AnsiString text = "b";
        EXPECT_EQ(SelectJoinedFields(names, text), ok);
        EXPECT_EQ(text, ok ? "b,a" : "b");
    }
    // These tests have no fixture whose TearDown would do this, so the handler is removed here
    // before another test opens a dialog.
    SetModalHandler(nullptr);
}

} // namespace
