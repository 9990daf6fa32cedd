// Whole jobs on the system's printers: a three-page design through the test run's CUPS PDF
// queue, and through the built-in PDF printer into a file.

#include "../BoxedSheet.h"
#include "SystemPrinterTest.h"
#include "foundation/StartupConstants.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "support/FileSizeLimit.h"
#include "support/PrintQueueSupport.h"

#include <QFileInfo>
#include <cups/cups.h>

namespace {

constexpr int kJobDpi = 100;

class PrintJobSystemTest : public TSystemPrinterTest {
protected:
    void SetUp() override
    {
        TSystemPrinterTest::SetUp();
        sheet = BoxedSheet();
    }
    std::shared_ptr<TPrintDocument> ThreePages()
    {
        auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
        settings.Count = 30;
        return std::make_shared<TPrintDocument>(TPrintDocumentSource{sheet.get(), &settings, 3});
    }
    // The three pages numbered, of which the page list chooses.
    std::shared_ptr<TPrintDocument> NumberedPages(int32_t copies, bool collate, const char* pageList)
    {
        auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
        settings.Count = 30;
        settings.Copies = copies;
        settings.Collate = collate;
        settings.PrintPageNumber = true;
        settings.PageList = pageList;
        const int32_t pages = settings.PageList.empty() ? 3 : settings.CountSelectedPages(*sheet, 30).Count;
        return std::make_shared<TPrintDocument>(TPrintDocumentSource{sheet.get(), &settings, pages});
    }
    // The page numbers the PDF shows ("2ページ"), page by page: "2,3,2,3,".
    static std::string PrintedPageNumbers(const QString& pdf)
    {
        std::string numbers;
        QStringList pages = PdfText(pdf).split(QChar('\f'));
        pages.removeLast(); // after the last page break
        for (const QString& page : pages)
            numbers += page.simplified().remove(QStringLiteral("ページ")).toStdString() + ",";
        return numbers;
    }
    static void ExpectThreePagesOfLabels(const QString& pdf)
    {
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(PdfPageCount(pdf), 3);
        const QImage first = RenderPdfPage(pdf, 1, kJobDpi);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(InkedLabels(first, kJobDpi), "0,1,2,3,4,5,6,7,8,9,10,11,");
        EXPECT_EQ(InkedLabels(RenderPdfPage(pdf, 3, kJobDpi), kJobDpi).size(), std::string("0,1,2,3,4,5,").size());
    }

    std::unique_ptr<TSheetObject> sheet;
    QTemporaryDir files;
};

TEST_F(PrintJobSystemTest, ADesignPrintsThroughTheCupsQueue)
{
    if (!HasTestPrintQueues())
        SKIP_FOR_WANT_OF(NoTestPrintQueuesMessage());
    Select(QStringLiteral("PDF"));
    TPrintCommander commander;
    ASSERT_EQ(commander.RunPrintJob(ThreePages()), 3);
    ExpectThreePagesOfLabels(WaitForPrintedJob(QueueFileTitle(SjisToQString(AppTitle))));
}

TEST_F(PrintJobSystemTest, TheBuiltInPrinterWritesTheJobIntoAFile)
{
    Select(BuiltInPdfPrinterName());
    TPrintCommander commander;
    commander.Printer().OutputFile = files.filePath(QStringLiteral("design.pdf"));
    ASSERT_EQ(commander.RunPrintJob(ThreePages()), 3);
    ExpectThreePagesOfLabels(commander.Printer().OutputFile);
}

// On a full disk the job is not delivered, and the message says why in the system's words.
// A file size limit stands in for the full disk (EFBIG where a full disk gives ENOSPC).
TEST_F(PrintJobSystemTest, TheBuiltInPrinterSaysWhyItsFileCouldNotBeWritten)
{
    Select(BuiltInPdfPrinterName());
    const QString target = files.filePath(QStringLiteral("full.pdf"));
    const auto print = [&] {
        TPrintCommander commander;
        commander.Printer().OutputFile = target;
        std::string result = std::to_string(commander.RunPrintJob(ThreePages()));
        for (const auto& shown : dynamic_cast<TRecordingMessageService&>(MessageService()).Shown)
            result += ":" + SjisToUtf8(shown.Text);
        return result;
    };
    ASSERT_EQ(print(), "3");
    const qint64 whole = QFileInfo(target).size();
    ASSERT_TRUE(QFile::remove(target));
    EXPECT_EQ(RunWithFileSizeLimit(whole / 2, print), "0:印刷データを送れませんでした（ファイルが大きすぎます）");
    EXPECT_FALSE(QFileInfo::exists(target));
}

// The built-in printer makes no copies of its own: the job writes every one, collated or
// not, of the pages chosen.
TEST_F(PrintJobSystemTest, TheBuiltInPrinterGetsEveryCopy)
{
    struct Case {
        int32_t copies;
        bool collate;
        const char* pageList;
        const char* printed;
    };
    const Case cases[] = {
        {1, false, "", "1,2,3,"},
        {3, false, "", "1,1,1,2,2,2,3,3,3,"},
        {3, true, "", "1,2,3,1,2,3,1,2,3,"},
        {2, false, "2-3", "2,2,3,3,"},
        {2, true, "2-3", "2,3,2,3,"},
    };
    Select(BuiltInPdfPrinterName());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.copies) + (c.collate ? " collated " : " uncollated ") + c.pageList);
        TPrintCommander commander;
        commander.Printer().OutputFile = files.filePath(QStringLiteral("copies.pdf"));
        const auto document = NumberedPages(c.copies, c.collate, c.pageList);
        ASSERT_EQ(commander.RunPrintJob(document), document->GetPageCount());
        EXPECT_EQ(PdfPageCount(commander.Printer().OutputFile), static_cast<int>(std::string(c.printed).size() / 2));
        EXPECT_EQ(PrintedPageNumbers(commander.Printer().OutputFile), c.printed);
    }
}

