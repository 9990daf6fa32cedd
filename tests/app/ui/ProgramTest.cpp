// The whole program on a real display (Xvfb, started and stopped here): the first start from
// an empty home sets up the user's data and opens its window, and a later start hands its
// files, made absolute, to it and ends.

#include "BoundDesigns.h"
#include "CataloguePaper.h"
#include "ProgramSteps.h"
#include "XDoTool.h"

#include "app/AppTestSupport.h"
#include "images/SaneTestBackend.h"
#include "document/CardObject.h"
#include "document/SheetObject.h"
#include "document/character/DrawCharacter.h"
#include "document/shape/DrawRectangle.h"
#include "mergedata/DataSheet.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/RMSheetObject.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/DrawPutinIllust.h"
#include "mergefields/MergeBindingChange.h"
#include "mergefields/MergeFieldsLibrary.h"
#include "paper/PaperType.h"
#include "platform/TempConfigHome.h"
#include "support/PrintQueueSupport.h"
#include "support/XvfbSupport.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// Roles of the controls the steps click, as the accessibility bus names them.
const QString kButton = QStringLiteral("push button");
const QString kCheckBox = QStringLiteral("check box"); // also the tool buttons that stay down
// The binding pop-up's file field, which its box names.
const QString kBindingFileField = QStringLiteral("差込データファイルの場所");

// Where the set-up keeps the postal data it fetched for this machine's user.
QString PostalCache()
{
    if (qEnvironmentVariableIsSet("PERMARO3_CACHE_DIR"))
        return qEnvironmentVariable("PERMARO3_CACHE_DIR");
    return qEnvironmentVariable("XDG_CACHE_HOME", QDir::homePath() + QStringLiteral("/.cache")) +
           QStringLiteral("/permaro3");
}

