// The print preview, offscreen: fitting and zooming, the navigator, the side tabs, the page
// drawn as it prints (screenshots in the build folder), and printing the page on show.

#include "../BoxedSheet.h"
#include "../PrintJobTestSupport.h"
#include "SaveDialogScript.h"
#include "foundation/EnvironPreviewer.h"
#include "platform/TempConfigHome.h"
#include "printing/PrintDocument.h"
#include "printing/ui/PaperPreviewBox.h"
#include "printing/ui/PreViewer.h"
#include "printing/ui/PrintingDlg.h"
#include "document/character/DrawCharacter.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

namespace {

class PreViewerTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        CurrentPrinter();
        PrintAtDpi(100);
        sheet = BoxedSheet();
        // Within the offscreen screen (800 x 600), which a restored window is fitted into.
        settings.Bounds = TRect{0, 0, 760, 560};
    }
    TPrintingInfo& Info() { return dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo()); }
    // Shows the preview for a job of the given number of sheets, at 12 labels a sheet. stored is
    // the zoom kept from an earlier session, with 0 meaning none, in which case the page is fitted
    // to the window. Settings in Info(), such as the sides to print, and objects on the faces are
    // put in place before this call.
    void Open(int32_t sheets, int stored = 100)
    {
        Info().Count = 12 * sheets;
        document = std::make_shared<TPrintDocument>(TPrintDocumentSource{sheet.get(), &Info(), sheets});
        settings.PreviewDPI = stored;
        preview.Open(document, printing, &settings);
        preview.show();
        QApplication::processEvents();
    }
    // One digit for each button in the order first, prior, next, last, 1 when enabled: "0011" is
    // the first of several pages, "1100" the last.
    std::string Navigator() const
    {
        std::string state;
        for (const QToolButton* b : {preview.FirstBtn, preview.PriorBtn, preview.NextBtn, preview.LastBtn})
            state += b->isEnabled() ? "1" : "0";
        return state;
    }
    static QImage PanelPicture(TPaperPreviewBox& box)
    {
        return box.Panel().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<TSheetObject> sheet;
    std::shared_ptr<TPrintDocument> document;
    TPrintingDlgInterface printing;
    TEnvPreviewerExt settings;
    // Declared last, so it is destroyed first, while the document, the printing interface and the
    // settings it was opened with still exist.
    TPreViewer preview;
};

