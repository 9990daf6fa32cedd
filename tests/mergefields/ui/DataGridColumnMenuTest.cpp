// The column menu's "書式設定" entries on the design's data sheet: their tags and captions (the
// date and time entries show the moment the menu opened), the kind and display format each
// one sets, the properties dialog behind the last one, and the result kept in the saved
// design.

#include "DataGridTestSupport.h"

#include "foundation/ui/ModalDialog.h"
#include "mergedata/ui/FieldPropDlg.h"
#include "mergefields/ui/DataGridColumnMenu.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// 2010-07-30 10:20:30, a Friday in the Heisei era.
TDateTime Moment()
{
    TDateTime moment = 0;
    EncodeDateTime({2010, 7, 30, 10, 20, 30}, moment);
    return moment;
}

// Joins the parts with carriage returns and adds none at the end, so six parts give five
// separators: {"<COMMA>", "0", "0", "", "\\", ""} becomes "<COMMA>\r0\r0\r\r\\\r". Empty parts
// still count, because the position gives a part its role. The list must not be empty, as front()
// is read first.
AnsiString Lines(const std::vector<const char*>& lines)
{
    AnsiString joined = Sjis(lines.front());
    for (size_t k = 1; k < lines.size(); ++k)
        joined += "\r" + Sjis(lines[k]);
    return joined;
}

// Finds an entry by the tag in its action data, not by its caption, since the date and time
// captions change with the clock. Returns null when no entry has the tag.
QAction* FormatEntry(TDataGridColumnMenu& menu, int tag)
{
    for (QAction* action : menu.FormatMenu()->actions())
        if (action->data().toInt() == tag)
            return action;
    return nullptr;
}

} // namespace

class DataGridColumnMenuTest : public DataGridTest {
protected:
    TDataSheet& Data() const { return GetSheetDataSheet(*sheet); }
    TDataGridColumnMenu& Menu() const { return *grid->ColumnMenu(); }
    // The menu opening at the moment.
    void Open(TDateTime now)
    {
        // The clock is replaced by one that returns a fixed time and counts its calls, so a test
        // can tell whether the captions were built from a single reading. It stays installed until
        // the next Open.
        Menu().Clock = [this, now] {
            ++clockReads;
            return now;
        };
        // Emitting the signal runs the menu's preparation without popping it up on screen.
        emit Menu().aboutToShow();
    }
    // Chooses the format entry on the first record's field column.
    void Choose(int gridColumn, int tag)
    {
        // Grid columns and rows count from 1 here, so field 0 of the first record is cell (1, 1).
        // The cell is selected before the trigger because the entry works on the current column.
        grid->SelectCell(gridColumn, 1);
        QAction* entry = FormatEntry(Menu(), tag);
        // A fatal failure leaves only this helper; the calling test goes on with its next
        // statement.
        ASSERT_NE(entry, nullptr) << tag;
        entry->trigger();
    }

    int clockReads = 0;
};

