// The merge tool: the dragged frame, the kind chooser and the object it makes; and the merge and
// barcode insert tools of the main window's table.

#include "MergeToolFixture.h"

#include "barcode/DrawBarcode.h"
#include "barcode/DrawPutinBarcode.h"
#include "barcode/ui/PutinCreator.h"
#include "barcode/ui/PutinInsertTools.h"
#include "barcode/ui/PutinSelectDlg.h"
#include "document/CardObject.h"
#include "document/SheetTestSupport.h"
#include "editor/ui/PropEditDlg.h"
#include "editor/ui/RMEditPropertyDelegate.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/GroupButton.h"
#include "foundation/ui/MyRadioGroup.h"
#include "mergefields/DrawPutinFanShapedChar.h"
#include "mergefields/PutinIllustCreator.h"
#include "mergefields/PutinPlugins.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/MergePrinting.h"
#include "mergefields/PutinProperty.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "platform/printers/QtPrinters.h"
#include "printing/CurrentPrinter.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "support/PixelSupport.h"
#include "support/PrintQueueSupport.h"
#include "support/WidgetFitSupport.h"
#include "../BarcodeTestSupport.h"
#include "barcode/BarcodeProperty.h"
#include "mergedata/YubinCache.h"
#include "mergedata/YubinDictionary.h"

#include <QApplication>
#include <QComboBox>
#include <QScopeGuard>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <set>

