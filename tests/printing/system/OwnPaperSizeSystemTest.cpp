// A postcard design (100 x 148 mm) on queues that list no postcard but take paper of any size:
// the A4-first "PDF" queue and the Letter-first "Sheets" one get the paper's own size
// (media=Custom.100x148mm) with the card on it, not the queue's first paper; a queue that
// takes no such size is named with the papers it has.

#include "../BoxedSheet.h"
#include "SystemPrinterTest.h"
#include "foundation/StartupConstants.h"
#include "printing/PrintCommander.h"
#include "printing/PrintDocument.h"
#include "printing/PrinterControl.h"
#include "printing/PrintingInfo.h"
#include "support/PrintQueueSupport.h"

#include <QFile>

namespace {

constexpr int kPostcardDpi = 100;

std::unique_ptr<TSheetObject> PostcardSheet()
{
    auto paper = MakeGridPaper(1, 1);
    paper->Size = TCoordPoint(10000, 14800);
    paper->Margin = TCoordPoint(0, 0);
    paper->LabelSize = TCoordPoint(10000, 14800);
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), TSheetLayout());
    sheet->FrontCards().GetItem(0)->AddObject(BlackBox(TCoordRect(1000, 1000, 3000, 3000)));
    return sheet;
}

class OwnPaperSizeSystemTest : public TSystemPrinterTest {};

TEST_F(OwnPaperSizeSystemTest, AQueueOfAnySizeGetsThePostcardsOwnSize)
{
    if (!HasTestPrintQueues())
        SKIP_FOR_WANT_OF(NoTestPrintQueuesMessage());
    auto& messages = dynamic_cast<TRecordingMessageService&>(MessageService());
    for (const char* queue : {"PDF", "Sheets"}) {
        SCOPED_TRACE(queue);
        Select(QString::fromLatin1(queue));
        auto sheet = PostcardSheet();
        ASSERT_TRUE(CurrentPrinter()->SelectMatchingPaper({100, 148}, false));
        PrinterControl().RestorePrinter(*CurrentPrinter()->GetRecord().Clone());
        messages.Shown.clear();
        messages.Answers = {TMsgResult::Yes};
        ASSERT_TRUE(CurrentPrinter()->ConfirmPaper({100, 148}, false));
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(SjisToUtf8(messages.Shown[0].Text), "印刷を開始します\r準備はよろしいですか？");

        auto& settings = dynamic_cast<TPrintingInfo&>(sheet->PrintingInfo());
        settings.Count = 1;
        const QStringList before = PrintedJobs();
        TPrintCommander commander;
        ASSERT_EQ(commander.RunPrintJob(std::make_shared<TPrintDocument>(TPrintDocumentSource{sheet.get(), &settings, 1})),
                  1);
        const QString pdf = WaitForNewPrintedJob(before, QueueFileTitle(SjisToQString(AppTitle)));
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(PdfPageSize(pdf), QStringLiteral("283 x 419")) << "100 x 148 mm, as CUPS rounds its points";
        QFile options(pdf + QStringLiteral(".options"));
        ASSERT_TRUE(options.open(QIODevice::ReadOnly));
        EXPECT_TRUE(options.readAll().contains("media=Custom.100x148mm"));
        // The card's box 10 to 30 mm in, on the card's own page.
        const QImage page = RenderPdfPage(pdf, 1, kPostcardDpi);
        EXPECT_TRUE(InkAtMM(page, 20, 20, kPostcardDpi));
        EXPECT_FALSE(InkAtMM(page, 40, 40, kPostcardDpi));
        // The cases that wait for any job of the program's title must not find this one.
        options.close();
        QFile::remove(options.fileName());
        QFile::remove(pdf);
    }
}

} // namespace
