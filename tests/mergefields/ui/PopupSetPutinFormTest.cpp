// The merge binding pop-up: its controls per kind, binding the data sheet and a CSV file
// through the file dialog, a file that does not open keeping the old binding, import into
// the data sheet and the release of the binding with its merge objects.

#include "DataGridTestSupport.h"

#include "foundation/ui/FolderView.h"
#include "foundation/ui/ModalDialog.h"
#include "mergefields/ui/PopupSetPutinForm.h"
#include "support/WidgetFitSupport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace {

// Answers the next file dialog with the file, or cancels it.
class TScriptedFileDialog {
public:
    // The handler captures this object, so the scripted dialog has to stay in scope for as long as
    // the code under test may open a dialog. An empty file path means cancel.
    explicit TScriptedFileDialog(QString file) : m_file(std::move(file))
    {
        SetModalHandler([this](QDialog& dialog) {
            auto* files = dynamic_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            Filters = files->nameFilters();
            // Counted before the test for an empty path, so a cancelled dialog still leaves its
            // filters and its count behind.
            ++Shown;
            if (m_file.isEmpty())
                return;
            // Typed as a user would: the folder, then the name into the name field.
            const QFileInfo file(m_file);
            // The folder goes first because the name field then gets only the bare file name,
            // which the dialog resolves against its current folder.
            files->setDirectory(file.absolutePath());
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(file.fileName());
            // done() closes the dialog directly and does not pass through QFileDialog::accept(),
            // which would run its own checks on the typed name first.
            dialog.done(QDialog::Accepted);
        });
    }
    // Installs an empty handler in place of the lambda, which would otherwise keep a pointer to a
    // destroyed object. An earlier handler is not put back.
    ~TScriptedFileDialog() { SetModalHandler({}); }

    // Filters of the latest file dialog; a second dialog overwrites them, while Shown goes on
    // counting.
    QStringList Filters;
    int Shown = 0;

private:
    QString m_file;
};

} // namespace

// Each test works on a form built over the grid, editor and window of the base fixture. Tests
// either click the form's controls, which covers the signal wiring too, or call its methods
// directly, then compare the form, the sheet's binding, the grid and the recorded messages.
class PopupSetPutinFormTest : public DataGridTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as the form is built from the base's grid and window.
        DataGridTest::SetUp();
        form = std::make_unique<TPopupSetPutinForm>(control, grid.get(), &editor, window.get());
        // The form edits a working copy of the binding. A test that binds a file with BindCsv(),
        // past the form, takes the copy again so that the form starts from that binding.
        form->TakeWorkingCopy();
    }
    void TearDown() override
    {
        // The form was handed the base's grid, editor and window, so it has to go before the base
        // tears them down.
        form.reset();
        DataGridTest::TearDown();
    }
    // Messages are recorded in Shift-JIS and converted here to compare with the UTF-8 literals of
    // this source. An index past the last message gives "(none)", so a missing message fails the
    // comparison instead of reading outside the list.
    std::string ShownText(size_t i) const
    {
        return i < messages->Shown.size() ? SjisToUtf8(messages->Shown[i].Text) : std::string("(none)");
    }

    std::unique_ptr<TPopupSetPutinForm> form;
};

TEST_F(PopupSetPutinFormTest, WithoutABindingExcelIsChosenAndOnlyTheFileAndImageFolderAreOpen)
{
    EXPECT_TRUE(form->KindButton(dkExcel)->isChecked());
    EXPECT_TRUE(form->PathEdit()->isEnabled());
    EXPECT_TRUE(form->PathRefButton()->isEnabled());
    EXPECT_FALSE(form->CountFieldCombo()->isEnabled());
    // The quantity and image lists offer field names, and without a binding there are no fields to
    // offer. The image folder is plain text and stays open.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(form->ImagePathCombo(i)->isEnabled());
    EXPECT_TRUE(form->ImageBasePathEdit()->isEnabled());
    EXPECT_FALSE(form->ImportButton()->isEnabled());
    EXPECT_EQ(form->SheetLabel()->text(), QStringLiteral("シート名"));
    EXPECT_EQ(form->FolderOrFileLabel()->text(), QStringLiteral("ファイル"));
}

TEST_F(PopupSetPutinFormTest, EachKindShowsItsPathAndTableControls)
{
    // For text the table controls are hidden: the file itself is the table, so there is no sheet
    // to pick.
    const struct {
        int kind;
        bool path, table;
    } cases[] = {{dkExcel, true, true}, {dkAccess, true, true}, {dkText, true, false}};
    for (const auto& c : cases) {
        form->KindChosen(c.kind);
        EXPECT_TRUE(form->KindButton(c.kind)->isChecked()) << c.kind;
        EXPECT_EQ(form->PathEdit()->isEnabled(), c.path) << c.kind;
        EXPECT_EQ(form->SheetCombo()->isVisibleTo(form.get()), c.table) << c.kind;
        EXPECT_EQ(form->SheetLabel()->isVisibleTo(form.get()), c.table) << c.kind;
        // Choosing a kind alone leaves the path empty, so a path never carries over from one kind
        // to the next in this loop.
        EXPECT_TRUE(form->WorkingCopy().Path.empty()) << c.kind;
    }
    // The choice of a kind counts as a change to the design even though nothing has been bound.
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_EQ(Binding(), nullptr); // no path chosen yet
}

