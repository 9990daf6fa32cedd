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
#include "support/PrintQueueSupport.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

class PutinCreatorTest : public MergeToolTest {
protected:
    TGesturePoint At(const QPoint& p) const
    {
        TGesturePoint g{{p.x(), p.y()}, {}};
        Editor->GetCoordSystem().FromDevice(g.Pixel, true, g.Document);
        return g;
    }
    // Drags the creator's frame from one pixel to another.
    void Drag(TDrawRectShapeCreator& creator, const QPoint& from, const QPoint& to)
    {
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
    const TDrawObjClass* classes[] = {DrawPutinPlugins().PutinClass, &TDrawPutinBarcode::StaticClass(),
                                      DrawPutinIllustPlugins().IllustClass, &TDrawPutinFanShapedChar::StaticClass()};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TKindCase& c = cases[i];
        SCOPED_TRACE(c.Why);
        while (Editor->CanUndo())
            Editor->Undo();
        ActOnChooser([&](TPutinSelectDlg& dialog) {
            dialog.PutinKind->Buttons()[static_cast<size_t>(c.Kind)]->click();
            QListWidget* list = c.Kind == TPutinKind::Text      ? dialog.CharFieldList
                                : c.Kind == TPutinKind::Barcode ? dialog.BarFieldList
                                : c.Kind == TPutinKind::Image   ? dialog.ImageFieldList
                                                                : dialog.FanShapedCharFieldList;
            list->setCurrentRow(c.FieldRow);
            dialog.BaseAngleSpin->SpinUp(0);
            dialog.BarTypeCombo->setCurrentIndex(3);
            dialog.WideRatioFracSpin->SetValue(1500);
            dialog.OKBtn->click();
        });
        TDrawPutinCharCreator creator(*Editor);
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
            EXPECT_EQ(arc->FanShapedChar().BaseAngle, 10) << "the angle set in the chooser";
            EXPECT_EQ(arc->Putin().AcceptedCategories, TPutinProperty::TextCategories);
        }
        const TCoordRect frame = static_cast<TDrawRectShape*>(made)->Frame();
        const TPoint from = At({100, 100}).Document, to = At({220, 160}).Document;
        EXPECT_EQ(frame, TCoordRect(from.X, from.Y, to.X, to.Y)) << "the frame is normalised";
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
    TDrawPutinCreator creator(*Editor, Sjis("金額"));
    Drag(creator, {100, 100}, {220, 160});
    ASSERT_EQ(Face->Objects.Count(), 1);
    EXPECT_EQ(SjisToUtf8(GetProperty<TPutinProperty>(*Face->Objects[0])->FieldName), "金額");
}

TEST_F(PutinCreatorTest, MergeTextAtTheViewCentreOfAHundredByFiftyFace)
{
    auto paper = MakeGridPaper(1, 1);
    paper->Margin = TCoordPoint(0, 0);
    paper->LabelSize = TCoordPoint(10000, 5000);
    auto sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), TSheetLayout{});
    TCardObject* face = sheet->FrontCards().GetItem(0);
    Editor->SetCard(face);
    face->ViewCenter = {Editor->VirtualExtent().X / 2 + 4000, Editor->VirtualExtent().Y / 2 + 3000};

    MergeTextInsertTool().InsertAtCentre(*Editor, QStringLiteral("氏名"));
    ASSERT_EQ(face->Objects.Count(), 1);
    const TDrawObject* made = face->Objects[0];
    EXPECT_EQ(&made->ClassType(), DrawPutinPlugins().PutinClass);
    EXPECT_EQ(SjisToUtf8(GetProperty<TPutinProperty>(*made)->FieldName), "氏名");
    const TCoordRect frame = static_cast<const TDrawRectShape*>(made)->Frame();
    EXPECT_EQ(frame, TCoordRect(4000 - 833, 3000 - 625, 4000 - 833 + 1666, 3000 - 625 + 1250));
    Editor->Undo();
    EXPECT_EQ(face->Objects.Count(), 0);
    Editor->SetCard(Face);
}

TEST_F(PutinCreatorTest, InsertToolsMakeTheirCreatorsAndInsertTheirObjects)
{
    struct TToolCase {
        const char* Why;
        TMainInsertTool Tool;
        const TDrawObjClass* Made;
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
        TDrawObject* made = Face->Objects[0];
        EXPECT_EQ(&made->ClassType(), c.Made);
        if (c.Bound)
            EXPECT_EQ(SjisToUtf8(GetProperty<TPutinProperty>(*made)->FieldName), "写真");
    }
    EXPECT_TRUE(dynamic_cast<TDrawPutinCharCreator*>(MergeTextInsertTool().Creator(*Editor).get()));
}