TEST_F(DataGridColumnMenuTest, TheFormatEntriesShowTheirCaptionsAndTheMomentTheMenuOpened)
{
    // Listed in menu order, because the loop below compares by position as well as by tag.
    const std::pair<int, const char*> expected[] = {
        {5100, "標準 "},
        {5101, "数値 1234"},
        {5102, "数値 1,234"},
        {5103, "金額 ¥1,234"},
        {5104, "金額 1,234円"},
        {5105, "日付 2010/7/30"},
        {5106, "日付 2010年7月30日"},
        {5107, "日付 10年7月30日"},
        {5108, "日付 平成22年7月30日"},
        {5109, "日付 H22年7月30日"},
        {5110, "日付 H22/7/30"},
        {5111, "時刻 10:20:30"},
        {5112, "時刻 10:20"},
        {5113, "時刻 午前 10時20分"},
        {5114, "時刻 AM 10:20"},
        {5115, "書式の詳細設定"},
    };
    // value(3) gives null when the menu is shorter, so the next line can report it instead of the
    // test reading out of range.
    QAction* parent = Menu().actions().value(3);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->text(), QStringLiteral("書式設定"));
    EXPECT_EQ(parent->data().toInt(), 5003);
    EXPECT_EQ(parent->menu(), Menu().FormatMenu());

    Open(Moment());
    EXPECT_EQ(clockReads, 1); // once for all entries
    // The list is taken once and read again after the second opening, so the menu has to change
    // the text of these same actions and not build new ones.
    const QList<QAction*> entries = Menu().FormatMenu()->actions();
    ASSERT_EQ(entries.size(), 16);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(entries[k]->data().toInt(), expected[k].first) << k;
        EXPECT_EQ(entries[k]->text(), QString::fromUtf8(expected[k].second)) << k;
    }

    Open(Moment() + 0.5); // 22:20:30 the same day
    EXPECT_EQ(entries[11]->text(), QStringLiteral("時刻 22:20:30"));
    EXPECT_EQ(entries[13]->text(), QStringLiteral("時刻 午後 10時20分"));
    // Half a day later is still the same date, so the date caption must not move while the time
    // captions do.
    EXPECT_EQ(entries[5]->text(), QStringLiteral("日付 2010/7/30"));
}

TEST_F(DataGridColumnMenuTest, EachFormatEntrySetsItsKindAndDisplayFormatExactly)
{
    struct TCase {
        int Tag;
        int Field; // 0 holds a number, 1 a moment
        uint8_t Kind;
        AnsiString Format;
        const char* Shown; // the cell "1234.5" or "2010/7/30 10:20:30" shows
    };
    // The order matters. The number formats run first on field 0, then 5100 has to clear the last
    // of them and bring back the raw 1234.5. With no decimals the same value is rounded to 1235.
    const TCase cases[] = {
        {5101, 0, dfkNumber, Lines({"", "0", "0", "<SHOW>", "", ""}), "1235"},
        {5102, 0, dfkNumber, Lines({"<COMMA>", "0", "0", "<SHOW>", "", ""}), "1,235"},
        {5103, 0, dfkNumber, Lines({"<COMMA>", "0", "0", "", "\\", ""}), "¥1,235"},
        {5104, 0, dfkNumber, Lines({"<COMMA>", "0", "0", "", "", "円"}), "1,235円"},
        {5100, 0, dfkText, "", "1234.5"}, // after the number formats
        {5105, 1, dfkDate, "yyyy/m/d", "2010/7/30"},
        {5106, 1, dfkDate, Sjis("yyyy\"年\"m\"月\"d\"日\""), "2010年7月30日"},
        {5107, 1, dfkDate, Sjis("yy\"年\"m\"月\"d\"日\""), "10年7月30日"},
        {5108, 1, dfkDate, Sjis("gge\"年\"m\"月\"d\"日\""), "平成22年7月30日"},
        {5109, 1, dfkDate, Sjis("rge\"年\"m\"月\"d\"日\""), "H22年7月30日"},
        {5110, 1, dfkDate, "rge/m/d", "H22/7/30"},
        {5111, 1, dfkTime, "hh:nn:ss", "10:20:30"},
        {5112, 1, dfkTime, "hh:nn", "10:20"},
        {5113, 1, dfkTime, Sjis("ampm hh\"時\"nn\"分\""), "午前 10時20分"},
        {5114, 1, dfkTime, "AM/PM hh:nn", "AM 10:20"},
    };
    Data().GetRecord(0).SetValue(0, "1234.5");
    Data().GetRecord(0).SetValue(1, "2010/7/30 10:20:30");
    BindDataSheet();
    ShowGrid();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Tag);
        const int field = c.Field;
        // Cleared for each case, so the modified flag checked below can only come from this choice
        // and not from an earlier one.
        sheet->ClearModified();
        Choose(field + 1, c.Tag);
        const TDataSheetFieldDef& def = Data().FieldDefs().GetFieldDef(field);
        EXPECT_EQ(def.Kind, c.Kind);
        EXPECT_EQ(def.DisplayFormat, c.Format);
        EXPECT_EQ(Model().CellText(0, field), QString::fromUtf8(c.Shown));
        EXPECT_TRUE(sheet->IsModified());
        EXPECT_TRUE(Binding()->IsOpen());
        // Applying a format must leave the user on the same column, with the binding still open.
        EXPECT_EQ(grid->CurrentColumn(), field + 1);
    }
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
}

