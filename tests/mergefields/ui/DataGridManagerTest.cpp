// The data grid under the face editor: a CSV binding read page by page, column 0 with its
// check marks and copies, the record the editor shows, the controls' states and the data
// file opened in its application.

#include "DataGridTestSupport.h"

#include "mergefields/ui/PutinObjectCommands.h"
#include "platform/ui/WidgetMessageService.h"
#include "support/PixelSupport.h"
#include "support/SystemNames.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// "番号,氏名,枚数" and the records' copies as quantity values.
std::string CopiesCsv(const std::vector<std::string>& quantities)
{
    std::string csv = SjisToUtf8(Sjis("番号,氏名,枚数")) + "\r\n";
    for (size_t i = 0; i < quantities.size(); ++i)
        csv += std::to_string(i + 1) + ",name" + std::to_string(i + 1) + "," + quantities[i] + "\r\n";
    return Sjis(csv);
}

// Row i reads "i,rowi", so a cell's text tells which record it was read from: model row 0 holds 1
// and row1.
std::string LargeCsv(int rows)
{
    std::string csv = "No,Name\r\n";
    // 18 bytes are a six-digit row: 6 + 4 + 6 + 2 for the line end. Shorter rows leave enough over
    // for the heading and for a seven-digit row, which takes 20.
    csv.reserve(static_cast<size_t>(rows) * 18);
    for (int i = 1; i <= rows; ++i) {
        csv += std::to_string(i);
        csv += ",row";
        csv += std::to_string(i);
        csv += "\r\n";
    }
    return csv;
}

// An exact match, without a tolerance for blended pixels, so it suits straight rules and not text
// or slanted edges.
bool IsSilver(QRgb pixel)
{
    return qRed(pixel) == 192 && qGreen(pixel) == 192 && qBlue(pixel) == 192;
}

bool IsRed(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

// Silver, at grey 192, is not dark, so an area crossed by a rule can still count 0. Pure red comes
// to grey 87 and does count as dark, as does a deep green, so the areas tested have to keep clear
// of those.
bool IsDark(QRgb pixel)
{
    return qGray(pixel) < 110;
}

// QRect's bottom and right are the last pixels inside, hence the <= in both loops. Pixels outside
// the picture are skipped, so an area wholly outside counts 0 just as an empty one does.
int CountIn(const QImage& image, const QRect& area, bool (*test)(QRgb))
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.rect().contains(x, y) && test(image.pixel(x, y)))
                ++count;
    return count;
}

} // namespace

// The helpers take rows from 0, as the model and the header do, while SelectCell and CurrentRow
// count from 1 with column 0 as the header: PressColumn0(1, x) makes CurrentRow() 2.
class DataGridManagerTest : public DataGridTest {
protected:
    TDataGridHeader& RowHeader() const { return grid->Grid()->RowHeader(); }
    QRect RowRect(int row) const
    {
        return QRect(0, RowHeader().sectionViewportPosition(row), TDataGridColumn0::kWidth,
                     RowHeader().sectionSize(row));
    }
    // The click goes to the header's viewport, the widget whose coordinates RowRect uses. Halfway
    // down the row it stays clear of the borders where a header may take a press for resizing.
    void PressColumn0(int row, int x)
    {
        QTest::mouseClick(RowHeader().viewport(), Qt::LeftButton, {}, QPoint(x, RowRect(row).center().y()));
    }
    QImage RowHeaderPicture() const { return RowHeader().viewport()->grab().toImage(); }
};

// The counters are compared with fixed bounds instead of a time, so the test fails as soon as
// reaching the last row means walking through the records before it.
TEST_F(DataGridManagerTest, AMillionRowCsvShowsItsFirstAndLastRowsReadingOnlyAFewPages)
{
    WriteCsv("large.csv", LargeCsv(1000000));
    BindCsv("large.csv");
    ShowGrid();
    auto* source = dynamic_cast<TDatabaseGridSource*>(Model().Source());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(Model().rowCount(), 1000000);
    // Drawing makes the view ask for its visible cells, which reads the first page before the
    // scroll and brings it into the counts below.
    grid->Grid()->viewport()->grab();
    EXPECT_EQ(Model().CellText(0, 1), QStringLiteral("row1"));

    grid->Grid()->scrollToBottom();
    grid->Grid()->viewport()->grab();
    EXPECT_EQ(Model().CellText(999999, 0), QStringLiteral("1000000"));
    EXPECT_EQ(Model().CellText(999999, 1), QStringLiteral("row1000000"));
    // The first page, the last one and the page before it at most.
    EXPECT_LE(source->PagesRead(), 4);
    EXPECT_LE(source->RecordsRead(), 4 * TDatabaseGridSource::kPageSize);
    // Reading few records is not enough: stepping over a million of them to get to the end would
    // show here.
    EXPECT_LE(source->RecordsMoved(), 4 * TDatabaseGridSource::kPageSize);
}

