// "画像出力" offscreen: the pixel arithmetic through its fields, the groups and preview page
// per kind and tab, the save dialog's filter and default extension, the overwrite question,
// a size too large to hold, a JAN-13 read back from its 600 dpi export, and one face printed
// with its copies.

#include "../PrintJobTestSupport.h"
#include "SaveDialogScript.h"
#include "platform/TempConfigHome.h"
#include "../BoxedSheet.h"
#include "barcode/BarcodeTables.h"
#include "barcode/DrawBarcode.h"
#include "document/SheetTestSupport.h"
#include "foundation/ui/MySpinEdit.h"
#include "platform/image/BmpCodec.h"
#include "printing/ui/OneCardDlg.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Types a number into a field and leaves it.
void Enter(TMySpinEdit* edit, int32_t value)
{
    // The change handler is called by hand after the value is set, so the dialog works out its
    // dependent fields as it would for a typed number.
    edit->SetValue(value);
    edit->OnChange(edit);
}

// Each test gets a fresh dialog holding the first front face of a card sheet. The question for a
// file name is replaced by a function that notes the filter in asked and returns answer, so
// exports run without a real save dialog; an empty answer stands for a cancelled one.
class OneCardDlgTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        dialog = std::make_unique<TOneCardDlg>();
        dialog->TakeFace(*sheet->FrontCards().GetItem(0), context);
        // The lambda reads answer when it is called, not when it is installed, so a test can
        // change the reply between two clicks.
        dialog->AskFileName = [this](const QString&, const QString& filter) {
            asked.push_back(filter);
            return answer;
        };
    }
    QString Path(const char* name) const { return files.filePath(QString::fromUtf8(name)); }

    // Declared ahead of dialog and therefore destroyed after it: the dialog has been handed a face
    // that belongs to this sheet.
    std::unique_ptr<TSheetObject> sheet = CardSheet();
    TDrawingContext context;
    std::unique_ptr<TOneCardDlg> dialog;
    QString answer;
    std::vector<QString> asked;
};

TEST_F(OneCardDlgTest, TheFieldsKeepPixelsAndResolutionTogether)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("画像出力"));
    EXPECT_EQ(dialog->CardSizeLabel->text(), QStringLiteral("ｶｰﾄﾞｻｲｽﾞ:  91.00 * 55.00 mm"));
    Enter(dialog->DPIEdit, 300);
    // 91 mm at 300 dpi is 91 * 300 / 25.4 = 1074.8, rounded to 1075; 55 mm gives 649.6, rounded to
    // 650.
    EXPECT_EQ(dialog->PixelWidthEdit->Value(), 1075);
    EXPECT_EQ(dialog->PixelHeightEdit->Value(), 650);
    Enter(dialog->PixelWidthEdit, 2150);
    // The width now leads: 2150 * 55 / 91 = 1299.5 before rounding and 2150 * 25.4 / 91 = 600.1
    // dpi, while 55 mm at exactly 600 dpi is 1299.2, so 1299 rows fit the resolution shown.
    EXPECT_EQ(dialog->PixelHeightEdit->Value(), 1299);
    EXPECT_EQ(dialog->DPIEdit->Value(), 600);
    EXPECT_EQ(dialog->RealPaintBox->size(), QSize(2150, 1299)) << "the real-size preview";
}

TEST_F(OneCardDlgTest, TheKindChoosesGroupsAndPreview)
{
    struct Case {
        int kind;
        bool sizeShown, qualityShown;
        int previewPage;
    };
    // Kind 0 has a size but no quality, kind 1 has both, and kind 2 has neither and turns the
    // preview to its second page.
    for (const Case& c : {Case{0, true, false, 0}, Case{1, true, true, 0}, Case{2, false, false, 1}}) {
        SCOPED_TRACE(c.kind);
        dialog->KindButtons[c.kind]->click();
        // isHidden is asked instead of isVisible because the dialog is not shown here, and a child
        // of an unshown window is never visible, whatever its own setting.
        EXPECT_EQ(!dialog->SizeGroup->isHidden(), c.sizeShown);
        EXPECT_EQ(!dialog->QualityGroup->isHidden(), c.qualityShown);
        EXPECT_EQ(dialog->PreviewNote->currentIndex(), c.previewPage);
    }
    EXPECT_EQ(dialog->JpegQualityLabel->text(), QStringLiteral("圧縮品質: 100"));
    EXPECT_FALSE(dialog->JpegQualityBtn->isEnabled()) << "no quality dialog yet";
    // Back to kind 0, whose preview page is 0, so that the page 1 expected next can come only from
    // the change of tab.
    dialog->KindButtons[0]->click();
    dialog->OutputNotebook->setCurrentIndex(1);
    EXPECT_EQ(dialog->PreviewNote->currentIndex(), 1) << "the printer tab shows the fitted page";
}

