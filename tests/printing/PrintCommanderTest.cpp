// The print job: the order of pages, sides and spooler documents over collation, order and
// sides, the questions before each side, cancelling, failures, and the band strategies.

#include "PrintJobTestSupport.h"

#include <typeinfo>

namespace {

// Runs the print commander against a fake printer and checks what reaches it. A logging document
// notes the page and side of each graphic asked for, the fake backend logs the spooler documents
// and their page breaks, and a message stub gives the answers to questions and keeps their texts.
// The order test takes its expectations from a table; the tests after it cover cancelling,
// failures, output into a file and the choice of strategy. The last tests call the band and pixel
// routines directly, without a job. Tests that loop over several jobs must clear the backend's and
// the messages' records between them.
struct TOrderCase {
    const char* Why;
    bool Collate;
    int32_t Copies;
    int32_t Pages;
    TPrintSides Sides;
    bool SidesInPasses;
    bool FromLastSheet;
    bool ConfirmSides;
    const char* Printed;   // pages and sides in the order recorded
    const char* JobLog;    // B begin, P page break, E sent (fake printer)
    const char* Questions; // UTF-8, each followed by "|"
    // This is the count sent with the job request, not the settings' count. Three uncollated
    // copies give 3, because the printer repeats each page; collated copies and file output give
    // 1, because the job records every repeat itself.
    int32_t DriverCopies;  // copies the printer makes of each spooler document
    bool WritesFile = false; // the printer writes each page it is given once
};

// To check a row, count the entries in Printed: within one spooler document, n pages have n - 1
// breaks, so F1F2F3 gives BPPE. Where sides are confirmed on a real printer, each question
// separates two documents, so the collated page by page row with 2 copies, 2 pages and 2 sides has
// 8 documents and 7 questions. The first side of a job is not asked for. Rows that write a file
// keep one document, for instance 3 copies of 2 pages as 6 recorded pages with 5 breaks.
const TOrderCase kOrderCases[] = {
    {"collated fronts", true, 1, 3, TPrintSides::Front, true, false, true, "F1F2F3", "BPPE", "", 1},
    {"unchosen sides print the front", true, 1, 2, TPrintSides::Unchosen, true, false, true, "F1F2", "BPE", "", 1},
    {"two collated copies from the last sheet", true, 2, 2, TPrintSides::Front, true, true, true, "F2F1F2F1", "BPPPE", "", 1},
    {"the front is asked for only before the second copy", true, 2, 1, TPrintSides::Both, true, false, true,
     "F1B1F1B1", "BEBEBEBE", "部1のウラ面|部2のオモテ面|部2のウラ面|", 1},
    {"both sides in passes without questions stay one document", true, 1, 2, TPrintSides::Both, true, false, false,
     "F1F2B1B2", "BPPPE", "", 1},
    {"collated page by page names copy and page", true, 2, 2, TPrintSides::Both, false, false, true,
     "F1B1F2B2F1B1F2B2", "BEBEBEBEBEBEBEBE",
     "部1のページ1 ウラ面|部1のページ2 オモテ面|部1のページ2 ウラ面|部2のページ1 オモテ面|部2のページ1 ウラ面|"
     "部2のページ2 オモテ面|部2のページ2 ウラ面|",
     1},
    {"collated page by page always runs forward", true, 1, 2, TPrintSides::Both, false, true, false, "F1B1F2B2", "BPPPE", "", 1},
    {"uncollated: the driver makes the copies", false, 3, 2, TPrintSides::Front, true, false, true, "F1F2", "BPE", "", 3},
    {"uncollated backs from the last sheet", false, 2, 2, TPrintSides::Back, true, true, true, "B2B1", "BPE", "", 2},
    {"uncollated passes: fronts, then backs", false, 1, 2, TPrintSides::Both, true, false, true, "F1F2B1B2", "BPEBPE", "ウラ面|", 1},
    {"uncollated passes from the last sheet: backs first", false, 1, 3, TPrintSides::Both, true, true, true,
     "B3B2B1F3F2F1", "BPPEBPPE", "オモテ面|", 1},
    {"uncollated page by page", false, 1, 2, TPrintSides::Both, false, false, true, "F1B1F2B2", "BEBEBEBE",
     "ページ1 ウラ面|ページ2 オモテ面|ページ2 ウラ面|", 1},
    {"uncollated page by page from the last sheet", false, 1, 2, TPrintSides::Both, false, true, true, "B2F2B1F1",
     "BEBEBEBE", "ページ2 オモテ面|ページ1 ウラ面|ページ1 オモテ面|", 1},
    {"one page names no page", false, 1, 1, TPrintSides::Both, false, false, true, "F1B1", "BEBE", "ウラ面|", 1},
    {"uncollated into a file: the job writes each page once per copy", false, 3, 2, TPrintSides::Front, true, false,
     true, "F1F1F1F2F2F2", "BPPPPPE", "", 1, true},
    {"uncollated into a file from the last sheet", false, 2, 2, TPrintSides::Back, true, true, true, "B2B2B1B1",
     "BPPPE", "", 1, true},
    {"uncollated passes into a file", false, 2, 1, TPrintSides::Both, true, false, false, "F1F1B1B1", "BPPPE", "", 1,
     true},
    {"collated into a file: the job writes the copies", true, 2, 2, TPrintSides::Front, true, false, true, "F1F2F1F2",
     "BPPPE", "", 1, true},
};

// GoogleTest builds a new fixture object for every table row, so the test body clears no logs,
// unlike the tests below that loop over their cases inside one fixture.
class PrintOrderTest : public PrintJobTest, public ::testing::WithParamInterface<TOrderCase> {};

TEST_P(PrintOrderTest, PagesSidesAndQuestionsComeInTheSettingsOrder)
{
    const TOrderCase& c = GetParam();
    TPrintingInfo settings;
    settings.Collate = c.Collate;
    settings.Copies = c.Copies;
    settings.PrintSides = c.Sides;
    settings.SidesInPasses = c.SidesInPasses;
    settings.FromLastSheet = c.FromLastSheet;
    settings.ConfirmSides = c.ConfirmSides;
    // Set from the row in both directions, before the commander exists. With true the expected
    // request carries one copy and the repeats show up in the document's log instead.
    backend->Find(PlatformPrinter().Name())->Entry.WritesFile = c.WritesFile;
    auto document = std::make_shared<TLoggingDocument>(settings, c.Pages);
    TPrintCommander commander;
    // The result counts the document's pages, not copies or sides: 2 collated copies of 2 pages
    // with both sides record 8 graphics and still answer 2.
    EXPECT_EQ(commander.RunPrintJob(document), c.Pages);
    EXPECT_EQ(document->Log, c.Printed);
    EXPECT_EQ(backend->JobLog, c.JobLog);
    EXPECT_EQ(SideQuestions(), c.Questions);
    // Without this check the loop below would pass without testing anything if no document had
    // been sent.
    ASSERT_FALSE(backend->Jobs.empty());
    for (const TFakePrintedJob& job : backend->Jobs) {
        EXPECT_EQ(job.Request.Copies, c.DriverCopies);
        // Holds for the collated rows too: the job puts the copies in order itself, as in
        // F1F2F1F2, and does not ask the driver to collate.
        EXPECT_FALSE(job.Request.Collate);
        EXPECT_EQ(job.Request.Title, QStringLiteral("VARNEK ペルマロ３"));
    }
    EXPECT_EQ(commander.Printer().Copies, 1) << "reset after the job";
}

// The TEST_P above has no cases until this line supplies them. Each case is named after its index
// in the table, so the one ending in /0 is the collated fronts row; inserting a row renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Table, PrintOrderTest, ::testing::ValuesIn(kOrderCases));

// Only the sides and collation are set, so the test relies on the default settings to print in
// passes and to ask before the backs. The answer is 0 although the document with both fronts has
// already been sent.
TEST_F(PrintJobTest, CancellingAtASideQuestionEndsTheJobQuietly)
{
    TPrintingInfo settings;
    settings.PrintSides = TPrintSides::Both;
    settings.Collate = true;
    auto document = std::make_shared<TLoggingDocument>(settings, 2);
    messages->Answers = {TMsgResult::Cancel};
    TPrintCommander commander;
    EXPECT_EQ(commander.RunPrintJob(document), 0);
    EXPECT_EQ(document->Log, "F1F2") << "the backs are never recorded";
    EXPECT_EQ(backend->JobLog, "BPE") << "the fronts confirmed before stay printed";
    EXPECT_EQ(SideQuestions(), "ウラ面|") << "no error message follows";
}

// A job into a file keeps its sides in the one file: a second document would write over the
// first. The questions still come; a cancel keeps what was printed before it.
TEST_F(PrintJobTest, AJobIntoAFileKeepsEverySideInTheOneFile)
{
    // The result and filePages are separate expectations: a cancelled job answers 0, yet the pages
    // recorded before the cancel stay in the file. Cancelling at the backs leaves 2 pages,
    // cancelling at the first back in page by page order leaves 1, and confirming everything gives
    // 2 pages x 2 sides = 4.
    struct Case {
        const char* why;
        bool collate;
        bool sidesInPasses;
        TMsgResult answer;
        int32_t result;
        const char* printed;
        const char* jobLog;
        const char* questions;
        int filePages;
    };
    const Case cases[] = {
        {"passes, confirmed", false, true, TMsgResult::Ok, 2, "F1F2B1B2", "BPPPE", "ウラ面|", 4},
        {"passes, cancelled at the backs", false, true, TMsgResult::Cancel, 0, "F1F2", "BPE", "ウラ面|", 2},
        {"page by page, confirmed", true, false, TMsgResult::Ok, 2, "F1B1F2B2", "BPPPE",
         "ページ1 ウラ面|ページ2 オモテ面|ページ2 ウラ面|", 4},
        {"page by page, cancelled at the first back", true, false, TMsgResult::Cancel, 0, "F1", "BE", "ページ1 ウラ面|", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // All rows run in one fixture. Without clearing, the job log and the questions of the row
        // before would be joined to this row's, and the check for a single job would fail from the
        // second row on.
        backend->Jobs.clear();
        backend->JobLog.clear();
        messages->Shown.clear();
        // Three answers cover the longest row: 2 pages with 2 sides, page by page, ask before
        // every side but the first.
        messages->Answers = {c.answer, c.answer, c.answer};
        TPrintingInfo settings;
        settings.PrintSides = TPrintSides::Both;
        settings.Collate = c.collate;
        settings.SidesInPasses = c.sidesInPasses;
        settings.ConfirmSides = true;
        auto document = std::make_shared<TLoggingDocument>(settings, 2);
        TPrintCommander commander;
        commander.Printer().OutputFile = files.filePath(QStringLiteral("sides.pdf"));
        // The rows share one file name. Removing the file first keeps a row that writes nothing
        // from passing on the page count of the PDF left by the row before.
        QFile::remove(commander.Printer().OutputFile);
        EXPECT_EQ(commander.RunPrintJob(document), c.result);
        EXPECT_EQ(document->Log, c.printed);
        EXPECT_EQ(backend->JobLog, c.jobLog) << "one document from the first page to the last";
        EXPECT_EQ(SideQuestions(), c.questions);
        ASSERT_EQ(backend->Jobs.size(), 1u);
        EXPECT_EQ(backend->Jobs[0].Request.OutputFile, commander.Printer().OutputFile);
        EXPECT_EQ(PdfPageCount(commander.Printer().OutputFile), c.filePages);
    }
}

// The question is raised from inside the recording of a page, as a click on a cancel button would
// do in mid-job. Answering Yes does not interrupt that page: F2 is still logged, F3 is not, and
// the open document is aborted (A in the job log). Answering No lets all three pages through.
TEST_F(PrintJobTest, AConfirmedCancelStopsAtTheNextProgressAndDropsTheDocument)
{
    for (const TMsgResult answer : {TMsgResult::Yes, TMsgResult::No}) {
        SCOPED_TRACE(answer == TMsgResult::Yes ? "yes" : "no");
        backend->Jobs.clear();
        backend->JobLog.clear();
        messages->Shown.clear();
        messages->Answers = {answer};
        TPrintingInfo settings;
        auto document = std::make_shared<TLoggingDocument>(settings, 3);
        TPrintCommander commander;
        // Page numbers handed to OnPage start at 0, so 1 is the second of the three pages; one
        // page is then already done and one is still to come.
        document->OnPage = [&](int32_t page) {
            if (page == 1)
                EXPECT_EQ(commander.QueryCancel(), answer == TMsgResult::Yes);
        };
        const int32_t result = commander.RunPrintJob(document);
        ASSERT_EQ(messages->Shown.size(), 1u);
        EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), "印刷を中止しますか?");
        EXPECT_EQ(messages->Shown[0].Buttons, TMsgButtons::YesNo);
        if (answer == TMsgResult::Yes) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(document->Log, "F1F2");
            EXPECT_EQ(backend->JobLog, "BPA") << "nothing of the document is printed";
            EXPECT_TRUE(backend->Jobs.empty());
        } else {
            EXPECT_EQ(result, 3);
            EXPECT_EQ(document->Log, "F1F2F3");
            EXPECT_EQ(backend->JobLog, "BPPE");
        }
    }
    // A commander that runs no job agrees to the cancel at once. The messages are cleared first,
    // so that an empty list proves that no question was put.
    TPrintCommander idle;
    messages->Shown.clear();
    EXPECT_TRUE(idle.QueryCancel()) << "no job: nothing to ask";
    EXPECT_TRUE(messages->Shown.empty());
}