// Four pages more than the cache holds are visited in order, so the first page must have gone by
// the end of the loop.
TEST_F(DataGridManagerTest, PagesComeBackFromTheCacheAndOldOnesAreDropped)
{
    WriteCsv("list.csv", LargeCsv(TDatabaseGridSource::kPageSize * (TDatabaseGridSource::kMaxPages + 4)));
    BindCsv("list.csv");
    ShowGrid();
    auto* source = dynamic_cast<TDatabaseGridSource*>(Model().Source());
    ASSERT_NE(source, nullptr);
    // The count is taken after ShowGrid, so pages read for the first display do not enter the
    // comparison.
    const int before = source->PagesRead();
    EXPECT_EQ(Model().CellText(1, 1), QStringLiteral("row2"));
    EXPECT_EQ(source->PagesRead(), before); // the page on show
    // Each page is entered by its first row. With pages of P records, page 2 starts at model row
    // 2P, whose number is 2P + 1.
    for (int page = 0; page < TDatabaseGridSource::kMaxPages + 4; ++page)
        EXPECT_EQ(Model().CellText(page * TDatabaseGridSource::kPageSize, 0),
                  QString::number(page * TDatabaseGridSource::kPageSize + 1));
    const int after = source->PagesRead();
    EXPECT_EQ(Model().CellText(0, 1), QStringLiteral("row1")); // dropped, read again
    EXPECT_EQ(source->PagesRead(), after + 1);
}

TEST_F(DataGridManagerTest, ColumnWidthsGrowOverTheRowsReadUpToTheClientWidth)
{
    // 400 wide letters need more room than the 800 pixel window has, so the width of B has to stop
    // at the viewport's.
    const std::string wide(400, 'W');
    WriteCsv("wide.csv", "A,B\r\n1," + wide + "\r\n2,x\r\n");
    BindCsv("wide.csv");
    ShowGrid();
    // The widths depend on the rows read for drawing, so the picture is taken first and the events
    // are then run before the sizes are compared.
    grid->Grid()->viewport()->grab();
    QApplication::processEvents();
    const QFontMetrics metrics(grid->Grid()->font());
    // The text's width plus 16, but at least 30: an "A" of 9 pixels would give 25 and so takes 30.
    EXPECT_EQ(Model().ColumnWidth(0), std::max(30, metrics.horizontalAdvance(QStringLiteral("A")) + 16));
    EXPECT_EQ(Model().ColumnWidth(1), grid->Grid()->viewport()->width());
    EXPECT_EQ(grid->Grid()->horizontalHeader()->sectionSize(1), grid->Grid()->viewport()->width());
}

TEST_F(DataGridManagerTest, QuantityValuesGiveTheCopiesAndTheLabelOfEachRecord)
{
    WriteCsv("list.csv", CopiesCsv({"2", "0", "3", "x", "-4", "1"}));
    BindCsv("list.csv", Sjis("枚数"));
    ShowGrid();
    // "x" and "-4" are no whole numbers: no copies (the user is told before a job).
    EXPECT_EQ(grid->Copies(), (std::vector<int32_t>{2, 0, 3, 0, 0, 1}));
    // The records' first labels: the copies of the records before, none for no copies.
    const struct {
        int record;
        // Labels count from 0 over the copies: record 2 starts after 2 + 0 = 2, record 5 after 2 +
        // 0 + 3 + 0 + 0 = 5. A record without copies has no label, which is -1.
        int32_t label;
    } cases[] = {{0, 0}, {1, -1}, {2, 2}, {3, -1}, {4, -1}, {5, 5}};
    for (const auto& c : cases) {
        grid->ShowRecord(c.record);
        EXPECT_EQ(ShownLabel(), c.label) << "record " << c.record;
    }
}

