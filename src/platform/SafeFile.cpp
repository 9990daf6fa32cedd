#include "platform/SafeFile.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cerrno>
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

TCheckedSaveFile::TCheckedSaveFile(const QString& path) : QSaveFile(path) {}

qint64 TCheckedSaveFile::writeData(const char* data, qint64 length)
{
    const qint64 start = pos();
    // Qt keeps no errno; the code of the failed system call is still in it here.
    errno = 0;
    const qint64 written = QSaveFile::writeData(data, length);
    if (written != length && !m_failed) {
        m_failed = true;
        m_errorCode = errno;
        cancelWriting();
    }
    if (written > 0)
        m_end = std::max(m_end, start + written);
    return written;
}

bool TCheckedSaveFile::resize(qint64 size)
{
    if (!QSaveFile::resize(size))
        return false;
    m_end = size;
    return true;
}

AnsiString TCheckedSaveFile::FailureReason() const
{
    return WriteFailureReason(m_errorCode);
}

void TCheckedSaveFile::Fail(int errorCode)
{
    cancelWriting();
    throw EWriteError(WriteFailureReason(errorCode));
}

void TCheckedSaveFile::CommitChecked()
{
    if (m_failed)
        Fail(m_errorCode);
    // The device buffers: a write into a full disk fails here, and commit() would not say so.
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
    errno = 0;
    if (!commit())
        throw EWriteError(WriteFailureReason(errno));
}

void ReplaceFileContents(const QString& path, const QByteArray& bytes)
{
    TCheckedSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(Sjis("ファイルを作成できません: ") +
                            (IsSjisRepresentable(path) ? QStringToSjis(path) : AnsiString(path.toUtf8().constData())));
    file.write(bytes);
    file.CommitChecked();
}
