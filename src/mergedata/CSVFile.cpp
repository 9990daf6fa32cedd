#include "mergedata/CSVFile.h"

#include "platform/DataSet.h"
#include "platform/Stream.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBlockSize = size_t{1} << 20;
constexpr size_t kMinBlockSize = size_t{4} << 10;
constexpr size_t kWindowSize = size_t{64} << 10;
// The platform's limit on one line; a file beyond it is no table of records.
constexpr size_t kMaxLineBytes = size_t{64} << 20;
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

} // namespace

AnsiString FileNamePart(const AnsiString& path)
{
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

TCSVFile::TCSVFile(const AnsiString& fileName) : m_fileName(fileName)
{
    const QByteArray native = QFile::encodeName(SjisPathToQString(fileName));
    m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    int error = m_fd < 0 ? errno : 0;
    if (error == 0 && ::fstat(m_fd, &info) == 0 && S_ISDIR(info.st_mode))
        error = EISDIR;
    if (error != 0) {
        if (m_fd >= 0)
            ::close(m_fd);
        throw EFOpenError(UnreadableFileMessage(fileName, error));
    }
    m_fileSize = static_cast<uint64_t>(std::max<off_t>(0, info.st_size));
    m_identity = FileIdentityOf(info);
    char head[3] = {};
    if (ReadInto(head, sizeof head, 0) == sizeof head && std::memcmp(head, kUtf8Mark, sizeof head) == 0) {
        m_utf8Mark = true;
        m_blockOffset = m_passEnd = sizeof head;
    }
}

bool TCSVFile::HoldsUtf8Text()
{
    std::vector<unsigned char> block(kBlockSize);
    bool nonAscii = false;
    int pending = 0;         // continuation bytes still due
    unsigned char low = 0x80; // the range the next continuation byte must lie in
    unsigned char high = 0xBF;
    for (uint64_t offset = m_utf8Mark ? sizeof kUtf8Mark - 1 : 0;;) {
        const size_t n = ReadInto(reinterpret_cast<char*>(block.data()), block.size(), offset);
        if (n == 0)
            return nonAscii && pending == 0;
        offset += n;
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = block[i];
            if (pending > 0) {
                if (c < low || c > high)
                    return false;
                low = 0x80;
                high = 0xBF;
                --pending;
                continue;
            }
            if (c < 0x80)
                continue;
            nonAscii = true;
            // The lead byte fixes the length and, for overlong forms, surrogates and code
            // points beyond U+10FFFF, the range of the byte after it.
            if (c >= 0xC2 && c <= 0xDF) {
                pending = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                pending = 2;
                low = c == 0xE0 ? 0xA0 : 0x80;
                high = c == 0xED ? 0x9F : 0xBF;
            } else if (c >= 0xF0 && c <= 0xF4) {
                pending = 3;
                low = c == 0xF0 ? 0x90 : 0x80;
                high = c == 0xF4 ? 0x8F : 0xBF;
            } else {
                return false;
            }
        }
    }
}

TCSVFile::~TCSVFile()
{
    ::close(m_fd);
}

size_t TCSVFile::ReadInto(char* buffer, size_t count, uint64_t offset)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(m_fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            FailRead(errno);
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return done;
}

AnsiString TCSVFile::LineMessage(int64_t lineNumber, const char* restUtf8) const
{
    return Sjis("「") + FileNamePart(m_fileName) + Sjis("」の") + std::to_string(lineNumber) + Sjis(restUtf8);
}

void TCSVFile::FailRead(int errorCode) const
{
    throw EReadError(UnreadableFileMessage(m_fileName, errorCode));
}

void TCSVFile::FillPassBuffer()
{
    if (m_begin > 0) {
        std::memmove(m_block.data(), m_block.data() + m_begin, m_have - m_begin);
        m_blockOffset += m_begin;
        m_have -= m_begin;
        m_begin = 0;
    }
    if (m_have == m_block.size()) {
        if (m_have >= kMaxLineBytes)
            throw EDatabaseError(LineMessage(m_lineNumber + 1, "行目が長すぎます"));
        // A small file takes a block of its size; one that grows meanwhile doubles it.
        const size_t rest = m_fileSize > m_blockOffset ? static_cast<size_t>(m_fileSize - m_blockOffset) : 0;
        const size_t first = std::clamp(rest + 1, kMinBlockSize, kBlockSize);
        m_block.resize(m_block.empty() ? first : std::max(kBlockSize, m_block.size() * 2));
    }
    const size_t n = ReadInto(m_block.data() + m_have, m_block.size() - m_have, m_blockOffset + m_have);
    m_eof = n == 0;
    m_have += n;
}

bool TCSVFile::NextLine(uint64_t& start, std::string_view& line)
{
    for (;;) {
        const char* const begin = m_block.data() + m_begin;
        const char* const end = m_block.data() + m_have;
        const char* p = begin;
        while (p != end && *p != '\n' && *p != '\r')
            ++p;
        // A CR at the end of the bytes read may be the first half of CR LF.
        const bool complete = p != end && !(*p == '\r' && p + 1 == end && !m_eof);
        if (complete || (m_eof && p != begin)) {
            start = m_blockOffset + m_begin;
            line = std::string_view(begin, static_cast<size_t>(p - begin));
            if (p != end)
                p += (*p == '\r' && p + 1 != end && p[1] == '\n') ? 2 : 1;
            m_begin = static_cast<size_t>(p - m_block.data());
            m_passEnd = m_blockOffset + m_begin;
            ++m_lineNumber;
            return true;
        }
        if (m_eof)
            return false;
        FillPassBuffer();
    }
}

void TCSVFile::EndPass()
{
    std::vector<char>().swap(m_block);
    m_begin = m_have = 0;
}

bool TCSVFile::ReadAt(uint64_t offset, size_t count, std::string_view& bytes)
{
    if (offset < m_windowOffset || offset + count > m_windowOffset + m_windowSize) {
        const uint64_t rest = m_fileSize > offset ? m_fileSize - offset : 0;
        m_window.resize(std::max(count, static_cast<size_t>(std::min<uint64_t>(kWindowSize, rest))));
        m_windowOffset = offset;
        m_windowSize = ReadInto(m_window.data(), m_window.size(), offset);
        if (m_windowSize < count)
            return false;
    }
    bytes = std::string_view(m_window.data() + (offset - m_windowOffset), count);
    return true;
}