// The process leads a group of its own, which its children (the README's build) join.
void OwnGroup(QProcess& process)
{
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(xvfb.Display().isEmpty()) << "Xvfb did not start (scripts/setup.sh installs it); its own messages are above";
        const QString root = home.path();
        QDir(root).mkpath(QStringLiteral("run"));
        QFile::setPermissions(root + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        bus = std::make_unique<TSessionBus>(root + QStringLiteral("/run"));
        ASSERT_FALSE(bus->Address().isEmpty()) << "dbus-daemon did not start (scripts/setup.sh installs it)";
        environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "WAYLAND_DISPLAY", "QT_LOGGING_RULES"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), root);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
        environment.insert(QStringLiteral("DISPLAY"), xvfb.Display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        bus->AddTo(environment);
    }
    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            // By its process group: a start still in the README's set-up or build leaves no
            // build of its own behind.
            ::kill(-static_cast<pid_t>(first.processId()), SIGKILL);
            first.waitForFinished(5000);
        }
    }

    void Start(QProcess& process, const QStringList& arguments, const QString& folder = QString())
    {
        OwnGroup(process);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!folder.isEmpty())
            process.setWorkingDirectory(folder);
        process.start(command.first(), command.mid(1) + arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs) { return steps.WaitFor(condition, timeoutMs); }
    std::function<bool()> ScreenChanged()
    {
        return [this] { return steps.ScreenChanged(); };
    }
    std::function<bool()> Shown(const QString& title, QString& window)
    {
        return [this, title, &window] { return !(window = WindowNamed(title)).isEmpty(); };
    }
    std::function<bool()> Gone(const QString& title)
    {
        return [this, title] { return WindowNamed(title).isEmpty(); };
    }
    std::function<bool()> BoxShown(const QString& main, QString& box)
    {
        return [this, main, &box] { return !(box = BoxOver(main)).isEmpty(); };
    }
    std::function<bool()> TitleStarts(const QString& window, const QString& start)
    {
        return [this, window, start] { return TitleOf(window).startsWith(start); };
    }
    // Runs a start to its end; answers its exit code (-1 when it did not end in time).
    int Run(const QStringList& arguments, const QString& folder = QString())
    {
        QProcess process;
        Start(process, arguments, folder);
        return ExitCodeAtItsEnd(process);
    }
    QString SocketPath() const
    {
        return home.path() + QStringLiteral("/run/RM-PELMARO-3-_") + xvfb.Display().mid(1) + QStringLiteral(".sock");
    }
    QByteArray Settings() const
    {
        QFile file(home.path() + QStringLiteral("/.config/VARNEK/registry.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Runs xdotool on the test's display; answers its output (empty on failure).
    QString XDo(const QStringList& arguments) { return RunXDo(environment, arguments); }
    // The first window whose title holds the text, empty while there is none.
    QString WindowNamed(const QString& title) { return ShownWindowNamed(environment, title); }
    // Every shown window whose title holds the text.
    QStringList WindowsNamed(const QString& title)
    {
        return XDo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // A shown window with a title other than the main window: a message box over it.
    QString BoxOver(const QString& main)
    {
        const QStringList shown =
            XDo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& window : shown)
            if (window != main && !TitleOf(window).isEmpty())
                return window;
        return {};
    }
    QString TitleOf(const QString& window) { return WindowTitle(environment, window); }
    // The README's command as "first" from the test's home: set-up and build find everything
    // in place, then the program sets up the user's data and opens its window, which is put at
    // the screen's corner at 1000 x 700. Its id, empty when no window came.
    QString StartAsTheReadmeSays(const QStringList& files = {}, const QString& title = QStringLiteral("^VARNEK"))
    {
        environment.insert(QStringLiteral("BUILD_DIR"), QStringLiteral(RM_BUILD_DIR));
        environment.insert(QStringLiteral("BUILD_JOBS"), QStringLiteral("2"));
        // The postal data the set-up keeps is this machine's, not fetched again for each new home.
        environment.insert(QStringLiteral("PERMARO3_CACHE_DIR"), PostalCache());
        OwnGroup(first);
        first.setProcessEnvironment(environment);
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(QStringLiteral("bash"), QStringList{QStringLiteral(RM_SOURCE_DIR "/scripts/run.sh")} + files);
        if (!first.waitForStarted(10000))
            return {};
        return PlacedWindow(title, 180000);
    }
    // The running program's window of the title, once it is there, put at the screen's corner
    // at 1000 x 700. Its id, empty when no window came in time.
    QString PlacedWindow(const QString& title, int timeoutMs)
    {
        QString window;
        if (!WaitFor(Shown(title, window), timeoutMs))
            return {};
        Place(window);
        return window;
    }
    // The window at the screen's corner at 1000 x 700, drawn and still.
    void Place(const QString& window)
    {
        XDo({QStringLiteral("windowmove"), QStringLiteral("--sync"), window, QStringLiteral("0"), QStringLiteral("0")});
        XDo({QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QStringLiteral("1000"), QStringLiteral("700")});
        steps.Settled(window, QStringLiteral("the main window"));
    }
    // The window of the title once it is there, drawn and still; empty when it did not come.
    QString Settled(const QString& title, const QString& what, int timeoutMs = TProgramSteps::DefaultTimeout)
    {
        QString window;
        if (!WaitFor(Shown(title, window), timeoutMs)) {
            ADD_FAILURE() << "waited " << timeoutMs / 1000.0 << " s for " << what.toStdString();
            return {};
        }
        return steps.Settled(window, what, timeoutMs) ? window : QString();
    }
    // A start without files shows the start dialog: 新規作成 (focused) asks for the paper.
    void NewDesignFromStartDialog()
    {
        const QString start = Settled(QStringLiteral("^ペルマロ３$"), QStringLiteral("the start dialog"));
        ASSERT_FALSE(start.isEmpty());
        Screenshot(QStringLiteral("start-dialog"));
        QString paperDialog;
        ASSERT_TRUE(steps.Keys(start, {QStringLiteral("Return")}, QStringLiteral("the paper dialog"),
                               Shown(QStringLiteral("^用紙設定$"), paperDialog)));
    }
    // The program's users run a Japanese desktop session, whatever the test run's locale.
    void UseJapaneseSession()
    {
        environment.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LC_NUMERIC", "LC_TIME", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
    }
    // Keeps the screen for a person to look at; never compared.
    void Screenshot(const QString& step)
    {
        QDir().mkpath(QStringLiteral(RM_SCREENSHOT_DIR));
        xvfb.Grab().save(QStringLiteral(RM_SCREENSHOT_DIR "/session-") + step + QStringLiteral(".png"));
    }

    // The design folder's list.csv of so many records "R01,様1"..; their numbers.
    QStringList WriteRecords(int count)
    {
        QDir().mkpath(DesignFolder());
        QStringList records;
        QFile file(DesignFolder() + QStringLiteral("/list.csv"));
        if (!file.open(QIODevice::WriteOnly))
            return records;
        std::string bytes = QStringToSjis(QStringLiteral("番号,氏名\r\n"));
        for (int i = 1; i <= count; ++i) {
            records << QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'));
            bytes += QStringToSjis(records.back() + QStringLiteral(",様%1\r\n").arg(i));
        }
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return records;
    }
    QString DesignFolder() const { return home.path() + QStringLiteral("/designs"); }
    QString Pdf() const { return DesignFolder() + QStringLiteral("/labels.pdf"); }
    // No printer queue to be found: the built-in PDF printer is the only one.
    QString StartWithoutPrinters(const QStringList& files = {}, const QString& title = QStringLiteral("^VARNEK"))
    {
        environment.insert(QStringLiteral("CUPS_SERVER"), home.path() + QStringLiteral("/no-cups.sock"));
        return StartAsTheReadmeSays(files, title);
    }
    // From the start dialog's 新規作成, the paper dialog's choice of the catalogue's "A4 12面",
    // one design for every label with merge data.
    void ChooseTwelveUpMergePaper(const QString& shots)
    {
        // The paper dialog: the catalogue's list, its sixth paper.
        NewDesignFromStartDialog();
        const QString paperDialog = OpenCatalogueList();
        ASSERT_FALSE(paperDialog.isEmpty());
        ASSERT_TRUE(steps.ClickOn(QStringLiteral("A4 12面"), QStringLiteral("the sixth paper chosen"), ScreenChanged(),
                                  QStringLiteral("cell")));
        Screenshot(shots + QStringLiteral("-1-paper"));
        ASSERT_TRUE(steps.ClickOn(QStringLiteral("OK"), QStringLiteral("the layout page"), ScreenChanged(), kButton));
        ASSERT_TRUE(steps.ClickOn(QStringLiteral("差込／ナンバリングを使用"), QStringLiteral("差込／ナンバリングを使用 checked"),
                                  ScreenChanged(), kCheckBox));
        Screenshot(shots + QStringLiteral("-2-layout"));
        ASSERT_TRUE(steps.ClickOn(QStringLiteral("OK"), QStringLiteral("the paper dialog closed"), Gone(QStringLiteral("^用紙設定$")),
                                  kButton));
    }
    // In the paper dialog, from the search page to the catalogue's list; the dialog, empty
    // when a step did not come.
    QString OpenCatalogueList()
    {
        const QString paperDialog = Settled(QStringLiteral("^用紙設定$"), QStringLiteral("the paper dialog"));
        if (paperDialog.isEmpty() ||
            !steps.Keys(paperDialog, {QStringLiteral("Tab"), QStringLiteral("Return")}, QStringLiteral("the catalogue's list"),
                        ScreenChanged()) ||
            !steps.Settled(paperDialog, QStringLiteral("the catalogue's list")))
            return {};
        return paperDialog;
    }
    // A new design of the catalogue's "A4 12面", one design for every label with merge data,
    // bound to list.csv in the binding pop-up, with a merge text of the first field.
    void MakeMergeDesign(const QString& window, const QString& shots)
    {
        ChooseTwelveUpMergePaper(shots);
        ASSERT_TRUE(WaitFor([&] { return TitleOf(window).contains(QStringLiteral(" - ")); }, 20000)) << "a new design";
        ASSERT_TRUE(steps.Settled(window, QStringLiteral("the new design")));

        // The merge tab's binding pop-up: a text/CSV file typed into its file field.
        ASSERT_TRUE(steps.ClickOn(QStringLiteral("差込"), QStringLiteral("the merge tab"), ScreenChanged(), kCheckBox));
        OpenBindingPopup();
        Screenshot(shots + QStringLiteral("-3-popup"));
        ASSERT_TRUE(steps.ClickOn(QStringLiteral("テキスト/CSV"), QStringLiteral("テキスト/CSV chosen"), ScreenChanged(),
                                  QStringLiteral("radio button")));
        ASSERT_TRUE(TypeIntoField(kBindingFileField, DesignFolder() + QStringLiteral("/list.csv"),
                                  QStringLiteral("list.csv bound"), ScreenChanged()));
        Screenshot(shots + QStringLiteral("-3-bound"));
        ASSERT_TRUE(steps.ClickOn(QStringLiteral("閉じる"), QStringLiteral("the pop-up closed"), ScreenChanged(), kButton));
        // "差込項目を挿入", its merge text, the first field: inserted in the middle of the face.
        ASSERT_TRUE(steps.ClickOn(QStringLiteral("差込項目を挿入"), QStringLiteral("the merge item menu"), ScreenChanged(),
                                  kButton));
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("Down")}, QStringLiteral("its merge text"), ScreenChanged()));
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("Right")}, QStringLiteral("the field list"), ScreenChanged()));
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("Return")}, QStringLiteral("the merge text on the face"), ScreenChanged()));
        Screenshot(shots + QStringLiteral("-4-field"));
    }
    void OpenBindingPopup()
    {
        ASSERT_TRUE(steps.ClickOn(QStringLiteral("差込ﾌｧｲﾙ読み込み"), QStringLiteral("the binding pop-up"), ScreenChanged(),
                                  kButton));
    }
    // A click into the field (its accessible name, as its label or box names it), all of it
    // chosen and the text typed over it, and Tab; then the effect.
    bool TypeIntoField(const QString& field, const QString& text, const QString& effect, const std::function<bool()>& shown)
    {
        return TypeInto(steps.WaitForControl(field, QStringLiteral("text")).Place, text, effect, shown);
    }
    // So into the field beside the label of the text.
    bool TypeIntoFieldBeside(const QString& label, const QString& text, const QString& effect,
                             const std::function<bool()>& shown)
    {
        return TypeInto(steps.WaitForFieldBeside(label).Place, text, effect, shown);
    }
    bool TypeInto(const QRect& place, const QString& text, const QString& effect, const std::function<bool()>& shown)
    {
        if (place.isEmpty())
            return false;
        return steps.Step(effect, [&] {
            steps.ClickIn(place);
            steps.Key(QStringLiteral("ctrl+a"));
            XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("10"), text});
            steps.Key(QStringLiteral("Tab"));
        }, shown);
    }
    // On the print tab: its print button, the start question, then the PDF file's name.
    void PrintIntoPdf(const QString& window, const QString& shots)
    {
        QString box;
        ASSERT_TRUE(steps.ClickOn(QStringLiteral("印    刷"), QStringLiteral("the start question"), BoxShown(window, box),
                                  kButton));
        ASSERT_TRUE(steps.Settled(box, QStringLiteral("the start question")));
        QString saveDialog;
        ASSERT_TRUE(steps.Keys(box, {QStringLiteral("Return")}, QStringLiteral("the printer's question for its file"),
                               Shown(QStringLiteral("^印刷結果を名前を付けて保存$"), saveDialog)));
        SaveAs(saveDialog, Pdf(), QStringLiteral("the PDF file named"));
        Screenshot(shots + QStringLiteral("-6-pdf-file"));
    }
    // In a save dialog once it is drawn: the name typed over its own, then Return.
    void SaveAs(const QString& dialog, const QString& name, const QString& what)
    {
        ASSERT_TRUE(steps.Settled(dialog, what));
        ASSERT_TRUE(steps.Type(dialog, name, what + QStringLiteral(": the name typed over its own"), ScreenChanged(),
                               {QStringLiteral("ctrl+a")}));
        ASSERT_TRUE(steps.Keys(dialog, {QStringLiteral("Return")}, what + QStringLiteral(": the dialog gone"), [this, dialog] {
            return XDo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")})
                       .split(QLatin1Char('\n'))
                       .indexOf(dialog) < 0;
        }));
    }

    // The text tool from the object menu, which inserts at once, and the text typed into it.
    void OpenPrintTab(const QString& window)
    {
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+p")}, QStringLiteral("the print tab"), ScreenChanged()));
    }
    void InsertText(const QString& window, const QString& text)
    {
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("alt+o")}, QStringLiteral("the object menu"), ScreenChanged()));
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("t")}, QStringLiteral("the new text object on the face"), ScreenChanged()));
        ASSERT_TRUE(steps.Type(window, text, QStringLiteral("the typed text on the face"), ScreenChanged()));
    }
    // A tool of the object menu that takes a drag: its one-time hint comes first; OK closes it
    // and the tool stays chosen.
    void ChooseDragTool(const QString& window, const QString& key, const QString& shot)
    {
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("alt+o")}, QStringLiteral("the object menu"), ScreenChanged()));
        QString hint;
        ASSERT_TRUE(steps.Keys(window, {key}, QStringLiteral("the tool's hint"), Shown(QStringLiteral("^ヒント$"), hint)));
        ASSERT_TRUE(steps.Settled(hint, QStringLiteral("the tool's hint")));
        Screenshot(shot);
        ASSERT_TRUE(steps.Keys(hint, {QStringLiteral("Return")}, QStringLiteral("the hint gone"), Gone(QStringLiteral("^ヒント$"))));
    }
    // The design view of the main window: the area its two scroll bars border, the one across
    // ending where the one down begins. The face lies in its middle, so that a point of the
    // face is found from the view's middle.
    QPoint InDesignView(int fromMiddleX, int fromMiddleY)
    {
        QRect view;
        EXPECT_TRUE(WaitFor([&] {
            std::vector<QRect> across, down;
            for (const TAccessibleControl& control : steps.Controls())
                if (control.Role == QStringLiteral("scroll bar"))
                    (control.Place.width() > control.Place.height() ? across : down).push_back(control.Place);
            for (const QRect& bar : across)
                for (const QRect& other : down)
                    if (bar.right() + 1 == other.left() && other.bottom() + 1 == bar.top())
                        view = QRect(QPoint(bar.left(), other.top()), QSize(bar.width(), other.height()));
            return !view.isEmpty();
        }, TProgramSteps::DefaultTimeout)) << "the design view's scroll bars";
        return view.center() + QPoint(fromMiddleX, fromMiddleY);
    }
    // A click at the point of the screen, then the effect.
    bool ClickAtPoint(const QPoint& point, const QString& effect, const std::function<bool()>& shown)
    {
        return steps.Step(effect, [&] { steps.ClickAtScreen(point); }, shown);
    }
    // A drag on the screen from the point through the others; the shape it draws is the effect.
    void Drag(const QPoint& from, const QList<QPoint>& through)
    {
        ASSERT_TRUE(steps.Step(QStringLiteral("the dragged shape on the face"), [&] {
            XDo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(from.x()), QString::number(from.y())});
            XDo({QStringLiteral("mousedown"), QStringLiteral("1")});
            for (const QPoint& p : through)
                XDo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()), QString::number(p.y())});
            XDo({QStringLiteral("mouseup"), QStringLiteral("1")});
        }, ScreenChanged()));
    }
    // A message box over the window, once drawn, answered with Return.
    void Dismiss(const QString& window, const QString& box, const QString& what)
    {
        ASSERT_TRUE(steps.Settled(box, what));
        ASSERT_TRUE(steps.Keys(box, {QStringLiteral("Return")}, what + QStringLiteral(" gone"),
                               [this, window] { return BoxOver(window).isEmpty(); }));
    }
    // ファイル → 最近使ったファイル → its first: the design of that title.
    void OpenTheFirstRecentFile(const QString& window, const QString& title)
    {
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("alt+f")}, QStringLiteral("the file menu"), ScreenChanged()));
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("r")}, QStringLiteral("the recent files"), ScreenChanged()));
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("1")}, QStringLiteral("opened again from the recent files"),
                               TitleStarts(window, title)));
    }
    std::function<bool()> NothingOpen(const QString& window)
    {
        return [this, window] { return TitleOf(window) == QStringLiteral("VARNEK ペルマロ３"); };
    }

    TXvfbServer xvfb;
    QTemporaryDir home;
    std::unique_ptr<TSessionBus> bus;
    TempConfigHome ownSettings;  // what this test process writes stays out of the program's
    QProcessEnvironment environment;
    QProcess first;
    TProgramSteps steps{xvfb, environment, first};
    // What Start runs, the program's arguments after it.
    QStringList command = {QStringLiteral(RM_PROGRAM_PATH)};
};

