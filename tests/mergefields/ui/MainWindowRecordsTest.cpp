// The main window over the real data grid panel: its navigation steps through the records of
// a bound design, its merge menus bind the field the grid listed, and its field processing
// opens the merge-field settings dialog, whose row is what the labels print.

#include "app/MainWindowRules.h"
#include "app/OpenSheetList.h"
#include "app/ui/LPMainForm.h"
#include "document/SheetTestSupport.h"
#include "editor/ui/CardEditor.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/Environ.h"
#include "mergedata/PutinDatabase.h"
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
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MainWindowRecordsTest : public SheetFileTest {
protected:
    void SetUp() override
    {
        SheetFileTest::SetUp();
        RegisterMainPanel(TMainPanelPlace::DataGrid, MakeDataGridPanel);
        SetDesignMergeInfo(MergeInfoOfDesigns());
        RegisterInsertTool(13, {{}, [this](TCardEditor&, const QString& field) { inserted << field; }});
        window = std::make_unique<TLPMainForm>();
    }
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
        QFile file(csvFolder.filePath(QStringLiteral("list.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        file.close();
        TMergeBindingCopy copy;
        copy.Kind = dkText;
        copy.Path = QStringToSjis(csvFolder.path());
        copy.Table = "list.csv";
        copy.ImageLinkFields[0] = imageLink;
        ASSERT_EQ(ApplyMergeBinding(*window->GetCurrentSheet(), copy), TApplyResult::Applied) << ShownTexts();
        window->UpdateMainWindow(0);
    }
    QToolButton* Button(const char* name) const { return window->findChild<QToolButton*>(QString::fromLatin1(name)); }
    QComboBox& Combo() const { return *window->CardIndexCombo(); }
    int32_t ShownRecordLabel() const { return window->GetDrawingContext().ItemNumber; }
    QStringList ComboItems() const
    {
        QStringList items;
        for (int i = 0; i < Combo().count(); ++i)
            items << Combo().itemText(i);
        return items;
    }

    QTemporaryDir csvFolder;
    QStringList inserted;
    std::unique_ptr<TLPMainForm> window;
};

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

TEST_F(MainWindowRecordsTest, PerLabelDesignsStepThroughTheirFacesEvenWhenBound)
{
    NewDesign(true);
    BindCsv(Sjis("氏名\r\n山田\r\n佐藤\r\n鈴木\r\n"));
    EXPECT_EQ(Combo().count(), 10);
    Button("CardNextBtn")->click();
    EXPECT_EQ(Combo().currentIndex(), 1);
    EXPECT_EQ(window->CardEditor()->GetCard(), window->GetCurrentSheet()->FrontCards().GetItem(1));
}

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
    EXPECT_EQ(images[0]->data().toInt(), 13002);
    images[0]->trigger();
    window->PutinInsertMenu()->hide();
    EXPECT_EQ(inserted, QStringList{QStringLiteral("写真")});
}

// The binding pop-up belongs to the merge tab: a refresh on another tab closes it.
class MainWindowMergePopupTest : public MainWindowRecordsTest {
protected:
    void SetUp() override
    {
        RegisterMainPanel(TMainPanelPlace::MergePopup, MakeMergePopupPanel);
        MainWindowRecordsTest::SetUp();
    }
    void TearDown() override
    {
        MainWindowRecordsTest::TearDown();
        RegisterMainPanel(TMainPanelPlace::MergePopup, {});
    }
};

TEST_F(MainWindowMergePopupTest, ARefreshOffTheMergeTabClosesTheBindingPopup)
{
    window->show();
    NewDesign(false);
    I_MainPanel* popup = window->HostedPanel(TMainPanelPlace::MergePopup);
    ASSERT_NE(popup, nullptr);
    window->ObjPageControl()->SetTabIndex(static_cast<int>(TObjectTab::Putin));
    popup->Popup(window->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(popup->Widget()->isVisible());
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
    void TearDown() override
    {
        SetModalHandler(nullptr);
        SetPutinFieldSettingsEditor(nullptr);
        RegisterInsertTool(8, {});
        MainWindowRecordsTest::TearDown();
        FreePrinterControl();
        SetPrinterBackend(nullptr);
    }
    QAction* MergeTextEntry(const char* caption) const
    {
        window->InsertPutinButton()->click();
        const QList<QAction*> kinds = window->PutinInsertMenu()->actions();
        window->PutinInsertMenu()->hide();
        for (QAction* entry : kinds.isEmpty() || !kinds[0]->menu() ? QList<QAction*>{} : kinds[0]->menu()->actions())
            if (entry->text() == QString::fromUtf8(caption))
                return entry;
        return nullptr;
    }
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
        control.SelectPrinter(control.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
        EXPECT_EQ(CurrentPrinter()->GetDeviceName(), QStringToSjis(BuiltInPdfPrinterName()));
        TPrintCommander commander;
        commander.Printer().OutputFile = csvFolder.filePath(QStringLiteral("print%1.pdf").arg(++printed));
        EXPECT_EQ(commander.RunPrintJob(document), 1) << ShownTexts();
        return PdfText(commander.Printer().OutputFile).simplified();
    }
    // Answers the settings dialog: cell 0 the fixed text 〒, cell 1 the field 郵便番号 in the
    // postal form (-1: unformatted).
    void AnswerPostalRow(int zipFormat)
    {
        SetModalHandler([this, zipFormat](QDialog& dialog) {
            auto& form = dynamic_cast<TPutinSettingsForm&>(dialog);
            ++opened;
            TFieldDefInfos& chain = form.Chain();
            if (!chain.Cell(0)->FixedText())
                chain.Cell(0)->FixedButton()->click();
            chain.Cell(0)->Combo()->setCurrentIndex(chain.Cell(0)->Combo()->findText(QStringLiteral("〒")));
            QComboBox* field = chain.Cell(1)->Combo();
            field->setCurrentIndex(field->findText(QStringLiteral("郵便番号")));
            QTest::mouseClick(chain.Cell(1), Qt::LeftButton, {}, chain.Cell(1)->FrameRect().topLeft() + QPoint(3, 3));
            if (zipFormat >= 0) {
                form.Pages()->setCurrentIndex(static_cast<int>(TPutinFieldKind::Zip));
                form.Pages()->ZipPage().Format->button(zipFormat)->click();
            }
            form.OkButton()->click();
        });
    }

    int printed = 0;
    int opened = 0;
};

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
    EXPECT_EQ(MergeText()->Putin().FormatItems,
              (TStrings{MakeAddedItem(Sjis("〒")),
                        Sjis("type=field;fieldType=zip;fieldName=郵便番号;zipFormat=se;zipMark=false")}));
    EXPECT_EQ(Printed(), QStringLiteral("〒100-0001"));

    window->CardEditor()->Undo();
    EXPECT_EQ(Printed(), QStringLiteral("〒1000001")) << "one undo takes the format back";
}

TEST_F(MainWindowFieldProcessingTest, AHandWrittenMacroStaysWhenTheQuestionIsCancelled)
{
    QAction* name = MergeTextEntry("氏名");
    ASSERT_NE(name, nullptr);
    name->trigger();
    ASSERT_NE(MergeText(), nullptr);
    window->CardEditor()->AddSelection(MergeText());
    TPutinProperty& binding = MergeText()->Putin();
    binding.Macro = true;
    binding.MacroLines = {Sjis("FLD(\"氏名\") + \"　様\"")};
    AnswerPostalRow(1);
    messages->Answers = {TMsgResult::Cancel};
    EXPECT_FALSE(window->HostedPanel(TMainPanelPlace::DataGrid)->EditFieldProcessing());
    ASSERT_EQ(messages->Shown.size(), 1u) << ShownTexts();
    EXPECT_EQ(messages->Shown[0].Text, Sjis("マクロの設定は新しい項目で置き換えられます。よろしいですか？"));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Printed(), QStringLiteral("山田 様"));
}

} // namespace