TEST_F(PopupSetPutinFormTest, NewDataBindsTheNewDesignsDefaultDataSheetAndShowsTheGrid)
{
    form->KindButton(dkDataSheet)->click();
    ASSERT_NE(Binding(), nullptr) << ShownTexts();
    EXPECT_EQ(Binding()->Database->Kind, dkDataSheet);
    // A data sheet inside the design has no file of its own, so fixed markers stand in the place
    // of the path and the table name.
    EXPECT_EQ(Binding()->Database->Path, "$$INNER_PATH");
    EXPECT_EQ(dynamic_cast<TEasySQL&>(*Binding()->SQLSetting).TableName, "$$INNER_TABLE");
    const TFieldList& fields = Binding()->SQLSetting->GetFieldList();
    // The default sheet brings nine fields, 項目1 to 項目9, and one record.
    ASSERT_EQ(fields.Count(), 9);
    EXPECT_EQ(fields.GetFieldName(0), Sjis("項目1"));
    EXPECT_EQ(fields.GetFieldName(8), Sjis("項目9"));
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
    EXPECT_TRUE(grid->GridVisible());
    EXPECT_TRUE(grid->SheetMode());
    EXPECT_EQ(Model().RecordCount(), 1);
    EXPECT_FALSE(form->PathEdit()->isEnabled());
    EXPECT_FALSE(form->PathRefButton()->isEnabled());
    EXPECT_FALSE(form->ImportButton()->isEnabled());
    EXPECT_TRUE(form->CountFieldCombo()->isEnabled());
    EXPECT_EQ(form->CountFieldCombo()->itemText(0), QStringLiteral("なし"));
    // Ten entries: "なし" at index 0, then the nine fields from index 1.
    EXPECT_EQ(form->CountFieldCombo()->count(), 10);
}

TEST_F(PopupSetPutinFormTest, ATextFileChosenInTheFileDialogBindsItsFolderAndName)
{
    // One record with a quantity of 2, so that the number of records and the number of prints
    // differ below.
    WriteCsv("list.csv", Sjis("氏名,枚数\r\n山田,2\r\n"));
    form->KindChosen(dkText);
    TScriptedFileDialog dialog(csvFolder.filePath(QStringLiteral("list.csv")));
    form->PathRefButton()->click();
    ASSERT_EQ(dialog.Shown, 1);
    ASSERT_FALSE(dialog.Filters.isEmpty());
    EXPECT_TRUE(dialog.Filters.first().contains(QStringLiteral("*.csv"))) << dialog.Filters.first().toStdString();
    EXPECT_EQ(dialog.Filters.last(), QStringLiteral("すべてのﾌｧｲﾙ (*)"));
    ASSERT_NE(Binding(), nullptr) << ShownTexts() << form->WorkingCopy().Path << "|" << form->WorkingCopy().Table;
    // A chosen text file is split in two: its folder becomes the database path and its name,
    // list.csv, the table. The path box joins them again.
    EXPECT_EQ(Binding()->Database->Path, QStringToSjis(QFileInfo(csvFolder.path()).absoluteFilePath()));
    EXPECT_EQ(dynamic_cast<TEasySQL&>(*Binding()->SQLSetting).TableName, "list.csv");
    EXPECT_TRUE(Binding()->IsOpen());
    EXPECT_EQ(form->PathEdit()->text(), csvFolder.filePath(QStringLiteral("list.csv")));
    EXPECT_TRUE(form->ImportButton()->isEnabled());
    EXPECT_TRUE(grid->GridVisible());
    EXPECT_EQ(Model().RecordCount(), 1);
    // The quantity field chosen, then "なし" again: every record prints once.
    form->CountFieldChosen(form->CountFieldCombo()->findText(QStringLiteral("枚数")));
    EXPECT_EQ(Binding()->QuantityField, Sjis("枚数"));
    // The single record has 2 in 枚数, so it counts twice here, while the grid's model still holds
    // one record.
    EXPECT_EQ(Binding()->DataCount(), 2);
    // Index 0 is "なし", which stores an empty field name; the count falls back from 2 to 1.
    form->CountFieldChosen(0);
    EXPECT_EQ(Binding()->QuantityField, "");
    EXPECT_EQ(Binding()->DataCount(), 1);
}