TEST_F(OneCardDlgTest, ExportAddsTheExtensionAndAsksBeforeOverwriting)
{
    answer = Path("face");
    dialog->OutputClicked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QStringLiteral("BMPﾌｧｲﾙ (*.BMP *.bmp);;すべてのﾌｧｲﾙ (*)"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const QString written = Path("face.BMP");
    ASSERT_TRUE(QFile::exists(written));
    // The size at the first resolution is the yardstick for both later rounds: unchanged after a
    // refusal, smaller after a replacement.
    const qint64 size = QFileInfo(written).size();

    // The accepted result of the first export stays in the dialog until it is reset, and would
    // hide whether the next click closes it.
    dialog->setResult(QDialog::Rejected);
    // 30 dpi makes the picture much smaller, so a file that was overwritten gives itself away by
    // its length.
    Enter(dialog->DPIEdit, 30);
    answer = written;
    messages->Answers = {TMsgResult::Cancel};
    dialog->OutputClicked();
    EXPECT_EQ(ShownTexts(), "既存のﾌｧｲﾙに上書きしてよろしいですか?|");
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << "the dialog stays open";
    EXPECT_EQ(QFileInfo(written).size(), size) << "nothing written";

    answer.clear();
    dialog->OutputClicked();
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << "the save dialog was cancelled";

    answer = written;
    messages->Answers = {TMsgResult::Yes};
    dialog->OutputClicked();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_LT(QFileInfo(written).size(), size) << "the smaller picture replaced it";
    // Only a dot in the file name counts as an extension: the one in the folder "a.b" does not
    // stop .JPG from being added, and an existing .png is kept though the default is JPG.
    EXPECT_EQ(TOneCardDlg::WithDefaultExtension(QStringLiteral("/a.b/face"), "JPG"), QStringLiteral("/a.b/face.JPG"));
    EXPECT_EQ(TOneCardDlg::WithDefaultExtension(QStringLiteral("/a/face.png"), "JPG"), QStringLiteral("/a/face.png"));
}

TEST_F(OneCardDlgTest, AJan13ExportedAt600DpiDecodes)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        SKIP_FOR_WANT_OF("zbarimg is not installed");
    auto barcode = CreateDrawObjectOf<TDrawNumberingBarcode>();
    // Frames are in hundredths of a millimetre: the bars run from 25 to 80 mm across and 15 to 45
    // mm down, inside the 91 x 55 mm card.
    barcode->Frame() = TCoordRect(2500, 1500, 8000, 4500);
    barcode->Barcode().BarcodeRecord.BarType = static_cast<uint8_t>(TBarcodeType::Jan13);
    barcode->Barcode().BarcodeRecord.SetTypeDefaults();
    // The last digit is the check digit: 4+0+2+4+6+8 = 24, plus three times 9+1+3+5+7+9 = 34,
    // makes 126, and 4 more reach the next multiple of ten.
    barcode->Barcode().Text = "4901234567894";
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    face.AddObject(std::move(barcode));
    // The face is handed over again because SetUp gave it to the dialog before it had a barcode.
    dialog->TakeFace(face, context);
    Enter(dialog->DPIEdit, 600);
    answer = Path("jan13.BMP");
    dialog->OutputClicked();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    ASSERT_EQ(QImage(answer).size(), QSize(2150, 1299));

    QProcess decoder;
    // With --raw the decoder prints the bare digits without the name of the symbology, so the
    // output can be compared directly once the line end is trimmed.
    decoder.start(zbarimg, {QStringLiteral("--quiet"), QStringLiteral("--raw"), answer});
    ASSERT_TRUE(decoder.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(decoder.readAllStandardOutput()).trimmed(), QStringLiteral("4901234567894"));
    EXPECT_EQ(decoder.exitCode(), 0) << decoder.readAllStandardError().toStdString();
}

TEST_F(OneCardDlgTest, APictureTooLargeIsToldAndTheDialogStays)
{
    // In the card's proportions this width calls for about 60 million rows, far more than an image
    // in memory can have.
    Enter(dialog->PixelWidthEdit, 99999999);
    answer = Path("huge.BMP");
    dialog->OutputClicked();
    EXPECT_EQ(ShownTexts(), "画像のメモリを確保できません|");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(QFile::exists(answer));
}