TEST_F(DataGridManagerTest, ALinkFieldLeavingRecordsOutDoesNotShiftTheRecordShown)
{
    WriteCsv("list.csv", CopiesCsv({"1", "1", "1"}));
    BindCsv("list.csv");
    ShowGrid();
    // A print selection of records 2 and 0 (the order a run may give): record 2 is label 0.
    auto selection = std::make_unique<TPutinRecordSelection>();
    // Add takes the record and its copies. In the order added, record 2 has label 0 and record 0
    // has labels 1 and 2; counting in record order would give record 0 label 0 instead.
    selection->Add(2, 1);
    selection->Add(0, 2);
    // The binding takes the selection over, and the flag in the next line makes it count. Record 1
    // is in the binding but not in the selection, so it shows no label.
    Binding()->SetPrintSelection(std::move(selection));
    Binding()->UsePrintSelection = true;
    grid->ShowRecord(0);
    EXPECT_EQ(ShownLabel(), 1);
    grid->ShowRecord(1);
    EXPECT_EQ(ShownLabel(), -1);
    grid->ShowRecord(2);
    EXPECT_EQ(ShownLabel(), 0);
}

// The four x values are the two ends of the toggle range and their neighbours: 45 and 61 switch
// the record, 44 only selects the row and 62 opens the copies editor.
TEST_F(DataGridManagerTest, ClicksOnColumn0ToggleBetween45And61AndEditTheCopiesBeyond)
{
    const struct {
        int x;
        int32_t copies; // after the click, from 3
        bool editor;
    } cases[] = {{44, 3, false}, {45, 0, false}, {61, 0, false}, {62, 3, true}};
    WriteCsv("list.csv", CopiesCsv({"1", "3"}));
    BindCsv("list.csv", Sjis("枚数"));
    for (const auto& c : cases) {
        // Every case has to start from 3 copies again. If the 0 left by the click at 45 stayed,
        // the click at 61 would turn the record on with 1 copy instead of off.
        ShowGrid();
        PressColumn0(1, c.x);
        EXPECT_EQ(grid->Copies()[1], c.copies) << "x " << c.x;
        EXPECT_EQ(grid->CurrentRow(), 2) << "x " << c.x;
        // The pointer may be null while no editor has been made, so it is tested before each use.
        QSpinBox* editor = grid->Grid()->CopiesEditor();
        EXPECT_EQ(editor && editor->isVisible(), c.editor) << "x " << c.x;
        if (editor && editor->isVisible()) {
            EXPECT_EQ(editor->value(), 3);
            EXPECT_EQ(editor->geometry(), QRect(69, RowRect(1).top(), 43, RowRect(1).height()));
            EXPECT_EQ(editor->maximum(), 99999);
        }
        // Closed after each case, so that an editor left open cannot pass for the one the next
        // click should open.
        grid->Grid()->CloseCopiesEditor();
    }
}

// There is no earlier count to go back to when the field says 0, so switching on gives 1.
// DataCount is the sum of the copies, here 1.
TEST_F(DataGridManagerTest, AToggledOffRecordOnAgainTakesOneCopy)
{
    WriteCsv("list.csv", CopiesCsv({"0"}));
    BindCsv("list.csv", Sjis("枚数"));
    ShowGrid();
    PressColumn0(0, 50);
    EXPECT_EQ(grid->Copies()[0], 1);
    EXPECT_EQ(Binding()->DataCount(), 1);
}