TEST_F(PopupSetPutinFormTest, AFileThatDoesNotOpenKeepsTheOldBindingOpenAndSaysWhy)
{
    WriteCsv("list.csv", Sjis("氏名\r\n山田\r\n"));
    BindCsv("list.csv");
    // The pointer is kept to show that the very same binding object survives, not merely an equal
    // one built anew.
    TPutinInfo* old = Binding();
    form->TakeWorkingCopy();
    messages->Shown.clear();
    form->PathEdit()->setText(csvFolder.filePath(QStringLiteral("gone/none.csv")));
    // setText() does not emit editingFinished, so the end of typing is signalled by calling the
    // handler directly.
    form->PathEdited();
    EXPECT_EQ(Binding(), old);
    EXPECT_TRUE(old->IsOpen());
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_FALSE(messages->Shown[0].Text.empty());
    // After the failure the working copy returns to the old folder and table as well, and the path
    // box shows the old file. Without that the form would show a path the design is not bound to.
    EXPECT_EQ(form->WorkingCopy().Path, Folder());
    EXPECT_EQ(form->WorkingCopy().Table, "list.csv");
    EXPECT_EQ(form->PathEdit()->text(), csvFolder.filePath(QStringLiteral("list.csv")));
}

// A path that does not open leaves the kind the user chose: without a binding the right CSV
// path typed next binds as text; over that CSV binding a missing database keeps the CSV bound
// and ACCESS chosen.
TEST_F(PopupSetPutinFormTest, APathThatDoesNotOpenKeepsTheChosenKind)
{
    WriteCsv("list.csv", Sjis("氏名\r\n山田\r\n"));
    // The order matters: the text case starts without a binding and ends by binding list.csv,
    // which is the old binding the ACCESS case then needs.
    const struct {
        int kind;
        const char* missing;
    } cases[] = {{dkText, "gone/none.csv"}, {dkAccess, "gone/none.mdb"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        form->TakeWorkingCopy();
        // Null in the first round, the CSV binding in the second; the comparison below covers
        // both.
        const TPutinInfo* old = Binding();
        messages->Shown.clear();
        form->KindButton(c.kind)->click();
        form->PathEdit()->setText(csvFolder.filePath(QString::fromLatin1(c.missing)));
        form->PathEdited();
        ASSERT_EQ(messages->Shown.size(), 1u) << ShownTexts();
        EXPECT_EQ(Binding(), old);
        EXPECT_TRUE(form->KindButton(c.kind)->isChecked());
        EXPECT_EQ(form->WorkingCopy().Kind, c.kind);
        // The box is emptied here, not set back to the old file as when the kind is unchanged: in
        // the second round the old path is a CSV and would not suit the chosen ACCESS.
        EXPECT_TRUE(form->PathEdit()->text().isEmpty()) << form->PathEdit()->text().toStdString();
        if (old)
            continue;
        form->PathEdit()->setText(csvFolder.filePath(QStringLiteral("list.csv")));
        form->PathEdited();
        // The list is not cleared after the first attempt, so a count still at one means that the
        // good path raised no message.
        EXPECT_EQ(messages->Shown.size(), 1u) << ShownTexts();
        ASSERT_NE(Binding(), nullptr);
        EXPECT_EQ(Binding()->Database->Kind, dkText);
        EXPECT_EQ(dynamic_cast<TEasySQL&>(*Binding()->SQLSetting).TableName, "list.csv");
    }
}

TEST_F(PopupSetPutinFormTest, TheImageFolderIsChosenInTheFolderBrowser)
{
    WriteCsv("list.csv", Sjis("氏名,画像\r\n山田,a.png\r\n"));
    BindCsv("list.csv");
    form->TakeWorkingCopy();
    const QString images = csvFolder.filePath(QStringLiteral("画像"));
    // The folder has to exist before the browser opens, as the handler selects it in the folder
    // view.
    ASSERT_TRUE(QDir().mkpath(images));
    QString title;
    bool choose = true;
    // One handler serves both runs: it captures choose by reference, so setting that to false
    // makes the second run press Cancel.
    SetModalHandler([&](QDialog& dialog) {
        auto* view = dialog.findChild<TFolderView*>(QStringLiteral("FolderView"));
        ASSERT_NE(view, nullptr);
        title = dialog.findChild<QLabel*>(QStringLiteral("TitleLabel"))->text();
        ASSERT_TRUE(view->SelectPath(images));
        dialog.findChild<QPushButton*>(QString::fromLatin1(choose ? "OKBtn" : "CancelBtn"))->click();
    });
    form->ImageBasePathRefButton()->click();
    EXPECT_EQ(title, QStringLiteral("画像ファイルがある場所の指定"));
    EXPECT_EQ(form->ImageBasePathEdit()->text(), images);
    ASSERT_NE(Binding(), nullptr);
    EXPECT_EQ(Binding()->ImageFolder, QStringToSjis(images)) << "applied to the binding at once";

    choose = false;
    form->ImageBasePathRefButton()->click();
    // The handler refers to local variables of this test, so it is removed before they go out of
    // scope.
    SetModalHandler({});
    EXPECT_EQ(form->ImageBasePathEdit()->text(), images) << "a cancelled browser changes nothing";
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
}

TEST_F(PopupSetPutinFormTest, ImportIntoASheetHoldingDataAsksFirstAndNoKeepsIt)
{
    WriteCsv("list.csv", Sjis("氏名,金額\r\n山田,12\r\n佐藤,7\r\n"));
    BindCsv("list.csv");
    // One typed value is what makes the default sheet count as holding data; without it the import
    // would not ask.
    GetSheetDataSheet(*sheet).GetRecord(0).SetValue(0, Sjis("残す"));
    form->TakeWorkingCopy();
    messages->Answers = {TMsgResult::No};
    form->ImportButton()->click();
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(ShownText(0), "データシートの内容を置き換えます。よろしいですか？");
    EXPECT_EQ(GetSheetDataSheet(*sheet).GetRecord(0).GetValue(0), Sjis("残す"));
    // After No the CSV is still the bound source, so the refusal leaves the binding alone as well
    // as the records.
    EXPECT_EQ(Binding()->Database->Kind, dkText);

    messages->Answers = {TMsgResult::Yes};
    form->ImportButton()->click();
    // Import replaces both the fields and the records: the nine default fields give way to the two
    // of the CSV, and the kept value is gone.
    const TDataSheet& data = GetSheetDataSheet(*sheet);
    ASSERT_EQ(data.FieldDefs().Count(), 2);
    EXPECT_EQ(data.FieldDefs().GetFieldDef(0).Name, Sjis("氏名"));
    EXPECT_EQ(data.FieldDefs().GetFieldDef(0).Kind, dfkText);
    ASSERT_EQ(data.RecordCount(), 2);
    EXPECT_EQ(data.GetRecord(1).GetValue(0), Sjis("佐藤"));
    EXPECT_EQ(data.GetRecord(1).GetValue(1), "7");
    // Imported records must each get an Id of their own; two records sharing one could not be told
    // apart by it.
    EXPECT_NE(data.GetRecord(0).Id, data.GetRecord(1).Id);
    // The import also moves the binding from the CSV to the data sheet, so later edits in the grid
    // are the ones merged.
    EXPECT_EQ(Binding()->Database->Kind, dkDataSheet);
    EXPECT_TRUE(form->KindButton(dkDataSheet)->isChecked());
    EXPECT_TRUE(grid->SheetMode());
    EXPECT_EQ(Model().RecordCount(), 2);
}

TEST_F(PopupSetPutinFormTest, ImportIntoTheEmptyDefaultSheetAsksNothing)
{
    WriteCsv("list.csv", Sjis("氏名\r\n山田\r\n"));
    BindCsv("list.csv");
    form->TakeWorkingCopy();
    messages->Shown.clear();
    form->Import();
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
    // One record, not two: the blank default record is replaced by the imported one rather than
    // kept in front of it.
    EXPECT_EQ(GetSheetDataSheet(*sheet).RecordCount(), 1);
    EXPECT_EQ(GetSheetDataSheet(*sheet).GetRecord(0).GetValue(0), Sjis("山田"));
}

TEST_F(PopupSetPutinFormTest, ReleaseAnsweredYesThenNoKeepsTheMergeObjects)
{
    WriteCsv("list.csv", Sjis("氏名\r\n山田\r\n"));
    BindCsv("list.csv");
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    AddMergeBox(face);
    form->TakeWorkingCopy();
    // The answers are used in order: the first confirms the release, the second declines the
    // deletion of the merge objects.
    messages->Answers = {TMsgResult::Yes, TMsgResult::No};
    form->ReleaseButton()->click();
    ASSERT_EQ(messages->Shown.size(), 2u);
    EXPECT_EQ(ShownText(0), "データ差込を解除します。\rよろしいですか？");
    EXPECT_EQ(messages->Shown[0].Buttons, TMsgButtons::YesCancel);
    EXPECT_EQ(ShownText(1), "すべての差込オブジェクトを消去しますか？");
    EXPECT_EQ(messages->Shown[1].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(Binding(), nullptr);
    EXPECT_EQ(face.Objects.Count(), 1);
    EXPECT_FALSE(grid->GridVisible());
    // With the binding gone the form is back in its state without a binding, where Excel is the
    // chosen kind.
    EXPECT_TRUE(form->KindButton(dkExcel)->isChecked());
}

TEST_F(PopupSetPutinFormTest, ReleaseDeletingTheMergeObjectsIsOneUndoableStepPerFace)
{
    WriteCsv("list.csv", Sjis("氏名\r\n山田\r\n"));
    BindCsv("list.csv");
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    // A plain shape without a merge property, there to show that the release deletes merge objects
    // only.
    face.AddObject(std::make_unique<TDrawRectShape>());
    AddMergeBox(face);
    face.Performer().Undo(); // an earlier step that stays in the history
    AddMergeBox(face);
    AddMergeBox(face);
    // At this point the face holds three objects, the rectangle and the two boxes added after the
    // undo.
    const int steps = face.Performer().GetPosition();
    form->TakeWorkingCopy();
    messages->Answers = {TMsgResult::Yes, TMsgResult::Yes};
    form->Release();
    ASSERT_EQ(face.Objects.Count(), 1);
    EXPECT_EQ(GetPropertyByClassName(*face.Objects[0], AnsiString("TPutinProperty")), nullptr);
    // Two boxes are deleted, yet the position moves on by one, so a single undo below brings back
    // both and the count returns from 1 to 3.
    EXPECT_EQ(face.Performer().GetPosition(), steps + 1);
    EXPECT_GT(editor.Cleared, 0);
    face.Performer().Undo();
    EXPECT_EQ(face.Objects.Count(), 3);
}

TEST_F(PopupSetPutinFormTest, ReleaseCancelledKeepsTheBinding)
{
    WriteCsv("list.csv", Sjis("氏名\r\n山田\r\n"));
    BindCsv("list.csv");
    // Cancel goes to the first question, the one offering Yes and Cancel.
    messages->Answers = {TMsgResult::Cancel};
    form->Release();
    EXPECT_NE(Binding(), nullptr);
}

// The form docks at the right of the page control, as wide as drawn or wider where its
// captions need it; docked low in a small window it moves up until its close button is in.
TEST_F(PopupSetPutinFormTest, TheFormDocksAtTheRightOfThePageControlInsideTheWindow)
{
    // In the first case the form's top lands at 40 - 3 = 37 and there is room below. In the second
    // it would start at 300 - 3 = 297 in a window 600 high, too low for its height.
    const struct {
        QSize Window;
        int PageControlTop;
        bool MovedUp;
    } cases[] = {{{1000, 800}, 40, false}, {{800, 600}, 300, true}};
    for (const auto& c : cases) {
        QWidget pageControl(window.get());
        pageControl.setGeometry(10, c.PageControlTop, 228, 100);
        window->resize(c.Window);
        window->show();
        form->ShowBeside(pageControl);
        // The form overlaps the page control's right edge by 3 pixels: 10 + 228 - 3 = 235. The top
        // is shifted by the same 3.
        EXPECT_EQ(form->geometry().left(), 10 + 228 - 3);
        if (c.MovedUp)
            EXPECT_EQ(form->geometry().bottom(), window->height() - 1);
        else
            EXPECT_EQ(form->geometry().top(), c.PageControlTop - 3);
        EXPECT_GE(form->width(), 340);
        EXPECT_TRUE(window->rect().contains(form->geometry()));
        EXPECT_TRUE(TextsFit(*window));
        // Closing hides the form without destroying it, so the next case can show the same form
        // again.
        form->CloseButton()->click();
        EXPECT_FALSE(form->isVisible());
    }
}

TEST(PutinKindFileFilterTest, FiltersTakeQtsFormWithLowerCasePatterns)
{
    // Qt reads the patterns from the last pair of brackets, separated by spaces, and splits
    // filters at ";;". The commas in the first pair are therefore caption only. Both letter cases
    // are listed for file systems that tell them apart.
    EXPECT_EQ(PutinKindFileFilter(dkText), QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.TXT,*.CSV) (*.TXT *.txt *.CSV *.csv);;すべてのﾌｧｲﾙ (*)"));
    EXPECT_EQ(PutinKindFileFilter(dkExcel), QStringLiteral("XLSﾌｧｲﾙ (*.XLS) (*.XLS *.xls);;すべてのﾌｧｲﾙ (*)"));
}

TEST_F(PopupSetPutinFormTest, AFieldAddedInTheGridShowsInTheFieldListsAtOnce)
{
    window->show();
    form->show();
    form->KindButton(dkDataSheet)->click();
    ASSERT_EQ(form->CountFieldCombo()->count(), 10);
    grid->SelectCell(1, 1);
    grid->RunColumnCommand(5000);
    // Ten entries become eleven without the working copy being taken again: the form follows the
    // change made in the grid. The new field stands first, right after "なし".
    ASSERT_EQ(form->CountFieldCombo()->count(), 11);
    EXPECT_EQ(form->CountFieldCombo()->itemText(1), QStringLiteral("項目0"));
    EXPECT_EQ(form->ImagePathCombo(0)->itemText(1), QStringLiteral("項目0"));
}

// The quantity field, the image fields and the image folder belong to the design as much as
// the file does: each change marks it modified, and a saved design brings it back.
TEST_F(PopupSetPutinFormTest, EverySavedSettingOfThePopupMarksTheDesignModifiedAndComesBack)
{
    WriteCsv("list.csv", Sjis("氏名,枚数,画像1,画像2,画像3\r\n山田,2,a.png,b.png,c.png\r\n"));
    const QString images = csvFolder.filePath(QStringLiteral("画像"));
    // setCurrentIndex() does not emit activated, the signal of a user's choice, so it is emitted
    // by hand. An index of 0 would be "なし" and -1 a missing field; both fail the check.
    const auto choose = [this](QComboBox* combo, const char* field) {
        const int index = combo->findText(QString::fromUtf8(field));
        ASSERT_GT(index, 0) << field;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    };
    // Each case holds a change made through the form and a reader for the same setting, which is
    // applied both to the live binding and to the one reopened from the file. The image field
    // readers check the list's size first, so a field that was not stored reads as empty.
    struct Case {
        const char* control;
        std::function<void()> change;
        std::function<AnsiString(const TPutinInfo&)> saved;
        std::string expected;
    };
    const Case cases[] = {
        {"枚数を指定する項目", [&] { choose(form->CountFieldCombo(), "枚数"); },
         [](const TPutinInfo& b) { return b.QuantityField; }, Sjis("枚数")},
        {"項目１", [&] { choose(form->ImagePathCombo(0), "画像1"); },
         [](const TPutinInfo& b) { return b.ImageLinkFields.size() > 0 ? b.ImageLinkFields[0] : AnsiString(); },
         Sjis("画像1")},
        {"項目２", [&] { choose(form->ImagePathCombo(1), "画像2"); },
         [](const TPutinInfo& b) { return b.ImageLinkFields.size() > 1 ? b.ImageLinkFields[1] : AnsiString(); },
         Sjis("画像2")},
        {"項目３", [&] { choose(form->ImagePathCombo(2), "画像3"); },
         [](const TPutinInfo& b) { return b.ImageLinkFields.size() > 2 ? b.ImageLinkFields[2] : AnsiString(); },
         Sjis("画像3")},
        {"画像ファイルがある場所", [&] {
             // Setting the text emits no editingFinished, so the signal follows by hand to have
             // the folder applied.
             form->ImageBasePathEdit()->setText(images);
             emit form->ImageBasePathEdit()->editingFinished();
         },
         [](const TPutinInfo& b) { return b.ImageFolder; }, QStringToSjis(images)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Each case starts from a fresh binding and a saved, unmodified design, so a modified flag
        // seen later comes from this one change.
        BindCsv("list.csv");
        const AnsiString path = PathOf("popup.PMD");
        ASSERT_TRUE(sheet->SaveToFile(path)) << ShownTexts();
        sheet->ClearModified(); // as saving from the window does
        form->TakeWorkingCopy();
        c.change();
        ASSERT_NE(Binding(), nullptr);
        EXPECT_EQ(c.saved(*Binding()), c.expected) << "applied at once";
        EXPECT_TRUE(sheet->IsModified()) << "closing asks to save";

        ASSERT_TRUE(sheet->SaveToFile(path)) << ShownTexts();
        // Opened as a second sheet object beside the live one, so the value compared comes from
        // the file and not from memory.
        auto back = SheetManager().OpenSheet(path);
        ASSERT_NE(back, nullptr) << ShownTexts();
        const TPutinInfo* reopened = dynamic_cast<TRMSheetObject&>(*back).PutinExt().PutinInfo();
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(c.saved(*reopened), c.expected);
    }
}

// A sheet named beyond Shift-JIS is offered by its own name, and the design saved and reopened
// is bound to the same sheet, beside one whose name reads alike in Shift-JIS.
TEST_F(PopupSetPutinFormTest, ASheetNamedBeyondShiftJisIsChosenSavedAndReopenedBoundToTheSameSheet)
{
    const QString book = csvFolder.filePath(QStringLiteral("案内.xls"));
    // The workbook is written by a Python script using xlwt, so the test needs both. Sheet n gets
    // the header 名前 and the value 値n, numbered from 0, which lets the value read back tell which
    // sheet was bound.
    ASSERT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import sys, xlwt\nwb = xlwt.Workbook(encoding='utf-8')\n"
                                                "for n, name in enumerate(('案内～2024', '案内〜2024', '김철수')):\n"
                                                "    ws = wb.add_sheet(name)\n    ws.write(0, 0, '名前')\n"
                                                "    ws.write(1, 0, '値%d' % n)\nwb.save(sys.argv[1])\n"),
                                 book}),
              0);
    form->KindButton(dkExcel)->click();
    form->PathEdit()->setText(book);
    form->PathEdited();
    QComboBox& sheets = *form->SheetCombo();
    ASSERT_EQ(sheets.count(), 3) << ShownTexts();
    // Sheets are listed with a "$" after the name. The match is exact, so the two names differing
    // only in the wave character are not mixed up.
    const int chosen = sheets.findText(QStringLiteral("案内〜2024$"));
    ASSERT_GE(chosen, 0);
    EXPECT_GE(sheets.findText(QStringLiteral("김철수$")), 0);
    sheets.setCurrentIndex(chosen);
    emit sheets.activated(chosen);
    ASSERT_NE(Binding(), nullptr);
    ASSERT_TRUE(Binding()->IsOpen()) << ShownTexts();
    const auto firstName = [](TPutinInfo& binding) {
        binding.SetDataIndex(0);
        TStrings lines;
        return binding.GetFieldValue(Sjis("名前"), lines) && !lines.empty() ? lines.front() : AnsiString("<none>");
    };
    EXPECT_EQ(firstName(*Binding()), Sjis("値1")) << "the wave dash's sheet, not the full-width tilde's";

    const AnsiString path = PathOf("案内.PMD");
    ASSERT_TRUE(sheet->SaveToFile(path)) << ShownTexts();
    auto back = SheetManager().OpenSheet(path);
    ASSERT_NE(back, nullptr) << ShownTexts();
    TPutinInfo* reopened = dynamic_cast<TRMSheetObject&>(*back).PutinExt().PutinInfo();
    ASSERT_NE(reopened, nullptr);
    // A reopened design's binding is opened explicitly here; Open() returns the error text, empty
    // on success.
    ASSERT_EQ(reopened->Open(), "");
    EXPECT_EQ(firstName(*reopened), Sjis("値1"));
    // The table name is held in the model's own encoding, so it is converted for display before
    // being compared with the Unicode name.
    EXPECT_EQ(ModelPathToDisplay(dynamic_cast<const TEasySQL&>(*reopened->SQLSetting).TableName),
              QStringLiteral("案内〜2024$"));
}

