/*
 * Works out a file name and a private folder for the current user and display, and wraps a
 * QLockFile around the result. The base name joins a fixed part with the cleaned display name, so
 * two displays get separate locks. UserRuntimeFolder may answer an empty string, which a caller
 * has to test before building a lock from it. The constructor fixes both paths, and nothing is
 * locked until TryLock.
 */
#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The name the running instance is known by; "&" has no place in a file name.
const char* const kInstanceName = "R&M-PELMARO-3";

QString FileNamePart(QString text)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return text.replace(unsafe, QStringLiteral("_"));
}

} // namespace

QString InstanceBaseName(const QString& display)
{
    QString name = QString::fromLatin1(kInstanceName).remove(QLatin1Char('&'));
    return name + QLatin1Char('-') + FileNamePart(display);
}

QString CurrentDisplayName()
{
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("none");
}

bool IsPrivateFolder(const QString& path)
{
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    // lstat looks at a link itself, so a link to a folder fails the S_ISDIR test below.
    if (path.isEmpty() || lstat(native.constData(), &info) != 0)
        return false;
    // The mask is 077: mode 0700 passes, while 0750 leaves 050 and is refused.
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString UserRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime))
        return runtime;
    const QString fallback = QStringLiteral("/tmp/permaro3-%1").arg(getuid());
    const QByteArray native = QFile::encodeName(fallback);
    mkdir(native.constData(), 0700);  // an existing folder is checked below
    return IsPrivateFolder(fallback) ? fallback : QString();
}

TInstanceLock::TInstanceLock(const QString& folder, const QString& baseName)
    : m_lockPath(QDir(folder).filePath(baseName + QStringLiteral(".lock"))),
      m_socketPath(QDir(folder).filePath(baseName + QStringLiteral(".sock"))),
      m_lock(std::make_unique<QLockFile>(m_lockPath))
{
    // Only a dead holder frees the lock, never its age.
    m_lock->setStaleLockTime(0);
}

TInstanceLock::~TInstanceLock() = default;

bool TInstanceLock::TryLock()
{
    // A timeout of 0 makes one attempt and answers at once.
    return m_lock->tryLock(0);
}

bool TInstanceLock::IsLocked() const
{
    return m_lock->isLocked();
}
