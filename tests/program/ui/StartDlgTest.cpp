// The start dialog of a start without files, its recent-files pop-up over the image library's
// grid of recent designs, its information page, and the about box, offscreen.

#include "app/AppTestSupport.h"

#include "app/StartupSetup.h"
#include "app/ui/AboutBox.h"
#include "app/ui/InfoPageView.h"
#include "app/ui/StartDlg.h"
#include "app/ui/ThumbnailGrid.h"
#include "app/ui/V3SystemState.h"
#include "document/SheetObject.h"
#include "foundation/Environ.h"
#include "foundation/FileHistory.h"
#include "foundation/LBLEnviron.h"
#include "foundation/PathUtils.h"
#include "foundation/ui/ModalDialog.h"
#include "images/ui/ThumbDrawGrid.h"
#include "paper/EnvPaperExt.h"
#include "paper/WebLinkManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QDir>
#include <QTimeZone>
#include <QLabel>
#include <QPushButton>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Each test gets its own home folder, message recorder and main control. Members are destroyed in
// reverse order, so the home folder outlives the main control whose designs lie in it.
class StartDlgTest : public ::testing::Test {
protected:
    void SetUp() override { AppEnviron = std::make_unique<TLBLEnviron>(); }
    void TearDown() override
    {
        // The handler and the NewSheet hook capture locals of the test body by reference, so
        // neither may stay set once the test has returned. The sheets are closed while AppEnviron
        // still exists.
        SetModalHandler({});
        CloseHistoryPopup();
        QApplication::processEvents();
        DocumentDialogs() = {};
        main.OpenSheetList()->CloseAll(true);
        AppEnviron.reset();
    }
    QString SaveDesign(const QString& name)
    {
        // Saves a design of 2 x 6 labels on an A4 page, in hundredths of a millimetre: the labels
        // take 2 x 8640 = 17280 of 21000 across and 6 x 4230 = 25380 of 29700 down. The sheet
        // object is gone on return and the file stays.
        const QString path = home.Path() + QLatin1Char('/') + name;
        std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
        auto paper = std::make_unique<TFixedPaperType>();
        paper->Size = TCoordPoint(21000, 29700);
        paper->LabelSize = TCoordPoint(8640, 4230);
        paper->Columns = 2;
        paper->Rows = 6;
        sheet->NewType(std::move(paper), {});
        EXPECT_TRUE(sheet->SaveAs(QStringToSjis(path)));
        return path;
    }
    // Clicks the recent design of the pop-up's first cell.
    void ClickFirstRecentDesign()
    {
        THistoryFilePopup* popup = CurrentHistoryPopup();
        // A failed ASSERT leaves this helper alone. The calling handler goes on with its next
        // line.
        ASSERT_NE(popup, nullptr);
        auto* grid = popup->findChild<TThumbDrawGrid*>();
        ASSERT_NE(grid, nullptr);
        const TRect cell = grid->CellRect(0, 0);
        // Ten pixels inside the cell's corner, clear of its border.
        const QPoint at(cell.Left + 10, cell.Top + 10);
        QWidget* view = grid->viewport();
        // A whole click as Qt reports it: the move has no button, the press has the left one both
        // as its cause and as held, the release has it as its cause but no longer as held. The
        // events go to the viewport, where a scroll area takes its mouse input, and sendEvent
        // handles each before the next.
        for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        }
    }

    TTempHome home;
    TRecordedMessages messages;
    TTestMainControl main;
};

