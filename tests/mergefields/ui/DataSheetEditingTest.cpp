// Editing the design's data sheet in the grid: the in-place editor by field kind, Enter and
// Escape, records made by typing into the new-record row, errors shown, and edits kept in
// the saved design.

#include "DataGridTestSupport.h"

#include "foundation/ui/ModalDialog.h"
#include "mergedata/ui/ChangeFieldNameDlg.h"
#include "mergefields/ui/DataGridColumnMenu.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Key presses carrying the characters, as an input method hands them over.
void KeyIn(QWidget* editor, const QString& text)
{
    // A character outside the BMP is two UTF-16 units and has to arrive in one key press. For
    // U+1F600 length is 2, mid(i, 2) carries both halves and i skips the second one; sent one by
    // one, the editor would get two lone surrogates.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() ? 2 : 1;
        // The line edit inserts the event's text, so the key code can stay unknown for characters
        // of any script.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, length));
        i += length - 1;
        // sendEvent delivers before it returns, so a test can check the records between two KeyIn
        // calls while the editor is still open.
        QApplication::sendEvent(editor, &press);
    }
}

} // namespace

// Each case prepares the stored data, binds it, shows the grid and then works through the view as
// a user would. The outcome is checked in three places that have to agree: the data sheet's
// records, the grid model and the merge binding.
class DataSheetEditingTest : public DataGridTest {
protected:
    TDataSheet& Data() const { return GetSheetDataSheet(*sheet); }
    TDataGridView& View() const { return *grid->Grid(); }
    // Opens the editor of the model cell and answers it.
    QLineEdit* Edit(int row, int column)
    {
        // Rows and columns count from 0 here, in step with records and fields; the row after the
        // last record is the new-record row and the column after the last field the new-field
        // column.
        const QModelIndex cell = Model().index(row, column);
        View().setFocus();
        View().setCurrentIndex(cell);
        View().edit(cell);
        // The view answers its open editor as the cell's index widget, and null when none was
        // opened. ASSERT cannot be used in a function that returns a value, so the callers assert
        // the answer themselves.
        auto* editor = qobject_cast<QLineEdit*>(View().indexWidget(cell));
        EXPECT_NE(editor, nullptr) << row << "," << column;
        return editor;
    }
    // Replaces the whole text of a cell and ends the edit with the given key. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void Type(int row, int column, const QString& text, Qt::Key end)
    {
        QLineEdit* editor = Edit(row, column);
        ASSERT_NE(editor, nullptr);
        // Without this, text typed into a cell that offers a default value would be added to the
        // default, as its caret stands at the end with nothing selected.
        editor->selectAll();
        KeyIn(editor, text);
        QTest::keyClick(editor, end);
        // Work that the key press queued is done before the caller looks at the result.
        QApplication::processEvents();
    }
};

// The same text is typed twice into the same cell, first given up and then stored, so that only
// the ending key makes the difference.
TEST_F(DataSheetEditingTest, EnterStoresTheTextAndMovesToTheNextColumnEscapeKeepsTheStoredValue)
{
    Data().GetRecord(0).SetValue(0, Sjis("山田"));
    BindDataSheet();
    ShowGrid();
    // Preparing the design may have marked it as modified; from here on the flag tells about the
    // edits alone.
    sheet->ClearModified();
    QLineEdit* editor = Edit(0, 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("山田"));
    Type(0, 0, QStringLiteral("鈴木"), Qt::Key_Escape);
    EXPECT_EQ(Data().GetRecord(0).GetValue(0), Sjis("山田"));
    EXPECT_FALSE(sheet->IsModified());

    Type(0, 0, QStringLiteral("鈴木"), Qt::Key_Return);
    EXPECT_EQ(Data().GetRecord(0).GetValue(0), Sjis("鈴木"));
    EXPECT_GT(Data().GetRecord(0).UpdatedAt, 0.0);
    EXPECT_EQ(Data().FieldDefs().GetFieldDef(0).InputMode, 1); // double-byte text
    // Return moved the current cell from column 0 to its right-hand neighbour.
    EXPECT_EQ(View().currentIndex().column(), 1);
    EXPECT_EQ(Model().CellText(0, 0), QStringLiteral("鈴木"));
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
}