namespace {

class PutinCreatorTest : public MergeToolTest {
protected:
    TGesturePoint At(const QPoint& p) const
    {
        // Fills in the pixel and lets the editor's coordinate system work out the document
        // position, so both always describe the same point under the current view.
        TGesturePoint g{{p.x(), p.y()}, {}};
        Editor->GetCoordSystem().FromDevice(g.Pixel, true, g.Document);
        return g;
    }
    // Drags the creator's frame from one pixel to another.
    void Drag(TDrawRectShapeCreator& creator, const QPoint& from, const QPoint& to)
    {
        // A whole gesture in the order the creator expects. The release at the end is what opens
        // the chooser, so ActOnChooser has to be called before Drag.
        creator.MouseDown(At(from), false);
        creator.MouseMove(At(to), false);
        creator.MouseUp(At(to), false);
    }
};

TEST_F(PutinCreatorTest, TooSmallADragSaysSoAndAsksNothing)
{
    int chooserRuns = 0;
    ActOnChooser([&](TPutinSelectDlg&) { ++chooserRuns; });
    TDrawPutinCharCreator creator(*Editor);
    // 9 pixels wide and 100 high: one side that is too short is enough to turn the drag down.
    Drag(creator, {100, 100}, {109, 200});
    EXPECT_EQ(chooserRuns, 0);
    EXPECT_EQ(Face->Objects.Count(), 0);
    ASSERT_EQ(Messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(Messages->Shown[0].Text), "オブジェクトの範囲が小さすぎます。");
    EXPECT_FALSE(Editor->CanUndo());
}

TEST_F(PutinCreatorTest, CancelledChooserAddsNothingAndNoUndoStep)
{
    int chooserRuns = 0;
    ActOnChooser([&](TPutinSelectDlg& dialog) {
        ++chooserRuns;
        // Picks a field before cancelling, so that a choice made in the chooser is shown to be
        // dropped with it.
        dialog.CharFieldList->setCurrentRow(0);
        dialog.CancelBtn->click();
    });
    TDrawPutinCharCreator creator(*Editor);
    Drag(creator, {100, 100}, {220, 160});
    EXPECT_EQ(chooserRuns, 1);
    EXPECT_EQ(Face->Objects.Count(), 0);
    EXPECT_FALSE(Editor->CanUndo());
    EXPECT_FALSE(Sheet->IsModified());
}

// FieldRow counts within the list of that kind, and the lists differ: row 0 is a name in the text
// list and a picture field in the image list. Field is the expected name in UTF-8.
struct TKindCase {
    const char* Why;
    TPutinKind Kind;
    int FieldRow;
    const char* Field;
};

TEST_F(PutinCreatorTest, ChosenKindIsMadeWithTheEditedPropertiesInTheFrame)
{
    const TKindCase cases[] = {
        {"merge text", TPutinKind::Text, 1, "金額"},
        {"merge barcode, NW7 at 1.5 times", TPutinKind::Barcode, 0, "氏名"},
        {"merge image", TPutinKind::Image, 0, "写真"},
        {"merge arc text at 1 degree", TPutinKind::ArcText, 0, "氏名"},
    };
    // Runs parallel to the cases above and is read with the same index, so a new case needs its
    // class at the same place.
    const TDrawObjClass* classes[] = {DrawPutinPlugins().PutinClass, &TDrawPutinBarcode::StaticClass(),
                                      DrawPutinIllustPlugins().IllustClass, &TDrawPutinFanShapedChar::StaticClass()};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TKindCase& c = cases[i];
        SCOPED_TRACE(c.Why);
        // Takes back whatever a former round left, so each case starts with an empty face and the
        // count of 1 below holds.
        while (Editor->CanUndo())
            Editor->Undo();
        ActOnChooser([&](TPutinSelectDlg& dialog) {
            // The buttons stand in the order of the enum, so its value serves as the index.
            dialog.PutinKind->Buttons()[static_cast<size_t>(c.Kind)]->click();
            QListWidget* list = c.Kind == TPutinKind::Text      ? dialog.CharFieldList
                                : c.Kind == TPutinKind::Barcode ? dialog.BarFieldList
                                : c.Kind == TPutinKind::Image   ? dialog.ImageFieldList
                                                                : dialog.FanShapedCharFieldList;
            list->setCurrentRow(c.FieldRow);
            // Angle, barcode type and magnification are set for all four kinds. The object made
            // takes those that concern it, and the checks below look at them by class.
            dialog.BaseAngleSpin->SpinUp(0);
            dialog.BarTypeCombo->setCurrentIndex(3);
            // The value counts thousandths, so 1500 is 1.5 times.
            dialog.WideRatioFracSpin->SetValue(1500);
            dialog.OKBtn->click();
        });
        TDrawPutinCharCreator creator(*Editor);
        // Dragged from the lower right to the upper left, so the frame comes out right only if the
        // creator puts its corners in order.
        Drag(creator, {220, 160}, {100, 100});
        ASSERT_EQ(Face->Objects.Count(), 1);
        TDrawObject* made = Face->Objects[0];
        EXPECT_EQ(&made->ClassType(), classes[i]);
        const auto* binding = GetProperty<TPutinProperty>(*made);
        ASSERT_TRUE(binding);
        EXPECT_EQ(SjisToUtf8(binding->FieldName), c.Field);
        EXPECT_FALSE(binding->Macro);
        if (auto* code = dynamic_cast<TDrawPutinBarcode*>(made)) {
            EXPECT_EQ(code->Barcode().BarcodeRecord.BarType, 3);
            EXPECT_EQ(code->Barcode().BarcodeRecord.FontSize, 15) << "the magnification sizes the text too";
        }
        if (auto* arc = dynamic_cast<TDrawPutinFanShapedChar*>(made)) {
            // One step of the spin box is one degree, held as 10 tenths.
            EXPECT_EQ(arc->FanShapedChar().BaseAngle, 10) << "the angle set in the chooser";
            EXPECT_EQ(arc->Putin().AcceptedCategories, TPutinProperty::TextCategories);
        }
        const TCoordRect frame = static_cast<TDrawRectShape*>(made)->Frame();
        // The expected corners go through the same pixel conversion as the drag, so rounding
        // cannot make them differ.
        const TPoint from = At({100, 100}).Document, to = At({220, 160}).Document;
        if (auto* code = dynamic_cast<TDrawPutinBarcode*>(made)) {
            // Just the upper left corner is fixed for a barcode, as the right and bottom edges may
            // move outwards to make room for the symbol.
            EXPECT_EQ(frame.TopLeft, TCoordRect(from.X, from.Y, to.X, to.Y).TopLeft) << "the frame is normalised";
            EXPECT_TRUE(code->HoldsWholeSymbol()) << "and grown to hold the symbol";
        } else {
            EXPECT_EQ(frame, TCoordRect(from.X, from.Y, to.X, to.Y)) << "the frame is normalised";
        }
        Editor->Undo();
        EXPECT_EQ(Face->Objects.Count(), 0) << "one undo step takes it away";
        EXPECT_FALSE(Editor->CanUndo());
    }
}

TEST_F(PutinCreatorTest, PresetFieldIsSelectedWhenTheChooserOpens)
{
    ActOnChooser([&](TPutinSelectDlg& dialog) {
        ASSERT_EQ(dialog.CharFieldList->selectedItems().size(), 1);
        EXPECT_EQ(dialog.CharFieldList->selectedItems().front()->text(), QStringLiteral("金額"));
        dialog.OKBtn->click();
    });
    // The second argument is the field to select in advance, in Shift-JIS like the field names of
    // the model.
    TDrawPutinCreator creator(*Editor, Sjis("金額"));
    Drag(creator, {100, 100}, {220, 160});
    ASSERT_EQ(Face->Objects.Count(), 1);
    EXPECT_EQ(SjisToUtf8(GetProperty<TPutinProperty>(*Face->Objects[0])->FieldName), "金額");
}