TEST_F(StartDlgTest, TheButtonsComeOnOnceFilledAndTheHistoryButtonOnlyWithRecentDesigns)
{
    TStartDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ペルマロ３"));
    // The dialog is built with its buttons off. EnableButtons and PrepareStartPage have to run
    // before the states checked below hold.
    for (QPushButton* button : {dialog.NewBtn(), dialog.OpenFileAsBtn(), dialog.HistoryBtn(), dialog.ExitBtn()})
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    dialog.EnableButtons();
    PrepareStartPage(dialog);
    EXPECT_TRUE(dialog.NewBtn()->isEnabled());
    EXPECT_TRUE(dialog.ExitBtn()->isEnabled());
    EXPECT_FALSE(dialog.HistoryBtn()->isEnabled()) << "no recent designs";
    EXPECT_FALSE(dialog.WebBrowser()->isEnabled()) << "no index.html";
    EXPECT_EQ(dialog.ExitBtn()->text(), QStringLiteral("終　了"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("VersionLabel"))->text(),
              QStringLiteral("Version 2.00 Release 05.03"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("お知らせ"));
    // The history button follows the list as it was when the page was prepared, so the page is
    // prepared again after the list has grown.
    AddFileHistory(QStringToSjis(SaveDesign(QStringLiteral("a.PMD"))));
    PrepareStartPage(dialog);
    EXPECT_TRUE(dialog.HistoryBtn()->isEnabled());
}

TEST_F(StartDlgTest, ARecentDesignOpensFromThePopupAndTheWindowFadesIn)
{
    const QString a = SaveDesign(QStringLiteral("a.PMD"));
    const QString b = SaveDesign(QStringLiteral("b.PMD"));
    AddFileHistory(QStringToSjis(a));
    AddFileHistory(QStringToSjis(b));  // the most recent: the first cell
    QApplication::processEvents();
    int newSheets = 0;
    DocumentDialogs().NewSheet = [&] {
        ++newSheets;
        // A null sheet is the answer of a cancelled paper dialog. The counter shows that New did
        // ask.
        return std::unique_ptr<TSheetObject>();  // the paper dialog cancelled
    };
    // The handler plays the user while RunStartDialog has the dialog up, and its last click opens
    // the design that ends the dialog. The reference cast throws if another dialog comes up
    // instead.
    SetModalHandler([&](QDialog& dialog) {
        auto& start = dynamic_cast<TStartDlg&>(dialog);
        QApplication::processEvents();
        start.HistoryBtn()->click();
        THistoryFilePopup* popup = CurrentHistoryPopup();
        // ASSERT returns from the lambda only, so the checks after RunStartDialog still run.
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->parentWidget(), &start);
        const QPoint corner = start.HistoryBtn()->mapTo(&start, QPoint(start.HistoryBtn()->width(), start.HistoryBtn()->height()));
        // QRect counts its right edge inclusively: a pop-up at x 100 that is 200 wide has its
        // topRight at 299. The added pixel makes it 300, comparable with the corner, which is
        // reckoned from the button's full width and height.
        EXPECT_EQ(popup->geometry().topRight() + QPoint(1, 0), corner) << "its top-right corner at the button's";
        EXPECT_TRUE(TextsFit(start));
        SaveScreenshot(start, QStringLiteral("StartDlg-popup"));
        start.HistoryBtn()->click();
        EXPECT_EQ(CurrentHistoryPopup(), nullptr) << "a second click closes it";
        start.HistoryBtn()->click();
        ASSERT_NE(CurrentHistoryPopup(), nullptr);
        start.NewBtn()->click();
        EXPECT_EQ(CurrentHistoryPopup(), nullptr) << "New closes it first";
        EXPECT_EQ(newSheets, 1);
        EXPECT_TRUE(start.isVisible()) << "no paper chosen: the dialog stays";
        start.HistoryBtn()->click();
        // Lets the reopened pop-up lay out its grid before the click asks for the first cell's
        // place.
        QApplication::processEvents();
        ClickFirstRecentDesign();
    });
    EXPECT_TRUE(RunStartDialog());
    // An ASSERT, since the next line reads the current sheet.
    ASSERT_EQ(main.OpenSheetList()->Count(), 1);
    EXPECT_EQ(SjisToQString(main.GetCurrentSheet()->FileName), b);
    // Seven steps of 20 up to 140, then eight times 255, fully opaque: 15 values. Comparing the
    // whole vector fixes their number as well as their order.
    EXPECT_EQ(main.Alphas, (std::vector<int>{20, 40, 60, 80, 100, 120, 140, 255, 255, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(main.Count("opaque"), 1);
}

TEST_F(StartDlgTest, ARecentDesignThatFailsKeepsTheDialogAndExitAnswersFalse)
{
    // Saved as a good design first and overwritten after it has entered the history, so the entry
    // is an ordinary one and the failure comes at the opening.
    const QString broken = SaveDesign(QStringLiteral("broken.PMD"));
    AddFileHistory(QStringToSjis(broken));
    QApplication::processEvents();
    {
        // The inner block closes the file, which writes out the buffered text before the dialog
        // tries to open it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no design any more");
    }
    bool stayed = false;
    SetModalHandler([&](QDialog& dialog) {
        auto& start = dynamic_cast<TStartDlg&>(dialog);
        start.HistoryBtn()->click();
        QApplication::processEvents();
        ClickFirstRecentDesign();
        // Noted before Exit is clicked, because the dialog's state after that click no longer
        // tells whether the failed opening had closed it.
        stayed = start.isVisible() && start.result() != QDialog::Accepted;
        start.ExitBtn()->click();
    });
    EXPECT_FALSE(RunStartDialog());
    EXPECT_TRUE(stayed);
    EXPECT_EQ(main.OpenSheetList()->Count(), 0);
    EXPECT_FALSE(messages.Texts().empty()) << "the failed open says so";
    EXPECT_TRUE(main.Alphas.empty());
}

TEST_F(StartDlgTest, TheInformationPageShowsOnlyFilesOfItsFolder)
{
    // Listens on this machine and records what it is asked, so a fetch of the page's remote
    // picture would show up in Requests.
    TLoopbackHttpServer server;
    const QString folder = SjisToQString(PathCombine(UserDataRoot(), "vrinfo"));
    QDir().mkpath(folder);
    QImage dot(4, 4, QImage::Format_RGB32);
    dot.fill(Qt::red);
    ASSERT_TRUE(dot.save(folder + QStringLiteral("/dot.png")));
    // A real picture outside the page's folder. As the file exists, its absence cannot be why
    // ShowPage refuses it below.
    ASSERT_TRUE(dot.save(home.Path() + QStringLiteral("/Documents/secret.png")));
    QFile page(folder + QStringLiteral("/index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(QStringLiteral("<html><body><p>お知らせです</p><img src=\"dot.png\"><img src=\"../../secret.png\">"
                              "<img src=\"http://127.0.0.1:%1/remote.png\"></body></html>")
                   .arg(server.Port())
                   .toUtf8());
    page.close();
    TStartDlg dialog;
    dialog.EnableButtons();
    PrepareStartPage(dialog);
    dialog.show();
    QApplication::processEvents();
    TInfoPageView* view = dialog.WebBrowser();
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("お知らせです")));
    QTextDocument* document = view->document();
    // The names are resolved against the page's own address, as the links in its text are:
    // "dot.png" becomes the file beside index.html.
    const QUrl base = view->source();
    const auto loaded = [&](const char* name) {
        const QVariant resource =
            document->resource(QTextDocument::ImageResource, base.resolved(QUrl(QString::fromLatin1(name))));
        // A resource may come as an image or as raw bytes, and either counts as loaded. An invalid
        // variant gives a null image and an empty array, hence false.
        return !resource.value<QImage>().isNull() || !resource.toByteArray().isEmpty();
    };
    EXPECT_TRUE(loaded("dot.png"));
    EXPECT_FALSE(loaded("../../secret.png"));
    EXPECT_FALSE(view->ShowPage(home.Path() + QStringLiteral("/Documents/secret.png")));
    // Gives a request still waiting in the event loop the chance to go out before the server's
    // list is found empty.
    QApplication::processEvents();
    EXPECT_TRUE(server.Requests.empty()) << "nothing is fetched from outside";
    EXPECT_TRUE(TextsFit(dialog));
    SaveScreenshot(dialog, QStringLiteral("StartDlg"));
}

TEST_F(StartDlgTest, TheFirstStartShipsTheInformationPageAndTheDialogShowsIt)
{
    // The first-run check takes its files from the program data folder named here, not from an
    // installed copy.
    home.Set("PERMARO3_DATA_DIR", QStringLiteral(RM_PROGRAM_DATA));
    // Cleared so that the outcome does not hang on the desktop session the tests run in.
    for (const char* variable : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "XDG_DATA_DIRS"})
        home.Set(variable, {});
    // Has to come before PrepareStartPage: it puts the page in place that the dialog then loads.
    RunFirstRunCheck(nullptr);
    TStartDlg dialog;
    dialog.EnableButtons();
    PrepareStartPage(dialog);
    dialog.show();
    QApplication::processEvents();
    TInfoPageView* view = dialog.WebBrowser();
    EXPECT_TRUE(view->isEnabled());
    EXPECT_EQ(view->documentTitle(), QStringLiteral("お知らせ"));
    const QString text = view->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Version 2.00 Release 05.03")));
    EXPECT_TRUE(text.contains(QStringLiteral("manual/manual.html"))) << "where the manual is";
    EXPECT_TRUE(text.contains(QStringLiteral("ドキュメント/VARNEK ペルマロ３"))) << "where designs are kept";
}

