// The printer control over the system's printers: the test run's own CUPS queues and the
// built-in PDF printer, a design's printer and settings kept in its side file and restored.

#include "document/SheetTestSupport.h"
#include "platform/MessageService.h"
#include "platform/printers/BuiltInPdfPrinter.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "support/PrintQueueSupport.h"

namespace {

class SystemPrintersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests that need the CUPS queues are skipped before anything shared is touched.
        if (!HasTestPrintQueues())
            SKIP_FOR_WANT_OF(NoTestPrintQueuesMessage());
        // The printer control and the platform printer outlive a single test, so both are cleared
        // here and again in TearDown; otherwise the printer or tray chosen by one test would still
        // be selected in the next.
        FreePrinterControl();
        PlatformPrinter().Reset();
        auto service = std::make_unique<TRecordingMessageService>();
        // The raw pointer is taken before the move, which leaves service empty; ownership goes to
        // SetMessageService, so messages must not be used once TearDown has replaced the service.
        messages = service.get();
        SetMessageService(std::move(service));
    }
    void TearDown() override
    {
        FreePrinterControl();
        PlatformPrinter().Reset();
        SetMessageService(nullptr);
    }
    AnsiString PathOf(const char* name) const { return ModelPath(files.filePath(QString::fromUtf8(name))); }

    TRecordingMessageService* messages = nullptr;
    QTemporaryDir files;
};

TEST_F(SystemPrintersTest, TheQueuesAndTheBuiltInPrinterWithTheFirstAsDefault)
{
    const TPrinterList& list = PrinterControl().GetPrinterList();
    const int pdf = list.IndexOf("PDF", "", "");
    const int trays = list.IndexOf("Trays", "Test Tray Printer", "");
    ASSERT_GE(pdf, 0);
    ASSERT_GE(trays, 0);
    // The built-in printer comes last in the list, and its name is compared in Shift-JIS, the form
    // in which the list holds it.
    EXPECT_EQ(list.GetDeviceName(list.Count() - 1), QStringToSjis(BuiltInPdfPrinterName()));
    EXPECT_EQ(list.GetLocation(trays), "3F");
    // CUPS names no default here: the first printer is the default, and printing works.
    EXPECT_EQ(PrinterControl().GetDefaultIndex(), 0);
    ASSERT_NE(CurrentPrinter(), nullptr);
    EXPECT_EQ(CurrentPrinter()->GetDeviceName(), list.GetDeviceName(0));
}

TEST_F(SystemPrintersTest, ADesignsPrinterAndSettingsSurviveTheSideFile)
{
    TPrinterControl& control = PrinterControl();
    control.SelectPrinter(control.GetPrinterList().IndexOf("Trays", "", ""));
    TCurrentPrinter& trays = *CurrentPrinter();
    ASSERT_TRUE(trays.SelectMatchingPaper({182, 257}, false)) << "JIS B5";
    TPrinterBins bins(trays.GetRecord());
    ASSERT_EQ(bins.Count(), 3);
    // Bins count from 0, so 2 is the last of the three; after the restore it must come back as
    // index 2 and reach the job as the "manual" source.
    bins.SelectBin(2);

    TPrintingInfo saved;
    saved.Used = true;
    saved.Copies = 2;
    saved.SetPrinterRecord(trays.GetRecord().Clone());
    // The path given is the design's own, .PMD, while the settings land beside it in design.PMI;
    // loading takes the .PMD path as well.
    saved.SaveToFile(PathOf("design.PMD"));
    const Bytes file = FileBytes(PathOf("design.PMI"));
    ASSERT_FALSE(file.empty());

    // Another printer is selected in between, so the checks below can pass only if
    // SelectStoredPrinter really brings Trays back.
    control.SelectPrinter(control.GetPrinterList().IndexOf("PDF", "", ""));
    TPrintingInfo reopened;
    reopened.LoadFromFile(PathOf("design.PMD"));
    ASSERT_TRUE(reopened.Used);
    reopened.SelectStoredPrinter();
    TCurrentPrinter& restored = *CurrentPrinter();
    EXPECT_EQ(restored.GetDeviceName(), "Trays");
    EXPECT_EQ(restored.GetPaperSize(), (TPoint{1820, 2570}));
    EXPECT_EQ(TPrinterBins(restored.GetRecord()).GetSelectedIndex(), 2);
    EXPECT_EQ(PlatformPrinter().Settings().SourceKeyword, "manual") << "the job takes the manual feed";
    // Saving the reloaded settings must give the same bytes, which shows that a load and save
    // round loses or reorders nothing.
    reopened.SaveToFile(PathOf("again.PMD"));
    EXPECT_EQ(FileBytes(PathOf("again.PMI")), file);

    // B5 at 600 dpi, 12 pt left and 30 pt top of it not printable.
    const TFloatRect area = restored.GetPrintableArea();
    EXPECT_NEAR(area.Left, 4.23, 0.01);
    EXPECT_NEAR(area.Top, 10.58, 0.01);
    // B5 is 182 mm, about 516 pt, wide; 36 pt of margins leave 480 pt, or 169.33 mm. With 12 pt of
    // them on the left, 24 pt fall on the right.
    EXPECT_NEAR(area.Right - area.Left, (516 - 36) * 25.4 / 72, 0.05);
    EXPECT_TRUE(messages->Shown.empty());
}

TEST_F(SystemPrintersTest, TheBuiltInPdfPrinterConfirmsItsPaper)
{
    TPrinterControl& control = PrinterControl();
    control.SelectPrinter(control.GetPrinterList().IndexOf(QStringToSjis(BuiltInPdfPrinterName()), "", ""));
    // The reply is queued before ConfirmPaper runs, since the question is asked and answered
    // inside that call.
    messages->Answers = {TMsgResult::Yes};
    EXPECT_TRUE(CurrentPrinter()->ConfirmPaper({210, 297}, false));
    EXPECT_EQ(SjisToUtf8(messages->Shown.at(0).Text), "印刷を開始します\r準備はよろしいですか？");
    EXPECT_EQ(CurrentPrinter()->GetResolution(), (TPoint{600, 600}));
    EXPECT_EQ(CurrentPrinter()->GetPrintableArea().Left, 0);
}

} // namespace