TEST_F(ProgramTest, ALaterStartHandsItsAbsolutePathsToTheRunningOneAndEnds)
{
    // A design in a folder the running instance knows nothing of.
    const QString folder = home.path() + QStringLiteral("/designs");
    QDir().mkpath(folder);
    std::unique_ptr<TSheetObject> sheet = TwelveUpSheet();
    const QString design = folder + QStringLiteral("/見本.PMD");
    ASSERT_TRUE(sheet->SaveAs(QStringToSjis(design)));
    // The running one starts with a design of its own: without files its start dialog would
    // be up, and a hand-over waits until that is gone.
    const QString own = home.path() + QStringLiteral("/own.PMD");
    ASSERT_TRUE(sheet->SaveAs(QStringToSjis(own)));

    Start(first, {own});
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(SocketPath()); }, 20000)) << "the running one listens";
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/Documents/VARNEK ペルマロ３/Paper/LABELP.PPR")).isFile())
        << "the first start set up the user's data on its way";
    EXPECT_FALSE(Settings().contains(design.toUtf8()));

    EXPECT_EQ(Run({QStringLiteral("見本.PMD")}, folder), 0) << "handed over, relative to its own folder";
    EXPECT_TRUE(WaitFor([&] { return Settings().contains(design.toUtf8()); }, 20000))
        << "the running one opened the design by its absolute path (it is in its recent files)";
    EXPECT_EQ(Run({}), 0) << "a start without files only asks to show the window";
    EXPECT_EQ(first.state(), QProcess::Running) << "the first one runs on";
}

TEST_F(ProgramTest, AStartWithoutFilesShowsTheStartDialogAndLeavingItEndsTheProgram)
{
    Start(first, {});
    const QString start = Settled(QStringLiteral("^ペルマロ３$"), QStringLiteral("the start dialog"), 30000);
    ASSERT_FALSE(start.isEmpty());
    Screenshot(QStringLiteral("start-without-files"));
    ASSERT_TRUE(steps.Keys(start, {QStringLiteral("Escape")}, QStringLiteral("the program's end"),
                           [&] { return first.state() == QProcess::NotRunning; }))
        << "closing the start dialog ends the program";
    EXPECT_EQ(first.exitCode(), 0);
}

// An argument that names no file, as "--help", is no reason to hide the window: the start
// dialog's new design opens in the editor, and the program runs on.
TEST_F(ProgramTest, AStartWithASwitchAloneOpensTheStartDialogsNewDesignInTheEditor)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    Start(first, {QStringLiteral("--help")});
    const QString window = PlacedWindow(QStringLiteral("^VARNEK"), 30000);
    ASSERT_FALSE(window.isEmpty()) << "the main window, under the start dialog as at a start without arguments";
    ChooseTwelveUpMergePaper(QStringLiteral("switch"));
    ASSERT_TRUE(WaitFor([&] { return TitleOf(window).contains(QStringLiteral(" - ")); }, 20000))
        << "the editor with the new design";
    Screenshot(QStringLiteral("switch-3-editor"));
    EXPECT_FALSE(first.waitForFinished(2000)) << "the program runs on";
}

// The labels of an A4 sheet: their size (1/100 mm), columns and rows.
struct TA4Labels {
    TCoordPoint Size{8640, 4230};
    int32_t Columns = 2;
    int32_t Rows = 5;
};

// A design file of one A4 sheet of those labels (2 x 5 unless given) in the folder; its path,
// empty when it could not be saved.
QString SavedDesign(const QString& folder, const QString& name, const TA4Labels& labels = {},
                    const TSheetLayout& layout = {})
{
    QDir().mkpath(folder);
    const QString design = folder + QLatin1Char('/') + name + QStringLiteral(".PMD");
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    auto paper = std::make_unique<TFixedPaperType>();
    paper->Size = TCoordPoint(21000, 29700);
    paper->LabelSize = labels.Size;
    paper->Columns = labels.Columns;
    paper->Rows = labels.Rows;
    sheet->NewType(std::move(paper), layout);
    EXPECT_TRUE(sheet->SaveAs(QStringToSjis(design)));
    return design;
}

// The start dialog is modal, as a print's progress is: later starts hand their files over
// meanwhile, and each is opened once it has gone, with no box a start.
TEST_F(ProgramTest, FilesHandedOverWhileADialogIsUpAreAllOpenedOnceItHasGone)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    const QString folder = home.path() + QStringLiteral("/designs");
    const QStringList designs = {SavedDesign(folder, QStringLiteral("a")), SavedDesign(folder, QStringLiteral("b")),
                                 SavedDesign(folder, QStringLiteral("c")), SavedDesign(folder, QStringLiteral("d"))};
    Start(first, {});
    const QString start = Settled(QStringLiteral("^ペルマロ３$"), QStringLiteral("the start dialog"), 30000);
    ASSERT_FALSE(start.isEmpty());
    const auto shown = [&] {
        return XDo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral(".")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .size();
    };
    const qsizetype before = shown();
    EXPECT_EQ(Run({designs[0]}), 0);
    EXPECT_EQ(Run({designs[1], designs[2]}), 0);
    EXPECT_EQ(Run({designs[3]}), 0);
    QThread::msleep(1500);
    Screenshot(QStringLiteral("hand-overs-while-a-dialog-is-up"));
    EXPECT_EQ(shown(), before) << "no box came up for a start";
    for (const QString& design : designs)
        EXPECT_FALSE(Settings().contains(design.toUtf8())) << "nothing opens while the dialog is up";

    EXPECT_TRUE(steps.Keys(start, {QStringLiteral("Escape")},
                           QStringLiteral("every start's files opened (they are in the recent files)"), [&] {
        return std::all_of(designs.begin(), designs.end(), [&](const QString& d) { return Settings().contains(d.toUtf8()); });
    }, 30000));
    EXPECT_EQ(first.state(), QProcess::Running) << "leaving the start dialog keeps the window for them";
}

// An exception that escapes an event handler (raised by the program's test hook) is logged and
// shown in the program's error box; the program and its design go on.
TEST_F(ProgramTest, AnExceptionEscapingAnEventHandlerIsShownAndTheDesignStaysOpen)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    const QString design = SavedDesign(home.path() + QStringLiteral("/designs"), QStringLiteral("raise"));
    environment.insert(QStringLiteral("PERMARO3_RAISE_IN_HANDLER"), QStringLiteral("試験のための例外"));
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::SeparateChannels);
    first.start(QStringLiteral(RM_PROGRAM_PATH), {design});
    ASSERT_TRUE(first.waitForStarted(10000));
    QByteArray log;
    const auto logged = [&](const char* text) {
        first.waitForReadyRead(20);
        log += first.readAllStandardError();
        return log.contains(text);
    };
    QString window;
    ASSERT_TRUE(WaitFor([&] { return !(window = WindowNamed(QStringLiteral("^raise - "))).isEmpty(); }, 30000));
    ASSERT_TRUE(WaitFor([&] { return logged("an event handler failed: 試験のための例外"); }, 20000)) << log.toStdString();
    QString box;
    ASSERT_TRUE(WaitFor(BoxShown(window, box), 20000)) << "the error box";
    ASSERT_TRUE(steps.Settled(box, QStringLiteral("the error box")));
    Screenshot(QStringLiteral("raise-1-box"));
    ASSERT_TRUE(steps.Keys(box, {QStringLiteral("Return")}, QStringLiteral("the error box gone"),
                           [&] { return BoxOver(window).isEmpty(); }));
    ASSERT_TRUE(steps.Settled(window, QStringLiteral("the main window after the box")));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(WindowNamed(QStringLiteral("^raise - ")), window) << "the design is still open";
    Screenshot(QStringLiteral("raise-2-going-on"));
}

// 開く over a folder that holds a named pipe named as a design: the dialog's pass over the
// folder's designs for their pictures passes the pipe over, and the program answers the keys.
TEST_F(ProgramTest, TheOpenDialogOverAFolderWithANamedPipeStaysResponsive)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    const QString folder = home.path() + QStringLiteral("/designs");
    const QString design = SavedDesign(folder, QStringLiteral("pipe"));
    Start(first, {design});
    const QString window = Settled(QStringLiteral("^pipe - "), QStringLiteral("the main window"), 30000);
    ASSERT_FALSE(window.isEmpty());
    // The dialog starts in the last design folder or in the user's: a pipe in each.
    const QString userFolder = home.path() + QStringLiteral("/Documents/VARNEK ペルマロ３/MyLabel");
    for (const QString& where : {folder, userFolder}) {
        QDir().mkpath(where);
        ASSERT_EQ(::mkfifo(QFile::encodeName(where + QStringLiteral("/パイプ.PMD")).constData(), 0600), 0);
    }
    SavedDesign(userFolder, QStringLiteral("見本"));
    QString dialog;
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+o")}, QStringLiteral("the open dialog"),
                           Shown(QStringLiteral("^デザインファイルを開く$"), dialog)));
    // The pass over the folder runs once the dialog is on the screen.
    ASSERT_TRUE(steps.Settled(dialog, QStringLiteral("the open dialog")));
    Screenshot(QStringLiteral("pipe-1-open-dialog"));
    EXPECT_TRUE(steps.Keys(dialog, {QStringLiteral("Escape")}, QStringLiteral("the dialog answering its keys"),
                           Gone(QStringLiteral("^デザインファイルを開く$")), 10000));
    EXPECT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+w")}, QStringLiteral("the window answering its keys"),
                           [&] { return TitleOf(window) == QStringLiteral("VARNEK ペルマロ３"); }, 10000));
    EXPECT_EQ(first.state(), QProcess::Running);
    Screenshot(QStringLiteral("pipe-2-going-on"));
}