// The record is made while the editor is still open, not when the edit ends. Blanks alone make
// none, yet they are part of the value once it is stored.
TEST_F(DataSheetEditingTest, TypingIntoTheNewRecordRowAppendsARecordAtTheFirstNonBlankCharacter)
{
    BindDataSheet();
    ShowGrid();
    ASSERT_EQ(Data().RecordCount(), 1);
    // With one record, row 1 is the new-record row.
    QLineEdit* editor = Edit(1, 0);
    ASSERT_NE(editor, nullptr);
    KeyIn(editor, QStringLiteral("  "));
    EXPECT_EQ(Data().RecordCount(), 1);
    KeyIn(editor, QStringLiteral("a"));
    EXPECT_EQ(Data().RecordCount(), 2);
    // Two records and the new-record row, which has moved down by one.
    EXPECT_EQ(Model().rowCount(), 3);
    // The copies list grows with the records, and a new record starts with one copy.
    EXPECT_EQ(grid->Copies(), (std::vector<int32_t>{1, 1}));
    KeyIn(editor, QStringLiteral("b"));
    EXPECT_EQ(Data().RecordCount(), 2); // one record however long the text
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Data().GetRecord(1).GetValue(0), "  ab");
    EXPECT_TRUE(Binding()->IsOpen());
    // The sum of the copies, 1 + 1.
    EXPECT_EQ(Binding()->DataCount(), 2);
    EXPECT_TRUE(sheet->IsModified());
}

// A character without a Shift-JIS form takes its near form or "?"; the rest of the cell is
// kept and the edit is told once.
TEST_F(DataSheetEditingTest, AnEditBeyondShiftJisKeepsTheRestAndIsToldOnce)
{
    Data().GetRecord(0).SetValue(0, "old");
    BindDataSheet();
    ShowGrid();
    // The first four bytes are one character, which KeyIn sends as one press, so it turns into a
    // single "?" and not two. The half-width katakana have Shift-JIS forms and stay, and é falls
    // back to e.
    Type(0, 0, QString::fromUtf8("\xF0\x9F\x98\x80ﾃｽﾄé"), Qt::Key_Return);
    EXPECT_EQ(Data().GetRecord(0).GetValue(0), Sjis("?ﾃｽﾄe"));
    // Two characters were replaced, but there is one message for the whole edit.
    EXPECT_EQ(messages->Shown.size(), 1u) << ShownTexts();
    EXPECT_EQ(Model().CellText(0, 0), QStringLiteral("?ﾃｽﾄe"));
}

// In an existing record such cells are not editable at all; in the new-record row the editor opens
// but is read-only, so no typing can start a record there.
TEST_F(DataSheetEditingTest, ImageMemoSerialAndStampFieldsTakeNoTypedText)
{
    // Memo and image are set by the field's Kind, serial number and stamp by its Option; either
    // one is enough to shut out typed text.
    TDataSheetFieldDefs& defs = Data().FieldDefs();
    defs.GetFieldDef(0).Kind = dfkMemo;
    defs.GetFieldDef(1).Kind = dfkImage;
    defs.GetFieldDef(2).Option = dfoSerialNumber;
    defs.GetFieldDef(3).Option = dfoStamp;
    BindDataSheet();
    ShowGrid();
    for (int column = 0; column < 4; ++column) {
        EXPECT_FALSE(Model().flags(Model().index(0, column)) & Qt::ItemIsEditable) << column;
        QLineEdit* editor = Edit(1, column); // the new-record row always opens
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isReadOnly()) << column;
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    // Column 4 was left as it was and shows that the row itself can be edited.
    EXPECT_TRUE(Model().flags(Model().index(0, 4)) & Qt::ItemIsEditable);
    // Opening and leaving the read-only editors appended no record.
    EXPECT_EQ(Data().RecordCount(), 1);
}

