// The system's printers through Qt and libcups: the built-in PDF printer, the test run's own
// CUPS queues with their papers, sources and printable areas, a job through a queue, and the
// canvas on a printer device.

#include "platform/Canvas.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "platform/printers/PrinterSetup.h"
#include "platform/printers/QtPrinters.h"
#include "support/PrintQueueSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Looks an entry up by its exact name. The pointer leads into the caller's vector, so that vector
// must outlive it and stay unchanged; null means no printer of that name was listed.
const TPrinterEntry* FindEntry(const std::vector<TPrinterEntry>& entries, const QString& name)
{
    const auto at = std::find_if(entries.begin(), entries.end(), [&](const TPrinterEntry& e) { return e.Name == name; });
    return at == entries.end() ? nullptr : &*at;
}

// Finds the first paper of a Windows id. Like FindEntry it points into the vector passed in, so
// the list must be held in a variable and not be a temporary.
const TPrinterPaper* FindPaper(const std::vector<TPrinterPaper>& papers, uint16_t id)
{
    const auto at = std::find_if(papers.begin(), papers.end(), [&](const TPrinterPaper& p) { return p.Id == id; });
    return at == papers.end() ? nullptr : &*at;
}

TEST(QtPrinters, InstalledAsTheProcessPrinters)
{
    // The pointer form of the cast gives null for any other backend, so a wrong installation fails
    // the check instead of throwing.
    EXPECT_NE(dynamic_cast<TQtPrinters*>(&PrinterBackend()), nullptr);
}

TEST(QtPrinters, TheBuiltInPdfPrinterIsAlwaysListedLast)
{
    TQtPrinters printers;
    const std::vector<TPrinterEntry> entries = printers.Printers();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().Name, BuiltInPdfPrinterName());
    // The loop must go by reference: the last entry is recognised by its address, and a copy would
    // never compare equal to entries.back().
    for (const TPrinterEntry& entry : entries)
        EXPECT_EQ(entry.WritesFile, &entry == &entries.back()) << "only it writes files: " << entry.Name.toStdString();
    EXPECT_GE(DefaultPrinterIndex(entries), 0) << "there is always a printer to print on";
    // With no queue beside it, the PDF printer is both last and first, so the default can only be
    // index 0. With queues present the test leaves the index open, since it depends on the
    // machine.
    if (entries.size() == 1) {
        EXPECT_EQ(DefaultPrinterIndex(entries), 0) << "alone, it is the default";
    }
}

TEST(QtPrinters, TheBuiltInPdfPrinterOffersTheStandardPapersWholly)
{
    TQtPrinters printers;
    const QString pdf = BuiltInPdfPrinterName();
    const std::vector<TPrinterPaper> papers = printers.Papers(pdf);
    // Sizes are in tenths of a millimetre, upright: A4 is 210 x 297 mm, so 2100 x 2970.
    struct Row {
        uint16_t id;
        int32_t width, length;
    };
    // A4, Letter, JIS B5, the Japanese postcard: Windows ids as stored settings name them.
    for (const Row& row : {Row{9, 2100, 2970}, Row{1, 2159, 2794}, Row{13, 1820, 2570}, Row{43, 1000, 1480}}) {
        const TPrinterPaper* paper = FindPaper(papers, row.id);
        ASSERT_NE(paper, nullptr) << row.id;
        EXPECT_EQ(paper->Width, row.width) << row.id;
        EXPECT_EQ(paper->Length, row.length) << row.id;
    }
    // Settings keep a paper by its id, so two papers with one id could not be told apart. Sorting
    // brings equal ids next to each other, where adjacent_find sees them.
    std::vector<uint16_t> ids;
    for (const TPrinterPaper& p : papers)
        ids.push_back(p.Id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "every id names one paper";

    const std::optional<TDeviceSettings> defaults = printers.DefaultSettings(pdf);
    // Both optionals are asserted before they are dereferenced; an empty one ends the test here.
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->PaperSize, 9);
    EXPECT_TRUE(printers.Bins(pdf).empty());
    const auto caps = printers.DeviceCaps(pdf, *defaults);
    ASSERT_TRUE(caps);
    // Points become dots by dpi / 72, rounded to the nearest: 595 x 600 / 72 = 4958.3 gives 4958,
    // and 842 x 600 / 72 = 7016.7 gives 7017. The two zeros are the offsets, so the whole sheet is
    // printable.
    EXPECT_EQ(*caps, (TPrinterDeviceCaps{600, 600, 0, 0, 4958, 7017})) << "A4 (595 x 842 pt) at 600 dpi, no margin";
}