// A label width far beyond the sheet typed in the grid paper editor, reached from the start
// dialog's new design and the paper dialog's maintenance mode: the program goes on.
TEST_F(ProgramTest, ALabelWidthFarBeyondTheSheetTypedInThePaperEditorIsSurvived)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    Start(first, {});
    NewDesignFromStartDialog();
    const QString paperDialog = Settled(QStringLiteral("^用紙設定$"), QStringLiteral("the paper dialog"));
    ASSERT_FALSE(paperDialog.isEmpty());
    // The catalogue's maintenance code, typed with Alt, shows 新規作成 on the list page.
    ASSERT_TRUE(steps.Keys(paperDialog,
                           {QStringLiteral("alt+v"), QStringLiteral("alt+r"), QStringLiteral("alt+k"), QStringLiteral("alt+p"),
                            QStringLiteral("alt+p"), QStringLiteral("Tab"), QStringLiteral("Return")},
                           QStringLiteral("the catalogue's list"), ScreenChanged()));
    Screenshot(QStringLiteral("paper-editor-0-list"));
    QString kind;
    ASSERT_TRUE(steps.Keys(paperDialog, {QStringLiteral("alt+n")}, QStringLiteral("the new paper's kind"),
                           Shown(QStringLiteral("^新規用紙作成$"), kind)));
    ASSERT_TRUE(steps.Settled(kind, QStringLiteral("the new paper's kind")));
    Screenshot(QStringLiteral("paper-editor-1-kind"));
    QString editor;
    ASSERT_TRUE(steps.Keys(kind, {QStringLiteral("Return")}, QStringLiteral("the grid editor"), [&] {
        editor = WindowNamed(QStringLiteral("^新規用紙作成$"));
        return !editor.isEmpty() && editor != kind;
    }));
    ASSERT_TRUE(steps.Settled(editor, QStringLiteral("the grid editor")));
    Screenshot(QStringLiteral("paper-editor-2-grid"));
    // A click into ﾗﾍﾞﾙ横幅, the field below 右側間隔 (the first label width field, 52.5 mm).
    ASSERT_TRUE(TypeIntoFieldBeside(QStringLiteral("ﾗﾍﾞﾙ横幅"), QStringLiteral("99999"), QStringLiteral("the typed width taken"),
                                    ScreenChanged()));
    ASSERT_TRUE(steps.Settled(editor, QStringLiteral("the grid editor after the width")));
    Screenshot(QStringLiteral("paper-editor-3-typed"));
    EXPECT_EQ(first.state(), QProcess::Running) << "the typed size ended nothing";
    EXPECT_EQ(WindowNamed(QStringLiteral("^新規用紙作成$")), editor) << "the editor is still open";
    steps.Keys(editor, {QStringLiteral("Escape")}, QStringLiteral("the grid editor closed"), ScreenChanged());
    EXPECT_EQ(first.state(), QProcess::Running);
}

// A person's session through the real window, started as the README says: the keys and the
// mouse go to the X server, as a user's would; what the session made is then read from its file.
TEST_F(ProgramTest, ASessionMakesADesignSavesItAndOpensItAgainFromTheRecentFiles)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    const QString folder = home.path() + QStringLiteral("/designs");
    QDir().mkpath(folder);
    // The save dialog starts in the user's design folder.
    const QString design = home.path() + QStringLiteral("/Documents/VARNEK ペルマロ３/MyLabel/sample.PMD");

    const QString window = StartAsTheReadmeSays();
    ASSERT_FALSE(window.isEmpty()) << "the window opened";
    Screenshot(QStringLiteral("1-started"));

    // A new design on the catalogue's first paper, chosen in the paper dialog.
    NewDesignFromStartDialog();
    Screenshot(QStringLiteral("2-paper-dialog"));
    // From the search page to the catalogue's list, whose first paper is chosen.
    const QString paperDialog = OpenCatalogueList();
    ASSERT_FALSE(paperDialog.isEmpty());
    Screenshot(QStringLiteral("2-paper-list"));
    // The list takes its paper from a click on its row; OK leads to the layout page, whose OK
    // keeps one design per label.
    const QRect firstPaper = steps.WaitForControl(QStringLiteral("A4 2面"), QStringLiteral("cell")).Place;
    const QRect ok = steps.WaitForControl(QStringLiteral("OK"), kButton).Place;
    ASSERT_FALSE(firstPaper.isEmpty() || ok.isEmpty());
    ASSERT_TRUE(steps.Step(QStringLiteral("the layout page"), [&] {
        steps.ClickIn(firstPaper);
        steps.ClickIn(ok);
    }, ScreenChanged()));
    ASSERT_TRUE(steps.ClickOn(QStringLiteral("OK"), QStringLiteral("a new design"),
                              [&] { return TitleOf(window).contains(QStringLiteral(" - ")); }, kButton));
    ASSERT_TRUE(steps.Settled(window, QStringLiteral("the new design")));

    InsertText(window, QStringLiteral("PERMARO"));
    ChooseDragTool(window, QStringLiteral("r"), QStringLiteral("3-rectangle-hint")); // the rectangle tool
    // A drag in the face editor, right of the middle of the view.
    Drag(InDesignView(5, 19), {InDesignView(45, 59), InDesignView(85, 59), InDesignView(125, 59)});
    Screenshot(QStringLiteral("3-text-and-rectangle"));

    // The first save of a new design asks for its name.
    QString saveDialog;
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+s")}, QStringLiteral("the save dialog"),
                           Shown(QStringLiteral("^デザインをファイルに保存する$"), saveDialog)));
    SaveAs(saveDialog, QStringLiteral("sample"), QStringLiteral("the save dialog"));
    Screenshot(QStringLiteral("4-saved"));
    ASSERT_TRUE(WaitFor([&] {
        try {
            const auto sheet = TSheetObject::ReadDesignFile(QStringToSjis(design));
            return sheet && sheet->FrontCards().GetItem(0)->Objects.Count() == 2;
        } catch (const std::exception&) {
            return false;  // not written completely yet
        }
    }, 20000)) << "saved with both objects";
    ASSERT_TRUE(WaitFor([&] { return TitleOf(window).startsWith(QStringLiteral("sample")); }, 20000));
    const QByteArray saved = [&] { QFile f(design); f.open(QIODevice::ReadOnly); return f.readAll(); }();

    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+w")}, QStringLiteral("the design closed"), NothingOpen(window)));
    Screenshot(QStringLiteral("5-closed"));
    OpenTheFirstRecentFile(window, QStringLiteral("sample - "));
    Screenshot(QStringLiteral("6-reopened"));
    // Save all writes it again, also unmodified; the file is gone first so the check sees the new one.
    ASSERT_TRUE(QFile::remove(design));
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("alt+f")}, QStringLiteral("the file menu"), ScreenChanged()));
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("v")}, QStringLiteral("the second save writing the same bytes"),
                           [&] { QFile f(design); return f.open(QIODevice::ReadOnly) && f.readAll() == saved; }));

    const auto sheet = TSheetObject::ReadDesignFile(QStringToSjis(design));
    ASSERT_NE(sheet, nullptr);
    const TDrawObjList& objects = sheet->FrontCards().GetItem(0)->Objects;
    ASSERT_EQ(objects.Count(), 2);
    EXPECT_NE(dynamic_cast<const TDrawRectangle*>(objects[0]), nullptr);
    const auto* text = dynamic_cast<const TDrawCharacter*>(objects[1]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text().Lines, TStrings{"PERMARO"});

    // The same file again, by its name and through a link: one design, and the message.
    const QString link = folder + QStringLiteral("/リンク.PMD");
    ASSERT_TRUE(QFile::link(design, link));
    for (const QString& again : {design, link}) {
        EXPECT_EQ(Run({again}), 0);
        QString box;
        ASSERT_TRUE(WaitFor(BoxShown(window, box), 20000)) << "the already-open message for " << again.toStdString();
        Screenshot(again == design ? QStringLiteral("7-already-open") : QStringLiteral("8-already-open-by-link"));
        Dismiss(window, box, QStringLiteral("the already-open message"));
    }

    // A damaged file: its message, then the window goes on.
    const QString damaged = folder + QStringLiteral("/壊れた.PMD");
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a design at all");
    }
    EXPECT_EQ(Run({damaged}), 0);
    QString box;
    ASSERT_TRUE(WaitFor(BoxShown(window, box), 20000)) << "the damaged file's message";
    Screenshot(QStringLiteral("9-damaged"));
    Dismiss(window, box, QStringLiteral("the damaged file's message"));
    EXPECT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+w")}, QStringLiteral("still usable: the open design closed"),
                           NothingOpen(window)));
    EXPECT_EQ(first.state(), QProcess::Running);
    Screenshot(QStringLiteral("10-usable"));
}

// A person's session over a per-label design with the tool buttons and the insert tools: each
// tool's object goes onto the first face, the buttons switch tabs and editing states, and the
// face copied in the sheet view is pasted onto the second; the saved file shows what was done.
TEST_F(ProgramTest, ASessionInsertsEachToolsObjectSwitchesTabsAndCopiesAFace)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    TSheetLayout layout;
    layout.PerLabelDesigns = 1;
    layout.UsePutinNumbering = 1;  // numbering objects on a per-label design
    const QString design = SavedDesign(home.path() + QStringLiteral("/designs"), QStringLiteral("tools"), {}, layout);
    ASSERT_FALSE(HasFailure());
    Start(first, {design});
    QString window;
    ASSERT_TRUE(WaitFor(Shown(QStringLiteral("^tools - "), window), 30000));
    Place(window);
    Screenshot(QStringLiteral("tools-1-opened"));

    // Text, image and numbering go in at once; line, rectangle and ellipse take a drag after
    // their one-time hint.
    InsertText(window, QStringLiteral("TOOLS"));
    const struct {
        const char* Key;
        int X;
    } drags[] = {{"l", -155}, {"r", -75}, {"e", 5}}; // from the view's middle, above it
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.Key);
        ChooseDragTool(window, QString::fromLatin1(drag.Key), QStringLiteral("tools-2-hint-") + QString::fromLatin1(drag.Key));
        QList<QPoint> through;
        for (int step = 1; step <= 3; ++step)
            through << InDesignView(drag.X + 20 * step, -61 + 10 * step);
        Drag(InDesignView(drag.X, -61), through);
    }
    for (const char* key : {"i", "n"}) {
        ASSERT_TRUE(steps.Keys(window, {QStringLiteral("alt+o")}, QStringLiteral("the object menu"), ScreenChanged()));
        ASSERT_TRUE(steps.Keys(window, {QString::fromLatin1(key)}, QStringLiteral("the tool's object on the face"),
                               ScreenChanged()));
    }
    Screenshot(QStringLiteral("tools-3-objects"));

    // The tool buttons' row: one tab after the other, then the sheet view.
    const struct {
        const char* Shot;
        QString Button;
    } buttons[] = {{"shape", QStringLiteral("図形")},          {"text", QStringLiteral("文字")},
                   {"image", QStringLiteral("画像")},          {"numbering", QStringLiteral("ナンバリング")},
                   {"barcode", QStringLiteral("バーコード")},  {"template", QStringLiteral("テンプレート")},
                   {"sheet", QStringLiteral("全面編集")}};
    for (const auto& button : buttons) {
        ASSERT_TRUE(steps.ClickOn(button.Button, QStringLiteral("the tab of ") + button.Button, ScreenChanged(), kCheckBox));
        Screenshot(QStringLiteral("tools-4-tab-") + QString::fromLatin1(button.Shot));
    }
    // In the sheet view the copy key copies the current face, the first; a click makes the
    // second face current and the paste key puts the copy there.
    const QPoint secondFace = InDesignView(5, -231);
    ASSERT_TRUE(steps.Step(QStringLiteral("the copied face pasted onto the second"), [&] {
        steps.Key(QStringLiteral("ctrl+c"));
        steps.ClickAtScreen(secondFace);
        steps.Key(QStringLiteral("ctrl+v"));
    }, ScreenChanged()));
    Screenshot(QStringLiteral("tools-6-face-pasted"));
    ASSERT_TRUE(steps.ClickOn(QStringLiteral("一面編集"), QStringLiteral("one face again"), ScreenChanged(), kCheckBox));
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+s")}, QStringLiteral("saved with the pasted faces"), [&] {
        try {
            const auto sheet = TSheetObject::ReadDesignFile(QStringToSjis(design));
            return sheet && sheet->FrontCards().GetItem(1)->Objects.Count() > 0;
        } catch (const std::exception&) {
            return false;  // not written completely yet
        }
    }));
    Screenshot(QStringLiteral("tools-7-saved"));
    const auto sheet = TSheetObject::ReadDesignFile(QStringToSjis(design));
    const TDrawObjList& objects = sheet->FrontCards().GetItem(0)->Objects;
    QStringList classes;
    for (int i = 0; i < objects.Count(); ++i)
        classes << QString::fromLatin1(objects[i]->ClassName());
    classes.sort();
    EXPECT_EQ(classes.join(u','), QStringLiteral("TDrawCharacter,TDrawEllipse,TDrawIllust,TDrawLine,TDrawNumbering,"
                                                 "TDrawRectangle"));
    EXPECT_EQ(sheet->FrontCards().GetItem(1)->Objects.Count(), objects.Count()) << "the pasted face";
    for (int face = 2; face < sheet->FrontCards().Count(); ++face)
        EXPECT_EQ(sheet->FrontCards().GetItem(face)->Objects.Count(), 0) << "face " << face;
}