// Covers both ways a value gets into the data: an edit of an existing record and a record made by
// typing. Both are read back from a second design object loaded from the saved bytes, not from the
// one edited.
TEST_F(DataSheetEditingTest, EditsSurviveSavingAndReopeningTheDesign)
{
    BindDataSheet();
    ShowGrid();
    Type(0, 1, QStringLiteral("東京都"), Qt::Key_Return);
    QLineEdit* editor = Edit(1, 0);
    ASSERT_NE(editor, nullptr);
    KeyIn(editor, QStringLiteral("new"));
    QTest::keyClick(editor, Qt::Key_Return);
    std::unique_ptr<TSheetObject> reopened = OpenBytes(SavedBytes(*sheet));
    ASSERT_NE(reopened, nullptr);
    const TDataSheet& data = GetSheetDataSheet(*reopened);
    ASSERT_EQ(data.RecordCount(), 2);
    EXPECT_EQ(data.GetRecord(0).GetValue(1), Sjis("東京都"));
    EXPECT_EQ(data.GetRecord(1).GetValue(0), "new");
}

// The new field is the fourth column, so its name starts as 項目4. If that is taken a number in
// brackets follows, counted up from 2 until the name is free: with 項目4 and 項目4(2) present it
// becomes 項目4(3).
TEST_F(DataSheetEditingTest, TypingIntoTheNewFieldColumnAddsAFieldNamedAfterTheColumnWithTheFirstFreeNumber)
{
    struct TCase {
        const char* third;
        const char* extra; // a fourth name already taken, or none
        const char* expected;
    };
    // The case with an extra name has to come last, because the second field keeps that name and
    // later rounds would find it taken.
    const TCase cases[] = {
        {"A", nullptr, "項目4"},
        {"項目4", nullptr, "項目4(2)"},
        {"項目4", "項目4(2)", "項目4(3)"},
    };
    // c must stay a reference into the array: the test for the first round below compares its
    // address with the array's start, which a copy would never equal.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.expected);
        TDataSheet& data = Data();
        // Three fields remain, which makes index 3 the new-field column and 項目4 the name to try
        // first.
        while (data.FieldDefs().Count() > 3)
            data.DeleteField(3);
        data.FieldDefs().GetFieldDef(2).Name = Sjis(c.third);
        if (c.extra) {
            // taken by a field not numbered after its column
            data.FieldDefs().GetFieldDef(1).Name = Sjis(c.extra);
        }
        // One binding serves all rounds; the later ones only show the grid again.
        if (&c == cases)
            BindDataSheet();
        ShowGrid();
        // The new-field column's index equals the number of fields.
        ASSERT_EQ(Model().NewFieldColumn(), 3);
        QLineEdit* editor = Edit(0, 3);
        ASSERT_NE(editor, nullptr);
        // The blank does not count as a start but is stored with the rest, as in the new-record
        // row.
        KeyIn(editor, QStringLiteral(" x"));
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_EQ(data.FieldDefs().Count(), 4);
        EXPECT_EQ(data.FieldDefs().GetFieldDef(3).Name, Sjis(c.expected));
        EXPECT_EQ(data.GetRecord(0).GetValue(3), " x");
        // Four fields and the new-field column, which is again the last one.
        EXPECT_EQ(Model().columnCount(), 5);
        EXPECT_EQ(Model().headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
                  QString::fromUtf8(c.expected));
        EXPECT_TRUE(Binding()->IsOpen());
        // The binding keeps a field list of its own, which has to follow the added field.
        EXPECT_EQ(Binding()->SQLSetting->GetFieldList().Count(), 4);
        // Back to three fields for the next round.
        data.DeleteField(3);
    }
}