class CupsQueues : public ::testing::Test {
protected:
    // Runs before each test of the fixture, because the bodies go straight to the queues named PDF
    // and Trays, which belong to the test run's own CUPS.
    void SetUp() override
    {
        if (!HasTestPrintQueues())
            SKIP_FOR_WANT_OF(NoTestPrintQueuesMessage());
    }
    TQtPrinters printers;
};

TEST_F(CupsQueues, ListsTheQueuesWithTheirAttributesAndTheFirstAsDefault)
{
    // The list comes from the system, so the two queues are looked up by name; their order is not
    // part of the check.
    const std::vector<TPrinterEntry> entries = printers.Printers();
    const TPrinterEntry* pdf = FindEntry(entries, QStringLiteral("PDF"));
    const TPrinterEntry* trays = FindEntry(entries, QStringLiteral("Trays"));
    ASSERT_NE(pdf, nullptr);
    ASSERT_NE(trays, nullptr);
    EXPECT_EQ(trays->Driver, QStringLiteral("Test Tray Printer"));
    EXPECT_EQ(trays->Location, QStringLiteral("3F"));
    EXPECT_EQ(trays->Description, QStringLiteral("Tray printer of the tests"));
    EXPECT_FALSE(pdf->IsDefault || trays->IsDefault) << "the test daemon names no default";
    // No entry carries IsDefault here, so the index falls back to the first one.
    EXPECT_EQ(DefaultPrinterIndex(entries), 0) << "so the first printer is the default";
}

TEST_F(CupsQueues, TheDefaultTheUserNames)
{
    // LPDEST is the environment variable by which a user names a default destination to CUPS. It
    // is set only around the listing and removed at once, so that later tests see no default. The
    // index is worked out after that, which shows that the choice is stored in the entries.
    qputenv("LPDEST", "Trays");
    const std::vector<TPrinterEntry> entries = printers.Printers();
    qunsetenv("LPDEST");
    const int index = DefaultPrinterIndex(entries);
    ASSERT_GE(index, 0);
    EXPECT_EQ(entries[static_cast<size_t>(index)].Name, QStringLiteral("Trays"));
}

TEST_F(CupsQueues, PapersWithTheirWindowsIds)
{
    const std::vector<TPrinterPaper> papers = printers.Papers(QStringLiteral("Trays"));
    // The size is asserted first because the checks below index the vector directly.
    ASSERT_EQ(papers.size(), 3u);
    EXPECT_EQ(papers[0].Id, 9);
    // A paper carries the queue's own name for it as well as the Windows id; the job test further
    // down copies both into its settings.
    EXPECT_EQ(papers[0].Key, QStringLiteral("A4"));
    EXPECT_EQ(papers[1].Id, 13);
    EXPECT_EQ(papers[1].Width, 1820);
    EXPECT_EQ(papers[1].Length, 2570);
    EXPECT_EQ(papers[2].Id, 43);

    const std::vector<TPrinterPaper> pdfPapers = printers.Papers(QStringLiteral("PDF"));
    ASSERT_NE(FindPaper(pdfPapers, 9), nullptr);
    EXPECT_EQ(FindPaper(pdfPapers, 9)->Width, 2100);
    EXPECT_NE(FindPaper(pdfPapers, 1), nullptr) << "Letter";
}

TEST_F(CupsQueues, PaperSourcesAndDriverDefaults)
{
    const std::vector<TPrinterBin> bins = printers.Bins(QStringLiteral("Trays"));
    // Order matters as well as content: the checks go by position, and the size check guards the
    // indexes.
    ASSERT_EQ(bins.size(), 3u);
    EXPECT_EQ(bins[0].Keyword, QStringLiteral("auto"));
    EXPECT_EQ(bins[0].Id, 7);
    EXPECT_EQ(bins[1].Keyword, QStringLiteral("tray-1"));
    // The keywords auto and manual map to the fixed Windows ids 7 and 4. A tray has no such number
    // and gets one from 256 up, where Windows lets drivers number their own sources, so only the
    // range is checked.
    EXPECT_GE(bins[1].Id, 256);
    EXPECT_EQ(bins[2].Keyword, QStringLiteral("manual"));
    EXPECT_EQ(bins[2].Id, 4);

    const std::optional<TDeviceSettings> trays = printers.DefaultSettings(QStringLiteral("Trays"));
    ASSERT_TRUE(trays);
    EXPECT_EQ(trays->DriverName, QStringLiteral("Test Tray Printer"));
    EXPECT_EQ(trays->PaperSize, 9);
    EXPECT_EQ(trays->PrintQuality, 600);
    EXPECT_TRUE(trays->Has(DeviceField::DefaultSource));
    // CUPS tells no default source of a described printer: a job names none, and the printer
    // takes its own.
    EXPECT_TRUE(trays->SourceKeyword.isEmpty());
    // The field flag tells that the printer has sources at all; 0 with an empty keyword tells that
    // none is chosen. The PDF queue below lacks the flag altogether.
    EXPECT_EQ(trays->DefaultSource, 0);
    EXPECT_TRUE(trays->Has(DeviceField::Duplex));

    const std::optional<TDeviceSettings> pdf = printers.DefaultSettings(QStringLiteral("PDF"));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->PrintQuality, 300) << "the description's default resolution";
    EXPECT_FALSE(pdf->Has(DeviceField::DefaultSource)) << "no paper sources";
    EXPECT_FALSE(pdf->Has(DeviceField::Duplex));
    // An unknown queue gives an empty optional, not a set of made-up defaults.
    EXPECT_FALSE(printers.DefaultSettings(QStringLiteral("NoSuchQueue")));
}

