/*
 * Walks a workbook's BIFF stream and turns the texts in its records into UTF-8. OpenWorkbookStream
 * picks the source of bytes, TRecordCursor pulls them through one window and hands out records as
 * views into it, and TContinuedData copies a record and its CONTINUE records together so that a
 * text can be read over their seams. BIFF8 characters go through TUnicodeText, older byte texts
 * through ByteText and TCodePageText. A record's Data must be used or copied before the next call
 * of Next or PeekType, since either may refill the window.
 */
#include "mergedata/dao/ExcelRecords.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ExcelRecords {

namespace {

// Room for the longest record and more: a workbook stream of megabytes passes through it in
// pieces, never copied whole.
constexpr size_t kWindowSize = size_t(1) << 17;

// The first byte tells the length and each later one carries six bits: U+3042 becomes E3 81 82.
void AppendUtf8(uint32_t code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

// --- TRecordCursor

TRecordCursor::TRecordCursor(TStreamSource source, size_t streamSize)
    : m_source(std::move(source)), m_window(std::min(streamSize, kWindowSize))
{
}

std::optional<TRecord> TRecordCursor::Next()
{
    if (!Have(kRecordHeadSize)) {
        // One to three bytes left over are a record head that the stream's end cuts short; nothing
        // left over is a whole end.
        if (m_end > m_at)
            m_cutShortAt = m_base + m_at;
        return std::nullopt;
    }
    const size_t length = Le16(Unread(), 2);
    if (!Have(kRecordHeadSize + length)) {
        m_cutShortAt = m_base + m_at;
        return std::nullopt;
    }
    // Taken again here, since the second Have may have moved the unread bytes within the window.
    const std::span<const uint8_t> unread = Unread();
    TRecord record{Le16(unread, 0), m_base + m_at, unread.subspan(kRecordHeadSize, length)};
    m_at += kRecordHeadSize + length;
    return record;
}

uint16_t TRecordCursor::PeekType()
{
    return Have(kRecordHeadSize) ? Le16(Unread(), 0) : 0;
}

std::span<const uint8_t> TRecordCursor::Unread() const
{
    return std::span<const uint8_t>(m_window).subspan(m_at, m_end - m_at);
}

// At least count unread bytes in the window, unless the stream ends before them. Moves the
// unread bytes to the window's start.
bool TRecordCursor::Have(size_t count)
{
    if (m_end - m_at >= count)
        return true;
    // The longest record, 4 + 65,535 bytes, fits the full window of 131,072. Only a window cut
    // down to a smaller stream can be too small, and that stream cannot hold the record either.
    if (count > m_window.size())
        return false;
    std::memmove(m_window.data(), m_window.data() + m_at, m_end - m_at);
    // m_base grows by what m_at loses, so m_base + m_at stays the same stream offset: with m_at at
    // 100,000 in the first window, m_base becomes 100,000 and m_at 0.
    m_base += m_at;
    m_end -= m_at;
    m_at = 0;
    while (m_end < count) {
        const size_t read = m_source(m_window.data() + m_end, m_window.size() - m_end);
        if (read == 0)
            return false;
        m_end += read;
    }
    return true;
}

// --- streams

TStreamSource BytesSource(std::span<const uint8_t> bytes)
{
    // The lambda keeps its own position but only a view of the bytes, which must outlive it. The
    // position never passes bytes.size(), so the subtraction cannot wrap.
    return [bytes, at = size_t(0)](uint8_t* into, size_t size) mutable {
        const size_t count = std::min(size, bytes.size() - at);
        if (count)
            std::memcpy(into, bytes.data() + at, count);
        at += count;
        return count;
    };
}

TWorkbookStream OpenWorkbookStream(std::span<const uint8_t> file)
{
    TWorkbookStream stream;
    const uint16_t first = Le16(file, 0);
    if (first == rtBof2 || first == rtBof3 || first == rtBof4) {
        stream.Source = BytesSource(file);
        stream.Size = file.size();
        return stream;
    }
    stream.Ole = TOleStreamReader::Open(file, {"Workbook", "Book"});
    if (!stream.Ole)
        return stream;
    // The lambda holds the reader's own address, not that of the unique_ptr, so the struct can be
    // moved; the reader must live as long as Source is called.
    TOleStreamReader* ole = stream.Ole.get();
    stream.Source = [ole](uint8_t* into, size_t size) { return ole->Read(into, size); };
    stream.Size = ole->Size();
    return stream;
}

// --- TCodePageText

namespace {

// iconv's name of a workbook's code page: Windows ones by number, the Macintosh ones by name.
std::string CodePageName(uint16_t codePage)
{
    struct TNamed {
        uint16_t CodePage;
        const char* Name;
    };
    // 32768: Apple Roman; 32769: Windows Latin 1 (BIFF2-4); 367: ASCII; 1200: BIFF8's UTF-16,
    // whose texts carry no code page.
    static constexpr TNamed kNamed[] = {
        {32768, "MACINTOSH"},     {10000, "MACINTOSH"}, {10007, "MAC-CYRILLIC"}, {10017, "MAC-UK"},
        {10029, "MAC-CENTRALEUROPE"}, {10079, "MAC-IS"}, {32769, "CP1252"},      {367, "CP1252"},
        {1200, "CP1252"},
    };
    for (const TNamed& named : kNamed)
        if (named.CodePage == codePage)
            return named.Name;
    return "CP" + std::to_string(codePage);
}

} // namespace

void TCodePageText::SetCodePage(uint16_t codePage)
{
    Close();
    m_iconv = iconv_open("UTF-8", CodePageName(codePage).c_str());
    // A name iconv does not know falls back to CP1252. If that fails too, the handle stays -1 and
    // Utf8 gives empty texts.
    if (m_iconv == reinterpret_cast<iconv_t>(-1))
        m_iconv = iconv_open("UTF-8", "CP1252");
}

std::string TCodePageText::Utf8(std::span<const uint8_t> bytes) const
{
    std::string out;
    if (m_iconv == reinterpret_cast<iconv_t>(-1))
        return out;
    // Puts the converter back in its initial state, so that no shift state or held character of
    // the text before reaches this one.
    iconv(m_iconv, nullptr, nullptr, nullptr, nullptr);
    char buffer[256];
    auto* in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* at = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(m_iconv, &in, &inLeft, &at, &outLeft);
        out.append(buffer, static_cast<size_t>(at - buffer));
        // E2BIG only says that the buffer is full, and the next round goes on from there. Any
        // other error, a cut-off last character included, costs one byte and gives one U+FFFD, so
        // the loop moves forward.
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            out += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
        }
    }
    // A code page that combines characters (1258) holds the last one back until the end.
    char* at = buffer;
    size_t outLeft = sizeof buffer;
    iconv(m_iconv, nullptr, nullptr, &at, &outLeft);
    out.append(buffer, static_cast<size_t>(at - buffer));
    return out;
}