TEST_F(OneCardDlgTest, ThePrinterTabPrintsTheFaceWithItsCopies)
{
    PrintAtDpi(30);
    EXPECT_EQ(dialog->SelectedPrinter->text(), QStringLiteral("Laser []"));
    EXPECT_EQ(dialog->SelectedPaper->text(), QStringLiteral("A4"));
    EXPECT_TRUE(dialog->TomboCheck->isChecked());
    dialog->OutputNotebook->setCurrentIndex(1);
    Enter(dialog->CopiesEdit, 2);
    dialog->FrameCheck->click();
    EXPECT_TRUE(dialog->PrinterModel().PrintFrame());
    dialog->OutputClicked();
    ASSERT_EQ(backend->Jobs.size(), 1u);
    // The copies travel as a number in the request, and the job itself draws the face once: 2
    // copies, 1 page.
    EXPECT_EQ(backend->Jobs.back().Request.Copies, 2);
    EXPECT_EQ(backend->Jobs.back().Pages, 1);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(OneCardDlgTest, PrintingTheFaceToAFileAsksForTheFileFirst)
{
    TempConfigHome settingsHome;
    PrintAtDpi(30);
    // Marking the current printer as one that writes a file is what makes the print path ask for a
    // name.
    backend->Find(PlatformPrinter().Name())->Entry.WritesFile = true;
    dialog->OutputNotebook->setCurrentIndex(1);
    const QString pdf = Path("face.pdf");
    // This answer hides the fixture's member of the same name, which plays no part here: the name
    // comes from the scripted save dialog. The cancelled round goes first, so the single job
    // counted after the loop must be the second round's.
    for (const QString& answer : {QString(), pdf}) {
        SCOPED_TRACE(answer.isEmpty() ? "cancelled" : "chosen");
        TSaveDialogScript script(answer.isEmpty() ? QStringList() : QStringList{answer});
        dialog->OutputClicked();
        ASSERT_EQ(script.Shown.size(), 1u);
        // The proposal is built from the sheet's title, whatever name is chosen in the end.
        EXPECT_EQ(script.Shown[0].Proposed, SjisToQString(sheet->GetTitle()) + QStringLiteral(".pdf"));
    }
    ASSERT_EQ(backend->Jobs.size(), 1u) << "nothing from the cancelled one";
    EXPECT_EQ(backend->Jobs[0].Request.OutputFile, pdf);
    EXPECT_EQ(PdfPageCount(pdf), 1);
}

TEST_F(OneCardDlgTest, WithoutPrinterTheTabSaysSo)
{
    Install({});
    // A second dialog is built after the printers are taken away, because the fixture's own was
    // created while they were there.
    TOneCardDlg bare;
    bare.TakeFace(*sheet->FrontCards().GetItem(0), context);
    EXPECT_EQ(bare.SelectedPrinter->text(), QStringLiteral("プリンタがありません"));
    EXPECT_EQ(bare.SelectedPaper->text(), QStringLiteral("プリンタがありません"));
    EXPECT_FLOAT_EQ(bare.PrinterModel().PageSize().X, 210) << "A4 stands in";
}

TEST_F(OneCardDlgTest, EnterInANumberFieldDoesNotPutTheFaceOut)
{
    answer = Path("enter.BMP");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the inner edit, where typing arrives. A Return that a child leaves
    // unaccepted travels up to the QDialog, which clicks its default button, so the field has to
    // accept it.
    QApplication::sendEvent(dialog->DPIEdit->Edit(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(asked.empty()) << "no export started";
    EXPECT_NE(dialog->result(), QDialog::Accepted);
}

TEST_F(OneCardDlgTest, PicturesOfBothTabs)
{
    Enter(dialog->DPIEdit, 96);
    dialog->resize(760, 420);
    for (int tab = 0; tab < 2; ++tab) {
        dialog->OutputNotebook->setCurrentIndex(tab);
        const QImage picture = dialog->grab().toImage();
        EXPECT_GT(InkCount(picture), 0);
        SaveTestPicture(picture, QStringLiteral("one-face-output-%1").arg(tab + 1));
    }
}

} // namespace

// The size fields keep their height whatever kind shows its groups, in the dialog at its
// smallest: the JPEG quality group makes the page taller, and the dialog grows with it.
TEST_F(OneCardDlgTest, TheSizeFieldsKeepTheirHeightWithEveryKind)
{
    // The layout gives the fields their real heights only once the dialog is shown.
    dialog->show();
    // Kind 0 comes round again after kind 1, to catch fields left squeezed when the quality group
    // has appeared and gone.
    for (const int kind : {0, 1, 0}) {
        SCOPED_TRACE(kind);
        dialog->KindButtons[kind]->click();
        // The minimum is read after the click since it depends on the groups on show, and the
        // events are processed so that the layout has settled before heights are measured.
        dialog->resize(dialog->minimumSize());
        QApplication::processEvents();
        for (TMySpinEdit* edit : {dialog->DPIEdit, dialog->PixelWidthEdit, dialog->PixelHeightEdit})
            EXPECT_GE(edit->height(), edit->minimumSizeHint().height());
        EXPECT_GE(dialog->JpegQualityBtn->height(), dialog->JpegQualityBtn->minimumSizeHint().height());
        SaveTestPicture(dialog->grab().toImage(), QStringLiteral("one-face-output-kind-%1").arg(kind));
    }
}
