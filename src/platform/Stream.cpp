/*
 * Moves bytes between callers and either a growing memory buffer or a file. The exact transfers
 * and CopyFrom are built on the virtual Read, Write and Seek, so a short transfer turns into an
 * exception in one place. A memory stream keeps its own position, while a file stream leaves
 * position and size to the Qt device it owns. Files opened for writing go through a system
 * descriptor that is then handed to Qt. A safe file stream writes through a save device and has to
 * be committed before it is destroyed, as its destructor cancels the writing.
 */
#include "platform/Stream.h"

#include "platform/Exceptions.h"
#include "platform/RegularFile.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    // Read is called once and not repeated, so a short read raises, with the position already
    // moved past what was read. A count of 0 succeeds without touching the buffer; a negative one
    // raises.
    if (count < 0 || (count > 0 && Read(buffer, count) != count))
        throw EReadError(AnsiString("Stream read error"));
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    if (count < 0 || (count > 0 && Write(buffer, count) != count))
        throw EWriteError(AnsiString("Stream write error"));
}

int64_t TStream::GetSize()
{
    // The size is found by seeking to the end, so the old position has to be taken first and put
    // back afterwards.
    const int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    const int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return size;
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // Only a count of 0 rewinds the source; otherwise copying starts at its current position. An
    // empty source leaves count at 0, and the loop does not run.
    if (count == 0) {
        source.SetPosition(0);
        count = source.GetSize();
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(count, 64 * 1024)));
    int64_t left = count;
    while (left > 0) {
        // Copying 150000 bytes takes pieces of 65536, 65536 and 18928. If a piece fails, the
        // earlier ones stay written.
        const int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return count;
}

// --- TMemoryStream

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    const int64_t size = static_cast<int64_t>(m_data.size());
    // Seek allows a position past the end; reading there returns 0 like the end itself, and the
    // subtraction below stays positive.
    if (count <= 0 || m_position >= size)
        return 0;
    const int64_t n = std::min(count, size - m_position);
    std::memcpy(buffer, m_data.data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    const int64_t end = m_position + count;
    // Grows only when the write passes the end, so overwriting in the middle keeps the tail.
    // Writing 2 bytes at position 6 of a 4-byte stream makes it 8 long, with bytes 4 and 5 zero.
    if (end > static_cast<int64_t>(m_data.size()))
        m_data.resize(static_cast<size_t>(end));
    std::memcpy(m_data.data() + m_position, buffer, static_cast<size_t>(count));
    m_position = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent)
        base = m_position;
    else if (origin == TSeekOrigin::soEnd)
        base = static_cast<int64_t>(m_data.size());
    // Held at 0 below but not limited above. With 10 bytes, -3 from the end gives 7 and -20 gives
    // 0.
    m_position = std::max<int64_t>(0, base + offset);
    return m_position;
}

void TMemoryStream::SetSize(int64_t size)
{
    m_data.resize(static_cast<size_t>(std::max<int64_t>(0, size)));
    // Shrinking pulls the position back to the new end; growing fills with zeros and leaves it
    // where it was.
    m_position = std::min<int64_t>(m_position, static_cast<int64_t>(m_data.size()));
}

void TMemoryStream::Clear()
{
    m_data.clear();
    m_position = 0;
}

// --- TFileStream