// The position pop-up on a desktop with a window manager that gives the focus on a click: a
// busy one holds each click for a while, the keys typed after it not. Keys typed right after a
// click into a box of the pop-up go into that box, whether the text tab's text box or the face
// had them before; the text keeps its content.
TEST_F(ProgramTest, KeysTypedRightAfterAClickIntoThePositionPopUpGoIntoTheBoxClicked)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    TWindowManager manager(xvfb.Display(), home.path());
    ASSERT_TRUE(manager.Running()) << "openbox did not manage the display (scripts/setup.sh installs it)";
    UseJapaneseSession();
    TSheetLayout layout;
    layout.PerLabelDesigns = 1;
    const QString design = SavedDesign(DesignFolder(), QStringLiteral("位置"), {{10500, 14850}, 2, 2}, layout);
    ASSERT_FALSE(HasFailure());
    Start(first, {design});
    QString window;
    ASSERT_TRUE(WaitFor(Shown(QStringLiteral("^位置 - "), window), 30000));
    Place(window);
    InsertText(window, QStringLiteral("Yamada"));
    Screenshot(QStringLiteral("keys-0-text"));
    ASSERT_TRUE(steps.ClickOn(QStringLiteral("数値指定"), QStringLiteral("the position pop-up"), ScreenChanged(), kButton));
    Screenshot(QStringLiteral("keys-1-popup"));

    // The window manager answers each click a second late; the keys, each of them, go out at once.
    const auto clickAndType = [&](const QString& label, const QString& value, const QString& effect) {
        const QRect field = steps.WaitForFieldBeside(label).Place;
        return !field.isEmpty() && steps.Step(effect, [&] {
            manager.Pause();
            steps.ClickIn(field);
            steps.Key(QStringLiteral("ctrl+a"));
            for (const QChar digit : value)
                steps.Key(digit);
            steps.Key(QStringLiteral("Tab"));
            QThread::msleep(1000);
            manager.Go();
        }, ScreenChanged());
    };
    // The text tab's text box has the keys: 左から.
    ASSERT_TRUE(clickAndType(QStringLiteral("左から"), QStringLiteral("25"), QStringLiteral("the text moved to 25 mm from the left")));
    Screenshot(QStringLiteral("keys-2-left"));
    // The face has them: an empty spot, then the text (between 25 and 60 mm from the left,
    // 61 and 87 mm from the top); 上から.
    ASSERT_TRUE(ClickAtPoint(InDesignView(145, -181), QStringLiteral("nothing chosen"), ScreenChanged()));
    ASSERT_TRUE(ClickAtPoint(InDesignView(-35, -1), QStringLiteral("the text chosen"), ScreenChanged()));
    ASSERT_TRUE(clickAndType(QStringLiteral("上から"), QStringLiteral("30"), QStringLiteral("the text moved to 30 mm from the top")));
    Screenshot(QStringLiteral("keys-3-top"));

    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+s")}, QStringLiteral("saved"), [&] {
        try {
            const auto sheet = TSheetObject::ReadDesignFile(QStringToSjis(design));
            return sheet && sheet->FrontCards().GetItem(0)->Objects.Count() == 1;
        } catch (const std::exception&) {
            return false; // not written completely yet
        }
    }));
    const auto sheet = TSheetObject::ReadDesignFile(QStringToSjis(design));
    const auto* text = dynamic_cast<const TDrawCharacter*>(sheet->FrontCards().GetItem(0)->Objects[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text().Lines, TStrings{"Yamada"});
    EXPECT_EQ(text->GetCoordBox().Left, 2500);
    EXPECT_EQ(text->GetCoordBox().Top, 3000);
}

// A new user's merge print, started as the README says from an empty home on a machine without
// printer queues: a 12-up design made in the paper dialog, a CSV file bound in the merge tab's
// pop-up, a merge field inserted, and the print tab's button printing to the built-in printer
// "PDF ファイル" into the file named in its save dialog; the PDF holds every record in label
// order.
// "R01".. of the records, in the order the text shows them.
QStringList RecordNumbers(const QString& text)
{
    QStringList found;
    for (auto it = QRegularExpression(QStringLiteral("R\\d\\d")).globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

TEST_F(ProgramTest, ASessionMakesAMergeDesignAndPrintsItIntoAPdfFile)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    const QStringList records = WriteRecords(14);
    const QString window = StartWithoutPrinters();
    ASSERT_FALSE(window.isEmpty()) << "the window opened on the first start";
    MakeMergeDesign(window, QStringLiteral("merge"));

    // The print tab, its print button, the start question, then the PDF file's name.
    OpenPrintTab(window);
    Screenshot(QStringLiteral("merge-5-print-tab"));
    PrintIntoPdf(window, QStringLiteral("merge"));
    ASSERT_TRUE(WaitFor([&] { return PdfPageCount(Pdf()) == 2; }, 30000)) << "two sheets printed";
    Screenshot(QStringLiteral("merge-7-printed"));

    const QStringList pages = PdfText(Pdf()).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(RecordNumbers(pages[0]), records.mid(0, 12)) << "label order on the first sheet";
    EXPECT_EQ(RecordNumbers(pages[1]), records.mid(12)) << "and the rest on the second";
    EXPECT_EQ(first.state(), QProcess::Running);
}

// The users' desktop session is Japanese, whatever the test run's locale: a shipped template,
// handed over by its Japanese name, prints its texts.
TEST_F(ProgramTest, InAJapaneseSessionAShippedTemplatePrintsItsTextsIntoAPdfFile)
{
    UseJapaneseSession();
    QDir().mkpath(DesignFolder());
    const QString design = DesignFolder() + QStringLiteral("/名刺.PMD");
    ASSERT_TRUE(QFile::copy(QStringLiteral(RM_PROGRAM_DATA "/Template/名刺.PMD"), design));
    // The main window names the design before the program.
    const QString window = StartWithoutPrinters({design}, QStringLiteral("^名刺 - VARNEK"));
    ASSERT_FALSE(window.isEmpty()) << "the window opened with the design";
    Screenshot(QStringLiteral("template-1-opened"));

    OpenPrintTab(window);
    PrintIntoPdf(window, QStringLiteral("template"));
    ASSERT_TRUE(WaitFor([&] { return PdfPageCount(Pdf()) >= 1; }, 30000)) << "the sheet printed";
    const QString text = PdfText(Pdf());
    for (const char* expected : {"サンプル商事", "営業部", "山田", "TEL 03-0000-0000"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in: " << text.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
}

// 部数 2 on the built-in PDF printer: each sheet twice in a row, every label in order.
TEST_F(ProgramTest, ASessionPrintsTwoCopiesOfAMergeDesignOnThePdfPrinter)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    const QStringList records = WriteRecords(30);
    const QString window = StartWithoutPrinters();
    ASSERT_FALSE(window.isEmpty()) << "the window opened on the first start";
    MakeMergeDesign(window, QStringLiteral("copies"));

    OpenPrintTab(window);
    ASSERT_TRUE(TypeIntoFieldBeside(QStringLiteral("部数"), QStringLiteral("2"), QStringLiteral("部数 2"), ScreenChanged()));
    Screenshot(QStringLiteral("copies-5-print-tab"));
    PrintIntoPdf(window, QStringLiteral("copies"));
    ASSERT_TRUE(WaitFor([&] { return PdfPageCount(Pdf()) == 6; }, 30000)) << "three sheets, twice each";
    Screenshot(QStringLiteral("copies-7-printed"));

    const QStringList pages = PdfText(Pdf()).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 6);
    QStringList printed;
    for (int page = 0; page < 6; ++page)
        printed << RecordNumbers(pages[page]);
    QStringList expected;
    for (int sheet = 0; sheet < 3; ++sheet)
        expected << records.mid(sheet * 12, 12) << records.mid(sheet * 12, 12);
    EXPECT_EQ(printed.size(), 60);
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(first.state(), QProcess::Running);
}

// The file a drag source offers.
constexpr const char* DragFilesVariable = "RM_DRAG_FILE";
const QRect DragSourcePlace(100, 712, 200, 48);

// A window of another program that offers a file as a file manager does: a URL list and the
// same as text, dragged from a press of the mouse in it.
class TFileDragSource : public QWidget {
public:
    explicit TFileDragSource(QStringList files) : m_files(std::move(files))
    {
        setWindowTitle(QStringLiteral("drag-source"));
        setGeometry(DragSourcePlace);
    }
    int Done() const { return m_done; }
    int Accepted() const { return m_accepted; }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        if (m_done >= m_files.size())
            return;
        auto* data = new QMimeData;
        const QUrl url = QUrl::fromLocalFile(m_files[m_done]);
        data->setUrls({url});
        data->setText(url.toString());
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        m_accepted += drag->exec(Qt::CopyAction | Qt::LinkAction) != Qt::IgnoreAction;
        ++m_done;
        if (m_done == m_files.size())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }

private:
    QStringList m_files;
    int m_done = 0;
    int m_accepted = 0;
};