// The corner belongs to both the new-record row and the new-field column, so one edit has to add
// both and put the value where they meet.
TEST_F(DataSheetEditingTest, TypingIntoTheCornerCellAddsARecordAndAField)
{
    BindDataSheet();
    ShowGrid();
    // Taken before the edit: the old count is also the index the added field gets.
    const int fields = Data().FieldDefs().Count();
    QLineEdit* editor = Edit(Model().NewRecordRow(), Model().NewFieldColumn());
    ASSERT_NE(editor, nullptr);
    KeyIn(editor, QStringLiteral("v"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(Data().RecordCount(), 2);
    ASSERT_EQ(Data().FieldDefs().Count(), fields + 1);
    EXPECT_EQ(Data().GetRecord(1).GetValue(fields), "v");
}

// The tags are the numbers RunColumnCommand and RunRecordCommand take, and the cases below pass
// them directly. The order counts too: the insertion case triggers the first entry by its
// position.
TEST_F(DataSheetEditingTest, TheColumnAndRecordMenusHoldTheirCommandsWithTheirTags)
{
    using TEntries = std::vector<std::pair<std::string, int>>;
    const auto entries = [](QMenu* menu) {
        TEntries all;
        for (QAction* action : menu->actions())
            all.emplace_back(action->text().toStdString(), action->data().toInt());
        return all;
    };
    EXPECT_EQ(entries(grid->ColumnMenu()),
              (TEntries{{"新規項目の挿入", 5000}, {"項目の削除", 5001}, {"項目名変更", 5002}, {"書式設定", 5003}}));
    EXPECT_EQ(entries(grid->RecordMenu()), (TEntries{{"新規レコードの挿入", 5200}, {"レコードの削除", 5201}}));
}

// The name takes the number of the column before the new one. At grid column 1 that gives 項目0,
// which is free; at grid column 3 it gives 項目2, which the second field has already, so the result
// is 項目2(2).
TEST_F(DataSheetEditingTest, InsertingAFieldNamesItAfterThePreviousColumnWithAnEmptyValueInEveryRecord)
{
    struct TCase {
        int column; // grid column
        const char* expected;
    };
    // The default sheet's fields are 項目1, 項目2, ...
    for (const TCase c : {TCase{1, "項目0"}, TCase{3, "項目2(2)"}}) {
        SCOPED_TRACE(c.expected);
        TDataSheet& data = Data();
        // Marks the field that is current at the insertion. Found one index further right
        // afterwards, it shows that the new field went in before it and that the values moved
        // along with their fields.
        data.GetRecord(0).SetValue(c.column - 1, "kept");
        if (c.column == 1)
            BindDataSheet();
        ShowGrid();
        const int fields = data.FieldDefs().Count();
        // SelectCell takes the column first and counts both from 1, unlike Edit, which takes the
        // row first and counts from 0. Grid column 3 is therefore field index 2.
        grid->SelectCell(c.column, 1);
        // The marker value above was set directly, so the flag is cleared to make it tell about
        // the command alone.
        sheet->ClearModified();
        // Goes through the menu's own action, which also shows that the entry is connected to its
        // command.
        grid->ColumnMenu()->actions()[0]->trigger();
        ASSERT_EQ(data.FieldDefs().Count(), fields + 1);
        EXPECT_EQ(data.FieldDefs().GetFieldDef(c.column - 1).Name, Sjis(c.expected));
        EXPECT_EQ(data.GetRecord(0).GetValue(c.column - 1), "");
        EXPECT_EQ(data.GetRecord(0).GetValue(c.column), "kept");
        // One field more than before, plus the new-field column.
        EXPECT_EQ(Model().columnCount(), fields + 2);
        EXPECT_TRUE(sheet->IsModified());
        EXPECT_TRUE(Binding()->IsOpen());
        // Removes the inserted field so that the second round meets the default names again.
        data.DeleteField(c.column - 1);
    }
}

// The command asks first and deletes only on OK. Both answers are given to the same command on the
// same cell, so the first must leave everything as it was.
TEST_F(DataSheetEditingTest, DeletingAFieldAsksAndCancelKeepsIt)
{
    BindDataSheet();
    ShowGrid();
    TDataSheet& data = Data();
    const int fields = data.FieldDefs().Count();
    const AnsiString second = data.FieldDefs().GetFieldDef(1).Name;
    grid->SelectCell(1, 1);
    // Queued ahead, because the question is asked and answered inside the command call.
    messages->Answers = {TMsgResult::Cancel};
    grid->RunColumnCommand(5001);
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Text, Sjis("この項目を削除します\rよろしいですか？"));
    EXPECT_EQ(messages->Shown[0].Icon, TMsgIcon::Information);
    EXPECT_EQ(messages->Shown[0].Buttons, TMsgButtons::OkCancel);
    EXPECT_EQ(data.FieldDefs().Count(), fields);

    messages->Answers = {TMsgResult::Ok};
    grid->RunColumnCommand(5001);
    ASSERT_EQ(data.FieldDefs().Count(), fields - 1);
    // The fields after the deleted one move up, so the former second field is now the first.
    EXPECT_EQ(data.FieldDefs().GetFieldDef(0).Name, second);
    // The new-field column makes up for the deleted field: fields - 1 + 1.
    EXPECT_EQ(Model().columnCount(), fields);
    EXPECT_TRUE(Binding()->IsOpen());
}

// The first round enters a name but does not press OK, so the field must keep 項目2; the second
// round accepts the same name.
TEST_F(DataSheetEditingTest, RenamingAFieldTakesTheDialogsNameAndTheHeaderShowsIt)
{
    BindDataSheet();
    ShowGrid();
    grid->SelectCell(2, 1);
    for (const bool accept : {false, true}) {
        // Acts as the user of the modal dialog. The handler has to be set before the command runs,
        // since the command returns only when the dialog is done.
        SetModalHandler([accept](QDialog& dialog) {
            auto& form = dynamic_cast<TChangeFieldNameDlg&>(dialog);
            form.NameEdit()->setText(QStringLiteral("住所"));
            if (accept)
                form.OkButton()->click();
        });
        grid->RunColumnCommand(5002);
        // Cleared in each round so that no later dialog meets this handler.
        SetModalHandler({});
        EXPECT_EQ(Data().FieldDefs().GetFieldDef(1).Name, Sjis(accept ? "住所" : "項目2"));
    }
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("住所"));
    // The binding looks fields up by name, so its list has to take over the new name at the same
    // index.
    EXPECT_EQ(Binding()->SQLSetting->GetFieldList().IndexOfName(Sjis("住所")), 1);
}

