/*
 * Opens a regular file by descriptor and maps its whole length read-only, keeping the QFile so
 * that the mapping behind the span lasts.
 */
#include "mergedata/dao/MappedFile.h"

#include "platform/RegularFile.h"

#include <unistd.h>

bool TMappedFile::Open(const QString& path)
{
    return Open(QFile::encodeName(path));
}

bool TMappedFile::Open(const QByteArray& nativePath)
{
    int errorCode = 0;
    const int fd = OpenRegularFile(nativePath, errorCode);
    if (fd < 0)
        return false;
    m_file = std::make_unique<QFile>();
    // On success the QFile owns the descriptor and closes it; on failure it is still ours to
    // close.
    if (!m_file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_file.reset();
        return false;
    }
    const qint64 size = m_file->size();
    if (size <= 0)
        return true;
    const uchar* data = m_file->map(0, size);
    if (!data)
        return false;
    m_bytes = std::span<const uint8_t>(data, static_cast<size_t>(size));
    return true;
}