TEST(FileDragSourceOnX, OffersItsFileToADrag)
{
    if (!qEnvironmentVariableIsSet(XvfbChildVariable))
        GTEST_SKIP() << "run by the program's drop session";
    TFileDragSource source({qEnvironmentVariable(DragFilesVariable)});
    source.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&source));
    std::printf("READY\n");
    std::fflush(stdout);
    QTimer::singleShot(90000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_EQ(source.Done(), 1);
    EXPECT_EQ(source.Accepted(), 1) << "the window took the drop";
}

// A design dragged from another program's window, as from a file manager (a URL list and its
// text), and dropped on the status bar opens; a picture dropped so on its face goes onto it.
TEST_F(ProgramTest, ADesignAndAPictureDraggedFromAnotherProgramOpenAndGoOntoTheFace)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    const QString folder = home.path() + QStringLiteral("/designs");
    QDir().mkpath(folder);
    for (const char* name : {"first", "dropped"}) {
        ASSERT_TRUE(TwelveUpSheet()->SaveAs(QStringToSjis(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".PMD"))));
    }
    const QString dropped = folder + QStringLiteral("/dropped.PMD");

    Start(first, {folder + QStringLiteral("/first.PMD")});
    QString window;
    ASSERT_TRUE(WaitFor(Shown(QStringLiteral("^first - "), window), 30000));
    Place(window);

    // One source program a drag, each pressed in, moved across to the point of the window and
    // let go there.
    int drags = 0;
    const auto dragTo = [&](const QString& file, const QPoint& to) {
        const int x = to.x(), y = to.y();
        const auto source = xvfb.Child(QStringLiteral("FileDragSourceOnX.*"),
                                       {QString::fromLatin1(DragFilesVariable) + QLatin1Char('=') + file});
        source->start();
        ASSERT_TRUE(source->waitForStarted(XvfbProcessTimeout));
        QByteArray said;
        while (!said.contains("READY\n") && source->waitForReadyRead(XvfbProcessTimeout))
            said += source->readAllStandardOutput();
        ASSERT_TRUE(said.contains("READY\n")) << said.toStdString();
        Screenshot(QStringLiteral("drop-%1-source").arg(++drags));
        const QPoint from = DragSourcePlace.center();
        XDo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(from.x()), QString::number(from.y())});
        XDo({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int step = 1; step <= 8; ++step) {
            XDo({QStringLiteral("mousemove"), QString::number(from.x() + (x - from.x()) * step / 8),
                 QString::number(from.y() + (y - from.y()) * step / 8)});
            QThread::msleep(60);
        }
        QThread::msleep(200);
        XDo({QStringLiteral("mouseup"), QStringLiteral("1")});
        source->waitForFinished(XvfbProcessTimeout);
        said += source->readAllStandardOutput();
        EXPECT_TRUE(ChildPassed(QString::fromLocal8Bit(said), 1)) << said.toStdString();
    };
    const QRect statusBar = steps.WaitForControl(QString(), QStringLiteral("status bar")).Place;
    ASSERT_FALSE(statusBar.isEmpty());
    dragTo(dropped, statusBar.center());
    EXPECT_TRUE(WaitFor([&] { return TitleOf(window).startsWith(QStringLiteral("dropped - ")); }, 20000))
        << "the dropped design opened";
    Screenshot(QStringLiteral("drop-design"));
    EXPECT_TRUE(BoxOver(window).isEmpty()) << "no message";

    // A picture dropped on the face becomes an image object there: its colour is on the screen.
    const QRgb magenta = qRgb(255, 0, 255);
    const auto magentaPixels = [&] {
        const QImage screen = xvfb.Grab();
        int count = 0;
        for (int y = 0; y < std::min(screen.height(), 700); ++y)
            for (int x = 0; x < std::min(screen.width(), 1000); ++x)
                count += (screen.pixel(x, y) & 0xFFFFFF) == (magenta & 0xFFFFFF);
        return count;
    };
    const QString picture = folder + QStringLiteral("/picture.png");
    QImage square(64, 64, QImage::Format_RGB32);
    square.fill(magenta);
    ASSERT_TRUE(square.save(picture));
    const int before = magentaPixels();
    dragTo(picture, InDesignView(-55, -31));
    EXPECT_TRUE(WaitFor([&] { return magentaPixels() > before + 400; }, 20000)) << "the picture is on the face";
    Screenshot(QStringLiteral("drop-picture"));
    EXPECT_TRUE(BoxOver(window).isEmpty()) << "no message";
    EXPECT_TRUE(TitleOf(window).startsWith(QStringLiteral("dropped - "))) << "the design stays open";
}

// A design whose data sheet links pictures of an image folder: the user picks one for the
// second record in the thumbnails below the grid and prints; that record's label holds it.
TEST_F(ProgramTest, ASessionPicksARecordsPictureInTheGridsThumbnailsAndPrintsItOnItsLabel)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    const QString pictures = DesignFolder() + QStringLiteral("/写真");
    QDir().mkpath(pictures);
    const QColor colours[] = {Qt::red, Qt::blue, Qt::green};
    const char* names[] = {"a.bmp", "b.bmp", "c.bmp"};
    for (int i = 0; i < 3; ++i) {
        QImage picture(64, 32, QImage::Format_RGB32);
        picture.fill(colours[i]);
        ASSERT_TRUE(picture.save(pictures + QLatin1Char('/') + QString::fromLatin1(names[i]), "BMP"));
    }
    const QString design = DesignFolder() + QStringLiteral("/写真付き.PMD");
    TMergeBindingCopy binding;
    binding.Kind = dkDataSheet;
    binding.Path = "$$INNER_PATH";
    binding.Table = "$$INNER_TABLE";
    binding.ImageFolder = QStringToSjis(pictures);
    binding.ImageLinkFields[0] = QStringToSjis(QStringLiteral("項目2"));
    auto image = std::make_unique<TDrawPutinIllust>();
    image->Frame() = TCoordRect(300, 300, 8300, 3900);
    image->Putin().FieldName = QStringToSjis(QStringLiteral("項目2"));
    ASSERT_TRUE(SaveBoundDesign(PathToModel(design), binding, std::move(image), [](TSheetObject& sheet) {
        sheet.TrailerValue = 200; // the merge panel's height
        TDataSheet& data = GetSheetDataSheet(sheet);
        data.GetRecord(0).SetValue(0, "R1");
        data.GetRecord(0).SetValue(1, "a.bmp");
        data.AppendNewRecord().SetValue(0, "R2");
        TDataSheetRecord& third = data.AppendNewRecord();
        third.SetValue(0, "R3");
        third.SetValue(1, "c.bmp");
    }));
    environment.insert(QStringLiteral("CUPS_SERVER"), home.path() + QStringLiteral("/no-cups.sock"));
    Start(first, {design});
    QString window;
    ASSERT_TRUE(WaitFor(Shown(QStringLiteral("^写真付き - "), window), 30000));
    Place(window);
    Screenshot(QStringLiteral("linked-image-1-grid"));

    ASSERT_TRUE(steps.ClickOn(QStringLiteral("R2"), QStringLiteral("the second record chosen"), ScreenChanged(),
                              QStringLiteral("cell")));
    // The thumbnails, drawn at their own size, lie below the label of their folder's name.
    const QRect folderName = steps.WaitForControl(QStringLiteral("写真"), QStringLiteral("label")).Place;
    ASSERT_FALSE(folderName.isEmpty());
    ASSERT_TRUE(ClickAtPoint(folderName.topLeft() + QPoint(153, 53), QStringLiteral("the thumbnail of b.bmp picked"),
                             ScreenChanged()));
    Screenshot(QStringLiteral("linked-image-2-picked"));

    OpenPrintTab(window);
    PrintIntoPdf(window, QStringLiteral("linked-image"));
    ASSERT_TRUE(WaitFor([&] { return PdfPageCount(Pdf()) == 1; }, 30000)) << "one sheet printed";
    Screenshot(QStringLiteral("linked-image-7-printed"));

    // The middle of label n (0 first) on the page rendered at 50 dpi.
    const QImage page = RenderPdfPage(Pdf(), 1, 50);
    ASSERT_FALSE(page.isNull());
    const auto middleOf = [&](int label) {
        const double pixelsPerMm = 50 / 25.4;
        return QColor(page.pixel(static_cast<int>(((label % 2) * 86.4 + 43.2) * pixelsPerMm),
                                 static_cast<int>(((label / 2) * 42.3 + 21.15) * pixelsPerMm)));
    };
    const auto near = [](const QColor& shown, const QColor& wanted) {
        return std::abs(shown.red() - wanted.red()) < 40 && std::abs(shown.green() - wanted.green()) < 40 &&
               std::abs(shown.blue() - wanted.blue()) < 40;
    };
    EXPECT_TRUE(near(middleOf(0), Qt::red)) << middleOf(0).name().toStdString();
    EXPECT_TRUE(near(middleOf(1), Qt::blue)) << "the picked picture: " << middleOf(1).name().toStdString();
    EXPECT_TRUE(near(middleOf(2), Qt::green)) << middleOf(2).name().toStdString();
    EXPECT_TRUE(near(middleOf(3), Qt::white)) << "no fourth record";
    EXPECT_EQ(first.state(), QProcess::Running);
}

// The top row of ink in a rectangle of the page (mm from the page's corner), -1 for none.
int TopInkRow(const QImage& page, double dpi, double left, double top, double width, double height)
{
    const double pixelsPerMm = dpi / 25.4;
    const QRect area(static_cast<int>(left * pixelsPerMm), static_cast<int>(top * pixelsPerMm),
                     static_cast<int>(width * pixelsPerMm), static_cast<int>(height * pixelsPerMm));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                return y;
    return -1;
}

