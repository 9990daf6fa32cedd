// A design printed through its print document onto the fake printer's PDF: page count, label
// positions, adjustments, crop marks, page numbers, page lists, mirror and upside-down output,
// and the bleed and print selection held only while a page is recorded.

#include "BoxedSheet.h"
#include "PrintJobTestSupport.h"
#include "printing/PrintDocument.h"

namespace {

// Prints a sheet of boxed labels through its print document and the commander, then judges the
// result from the PDF the fake printer received. The fixture sets the printer's resolution and
// builds the sheet; a test changes the sheet's own settings, makes a document from them, prints
// it, renders a page and looks for ink at positions in millimetres. Settings belong to the sheet
// and carry over from one print to the next within a test. Printing, rendering and the ink checks
// must use the same resolution, or the millimetres fall on the wrong pixels. The last tests ask
// the document for recordings directly, without a job.
constexpr int kDpi = 100;

// Hides the four-argument helper of the same name, so the call inside needs the leading :: to
// reach it.
bool InkAtMM(const QImage& page, float x, float y)
{
    return ::InkAtMM(page, x, y, kDpi);
}

std::string InkedLabels(const QImage& page, bool mirrored = false, bool upsideDown = false, float dx = 0)
{
    return ::InkedLabels(page, kDpi, mirrored, upsideDown, dx);
}

class PrintDocumentTest : public PrintJobTest {
protected:
    void SetUp() override
    {
        PrintJobTest::SetUp();
        CurrentPrinter();
        PrintAtDpi(kDpi);
        sheet = BoxedSheet();
    }
    // The cast is to a reference, so settings of another class end the test with std::bad_cast and
    // not with a null pointer.
    TPrintingInfo& Settings() { return dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo()); }
    // Writes the label count into the sheet's settings before the document is built. The document
    // is given plain pointers to the sheet and the settings, so it must not be used after the
    // fixture has let the sheet go.
    std::shared_ptr<TPrintDocument> Document(int32_t labels, int32_t sheets)
    {
        Settings().Count = labels;
        return std::make_shared<TPrintDocument>(TPrintDocumentSource{sheet.get(), &Settings(), sheets});
    }
    // Prints and answers the PDF's path.
    QString Print(const std::shared_ptr<TPrintDocument>& document, int32_t expectedResult)
    {
        TPrintCommander commander;
        EXPECT_EQ(commander.RunPrintJob(document), expectedResult) << ShownTexts();
        return LastJobFile();
    }

    std::unique_ptr<TSheetObject> sheet;
};

TEST_F(PrintDocumentTest, EveryPagePrintsItsLabelsInPlace)
{
    // At 12 labels a sheet, 30 labels fill two sheets and leave 6 for the third.
    const QString pdf = Print(Document(30, 3), 3);
    ASSERT_EQ(PdfPageCount(pdf), 3);
    EXPECT_EQ(PdfPageSize(pdf), QStringLiteral("595 x 842")) << "A4";
    const QImage first = RenderPdfPage(pdf, 1, kDpi);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(InkedLabels(first), "0,1,2,3,4,5,6,7,8,9,10,11,");
    EXPECT_FALSE(InkAtMM(first, LabelCorner(0).X + 3, LabelCorner(0).Y + 10)) << "the box starts 5 mm in";
    EXPECT_FALSE(InkAtMM(first, LabelCorner(0).X + 17, LabelCorner(0).Y + 10)) << "and is 10 mm wide";
    // Compares the length of the list: six one-digit labels with their commas make 12 characters.
    EXPECT_EQ(InkedLabels(RenderPdfPage(pdf, 3, kDpi)).size(), std::string("0,1,2,3,4,5,").size())
        << "the last sheet holds the six labels left";
    EXPECT_EQ(sheet->GetObjectOffset().Value, 0) << "the bleed is undone";
}

