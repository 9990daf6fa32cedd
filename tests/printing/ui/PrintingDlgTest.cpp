// The progress window of a print job, offscreen: its texts, the job started only once the
// window shows, and cancelling from the button or by closing the window.

#include "../PrintJobTestSupport.h"
#include "SaveDialogScript.h"
#include "foundation/LBLEnviron.h"
#include "platform/Registry.h"
#include "platform/TempConfigHome.h"
#include "printing/ui/PrintingDlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Execute hands out no pointer to its window, so the tests look for it among the top-level
// widgets. A hidden window does not count: the result is null until the window shows and again
// once it has closed, so the same call also proves that the window is gone after a job. The page
// callbacks below use the result while a job is running.
TPrintingDlg* ShownDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<TPrintingDlg*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

class PrintingDlgTest : public PrintJobTest {};

// A printer that writes each job into a file the user names, as the built-in PDF printer does.
class PrintToFileTest : public PrintingDlgTest {
protected:
    void SetUp() override
    {
        PrintingDlgTest::SetUp();
        TFakePrinter printer = FakePrinter(QStringLiteral("File"));
        // This flag makes a job ask for a file first; a printer without it prints straight away,
        // as APrinterOfTheSystemAsksForNoFile checks.
        printer.Entry.WritesFile = true;
        Install({printer});
    }
    // A one-page job through the window, the file chooser played by the script.
    int32_t PrintOnePage(const QString& title = QStringLiteral("宛名"))
    {
        // Kept in a member so that a test can still read the document's Log after Execute has
        // returned.
        document = std::make_shared<TLoggingDocument>(settings, 1);
        TPrintingDlgInterface printing;
        printing.FileTitle = title;
        return printing.Execute(document);
    }
    QString File(const QString& name) const { return files.filePath(name); }
    // A file that cannot be opened reads as empty, so a PDF that was never written fails the %PDF
    // check instead of stopping the test.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TempConfigHome settingsHome;
    TPrintingInfo settings;
    std::shared_ptr<TLoggingDocument> document;
};

TEST_F(PrintToFileTest, TheFileIsAskedForFirstAndCancelPrintsNothing)
{
    // Without answers the first file dialog is noted and then cancelled, which makes Execute
    // return 0.
    TSaveDialogScript script;
    EXPECT_EQ(PrintOnePage(), 0);
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Title, QStringLiteral("印刷結果を名前を付けて保存"));
    EXPECT_EQ(script.Shown[0].Filters, (QStringList{QStringLiteral("PDFﾌｧｲﾙ (*.PDF *.pdf)"), QStringLiteral("すべてのﾌｧｲﾙ (*)")}));
    EXPECT_EQ(script.Shown[0].Proposed, QStringLiteral("宛名.pdf")) << "named after the design";
    EXPECT_TRUE(QFileInfo(script.Shown[0].Folder).isDir()) << "nothing kept yet: the documents or the home folder";
    EXPECT_EQ(document->Log, "") << "no page recorded";
    EXPECT_EQ(backend->JobLog, "") << "no job begun";
    EXPECT_EQ(ShownTexts(), "") << "and nothing shown";
}

TEST_F(PrintToFileTest, TheChosenFileGetsTheJobAndTheExtension)
{
    // The name is typed without an extension; both the job's request and the file on disk must
    // then carry the completed name.
    TSaveDialogScript script({File(QStringLiteral("宛名ラベル"))});
    EXPECT_EQ(PrintOnePage(), 1) << ShownTexts();
    const QString pdf = File(QStringLiteral("宛名ラベル.pdf"));
    ASSERT_EQ(backend->Jobs.size(), 1u);
    EXPECT_EQ(backend->Jobs[0].Request.OutputFile, pdf);
    EXPECT_TRUE(Read(pdf).startsWith("%PDF"));
    EXPECT_EQ(ShownTexts(), "") << "no question for a new file";
}