// A CSV value that ends in a line break prints with its empty last line: vertically centred,
// it stands half a line higher than the same value without the break.
TEST_F(ProgramTest, AMergedValueEndingInALineBreakPrintsItsEmptyLastLine)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    const QString data = DesignFolder() + QStringLiteral("/差込〜データ");
    QDir().mkpath(data);
    const QString csvName = QStringLiteral("ソフト.csv"); // ト's second byte is a backslash's
    QFile file(data + QLatin1Char('/') + csvName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("名前\r\n上\r\n\"上\r\n\"\r\n").toUtf8());
    file.close();
    TMergeBindingCopy binding;
    binding.Kind = dkText;
    binding.Path = PathToModel(data);
    binding.Table = PathToModel(csvName);
    auto name = std::make_unique<TDrawPutin>();
    name->Frame() = TCoordRect(300, 300, 8300, 3900);
    name->Putin().FieldName = Sjis("名前");
    name->Char().FontSize = 24;
    name->Char().CharVShift = csMiddle;
    const QString design = DesignFolder() + QStringLiteral("/改行.PMD");
    ASSERT_TRUE(SaveBoundDesign(PathToModel(design), binding, std::move(name)));
    environment.insert(QStringLiteral("CUPS_SERVER"), home.path() + QStringLiteral("/no-cups.sock"));
    Start(first, {design});
    QString window;
    ASSERT_TRUE(WaitFor(Shown(QStringLiteral("^改行 - "), window), 30000));
    Place(window);
    EXPECT_TRUE(BoxOver(window).isEmpty()) << "the CSV opened without a message";
    OpenPrintTab(window);
    PrintIntoPdf(window, QStringLiteral("line-break"));
    ASSERT_TRUE(WaitFor([&] { return PdfPageCount(Pdf()) == 1; }, 30000)) << "one sheet printed";
    Screenshot(QStringLiteral("line-break-printed"));

    // The first two labels of the 2 x 6 sheet, from the page's corner: 上 alone, and 上 with its
    // empty last line.
    constexpr int kDpi = 100;
    const QImage page = RenderPdfPage(Pdf(), 1, kDpi);
    ASSERT_FALSE(page.isNull());
    const int alone = TopInkRow(page, kDpi, 3, 3, 80, 36);
    const int withBreak = TopInkRow(page, kDpi, 86.4 + 3, 3, 80, 36);
    ASSERT_GE(alone, 0) << "the first label holds its value";
    ASSERT_GE(withBreak, 0) << "the second label holds its value";
    // Half a line of 24 points is about 4 mm.
    EXPECT_GT(alone - withBreak, 2 * kDpi / 25.4) << alone << " / " << withBreak;
    EXPECT_EQ(first.state(), QProcess::Running);
}

// ヘルプ's key on an open design hands the shipped manual's first page to the desktop's
// opener: a recording xdg-open first on the program's path stands in for the browser.
TEST_F(ProgramTest, F1OpensTheShippedManualsFirstPageInTheDesktopsBrowser)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    const QString tools = home.path() + QStringLiteral("/bin");
    const QString opened = home.path() + QStringLiteral("/opened.txt");
    QDir().mkpath(tools);
    {
        QFile opener(tools + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$PERMARO3_TEST_OPENED\"\n");
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    environment.insert(QStringLiteral("PATH"), tools + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("PERMARO3_TEST_OPENED"), opened);
    Start(first, {SavedDesign(DesignFolder(), QStringLiteral("help"))});
    const QString window = Settled(QStringLiteral("^help - "), QStringLiteral("the main window"), 30000);
    ASSERT_FALSE(window.isEmpty());

    QByteArray line;
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("F1")}, QStringLiteral("the opener called"), [&] {
        QFile record(opened);
        return record.open(QIODevice::ReadOnly) && !(line = record.readLine().trimmed()).isEmpty();
    }));
    Screenshot(QStringLiteral("help-f1"));
    const QUrl url = QUrl::fromEncoded(line);
    ASSERT_TRUE(url.isLocalFile()) << line.toStdString();
    const QString page = url.toLocalFile();
    EXPECT_EQ(page, home.path() + QStringLiteral("/Documents/VARNEK ペルマロ３/manual/manual.html"));
    QFile manual(page);
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly)) << "an existing file";
    const QRegularExpressionMatch title =
        QRegularExpression(QStringLiteral("<title>([^<]*)</title>")).match(QString::fromUtf8(manual.readAll()));
    EXPECT_EQ(title.captured(1), QStringLiteral("ペルマロ３ マニュアル"));
    EXPECT_TRUE(BoxOver(window).isEmpty()) << "no message";
    EXPECT_EQ(first.state(), QProcess::Running);
}

// A damaged Excel workbook and the Access database on which libmdb faults, kept from the
// fuzz runs, typed one after the other into the binding pop-up of a merge design not saved
// yet: each open error is shown, the program goes on, and the design saves with its merge
// text and its binding to list.csv.
TEST_F(ProgramTest, DamagedFilesTypedIntoTheBindingPopUpShowTheOpenErrorAndTheUnsavedDesignIsKept)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    WriteRecords(3);
    const struct {
        const char* folder;
        const char* name;
        QString kind; // the kind's button in the pop-up
    } findings[] = {{"../regressions/excel_workbook", "damaged.xls", QStringLiteral("Microsoft  EXCEL")},
                    {"access_database", "damaged.mdb", QStringLiteral("Microsoft ACCESS")}};
    const QString window = StartWithoutPrinters();
    ASSERT_FALSE(window.isEmpty()) << "the window opened on the first start";
    MakeMergeDesign(window, QStringLiteral("damaged"));
    const QString title = TitleOf(window);

    OpenBindingPopup();
    for (const auto& finding : findings) {
        SCOPED_TRACE(finding.folder);
        const QDir dir(QStringLiteral(RM_SOURCE_DIR "/fuzz/library-findings/") + QLatin1String(finding.folder));
        const QStringList inputs = dir.entryList(QDir::Files);
        ASSERT_FALSE(inputs.isEmpty());
        const QString damaged = DesignFolder() + QLatin1Char('/') + QLatin1String(finding.name);
        ASSERT_TRUE(QFile::copy(dir.filePath(inputs.first()), damaged));
        ASSERT_TRUE(steps.ClickOn(finding.kind, QStringLiteral("the kind chosen"), ScreenChanged(), QStringLiteral("radio button")));
        QString box;
        ASSERT_TRUE(TypeIntoField(kBindingFileField, damaged, QStringLiteral("the open error"), BoxShown(window, box)));
        Screenshot(QStringLiteral("damaged-5-open-error-") + QLatin1String(finding.folder));
        Dismiss(window, box, QStringLiteral("the open error"));
        EXPECT_EQ(first.state(), QProcess::Running);
    }
    // The pop-up, now of an Access file, closed.
    ASSERT_TRUE(steps.ClickOn(QStringLiteral("閉じる"), QStringLiteral("the pop-up closed"), ScreenChanged(), kButton));
    Screenshot(QStringLiteral("damaged-6-closed"));
    EXPECT_EQ(TitleOf(window), title) << "the design, still modified";

    QString saveDialog;
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+s")}, QStringLiteral("the save dialog"),
                           Shown(QStringLiteral("^デザインをファイルに保存する$"), saveDialog)));
    SaveAs(saveDialog, QStringLiteral("kept"), QStringLiteral("the save dialog"));
    const QString design = home.path() + QStringLiteral("/Documents/VARNEK ペルマロ３/MyLabel/kept.PMD");
    InstallMergeFieldsLibrary(); // the design's binding and merge text
    std::unique_ptr<TSheetObject> sheet;
    ASSERT_TRUE(WaitFor([&] {
        try {
            sheet = TSheetObject::ReadDesignFile(QStringToSjis(design));
            return sheet && sheet->FrontCards().GetItem(0)->Objects.Count() == 1;
        } catch (const std::exception&) {
            return false;  // not written completely yet
        }
    }, 20000)) << "saved with its merge text";
    const TPutinInfo* binding = dynamic_cast<TRMSheetObject&>(*sheet).PutinExt().PutinInfo();
    ASSERT_NE(binding, nullptr);
    ASSERT_NE(binding->Database, nullptr);
    EXPECT_EQ(binding->Database->Kind, dkText);
    EXPECT_EQ(binding->Database->Path, QStringToSjis(DesignFolder()));
    EXPECT_EQ(first.state(), QProcess::Running);
}