TEST_F(PutinCreatorTest, MergeTextAtTheViewCentreOfAHundredByFiftyFace)
{
    auto paper = MakeGridPaper(1, 1);
    paper->Margin = TCoordPoint(0, 0);
    // 100 mm by 50 mm, in hundredths of a millimetre.
    paper->LabelSize = TCoordPoint(10000, 5000);
    auto sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), TSheetLayout{});
    TCardObject* face = sheet->FrontCards().GetItem(0);
    Editor->SetCard(face);
    // The view centre is counted in the editor's virtual extent, with the face's origin at half of
    // it. The offsets therefore point at (4000, 3000) on the face, away from its middle, so that
    // centring on the view and on the face give different frames.
    face->ViewCenter = {Editor->VirtualExtent().X / 2 + 4000, Editor->VirtualExtent().Y / 2 + 3000};

    MergeTextInsertTool().InsertAtCentre(*Editor, QStringLiteral("氏名"));
    ASSERT_EQ(face->Objects.Count(), 1);
    const TDrawObject* made = face->Objects[0];
    EXPECT_EQ(&made->ClassType(), DrawPutinPlugins().PutinClass);
    EXPECT_EQ(SjisToUtf8(GetProperty<TPutinProperty>(*made)->FieldName), "氏名");
    const TCoordRect frame = static_cast<const TDrawRectShape*>(made)->Frame();
    // The frame is 1666 by 1250 about the view centre: it runs from 4000 - 833 = 3167 to 4833
    // across and from 3000 - 625 = 2375 to 3625 down.
    EXPECT_EQ(frame, TCoordRect(4000 - 833, 3000 - 625, 4000 - 833 + 1666, 3000 - 625 + 1250));
    Editor->Undo();
    EXPECT_EQ(face->Objects.Count(), 0);
    // Returns the editor to the fixture's face, so that it no longer refers to a card of this
    // test's own sheet.
    Editor->SetCard(Face);
}

TEST_F(PutinCreatorTest, InsertToolsMakeTheirCreatorsAndInsertTheirObjects)
{
    struct TToolCase {
        const char* Why;
        TMainInsertTool Tool;
        const TDrawObjClass* Made;
        // The numbering barcode has no field, so the name passed to InsertAtCentre leaves nothing
        // to compare for it.
        bool Bound;
    };
    const TToolCase cases[] = {
        {"merge text", MergeTextInsertTool(), DrawPutinPlugins().PutinClass, true},
        {"merge barcode", MergeBarcodeInsertTool(), &TDrawPutinBarcode::StaticClass(), true},
        {"numbering barcode", NumberingBarcodeInsertTool(), &TDrawNumberingBarcode::StaticClass(), false},
        {"merge image", MergeImageInsertTool(), DrawPutinIllustPlugins().IllustClass, true},
    };
    for (const TToolCase& c : cases) {
        SCOPED_TRACE(c.Why);
        ASSERT_TRUE(c.Tool.Creator);
        EXPECT_TRUE(dynamic_cast<TDrawRectShapeCreator*>(c.Tool.Creator(*Editor).get()));
        ASSERT_TRUE(c.Tool.InsertAtCentre);
        const int before = Face->Objects.Count();
        c.Tool.InsertAtCentre(*Editor, QStringLiteral("写真"));
        ASSERT_EQ(Face->Objects.Count(), before + 1);
        // A new object enters at the front of the list: index 0 is the latest one, although those
        // of earlier rounds are still on the face.
        TDrawObject* made = Face->Objects[0];
        EXPECT_EQ(&made->ClassType(), c.Made);
        if (c.Bound)
            EXPECT_EQ(SjisToUtf8(GetProperty<TPutinProperty>(*made)->FieldName), "写真");
    }
    EXPECT_TRUE(dynamic_cast<TDrawPutinCharCreator*>(MergeTextInsertTool().Creator(*Editor).get()));
}

