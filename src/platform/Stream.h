#pragma once
// Byte streams: ReadBuffer and WriteBuffer transfer exactly the requested bytes or raise
// EReadError / EWriteError, which is all the record primitives rely on.

#include "platform/AnsiString.h"
#include "platform/ModelPath.h"

#include <cstdint>
#include <memory>
#include <vector>

class QFileDevice;

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;

    // Transfer up to count bytes; return the number transferred.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual void SetSize(int64_t size) = 0;

    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);

    int64_t GetPosition() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    virtual int64_t GetSize();
    // Bytes between the position and the end; bounds counts read from outside bytes.
    int64_t Remaining() { return GetSize() - GetPosition(); }

    // Copies count bytes from source (all of it from its start when count is 0).
    int64_t CopyFrom(TStream& source, int64_t count);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> bytes) : m_data(std::move(bytes)) {}

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;

    const std::vector<uint8_t>& Bytes() const { return m_data; }
    const uint8_t* Memory() const { return m_data.data(); }
    void Clear();

private:
    std::vector<uint8_t> m_data;
    int64_t m_position = 0;
};

// File open modes of the stream classes.
enum class TFileMode { fmOpenRead, fmOpenWrite, fmOpenReadWrite, fmCreate };

// Stream over a file. The path is a model path (ModelPath.h): the file is opened by the exact
// bytes it stands for. A file that does not open for reading raises EFOpenError with
// UnreadableFileMessage.
class TFileStream : public TStream {
public:
    TFileStream(const AnsiString& fileName, TFileMode mode);
    ~TFileStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    // Asking for the position or the size moves nothing, so the device keeps its buffer.
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() override;
    void SetSize(int64_t size) override;

protected:
    explicit TFileStream(std::unique_ptr<QFileDevice> device);
    QFileDevice& Device() { return *m_device; }

private:
    std::unique_ptr<QFileDevice> m_device;
};

// Writes a new file beside the target and replaces the target only on Commit, so that a
// failed save leaves the previous file as it was. Without Commit the new file is dropped.
class TSafeFileStream : public TFileStream {
public:
    explicit TSafeFileStream(const AnsiString& fileName);
    ~TSafeFileStream() override;

    // Raises EWriteError when the file cannot be written completely or renamed.
    void Commit();
};

// "「…」を読み出せません" with the reason of the system's error code: no file, no
// permission, in use by another program. A file that does not open for reading raises
// EFOpenError with this text.
AnsiString UnreadableFileMessage(const AnsiString& fileName, int errorCode);