// On displays of pixel ratio 1.5 and 2 the page shows what it shows at 1, the texts of the
// labels in the right-hand column among it.
TEST_F(PreViewerTest, ThePageShowsAtPixelRatiosWhatItShowsAtOne)
{
    auto text = std::make_unique<TDrawCharacter>();
    text->Frame() = TCoordRect(500, 1800, 8000, 3800);
    text->Text().Lines = {Sjis("北前川町４丁目")};
    text->Char().FontSize = 36;
    sheet->FrontCards().GetItem(0)->AddObject(std::move(text));
    Open(1);
    QWidget& page = preview.Boxes[0]->Panel();
    // The picture at ratio 1 is the reference. The comparison goes one way: ink seen here must
    // turn up at the higher ratios too.
    const QImage atOne = RenderAtRatio(page, 1);
    for (const qreal ratio : {1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage atRatio = RenderAtRatio(page, ratio);
        SaveTestPicture(atRatio, QStringLiteral("preview-at-%1").arg(ratio * 100));
        EXPECT_EQ(InkMissingAtRatio(atOne, atRatio).size(), 0u);
    }
}

TEST_F(PreViewerTest, NoStoredZoomFitsThePageAndClosingStoresTheZoom)
{
    Open(1, 0);
    TPaperPreviewBox& box = *preview.Boxes[0];
    // What is left of the viewport's height is the margin above and below together, hence 16 for 8
    // on each side. One dpi more makes A4 297 / 25.4 = 11.7 pixels taller, so a whole-number zoom
    // can rarely meet it exactly.
    const int spare = box.viewport()->height() - box.Panel().height();
    // 8 pixels on each side, give or take the rounding of one step of zoom (11.7 pixels).
    EXPECT_NEAR(spare, 16, 12);
    EXPECT_EQ(preview.DPI->value(), box.Zoom());
    preview.Close();
    // Closing writes the zoom back into the settings passed to Open, so the fitted value replaces
    // the stored 0.
    EXPECT_EQ(settings.PreviewDPI, box.Zoom());
    EXPECT_EQ(settings.Bounds.Width(), 760);
}

TEST_F(PreViewerTest, ZoomStaysWithinItsRange)
{
    Open(1);
    // Values close to the ends are set by hand so that one click reaches each end: 1500 goes up to
    // 2000, and 15 goes down to 10.
    preview.DPI->setValue(1500);
    EXPECT_EQ(preview.Boxes[0]->Zoom(), 1500);
    preview.ZoomInBtn->click();
    EXPECT_EQ(preview.Boxes[0]->Zoom(), 2000);
    EXPECT_EQ(preview.DPI->value(), 2000) << "the box tells its zoom";
    preview.DPI->setValue(15);
    preview.ZoomOutBtn->click();
    EXPECT_EQ(preview.Boxes[0]->Zoom(), 10);
    // The panel follows the zoom at A4 width: 10 * 210 / 25.4 = 82.7, so 83 pixels.
    EXPECT_EQ(preview.Boxes[0]->Panel().width(), qRound(10 * 210 / 25.4));
}

TEST_F(PreViewerTest, TheNavigatorFollowsThePage)
{
    Open(3);
    EXPECT_EQ(preview.PageCount->text(), QStringLiteral("/3"));
    EXPECT_EQ(Navigator(), "0011");
    preview.LastBtn->click();
    EXPECT_EQ(preview.PageSelect->value(), 3);
    // The document counts pages from 0 and the page field from 1, so the last of three is 2 here
    // and 3 there.
    EXPECT_EQ(document->GetCurrentPage(), 2);
    EXPECT_EQ(Navigator(), "1100");
    preview.PriorBtn->click();
    EXPECT_EQ(Navigator(), "1111");
    preview.ShowPage(9);
    EXPECT_EQ(preview.PageSelect->value(), 3) << "brought into range";
    // The first preview is closed before Count changes, since its document points at the same
    // settings.
    preview.Close();

    TPreViewer single;
    Info().Count = 12;
    // A preview may be opened without settings, and then has no stored zoom or bounds to go by.
    single.Open(std::make_shared<TPrintDocument>(TPrintDocumentSource{sheet.get(), &Info(), 1}), printing, nullptr);
    for (const QToolButton* b : {single.FirstBtn, single.PriorBtn, single.NextBtn, single.LastBtn})
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(PreViewerTest, FrontAndBackSideBySideOrOneFillingTheWindow)
{
    Info().PrintSides = TPrintSides::Both;
    Open(1, 50);
    ASSERT_TRUE(preview.SideTabset->isVisible());
    const QRect area = preview.MainPanel->rect();
    EXPECT_TRUE(preview.Boxes[0]->isVisible() && preview.Boxes[1]->isVisible());
    // The two boxes share the whole width with no gap between them.
    EXPECT_EQ(preview.Boxes[0]->width() + preview.Boxes[1]->width(), area.width());

    const QImage front = PanelPicture(*preview.Boxes[0]);
    const QImage back = PanelPicture(*preview.Boxes[1]);
    // The front's ink lies 10 mm in from the label's corner and the back's 25 mm in. Each picture
    // is tested at both spots, so exchanged or overlaid sides would fail. The 50 must equal the
    // zoom given to Open, as it turns millimetres into pixels.
    EXPECT_TRUE(InkAtMM(front, LabelCorner(0).X + 10, LabelCorner(0).Y + 10, 50));
    EXPECT_FALSE(InkAtMM(front, LabelCorner(0).X + 25, LabelCorner(0).Y + 25, 50));
    EXPECT_TRUE(InkAtMM(back, LabelCorner(0).X + 25, LabelCorner(0).Y + 25, 50)) << "the back's own face";
    EXPECT_FALSE(InkAtMM(back, LabelCorner(0).X + 10, LabelCorner(0).Y + 10, 50));
    SaveTestPicture(preview.grab().toImage(), QStringLiteral("printing-preview-both-sides"));

    // Tab 0 shows both sides, 1 the front alone and 2 the back alone.
    preview.SideTabset->setCurrentIndex(2);
    EXPECT_FALSE(preview.Boxes[0]->isVisible());
    EXPECT_TRUE(preview.Boxes[1]->isVisible());
    EXPECT_EQ(preview.Boxes[1]->geometry(), area) << "the back fills the window";
    SaveTestPicture(preview.grab().toImage(), QStringLiteral("printing-preview-back"));
    preview.SideTabset->setCurrentIndex(1);
    EXPECT_TRUE(preview.Boxes[0]->isVisible());
    EXPECT_FALSE(preview.Boxes[1]->isVisible());
}

TEST_F(PreViewerTest, OneSidedPrintingShowsNoTabs)
{
    Info().PrintSides = TPrintSides::Back;
    Open(1, 50);
    EXPECT_FALSE(preview.SideTabset->isVisible());
    EXPECT_FALSE(preview.Boxes[1]->isVisible());
    // With one side printed, the first box shows it whichever side it is; the second box is used
    // only when both are on show.
    EXPECT_TRUE(InkAtMM(PanelPicture(*preview.Boxes[0]), LabelCorner(0).X + 25, LabelCorner(0).Y + 25, 50))
        << "back only: the back on show";
}

TEST_F(PreViewerTest, PrintingFromThePreviewPrintsOneCopyOfThePageOnShow)
{
    Info().PrintSides = TPrintSides::Both;
    Info().ConfirmSides = false;
    Info().Collate = true;
    // Three collated copies are set so that a preview which printed the design's own settings
    // would be noticed: only one sheet with its two sides may come out.
    Info().Copies = 3;
    Info().PrintPageNumber = true;
    Open(3, 50);
    // Moves to the second page, so the printed page number tells which page went out.
    preview.NextBtn->click();
    preview.PrintBtn->click();
    ASSERT_EQ(ShownTexts(), "印刷を開始します\r準備はよろしいですか？|");
    ASSERT_EQ(backend->Jobs.size(), 1u);
    EXPECT_EQ(backend->Jobs[0].Pages, 2) << "front and back, once";
    const QString text = PdfText(LastJobFile());
    EXPECT_TRUE(text.contains(QStringLiteral("2ページ"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1ページ")));
    // The single copy must not be written into the design's settings, which the preview shares
    // with the document.
    EXPECT_EQ(Info().Copies, 3) << "the design's settings stay";
    EXPECT_EQ(document->GetCurrentPage(), 1);
}

TEST_F(PreViewerTest, PrintingTheShownPageToAFileAsksForTheFileFirst)
{
    TempConfigHome settingsHome;
    backend->Find(PlatformPrinter().Name())->Entry.WritesFile = true;
    Open(2, 50);
    const QString pdf = files.filePath(QStringLiteral("page.pdf"));
    for (const QString& answer : {QString(), pdf}) {
        SCOPED_TRACE(answer.isEmpty() ? "cancelled" : "chosen");
        // The list is emptied each round because ShownTexts joins everything shown so far, and the
        // start question comes up in both rounds, the cancelled one included.
        messages->Shown.clear();
        TSaveDialogScript script(answer.isEmpty() ? QStringList() : QStringList{answer});
        preview.PrintBtn->click();
        EXPECT_EQ(script.Shown.size(), 1u);
        EXPECT_EQ(ShownTexts(), "印刷を開始します\r準備はよろしいですか？|");
    }
    // The cancelled round ran first, so this one job and its file name belong to the round in
    // which a name was chosen.
    ASSERT_EQ(backend->Jobs.size(), 1u) << "nothing from the cancelled one";
    EXPECT_EQ(backend->Jobs[0].Request.OutputFile, pdf);
    EXPECT_EQ(PdfPageCount(pdf), 1);
}

} // namespace
