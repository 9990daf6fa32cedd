#include "support/UnreadableFiles.h"

#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A reader that refuses the pipe does so at once; one that waits this long waits for ever.
constexpr auto kPatience = 3s;

} // namespace

TUnreadableFiles::TUnreadableFiles(const QString& name, const QString& under)
{
    const QDir root(under.isEmpty() ? m_dir.path() : under);
    const auto folderFor = [&](const char* kind) {
        root.mkdir(QLatin1String(kind));
        return root.filePath(QLatin1String(kind));
    };
    const QString pipe = folderFor("pipe");
    m_pipe = QDir(pipe).filePath(name);
    ::mkfifo(QFile::encodeName(m_pipe).constData(), 0600);
    m_entries.push_back({"a named pipe", pipe, m_pipe, NotRegularFileError});
    const QString zero = folderFor("zero");
    QFile::link(QStringLiteral("/dev/zero"), QDir(zero).filePath(name));
    m_entries.push_back({"a link to /dev/zero", zero, QDir(zero).filePath(name), NotRegularFileError});
    const QString folder = folderFor("folder");
    QDir(folder).mkdir(name);
    m_entries.push_back({"a folder", folder, QDir(folder).filePath(name), EISDIR});
    m_watchdog = std::thread([this] { Watch(); });
}

TUnreadableFiles::~TUnreadableFiles()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stop.notify_all();
    m_watchdog.join();
}

void TUnreadableFiles::Watch()
{
    std::unique_lock lock(m_mutex);
    if (m_stop.wait_for(lock, kPatience, [this] { return m_stopping; }))
        return;
    // Opening for writing fails without a reader; with one waiting in open(2), it lets it go,
    // and the close ends what it reads.
    while (!m_stop.wait_for(lock, 50ms, [this] { return m_stopping; })) {
        const int fd = ::open(QFile::encodeName(m_pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            m_blocked = true;
            ::close(fd);
        }
    }
}