std::string Shown(const TRecordingMessageService& messages)
{
    std::string all;
    for (const auto& shown : messages.Shown)
        all += SjisToUtf8(shown.Text) + "|";
    return all;
}

// A macro typed on the free-editing page of "差込項目選択" makes a merge text that prints its
// value on every record's label.
TEST_F(PutinCreatorTest, AMacroWrittenOnTheFreeEditingPagePrintsItsValuePerRecord)
{
    QTemporaryDir folder;
    QFile csv(folder.filePath(QStringLiteral("list.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write(Sjis("氏名,金額\r\n山田,1200\r\n佐藤,30\r\n鈴木,4\r\n").c_str());
    csv.close();
    Sheet->FindExtension<TSheetPutinExt>()->SetPutinInfo(
        CreatePutinInfoFromConnection("Microsoft Text Driver (*.txt; *.csv)", QStringToSjis(folder.path()), "list.csv"));
    Sheet->SetActive(true);
    ASSERT_TRUE(Messages->Shown.empty()) << Shown(*Messages);

    ActOnChooser([&](TPutinSelectDlg& dialog) {
        dialog.CharSelector->Buttons()[1]->click();
        ASSERT_EQ(dialog.Char_MacroWizTab->count(), 6);
        EXPECT_EQ(dialog.Char_MacroWizTab->tabText(dialog.Char_MacroWizTab->currentIndex()), QStringLiteral("ﾏｸﾛ編集"));
        EXPECT_EQ(dialog.Char_MacroWizCombo->currentText(), QStringLiteral("マクロ編集(ガイド)"));
        auto* sample = dialog.Char_MacroWizPanel->findChild<QPlainTextEdit*>(QStringLiteral("Guide_SampleMemo"));
        ASSERT_NE(sample, nullptr) << "the free-editing page is shown";
        EXPECT_TRUE(sample->isVisibleTo(&dialog));
        sample->setPlainText(QStringLiteral("FLD(\"氏名\")+\"様　\"+(FLD(\"金額\")|NUMFMT(\"1\",\"0\",\"0\",\"ORG\",\"\",\"円\"))"));
        EXPECT_EQ(dialog.Char_MacroWizMemo->toPlainText(), sample->toPlainText());
        dialog.resize(dialog.minimumSizeHint());
        QApplication::processEvents();
        SaveScreenshot(dialog, "putin-select-free-editing-page");
        EXPECT_EQ(dialog.Char_MacroWizTab->height(), dialog.Char_MacroWizTab->sizeHint().height())
            << "the tabs filled while their page was hidden show";
        EXPECT_TRUE(TextsFit(dialog));
        dialog.OKBtn->click();
    });
    // A frame over the upper half of the face, 10 mm in from its edges.
    const TPoint from = Editor->GetCoordSystem().ToDevice({1000, 1000}, true);
    const TPoint to = Editor->GetCoordSystem().ToDevice({9000, 3000}, true);
    TDrawPutinCharCreator creator(*Editor);
    Drag(creator, {from.X, from.Y}, {to.X, to.Y});
    ASSERT_EQ(Face->Objects.Count(), 1);
    const auto* binding = GetProperty<TPutinProperty>(*Face->Objects[0]);
    ASSERT_TRUE(binding);
    EXPECT_TRUE(binding->Macro);
    EXPECT_TRUE(binding->WizardParams.empty());
    SetPrinterBackend(std::make_unique<TQtPrinters>());
    FreePrinterControl();
    auto& settings = dynamic_cast<TPrintingInfo&>(Sheet->PrintingInfo());
    auto document = CreateMergePrintDocument(*Sheet, settings);
    TPrinterControl& printers = PrinterControl();
    printers.SelectPrinter(printers.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
    TPrintCommander commander;
    commander.Printer().OutputFile = folder.filePath(QStringLiteral("labels.pdf"));
    EXPECT_EQ(commander.RunPrintJob(document), 3) << Shown(*Messages);
    const QStringList pages = PdfText(commander.Printer().OutputFile).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(pages[0].simplified(), QStringLiteral("山田様 1,200円"));
    EXPECT_EQ(pages[1].simplified(), QStringLiteral("佐藤様 30円"));
    EXPECT_EQ(pages[2].simplified(), QStringLiteral("鈴木様 4円"));
    FreePrinterControl();
    SetPrinterBackend(nullptr);
}

} // namespace