// Two failures in a row on the same commander and document: first the printer refuses the job,
// then a page throws while it is being recorded. Both end in one message and a result of 0, and
// the exception does not leave RunPrintJob.
TEST_F(PrintJobTest, AFailedJobIsShownAndAnsweredWithNoPages)
{
    backend->TakesJobs = false;
    TPrintingInfo settings;
    // A count other than 1, so that the check after the failure can tell the printer's own count
    // from the one in the settings.
    settings.Copies = 3;
    auto document = std::make_shared<TLoggingDocument>(settings, 2);
    TPrintCommander commander;
    EXPECT_EQ(commander.RunPrintJob(document), 0);
    EXPECT_EQ(ShownTexts(), "印刷を開始できません|");
    EXPECT_EQ(messages->Shown[0].Icon, TMsgIcon::None);
    EXPECT_EQ(commander.Printer().Copies, 1) << "reset after a failure too";

    backend->TakesJobs = true;
    messages->Shown.clear();
    // Draw runs inside GetPageGraphic, so the exception comes up through the commander's page
    // loop, at the second page, when the spooler document is already open.
    document->Draw = [](TGraphicsRecorder&, int32_t page, TPageSide) {
        if (page == 1)
            throw Exception(Sjis("描画できません"));
    };
    EXPECT_EQ(commander.RunPrintJob(document), 0);
    EXPECT_EQ(ShownTexts(), "描画できません|");
    // The job log is not cleared between the two runs, so BPA also shows that the refused job
    // began no document.
    EXPECT_EQ(backend->JobLog, "BPA") << "the failed document is dropped";
}

