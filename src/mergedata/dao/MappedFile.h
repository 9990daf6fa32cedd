#pragma once
// A file's bytes mapped for reading, for readers that take the whole file as bytes.

#include <QFile>
#include <cstdint>
#include <memory>
#include <span>

class TMappedFile {
public:
    // False when the file does not open or is no regular file; a file that is empty has no
    // bytes.
    bool Open(const QString& path);
    // The same by the system's own bytes of the name, which Qt cannot always spell.
    bool Open(const QByteArray& nativePath);
    std::span<const uint8_t> Bytes() const { return m_bytes; }
    int Descriptor() const { return m_file ? m_file->handle() : -1; }

private:
    std::unique_ptr<QFile> m_file;
    std::span<const uint8_t> m_bytes;
};
