#pragma once
// Whole-program checks on a real X server: the test starts Xvfb, runs this test program again
// on its display with a filter naming the tests of the child, and stops the server by its
// process id. The child's tests skip unless the variable below is set.

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

inline constexpr const char* XvfbChildVariable = "RM_XVFB_CHILD";
inline constexpr int XvfbProcessTimeout = 60000;

class TXvfbServer {
public:
    // Returns once the server accepts clients on its display, or has given up. Its own error
    // output goes to this program's. The screen is 1024 x 768 unless given ("2560x1600").
    explicit TXvfbServer(const QString& screen = QStringLiteral("1024x768"));
    // Terminates the server (killed when it does not end).
    ~TXvfbServer();
    TXvfbServer(const TXvfbServer&) = delete;
    TXvfbServer& operator=(const TXvfbServer&) = delete;

    // Empty when Xvfb is missing or named no display.
    const QString& Display() const { return m_display; }
    // The server's process (0 when none was started).
    qint64 ProcessId() const { return m_server.processId(); }
    // False once the server has ended (seen at once, without waiting for events).
    bool Running() const;
    // What became of the server, for a failure's message: how it ended, or that it runs.
    QString State() const;
    // The whole screen as it is now; a null image when the server cannot be reached.
    QImage Grab() const;
    // Where the window (its id in decimal, as xdotool names it) lies on the screen, its frame
    // left out; empty when it is not there.
    QRect PlaceOf(const QString& window) const;
    // A child of this program on the display, running the tests the filter names; extra
    // variables ("NAME=value") go into its environment. Not yet started.
    std::unique_ptr<QProcess> Child(const QString& gtestFilter, const QStringList& extra = {}) const;

private:
    bool StartOn(const QString& xvfb, const QString& display, const QString& screen);

    QProcess m_server;
    QString m_display;
};

// A window manager on the server, as users run one: it gives the focus on a click, holding
// each click on a window until it has looked at it. Started as this program's user, stopped by
// its process id; what it keeps (its log) goes under home.
class TWindowManager {
public:
    // Returns once it manages the display's windows, or has given up (Running() false).
    TWindowManager(const QString& display, const QString& home);
    ~TWindowManager();
    TWindowManager(const TWindowManager&) = delete;
    TWindowManager& operator=(const TWindowManager&) = delete;

    bool Running() const { return m_manages; }
    // A busy window manager: clicks wait until it goes on; keys do not.
    void Pause();
    void Go();

private:
    void Signal(int signal);

    QProcess m_process;
    bool m_manages = false;
};

// Runs a child to its end and answers its output ("" when it did not start).
QString RunChildToEnd(QProcess& child);
// Waits for a started process to end (killed after 30 s) and answers its exit code, -1 when it
// did not end in time or crashed.
int ExitCodeAtItsEnd(QProcess& process);
// True when the output reports every test it ran as passed and none skipped.
bool ChildPassed(const QString& output, int tests);
