#pragma once
// A stream that keeps nothing and counts what is written to it: the size a file would
// have, without writing the file.

#include "platform/Stream.h"

class TNullStream : public TStream {
public:
    // Nothing can be read back.
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    // Every position is the end: the count so far.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;

    int64_t Count() const { return m_count; }

private:
    int64_t m_count = 0;
};
