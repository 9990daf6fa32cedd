#include "mergedata/dao/MappedFile.h"

#include "platform/RegularFile.h"

bool TMappedFile::Open(const QString& path)
{
    int errorCode = 0;
    m_file = OpenRegularQFile(path, errorCode);
    if (!m_file)
        return false;
    const qint64 size = m_file->size();
    if (size <= 0)
        return true;
    const uchar* data = m_file->map(0, size);
    if (!data)
        return false;
    m_bytes = std::span<const uint8_t>(data, static_cast<size_t>(size));
    return true;
}