// Records typed into the design's own data sheet are no longer merged once a file is bound in
// its place: asked first, whether the file is chosen or typed; No keeps the sheet merged.
TEST_F(PopupSetPutinFormTest, AFileInPlaceOfADataSheetHoldingDataIsAskedForAndNoKeepsTheSheet)
{
    WriteCsv("list.csv", Sjis("氏名\r\n山田\r\n"));
    const QString csv = csvFolder.filePath(QStringLiteral("list.csv"));
    const struct {
        const char* route;
        std::function<void()> choose;
    } routes[] = {
        {"参照...", [&] {
             // The scripted dialog lives only inside this route, so its handler is gone again
             // before the typed route runs.
             TScriptedFileDialog dialog(csv);
             form->PathRefButton()->click();
         }},
        {"typed", [&] {
             form->PathEdit()->setText(csv);
             form->PathEdited();
         }},
    };
    form->KindButton(dkDataSheet)->click();
    ShowGrid();
    GetSheetDataSheet(*sheet).GetRecord(0).SetValue(0, Sjis("手入力"));
    for (const auto& route : routes) {
        SCOPED_TRACE(route.route);
        messages->Shown.clear();
        messages->Answers = {TMsgResult::No};
        // Choosing the kind does not ask yet; the single message counted below comes when a file
        // is chosen.
        form->KindButton(dkText)->click();
        route.choose();
        ASSERT_EQ(messages->Shown.size(), 1u) << ShownTexts();
        EXPECT_EQ(ShownText(0), "新しく作ったデータの代わりに、選んだファイルを差し込みます。\r"
                                "作ったデータはデザインに残り、「新しくデータを作る」で再び差し込めます。\r"
                                "よろしいですか？");
        EXPECT_EQ(messages->Shown[0].Buttons, TMsgButtons::YesNo);
        ASSERT_NE(Binding(), nullptr);
        EXPECT_EQ(Binding()->Database->Kind, dkDataSheet);
        // No also puts the kind button back on the data sheet, unlike a path that fails to open,
        // which leaves the chosen kind standing.
        EXPECT_TRUE(form->KindButton(dkDataSheet)->isChecked());
        EXPECT_TRUE(grid->SheetMode());
        EXPECT_EQ(Model().CellText(0, 0), QStringLiteral("手入力"));
    }

    // Yes binds the file; the typed records come back with "新しくデータを作る".
    messages->Answers = {TMsgResult::Yes};
    form->KindButton(dkText)->click();
    routes[0].choose();
    EXPECT_EQ(Binding()->Database->Kind, dkText);
    EXPECT_EQ(Model().CellText(0, 0), QStringLiteral("山田"));
    // Going back from the file to the data sheet asks nothing and finds the typed record
    // untouched, as the file never overwrote it.
    form->KindButton(dkDataSheet)->click();
    EXPECT_TRUE(grid->SheetMode());
    EXPECT_EQ(Model().CellText(0, 0), QStringLiteral("手入力"));

    // The default sheet with nothing typed is left without a question.
    GetSheetDataSheet(*sheet).GetRecord(0).SetValue(0, "");
    messages->Shown.clear();
    form->KindButton(dkText)->click();
    routes[1].choose();
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
    EXPECT_EQ(Binding()->Database->Kind, dkText);
}

