// The whole program on a scaled display, as laptops and 4K screens run it: Xvfb at 2560 x 1600
// with QT_SCALE_FACTOR=2, from a fresh home named josé. A text typed into a new text object
// shows on the face editor's face; a main window the settings keep from the unscaled screen
// comes back wholly on the smaller one.

#include "BoundDesigns.h"
#include "ProgramSteps.h"
#include "XDoTool.h"

#include "document/SheetObject.h"
#include "platform/ModelPath.h"
#include "support/XvfbSupport.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <vector>

namespace {

// Runs the program as a separate process on a private X server and drives it from outside with key
// strokes and window commands, judging the outcome by screen pixels, window titles and the
// window's place. Each test first lets the program set up its data and quit, then opens the saved
// design at a chosen scale. One process object serves the successive runs of a test, so a run must
// have ended before the next begins. The pixel helpers find the selection handles in a screen grab
// and count the dark pixels among them, which is how typed text is noticed.
constexpr int kScreenWidth = 2560;
constexpr int kScreenHeight = 1600;

// A point outside the picture counts as not black, so callers may probe x - 1, y - 1 or one past a
// square without a check of their own, and a black run ends at the picture's edge.
bool IsBlack(const QImage& picture, int x, int y)
{
    return x >= 0 && y >= 0 && x < picture.width() && y < picture.height() && qGray(picture.pixel(x, y)) < 40;
}

// The grab handles of the selection: solid black squares (7 pixels at scale 1, 14 here).
std::vector<QRect> HandlesIn(const QImage& picture)
{
    std::vector<QRect> handles;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Only a top left corner passes: black, with no black to its left or above. A square
            // of 14 x 14 thus gives one handle instead of 196.
            if (!IsBlack(picture, x, y) || IsBlack(picture, x - 1, y) || IsBlack(picture, x, y - 1))
                continue;
            int side = 0;
            while (IsBlack(picture, x + side, y))
                ++side;
            // Sides from 10 to 18 leave some room around the 14 pixels of scale 2, while thin
            // lines and the 7 pixel handles of scale 1 drop out.
            if (side < 10 || side > 18)
                continue;
            // The side was measured along the top row only. The pixel just below must be clear, so
            // a bar 14 wide and 30 high is no handle.
            bool solid = !IsBlack(picture, x, y + side);
            for (int dy = 0; dy < side && solid; ++dy)
                for (int dx = 0; dx < side && solid; ++dx)
                    solid = IsBlack(picture, x + dx, y + dy);
            if (solid)
                handles.emplace_back(x, y, side, side);
        }
    }
    return handles;
}

// Dark pixels inside the frame the eight handles mark, the handles left out; -1 without them.
int InkInsideTheHandles(const QImage& picture)
{
    const std::vector<QRect> handles = HandlesIn(picture);
    if (handles.size() != 8)
        return -1;
    // A default QRect is null, and uniting it with a handle gives that handle, so the first one
    // starts the frame.
    QRect frame;
    for (const QRect& handle : handles)
        frame |= handle;
    int ink = 0;
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        for (int x = frame.left(); x <= frame.right(); ++x) {
            bool onHandle = false;
            // Growing each handle by 3 pixels a side, from 14 to 20, keeps the pixels along its
            // edge out of the count.
            for (const QRect& handle : handles)
                onHandle = onHandle || handle.adjusted(-3, -3, 3, 3).contains(x, y);
            // The limit is looser than the 40 that makes a handle, so the greyer edges of smoothed
            // letters count as ink too.
            ink += !onHandle && qGray(picture.pixel(x, y)) < 100;
        }
    }
    return ink;
}

class ScaledDisplayProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so a missing tool
        // is reported as such and not as a timeout.
        ASSERT_FALSE(xvfb.Display().isEmpty()) << "Xvfb did not start (scripts/setup.sh installs it)";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) << "scripts/setup.sh installs it";
        ASSERT_TRUE(base.isValid());
        home = base.path() + QStringLiteral("/josé");
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_TRUE(QDir().mkpath(base.path() + QStringLiteral("/run")));
        environment = QProcessEnvironment::systemEnvironment();
        // These could come in from the session that runs the tests and change the scale, the
        // platform or the look. Start puts QT_SCALE_FACTOR back with its own value.
        for (const char* variable : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "WAYLAND_DISPLAY", "QT_LOGGING_RULES",
                                     "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR"})
            environment.remove(QString::fromLatin1(variable));
        // Both runs within a test share these folders, so what the first run stores is there for
        // the second, and the real user's settings stay untouched.
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
        environment.insert(QStringLiteral("DISPLAY"), xvfb.Display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), base.path() + QStringLiteral("/run"));
        environment.insert(QStringLiteral("CUPS_SERVER"), base.path() + QStringLiteral("/no-cups.sock"));
        design = home + QStringLiteral("/宛名〜ラベル.PMD");
        ASSERT_TRUE(TwelveUpSheet()->SaveAs(PathToModel(design)));
    }
    void TearDown() override { End(); }

    void End()
    {
        // A program that has quit by itself is left alone. SIGKILL cannot be handled or put off,
        // so a program stuck in a dialog ends too; the wait lets QProcess see the end before the
        // temporary folder goes.
        if (program.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
            program.waitForFinished(5000);
        }
    }
    void Start(const QString& scale, const QStringList& arguments)
    {
        // The insert replaces the scale of the run before. QProcess does not start a second
        // program while one is running, so callers wait for NotRunning first.
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(RM_PROGRAM_PATH), arguments);
        ASSERT_TRUE(program.waitForStarted(10000));
    }
    // The first start sets up the user's data and shows the start dialog, which Escape leaves.
    void SetUpTheUsersData()
    {
        Start(QStringLiteral("2"), {});
        QString start;
        ASSERT_TRUE(steps.WaitFor([&] { return !(start = ShownWindowNamed(environment, QStringLiteral("^ペルマロ３$"))).isEmpty(); },
                                  30000))
            << "the start dialog";
        ASSERT_TRUE(steps.Settled(start, QStringLiteral("the start dialog")));
        // The step counts as done when the process has ended, not when the dialog closes, because
        // the next Start needs the QProcess free.
        ASSERT_TRUE(steps.Keys(start, {QStringLiteral("Escape")}, QStringLiteral("the program's end"),
                               [&] { return program.state() == QProcess::NotRunning; }));
    }
    // The design opened from the command line at the scale: its main window, drawn and still.
    QString OpenTheDesign(const QString& scale)
    {
        Start(scale, {design});
        QString window;
        // A main window alone is not enough: its title must begin with the design's name, which
        // shows that the file from the command line is the one open.
        const bool shown = steps.WaitFor([&] {
            window = ShownWindowNamed(environment, QStringLiteral("VARNEK"));
            return !window.isEmpty() && WindowTitle(environment, window).startsWith(QStringLiteral("宛名〜ラベル - "));
        }, 30000);
        if (!shown || !steps.Settled(window, QStringLiteral("the design's main window"))) {
            // ASSERT macros need a function returning void, so the failure is added by hand and
            // the empty string tells the caller to stop.
            ADD_FAILURE() << "the design opened at scale " << scale.toStdString();
            return {};
        }
        return window;
    }
    void Screenshot(const QString& step)
    {
        QDir().mkpath(QStringLiteral(RM_SCREENSHOT_DIR));
        xvfb.Grab().save(QStringLiteral(RM_SCREENSHOT_DIR "/scaled-display-") + step + QStringLiteral(".png"));
    }

    // Declared first and so destroyed last: the display outlives the process object that runs on
    // it.
    TXvfbServer xvfb{QStringLiteral("%1x%2").arg(kScreenWidth).arg(kScreenHeight)};
    QTemporaryDir base;
    QString home;
    QString design;
    QProcessEnvironment environment;
    QProcess program;
    // Built from the three members above, so it must stay below them. The environment is still
    // empty at this point; SetUp fills it later.
    TProgramSteps steps{xvfb, environment, program};
};

TEST_F(ScaledDisplayProgramTest, ATextTypedIntoANewTextObjectShowsOnTheFace)
{
    SetUpTheUsersData();
    const QString window = OpenTheDesign(QStringLiteral("2"));
    ASSERT_FALSE(window.isEmpty());
    // The text tool inserts a text object at once, selected in the face editor.
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("alt+o"), QStringLiteral("t")}, QStringLiteral("the new text object's handles"),
                           [&] { return HandlesIn(xvfb.Grab()).size() == 8; }));
    const int before = InkInsideTheHandles(xvfb.Grab());
    // The count is -1 while the eight handles are not all found, and max turns such a start into
    // 0. From 20 dark pixels the wait needs more than 170, from -1 more than 150; a grab without
    // handles never passes.
    const bool typed = steps.Type(window, QStringLiteral("PERMARO"), QStringLiteral("the typed text inside the object's frame"),
                                  [&] { return InkInsideTheHandles(xvfb.Grab()) > std::max(before, 0) + 150; });
    // The result is kept in a bool and checked after this, so the picture is saved for a failed
    // run as well.
    Screenshot(QStringLiteral("typed-text"));
    EXPECT_TRUE(typed) << "dark pixels inside the handles: " << InkInsideTheHandles(xvfb.Grab()) << ", " << before
                       << " before typing";
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(ScaledDisplayProgramTest, AWindowKeptFromTheUnscaledScreenComesBackWhollyOnTheScaledOne)
{
    SetUpTheUsersData();
    QString window = OpenTheDesign(QStringLiteral("1"));
    ASSERT_FALSE(window.isEmpty());
    // Far down and right on the screen at scale 1: beyond the screen's half that scale 2 shows.
    steps.XDo({QStringLiteral("windowmove"), QStringLiteral("--sync"), window, QStringLiteral("1100"), QStringLiteral("600")});
    // The right edge comes to 2500 and the bottom to 1550, still within 2560 x 1600. At scale 2
    // the same screen measures only 1280 x 800 units, so this placement cannot be taken over as it
    // stands.
    steps.XDo({QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QStringLiteral("1400"), QStringLiteral("950")});
    ASSERT_TRUE(steps.WaitFor([&] { return xvfb.PlaceOf(window) == QRect(1100, 600, 1400, 950); }))
        << "placed at (1100, 600), 1400 x 950";
    ASSERT_TRUE(steps.Settled(window, QStringLiteral("the placed window")));
    // The program has to quit by its own command here: End() kills it, which leaves no chance to
    // store the placement.
    ASSERT_TRUE(steps.Keys(window, {QStringLiteral("ctrl+q")}, QStringLiteral("the program's end, keeping the placement"),
                           [&] { return program.state() == QProcess::NotRunning; }));

    window = OpenTheDesign(QStringLiteral("2"));
    ASSERT_FALSE(window.isEmpty());
    Screenshot(QStringLiteral("restored-window"));
    const QRect place = xvfb.PlaceOf(window);
    EXPECT_TRUE(QRect(0, 0, kScreenWidth, kScreenHeight).contains(place))
        << "at (" << place.x() << ", " << place.y() << "), " << place.width() << " x " << place.height();
    // A width of 1400 units would be 2800 pixels at scale 2, more than the screen has, so some
    // shrinking is expected, but not below 1280 pixels.
    EXPECT_GE(place.width(), kScreenWidth / 2) << "shrunk no more than the screen asks";
}

} // namespace