// Looks at the strategy the commander picks without changing it: the override lets the base class
// create it, notes its kind and its band settings, and hands the same object on.
class TStrategyWatch : public TPrintCommander {
public:
    std::string Kind;
    bool UpsideDown = false;
    // Stays 0 unless the strategy is a bitmap strategy or derived from one, so a nonzero height
    // also shows that the page goes through bands.
    int32_t PageHeight = 0;

protected:
    std::unique_ptr<TPrintingStrategy> CreateStrategy(TFloatPoint origin) override
    {
        auto strategy = TPrintCommander::CreateStrategy(origin);
        // typeid answers the class of the object itself only through a reference to a polymorphic
        // type; applied to the unique_ptr it would name the pointer type.
        TPrintingStrategy& s = *strategy;
        Kind = typeid(s) == typeid(TMirrorPrintingStrategy)   ? "mirror"
               : typeid(s) == typeid(TBitmapPrintingStrategy) ? "bitmap"
                                                              : "normal";
        // Unlike typeid, the cast also accepts derived classes. The mirror row with VertReverse
        // depends on this: UpsideDown can become true there only if the mirror strategy passes the
        // cast.
        if (auto* bitmap = dynamic_cast<TBitmapPrintingStrategy*>(strategy.get())) {
            UpsideDown = bitmap->UpsideDown;
            PageHeight = bitmap->PageHeight();
        }
        return strategy;
    }
};