TEST_F(PrintToFileTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    // The result is what Execute returns: 1 for the one printed page, 0 for a job given up in the
    // file dialog.
    struct Case {
        const char* why;
        QStringList answers;  // file dialogs in turn
        std::vector<TMsgResult> replace;
        int32_t result;
        int dialogs;
        const char* oldFileAfter;  // "kept" or "replaced"
    };
    const QString existing = File(QStringLiteral("old.pdf"));
    const QString other = File(QStringLiteral("new.pdf"));
    // In the last case the first dialog gets old.pdf, the question is answered with Cancel, the
    // second dialog gets new.pdf and the page is printed there, so old.pdf keeps its content. In
    // the case before it the script has no second answer, so the second dialog is cancelled and
    // nothing is printed.
    const Case cases[] = {
        {"yes replaces it", {existing}, {TMsgResult::Yes}, 1, 1, "replaced"},
        {"cancel brings the dialog back, which may be cancelled", {existing}, {TMsgResult::Cancel}, 0, 2, "kept"},
        {"cancel brings the dialog back for another name", {existing, other}, {TMsgResult::Cancel}, 1, 2, "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A leftover new.pdf would bring a second overwrite question, while exactly one is
        // expected below.
        QFile::remove(other);
        {
            // Written afresh for each case, because the first one replaces it. The block closes
            // the file, so its content is on disk before the job looks at it.
            QFile file(existing);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the user's own");
        }
        // All cases run in one fixture, so questions noted for an earlier case would otherwise be
        // counted again here.
        messages->Shown.clear();
        messages->Answers = c.replace;
        TSaveDialogScript script(c.answers);
        EXPECT_EQ(PrintOnePage(), c.result);
        EXPECT_EQ(static_cast<int>(script.Shown.size()), c.dialogs);
        EXPECT_EQ(ShownTexts(), "既存のﾌｧｲﾙに上書きしてよろしいですか?|");
        EXPECT_EQ(messages->Shown[0].Buttons, TMsgButtons::YesCancel);
        // Only a case with two dialogs has a second entry to look at.
        if (c.dialogs > 1)
            EXPECT_EQ(script.Shown[1].Proposed, QStringLiteral("old.pdf")) << "the name chosen before";
        // Compares two yes/no values: the old content must be there exactly when the case says
        // "kept", so one line covers both outcomes.
        EXPECT_EQ(Read(existing) == "the user's own", std::string(c.oldFileAfter) == "kept");
    }
}

TEST_F(PrintToFileTest, TheSettingsKeepTheFolderOfTheLastFile)
{
    QDir(files.path()).mkdir(QStringLiteral("jobs"));
    const QString folder = File(QStringLiteral("jobs"));
    {
        // The block ends this script, and with it its modal handler, before the second script
        // installs its own.
        TSaveDialogScript script({folder + QStringLiteral("/first.pdf")});
        ASSERT_EQ(PrintOnePage(), 1);
    }
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(LBLBaseKey() + "\\Settings", false));
    EXPECT_EQ(SjisToQString(registry.ReadString("PrintFileFolder")), folder);
    // This script has no answers: the second job is cancelled, and only the folder and name its
    // dialog opened with matter.
    TSaveDialogScript script;
    PrintOnePage(QString());
    ASSERT_EQ(script.Shown.size(), 1u);
    EXPECT_EQ(script.Shown[0].Folder, folder) << "the next job starts there";
    EXPECT_EQ(script.Shown[0].Proposed, QStringLiteral("印刷.pdf")) << "a job without a title";
}

TEST_F(PrintingDlgTest, APrinterOfTheSystemAsksForNoFile)
{
    TSaveDialogScript script;
    TPrintingInfo settings;
    TPrintingDlgInterface printing;
    EXPECT_EQ(printing.Execute(std::make_shared<TLoggingDocument>(settings, 1)), 1);
    EXPECT_TRUE(script.Shown.empty());
    ASSERT_EQ(backend->Jobs.size(), 1u);
    EXPECT_TRUE(backend->Jobs[0].Request.OutputFile.isEmpty());
}

TEST_F(PrintingDlgTest, TheWindowShowsPagesCopiesAndProgressWhileTheJobRuns)
{
    TPrintingInfo settings;
    settings.Copies = 2;
    settings.Collate = true;
    auto document = std::make_shared<TLoggingDocument>(settings, 3);
    std::vector<std::string> seen;
    // Called for each page as it is recorded, copies included, while Execute is still running;
    // this is the moment to look at the window.
    document->OnPage = [&](int32_t) {
        TPrintingDlg* dialog = ShownDialog();
        ASSERT_NE(dialog, nullptr) << "the job runs only once the window shows";
        seen.push_back(dialog->PaperPanel->text().toStdString() + " " + std::to_string(dialog->PaperGauge->value()));
        // These texts stay the same for the whole job, so the first page is enough to check them.
        if (seen.size() == 1) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("印刷実行中"));
            EXPECT_EQ(dialog->NumberPagesLabel->text(), QStringLiteral("ページ数: 3"));
            EXPECT_EQ(dialog->NumberCopiesLabel->text(), QStringLiteral("　　部数: 2"));
            EXPECT_EQ(dialog->CancelBtn->text(), QStringLiteral("ｷｬﾝｾﾙ"));
            EXPECT_FALSE(dialog->BitmapGauge->isVisible()) << "no bitmap output";
        }
    };
    TPrintingDlgInterface printing;
    // Execute counts the document's pages once: 3, although the two copies make six pages in the
    // window.
    EXPECT_EQ(printing.Execute(document), 3);
    // The text names the page being recorded, while the gauge counts the pages already finished.
    // On the second of 3 x 2 = 6 pages one is done, so 100 / 6 = 16.7 shows as 17; on the last,
    // five are done and 83.3 shows as 83.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 / 6 0", "2 / 6 17", "3 / 6 33", "4 / 6 50", "5 / 6 67", "6 / 6 83"}));
    EXPECT_EQ(ShownDialog(), nullptr) << "closed after the job";
}