TEST_F(DataGridColumnMenuTest, ChoosingTheFieldsOwnFormatAgainChangesNothing)
{
    BindDataSheet();
    ShowGrid();
    Choose(2, 5102);
    sheet->ClearModified();
    // The first choice really changes the field and its mark is cleared. This second one finds the
    // same kind and format in place and must leave the design unmodified.
    Choose(2, 5102);
    EXPECT_FALSE(sheet->IsModified());
    EXPECT_EQ(Data().FieldDefs().GetFieldDef(1).Kind, dfkNumber);
}

TEST_F(DataGridColumnMenuTest, TheLastEntryOpensTheFieldPropertiesAndOkKeepsWhatTheyChanged)
{
    BindDataSheet();
    ShowGrid();
    // The pass without OK comes first, so the default value is still empty when the accepting pass
    // types into it.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        // Three outcomes are kept apart: -1 when no dialog opened, 0 when it opened for another
        // field, 1 when it showed 項目3.
        int shown = -1;
        // The handler plays the user while the dialog is up. Without the click on OK it just
        // returns, and the typed text must then be dropped.
        SetModalHandler([accept, &shown](QDialog& dialog) {
            auto& form = dynamic_cast<TFieldPropDlg&>(dialog);
            shown = form.NameEdit()->text() == QStringLiteral("項目3");
            QTest::keyClicks(form.DefaultEdit(), QStringLiteral("abc"));
            if (accept)
                form.OkButton()->click();
        });
        sheet->ClearModified();
        Choose(3, 5115);
        // The handler holds a reference to a variable of this loop pass, so it is removed before
        // that variable goes out of scope.
        SetModalHandler({});
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(Data().FieldDefs().GetFieldDef(2).DefaultValue, accept ? "abc" : "");
        EXPECT_EQ(sheet->IsModified(), accept);
    }
}

TEST_F(DataGridColumnMenuTest, FormatsInsertedFieldsAndWidthsSurviveSavingAndReopeningTheDesign)
{
    BindDataSheet();
    ShowGrid();
    Choose(1, 5106);
    grid->SelectCell(2, 1);
    // The new field goes in at index 1, in front of the selected one, which moves to index 2. The
    // width set below therefore belongs to the moved field, and the new one is found by its name
    // at index 1 after reopening.
    grid->RunColumnCommand(TColumnMenuTag::InsertField);
    QHeaderView* header = grid->Grid()->horizontalHeader();
    header->resizeSection(2, 137);
    // Cleared after the insertion, so the modified flag at the end is due to the width alone.
    sheet->ClearModified();
    EXPECT_NE(Data().FieldDefs().GetFieldDef(2).Width, 137); // not before the button is up
    // Resizing in code sends no mouse events, so the release that ends a user's drag is sent by
    // hand; the width is stored then.
    QTest::mouseRelease(header->viewport(), Qt::LeftButton);
    EXPECT_EQ(Data().FieldDefs().GetFieldDef(2).Width, 137);
    EXPECT_TRUE(sheet->IsModified());

    std::unique_ptr<TSheetObject> reopened = OpenBytes(SavedBytes(*sheet));
    ASSERT_NE(reopened, nullptr);
    const TDataSheetFieldDefs& defs = GetSheetDataSheet(*reopened).FieldDefs();
    EXPECT_EQ(defs.GetFieldDef(0).Kind, dfkDate);
    EXPECT_EQ(defs.GetFieldDef(0).DisplayFormat, Sjis("yyyy\"年\"m\"月\"d\"日\""));
    EXPECT_EQ(defs.GetFieldDef(1).Name, Sjis("項目1(2)"));
    EXPECT_EQ(defs.GetFieldDef(2).Width, 137);
}