TEST_F(PrintDocumentTest, AdjustmentsMoveThePrint)
{
    // Adjustments count hundredths of a millimetre: 1000 is 10 mm to the right and -300 is 3 mm
    // up. The box that lies 5 to 15 mm into its label then lies at 15 to 25 mm, so x + 6 is bare
    // and x + 16 is inked.
    Settings().HorzAdjust.Value = 1000;
    Settings().VertAdjust.Value = -300;
    const QImage page = RenderPdfPage(Print(Document(12, 1), 1), 1, kDpi);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(InkedLabels(page, false, false, 10 - 1), "0,1,2,3,4,5,6,7,8,9,10,11,") << "10 mm right";
    EXPECT_FALSE(InkAtMM(page, LabelCorner(0).X + 6, LabelCorner(0).Y + 13)) << "3 mm up";
    EXPECT_TRUE(InkAtMM(page, LabelCorner(0).X + 16, LabelCorner(0).Y + 3.5f));
}

TEST_F(PrintDocumentTest, MirroredAndUpsideDownOutputGoesThroughBands)
{
    struct TCase {
        const char* Why;
        bool Mirror, VertReverse;
    };
    // The turns share one sheet, so each must set both flags, including back to false; otherwise
    // the upside-down page would still be mirrored.
    for (const TCase c : {TCase{"mirrored", true, false}, TCase{"upside down", false, true}, TCase{"both", true, true}}) {
        SCOPED_TRACE(c.Why);
        Settings().SetMirrorPrinting(c.Mirror);
        Settings().SetBitmapPrinting(true);
        Settings().SetMirrorPrinting(c.Mirror);
        Settings().VertReverse = c.VertReverse;
        const QImage page = RenderPdfPage(Print(Document(12, 1), 1), 1, kDpi);
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(InkedLabels(page, c.Mirror, c.VertReverse), "0,1,2,3,4,5,6,7,8,9,10,11,");
        EXPECT_EQ(InkedLabels(page), "") << "nothing where the upright page has it";
    }
}

TEST_F(PrintDocumentTest, CropMarksAndPageNumbersWhenAskedFor)
{
    // Printed before the marks are switched on, as both prints use the same settings. It proves
    // the corner empty, so ink found there later comes from the added marks.
    const QImage plain = RenderPdfPage(Print(Document(12, 1), 1), 1, kDpi);
    Settings().PrintTombo = true;
    Settings().PrintPageNumber = true;
    const QString pdf = Print(Document(12, 1), 1);
    const QImage marked = RenderPdfPage(pdf, 1, kDpi);
    ASSERT_FALSE(marked.isNull());
    // 18 x 21 mm at 100 dpi is 71 x 83 pixels. QRect's right() and bottom() are the last pixels
    // inside, 70 and 82, hence the <= in the loops.
    const QRect margin(0, 0, qRound(18 * kDpi / 25.4), qRound(21 * kDpi / 25.4));
    const auto inkIn = [&](const QImage& image) {
        int n = 0;
        for (int y = margin.top(); y <= margin.bottom(); ++y)
            for (int x = margin.left(); x <= margin.right(); ++x)
                n += IsInk(image, x, y);
        return n;
    };
    EXPECT_EQ(inkIn(plain), 0);
    EXPECT_GT(inkIn(marked), 20) << "corner marks in the top-left margin";
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("1ページ"))) << PdfText(pdf).toStdString();
    SaveTestPicture(marked, QStringLiteral("printing-crop-marks"));
}

TEST_F(PrintDocumentTest, APageListPrintsTheListedSheetsAndEmptyPagesBeyond)
{
    // Page 1 of the PDF is sheet 2 with its full 12 labels, page 2 is sheet 4 with 40 - 36 = 4
    // labels, and the third page asked for has no entry in the list.
    Settings().PageList = "2,4";
    Settings().PrintPageNumber = true;
    const QString pdf = Print(Document(40, 3), 3);
    ASSERT_EQ(PdfPageCount(pdf), 3);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("2ページ")));
    EXPECT_TRUE(text.contains(QStringLiteral("4ページ")));
    EXPECT_FALSE(text.contains(QStringLiteral("1ページ")));
    EXPECT_EQ(InkedLabels(RenderPdfPage(pdf, 1, kDpi)).size(), std::string("0,1,2,3,4,5,6,7,8,9,10,11,").size());
    EXPECT_EQ(InkedLabels(RenderPdfPage(pdf, 2, kDpi)).size(), std::string("0,1,2,3,").size()) << "sheet 4 of 40 labels";
    EXPECT_EQ(InkedLabels(RenderPdfPage(pdf, 3, kDpi)), "") << "beyond the list: no labels";
}