TEST_F(PrintJobTest, TheSettingsChooseTheStrategy)
{
    struct TCase {
        bool Mirror, ViaBitmap, VertReverse;
        const char* Kind;
    };
    // VertReverse alone is enough to bring in the bitmap strategy, even with ViaBitmap off. Mirror
    // goes before both: each row that sets it expects the mirror strategy, whichever of the other
    // two is set.
    const TCase cases[] = {
        {false, false, false, "normal"},
        {false, true, false, "bitmap"},
        {false, false, true, "bitmap"},
        {true, true, false, "mirror"},
        {true, false, true, "mirror"},
    };
    PrintAtDpi(20);
    for (const TCase& c : cases) {
        TPrintingInfo settings;
        settings.Mirror = c.Mirror;
        settings.ViaBitmap = c.ViaBitmap;
        settings.VertReverse = c.VertReverse;
        TStrategyWatch commander;
        EXPECT_EQ(commander.RunPrintJob(std::make_shared<TLoggingDocument>(settings, 1)), 1);
        EXPECT_EQ(commander.Kind, c.Kind);
        EXPECT_EQ(commander.UpsideDown, c.VertReverse);
    }
}

// With no paper list and a paper size of zero the printer gives no page height, so the strategy
// must take it from the document, which is 210 x 297 mm. At 20 dpi, 297 / 25.4 x 20 = 233.86, and
// the expected 233 drops the fraction.
TEST_F(PrintJobTest, APrinterReportingNoPaperPrintsTheDesignsPageInBands)
{
    TFakePrinter& laser = *backend->Find(QStringLiteral("Laser"));
    laser.Papers.clear();
    laser.Defaults.PaperSize = 0;
    laser.Defaults.PaperWidth = 0;
    laser.Defaults.PaperLength = 0;
    ASSERT_NE(CurrentPrinter(), nullptr);
    // Confirms the starting point: if the printer still reported a paper, the height checked below
    // could come from there.
    ASSERT_EQ(CurrentPrinter()->GetPaperSize(), (TPoint{0, 0}));
    PrintAtDpi(20);
    TPrintingInfo settings;
    settings.ViaBitmap = true;
    TStrategyWatch commander;
    EXPECT_EQ(commander.RunPrintJob(std::make_shared<TLoggingDocument>(settings, 1)), 1);
    EXPECT_EQ(commander.PageHeight, 233) << "297 mm at 20 dpi";
}

