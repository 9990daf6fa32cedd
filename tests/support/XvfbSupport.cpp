#include "support/XvfbSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <xcb/xcb.h>

namespace {

// A client's whole connection set-up on the display, as the programs of a session will do it.
bool Accepts(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
    const bool accepted = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!accepted)
        std::fprintf(stderr, "Xvfb %s named itself ready but takes no client\n", qPrintable(display));
    return accepted;
}

// True once a window manager has named itself on the root window.
bool Managed(const QString& display)
{
    xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
    bool managed = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
        if (atom && atom->atom != XCB_ATOM_NONE) {
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            managed = property && xcb_get_property_value_length(property) > 0;
            free(property);
        }
        free(atom);
    }
    xcb_disconnect(connection);
    return managed;
}

} // namespace

TXvfbServer::TXvfbServer(const QString& screen)
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        return;
    // Test programs run side by side, each starting and stopping servers. A display just
    // given up may still be closing down (its sockets not yet gone), so each server takes a
    // number at random from a wide range instead of the lowest free one; a taken number makes
    // the server exit at once and the next is tried.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString display = ":" + QString::number(100 + QRandomGenerator::global()->bounded(3900));
        if (StartOn(xvfb, display, screen))
            return;
    }
}

QImage TXvfbServer::Grab() const
{
    xcb_connection_t* connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
    QImage image;
    if (!xcb_connection_has_error(connection)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                          screen->width_in_pixels, screen->height_in_pixels, ~0u);
        if (xcb_get_image_reply_t* reply = xcb_get_image_reply(connection, cookie, nullptr)) {
            const int length = xcb_get_image_data_length(reply);
            if (length == screen->width_in_pixels * screen->height_in_pixels * 4)
                image = QImage(xcb_get_image_data(reply), screen->width_in_pixels, screen->height_in_pixels,
                               QImage::Format_RGB32)
                            .copy();
            free(reply);
        }
    }
    xcb_disconnect(connection);
    return image;
}

QRect TXvfbServer::PlaceOf(const QString& window) const
{
    bool number = false;
    const xcb_window_t id = window.toUInt(&number);
    xcb_connection_t* connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
    QRect place;
    if (number && !xcb_connection_has_error(connection)) {
        // Measured from the root: a window manager's frame holds the window at an offset.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
        xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id, root, 0, 0), nullptr);
        if (size && origin)
            place = QRect(origin->dst_x, origin->dst_y, size->width, size->height);
        free(size);
        free(origin);
    }
    xcb_disconnect(connection);
    return place;
}

bool TXvfbServer::StartOn(const QString& xvfb, const QString& display, const QString& screen)
{
    // What the server says about itself goes to the test's log.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // It writes the number to the descriptor given once it listens. -noreset keeps one
    // server generation for the whole session instead of a reset (keymap compiled again)
    // each time its last client leaves, as after every xdotool call before the program is up.
    m_server.start(xvfb, {display, "-displayfd", "1", "-noreset", "-screen", "0", screen + "x24", "-nolisten", "tcp"});
    if (!m_server.waitForStarted(XvfbProcessTimeout))
        return false;
    QByteArray number;
    while (!number.contains('\n') && m_server.waitForReadyRead(XvfbProcessTimeout))
        number += m_server.readAllStandardOutput();
    if (number.contains('\n') && Accepts(":" + QString::fromLatin1(number.trimmed()))) {
        m_display = ":" + QString::fromLatin1(number.trimmed());
        return true;
    }
    // Taken, stuck before listening, or not answering: make sure it is gone before the next try.
    if (m_server.state() != QProcess::NotRunning) {
        m_server.kill();
        m_server.waitForFinished(XvfbProcessTimeout);
    }
    return false;
}

TXvfbServer::~TXvfbServer()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(XvfbProcessTimeout))
        m_server.kill();
}

bool TXvfbServer::Running() const
{
    if (m_server.state() == QProcess::NotRunning)
        return false;
    // A look at the child's state that leaves it for QProcess to collect.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(m_server.processId()), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    return info.si_pid == 0;
}

QString TXvfbServer::State() const
{
    if (m_display.isEmpty())
        return QStringLiteral("Xvfb gave no display");
    if (Running())
        return QStringLiteral("Xvfb %1 runs").arg(m_display);
    return QStringLiteral("Xvfb %1 has ended; its own messages are above").arg(m_display);
}

std::unique_ptr<QProcess> TXvfbServer::Child(const QString& gtestFilter, const QStringList& extra) const
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(XvfbChildVariable, "1");
    for (const QString& variable : extra) {
        const qsizetype eq = variable.indexOf('=');
        environment.insert(variable.left(eq), variable.mid(eq + 1));
    }
    child->setProcessEnvironment(environment);
    child->setProgram(QCoreApplication::applicationFilePath());
    child->setArguments({"--gtest_filter=" + gtestFilter});
    return child;
}

TWindowManager::TWindowManager(const QString& display, const QString& home)
{
    const QString openbox = QStandardPaths::findExecutable("openbox");
    if (openbox.isEmpty() || display.isEmpty())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("HOME", home);
    environment.insert("XDG_CACHE_HOME", home + "/.cache");
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(openbox, {"--sm-disable"});
    if (!m_process.waitForStarted(XvfbProcessTimeout))
        return;
    QDeadlineTimer deadline(XvfbProcessTimeout);
    while (!(m_manages = Managed(display)) && !deadline.hasExpired() && !m_process.waitForFinished(30)) {
    }
}

TWindowManager::~TWindowManager()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    Go();
    m_process.terminate();
    if (!m_process.waitForFinished(XvfbProcessTimeout))
        m_process.kill();
}

void TWindowManager::Pause()
{
    Signal(SIGSTOP);
}

void TWindowManager::Go()
{
    Signal(SIGCONT);
}

// Only to its own process: a pid of 0 would name this program's whole group.
void TWindowManager::Signal(int signal)
{
    if (m_process.processId() > 0)
        ::kill(static_cast<pid_t>(m_process.processId()), signal);
}

QString RunChildToEnd(QProcess& child)
{
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start();
    if (!child.waitForStarted(XvfbProcessTimeout))
        return {};
    child.waitForFinished(XvfbProcessTimeout);
    return QString::fromLocal8Bit(child.readAll());
}

int ExitCodeAtItsEnd(QProcess& process)
{
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool ChildPassed(const QString& output, int tests)
{
    const QString passed = QString("[  PASSED  ] %1 test").arg(tests);
    return output.contains(passed) && !output.contains("SKIPPED") && !output.contains("FAILED");
}
