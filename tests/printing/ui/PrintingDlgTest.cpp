// The progress window of a print job, offscreen: its texts, the job started only once the
// window shows, and cancelling from the button or by closing the window.

#include "../PrintJobTestSupport.h"
#include "printing/ui/PrintingDlg.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

TPrintingDlg* ShownDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<TPrintingDlg*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class PrintingDlgTest : public PrintJobTest {};

TEST_F(PrintingDlgTest, TheWindowShowsPagesCopiesAndProgressWhileTheJobRuns)
{
    TPrintingInfo settings;
    settings.Copies = 2;
    settings.Collate = true;
    auto document = std::make_shared<TLoggingDocument>(settings, 3);
    std::vector<std::string> seen;
    document->OnPage = [&](int32_t) {
        TPrintingDlg* dialog = ShownDialog();
        ASSERT_NE(dialog, nullptr) << "the job runs only once the window shows";
        seen.push_back(dialog->PaperPanel->text().toStdString() + " " + std::to_string(dialog->PaperGauge->value()));
        if (seen.size() == 1) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("印刷実行中"));
            EXPECT_EQ(dialog->NumberPagesLabel->text(), QStringLiteral("ページ数: 3"));
            EXPECT_EQ(dialog->NumberCopiesLabel->text(), QStringLiteral("　　部数: 2"));
            EXPECT_EQ(dialog->CancelBtn->text(), QStringLiteral("ｷｬﾝｾﾙ"));
            EXPECT_FALSE(dialog->BitmapGauge->isVisible()) << "no bitmap output";
        }
    };
    TPrintingDlgInterface printing;
    EXPECT_EQ(printing.Execute(document), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"1 / 6 0", "2 / 6 17", "3 / 6 33", "4 / 6 50", "5 / 6 67", "6 / 6 83"}));
    EXPECT_EQ(ShownDialog(), nullptr) << "closed after the job";
}

TEST_F(PrintingDlgTest, BitmapOutputShowsTheBandGauge)
{
    PrintAtDpi(30);
    TPrintingInfo settings;
    settings.SetBitmapPrinting(true);
    auto document = std::make_shared<TLoggingDocument>(settings, 2);
    bool visible = false;
    int bandPercent = -1;
    document->OnPage = [&](int32_t page) {
        visible = ShownDialog()->BitmapGauge->isVisible() && ShownDialog()->BitmapLabel->isVisible();
        if (page == 1)
            bandPercent = ShownDialog()->BitmapGauge->value();
    };
    TPrintingDlgInterface printing;
    EXPECT_EQ(printing.Execute(document), 2);
    EXPECT_TRUE(visible);
    EXPECT_EQ(ShownDialog(), nullptr);
    EXPECT_EQ(bandPercent, 100) << "the first page's bands were all sent";
}

TEST_F(PrintingDlgTest, TheCancelButtonReachesTheJob)
{
    TPrintingInfo settings;
    auto document = std::make_shared<TLoggingDocument>(settings, 5);
    messages->Answers = {TMsgResult::Yes};
    document->OnPage = [&](int32_t page) {
        if (page == 1)
            QMetaObject::invokeMethod(ShownDialog()->CancelBtn, &QPushButton::click, Qt::QueuedConnection);
    };
    TPrintingDlgInterface printing;
    EXPECT_EQ(printing.Execute(document), 0);
    EXPECT_EQ(ShownTexts(), "印刷を中止しますか?|") << "no error follows";
    EXPECT_EQ(document->Log, "F1F2");
    EXPECT_EQ(backend->JobLog, "BPA");
}

TEST_F(PrintingDlgTest, ClosingTheWindowAsksAndNoKeepsTheJobRunning)
{
    TPrintingInfo settings;
    auto document = std::make_shared<TLoggingDocument>(settings, 3);
    messages->Answers = {TMsgResult::No};
    document->OnPage = [&](int32_t page) {
        if (page == 0)
            QMetaObject::invokeMethod(ShownDialog(), &QWidget::close, Qt::QueuedConnection);
        if (page == 2)
            EXPECT_NE(ShownDialog(), nullptr) << "still open";
    };
    TPrintingDlgInterface printing;
    EXPECT_EQ(printing.Execute(document), 3);
    EXPECT_EQ(ShownTexts(), "印刷を中止しますか?|");
    EXPECT_EQ(backend->JobLog, "BPPE");
}

TEST_F(PrintingDlgTest, AGivenCommanderClassRunsTheJob)
{
    struct TCountingCommander : TPrintCommander {
        explicit TCountingCommander(int& made) { ++made; }
    };
    int made = 0;
    TPrintingDlgInterface printing;
    printing.CommanderClass = [&] { return std::make_unique<TCountingCommander>(made); };
    TPrintingInfo settings;
    EXPECT_EQ(printing.Execute(std::make_shared<TLoggingDocument>(settings, 1)), 1);
    EXPECT_EQ(made, 1);
}

} // namespace