// A CSV whose header or data line has more columns than a merge takes, chosen in the file
// dialog: the message names the file, the line and the limit, and the old binding stays.
TEST_F(PopupSetPutinFormTest, ACsvOfTooManyColumnsSaysTheLimit)
{
    WriteCsv("list.csv", Sjis("氏名\r\n山田\r\n"));
    BindCsv("list.csv");
    TPutinInfo* old = Binding();
    const struct {
        std::string File;
        int Columns;
        int Line;
    } rows[] = {{"header.csv", 1000000, 1}, {"data.csv", 1000000, 2}, {"edge.csv", 16385, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.File);
        // A line of n separators holds n values: the one after the last is empty and not counted.
        const std::string wide(static_cast<size_t>(row.Columns), ',');
        WriteCsv(row.File, row.Line == 1 ? wide + "\r\n1\r\n" : Sjis("氏名\r\n") + wide + "\r\n");
        // Starts each round from the list.csv binding again, dropping what the refused file left
        // in the form.
        form->TakeWorkingCopy();
        form->KindChosen(dkText);
        messages->Shown.clear();
        TScriptedFileDialog dialog(csvFolder.filePath(QString::fromStdString(row.File)));
        form->PathRefButton()->click();
        ASSERT_EQ(dialog.Shown, 1);
        ASSERT_EQ(messages->Shown.size(), 1u) << ShownTexts();
        const std::string told = ShownText(0);
        EXPECT_NE(told.find("「" + row.File + "」の" + std::to_string(row.Line) +
                            "行目の項目が多すぎます。差し込みに使えるのは16,384項目までです"),
                  std::string::npos)
            << told;
        EXPECT_EQ(Binding(), old);
        EXPECT_TRUE(old->IsOpen());
    }
}

