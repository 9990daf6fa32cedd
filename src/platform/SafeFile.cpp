#include "platform/SafeFile.h"

#include "platform/Exceptions.h"
#include "platform/ModelPath.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

AnsiString WriteFailureReason(int errorCode)
{
    switch (errorCode) {
    case 0:
        return Sjis("ファイルを最後まで書き込めませんでした");
    case ENOSPC:
        return Sjis("ディスクの空き容量が足りません");
    case EDQUOT:
        return Sjis("ディスクの使用量の上限を超えました");
    case EFBIG:
        return Sjis("ファイルが大きすぎます");
    case EROFS:
        return Sjis("書き込みできないディスクです");
    case EACCES:
    case EPERM:
        return Sjis("書き込む権限がありません");
    default:
        return Sjis("エラー番号 ") + std::to_string(errorCode);
    }
}

namespace {

// The file a link leads to, as the replaced file must be that one and the link stay a link.
QByteArray FinalTarget(QByteArray path)
{
    for (int depth = 0; depth < 40; ++depth) {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.constData(), buffer, sizeof buffer);
        if (length <= 0)
            return path;
        QByteArray link(buffer, static_cast<qsizetype>(length));
        if (!link.startsWith('/'))
            link = path.left(path.lastIndexOf('/') + 1) + link;
        path = link;
    }
    return path;
}

QByteArray RandomSuffix()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(".");
    for (int i = 0; i < 6; ++i)
        suffix += kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters - 1))];
    return suffix;
}

} // namespace

TCheckedSaveFile::TCheckedSaveFile(const QByteArray& nativePath)
    : QFile(QFile::decodeName(nativePath)), m_target(nativePath)
{
}

TCheckedSaveFile::TCheckedSaveFile(const QString& path) : TCheckedSaveFile(QFile::encodeName(path)) {}

TCheckedSaveFile::~TCheckedSaveFile()
{
    CancelWriting();
}

bool TCheckedSaveFile::open(OpenMode mode)
{
    if (isOpen() || !(mode & WriteOnly) || (mode & Append)) {
        errno = EINVAL;
        return false;
    }
    if (m_target.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    m_target = FinalTarget(m_target);
    struct stat existing {};
    const bool exists = ::stat(m_target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (exists && ::access(m_target.constData(), W_OK) != 0)
        return false;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_temporary = m_target + RandomSuffix();
        fd = ::open(m_temporary.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        m_temporary.clear();
        return false;
    }
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    if (!QFile::open(fd, mode & (ReadWrite | Unbuffered), AutoCloseHandle)) {
        ::close(fd);
        ::unlink(m_temporary.constData());
        m_temporary.clear();
        errno = EIO;
        return false;
    }
    m_failed = false;
    m_errorCode = 0;
    m_end = 0;
    return true;
}

qint64 TCheckedSaveFile::writeData(const char* data, qint64 length)
{
    if (m_failed)
        return -1;
    const qint64 start = pos();
    // Qt keeps no errno; the code of the failed system call is still in it here.
    errno = 0;
    const qint64 written = QFile::writeData(data, length);
    if (written != length) {
        m_failed = true;
        m_errorCode = errno;
    }
    if (written > 0)
        m_end = std::max(m_end, start + written);
    return written;
}

bool TCheckedSaveFile::resize(qint64 size)
{
    if (m_failed || !QFile::resize(size))
        return false;
    m_end = size;
    return true;
}

AnsiString TCheckedSaveFile::FailureReason() const
{
    return WriteFailureReason(m_errorCode);
}

void TCheckedSaveFile::CancelWriting()
{
    if (m_temporary.isEmpty())
        return;
    QFile::close();
    ::unlink(m_temporary.constData());
    m_temporary.clear();
}

void TCheckedSaveFile::Fail(int errorCode)
{
    CancelWriting();
    throw EWriteError(WriteFailureReason(errorCode));
}

void TCheckedSaveFile::CommitChecked()
{
    if (m_temporary.isEmpty())
        Fail(EBADF);
    if (m_failed)
        Fail(m_errorCode);
    // The device buffers: a write into a full disk fails here.
    errno = 0;
    if (!flush())
        Fail(errno);
    if (error() != QFileDevice::NoError)
        Fail(0);
    // Some file systems find the lack of room only when the data goes to the disk.
    if (::fdatasync(handle()) != 0 && errno != EINVAL)
        Fail(errno);
    struct stat onDisk {};
    if (::fstat(handle(), &onDisk) != 0)
        Fail(errno);
    if (onDisk.st_size != m_end)
        Fail(0);
    QFile::close();
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        Fail(errno);
    m_temporary.clear();
}

void ReplaceFileContents(const QString& path, const QByteArray& bytes)
{
    TCheckedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(Sjis("ファイルを作成できません: ") + PathToModel(path));
    file.write(bytes);
    file.CommitChecked();
}