// Follows three records through both commands: inserting at the second gives first, empty, second;
// deleting the first then leaves empty, second.
TEST_F(DataSheetEditingTest, TheRecordMenuInsertsBeforeTheCurrentRecordAndDeletesAfterTheQuestion)
{
    TDataSheet& data = Data();
    data.GetRecord(0).SetValue(0, "first");
    data.AppendNewRecord().SetValue(0, "second");
    BindDataSheet();
    ShowGrid();
    // Column 1, row 2: the second record, index 1.
    grid->SelectCell(1, 2);
    grid->RunRecordCommand(5200);
    ASSERT_EQ(data.RecordCount(), 3);
    EXPECT_EQ(data.GetRecord(1).GetValue(0), "");
    EXPECT_EQ(data.GetRecord(2).GetValue(0), "second");
    // The inserted record has an identity of its own and is no copy of its neighbour.
    EXPECT_NE(data.GetRecord(1).Id, data.GetRecord(0).Id);
    // Three records and the new-record row.
    EXPECT_EQ(Model().rowCount(), 4);
    EXPECT_EQ(grid->Copies().size(), 3u);

    grid->SelectCell(1, 1);
    messages->Answers = {TMsgResult::Cancel};
    grid->RunRecordCommand(5201);
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Text, Sjis("このレコードを削除します\rよろしいですか？"));
    EXPECT_EQ(data.RecordCount(), 3);
    messages->Answers = {TMsgResult::Ok};
    grid->RunRecordCommand(5201);
    ASSERT_EQ(data.RecordCount(), 2);
    EXPECT_EQ(data.GetRecord(1).GetValue(0), "second");
    // One copy for each of the two records left.
    EXPECT_EQ(Binding()->DataCount(), 2);
    EXPECT_TRUE(sheet->IsModified());
}

// A value that is no whole number asks for no copies, as the binding reads it for printing.
TEST_F(DataSheetEditingTest, AnEditOfTheQuantityFieldSetsTheRecordsCopies)
{
    BindDataSheet();
    // Changes the existing binding as the pop-up does: a working copy is taken from it, altered
    // and applied.
    TMergeBindingCopy copy = TMergeBindingCopy::Of(Binding());
    // 項目1 is field index 0, so the edits of cell (0, 0) below are edits of the quantity.
    copy.QuantityField = Sjis("項目1");
    ASSERT_EQ(ApplyMergeBinding(*sheet, copy), TApplyResult::Applied);
    ShowGrid();
    Type(0, 0, QStringLiteral("3"), Qt::Key_Return);
    EXPECT_EQ(grid->Copies(), std::vector<int32_t>{3});
    // One record asking for three copies counts as three labels.
    EXPECT_EQ(Binding()->DataCount(), 3);
    // The text is stored as typed and not refused. It yields 0 copies, so nothing is left to
    // print, and the binding counts the record as one with unreadable copies.
    Type(0, 0, QStringLiteral("many"), Qt::Key_Return);
    EXPECT_EQ(Data().GetRecord(0).GetValue(0), "many");
    EXPECT_EQ(grid->Copies(), std::vector<int32_t>{0});
    EXPECT_EQ(Binding()->DataCount(), 0);
    EXPECT_EQ(Binding()->CountUnreadableCopies(), 1);
}