// A band is a start row and a row count, and the last one takes what is left: 1000 rows in bands
// of 300 end with 100 rows from row 900. The row count fits three bytes per pixel into a million
// bytes: 4961 x 3 = 14883 bytes a row, and 1000000 / 14883 gives 67. It is held between 1 and the
// page height, as a band of no rows would not advance down the page.
TEST(PrintingBands, BandsCoverThePageAndNeverShrinkToNothing)
{
    EXPECT_EQ(PageBands(1000, 300), (std::vector<TBand>{{0, 300}, {300, 300}, {600, 300}, {900, 100}}));
    EXPECT_EQ(PageBands(300, 300), (std::vector<TBand>{{0, 300}}));
    EXPECT_EQ(PageBands(3, 0), (std::vector<TBand>{{0, 1}, {1, 1}, {2, 1}})) << "a zero band height";
    EXPECT_TRUE(PageBands(0, 300).empty());
    EXPECT_EQ(BandRowsFor(4961, 7016), 67) << "about a million bytes of A4 at 600 dpi";
    EXPECT_EQ(BandRowsFor(100, 50), 50) << "no more than the page";
    EXPECT_EQ(BandRowsFor(400000, 7016), 1) << "a band wider than a million bytes";
    EXPECT_EQ(BandRowsFor(0, 10), 10) << "no width";
}