TEST_F(DataGridManagerTest, CopiesSetToZeroMakeTheEditorShowPlaceholdersForTheRecord)
{
    WriteCsv("list.csv", CopiesCsv({"2", "1", "1"}));
    BindCsv("list.csv", Sjis("枚数"));
    ShowGrid();
    // 80 lies beyond the toggle range, so this click opens the editor and makes record 1 the
    // current one, the record whose label is checked below.
    PressColumn0(1, 80);
    QSpinBox* editor = grid->Grid()->CopiesEditor();
    ASSERT_NE(editor, nullptr);
    editor->setValue(0);
    // setValue alone is not the end of an edit. The signal stands for the user leaving the box, on
    // which the value is taken over and the editor hidden.
    emit editor->editingFinished();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(grid->Copies(), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(ShownLabel(), -1);
    EXPECT_EQ(Binding()->DataCount(), 3);
    // Row 3 is record 2. Its label is 2 + 0 = 2, as the record just set to 0 no longer takes one.
    grid->SelectCell(1, 3);
    EXPECT_EQ(ShownLabel(), 2);
}

// Each part is looked for in its own strip of pixels, with blank strips between them, so that a
// part drawn a few pixels off is noticed as well as one left out.
TEST_F(DataGridManagerTest, Column0DrawsNumberCheckMarkRuleAndCopiesBox)
{
    WriteCsv("list.csv", CopiesCsv({"3", "0"}));
    BindCsv("list.csv", Sjis("枚数"));
    ShowGrid();
    // This leaves record 0 in its ordinary colours for the checks of number, tick and box, and
    // gives record 1 the colour of the current row.
    grid->SelectCell(1, 2); // the copies-off row is current
    const QImage picture = RowHeaderPicture();
    SaveTestPicture(picture, QStringLiteral("data-grid-column0"));
    const QRect on = RowRect(0);
    const QRect off = RowRect(1);
    // The rule at 65 on both rows; the number right-aligned before 43.
    EXPECT_TRUE(IsSilver(picture.pixel(65, on.center().y())));
    EXPECT_TRUE(IsSilver(picture.pixel(65, off.center().y())));
    // The strip covers x 30 to 42, the end of the number. The next one, 43 to 46, has to stay
    // blank up to the tick at 47; its top and bottom lines are left out because the row's border
    // may be dark.
    EXPECT_GT(CountIn(picture, QRect(30, on.top(), 13, on.height()), IsDark), 0);
    EXPECT_EQ(CountIn(picture, QRect(43, on.top() + 1, 4, on.height() - 2), IsDark), 0);
    // The check mark from 47: a green tick on, none off.
    const auto green = [](QRgb p) { return qGreen(p) > 90 && qRed(p) < 60 && qBlue(p) < 60; };
    EXPECT_GT(CountIn(picture, QRect(47, on.top(), 13, on.height()), green), 0);
    EXPECT_EQ(CountIn(picture, QRect(47, off.top(), 13, off.height()), green), 0);
    // The copies box from 69 with "3 部" ending at 109, on white.
    EXPECT_TRUE(IsSilver(picture.pixel(69, on.center().y())));
    // The text strip runs from 80 to 108, and the single column at 110 checks that nothing is
    // drawn past the text's right end.
    EXPECT_GT(CountIn(picture, QRect(80, on.top() + 1, 29, on.height() - 2), IsDark), 0);
    EXPECT_EQ(CountIn(picture, QRect(110, on.top() + 1, 1, on.height() - 2), IsDark), 0);
    EXPECT_EQ(picture.pixel(72, on.top() + 2), qRgb(255, 255, 255));
    // The current row's header in the inactive gradient colour.
    EXPECT_EQ(QColor(picture.pixel(5, off.top() + 2)).rgb(), grid->Grid()->InactiveGradient().rgb());
}

// The corner belongs to neither header's viewport, so the whole grid is pictured here. The caption
// has to lie right of the rule at 65, in x 66 to 114, with nothing dark left of it.
TEST_F(DataGridManagerTest, TheCornerCaptionsTheCopiesBesideTheRule)
{
    WriteCsv("list.csv", CopiesCsv({"1"}));
    BindCsv("list.csv");
    ShowGrid();
    const QImage picture = grid->Grid()->grab().toImage();
    const int height = grid->Grid()->horizontalHeader()->height();
    EXPECT_TRUE(IsSilver(picture.pixel(65, height / 2)));
    EXPECT_GT(CountIn(picture, QRect(66, 0, 49, height), IsDark), 0);
    EXPECT_EQ(CountIn(picture, QRect(0, 0, 64, height), IsDark), 0);
}

// The new-record row is a model row without a record behind it: two rows are shown but Copies()
// has one entry. Code going from a row to its copies has to allow for that last row.
TEST_F(DataGridManagerTest, TheDataSheetShowsNewInRedOnTheNewRecordRowWithoutACheckMark)
{
    BindDataSheet();
    ShowGrid();
    EXPECT_TRUE(grid->SheetMode());
    ASSERT_EQ(Model().rowCount(), 2); // the default sheet's record and the new-record row
    // The last of the ten columns, section 9, is the new-field column that the header check below
    // looks at.
    EXPECT_EQ(Model().columnCount(), 10);
    const QImage picture = RowHeaderPicture();
    const QRect newRow = RowRect(1);
    EXPECT_GT(CountIn(picture, QRect(0, newRow.top(), 44, newRow.height()), IsRed), 0);
    EXPECT_EQ(CountIn(picture, QRect(0, RowRect(0).top(), 44, RowRect(0).height()), IsRed), 0);
    // x 47 to 106 takes in the tick and most of the copies box. The silver rule at 65 lies inside
    // but is not dark, so the count can be 0.
    EXPECT_EQ(CountIn(picture, QRect(47, newRow.top() + 1, 60, newRow.height() - 2), IsDark), 0);
    // "NEW" over the new-field column too.
    const QImage header = grid->Grid()->horizontalHeader()->viewport()->grab().toImage();
    const int x = grid->Grid()->horizontalHeader()->sectionViewportPosition(9);
    SaveTestPicture(header, QStringLiteral("data-grid-field-header"));
    EXPECT_GT(CountIn(header, QRect(x, 0, 50, header.height()), IsRed), 0);
    EXPECT_EQ(grid->Grid()->horizontalHeader()->sectionSize(9), 50);
    // A click on its check-mark area only selects the row.
    PressColumn0(1, 50);
    EXPECT_EQ(grid->CurrentRow(), 2);
    EXPECT_EQ(grid->Copies(), std::vector<int32_t>{1});
}

// The copies are read from texts in the sheet itself and a toggle goes back there as text. Neither
// "x" nor "1,000" is a plain whole number, so both give 0.
TEST_F(DataGridManagerTest, DataSheetQuantityTextsGiveCopiesAndToggledCopiesAreWrittenBack)
{
    TDataSheet& data = GetSheetDataSheet(*sheet);
    data.GetRecord(0).SetValue(0, "3");
    data.AppendNewRecord().SetValue(0, "x");
    data.AppendNewRecord().SetValue(0, "1,000");
    BindDataSheet();
    // The quantity field is changed on a copy of the current binding and applied again, which
    // leaves its kind, path and table as BindDataSheet set them.
    TMergeBindingCopy copy = TMergeBindingCopy::Of(Binding());
    copy.QuantityField = Sjis("項目1");
    ASSERT_EQ(ApplyMergeBinding(*sheet, copy), TApplyResult::Applied);
    ShowGrid();
    EXPECT_EQ(grid->Copies(), (std::vector<int32_t>{3, 0, 0}));
    // Filling and binding may have marked the sheet already. Cleared here, the mark below can only
    // come from the click.
    sheet->ClearModified();
    PressColumn0(1, 50);
    EXPECT_EQ(data.GetRecord(1).GetValue(0), "1");
    EXPECT_TRUE(sheet->IsModified());
    // Record 1 now has a copy and comes after the 3 of record 0, so its label is 3.
    EXPECT_EQ(ShownLabel(), 3);
}

TEST_F(DataGridManagerTest, RecordSelectionTurnsEveryRecordOffOnOrSwapsThem)
{
    WriteCsv("list.csv", CopiesCsv({"2", "0", "1"}));
    BindCsv("list.csv", Sjis("枚数"));
    ShowGrid();
    const QList<QAction*> actions = grid->RecordSelectMenu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("全レコードのチェックをOFFにする"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("全レコードのチェックをONにする"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("ON/OFFを反転する"));
    // Each action works on what the one before left. Swapping turns {2, 0, 1} into {0, 1, 0}, and
    // the 2 is not kept: switched on again, record 0 has 1 copy.
    actions[2]->trigger();
    EXPECT_EQ(grid->Copies(), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(Binding()->DataCount(), 1);
    EXPECT_TRUE(sheet->IsModified());
    actions[1]->trigger();
    EXPECT_EQ(grid->Copies(), (std::vector<int32_t>{1, 1, 1}));
    actions[0]->trigger();
    EXPECT_EQ(grid->Copies(), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(Binding()->DataCount(), 0);
    EXPECT_EQ(ShownLabel(), -1);
}

// The expected columns follow simple rules: object buttons need one-face editing and a selected
// merge object, the new-object group needs one-face editing only, and up and down also need a row
// before or after the current one.
TEST_F(DataGridManagerTest, ControlsFollowTheEditorStateTheSelectionAndThePosition)
{
    WriteCsv("list.csv", CopiesCsv({"1", "1", "1"}));
    BindCsv("list.csv");
    ShowGrid();
    TTestMergeBox merge;
    SetPutinFieldSettingsEditor([](TStrings&, const TStrings&, QWidget*) { return false; });
    const struct {
        const char* name;
        bool oneFace;
        int row;
        bool mergeSelected;
        bool objectButtons, newObject, up, down;
    } cases[] = {
        {"first row, merge object", true, 1, true, true, true, false, true},
        {"middle row, nothing selected", true, 2, false, false, true, true, true},
        {"last row", true, 3, false, false, true, true, false},
        {"whole sheet", false, 2, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        control.CardEditor.Visible = c.oneFace;
        // Emptied in each round, or the merge object of an earlier case would still enable the
        // object buttons.
        editor.Selection.Clear();
        if (c.mergeSelected)
            editor.Selection.Add(&merge);
        grid->SelectCell(1, c.row);
        // The editor state and the selection are set directly here, so the controls are told to
        // look at them again.
        grid->UpdateControls();
        for (QPushButton* button : {grid->SetFieldButton(), grid->InsertAfterButton(), grid->InsertBeforeButton(),
                                    grid->FieldSettingsButton()})
            EXPECT_EQ(button->isEnabled(), c.objectButtons) << c.name << " " << button->objectName().toStdString();
        EXPECT_EQ(grid->NewObjectButton()->isEnabled(), c.newObject) << c.name;
        EXPECT_EQ(grid->RecordSelectButton()->isEnabled(), c.newObject) << c.name;
        EXPECT_EQ(grid->LinkCheck()->isEnabled(), c.newObject) << c.name;
        EXPECT_EQ(grid->MoveUpButton()->isEnabled(), c.up) << c.name;
        EXPECT_EQ(grid->MoveDownButton()->isEnabled(), c.down) << c.name;
        EXPECT_FALSE(grid->ColumnButton()->isEnabled()) << c.name;
        EXPECT_FALSE(grid->ImageSelectorPanel()->isVisible()) << c.name;
    }
    // The settings editor is set outside the fixture and would stay for later tests. Taking it
    // away also gives the last case: the merge object is still selected, yet only the field
    // settings button goes off.
    SetPutinFieldSettingsEditor(nullptr);
    control.CardEditor.Visible = true;
    grid->UpdateControls();
    EXPECT_TRUE(grid->SetFieldButton()->isEnabled());
    EXPECT_FALSE(grid->FieldSettingsButton()->isEnabled()) << "field processing waits for its settings dialog";
    // A hidden grid switches its buttons off even though one-face editing is on.
    grid->SetGridVisible(false);
    control.CardEditor.Visible = true;
    grid->UpdateControls();
    EXPECT_FALSE(grid->NewObjectButton()->isEnabled());
}

// The column button looks at the column alone and the record button at the row alone. Column 10 is
// the new field and row 2 the new record, so the four cells cover each combination.
TEST_F(DataGridManagerTest, TheDataSheetEnablesTheColumnAndRecordButtonsOffTheNewRowAndColumn)
{
    BindDataSheet();
    ShowGrid();
    const struct {
        int column, row;
        bool columnButton, recordButton;
    } cases[] = {{1, 1, true, true}, {10, 1, false, true}, {1, 2, true, false}, {10, 2, false, false}};
    for (const auto& c : cases) {
        grid->SelectCell(c.column, c.row);
        EXPECT_EQ(grid->ColumnButton()->isEnabled(), c.columnButton) << c.column << "," << c.row;
        EXPECT_EQ(grid->RecordButton()->isEnabled(), c.recordButton) << c.column << "," << c.row;
    }
}

TEST_F(DataGridManagerTest, MovesSelectThePreviousAndNextRecord)
{
    WriteCsv("list.csv", CopiesCsv({"1", "1"}));
    BindCsv("list.csv");
    ShowGrid();
    grid->MoveDownButton()->click();
    EXPECT_EQ(grid->CurrentRow(), 2);
    EXPECT_EQ(ShownLabel(), 1);
    grid->MoveUpButton()->click();
    EXPECT_EQ(grid->CurrentRow(), 1);
    EXPECT_EQ(ShownLabel(), 0);
}

TEST_F(DataGridManagerTest, TheSourceCaptionNamesTheTextTable)
{
    WriteCsv("list.csv", CopiesCsv({"1"}));
    BindCsv("list.csv");
    ShowGrid();
    EXPECT_EQ(grid->SourceCaption()->text(), QStringLiteral("list.csv"));
    EXPECT_FALSE(grid->SourceButton()->isHidden());
    EXPECT_EQ(grid->SourceButton()->toolTip(), QStringLiteral("クリックすると、データの編集ができます。"));
}

TEST_F(DataGridManagerTest, FocusTurnsTheClipboardActionsOffAndBackOn)
{
    WriteCsv("list.csv", CopiesCsv({"1"}));
    BindCsv("list.csv");
    QAction copy(nullptr);
    QAction paste(nullptr);
    grid->SetClipboardActions({&copy, &paste});
    ShowGrid();
    window->activateWindow();
    grid->Grid()->setFocus();
    QApplication::processEvents();
    // The signals are emitted by hand, so the result does not hang on whether the platform really
    // gives the test window the focus.
    emit grid->Grid()->FocusEntered();
    EXPECT_FALSE(copy.isEnabled());
    EXPECT_FALSE(paste.isEnabled());
    emit grid->Grid()->FocusLeft();
    EXPECT_TRUE(copy.isEnabled());
    EXPECT_TRUE(paste.isEnabled());
}

TEST_F(DataGridManagerTest, WithoutABindingThePanelHides)
{
    ShowGrid();
    EXPECT_FALSE(grid->GridVisible());
    EXPECT_EQ(Model().rowCount(), 0);
}

TEST_F(DataGridManagerTest, ASourceThatNoLongerOpensLeavesAnEmptyHiddenGridWithoutAMessage)
{
    WriteCsv("list.csv", CopiesCsv({"1"}));
    BindCsv("list.csv");
    // The file goes only after BindCsv has checked that the binding opened, so it is the grid's
    // own reading that finds it missing. Messages from binding are cleared next, leaving those of
    // ShowGrid.
    QFile::remove(csvFolder.filePath(QStringLiteral("list.csv")));
    messages->Shown.clear();
    ShowGrid();
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_TRUE(grid->Grid()->isHidden());
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
}

TEST_F(DataGridManagerTest, TheDataFileOpensInItsApplicationAndTheBindingReopensAfterTheQuestion)
{
    WriteCsv("list.csv", CopiesCsv({"1", "1"}));
    BindCsv("list.csv");
    ShowGrid();
    std::vector<QUrl> opened;
    // The hook stands in for the desktop and records the address. Returning true reports the file
    // as opened, which leads on to the second message.
    grid->OpenUrl = [&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    messages->Shown.clear();
    grid->SourceButton()->click();
    ASSERT_EQ(opened.size(), 1u);
    // The canonical path is compared because the temporary folder may be reached through a
    // symbolic link.
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QFileInfo(csvFolder.filePath(QStringLiteral("list.csv"))).canonicalFilePath()));
    ASSERT_EQ(messages->Shown.size(), 2u) << ShownTexts();
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text),
              "差込ファイルを開きます。差し込みファイルを開いたEXCELなどのアプリケーションが終了するまで、VARNEK "
              "ペルマロ３は操作することができません。");
    EXPECT_EQ(SjisToUtf8(messages->Shown[1].Text), "編集が終わったら OK を押してください。");
    // The grid has to come back as it was, with an open binding, both records and the first row
    // current.
    EXPECT_TRUE(Binding()->IsOpen());
    EXPECT_EQ(Model().rowCount(), 2);
    EXPECT_EQ(grid->CurrentRow(), 1);
}

// Escape on the box before the file opens leaves it: nothing opens, the binding comes back.
TEST_F(DataGridManagerTest, EscapeOnTheBoxBeforeTheDataFileOpensOpensNothing)
{
    WriteCsv("list.csv", CopiesCsv({"1", "1"}));
    BindCsv("list.csv");
    ShowGrid();
    int opens = 0;
    // Counts the call and reports success, since the count is at least 1 by then.
    grid->OpenUrl = [&opens](const QUrl&) { return ++opens > 0; };
    SetMessageService(std::make_unique<TWidgetMessageService>());
    // The guard also runs when an ASSERT leaves the test early. It puts a recording service back
    // and points messages at it, the plain pointer being taken before the service is handed over.
    const auto restore = qScopeGuard([this] {
        auto recording = std::make_unique<TRecordingMessageService>();
        messages = recording.get();
        SetMessageService(std::move(recording));
    });
    // Escape on every box that comes up.
    QStringList boxes;
    // The click below does not return while a modal box is up. The timer still fires inside the
    // box's own event loop, which is how the key reaches it.
    QTimer escape;
    QObject::connect(&escape, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    });
    escape.start(20);
    grid->SourceButton()->click();
    escape.stop();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("差込ファイルを開きます。"))) << boxes[0].toStdString();
    // One box only: after Escape the question about finished editing must not follow.
    EXPECT_EQ(boxes.size(), 1) << boxes.join(u'|').toStdString();
    EXPECT_EQ(opens, 0) << "Escape leaves the box without opening the file";
    EXPECT_TRUE(Binding()->IsOpen());
    EXPECT_EQ(Model().rowCount(), 2);
}

