#pragma once
// A file's bytes mapped for reading, for readers that take the whole file as bytes.

#include <QFile>
#include <cstdint>
#include <span>

class TMappedFile {
public:
    // False when the file does not open; a file that is empty or cannot be mapped has no
    // bytes.
    bool Open(const QString& path);
    std::span<const uint8_t> Bytes() const { return m_bytes; }

private:
    QFile m_file;
    std::span<const uint8_t> m_bytes;
};
