// "テスト印刷" of the grid paper editor through the test run's CUPS PDF queue: the printer
// confirms the paper, and the label outlines of a 2 x 5 sheet arrive as one A4 page.

#include "platform/MessageService.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/ui/FixedPaperDlg.h"
#include "platform/printers/QtPrinters.h"
#include "printing/PrinterControl.h"
#include "support/PixelSupport.h"
#include "support/PrintQueueSupport.h"

#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

constexpr int kDpi = 100;

class PaperTestPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPrinterBackend(std::make_unique<TQtPrinters>());
        FreePrinterControl();
        PlatformPrinter().Reset();
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
    }
    void TearDown() override
    {
        SetModalHandler({});
        FreePrinterControl();
        SetPrinterBackend(nullptr);
        PlatformPrinter().Reset();
        SetMessageService(nullptr);
    }
    TRecordingMessageService* messages = nullptr;
};

void RemoveJobs(const QString& title)
{
    QDir dir(qEnvironmentVariable("RM_TEST_PRINT_DIR"));
    for (const QString& name : dir.entryList({QStringLiteral("*-") + title + QStringLiteral(".pdf")}, QDir::Files))
        dir.remove(name);
}

TEST_F(PaperTestPrint, ATwoByFiveSheetPrintsItsLabelsOnOneA4Page)
{
    if (!HasTestPrintQueues())
        SKIP_FOR_WANT_OF(NoTestPrintQueuesMessage());
    TPrinterControl& control = PrinterControl();
    control.SelectPrinter(control.GetPrinterList().IndexOf("PDF", "", ""));
    ASSERT_EQ(CurrentPrinter()->GetDeviceName(), "PDF");
    const QString title = QueueFileTitle(QStringLiteral("用紙印刷テスト"));
    RemoveJobs(title);

    TFixedPaperType paper;
    paper.Size = TCoordPoint(21000, 29700);
    paper.Columns = 2;
    paper.Rows = 5;
    paper.Margin = TCoordPoint(1864, 2150);
    paper.LabelSize = TCoordPoint(8636, 5080);
    SetModalHandler([](QDialog& dialog) {
        auto& editor = dynamic_cast<TFixedPaperDlg&>(dialog);
        ASSERT_TRUE(editor.TestPrintButton()->isEnabled());
        editor.TestPrintButton()->click();
        editor.CancelButton()->click();
    });
    TFixedPaperDlg editor;
    EXPECT_FALSE(editor.Edit(paper, "G/A4 10", false));
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), "印刷を開始します\r準備はよろしいですか？") << "the paper fits the printer's";

    const QString pdf = WaitForPrintedJob(title);
    ASSERT_FALSE(pdf.isEmpty());
    EXPECT_EQ(PdfPageCount(pdf), 1);
    EXPECT_EQ(PdfPageSize(pdf), QStringLiteral("595 x 842"));
    const QImage page = RenderPdfPage(pdf, 1, kDpi);
    ASSERT_FALSE(page.isNull());
    SaveTestPicture(page, QStringLiteral("paper-test-sheet"));
    // The first label's left edge at 18.64 mm, the second column's right edge at 191.36 mm,
    // the fifth row's bottom edge at 275.5 mm; the middle of a label stays white.
    // The page's picture is stored compressed: white comes back nearly white.
    const auto dark = [&](float x, float y) {
        const int px = qRound(x * kDpi / 25.4f), py = qRound(y * kDpi / 25.4f);
        return page.rect().contains(px, py) && qGray(page.pixel(px, py)) < 160;
    };
    const auto darkNear = [&](float x, float y) {
        for (float d = -0.8f; d <= 0.8f; d += 0.2f)
            if (dark(x + d, y) || dark(x, y + d))
                return true;
        return false;
    };
    EXPECT_TRUE(darkNear(18.64f, 40));
    EXPECT_TRUE(darkNear(191.36f, 40));
    EXPECT_TRUE(darkNear(60, 275.5f));
    EXPECT_FALSE(darkNear(60, 47)) << "inside a label";
    EXPECT_FALSE(darkNear(105, 285)) << "below the last row";
    RemoveJobs(title);
}

} // namespace