void TCodePageText::Close()
{
    if (m_iconv != reinterpret_cast<iconv_t>(-1))
        iconv_close(m_iconv);
    m_iconv = reinterpret_cast<iconv_t>(-1);
}

// --- TUnicodeText

void TUnicodeText::Append(std::span<const uint8_t> bytes, bool wide, size_t count)
{
    // A high surrogate that ends one call waits in m_high for the next, so a pair split between
    // two records still joins.
    for (size_t i = 0; i < count; ++i)
        Unit(wide ? Le16(bytes, 2 * i) : bytes[i]);
}

std::string TUnicodeText::Finish()
{
    FlushSurrogate();
    return std::move(m_out);
}

void TUnicodeText::Unit(uint16_t unit)
{
    if (m_high && unit >= 0xDC00 && unit <= 0xDFFF) {
        // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200, which is U+1F600.
        AppendUtf8(0x10000 + ((m_high - 0xD800) << 10) + (unit - 0xDC00), m_out);
        m_high = 0;
        return;
    }
    FlushSurrogate();
    if (unit >= 0xD800 && unit <= 0xDBFF)
        m_high = unit;
    else
        AppendUtf8(unit >= 0xDC00 && unit <= 0xDFFF ? 0xFFFD : unit, m_out);
}

void TUnicodeText::FlushSurrogate()
{
    if (m_high)
        AppendUtf8(0xFFFD, m_out);
    m_high = 0;
}

