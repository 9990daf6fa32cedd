// Whole jobs on the system's printers: a three-page design through the test run's CUPS PDF
// queue, and through the built-in PDF printer into a file.

#include "../BoxedSheet.h"
#include "foundation/StartupConstants.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "support/PrintQueueSupport.h"

namespace {

constexpr int kDpi = 100;

class PrintJobSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreePrinterControl();
        PlatformPrinter().Reset();
        SetMessageService(std::make_unique<TRecordingMessageService>());
        sheet = BoxedSheet();
    }
    void TearDown() override
    {
        FreePrinterControl();
        PlatformPrinter().Reset();
        SetMessageService(nullptr);
    }
    void Select(const QString& printer)
    {
        TPrinterControl& control = PrinterControl();
        control.SelectPrinter(control.GetPrinterList().IndexOf(QStringToSjis(printer), "", ""));
        ASSERT_EQ(CurrentPrinter()->GetDeviceName(), QStringToSjis(printer));
    }
    std::shared_ptr<TPrintDocument> ThreePages()
    {
        auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
        settings.Count = 30;
        return std::make_shared<TPrintDocument>(TPrintDocumentSource{sheet.get(), &settings, 3});
    }
    static void ExpectThreePagesOfLabels(const QString& pdf)
    {
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(PdfPageCount(pdf), 3);
        const QImage first = RenderPdfPage(pdf, 1, kDpi);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(InkedLabels(first, kDpi), "0,1,2,3,4,5,6,7,8,9,10,11,");
        EXPECT_EQ(InkedLabels(RenderPdfPage(pdf, 3, kDpi), kDpi).size(), std::string("0,1,2,3,4,5,").size());
    }

    std::unique_ptr<TSheetObject> sheet;
    QTemporaryDir files;
};

TEST_F(PrintJobSystemTest, ADesignPrintsThroughTheCupsQueue)
{
    if (!HasTestPrintQueues())
        GTEST_SKIP() << NoTestPrintQueuesMessage();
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

} // namespace