// The scanner library's test backend as the program's only scanner: SANE_CONFIG_DIR names a
// folder of the home whose dll.conf names "test", read again at each scan; its scans are solid
// black, 157 x 196 at 50 dpi, slow ones at 600 dpi with a pause of 0.1 s after each piece the
// backend hands over (some 7 s in all).
void UseTestScanner(QProcessEnvironment& environment, const QString& folder, bool slow)
{
    QDir().mkpath(folder);
    QByteArray config = sane_test::TestConfig(1);
    if (slow)
        config.replace("resolution 50.0", "resolution 600.0")
            .replace("read-delay false", "read-delay true")
            .replace("read-delay-duration 1000", "read-delay-duration 100000");
    for (const auto& [name, text] : {std::pair<QString, QByteArray>{QStringLiteral("dll.conf"), "test\n"},
                                     std::pair<QString, QByteArray>{QStringLiteral("test.conf"), config}}) {
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    environment.insert(QStringLiteral("SANE_CONFIG_DIR"), folder);
}

// 背景設定 → ｽｷｬﾅ読込 → 読み込み → 読み込み開始 with the scanner library's test backend: the scan
// comes through and shows in the scanner dialog; a slow one's progress shows only after the
// settings and its ｷｬﾝｾﾙ ends it, the first scan kept.
TEST_F(ProgramTest, AScanThroughTheDialogsComesThroughAndASlowOneCancels)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    const QString sane = home.path() + QStringLiteral("/sane");
    UseTestScanner(environment, sane, false);
    Start(first, {SavedDesign(DesignFolder(), QStringLiteral("scan"))});
    QString window;
    ASSERT_TRUE(WaitFor(Shown(QStringLiteral("^scan - "), window), 30000));
    Place(window);
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("alt+v")}, QStringLiteral("the view menu"), ScreenChanged()));
    QString browser;
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("b")}, QStringLiteral("the image browser of 背景設定"),
                           Shown(QStringLiteral("^画像ファイルブラウザ$"), browser)));
    ASSERT_TRUE(steps.Settled(browser, QStringLiteral("the image browser")));
    Screenshot(QStringLiteral("scan-1-browser"));
    QString scanner;
    ASSERT_TRUE(steps.ClickOn(QStringLiteral("ｽｷｬﾅ読込"), QStringLiteral("the scanner dialog"),
                              Shown(QStringLiteral("^スキャナー読込$"), scanner), kButton));
    ASSERT_TRUE(steps.Settled(scanner, QStringLiteral("the scanner dialog")));
    const QRect place = steps.Geometry(scanner);
    const QRect read = steps.WaitForControl(QStringLiteral("読み込み"), kButton).Place;
    ASSERT_FALSE(read.isEmpty());
    // Its picture area, below the row of the scanner and 読み込み.
    const QRect pictureArea(place.x() + 20, read.bottom() + 20, 100, 100);
    const auto blackInThePictureArea = [&] {
        const QImage area = xvfb.Grab().copy(pictureArea);
        int black = 0;
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                black += qGray(area.pixel(x, y)) < 16;
        return black;
    };
    EXPECT_LT(blackInThePictureArea(), 100) << "nothing scanned yet";

    for (const bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "the slow scan" : "the scan");
        UseTestScanner(environment, sane, slow);
        QString settings;
        ASSERT_TRUE(steps.ClickOn(QStringLiteral("読み込み"), QStringLiteral("the scanner's settings"),
                                  Shown(QStringLiteral("^スキャナーの設定$"), settings), kButton));
        ASSERT_TRUE(steps.Settled(settings, QStringLiteral("the scanner's settings")));
        Screenshot(QStringLiteral("scan-2-settings-") + QString::number(slow));
        EXPECT_EQ(WindowsNamed(QStringLiteral("^スキャナー読込$")).size(), 1) << "no progress before the reading starts";
        if (!slow) {
            ASSERT_TRUE(steps.Keys(settings, {QStringLiteral("Return")}, QStringLiteral("the scan in the scanner dialog"),
                                   [&] { return blackInThePictureArea() > 5000; })); // "読み込み開始"
            Screenshot(QStringLiteral("scan-3-scanned"));
            continue;
        }
        QString progress;
        ASSERT_TRUE(steps.Keys(settings, {QStringLiteral("Return")}, QStringLiteral("the scan's progress"), [&] {
            const QStringList shown = WindowsNamed(QStringLiteral("^スキャナー読込$"));
            progress = shown.size() == 2 ? shown[shown.indexOf(scanner) == 0 ? 1 : 0] : QString();
            return !progress.isEmpty();
        }));
        // Drawn, though not still: its bar moves.
        ASSERT_TRUE(WaitFor([&] { return TProgramSteps::Drawn(steps.PictureOf(progress)); }, 20000))
            << "the scan's progress drawn";
        Screenshot(QStringLiteral("scan-4-progress"));
        // Its one button, ｷｬﾝｾﾙ, takes Return (the accessibility bus does not hear of a window
        // shown while the program reads).
        ASSERT_TRUE(steps.Keys(progress, {QStringLiteral("Return")}, QStringLiteral("the slow scan cancelled"),
                               [&] { return WindowsNamed(QStringLiteral("^スキャナー読込$")) == QStringList{scanner}; },
                               10000));
        Screenshot(QStringLiteral("scan-5-cancelled"));
        EXPECT_GT(blackInThePictureArea(), 5000) << "the first scan stays";
    }
    EXPECT_EQ(first.state(), QProcess::Running);
}

// Runs a program to its end with the extra variables; its exit code, -1 when it did not end
// in time. Its output goes to the test's when it failed.
int RunToEnd(const QString& program, const QStringList& arguments, const QStringList& variables = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ended = process.waitForFinished(120000);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    const int code = ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (code != 0)
        std::fputs(process.readAll().constData(), stderr);
    return code;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program as `cmake --install` puts it into a DESTDIR, started from a fresh home in a mount
// namespace where the build and source folders are empty: the first start sets up the user's
// data from share/permaro3 and shows the start dialog, without writing the desktop files the
// system has for the user again; a shipped template prints into the PDF printer with its text;
// a design bound to an Excel workbook prints its records, read by the installed reader process.
TEST_F(ProgramTest, TheInstalledProgramRunsWithoutTheBuildTree)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
    ASSERT_EQ(RunToEnd(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}), 0)
        << "the build tree is hidden in a user and mount namespace of the program's own (unshare)";
    QTemporaryDir destdir;
    ASSERT_EQ(RunToEnd(QStringLiteral(RM_CMAKE_COMMAND),
                       {QStringLiteral("--install"), QStringLiteral(RM_BUILD_DIR), QStringLiteral("--prefix"), QStringLiteral("/usr")},
                       {QStringLiteral("DESTDIR=") + destdir.path()}),
              0);
    const QString prefix = destdir.path() + QStringLiteral("/usr");
    const QString installed = prefix + QStringLiteral("/bin/permaro3");
    ASSERT_TRUE(QFileInfo(installed).isExecutable());
    ASSERT_TRUE(QFileInfo(prefix + QStringLiteral("/lib/permaro3/permaro3-dao-reader")).isExecutable());
    command = {QStringLiteral("unshare"), QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
               QStringLiteral("mount -t tmpfs none \"$1\" && mount -t tmpfs none \"$2\" && shift 2 && exec \"$@\""),
               QStringLiteral("sh"), QStringLiteral(RM_BUILD_DIR), QStringLiteral(RM_SOURCE_DIR), installed};
    // The desktop reads the installed files as it would those of /usr.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), prefix + QStringLiteral("/share:/usr/share"));
    environment.insert(QStringLiteral("CUPS_SERVER"), home.path() + QStringLiteral("/no-cups.sock"));
    UseJapaneseSession();

    // The workbook of three records and a design that prints their numbers, bound here.
    const QStringList records = {QStringLiteral("R01"), QStringLiteral("R02"), QStringLiteral("R03")};
    const QString workbook = DesignFolder() + QStringLiteral("/名簿.xls");
    QDir().mkpath(DesignFolder());
    const QStringList writer = {QStringLiteral("-c"),
                                QStringLiteral("import sys, xlwt\nwb = xlwt.Workbook(encoding='utf-8')\n"
                                               "ws = wb.add_sheet('名簿')\nws.write(0, 0, '番号')\nws.write(0, 1, '氏名')\n"
                                               "for i, n in enumerate(sys.argv[2:]):\n"
                                               "    ws.write(i + 1, 0, n)\n    ws.write(i + 1, 1, '様' + n)\n"
                                               "wb.save(sys.argv[1])\n"),
                                workbook};
    ASSERT_EQ(RunToEnd(QStringLiteral("/usr/bin/python3"), writer + records), 0) << "python3-xlwt writes the workbook";
    const QString merge = DesignFolder() + QStringLiteral("/excel.PMD");
    TMergeBindingCopy binding;
    binding.Kind = dkExcel;
    binding.Path = QStringToSjis(workbook);
    auto number = std::make_unique<TDrawPutin>();
    number->Frame() = TCoordRect(500, 500, 8000, 2000);
    number->Putin().FieldName = QStringToSjis(QStringLiteral("番号"));
    ASSERT_TRUE(SaveBoundDesign(PathToModel(merge), binding, std::move(number)));

    Start(first, {});
    const QString start = Settled(QStringLiteral("^ペルマロ３$"), QStringLiteral("the start dialog"), 30000);
    ASSERT_FALSE(start.isEmpty());
    Screenshot(QStringLiteral("installed-1-start-dialog"));
    ASSERT_TRUE(steps.Keys(start, {QStringLiteral("Escape")}, QStringLiteral("the program's end"),
                           [&] { return first.state() == QProcess::NotRunning; }))
        << "closing the start dialog ends the program";
    EXPECT_EQ(first.exitCode(), 0);
    const QString user = home.path() + QStringLiteral("/Documents/VARNEK ペルマロ３");
    const QString shipped = prefix + QStringLiteral("/share/permaro3");
    for (const char* file : {"Paper/LABELP.PPR", "Template/名刺.PMD", "manual/manual.html", "vrinfo/index.html"}) {
        const QByteArray bytes = FileBytes(user + QLatin1Char('/') + QString::fromUtf8(file));
        EXPECT_FALSE(bytes.isEmpty()) << file;
        EXPECT_EQ(bytes, FileBytes(shipped + QLatin1Char('/') + QString::fromUtf8(file))) << file;
    }
    const QString dataHome = home.path() + QStringLiteral("/.local/share");
    EXPECT_FALSE(QFileInfo::exists(dataHome + QStringLiteral("/applications/permaro3.desktop"))) << "the system's entry serves";
    EXPECT_FALSE(QFileInfo::exists(dataHome + QStringLiteral("/mime/packages/permaro3.xml"))) << "the system's type serves";

    // The shipped business card, as the user's set-up copied it, on the PDF printer.
    Start(first, {user + QStringLiteral("/Template/名刺.PMD")});
    QString window;
    // A template opens as a new, untitled design.
    ASSERT_TRUE(WaitFor(Shown(QStringLiteral("^無題1 - "), window), 30000));
    Place(window);
    OpenPrintTab(window);
    // The print tab's heading (the window is at the screen's corner).
    const QRect heading(10, 86, 170, 22);
    const QImage printTab = xvfb.Grab().copy(heading);
    PrintIntoPdf(window, QStringLiteral("installed-template"));
    ASSERT_TRUE(WaitFor([&] { return PdfPageCount(Pdf()) == 1; }, 30000)) << "one sheet printed";
    Screenshot(QStringLiteral("installed-2-template-printed"));
    const QString card = PdfText(Pdf());
    EXPECT_TRUE(card.contains(QStringLiteral("山田 太郎"))) << card.toStdString();
    EXPECT_TRUE(card.contains(QStringLiteral("TEL 03-0000-0000"))) << card.toStdString();

    // The Excel design, handed to the running program, read by the installed reader.
    ASSERT_TRUE(QFile::remove(Pdf()));
    EXPECT_EQ(Run({merge}), 0);
    ASSERT_TRUE(WaitFor([&] { return TitleOf(window).startsWith(QStringLiteral("excel - ")); }, 30000));
    EXPECT_TRUE(BoxOver(window).isEmpty()) << "the workbook opened without a message";
    ASSERT_TRUE(steps.Settled(window, QStringLiteral("the Excel design")));
    // The print tab may be up still.
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+p")}, QStringLiteral("the print tab's heading"),
                           [&] { return TProgramSteps::Alike(xvfb.Grab().copy(heading), printTab); }));
    PrintIntoPdf(window, QStringLiteral("installed-excel"));
    ASSERT_TRUE(WaitFor([&] { return PdfPageCount(Pdf()) == 1; }, 30000)) << "one sheet printed";
    Screenshot(QStringLiteral("installed-3-excel-printed"));
    QStringList printed = RecordNumbers(PdfText(Pdf()));
    printed.sort(); // the text comes column by column
    EXPECT_EQ(printed, records);
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