// --- TContinuedData

TContinuedData::TContinuedData(std::span<const uint8_t> data) : m_bytes(data.begin(), data.end()) {}

void TContinuedData::TakeContinues(TRecordCursor& records)
{
    while (records.PeekType() == rtContinue) {
        // The CONTINUE record may be cut short by the stream's end.
        const std::optional<TRecord> next = records.Next();
        if (!next)
            return;
        // Noted before the bytes are added, at the place where they will start; this keeps
        // m_breaks ascending, as the searches in NextBreak and UnicodeText need.
        m_breaks.push_back(m_bytes.size());
        m_bytes.insert(m_bytes.end(), next->Data.begin(), next->Data.end());
    }
}

std::optional<uint8_t> TContinuedData::U8()
{
    if (Left() < 1)
        return std::nullopt;
    return m_bytes[m_at++];
}

std::optional<uint16_t> TContinuedData::U16()
{
    if (Left() < 2)
        return std::nullopt;
    m_at += 2;
    return Le16(m_bytes, m_at - 2);
}

std::optional<uint32_t> TContinuedData::U32()
{
    if (Left() < 4)
        return std::nullopt;
    m_at += 4;
    return Le32(m_bytes, m_at - 4);
}

bool TContinuedData::Skip(size_t count)
{
    if (Left() < count) {
        m_at = m_bytes.size();
        return false;
    }
    m_at += count;
    return true;
}

size_t TContinuedData::NextBreak() const
{
    // Strictly after m_at: a start at the position itself would leave no room to read.
    const auto it = std::upper_bound(m_breaks.begin(), m_breaks.end(), m_at);
    return it == m_breaks.end() ? m_bytes.size() : *it;
}

std::optional<std::string> TContinuedData::UnicodeText(int countBytes)
{
    const std::optional<uint16_t> count = countBytes == 1 ? std::optional<uint16_t>(U8()) : U16();
    const std::optional<uint8_t> options = U8();
    if (!count || !options)
        return std::nullopt;
    const uint16_t runs = (*options & 0x08) ? U16().value_or(0) : 0;
    const uint32_t phonetic = (*options & 0x04) ? U32().value_or(0) : 0;
    bool wide = *options & 0x01;
    size_t left = *count;
    TUnicodeText text;
    // Each round takes the characters up to the next CONTINUE start. Ten two-byte characters with
    // 12 bytes before it give 6 there; if its option byte then says one byte each, the last 4 take
    // 4 bytes. Data that ends early gives the characters read so far.
    for (bool first = true; left > 0 && m_at < m_bytes.size(); first = false) {
        // Characters that go on in a CONTINUE record start there with an option byte.
        if (std::binary_search(m_breaks.begin(), m_breaks.end(), m_at))
            wide = m_bytes[m_at++] & 0x01;
        else if (!first)
            break;
        const size_t room = NextBreak() - m_at;
        const size_t here = std::min(left, wide ? room / 2 : room);
        text.Append(std::span<const uint8_t>(m_bytes).subspan(m_at, room), wide, here);
        m_at += here * (wide ? 2 : 1);
        left -= here;
    }
    // The runs, four bytes for each rich one, are passed over so that the next shared string is
    // read from its own head.
    Skip(4 * size_t(runs));
    Skip(phonetic);
    return text.Finish();
}

std::string ByteText(std::span<const uint8_t> data, size_t at, int countBytes, const TCodePageText& codePage)
{
    if (at >= data.size())
        return std::string();
    const size_t rest = data.size() - at;
    // Where two bytes are named, one is taken only if it fits the rest exactly and two do not: 03
    // 41 42 43 has 1 + 3 = 4 bytes, while 2 + 0x4103 is not 4, so the text is ABC.
    const bool narrow = countBytes == 1 || (1 + size_t(data[at]) == rest && 2 + size_t(Le16(data, at)) != rest);
    const size_t head = narrow ? 1 : 2;
    if (rest < head)
        return std::string();
    const size_t count = std::min<size_t>(narrow ? data[at] : Le16(data, at), rest - head);
    return codePage.Utf8(data.subspan(at + head, count));
}

} // namespace ExcelRecords