// The merge barcode and merge image drags ask the object property dialog the main window
// installs; its OK adds the object, its ｷｬﾝｾﾙ nothing.
TEST_F(PutinCreatorTest, MergeBarcodeAndImageDragsAddTheirObjectOnlyAfterThePropertyDialogsOk)
{
    // The property editor is held by the shared object manager. It is set up here with this test's
    // editor and window and taken out again at the end of the test.
    DrawObjManager().PropertyEditor = std::make_shared<TRMEditPropertyDelegate>(*Editor, Environ, Window.get());
    struct TDragCase {
        const char* Why;
        TMainInsertTool Tool;
        const char* Button;
        const TDrawObjClass* Added; // none: nothing added
    };
    const TDragCase cases[] = {
        {"merge barcode, OK", MergeBarcodeInsertTool(), "OKBtn", &TDrawPutinBarcode::StaticClass()},
        {"merge barcode, cancelled", MergeBarcodeInsertTool(), "CancelBtn", nullptr},
        {"merge image, OK", MergeImageInsertTool(), "OKBtn", DrawPutinIllustPlugins().IllustClass},
        {"merge image, cancelled", MergeImageInsertTool(), "CancelBtn", nullptr},
    };
    for (const TDragCase& c : cases) {
        SCOPED_TRACE(c.Why);
        int asked = 0;
        // Counts the dialogs and presses the button of the case. The cast makes sure that the
        // property dialog is the one asked, and not the chooser of the merge text tool.
        SetModalHandler([&](QDialog& dialog) {
            ++asked;
            ASSERT_TRUE(dynamic_cast<TPropEditDlg*>(&dialog)) << "another dialog opened";
            dialog.findChild<QPushButton*>(QString::fromLatin1(c.Button))->click();
        });
        const int before = Face->Objects.Count();
        // The position in the undo history is compared and not assumed to be 0, since objects
        // added by earlier rounds stay on the face.
        const int steps = Face->Performer().GetPosition();
        const std::unique_ptr<TDrawObjCreator> creator = c.Tool.Creator(*Editor);
        // The tool returns the general creator type, while Drag needs one that draws a rectangle.
        // The cast to a reference throws if the tool made something else.
        Drag(dynamic_cast<TDrawRectShapeCreator&>(*creator), {100, 100}, {300, 200});
        EXPECT_EQ(asked, 1);
        if (!c.Added) {
            EXPECT_EQ(Face->Objects.Count(), before);
            EXPECT_EQ(Face->Performer().GetPosition(), steps);
            continue;
        }
        ASSERT_EQ(Face->Objects.Count(), before + 1);
        EXPECT_EQ(&Face->Objects[0]->ClassType(), c.Added);
        EXPECT_EQ(Face->Performer().GetPosition(), steps + 1);
    }
    DrawObjManager().PropertyEditor.reset();
}

// Joins the messages shown into one UTF-8 line, each followed by a bar, so that a failed check
// tells what the program had reported.
std::string Shown(const TRecordingMessageService& messages)
{
    std::string all;
    for (const auto& shown : messages.Shown)
        all += SjisToUtf8(shown.Text) + "|";
    return all;
}

