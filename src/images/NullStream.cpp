/*
 * Discards written bytes and keeps their running total, which seeking leaves alone and SetSize
 * replaces.
 */
#include "images/NullStream.h"

#include <algorithm>

int64_t TNullStream::Read(void*, int64_t)
{
    return 0;
}

int64_t TNullStream::Write(const void*, int64_t count)
{
    if (count > 0)
        m_count += count;
    // The full count is answered, so a writer sees no short write.
    return count;
}

int64_t TNullStream::Seek(int64_t, TSeekOrigin)
{
    return m_count;
}

void TNullStream::SetSize(int64_t size)
{
    m_count = std::max<int64_t>(0, size);
}