TEST_F(StartDlgTest, TheInformationPageIsBroughtUpToDateFromTheServerAndShownAsItIsOnAFailure)
{
    TLoopbackHttpServer server;
    auto paper = std::make_unique<TEnvPaperExt>();
    paper->WebServer = QStringToSjis(server.Url().toString());
    // AppEnviron owns the extension, which goes with it in TearDown.
    AppEnviron->AddExtension(std::move(paper));
    const QString folder = SjisToQString(PathCombine(UserDataRoot(), "vrinfo"));
    QDir().mkpath(folder);
    const QDateTime old(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    {
        QFile page(folder + QStringLiteral("/index.html"));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<p>old news</p>");
        // The text must reach the file before its time is set. Written later, at the closing, it
        // would give the file the present time and make it newer than the server's copy.
        page.flush();
        ASSERT_TRUE(page.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QByteArray info = TWebLinkManager::InfoFolderPath;
    const QDateTime newer(QDate(2024, 4, 1), QTime(0, 0), Qt::UTC);
    // The server's page is dated 2024 against 2020 for the local one, so the refresh has a reason
    // to fetch it.
    server.ServeFile(info + "addedlst.txt", "index.html\n", newer);
    TLoopbackHttpServer::TReply cut;
    cut.Body = "<p>new";
    // Six bytes are sent of the 4096 announced, so the download breaks off in the middle and the
    // local page has to survive it.
    cut.AnnouncedLength = 4096;  // the server closes before the body is whole
    cut.LastModified = newer;
    server.Serve(info + "index.html", cut);
    {
        // The first dialog meets the broken download. It is gone before the server is given the
        // whole page, and the second dialog starts afresh.
        TStartDlg dialog;
        PrepareStartPage(dialog);
        EXPECT_TRUE(server.Requested(info + "index.html")) << "the refresh asked";
        EXPECT_TRUE(dialog.WebBrowser()->isEnabled());
        EXPECT_TRUE(dialog.WebBrowser()->toPlainText().contains(QStringLiteral("old news")))
            << dialog.WebBrowser()->toPlainText().toStdString();
    }
    server.ServeFile(info + "index.html", "<p>the newest news</p>", newer);
    TStartDlg dialog;
    PrepareStartPage(dialog);
    // Gathers the requests for the failure message, which then tells a refresh that never asked
    // from one whose answer was not used.
    std::string asked;
    for (const auto& request : server.Requests)
        asked += request.Method.toStdString() + " " + request.Path.toStdString() + "\n";
    EXPECT_TRUE(dialog.WebBrowser()->toPlainText().contains(QStringLiteral("the newest news")))
        << dialog.WebBrowser()->toPlainText().toStdString() << "\n" << asked;
}

TEST_F(StartDlgTest, TheAboutBoxShowsTheVersionAndClosesWithOK)
{
    main.SetSystemState(std::make_unique<TV3SystemState>(nullptr));
    // Filled in the handler and compared after ShowAbout: if no dialog came up the list stays
    // empty and the comparison fails.
    QStringList seen;
    SetModalHandler([&](QDialog& dialog) {
        seen << dialog.windowTitle() << dialog.findChild<QLabel*>(QStringLiteral("VersionLabel"))->text();
        EXPECT_TRUE(TextsFit(dialog));
        SaveScreenshot(dialog, QStringLiteral("AboutBox"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("Button1"));
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        ok->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_NO_THROW(main.ShowAbout());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("バージョン情報"), QStringLiteral("Version 2.00 Release 05.03")}));
}

} // namespace