// The design bound to a CSV file of those lines (UTF-8 here, Shift-JIS in the file).
void BindToCsv(TSheetObject& sheet, const QTemporaryDir& folder, const char* lines)
{
    QFile csv(folder.filePath(QStringLiteral("list.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // The import reads Shift-JIS, so the UTF-8 lines are converted as they are written, and the
    // file is closed before the connection is made.
    csv.write(Sjis(lines).c_str());
    csv.close();
    // For the text driver the folder takes the part of the database and the file name that of the
    // table. The sheet must have its merge extension, as the pointer found is used unchecked.
    sheet.FindExtension<TSheetPutinExt>()->SetPutinInfo(
        CreatePutinInfoFromConnection("Microsoft Text Driver (*.txt; *.csv)", QStringToSjis(folder.path()), "list.csv"));
    sheet.SetActive(true);
}

// A whole A4 page, fine enough for zbarimg and the customer barcode's bars.
constexpr int kPageDpi = 300;

// Follows a merge object from a CSV file through the chooser and the drag to a printed PDF page,
// then reads the page back as text or as bars.
class PutinLabelTest : public PutinCreatorTest {
protected:
    void SetUp() override
    {
        PutinCreatorTest::SetUp();
        SetPrinterBackend(std::make_unique<TQtPrinters>());
        // Dropped after the new backend is in place, so that the next use of the printer control
        // builds its printer list from that backend.
        FreePrinterControl();
    }
    void TearDown() override
    {
        // Undone in reverse: the control goes before the backend it works with, and the base
        // fixture comes last.
        FreePrinterControl();
        SetPrinterBackend(nullptr);
        PutinCreatorTest::TearDown();
    }
    // Drags a merge object's frame between two points of the face (hundredths of a
    // millimetre); the chooser is answered as ActOnChooser was told.
    TDrawObject* DragMergeObject(TPoint from, TPoint to)
    {
        // Remembers what is on the face, so the new object can be found by elimination and its
        // place in the list does not matter.
        std::set<TDrawObject*> before;
        for (TDrawObject* object : Face->Objects)
            before.insert(object);
        // Drag works in pixels, so the points go to the device first. The frame may thus differ
        // from the points given by the rounding to whole pixels.
        const TPoint a = Editor->GetCoordSystem().ToDevice(from, true);
        const TPoint b = Editor->GetCoordSystem().ToDevice(to, true);
        TDrawPutinCreator creator(*Editor);
        Drag(creator, {a.X, a.Y}, {b.X, b.Y});
        EXPECT_EQ(Face->Objects.Count(), static_cast<int>(before.size()) + 1);
        for (TDrawObject* object : Face->Objects)
            if (!before.count(object))
                return object;
        // Nothing new was found. The callers test the pointer before they use it.
        return nullptr;
    }
    // Every record's label printed through the built-in PDF printer, one page each.
    QString PrintLabels(const QString& file, int records)
    {
        auto& settings = dynamic_cast<TPrintingInfo&>(Sheet->PrintingInfo());
        auto document = CreateMergePrintDocument(*Sheet, settings);
        TPrinterControl& printers = PrinterControl();
        // Looks the built-in printer up by its name, which the list holds in Shift-JIS.
        printers.SelectPrinter(printers.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
        TPrintCommander commander;
        commander.Printer().OutputFile = m_folder.filePath(file);
        // The job returns the number of pages, one for each record. If it differs, the messages
        // shown are printed with the failure.
        EXPECT_EQ(commander.RunPrintJob(document), records) << Shown(*Messages);
        return commander.Printer().OutputFile;
    }

    // Holds the CSV file as well as the PDF files, and goes with the fixture after the pages have
    // been read.
    QTemporaryDir m_folder;
};

// A macro typed on the free-editing page of "差込項目選択" makes a merge text that prints its
// value on every record's label.
TEST_F(PutinLabelTest, AMacroWrittenOnTheFreeEditingPagePrintsItsValuePerRecord)
{
    BindToCsv(*Sheet, m_folder, "氏名,金額\r\n山田,1200\r\n佐藤,30\r\n鈴木,4\r\n");
    ASSERT_TRUE(Messages->Shown.empty()) << Shown(*Messages);

    ActOnChooser([&](TPutinSelectDlg& dialog) {
        // The second button switches from the plain field list to the macro page.
        dialog.CharSelector->Buttons()[1]->click();
        ASSERT_EQ(dialog.Char_MacroWizTab->count(), 6);
        EXPECT_EQ(dialog.Char_MacroWizTab->tabText(dialog.Char_MacroWizTab->currentIndex()), QStringLiteral("ﾏｸﾛ編集"));
        EXPECT_EQ(dialog.Char_MacroWizCombo->currentText(), QStringLiteral("マクロ編集(ガイド)"));
        auto* sample = dialog.Char_MacroWizPanel->findChild<QPlainTextEdit*>(QStringLiteral("Guide_SampleMemo"));
        ASSERT_NE(sample, nullptr) << "the free-editing page is shown";
        EXPECT_TRUE(sample->isVisibleTo(&dialog));
        // Joins the name, a suffix with a wide space, and the amount, which is passed through a
        // number format that groups the digits and adds the unit: 1200 becomes 1,200円.
        sample->setPlainText(QStringLiteral("FLD(\"氏名\")+\"様　\"+(FLD(\"金額\")|NUMFMT(\"1\",\"0\",\"0\",\"ORG\",\"\",\"円\"))"));
        // Text typed on the guide page has to reach the chooser's own memo.
        EXPECT_EQ(dialog.Char_MacroWizMemo->toPlainText(), sample->toPlainText());
        // Shrinks the dialog to its smallest size, the hardest case for its texts. The events are
        // processed so that the layout has settled before heights are compared.
        dialog.resize(dialog.minimumSizeHint());
        QApplication::processEvents();
        SaveScreenshot(dialog, "putin-select-free-editing-page");
        EXPECT_EQ(dialog.Char_MacroWizTab->height(), dialog.Char_MacroWizTab->sizeHint().height())
            << "the tabs filled while their page was hidden show";
        EXPECT_TRUE(TextsFit(dialog));
        dialog.OKBtn->click();
    });
    // A frame over the upper half of the face, 10 mm in from its edges.
    TDrawObject* made = DragMergeObject({1000, 1000}, {9000, 3000});
    ASSERT_TRUE(made);
    const auto* binding = GetProperty<TPutinProperty>(*made);
    ASSERT_TRUE(binding);
    EXPECT_TRUE(binding->Macro);
    // A macro typed by hand has no wizard behind it, so no parameters are stored; the wizards of
    // the next tests leave theirs here.
    EXPECT_TRUE(binding->WizardParams.empty());
    // The extracted text separates pages by form feeds. One may also follow the last page and give
    // an empty piece, hence the check for at least three.
    const QStringList pages = PdfText(PrintLabels(QStringLiteral("labels.pdf"), 3)).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 3);
    // simplified() folds the wide space after the suffix into a plain one, which is why the
    // expected text has an ordinary space.
    EXPECT_EQ(pages[0].simplified(), QStringLiteral("山田様 1,200円"));
    EXPECT_EQ(pages[1].simplified(), QStringLiteral("佐藤様 30円"));
    EXPECT_EQ(pages[2].simplified(), QStringLiteral("鈴木様 4円"));
}

// The postal-code wizards on the text page: a seven-digit code with hyphen and mark, and an old
// five-digit code turned into the address's seven digits by the postal dictionary.
TEST_F(PutinLabelTest, PostalCodeWizardsPrintTheCodeWithItsMark)
{
    const TPostalConversions saved = PostalConversions();
    // The conversions are global. The guard puts them back even when an ASSERT leaves the test
    // early.
    const auto restore = qScopeGuard([&] { PostalConversions() = saved; });
    InstallPostalDictionary([] { return QStringLiteral(RM_YUBIN_FIXTURE); });
    // The old code is in a column of its own, and both columns belong to the same address. The two
    // wizards therefore have to arrive at the same seven digits.
    BindToCsv(*Sheet, m_folder, "郵便番号,住所1,住所2,旧郵便番号\r\n1000001,東京都千代田区,千代田１－１,100\r\n");
    ActOnChooser([&](TPutinSelectDlg& dialog) {
        dialog.CharSelector->Buttons()[1]->click();
        QWidget* page = OpenWizard(*dialog.Char_MacroWizTab, *dialog.Char_MacroWizCombo, *dialog.Char_MacroWizPanel,
                                   "郵便番号", "郵便番号(７桁)");
        ASSERT_NE(page, nullptr);
        ChooseOnPage(*page, "Zip7_ZipCombo", "郵便番号");
        ClickOnPage(*page, "Zip7_Format", 1);
        ClickOnPage(*page, "Zip7_Mark", 1);
        dialog.OKBtn->click();
    });
    TDrawObject* zip7 = DragMergeObject({1000, 500}, {9000, 2000});
    // Replaces the answer given for the first drag. The chooser opens during a drag, so the new
    // one must be in place before the second.
    ActOnChooser([&](TPutinSelectDlg& dialog) {
        dialog.CharSelector->Buttons()[1]->click();
        QWidget* page = OpenWizard(*dialog.Char_MacroWizTab, *dialog.Char_MacroWizCombo, *dialog.Char_MacroWizPanel,
                                   "郵便番号", "郵便番号(５桁→７桁)変換");
        ASSERT_NE(page, nullptr);
        // The address fields are given as a list with commas. The old code alone does not settle
        // the seven digits; the dictionary needs the address as well.
        TypeOnPage(*page, "Zip57_FieldNamesCombo", "住所1,住所2");
        ChooseOnPage(*page, "Zip57_ZipCombo", "旧郵便番号");
        ClickOnPage(*page, "Zip57_Format", 1);
        ClickOnPage(*page, "Zip57_Mark", 1);
        dialog.OKBtn->click();
    });
    TDrawObject* zip57 = DragMergeObject({1000, 2500}, {9000, 4000});
    ASSERT_TRUE(zip7 && zip57);
    // The first parameter names the wizard that wrote the macro.
    EXPECT_EQ(SjisToUtf8(GetProperty<TPutinProperty>(*zip7)->WizardParams.front()), "FORMAT_ZIP7");
    EXPECT_EQ(SjisToUtf8(GetProperty<TPutinProperty>(*zip57)->WizardParams.front()), "CONVERT_ZIP5TO7");
    const QString text = PdfText(PrintLabels(QStringLiteral("postal.pdf"), 1));
    // 1000001 is printed with hyphen and mark, and 100 with the address of the record gives the
    // same code, so the text occurs twice.
    EXPECT_EQ(text.simplified(), QStringLiteral("〒100-0001 〒100-0001"));
}

// The barcode wizards on the barcode page: the barcode's type follows the wizard, and the
// printed symbol carries the record's data.
TEST_F(PutinLabelTest, JanWizardPrintsAJan13SymbolOfTheRecord)
{
    BindToCsv(*Sheet, m_folder, "商品番号\r\n123459\r\n");
    ActOnChooser([&](TPutinSelectDlg& dialog) {
        dialog.PutinKind->Buttons()[static_cast<size_t>(TPutinKind::Barcode)]->click();
        dialog.BarSelector->Buttons()[1]->click();
        QWidget* page = OpenWizard(*dialog.Bar_MacroWizTab, *dialog.Bar_MacroWizCombo, *dialog.Bar_MacroWizPanel,
                                   "ﾊﾞｰｺｰﾄﾞ", "JAN(13桁)ﾊﾞｰｺｰﾄﾞ");
        ASSERT_NE(page, nullptr);
        // The maker code is typed in and the item code comes from the record: 49, 12345 and 123459
        // join to 4912345123459.
        TypeOnPage(*page, "Jan13_MakerEdit", "12345");
        ChooseOnPage(*page, "Jan13_ItemCombo", "商品番号");
        dialog.OKBtn->click();
    });
    TDrawObject* made = DragMergeObject({1000, 1000}, {9000, 4000});
    ASSERT_TRUE(made);
    // The type combo was never touched here, so this type comes from the wizard.
    EXPECT_EQ(GetProperty<TBarcodeProperty>(*made)->BarcodeRecord.BarType, static_cast<uint8_t>(TBarcodeType::Jan13));
    const QImage page = RenderPdfPage(PrintLabels(QStringLiteral("jan.pdf"), 1), 1, kPageDpi);
    ASSERT_FALSE(page.isNull());
    const auto symbols = DecodeWithZbar({SavePicture(page, QStringLiteral("wizard-jan13-label"))});
    // Exactly one symbol has to be found before the first is read; a cut or blurred one would
    // leave the list empty.
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].Type, QStringLiteral("EAN-13"));
    EXPECT_EQ(symbols[0].Data, "4912345123459") << "country 49, maker 12345, the record's item code and check digit";
}

TEST_F(PutinLabelTest, CustomerBarcodeWizardPrintsTheBarsZintDrawsForTheAddress)
{
    const TPostalConversions saved = PostalConversions();
    const auto restore = qScopeGuard([&] { PostalConversions() = saved; });
    InstallPostalDictionary([] { return QStringLiteral(RM_YUBIN_FIXTURE); });
    BindToCsv(*Sheet, m_folder, "住所1,住所2,郵便番号\r\n東京都千代田区,千代田１－１,1000001\r\n");
    ActOnChooser([&](TPutinSelectDlg& dialog) {
        dialog.PutinKind->Buttons()[static_cast<size_t>(TPutinKind::Barcode)]->click();
        dialog.BarSelector->Buttons()[1]->click();
        QWidget* page = OpenWizard(*dialog.Bar_MacroWizTab, *dialog.Bar_MacroWizCombo, *dialog.Bar_MacroWizPanel,
                                   "ﾊﾞｰｺｰﾄﾞ", "郵便局ｶｽﾀﾏﾊﾞｰｺｰﾄﾞ");
        ASSERT_NE(page, nullptr);
        // The bars hold the postal code followed by the numbers of the address, so the wizard
        // needs both: 1000001 and the 1-1 taken from the address give 10000011-1.
        TypeOnPage(*page, "Customer_FieldNamesCombo", "住所1,住所2");
        ChooseOnPage(*page, "Customer_ZipCombo", "郵便番号");
        EXPECT_EQ(dialog.BarTypeCombo->currentIndex(), static_cast<int>(TBarcodeType::CustomerBarcode))
            << "the type shown follows the wizard before OK";
        dialog.OKBtn->click();
    });
    TDrawObject* made = DragMergeObject({500, 1000}, {9500, 3000});
    ASSERT_TRUE(made);
    EXPECT_EQ(GetProperty<TBarcodeProperty>(*made)->BarcodeRecord.BarType,
              static_cast<uint8_t>(TBarcodeType::CustomerBarcode));
    const QImage page = RenderPdfPage(PrintLabels(QStringLiteral("customer.pdf"), 1), 1, kPageDpi);
    ASSERT_FALSE(page.isNull());
    SavePicture(page, QStringLiteral("wizard-customer-label"));
    // The bars are read back from the printed page and compared with those Zint makes for the
    // expected data, so the whole way from record to print is covered.
    EXPECT_EQ(ReadFourState(page), ZintFourState("10000011-1"));
}

// Merge barcodes dragged smaller than their symbols: the frame grows to hold the whole symbol,
// so that the printed page decodes and holds every bar.
TEST_F(PutinLabelTest, AMergeJan13DraggedInATenMillimetreBoxPrintsWholeAndDecodes)
{
    BindToCsv(*Sheet, m_folder, "商品コード\r\n4901234567894\r\n");
    ActOnChooser([&](TPutinSelectDlg& dialog) {
        dialog.PutinKind->Buttons()[static_cast<size_t>(TPutinKind::Barcode)]->click();
        EXPECT_EQ(dialog.BarTypeCombo->currentIndex(), static_cast<int>(TBarcodeType::Jan8));
        // Picking the field is what changes the type from JAN8 to JAN13, as the record's value has
        // thirteen digits.
        dialog.BarFieldList->setCurrentRow(0);
        EXPECT_EQ(dialog.BarTypeCombo->currentIndex(), static_cast<int>(TBarcodeType::Jan13))
            << "a field of thirteen digits proposes JAN13";
        dialog.OKBtn->click();
    });
    // The drag covers 22.7 mm by 10 mm, too small for the symbol, so it prints whole only because
    // the frame has grown.
    auto* made = dynamic_cast<TDrawPutinBarcode*>(DragMergeObject({1000, 1000}, {3270, 2000}));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->HoldsWholeSymbol());
    const QImage page = RenderPdfPage(PrintLabels(QStringLiteral("jan13.pdf"), 1), 1, kPageDpi);
    ASSERT_FALSE(page.isNull());
    const auto symbols = DecodeWithZbar({SavePicture(page, QStringLiteral("merge-jan13-small-box"))});
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0].Type, QStringLiteral("EAN-13"));
    EXPECT_EQ(symbols[0].Data, "4901234567894");
}