TEST_F(CupsQueues, PrintableAreaAndOffsetFollowTheMarginsAndTheTurn)
{
    // Starts from the queue's defaults, which are A4 upright at 600 dpi, and then changes one
    // thing at a time.
    TDeviceSettings settings = *printers.DefaultSettings(QStringLiteral("Trays"));
    const auto portrait = printers.DeviceCaps(QStringLiteral("Trays"), settings);
    ASSERT_TRUE(portrait);
    // Margins 12 pt left and 30 pt top at 600 dpi; 559 x 794 pt printable.
    EXPECT_EQ(portrait->ResolutionX, 600);
    // 12 pt x 600 / 72 = 100 dots, and 30 pt x 600 / 72 = 250.
    EXPECT_EQ(portrait->OffsetX, 100);
    EXPECT_EQ(portrait->OffsetY, 250);
    // 559 pt are 4658.3 dots and 794 pt are 6616.7; the tolerance of 1 leaves the rounding open.
    EXPECT_NEAR(portrait->PrintableWidth, 4658, 1);
    EXPECT_NEAR(portrait->PrintableHeight, 6617, 1);

    // Qt keeps the queue's margins on the turned page (806 x 547 pt printable), and a job's
    // device places the print by the same figures.
    settings.Orientation = TPaperOrientation::Landscape;
    const auto landscape = printers.DeviceCaps(QStringLiteral("Trays"), settings);
    ASSERT_TRUE(landscape);
    EXPECT_EQ(landscape->OffsetX, 100);
    EXPECT_EQ(landscape->OffsetY, 250);
    // The margins take 595 - 559 = 36 pt across and 842 - 794 = 48 pt down. On the turned sheet
    // that leaves 842 - 36 = 806 and 595 - 48 = 547 pt, which are 6716.7 and 4558.3 dots.
    EXPECT_NEAR(landscape->PrintableWidth, 6717, 1);
    EXPECT_NEAR(landscape->PrintableHeight, 4558, 1);

    settings.Orientation = TPaperOrientation::Portrait;
    // Both resolutions change together, to keep the dots square. The same 12 pt margin is then 12
    // x 300 / 72 = 50 dots.
    settings.PrintQuality = settings.YResolution = 300;
    EXPECT_EQ(printers.DeviceCaps(QStringLiteral("Trays"), settings)->OffsetX, 50);
}

TEST_F(CupsQueues, AJobLandsAsAPdfOfThePaperAsked)
{
    TDeviceSettings settings = *printers.DefaultSettings(QStringLiteral("Trays"));
    // Index 1 is JIS B5, as PapersWithTheirWindowsIds checks. Id, key and both measures are copied
    // together, so that the settings describe one and the same paper.
    const TPrinterPaper b5 = printers.Papers(QStringLiteral("Trays"))[1];
    settings.PaperSize = b5.Id;
    settings.PaperKey = b5.Key;
    settings.PaperWidth = b5.Width;
    settings.PaperLength = b5.Length;
    const std::unique_ptr<QPrinter> printer = MakePrinter(QStringLiteral("Trays"), settings);
    ASSERT_TRUE(printer);
    // The title is what WaitForPrintedJob looks for below, so the two strings must match.
    printer->setDocName(QStringLiteral("b5-job"));
    {
        // The block ends the painter before the wait: a print job is complete only when its
        // painter has ended, and until then there is nothing to wait for.
        QPainter painter(printer.get());
        ASSERT_TRUE(painter.isActive());
        painter.fillRect(QRect(0, 0, 600, 600), Qt::black);
        // Starts the second sheet while the painter stays active, so the test can see that the
        // paper holds beyond the first page.
        printer->newPage();
        painter.fillRect(QRect(0, 0, 600, 600), Qt::black);
    }
    const QString pdf = WaitForPrintedJob(QStringLiteral("b5-job"));
    ASSERT_FALSE(pdf.isEmpty()) << "the job never landed";
    // 182 x 257 mm in points: 182 / 25.4 x 72 = 515.9 and 257 / 25.4 x 72 = 728.5.
    EXPECT_EQ(PdfPageSize(pdf, 1), QStringLiteral("516 x 729"));
    EXPECT_EQ(PdfPageSize(pdf, 2), QStringLiteral("516 x 729"));
}