// Pixels numbered by position, so every move shows.
QImage Numbered(int w, int h, QImage::Format format)
{
    QImage image(w, h, format);
    const int bytes = image.depth() / 8;
    // The first byte of a pixel is y * 16 + x * 2, which differs for every position while the
    // image is at most 8 pixels wide and 16 high. In the 3 x 3 images used here, column 1 of row 2
    // starts with 34.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int b = 0; b < bytes; ++b)
                image.scanLine(y)[x * bytes + b] = static_cast<uchar>(y * 16 + x * 2 + b);
    return image;
}

TEST(PrintingBands, PixelRoutinesTurnEveryDepth)
{
    for (const QImage::Format format :
         {QImage::Format_Grayscale8, QImage::Format_RGB16, QImage::Format_RGB888, QImage::Format_RGB32}) {
        SCOPED_TRACE(format);
        const QImage original = Numbered(3, 3, format);
        const int bytes = original.depth() / 8;
        // QImage copies share their pixels until one is written to. The comparisons below
        // therefore also depend on the routine detaching its copy and leaving the original as it
        // was.
        QImage mirrored = original;
        MirrorBandBitmap(mirrored);
        QImage turned = original;
        VertMirrorBandBitmap(turned);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                // Whole pixels are compared, so the bytes inside a pixel must keep their order
                // while the columns change places; reversing a row byte by byte would swap the
                // colour channels.
                EXPECT_EQ(std::memcmp(mirrored.constScanLine(y) + x * bytes, original.constScanLine(y) + (2 - x) * bytes, bytes), 0);
                EXPECT_EQ(std::memcmp(turned.constScanLine(y) + x * bytes, original.constScanLine(2 - y) + (2 - x) * bytes, bytes), 0)
                    << "a half turn, the middle row reversed";
            }
        QImage cleared = original;
        ClearBandBitmap(cleared);
        // Only the bytes that hold pixels are checked. Scan lines are padded to 4 bytes, so an
        // RGB888 row of 3 pixels uses 9 of its 12 bytes.
        for (int y = 0; y < 3; ++y)
            for (int i = 0; i < 3 * bytes; ++i)
                EXPECT_EQ(cleared.constScanLine(y)[i], 255);
    }
    // At one bit per pixel there is no whole byte to move, and all three routines refuse the image
    // by throwing. Clearing reports the same text as mirroring, so that text does not tell the two
    // apart.
    QImage mono(8, 2, QImage::Format_Mono);
    EXPECT_EQ(MessageOf([&] { MirrorBandBitmap(mono); }), "MirrorBitmap");
    EXPECT_EQ(MessageOf([&] { ClearBandBitmap(mono); }), "MirrorBitmap");
    EXPECT_EQ(MessageOf([&] { VertMirrorBandBitmap(mono); }), "VertMirrorBitmap");
}

} // namespace