TEST_F(PutinLabelTest, AMergeCustomerBarcodeAtEightTenthsPrintsAllItsBarsAtThatPitch)
{
    BindToCsv(*Sheet, m_folder, "バーコード\r\n10000011-1\r\n");
    ActOnChooser([&](TPutinSelectDlg& dialog) {
        dialog.PutinKind->Buttons()[static_cast<size_t>(TPutinKind::Barcode)]->click();
        dialog.BarFieldList->setCurrentRow(0);
        // Set after the field is picked, because picking a field may propose a type of its own and
        // would replace this choice.
        dialog.BarTypeCombo->setCurrentIndex(static_cast<int>(TBarcodeType::CustomerBarcode));
        // In thousandths: 800 is 0.8 times the full size.
        dialog.WideRatioFracSpin->SetValue(800);
        dialog.OKBtn->click();
    });
    auto* made = dynamic_cast<TDrawPutinBarcode*>(DragMergeObject({1000, 1000}, {4000, 1400}));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Barcode().BarcodeRecord.NarrowSize.Value, 48);
    EXPECT_TRUE(made->HoldsWholeSymbol());
    const QImage page = RenderPdfPage(PrintLabels(QStringLiteral("customer-small.pdf"), 1), 1, kPageDpi);
    ASSERT_FALSE(page.isNull());
    SavePicture(page, QStringLiteral("merge-customer-small-box"));
    const std::string bars = ReadFourState(page);
    // Checked before the bars themselves, so that a symbol cut off at its frame shows as a wrong
    // number of bars.
    EXPECT_EQ(bars.size(), 67u);
    EXPECT_EQ(bars, ZintFourState("10000011-1"));
    // The pitch: 0.8 of the full-size 67 bars over 66 pitches of 1.185 mm, to the printer's pixels.
    const TRect ink = InkBox(page);
    // 66 pitches of 1.1853 mm and the width of the last bar make about 78.82 mm at full size.
    const double fullSize = 66 * 1.1853 + 0.5927;
    // Pixels become millimetres by 25.4 / 300. At 0.8 the ink is about 63.1 mm wide, and the
    // tolerance lets it lie between some 60.7 and 65.4 mm, more than twice the 30 mm that were
    // dragged.
    EXPECT_NEAR((ink.Right - ink.Left) * 25.4 / kPageDpi / fullSize, 0.8, 0.03);
}

} // namespace
