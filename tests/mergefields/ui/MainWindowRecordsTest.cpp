// The main window over the real data grid panel: its navigation steps through the records of
// a bound design, its merge menus bind the field the grid listed, its field processing opens
// the merge-field settings dialog, whose row is what the labels print, and its sheet view shows
// each label with its own record.

#include "app/MainWindowRules.h"
#include "app/OpenSheetList.h"
#include "app/ui/LPMainForm.h"
#include "document/SheetTestSupport.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/SheetEditor.h"
#include "editor/ui/SheetPlane.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/Environ.h"
#include "mergedata/CardPutinExt.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/SheetPutinExt.h"
#include "mergedata/ui/RMSheetEdModules.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/MergeBindingChange.h"
#include "foundation/ui/ModalDialog.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/MergePrinting.h"
#include "mergefields/PutinFormatItems.h"
#include "mergefields/ui/DataGridPanels.h"
#include "mergefields/ui/FieldDefInfo.h"
#include "mergefields/ui/FieldDefInfos.h"
#include "mergefields/ui/MergeTextInsert.h"
#include "mergefields/ui/PutinFormatPages.h"
#include "mergefields/ui/PutinObjectCommands.h"
#include "mergefields/ui/PutinSettingsForm.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "platform/printers/QtPrinters.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "support/PrintQueueSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The real main window with the data grid panel plugged in, and a temporary folder for the CSV
// files. The window is declared last and reset first, because the registered insert tool writes
// into this fixture.
class MainWindowRecordsTest : public SheetFileTest {
protected:
    // The panel, the merge information and the insert tool are registered before the window is
    // made, so that it finds them from the start. Tool 13 only records the field it was given,
    // which lets a test check the menu without drawing an image.
    void SetUp() override
    {
        SheetFileTest::SetUp();
        RegisterMainPanel(TMainPanelPlace::DataGrid, MakeDataGridPanel);
        SetDesignMergeInfo(MergeInfoOfDesigns());
        RegisterInsertTool(13, {{}, [this](TCardEditor&, const QString& field) { inserted << field; }});
        window = std::make_unique<TLPMainForm>();
    }
    // The window goes before the registrations it uses are withdrawn. These are global to the
    // program, and the lambda of tool 13 holds this fixture, so none may reach the next test.
    void TearDown() override
    {
        window.reset();
        RegisterInsertTool(13, {});
        SetDesignMergeInfo({});
        RegisterMainPanel(TMainPanelPlace::DataGrid, {});
        DocumentDialogs() = {};
        AppEnviron.reset();
        SheetFileTest::TearDown();
    }
    // Answers the new-sheet dialog with a paper of 2 by 5 labels. With perLabel each of the ten
    // labels has its own face, otherwise one face repeats. The flag is captured by value because
    // the hook stays installed after this returns.
    void NewDesign(bool perLabel)
    {
        DocumentDialogs().NewSheet = [this, perLabel] {
            TSheetLayout layout;
            layout.PerLabelDesigns = perLabel;
            return NewSheet(MakeGridPaper(2, 5), layout);
        };
        window->Action(QStringLiteral("ActionNew"))->trigger();
        ASSERT_EQ(window->GetEditorState(), TEditorState::OneFace);
    }
    // Binds the current design to a CSV file of the given Shift-JIS bytes.
    void BindCsv(const std::string& bytes, const AnsiString& imageLink = {})
    {
        // Opening for writing truncates the file, so a test may bind again under the same name
        // without old rows remaining.
        QFile file(csvFolder.filePath(QStringLiteral("list.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        TMergeBindingCopy copy;
        copy.Kind = dkText;
        // For a text source the folder goes into Path and the file name into Table.
        copy.Path = QStringToSjis(csvFolder.path());
        copy.Table = "list.csv";
        copy.ImageLinkFields[0] = imageLink;
        ASSERT_EQ(ApplyMergeBinding(*window->GetCurrentSheet(), copy), TApplyResult::Applied) << ShownTexts();
        // Refreshes the window after the binding, so the tests see navigation and menus that
        // already know the records.
        window->UpdateMainWindow(0);
    }
    QToolButton* Button(const char* name) const { return window->findChild<QToolButton*>(QString::fromLatin1(name)); }
    QComboBox& Combo() const { return *window->CardIndexCombo(); }
    // The record counts from 0, while the combo's captions count from 1: the caption "2" belongs
    // to record 1.
    int32_t ShownRecordLabel() const { return window->GetDrawingContext().ItemNumber; }
    QStringList ComboItems() const
    {
        QStringList items;
        for (int i = 0; i < Combo().count(); ++i)
            items << Combo().itemText(i);
        return items;
    }

    // Declared first and so removed last, after the window that reads the files in it.
    QTemporaryDir csvFolder;
    QStringList inserted;
    std::unique_ptr<TLPMainForm> window;
};

// Three records give the captions 1 to 3. At the first record only the next button works, in the
// middle both do, and at the last only the previous one. The sheet view turns the navigation off
// again.
TEST_F(MainWindowRecordsTest, NavigationStepsThroughTheRecordsOfABoundDesign)
{
    NewDesign(false);
    EXPECT_FALSE(Combo().isEnabled()) << "no binding, no navigation";
    EXPECT_FALSE(Button("CardNextBtn")->isEnabled());
    BindCsv(Sjis("氏名,金額\r\n山田,1\r\n佐藤,2\r\n鈴木,3\r\n"));
    ASSERT_TRUE(Combo().isEnabled());
    EXPECT_EQ(ComboItems(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Combo().currentIndex(), 0);
    EXPECT_FALSE(Button("CardPrevBtn")->isEnabled());
    EXPECT_TRUE(Button("CardNextBtn")->isEnabled());

    Button("CardNextBtn")->click();
    EXPECT_EQ(Combo().currentIndex(), 1);
    EXPECT_EQ(ShownRecordLabel(), 1);
    EXPECT_TRUE(Button("CardPrevBtn")->isEnabled());

    // Emitting activated stands for a user's choice and does not move the combo by itself. The new
    // current index therefore comes from the window's own update.
    emit Combo().activated(2);
    EXPECT_EQ(Combo().currentIndex(), 2);
    EXPECT_EQ(ShownRecordLabel(), 2);
    EXPECT_FALSE(Button("CardNextBtn")->isEnabled());
    EXPECT_TRUE(Button("CardPrevBtn")->isEnabled());

    Button("CardPrevBtn")->click();
    EXPECT_EQ(Combo().currentIndex(), 1);
    EXPECT_EQ(ShownRecordLabel(), 1);

    window->Action(QStringLiteral("ActionSheetMode"))->trigger();
    EXPECT_FALSE(Combo().isEnabled());
    EXPECT_FALSE(Button("CardNextBtn")->isEnabled());
}

// There are ten entries for only three records: per-label designs count their labels, 2 by 5, and
// not the rows of the data. The next button moves to the face of the second label.
TEST_F(MainWindowRecordsTest, PerLabelDesignsStepThroughTheirFacesEvenWhenBound)
{
    NewDesign(true);
    BindCsv(Sjis("氏名\r\n山田\r\n佐藤\r\n鈴木\r\n"));
    EXPECT_EQ(Combo().count(), 10);
    Button("CardNextBtn")->click();
    EXPECT_EQ(Combo().currentIndex(), 1);
    EXPECT_EQ(window->CardEditor()->GetCard(), window->GetCurrentSheet()->FrontCards().GetItem(1));
}

// The image menu has one entry, at position 0, while 写真 is column 2 of the data. A lookup by menu
// position would bind 氏名 instead, so the test checks both the entry's data and the field that
// arrives.
TEST_F(MainWindowRecordsTest, AnImageFieldAfterTwoTextFieldsBindsTheMergeImageToItself)
{
    NewDesign(false);
    BindCsv(Sjis("氏名,住所,写真\r\n山田,東京,a.png\r\n"), Utf8ToSjis("写真"));
    window->InsertPutinButton()->click();
    const QList<QAction*> entries = window->PutinInsertMenu()->actions();
    ASSERT_EQ(entries.size(), 3);
    const QList<QAction*> images = entries[2]->menu()->actions();
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0]->text(), QStringLiteral("写真"));
    // Tool 13 and field index 2 in one number: 13 * 1000 + 2. The index counts all the fields of
    // the data, text ones included.
    EXPECT_EQ(images[0]->data().toInt(), 13002);
    images[0]->trigger();
    window->PutinInsertMenu()->hide();
    EXPECT_EQ(inserted, QStringList{QStringLiteral("写真")});
}

// The binding pop-up belongs to the merge tab: a refresh on another tab closes it.
class MainWindowMergePopupTest : public MainWindowRecordsTest {
protected:
    // The pop-up has to be registered before the base SetUp, since that is where the window is
    // made.
    void SetUp() override
    {
        RegisterMainPanel(TMainPanelPlace::MergePopup, MakeMergePopupPanel);
        MainWindowRecordsTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the base destroys the window first, and only then is the panel
        // withdrawn.
        MainWindowRecordsTest::TearDown();
        RegisterMainPanel(TMainPanelPlace::MergePopup, {});
    }
};

TEST_F(MainWindowMergePopupTest, ARefreshOffTheMergeTabClosesTheBindingPopup)
{
    // A child or pop-up of a hidden window would not count as visible, so the window is shown
    // before the checks on isVisible().
    window->show();
    NewDesign(false);
    I_MainPanel* popup = window->HostedPanel(TMainPanelPlace::MergePopup);
    ASSERT_NE(popup, nullptr);
    window->ObjPageControl()->SetTabIndex(static_cast<int>(TObjectTab::Putin));
    popup->Popup(window->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(popup->Widget()->isVisible());
    // The first refresh runs on the merge tab and must leave the pop-up open. It shows that the
    // closing below is due to the tab change and not to refreshing as such.
    window->UpdateMainWindow(0);
    EXPECT_TRUE(popup->Widget()->isVisible()) << "the merge tab keeps its pop-up";
    window->ObjPageControl()->SetTabIndex(static_cast<int>(TObjectTab::Char));
    window->UpdateMainWindow(0);
    EXPECT_FALSE(popup->Widget()->isVisible());
}

// "項目の加工..." and the grid's field processing over the real settings dialog, printed
// through the built-in PDF printer.
class MainWindowFieldProcessingTest : public MainWindowRecordsTest {
protected:
    // Replaces the recording tool with real pieces: tool 8 inserts a merge text, the settings
    // dialog edits it and the Qt printers print it. The printer control is freed after the change
    // of backend, so that the next use builds one over the new backend.
    void SetUp() override
    {
        MainWindowRecordsTest::SetUp();
        RegisterInsertTool(8, {{}, [](TCardEditor& editor, const QString& field) {
                                   InsertMergeTextAtViewCentre(editor, QStringToSjis(field));
                               }});
        SetPutinFieldSettingsEditor(&EditPutinFieldSettings);
        SetPrinterBackend(std::make_unique<TQtPrinters>());
        FreePrinterControl();
        NewDesign(false);
        BindCsv(Sjis("氏名,郵便番号\r\n山田,1000001\r\n"));
    }
    // The handler goes first, since it captures this fixture. The printer control is freed while
    // its backend still exists.
    void TearDown() override
    {
        SetModalHandler(nullptr);
        SetPutinFieldSettingsEditor(nullptr);
        RegisterInsertTool(8, {});
        MainWindowRecordsTest::TearDown();
        FreePrinterControl();
        SetPrinterBackend(nullptr);
    }
    // Opens the insert menu to have it filled, then looks up a caption in the submenu of its first
    // kind, the merge text. The result is nullptr when there is no such submenu or entry, so
    // callers check it before triggering.
    QAction* MergeTextEntry(const char* caption) const
    {
        window->InsertPutinButton()->click();
        const QList<QAction*> kinds = window->PutinInsertMenu()->actions();
        window->PutinInsertMenu()->hide();
        // The conditional puts an empty list in place of a missing submenu, so the loop simply
        // does not run.
        for (QAction* entry : kinds.isEmpty() || !kinds[0]->menu() ? QList<QAction*>{} : kinds[0]->menu()->actions())
            if (entry->text() == QString::fromUtf8(caption))
                return entry;
        return nullptr;
    }
    // Gives the merge text only when it is the single object on the face. A second insertion by
    // mistake therefore shows up as nullptr.
    TDrawPutin* MergeText() const
    {
        const TCardObject* face = window->CardEditor()->GetCard();
        return face && face->Objects.Count() == 1 ? dynamic_cast<TDrawPutin*>(face->Objects[0]) : nullptr;
    }
    // The design printed through the built-in PDF printer, as pdftotext reads it.
    QString Printed()
    {
        TSheetObject& design = *window->GetCurrentSheet();
        auto& settings = dynamic_cast<TPrintingInfo&>(design.PrintingInfo());
        auto document = CreateMergePrintDocument(design, settings);
        TPrinterControl& control = PrinterControl();
        // The printer is chosen by name, and the check below confirms it, so the job cannot go to
        // another printer of the machine.
        control.SelectPrinter(control.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
        EXPECT_EQ(CurrentPrinter()->GetDeviceName(), QStringToSjis(BuiltInPdfPrinterName()));
        TPrintCommander commander;
        // Each print gets its own file, print1.pdf, print2.pdf and so on, so a later reading
        // cannot pick up the output of an earlier one.
        commander.Printer().OutputFile = csvFolder.filePath(QStringLiteral("print%1.pdf").arg(++printed));
        EXPECT_EQ(commander.RunPrintJob(document), 1) << ShownTexts();
        // simplified() turns each run of white space into one plain space, the full-width one
        // included. Expected texts must be written that way.
        return PdfText(commander.Printer().OutputFile).simplified();
    }
    // Answers the settings dialog: cell 0 the fixed text 〒, cell 1 the field 郵便番号 in the
    // postal form (-1: unformatted).
    void AnswerPostalRow(int zipFormat)
    {
        // The handler runs later, when the dialog opens, so zipFormat is captured by value. It
        // stays installed until it is replaced or TearDown clears it.
        SetModalHandler([this, zipFormat](QDialog& dialog) {
            auto& form = dynamic_cast<TPutinSettingsForm&>(dialog);
            ++opened;
            TFieldDefInfos& chain = form.Chain();
            // The button is clicked only when the cell does not hold fixed text yet, since the
            // dialog may be opened on a row that already has one.
            if (!chain.Cell(0)->FixedText())
                chain.Cell(0)->FixedButton()->click();
            chain.Cell(0)->Combo()->setCurrentIndex(chain.Cell(0)->Combo()->findText(QStringLiteral("〒")));
            QComboBox* field = chain.Cell(1)->Combo();
            field->setCurrentIndex(field->findText(QStringLiteral("郵便番号")));
            // Presses just inside the cell's frame, away from its combo box, to make cell 1 the
            // selected one. The format chosen below then applies to the postal field and not to
            // the fixed text.
            QTest::mouseClick(chain.Cell(1), Qt::LeftButton, {}, chain.Cell(1)->FrameRect().topLeft() + QPoint(3, 3));
            if (zipFormat >= 0) {
                form.Pages()->setCurrentIndex(static_cast<int>(TPutinFieldKind::Zip));
                // The button with id 1 is the hyphenated form, which the tests see stored as
                // zipFormat=se and printed as 100-0001.
                form.Pages()->ZipPage().Format->button(zipFormat)->click();
            }
            form.OkButton()->click();
        });
    }

    int printed = 0;
    int opened = 0;
};

// The first dialog sets no format, so the field prints as it stands in the data: 〒1000001. The
// second one, opened through the grid, adds the hyphen: 〒100-0001. One undo must lead back to the
// first print, so all that the second dialog changed has to be a single step.
TEST_F(MainWindowFieldProcessingTest, TheRowPutTogetherPrintsAndOneUndoGivesTheTextBack)
{
    QAction* processing = MergeTextEntry("項目の加工...");
    ASSERT_NE(processing, nullptr);
    AnswerPostalRow(-1);
    processing->trigger();
    ASSERT_EQ(opened, 1) << "the inserted merge text goes to the settings dialog";
    ASSERT_NE(MergeText(), nullptr);
    EXPECT_EQ(Printed(), QStringLiteral("〒1000001"));

    AnswerPostalRow(1);
    ASSERT_TRUE(window->HostedPanel(TMainPanelPlace::DataGrid)->EditFieldProcessing());
    EXPECT_EQ(opened, 2);
    // The stored row has one item per cell, in order: the fixed 〒 and then the field with its
    // format. The print alone would not show whether the mark came from its own cell or from the
    // format, which has zipMark=false.
    EXPECT_EQ(MergeText()->Putin().FormatItems,
              (TStrings{MakeAddedItem(Sjis("〒")),
                        Sjis("type=field;fieldType=zip;fieldName=郵便番号;zipFormat=se;zipMark=false")}));
    EXPECT_EQ(Printed(), QStringLiteral("〒100-0001"));

    window->CardEditor()->Undo();
    EXPECT_EQ(Printed(), QStringLiteral("〒1000001")) << "one undo takes the format back";
}

// The macro would be replaced by a row from the dialog, so a question comes first. Cancelling it
// must return false, open no dialog and leave the macro as the thing that prints.
TEST_F(MainWindowFieldProcessingTest, AHandWrittenMacroStaysWhenTheQuestionIsCancelled)
{
    QAction* name = MergeTextEntry("氏名");
    ASSERT_NE(name, nullptr);
    name->trigger();
    ASSERT_NE(MergeText(), nullptr);
    // The grid's field processing works on the selection, so the text is selected explicitly.
    window->CardEditor()->AddSelection(MergeText());
    TPutinProperty& binding = MergeText()->Putin();
    binding.Macro = true;
    binding.MacroLines = {Sjis("FLD(\"氏名\") + \"　様\"")};
    // The handler is installed although it should not run: if the dialog did open, it would be
    // answered and counted in opened.
    AnswerPostalRow(1);
    messages->Answers = {TMsgResult::Cancel};
    EXPECT_FALSE(window->HostedPanel(TMainPanelPlace::DataGrid)->EditFieldProcessing());
    ASSERT_EQ(messages->Shown.size(), 1u) << ShownTexts();
    EXPECT_EQ(messages->Shown[0].Text, Sjis("マクロの設定は新しい項目で置き換えられます。よろしいですか？"));
    EXPECT_EQ(opened, 0);
    // The macro has a full-width space before 様, which the reading of the PDF turns into a plain
    // one.
    EXPECT_EQ(Printed(), QStringLiteral("山田 様"));
}

// The sheet view with the product's painter and drag-dropper, as the program installs them.
class MainWindowSheetViewTest : public MainWindowRecordsTest {
protected:
    // The painter and drag-dropper are installed before the base makes the window. The window is
    // then shown at a set size, because the tests click on its labels and take pictures of them.
    void SetUp() override
    {
        SetSheetViewModules(MergeSheetViewModules());
        MainWindowRecordsTest::SetUp();
        window->resize(1000, 760);
        window->show();
    }
    void TearDown() override
    {
        // A test that stopped in the middle of a drag would leave the drag manager active, so the
        // drag is ended before the window and its labels are destroyed.
        TControlDragManager::Instance().CancelDrag();
        MainWindowRecordsTest::TearDown();
        SetSheetViewModules({});
    }
    // A repeated face on 2 x 5 labels showing the field 番号 of a CSV of these many records,
    // R1 to Rn, in the sheet view.
    void ShowBoundSheet(int records)
    {
        // One face serves all the labels. Without per-label designs the merge text added to face 0
        // appears on each of them, with the record of that label.
        NewDesign(false);
        auto text = std::make_unique<TDrawPutin>();
        text->Frame() = TCoordRect(500, 500, 6000, 2500);
        text->Putin().FieldName = Sjis("番号");
        text->Char().FontSize = 24;
        window->GetCurrentSheet()->FrontCards().GetItem(0)->AddObject(std::move(text));
        // Each record has a text of its own, R1, R2 and so on, so the pictures of two records can
        // be told apart.
        std::string csv = Sjis("番号\r\n");
        for (int i = 1; i <= records; ++i)
            csv += "R" + std::to_string(i) + "\r\n";
        BindCsv(csv);
        ShowSheetView();
    }
    void ShowSheetView()
    {
        window->Action(QStringLiteral("ActionSheetMode"))->trigger();
        ASSERT_TRUE(window->SheetEditor()->GetVisible());
        // Lets the view lay out its labels before anything measures, clicks or draws them.
        QApplication::processEvents();
    }
    // Finds a label by its order on the page, which need not be its position in Planes(). An order
    // that is not on the page gives nullptr, so callers ask only for 0 to 9.
    TSheetPlane* PlaneOfOrder(int32_t order) const
    {
        for (TSheetPlane* plane : window->SheetEditor()->Planes())
            if (plane->LabelOrder == order)
                return plane;
        return nullptr;
    }
    // Both sides of a comparison go through this one pixel format, so QImage equality depends on
    // the pixels alone.
    static QImage Shot(QWidget* plane) { return plane->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Counts the distinct colours. A result of 1 means an evenly filled label, with no text, face
    // or frame on it.
    static int Colours(const QImage& image)
    {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return static_cast<int>(seen.size());
    }
    // Each label as the plain painter shows the face for that record on every label.
    std::vector<QImage> PlainPictures(int records)
    {
        // The plain painter draws the current record on every label, so label 0 is photographed
        // once for each record. The result is indexed by record. At the end the current record and
        // the merge painter are put back, since the test goes on to compare the real view.
        TSheetEditor& view = *window->SheetEditor();
        const int32_t current = window->GetDrawingContext().ItemNumber;
        view.SetPainter(std::make_unique<TSheetEdPainter>());
        std::vector<QImage> pictures;
        for (int record = 0; record < records; ++record) {
            window->SetDataIndex(record);
            pictures.push_back(Shot(PlaneOfOrder(0)));
        }
        window->SetDataIndex(current);
        view.SetPainter(std::make_unique<TRMSheetEdPainter>());
        return pictures;
    }
    // The drag of one label onto another as the user does it.
    void DragPlane(TSheetPlane* source, TSheetPlane* target)
    {
        const QPoint from = source->rect().center();
        // A widget that was pressed keeps receiving the mouse until the release, so the target's
        // centre is expressed in the source's coordinates.
        const QPoint over = source->mapFromGlobal(target->mapToGlobal(target->rect().center()));
        QTest::mousePress(source, Qt::LeftButton, {}, from);
        // The first move only has to exceed the start distance, so that the press becomes a drag.
        // The second one takes it over the target.
        QTest::mouseMove(source, from + QPoint(QApplication::startDragDistance() + 2, 0));
        QTest::mouseMove(source, over);
        QTest::mouseRelease(source, Qt::LeftButton, {}, over);
    }
};

// With ten labels to a page, 14 records and record 12 current show the second page: labels 0 to 3
// hold records 10 to 13, and labels 4 to 9 stay empty. In the first case 7 records leave labels 7
// to 9 empty.
TEST_F(MainWindowSheetViewTest, EachLabelShowsItsOwnRecordAndLabelsBeyondTheLastStayEmpty)
{
    struct Case {
        const char* why;
        int records;
        int32_t current;  // the record shown in the face editor, 0 first
        int32_t firstShown;  // the record on the label of order 0
    };
    const Case cases[] = {
        {"7 records on the first page", 7, 0, 0},
        {"the page of the current record", 14, 12, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        ShowBoundSheet(c.records);
        // Checked before PlainPictures swaps the painter, since that helper puts a merge painter
        // in whatever was there before.
        ASSERT_NE(dynamic_cast<TRMSheetEdPainter*>(window->SheetEditor()->Painter()), nullptr);
        window->SetDataIndex(c.current);
        const std::vector<QImage> plain = PlainPictures(c.records);
        // If two neighbouring records looked the same, the comparison below could pass with a
        // label showing the wrong one.
        for (int i = 1; i < c.records; ++i)
            ASSERT_NE(plain[static_cast<size_t>(i)], plain[static_cast<size_t>(i - 1)]) << "records draw apart";
        for (int32_t order = 0; order < 10; ++order) {
            SCOPED_TRACE(order);
            const QImage shown = Shot(PlaneOfOrder(order));
            const int32_t record = c.firstShown + order;
            if (record < c.records)
                EXPECT_EQ(shown, plain[static_cast<size_t>(record)]);
            else
                EXPECT_EQ(Colours(shown), 1) << "an empty label, without its face or frame";
        }
        EXPECT_EQ(window->GetDrawingContext().ItemNumber, c.current) << "painting leaves the current record";
        // Answers the question about saving with No, so the design closes and the next case starts
        // in the same window without one.
        messages->Answers = {TMsgResult::No};  // not saved
        window->Action(QStringLiteral("ActionCloseFile"))->trigger();
        ASSERT_EQ(window->GetCurrentSheet(), nullptr);
    }
}

TEST_F(MainWindowSheetViewTest, PickingALabelMakesItsRecordCurrent)
{
    ShowBoundSheet(7);
    // Clicks the middle of a label and returns the record that is current afterwards.
    const auto pick = [&](int32_t order) {
        TSheetPlane* plane = PlaneOfOrder(order);
        QTest::mouseClick(plane, Qt::LeftButton, {}, plane->rect().center());
        return window->GetDrawingContext().ItemNumber;
    };
    const auto gridRow = [&] {
        const std::optional<TRecordNavigation> records = window->HostedPanel(TMainPanelPlace::DataGrid)->Records();
        // Returns -1 when the grid has no records, a value no label can have, so a lost binding
        // fails the comparison.
        return records ? records->Current : -1;
    };
    EXPECT_EQ(pick(3), 3);
    EXPECT_EQ(gridRow(), 3) << "the grid highlights the picked label's record";
    // Seven records fill labels 0 to 6, so label 8 has none. The click must neither move the
    // record nor clear it.
    EXPECT_EQ(pick(8), 3) << "a label beyond the last record keeps the record";
    EXPECT_EQ(gridRow(), 3);
    EXPECT_EQ(pick(6), 6);
    EXPECT_EQ(gridRow(), 6);
    window->Action(QStringLiteral("ActionDesignMode"))->trigger();
    EXPECT_EQ(window->GetDrawingContext().ItemNumber, 6) << "the face editor shows the picked record";
}

// Three drags in a row: a plain face is copied, a linked one is not, and in label-face merge mode
// even the face that was copied before stays. Each target starts empty, so its object count tells
// whether a copy was made.
TEST_F(MainWindowSheetViewTest, ADragCopiesAFaceExceptALinkedOneOrInLabelFaceMerge)
{
    NewDesign(true);
    TSheetObject& sheet = *window->GetCurrentSheet();
    auto text = std::make_unique<TDrawPutin>();
    text->Frame() = TCoordRect(500, 500, 6000, 2500);
    sheet.FrontCards().GetItem(0)->AddObject(std::move(text));
    ShowSheetView();
    // Here labels and faces share one index, because each label of a per-label design has its own
    // face.
    const auto plane = [&](int i) { return window->SheetEditor()->Planes().at(static_cast<size_t>(i)); };
    const auto objectsOf = [&](int i) { return sheet.FrontCards().GetItem(i)->Objects.Count(); };

    DragPlane(plane(0), plane(5));
    EXPECT_EQ(objectsOf(5), 1) << "copied";
    EXPECT_EQ(window->SheetEditor()->CurrentCard(), sheet.FrontCards().GetItem(5));

    // The tag is set on the copy made just before. It has an object to give, so an empty label 6
    // means that the drag was refused.
    sheet.FrontCards().GetItem(5)->FindExtension<TCardPutinExt>()->SetCardLinkTag(Sjis("宛名"));
    DragPlane(plane(5), plane(6));
    EXPECT_FALSE(TControlDragManager::Instance().IsDragging());
    EXPECT_EQ(objectsOf(6), 0) << "a linked face stays where it is";

    // Face 0 has no link and was dragged successfully above, which leaves this setting as the only
    // reason for the refusal.
    sheet.FindExtension<TSheetPutinExt>()->LibraryPlacement = 1;
    DragPlane(plane(0), plane(7));
    EXPECT_EQ(objectsOf(7), 0) << "in label-face merge mode the data chooses the faces";
    // The refusals are silent: no message may appear.
    EXPECT_TRUE(messages->Shown.empty()) << ShownTexts();
}

} // namespace

// Follows one panel height through a design's life: the default, a drag of 90 pixels, saving, a
// new design that must start from the default again, and the reopened file. The height belongs to
// the design and not to the window.
TEST_F(MainWindowSheetViewTest, TheMergePanelsHeightFollowsTheSplitterAndComesBackWithTheDesign)
{
    NewDesign(false);
    BindCsv(Sjis("番号\r\nR1\r\nR2\r\n"));
    QApplication::processEvents();
    auto* splitter = window->findChild<QSplitter*>(QStringLiteral("EditorPanelSplitter"));
    auto* panel = window->findChild<QWidget*>(QStringLiteral("EditorBottomPutinPanel"));
    ASSERT_NE(splitter, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    // A new design keeps 150 pixels, or what the panel's buttons and grid need at least.
    const int fresh = std::max(150, panel->minimumSizeHint().height());
    EXPECT_EQ(panel->height(), fresh);

    // Clears the flag so that the later check on it proves that the drag alone marks the design as
    // modified.
    window->GetCurrentSheet()->ClearModified();
    // Handle 1 lies between the first two widgets; Qt keeps handle 0 hidden. Moving it up by 90
    // makes the panel below taller by the same amount.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from - QPoint(0, 90));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(0, 90));
    QApplication::processEvents();
    const int dragged = panel->height();
    EXPECT_EQ(dragged, fresh + 90);
    EXPECT_EQ(window->GetCurrentSheet()->TrailerValue, dragged);
    EXPECT_TRUE(window->GetCurrentSheet()->IsModified());

    // Saving stores the dragged height with the design. It also leaves nothing unsaved, so closing
    // needs no prepared answer.
    const AnsiString path = QStringToSjis(csvFolder.filePath(QStringLiteral("panel.PMD")));
    ASSERT_TRUE(window->GetCurrentSheet()->SaveAs(path));
    window->Action(QStringLiteral("ActionCloseFile"))->trigger();
    ASSERT_EQ(window->GetCurrentSheet(), nullptr);
    NewDesign(false);
    BindCsv(Sjis("番号\r\nR1\r\n"));
    QApplication::processEvents();
    // The same panel widget was at the dragged height a moment ago, so the new design has to reset
    // it actively.
    EXPECT_EQ(panel->height(), fresh);

    ASSERT_TRUE(window->OpenSheetList()->OpenFile(path));
    window->UpdateMainWindow(0);
    QApplication::processEvents();
    EXPECT_EQ(panel->height(), dragged) << "the opened design's height";
    TOpenSheetList& list = *window->OpenSheetList();
    // Two designs are open now. Whichever index the current one has, 0 or 1, this selects the
    // other.
    list.SetCurrentSheet(list.GetSheet(list.IndexOfSheet(window->GetCurrentSheet()) == 0 ? 1 : 0));
    window->UpdateMainWindow(0);
    QApplication::processEvents();
    EXPECT_EQ(panel->height(), fresh) << "the other design's height once it is current";
}