TEST_F(PrintDocumentTest, BackSidesPrintTheirOwnFaces)
{
    Settings().PrintSides = TPrintSides::Both;
    // With questions on, the sides would go out as separate spooler documents, and the file read
    // below would hold only the last of them.
    Settings().ConfirmSides = false;
    Settings().Collate = true;
    const QString pdf = Print(Document(12, 1), 1);
    ASSERT_EQ(PdfPageCount(pdf), 2);
    const QImage back = RenderPdfPage(pdf, 2, kDpi);
    EXPECT_EQ(InkedLabels(back), "") << "the back's box sits elsewhere";
    int inked = 0;
    for (int i = 0; i < 12; ++i)
        inked += InkAtMM(back, LabelCorner(i).X + 25, LabelCorner(i).Y + 25);
    EXPECT_EQ(inked, 12) << "20 mm into every label";
}

TEST_F(PrintDocumentTest, EachPageAndSideIsRecordedOnce)
{
    const auto document = Document(24, 2);
    const auto front = document->GetPageGraphic(TPageSide::Front);
    EXPECT_EQ(document->GetPageGraphic(TPageSide::Front), front);
    const auto back = document->GetPageGraphic(TPageSide::Back);
    EXPECT_NE(back, front);
    EXPECT_FALSE(back->IsEmpty());
    document->SetCurrentPage(0);
    // The test still holds the old recording, so a new one cannot turn up at the same address and
    // be taken for it.
    EXPECT_NE(document->GetPageGraphic(TPageSide::Back), back) << "a page change drops the recording";
}

TEST_F(PrintDocumentTest, TheBleedAndThePrintSelectionHoldOnlyWhileRecording)
{
    std::string seen;
    // The switch notes the sheet's offset at each call. Seeing 200 both times shows the nesting:
    // the bleed is set before the selection goes on and is taken back only after it goes off. The
    // function refers to a local string, so it must be replaced before the test ends.
    PrintSelectionSwitch() = [&](TSheetObject& s, bool printing) {
        seen += (printing ? "on@" : "off@") + std::to_string(s.GetObjectOffset().Value) + ",";
    };
    const auto document = Document(12, 1);
    document->GetPageGraphic(TPageSide::Front);
    EXPECT_EQ(seen, "on@200,off@200,");
    EXPECT_EQ(sheet->GetObjectOffset().Value, 0);

    PrintSelectionSwitch() = [](TSheetObject&, bool printing) {
        if (printing)
            throw Exception(Sjis("差し込みデータを開けません"));
    };
    // Drops the front recorded above; without this the document would answer with the kept
    // recording and the throwing switch would not run.
    document->SetCurrentPage(0);
    EXPECT_EQ(MessageOf([&] { document->GetPageGraphic(TPageSide::Front); }), Sjis("差し込みデータを開けません"));
    EXPECT_EQ(sheet->GetObjectOffset().Value, 0) << "undone after a failure too";
    PrintSelectionSwitch() = nullptr;
}

// Building the document is what changes the settings here: with mirrored backs, a choice of both
// sides becomes the back alone, while the page stays A4.
TEST_F(PrintDocumentTest, MirroredBacksPrintTheBackOnly)
{
    sheet->Layout.BackSideMirror = 1;
    Settings().PrintSides = TPrintSides::Both;
    const auto document = Document(12, 1);
    EXPECT_EQ(Settings().PrintSides, TPrintSides::Back);
    EXPECT_EQ(document->GetPageSize(), (TFloatPoint{210, 297}));
}

} // namespace