// A CSV of any name Qt can spell is bound, named in the caption as it is, and opened for
// editing by its own name.
TEST_F(DataGridManagerTest, ACSVOfAnyNameIsShownByItsNameAndOpensForEditing)
{
    for (const TSystemName& name : QtReachableNames()) {
        SCOPED_TRACE(name.Bytes.toStdString());
        const QString file = name.Text() + QStringLiteral(".csv");
        WriteCsv(file.toStdString(), CopiesCsv({"1", "1"}));
        BindCsv(PathToModel(file));
        ShowGrid();
        EXPECT_EQ(grid->SourceCaption()->text(), file);
        // The list lives for one round and the hook refers to it, so the hook is set anew in each
        // round before the click.
        std::vector<QUrl> opened;
        grid->OpenUrl = [&opened](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        grid->SourceButton()->click();
        ASSERT_EQ(opened.size(), 1u) << ShownTexts();
        EXPECT_EQ(opened[0], QUrl::fromLocalFile(QFileInfo(csvFolder.filePath(file)).canonicalFilePath()));
        EXPECT_EQ(Model().rowCount(), 2);
    }
}

TEST_F(DataGridManagerTest, OnlyAnExistingFileOfTheKindsExtensionIsEverOpened)
{
    WriteCsv("list.csv", CopiesCsv({"1"}));
    BindCsv("list.csv");
    ShowGrid();
    int opens = 0;
    grid->OpenUrl = [&opens](const QUrl&) { return ++opens > 0; };
    // A design naming a script as its text table: refused, and the binding comes back.
    WriteCsv("run.sh", "#!/bin/sh\n");
    // The table name is changed on the binding itself, past ApplyMergeBinding. The script exists
    // in the folder, so the refusal comes from its extension and not from a missing file.
    dynamic_cast<TEasySQL&>(*Binding()->SQLSetting).TableName = "run.sh";
    messages->Shown.clear();
    grid->OpenDataFile();
    EXPECT_EQ(opens, 0);
    ASSERT_FALSE(messages->Shown.empty());
    EXPECT_EQ(SjisToUtf8(messages->Shown.back().Text), "編集できません");
}

// Scrolled sideways with the scroll bar's arrow, the field beside column 0 is shown whole from
// its left edge, as it was before the scroll: column 0 covers no part of it.
TEST_F(DataGridManagerTest, ScrolledSidewaysTheFieldBesideColumn0IsShownWhole)
{
    // 24 columns overflow the window. The values end in 0, 1 or 2 letters w by turns, so the
    // columns differ in width and a scroll by a fixed step would not keep meeting their edges.
    std::string csv;
    for (int c = 0; c < 24; ++c)
        csv += (c ? ",F" : "F") + std::to_string(c);
    csv += "\r\n";
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 24; ++c)
            csv += (c ? ",value " : "value ") + std::to_string(c) + std::string(static_cast<size_t>(c % 3), 'w');
        csv += "\r\n";
    }
    WriteCsv("wide.csv", csv);
    BindCsv("wide.csv");
    ShowGrid();
    TDataGridView& view = *grid->Grid();
    view.viewport()->grab(); // the columns take the widths of the rows drawn
    QApplication::processEvents();
    const QImage before = view.grab().toImage();
    // The positions before the scroll are kept, as the view can afterwards give only the new ones.
    std::vector<int> shownAt;
    for (int c = 0; c < Model().columnCount(); ++c)
        shownAt.push_back(view.columnViewportPosition(c));
    QScrollBar* bar = view.horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // Four pixels from the right end, the click falls on the bar's arrow, so each one is a single
    // step.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 4, bar->height() / 2));
    QApplication::processEvents();
    const QImage after = view.grab().toImage();
    SaveTestPicture(after, QStringLiteral("data-grid-scrolled-sideways"));

    const int first = view.columnAt(0);
    ASSERT_GT(first, 0) << "scrolled";
    EXPECT_EQ(view.columnViewportPosition(first), 0);
    // The comparison needs the field whole in the earlier picture too; a field cut off at the
    // right edge then would differ without any fault in scrolling.
    ASSERT_LE(shownAt[static_cast<size_t>(first)] + view.columnWidth(first), view.viewport()->width()) << "was whole";
    // The pictures are of the whole view, while column positions count from its viewport. This
    // offset, the width of column 0 and the height of the heading, joins the two.
    const QPoint cells = view.viewport()->geometry().topLeft();
    const int height = view.rowViewportPosition(3) + view.rowHeight(3);
    const QRect field(cells.x(), cells.y(), view.columnWidth(first), height);
    // The same field in the earlier picture: a column first seen at 300 and now at 0 is looked for
    // 300 pixels further right.
    const QRect wasAt = field.translated(shownAt[static_cast<size_t>(first)], 0);
    EXPECT_EQ(DifferingPixels(after.copy(field), before.copy(wasAt)), 0) << "field " << first << " as drawn before";
    const QRect column0(0, cells.y(), cells.x(), height);
    EXPECT_EQ(DifferingPixels(after.copy(column0), before.copy(column0)), 0) << "column 0 stays as it is";
}