// The gauge's value at each of its repaints.
class TGaugePaints : public QObject {
public:
    QProgressBar* Gauge = nullptr;
    std::vector<int> Values;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter runs before the gauge handles the event, so the value noted is the one this
        // repaint is about to draw.
        if (watched == Gauge && event->type() == QEvent::Paint)
            Values.push_back(Gauge->value());
        // Returning true would swallow the event and the gauge would never be painted.
        return false;
    }
};

// However fast the pages go, the window repaints its progress a few times a second, and its
// last repaint shows the end.
TEST_F(PrintingDlgTest, TheProgressRepaintsAFewTimesASecondAndShowsItsEnd)
{
    constexpr int32_t kPages = 60;
    TPrintingInfo settings;
    auto document = std::make_shared<TLoggingDocument>(settings, kPages);
    TGaugePaints paints;
    QElapsedTimer running;
    // The gauge can first be reached when page 0 is recorded, so the filter is installed and the
    // clock started there; later pages have nothing to add.
    document->OnPage = [&](int32_t page) {
        if (page != 0)
            return;
        paints.Gauge = ShownDialog()->PaperGauge;
        paints.Gauge->installEventFilter(&paints);
        running.start();
    };
    TPrintingDlgInterface printing;
    EXPECT_EQ(printing.Execute(document), kPages);
    const qint64 elapsed = running.elapsed();
    ASSERT_FALSE(paints.Values.empty());
    EXPECT_EQ(paints.Values.back(), 100) << "the end is shown";
    // The first report, the last, and one each interval between.
    EXPECT_LE(static_cast<qint64>(paints.Values.size()), 3 + elapsed / TProgressPacer::IntervalMs)
        << paints.Values.size() << " repaints in " << elapsed << " ms";
}

TEST_F(PrintingDlgTest, BitmapOutputShowsTheBandGauge)
{
    // A page bitmap grows with the square of the resolution, so a low one keeps this test quick.
    PrintAtDpi(30);
    TPrintingInfo settings;
    settings.SetBitmapPrinting(true);
    auto document = std::make_shared<TLoggingDocument>(settings, 2);
    bool visible = false;
    // A value no gauge shows, so a callback that never reached page 1 cannot pass for a reading.
    int bandPercent = -1;
    document->OnPage = [&](int32_t page) {
        visible = ShownDialog()->BitmapGauge->isVisible() && ShownDialog()->BitmapLabel->isVisible();
        // When the second page is recorded the gauge still stands where the first page left it.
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
        // Queued, so the click is handled by the event loop after this callback returns, as a real
        // one would be, and not in the middle of recording a page.
        if (page == 1)
            QMetaObject::invokeMethod(ShownDialog()->CancelBtn, &QPushButton::click, Qt::QueuedConnection);
    };
    TPrintingDlgInterface printing;
    // A cancelled job returns 0, even though two pages were already recorded.
    EXPECT_EQ(printing.Execute(document), 0);
    EXPECT_EQ(ShownTexts(), "印刷を中止しますか?|") << "no error follows";
    EXPECT_EQ(document->Log, "F1F2");
    // The job that runs to its end in the next test leaves BPPE for three pages, one P between
    // each two. Here two pages give one P, and A stands in place of the closing E.
    EXPECT_EQ(backend->JobLog, "BPA");
}

TEST_F(PrintingDlgTest, ClosingTheWindowAsksAndNoKeepsTheJobRunning)
{
    TPrintingInfo settings;
    auto document = std::make_shared<TLoggingDocument>(settings, 3);
    messages->Answers = {TMsgResult::No};
    document->OnPage = [&](int32_t page) {
        // Closing is asked for on the first page, so two more pages remain to show that the job
        // goes on after the answer No.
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
    // Counts its constructions through a reference, because the commander belongs to the job and
    // is out of the test's reach.
    struct TCountingCommander : TPrintCommander {
        explicit TCountingCommander(int& made) { ++made; }
    };
    int made = 0;
    TPrintingDlgInterface printing;
    // A factory and not an instance: the job makes its commander itself, and the count proves it
    // does so exactly once.
    printing.CommanderClass = [&] { return std::make_unique<TCountingCommander>(made); };
    TPrintingInfo settings;
    EXPECT_EQ(printing.Execute(std::make_shared<TLoggingDocument>(settings, 1)), 1);
    EXPECT_EQ(made, 1);
}

} // namespace
