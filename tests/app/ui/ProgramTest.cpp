// The whole program on a real display (Xvfb, started and stopped here): the first start sets
// up the user's data and ends, the next one opens its window, and a later start hands its
// files, made absolute, to it and ends.

#include "document/SheetObject.h"
#include "paper/PaperType.h"
#include "platform/TempConfigHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Waits for the condition, looking again every few milliseconds; answers it.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

// An X server of its own, found by the display number it reports, stopped by its process id.
class TXvfb {
public:
    TXvfb()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty())
            return;
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const QByteArray path = QFile::encodeName(program);
        const std::string fd = std::to_string(fds[1]);
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            execl(path.constData(), "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                  "1024x768x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[16] = {};
        ssize_t n = 0;
        for (ssize_t got; n < ssize_t(sizeof buffer - 1) && (got = read(fds[0], buffer + n, sizeof buffer - 1 - n)) > 0;) {
            n += got;
            if (buffer[n - 1] == '\n')
                break;
        }
        close(fds[0]);
        if (n > 0)
            m_display = QStringLiteral(":") + QString::fromLatin1(buffer, n).trimmed();
    }
    ~TXvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    TXvfb(const TXvfb&) = delete;
    TXvfb& operator=(const TXvfb&) = delete;

    QString Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QString m_display;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(xvfb.Display().isEmpty()) << "Xvfb did not start (scripts/setup.sh installs it)";
        const QString root = home.path();
        QDir(root).mkpath(QStringLiteral("run"));
        QFile::setPermissions(root + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "WAYLAND_DISPLAY", "QT_LOGGING_RULES"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), root);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/run"));
        environment.insert(QStringLiteral("DISPLAY"), xvfb.Display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    void TearDown() override
    {
        for (QProcess* process : {&first}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();  // by its process id
                process->waitForFinished(5000);
            }
        }
    }

    void Start(QProcess& process, const QStringList& arguments, const QString& folder = QString())
    {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        if (!folder.isEmpty())
            process.setWorkingDirectory(folder);
        process.start(QStringLiteral(RM_PROGRAM_PATH), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // Runs a start to its end; answers its exit code (-1 when it did not end in time).
    int Run(const QStringList& arguments, const QString& folder = QString())
    {
        QProcess process;
        Start(process, arguments, folder);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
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

    TXvfb xvfb;
    QTemporaryDir home;
    TempConfigHome ownSettings;  // what this test process writes stays out of the program's
    QProcessEnvironment environment;
    QProcess first;
};

TEST_F(ProgramTest, ALaterStartHandsItsAbsolutePathsToTheRunningOneAndEnds)
{
    ASSERT_EQ(Run({}), 0) << "the first start sets up and ends";
    EXPECT_TRUE(QFileInfo(home.path() + QStringLiteral("/Documents/VARNEK ペルマロ３/Paper/LABELP.PPR")).isFile());

    // A design in a folder the running instance knows nothing of.
    const QString folder = home.path() + QStringLiteral("/designs");
    QDir().mkpath(folder);
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    auto paper = std::make_unique<TFixedPaperType>();
    paper->Size = TCoordPoint(21000, 29700);
    paper->LabelSize = TCoordPoint(8640, 4230);
    paper->Columns = 2;
    paper->Rows = 6;
    sheet->NewType(std::move(paper), {});
    const QString design = folder + QStringLiteral("/見本.PMD");
    ASSERT_TRUE(sheet->SaveAs(QStringToSjis(design)));

    Start(first, {});
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(SocketPath()); }, 20000)) << "the running one listens";
    EXPECT_FALSE(Settings().contains(design.toUtf8()));

    EXPECT_EQ(Run({QStringLiteral("見本.PMD")}, folder), 0) << "handed over, relative to its own folder";
    EXPECT_TRUE(WaitFor([&] { return Settings().contains(design.toUtf8()); }, 20000))
        << "the running one opened the design by its absolute path (it is in its recent files)";
    EXPECT_EQ(Run({}), 0) << "a start without files only asks to show the window";
    EXPECT_EQ(first.state(), QProcess::Running) << "the first one runs on";
}

} // namespace