// The default is only offered in the editor: Escape leaves the cell empty, and it takes a commit
// to store it.
TEST_F(DataSheetEditingTest, AnEmptyCellOffersItsFieldsDefaultValueWithTheCaretAfterIt)
{
    Data().FieldDefs().GetFieldDef(1).DefaultValue = Sjis("東京都");
    BindDataSheet();
    ShowGrid();
    QLineEdit* editor = Edit(0, 1); // F2
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("東京都"));
    EXPECT_FALSE(editor->hasSelectedText());
    // Behind the three characters of 東京都, so that typing continues the default.
    EXPECT_EQ(editor->cursorPosition(), 3);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(Data().GetRecord(0).GetValue(1), "");

    // The key that opens the editor adds to the default.
    View().setCurrentIndex(Model().index(0, 1));
    // Sent to the view and not to an editor. The press opens the editor, which fills in the
    // default, and the same character must then land behind it; a selected default would be
    // overwritten by it.
    KeyIn(&View(), QStringLiteral("港"));
    editor = qobject_cast<QLineEdit*>(View().indexWidget(Model().index(0, 1)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("東京都港"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Data().GetRecord(0).GetValue(1), Sjis("東京都港"));

    // A stored value and the new-record row offer no default.
    editor = Edit(0, 1);
    ASSERT_NE(editor, nullptr);
    // A stored value opens fully selected, so typing replaces it, in contrast to an offered
    // default.
    EXPECT_EQ(editor->selectedText(), QStringLiteral("東京都港"));
    QTest::keyClick(editor, Qt::Key_Escape);
    // Row 1 is the new-record row; it opens empty although the field has a default.
    editor = Edit(1, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString());
}

TEST_F(DataSheetEditingTest, FieldsWhoseInputModeIsOffTakeLatinInput)
{
    BindDataSheet();
    ShowGrid();
    const std::pair<uint8_t, bool> cases[] = {{0, false}, {1, false}, {3, false}, {4, true}, {5, true}};
    for (const auto& [mode, latin] : cases) {
        SCOPED_TRACE(mode);
        // Changed while the grid is already shown, so the mode has to be read each time an editor
        // opens.
        Data().FieldDefs().GetFieldDef(0).InputMode = mode;
        QLineEdit* editor = Edit(0, 0);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->inputMethodHints().testFlag(Qt::ImhLatinOnly), latin);
        // Ends this editor, so that the next round opens one under its own mode.
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

// The edit is made in column 0 and the stamp appears in column 3: storing any value refreshes the
// record's update time and with it the stamp field.
TEST_F(DataSheetEditingTest, AnEditStampsTheRecordsUpdateTimeIntoItsStampField)
{
    TDataSheetFieldDef& stamp = Data().FieldDefs().GetFieldDef(3);
    stamp.Option = dfoStamp;
    TDataSheetRecord& record = Data().GetRecord(0);
    // A fixed time in the past, so the time of the edit is sure to differ from it.
    EncodeDateTime({2010, 7, 30, 10, 20, 30}, record.CreatedAt);
    record.UpdatedAt = record.CreatedAt;
    // With update and creation time equal the stamp stays empty, which is checked before the edit.
    Data().UpdateAutoFields(record);
    BindDataSheet();
    ShowGrid();
    ASSERT_EQ(record.GetValue(3), "");
    Type(0, 0, QStringLiteral("x"), Qt::Key_Return);
    ASSERT_NE(record.UpdatedAt, record.CreatedAt);
    // The field holds the update time as formatted text, and the grid shows the same text.
    EXPECT_EQ(record.GetValue(3), QStringToSjis(FormatDateTimeFixed(record.UpdatedAt)));
    EXPECT_EQ(Model().CellText(0, 3), FormatDateTimeFixed(record.UpdatedAt));
}