// The file the user named holds the job only once the job is complete: an earlier file stays
// as it was until then, and a dropped job or one without a file leaves nothing.
TEST(QtPrinters, TheBuiltInPdfPrinterReplacesItsFileOnlyWithAFinishedJob)
{
    enum class TEnd { Finish, Abort };
    struct Case {
        const char* why;
        bool earlier;  // a file of that name exists before the job
        TEnd end;
        const char* after;  // "pdf", "earlier" or "none"
    };
    // The rows cross both ways to end a job with both states of the file before it.
    const Case cases[] = {
        {"a finished job writes the file", false, TEnd::Finish, "pdf"},
        {"a finished job replaces an earlier file", true, TEnd::Finish, "pdf"},
        {"a dropped job leaves the earlier file", true, TEnd::Abort, "earlier"},
        {"a dropped job writes nothing", false, TEnd::Abort, "none"},
    };
    TQtPrinters printers;
    const QString pdf = BuiltInPdfPrinterName();
    const TDeviceSettings settings = *printers.DefaultSettings(pdf);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh folder for each case, so that no file of an earlier row can stand in for a
        // result.
        QTemporaryDir dir;
        TPrintJobRequest request;
        request.Title = QStringLiteral("job");
        request.OutputFile = dir.filePath(QStringLiteral("out.pdf"));
        if (c.earlier) {
            // The block closes the file, and so writes it out, before the job starts.
            QFile file(request.OutputFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        std::unique_ptr<I_PrintJob> job = printers.StartJob(pdf, settings, request);
        ASSERT_TRUE(job);
        job->Painter().fillRect(QRect(0, 0, 600, 600), Qt::black);
        // A second page, so that the finished file must show 2 pages and not just exist.
        ASSERT_TRUE(job->NewPage());
        // Read in the middle of the job. A file that does not exist reads as empty, so one
        // comparison covers both the rows with an earlier file and those without.
        QFile before(request.OutputFile);
        EXPECT_EQ(before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray(), c.earlier ? "earlier" : "")
            << "nothing reaches the file while the job runs";
        if (c.end == TEnd::Finish)
            EXPECT_TRUE(job->Finish());
        else
            job->Abort();
        // The job is destroyed before the folder is looked at, so whatever its destructor does to
        // the files is included.
        job.reset();
        QFile after(request.OutputFile);
        const QByteArray bytes = after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray();
        const std::string expected = c.after;
        if (expected == "pdf")
            EXPECT_EQ(PdfPageCount(request.OutputFile), 2);
        else
            EXPECT_EQ(bytes, expected == "earlier" ? QByteArray("earlier") : QByteArray());
        // Hidden files are listed too, since a temporary file may have a dotted name. The content
        // is settled above; this only asks that nothing but out.pdf is there.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QFileInfo::exists(request.OutputFile)
                                                                             ? QStringList{QStringLiteral("out.pdf")}
                                                                             : QStringList())
            << "no spool file is left beside it";
    }
    TPrintJobRequest withoutFile;
    EXPECT_EQ(printers.StartJob(pdf, settings, withoutFile), nullptr) << "a job needs its file";
}

TEST(CanvasOnPrinter, DrawsOnAPrinterInItsResolution)
{
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
    {
        // The canvas lives in its own block, so it is gone before the file's size is read.
        TCanvas canvas(&printer);
        EXPECT_EQ(canvas.PixelsPerInchX(), printer.resolution());
        EXPECT_FALSE(canvas.SupportsRasterOps()) << "a PDF has no raster operations";
        canvas.Pen.Mode = pmXor; // draws as copy there
        canvas.Rectangle(0, 0, 100, 100);
        // At 96 dpi an A4 page is about 794 units wide and a Letter page 816, so more than 1000
        // shows the printer's units and not the screen's.
        EXPECT_GT(canvas.DeviceRect().Width(), 1000);
    }
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("p.pdf"))).size(), 0);
}

} // namespace
