/*
 * Reads a delimited file in two ways over one handle: a forward pass that yields each line with
 * its file offset, and reads of a byte range at any offset through a window of their own. The
 * constructor settles a mark or UTF-16 byte order; NextLine then scans the block, and
 * FillPassBuffer refills it when it holds no complete line. UTF-16 is converted on its way into
 * the block, so positions there no longer match file offsets, which are kept for each line break
 * instead. ReadAt still works after EndPass has dropped the pass's buffers.
 */
#include "mergedata/CSVFile.h"

#include "mergedata/CSVEncoding.h"
#include "mergedata/ReadProgress.h"
#include "platform/DataSet.h"
#include "platform/RegularFile.h"
#include "platform/Stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kBlockSize = size_t{1} << 20;
// The smallest first block, and for UTF-16 also the free room below which the block counts as
// full.
constexpr size_t kMinBlockSize = size_t{4} << 10;
constexpr size_t kWindowSize = size_t{64} << 10;
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

} // namespace

AnsiString FileNamePart(const AnsiString& path)
{
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

TCSVFile::TCSVFile(const AnsiString& fileName) : m_fileName(fileName)
{
    struct stat info {};
    int error = 0;
    m_fd = OpenRegularFile(ModelPathToNative(fileName), error, &info);
    if (m_fd < 0)
        throw EFOpenError(UnreadableFileMessage(fileName, error));
    // Size and identity come from the same stat result, so they describe one state of the file.
    m_fileSize = static_cast<uint64_t>(std::max<off_t>(0, info.st_size));
    m_identity = FileIdentityOf(info);
    char head[3] = {};
    const size_t headSize = ReadInto(head, sizeof head, 0);
    if (headSize == sizeof head && std::memcmp(head, kUtf8Mark, sizeof head) == 0) {
        m_utf8Mark = true;
        // The pass starts behind the mark, so the first line's offset is 3 here and 2 after a
        // UTF-16 mark.
        m_blockOffset = m_passEnd = sizeof head;
    }
    const TUtf16Mark utf16 = Utf16MarkOf(std::string_view(head, headSize));
    if (utf16 != TUtf16Mark::None) {
        m_utf16.emplace(utf16, 2);
        m_blockOffset = m_passEnd = 2;
    } else if (!m_utf8Mark) {
        // With no mark at all the zero bytes of the first 4 KiB decide, and the text starts at
        // offset 0.
        std::vector<char> sample(kUtf16TestBytes);
        sample.resize(ReadInto(sample.data(), sample.size(), 0));
        if (const TUtf16Mark order = Utf16OrderOfUnmarkedText(std::string_view(sample.data(), sample.size()));
            order != TUtf16Mark::None)
            m_utf16.emplace(order, 0);
    }
}

TCSVEncoding TCSVFile::TextEncoding(uint64_t from, bool& decided)
{
    decided = true;
    if (m_utf16)
        return TCSVEncoding::Utf16;
    if (m_utf8Mark)
        return TCSVEncoding::Utf8;
    // A start past the end gives 0 instead of wrapping round to a huge unsigned number.
    const uint64_t rest = m_fileSize > from ? m_fileSize - from : 0;
    std::vector<char> prefix(static_cast<size_t>(std::min<uint64_t>(rest, kEncodingTestBytes)));
    prefix.resize(ReadInto(prefix.data(), prefix.size(), from));
    const std::string_view bytes(prefix.data(), prefix.size());
    // Pure ASCII, or no bytes at all, leaves the question open: the encoding returned is then only
    // a default.
    decided = !IsAsciiText(bytes);
    // The sample counts as whole only when it reached the file's end; with more than 4 MiB left, a
    // character cut at its end is not held against an encoding.
    return EncodingOfText(bytes, prefix.size() == rest);
}

TCSVFile::~TCSVFile()
{
    ::close(m_fd);
}

size_t TCSVFile::ReadInto(char* buffer, size_t count, uint64_t offset)
{
    // pread takes its offset as an argument and moves no file position, so the pass and ReadAt do
    // not disturb each other. A result below count means that the file ended; errors raise.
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
    // The unread bytes move to the front of the block. m_scanned counts from m_begin, so it stays
    // right across the move.
    if (m_begin > 0) {
        std::memmove(m_block.data(), m_block.data() + m_begin, m_have - m_begin);
        if (m_utf16) {
            std::memmove(m_changes.data(), m_changes.data() + m_begin, m_have - m_begin);
            // The changes run parallel to the block and move with it; the ends of breaks already
            // passed are dropped.
            m_breakEnds.erase(m_breakEnds.begin(), m_breakEnds.begin() + static_cast<ptrdiff_t>(m_nextBreak));
            m_nextBreak = 0;
        } else {
            // For plain bytes m_blockOffset is the file offset of the block's first byte, so it
            // advances with the move. For UTF-16 it is the offset of the next read and stays.
            m_blockOffset += m_begin;
        }
        m_have -= m_begin;
        m_begin = 0;
    }
    // A UTF-16 file's block is full when it has no room for the next bytes as model text.
    if (m_utf16 ? m_block.size() - m_have < kMinBlockSize : m_have == m_block.size()) {
        // With the unread bytes at the front, a block still full holds one line whose end has not
        // been found.
        if (m_block.size() >= kCSVMaxLineBytes)
            throw EDatabaseError(LineMessage(m_lineNumber + 1, "行目が長すぎます"));
        // A small file takes a block of its size; one that grows meanwhile doubles it.
        const size_t rest = m_fileSize > m_blockOffset ? static_cast<size_t>(m_fileSize - m_blockOffset) : 0;
        // The extra byte leaves room for the read that finds the end: a file of 10000 bytes takes
        // a block of 10001, and the second read gets 0 bytes without the block having to grow.
        const size_t first = std::clamp(rest + 1, kMinBlockSize, kBlockSize);
        m_block.resize(m_block.empty() ? first : std::max(kBlockSize, m_block.size() * 2));
    }
    if (m_progress)
        m_progress->Report(m_utf16 ? m_blockOffset : m_blockOffset + m_have);
    if (m_utf16) {
        m_eof = DecodeNextBlock() == 0;
        return;
    }
    // The growth above leaves room for at least one byte, so 0 bytes read can only mean the end of
    // the file.
    const size_t n = ReadInto(m_block.data() + m_have, m_block.size() - m_have, m_blockOffset + m_have);
    m_eof = n == 0;
    m_have += n;
}

size_t TCSVFile::DecodeNextBlock()
{
    size_t total = 0;
    size_t read = 0;
    do {
        const size_t count = m_block.size() - m_have - m_utf16->SjisRoom(0);
        if (m_raw.size() < count)
            m_raw.resize(count);
        read = ReadInto(m_raw.data(), count, m_blockOffset);
        m_blockOffset += read;
        total += read;
        // Only the part behind the bytes kept is cleared; the changes before m_have belong to text
        // still unread.
        m_changes.resize(m_block.size());
        std::memset(m_changes.data() + m_have, 0, m_block.size() - m_have);
        char* end = m_utf16->Append(std::string_view(m_raw.data(), read), m_block.data() + m_have, &m_breakEnds,
                                    m_changes.data() + m_have);
        if (read == 0)
            end = m_utf16->Finish(end, &m_breakEnds, m_changes.data() + (end - m_block.data()));
        m_have = static_cast<size_t>(end - m_block.data());
        // The block is filled before the pass looks for a line end in it again.
    } while (read != 0 && m_block.size() - m_have >= kMinBlockSize);
    // Counts the bytes of all turns: if the last turn meets the end after others have read
    // something, the result is not 0, and the next call reports the end.
    return total;
}

void TCSVFile::TakeLandmarks(size_t lineAt, size_t lineSize, size_t breakSize)
{
    m_lineChanges = std::string_view(m_changes.data() + lineAt, lineSize);
    // m_breakEnds has one entry for each CR and each LF, so CR LF takes two and the line ends at
    // the second: with m_nextBreak 4 that is entry 5, and the next line starts from 6. A last line
    // without a break ends where reading ended.
    m_passEnd = breakSize == 0 ? m_utf16->ReadEnd() : m_breakEnds[m_nextBreak + breakSize - 1];
    m_nextBreak += breakSize;
}

std::string_view TCSVFile::LineByCharactersSeen(uint64_t start, size_t breakSize)
{
    // Converts the line's own bytes again, by themselves, as ReadAt does for the same range, so
    // that both give the same text. m_passEnd must already be the end of this line, so
    // TakeLandmarks comes first.
    m_rawLine.resize(static_cast<size_t>(m_passEnd - start));
    m_rawLine.resize(ReadInto(m_rawLine.data(), m_rawLine.size(), start));
    Utf16AsSjis(std::string_view(m_rawLine.data(), m_rawLine.size()), m_utf16->Mark(), m_seenLine, &m_seenChanges);
    const size_t size = m_seenLine.size() - std::min(breakSize, m_seenLine.size());
    // From here the changes belong to the new text and no longer to the block.
    m_lineChanges = std::string_view(m_seenChanges).substr(0, size);
    return std::string_view(m_seenLine).substr(0, size);
}

bool TCSVFile::NextLine(uint64_t& start, std::string_view& line)
{
    for (;;) {
        const char* const begin = m_block.data() + m_begin;
        const char* const end = m_block.data() + m_have;
        // Goes on where the last scan stopped, so that a long line is not searched from its start
        // after each refill.
        const char* p = begin + std::min(m_scanned, static_cast<size_t>(end - begin));
        while (p != end && *p != '\n' && *p != '\r')
            ++p;
        m_scanned = static_cast<size_t>(p - begin);
        // A CR at the end of the bytes read may be the first half of CR LF.
        const bool complete = p != end && !(*p == '\r' && p + 1 == end && !m_eof);
        // At the end of the file the bytes left over are a last line without a break; with none
        // left over, a final break is not followed by an empty line.
        if (complete || (m_eof && p != begin)) {
            // The end of the line before is the start of this one, so it is taken before m_passEnd
            // moves on: in "a\r\nb" the lines start at 0 and 3.
            start = m_passEnd;
            line = std::string_view(begin, static_cast<size_t>(p - begin));
            const size_t breakSize = p == end ? 0 : (*p == '\r' && p + 1 != end && p[1] == '\n') ? 2 : 1;
            m_lineBreak = breakSize == 0 ? std::string_view() : breakSize == 2 ? "\r\n" : *p == '\r' ? "\r" : "\n";
            p += breakSize;
            if (m_utf16) {
                TakeLandmarks(m_begin, line.size(), breakSize);
                if (!m_lineChanges.empty() &&
                    std::memchr(m_lineChanges.data(), TUtf16ToSjis::kJoiningMark, m_lineChanges.size()))
                    line = LineByCharactersSeen(start, breakSize);
            } else
                m_passEnd += static_cast<size_t>(p - begin);
            // Only the position moves; the line's bytes stay where they are until the next refill,
            // and the view given out lasts no longer.
            m_begin = static_cast<size_t>(p - m_block.data());
            m_scanned = 0;
            ++m_lineNumber;
            return true;
        }
        if (m_eof)
            return false;
        FillPassBuffer();
    }
}

void TCSVFile::RestartPassAt(uint64_t offset, int64_t lineNumber)
{
    // Whatever is buffered is forgotten, and the next fill reads from offset. lineNumber is the
    // count of lines before it, as messages add 1.
    m_blockOffset = m_passEnd = offset;
    m_begin = m_have = m_scanned = 0;
    m_eof = false;
    m_lineNumber = lineNumber;
    if (m_utf16) {
        m_utf16->Reset(offset);
        m_breakEnds.clear();
        m_nextBreak = 0;
    }
}

void TCSVFile::EndPass()
{
    // Swapping with an empty vector gives the memory back, which clear() would not. Views from
    // NextLine end here.
    std::vector<char>().swap(m_block);
    m_begin = m_have = m_scanned = 0;
    TUtf16BreakEnds().swap(m_breakEnds);
    std::vector<char>().swap(m_changes);
    m_lineChanges = {};
    std::vector<char>().swap(m_rawLine);
    std::string().swap(m_seenLine);
    std::string().swap(m_seenChanges);
}

bool TCSVFile::ReadAt(uint64_t offset, size_t count, std::string_view& bytes, std::string& decoded,
                      std::string* changes)
{
    // A range inside the window costs no system call. A window of 65536 bytes from offset 0 does
    // not hold 100 bytes at 65500, so a new one starts at 65500.
    if (offset < m_windowOffset || offset + count > m_windowOffset + m_windowSize) {
        const uint64_t rest = m_fileSize > offset ? m_fileSize - offset : 0;
        // A line longer than the window size gets a window of its own length; near the file's end
        // no more is taken than is left.
        m_window.resize(std::max(count, static_cast<size_t>(std::min<uint64_t>(kWindowSize, rest))));
        m_windowOffset = offset;
        m_windowSize = ReadInto(m_window.data(), m_window.size(), offset);
        if (m_windowSize < count)
            return false;
    }
    bytes = std::string_view(m_window.data() + (offset - m_windowOffset), count);
    if (m_utf16) {
        // The window keeps the raw bytes, so UTF-16 is converted on each call and the result lives
        // in the caller's decoded.
        Utf16AsSjis(bytes, m_utf16->Mark(), decoded, changes);
        bytes = decoded;
    }
    return true;
}