// A Unicode file whose characters lack a Shift-JIS form: the note of the substitution comes
// once per binding, and when it shows, the path box and the grid both show the new file.
TEST_F(PopupSetPutinFormTest, TheNoteOfSubstitutedCharactersComesOncePerBindingWithTheGridUpToDate)
{
    // Runs a callback while the message is being shown, before it is recorded, so the test can see
    // the form and grid as the user would at that moment.
    struct TSeenAtNote final : TRecordingMessageService {
        std::function<void()> Look;
        TMsgResult ShowBox(const AnsiString& text, TMsgIcon icon, TMsgButtons buttons) override
        {
            // Calling an empty std::function throws, and messages may also come while no callback
            // is set.
            if (Look)
                Look();
            return TRecordingMessageService::ShowBox(text, icon, buttons);
        }
    };
    auto service = std::make_unique<TSeenAtNote>();
    TSeenAtNote& seen = *service;
    // The raw pointer is taken before ownership moves to the message service, so the fixture's
    // helpers go on reading the messages recorded by the replacement.
    messages = service.get();
    SetMessageService(std::move(service));

    const struct {
        const char* Way;
        std::function<void(const QString&)> Bind;
    } ways[] = {
        {"file dialog",
         [&](const QString& file) {
             TScriptedFileDialog dialog(file);
             form->PathRefButton()->click();
         }},
        {"typed path",
         [&](const QString& file) {
             form->PathEdit()->setText(file);
             form->PathEdited();
         }},
    };
    int n = 0;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        // The old file's first name is 佐藤, so a grid not yet refreshed when the note shows would
        // give itself away against 山田.
        WriteCsv("old.csv", Sjis("氏名,備考\r\n佐藤,旧\r\n"));
        BindCsv("old.csv");
        form->TakeWorkingCopy();
        const std::string name = "祝" + std::to_string(++n) + ".csv";
        // Written as UTF-8, without the Sjis() conversion. Three emoji in two records lack a
        // Shift-JIS form, yet one note is expected, not one per character or record.
        WriteCsv(name, "氏名,備考\r\n山田,祝🎉\r\n鈴木,🎉と🎊\r\n");
        const QString file = csvFolder.filePath(QString::fromStdString(name));
        std::vector<QString> pathAtNote, cellAtNote;
        seen.Look = [&] {
            pathAtNote.push_back(form->PathEdit()->text());
            cellAtNote.push_back(Model().CellText(0, 0));
        };
        messages->Shown.clear();
        way.Bind(file);
        // The callback refers to vectors of this round, so it is removed before they go out of
        // scope.
        seen.Look = nullptr;
        ASSERT_EQ(messages->Shown.size(), 1u) << ShownTexts();
        EXPECT_NE(SjisToUtf8(messages->Shown[0].Text).find("置き換えて読み込みました"), std::string::npos)
            << ShownTexts();
        EXPECT_EQ(pathAtNote[0], file);
        EXPECT_EQ(cellAtNote[0], QStringLiteral("山田"));
        // Each character without a Shift-JIS form becomes one question mark and the others stay:
        // 🎉と🎊 reads ?と?.
        EXPECT_EQ(Model().CellText(1, 1), QStringLiteral("?と?"));
    }
}