namespace {

QIODevice::OpenMode OpenModeOf(TFileMode mode)
{
    switch (mode) {
    case TFileMode::fmOpenRead:
        return QIODevice::ReadOnly;
    case TFileMode::fmOpenWrite:
        return QIODevice::WriteOnly;
    case TFileMode::fmOpenReadWrite:
        return QIODevice::ReadWrite;
    case TFileMode::fmCreate:
        return QIODevice::ReadWrite | QIODevice::Truncate;
    }
    return QIODevice::ReadOnly;
}

// Has to agree with OpenModeOf on reading and writing, because the device is opened on the
// descriptor these flags produce.
int OpenFlagsOf(TFileMode mode)
{
    switch (mode) {
    case TFileMode::fmOpenRead:
        return O_RDONLY;
    case TFileMode::fmOpenWrite:
        return O_WRONLY;
    case TFileMode::fmOpenReadWrite:
        return O_RDWR;
    case TFileMode::fmCreate:
        return O_RDWR | O_CREAT | O_TRUNC;
    }
    return O_RDONLY;
}

// By the exact bytes, so that a name that is not UTF-8 opens too. Open modes other than
// fmCreate never create the file.
std::unique_ptr<QFileDevice> OpenFile(const AnsiString& fileName, TFileMode mode)
{
    if (mode == TFileMode::fmOpenRead)
        return OpenRegularQFile(fileName);
    const QByteArray native = ModelPathToNative(fileName);
    // The permissions matter only when fmCreate makes a new file, and the process's umask reduces
    // them. O_CLOEXEC keeps the descriptor out of programs started by exec.
    const int fd = ::open(native.constData(), OpenFlagsOf(mode) | O_CLOEXEC, 0666);
    // The decoded name is only what the QFile reports; the file itself is reached through the
    // descriptor, so a name that does not decode cleanly does no harm.
    auto file = std::make_unique<QFile>(QFile::decodeName(native));
    // The mask drops Truncate, since O_TRUNC has already emptied the file. With AutoCloseHandle
    // the device closes the descriptor once it is open; if opening fails, it is closed here.
    if (fd < 0 || !file->open(fd, OpenModeOf(mode) & QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        if (mode == TFileMode::fmCreate)
            throw EFCreateError(Sjis("ファイルを作成できません: ") + fileName);
        throw EFOpenError(Sjis("ファイルを開けません: ") + fileName);
    }
    return file;
}

} // namespace

// Takes an errno value or NotRegularFileError, which shares the switch and so must differ from the
// codes listed. Other codes are shown by number, so 5 ends in "エラー番号 5".
AnsiString UnreadableFileMessage(const AnsiString& fileName, int errorCode)
{
    AnsiString reason;
    switch (errorCode) {
    case ENOENT:
    case ENOTDIR:
        reason = Sjis("ファイルがありません");
        break;
    case EACCES:
    case EPERM:
        reason = Sjis("読み出す権限がありません");
        break;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        reason = Sjis("ほかのプログラムが使用中です");
        break;
    case EISDIR:
        reason = Sjis("フォルダです");
        break;
    case NotRegularFileError:
        reason = Sjis("ファイルではありません（パイプや装置などです）");
        break;
    default:
        reason = Sjis("エラー番号 ") + std::to_string(errorCode);
    }
    return Sjis("「") + fileName + Sjis("」を読み出せません\r") + reason;
}

TFileStream::TFileStream(const AnsiString& fileName, TFileMode mode)
    : m_device(OpenFile(fileName, mode))
{
}

TFileStream::TFileStream(std::unique_ptr<QFileDevice> device) : m_device(std::move(device)) {}

TFileStream::~TFileStream() = default;

int64_t TFileStream::Read(void* buffer, int64_t count)
{
    const qint64 n = m_device->read(static_cast<char*>(buffer), count);
    // An error and the end of the file both come back as 0; ReadBuffer then raises EReadError for
    // either.
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Write(const void* buffer, int64_t count)
{
    const qint64 n = m_device->write(static_cast<const char*>(buffer), count);
    // A replaced file says why its write failed, so the save's message can.
    if (n != count && count > 0)
        if (const auto* saved = dynamic_cast<const TCheckedSaveFile*>(m_device.get()))
            throw EWriteError(saved->FailureReason());
    return n < 0 ? 0 : n;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    if (origin == TSeekOrigin::soCurrent)
        base = m_device->pos();
    else if (origin == TSeekOrigin::soEnd)
        base = m_device->size();
    const int64_t target = std::max<int64_t>(0, base + offset);
    if (target != m_device->pos())
        m_device->seek(target);
    // The result of seek is not used; a caller learns of a refused move from the position
    // returned.
    return m_device->pos();
}

int64_t TFileStream::GetSize()
{
    return m_device->size();
}

void TFileStream::SetSize(int64_t size)
{
    if (!m_device->resize(size))
        throw EWriteError(AnsiString("Stream write error"));
}

// --- TSafeFileStream

namespace {

std::unique_ptr<QFileDevice> OpenSaveFile(const AnsiString& fileName)
{
    auto file = std::make_unique<TCheckedSaveFile>(ModelPathToNative(fileName));
    // errno must be read straight after the failed open, before another call can overwrite it.
    if (!file->open(QIODevice::WriteOnly))
        throw EFCreateError(CreateFailureText(fileName, errno));
    return file;
}

} // namespace

// The device is always a TCheckedSaveFile, which is what makes the static_casts in the destructor
// and Commit valid.
TSafeFileStream::TSafeFileStream(const AnsiString& fileName) : TFileStream(OpenSaveFile(fileName)) {}

TSafeFileStream::~TSafeFileStream()
{
    // Runs before the base class destroys the device. It also runs after a Commit, so
    // CancelWriting has to leave a committed file alone.
    static_cast<TCheckedSaveFile&>(Device()).CancelWriting();
}

void TSafeFileStream::Commit()
{
    // Finishing the save is a call of its own because it can raise, and an exception leaving a
    // destructor would end the program.
    static_cast<TCheckedSaveFile&>(Device()).CommitChecked();
}