// The copies CUPS was asked for with the job that the queue wrote into pdf.
int QueuedJobCopies(const QString& pdf)
{
    const int id = QFileInfo(pdf).fileName().section(QChar('-'), 0, 0).toInt();
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t* copies = ippFindAttribute(response, "copies", IPP_TAG_INTEGER);
    const int result = copies ? ippGetInteger(copies, 0) : 1;
    ippDelete(response);
    return result;
}

// A queue makes uncollated copies itself and is asked for them once; collated copies the job
// writes, asking the queue for one.
TEST_F(PrintJobSystemTest, ACupsQueueIsAskedForTheCopiesOnce)
{
    if (!HasTestPrintQueues())
        SKIP_FOR_WANT_OF(NoTestPrintQueuesMessage());
    struct Case {
        bool collate;
        int queueCopies;
        int writtenPages;
    };
    const Case cases[] = {{false, 3, 3}, {true, 1, 9}};
    Select(QStringLiteral("PDF"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collate ? "collated" : "uncollated");
        const QStringList before = PrintedJobs();
        TPrintCommander commander;
        ASSERT_EQ(commander.RunPrintJob(NumberedPages(3, c.collate, "")), 3);
        const QString pdf = WaitForNewPrintedJob(before, QueueFileTitle(SjisToQString(AppTitle)));
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(QueuedJobCopies(pdf), c.queueCopies);
        // The queue's own copies are not in the file it writes.
        EXPECT_EQ(PdfPageCount(pdf), c.writtenPages);
    }
}

// The ids of the jobs under the program's title that the queue has taken, done or not.
std::vector<int> QueuedJobsOfTheProgram(const char* queue)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        if (QString::fromUtf8(jobs[i].title) == SjisToQString(AppTitle))
            ids.push_back(jobs[i].id);
    cupsFreeJobs(count, jobs);
    return ids;
}

// Cancelled at the second page and confirmed: the job stops there and the queue is never
// given it (a queue takes its jobs at once, so none can come later).
TEST_F(PrintJobSystemTest, ACancelledJobNeverReachesTheQueue)
{
    if (!HasTestPrintQueues())
        GTEST_SKIP() << NoTestPrintQueuesMessage();
    Select(QStringLiteral("PDF"));
    auto& messages = static_cast<TRecordingMessageService&>(MessageService());
    messages.Answers = {TMsgResult::Yes};
    const std::vector<int> before = QueuedJobsOfTheProgram("PDF");
    TPrintCommander commander;
    bool cancelled = false;
    int progressAfterCancel = 0;
    commander.OnPageProgress = [&](TPrintCommander& job, int32_t done, int32_t) {
        if (cancelled)
            ++progressAfterCancel;
        else if (done == 2)
            cancelled = job.QueryCancel();
    };
    EXPECT_EQ(commander.RunPrintJob(ThreePages()), 0);
    ASSERT_TRUE(cancelled);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text, Sjis("印刷を中止しますか?"));
    EXPECT_EQ(progressAfterCancel, 0) << "no page is drawn after the answer";
    EXPECT_EQ(QueuedJobsOfTheProgram("PDF"), before);
}

} // namespace
