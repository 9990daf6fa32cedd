#include "platform/Utf16Text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHigh(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool IsLineBreak(char16_t unit)
{
    return unit == u'\n' || unit == u'\r';
}

// Inlined: it puts every character that is not ASCII.
[[gnu::always_inline]] inline void PutUtf8(char32_t code, char*& out)
{
    if (code < 0x80) {
        *out++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *out++ = static_cast<char>(0xC0 | (code >> 6));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (code >> 12));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (code >> 18));
        *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (code & 0x3F));
    }
}

template <bool BigEndian>
char16_t UnitAt(const unsigned char* bytes)
{
    return BigEndian ? static_cast<char16_t>(bytes[0] << 8 | bytes[1]) : static_cast<char16_t>(bytes[1] << 8 | bytes[0]);
}

} // namespace

TUtf16Mark Utf16MarkOf(std::string_view head)
{
    if (head.substr(0, 2) == "\xFF\xFE")
        return TUtf16Mark::LittleEndian;
    if (head.substr(0, 2) == "\xFE\xFF")
        return TUtf16Mark::BigEndian;
    return TUtf16Mark::None;
}

// The bytes waiting, the units they give and a waiting high surrogate as U+FFFD, in three
// bytes a unit at most.
size_t TUtf16ToUtf8::Utf8Room(size_t count) const
{
    return (m_waitingSize + count) / 2 * 3 + 2 * 3;
}

void TUtf16ToUtf8::Unit(char16_t unit, char*& out)
{
    if (m_high != 0) {
        const char16_t high = m_high;
        m_high = 0;
        if (IsLow(unit)) {
            PutUtf8(0x10000 + (char32_t(high - 0xD800) << 10) + (unit - 0xDC00), out);
            return;
        }
        PutUtf8(kReplacement, out);
    }
    if (IsHigh(unit))
        m_high = unit;
    else
        PutUtf8(IsLow(unit) ? kReplacement : unit, out);
}

size_t TUtf16ToUtf8::Decode(const unsigned char* bytes, size_t size, bool final, char*& out)
{
    return m_bigEndian ? DecodeInOrder<true>(bytes, size, final, out) : DecodeInOrder<false>(bytes, size, final, out);
}

template <bool BigEndian>
size_t TUtf16ToUtf8::DecodeInOrder(const unsigned char* bytes, size_t size, bool final, char*& out)
{
    size_t at = 0;
    while (size - at >= (final ? 2 : 3)) {
        const char16_t unit = UnitAt<BigEndian>(bytes + at);
        // A line break one byte on: the units are out of step since a byte was lost or added.
        if (!IsLineBreak(unit) && size - at >= 3 && IsLineBreak(UnitAt<BigEndian>(bytes + at + 1))) {
            if (m_high != 0)
                PutUtf8(kReplacement, out);
            m_high = 0;
            *out++ = kUtf16StrayByte;
            at += 1;
            continue;
        }
        if (m_high == 0 && (unit < 0xD800 || unit > 0xDFFF))
            PutUtf8(unit, out);
        else
            Unit(unit, out);
        at += 2;
    }
    return at;
}

void TUtf16ToUtf8::Append(std::string_view bytes, std::string& out)
{
    const size_t start = out.size();
    out.resize(start + Utf8Room(bytes.size()));
    char* const end = Append(bytes, out.data() + start);
    out.resize(static_cast<size_t>(end - out.data()));
}

char* TUtf16ToUtf8::Append(std::string_view bytes, char* out)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t read = 0;
    if (m_waitingSize > 0) {
        // The bytes that waited and the first ones after them, read as one.
        unsigned char head[6];
        const size_t taken = std::min<size_t>(bytes.size(), 4);
        std::memcpy(head, m_waiting, m_waitingSize);
        std::memcpy(head + m_waitingSize, data, taken);
        const size_t headSize = m_waitingSize + taken;
        const size_t done = Decode(head, headSize, false, out);
        if (taken == bytes.size()) {
            m_waitingSize = headSize - done;
            std::memcpy(m_waiting, head + done, m_waitingSize);
            return out;
        }
        read = done - m_waitingSize;
    }
    read += Decode(data + read, bytes.size() - read, false, out);
    m_waitingSize = bytes.size() - read;
    std::memcpy(m_waiting, data + read, m_waitingSize);
    return out;
}

void TUtf16ToUtf8::Finish(std::string& out)
{
    const size_t start = out.size();
    out.resize(start + Utf8Room(0));
    char* at = out.data() + start;
    Decode(m_waiting, m_waitingSize, true, at);
    if (m_high != 0)
        PutUtf8(kReplacement, at);
    out.resize(static_cast<size_t>(at - out.data()));
    Reset();
}

void TUtf16ToUtf8::Reset()
{
    m_waitingSize = 0;
    m_high = 0;
}

void Utf16AsUtf8(std::string_view bytes, TUtf16Mark mark, std::string& out)
{
    out.clear();
    TUtf16ToUtf8 decoder(mark);
    decoder.Append(bytes, out);
    decoder.Finish(out);
}

namespace {

// How many bytes of the word have their top bit set, where no other bit is: the bytes' sum
// gathers in the top byte of the product.
uint64_t TopBitsOf(uint64_t word)
{
    return ((word >> 7) * 0x0101010101010101) >> 56;
}

} // namespace

uint64_t Utf16BytesOf(std::string_view utf8)
{
    // Two for each byte that continues no character, two more for each lead of four bytes; the
    // stray byte, a lead of four by its bits, one in all. Eight bytes at a time.
    constexpr uint64_t kTopBits = 0x8080808080808080;
    uint64_t continuations = 0;
    uint64_t fourByteLeads = 0;
    uint64_t strays = 0;
    size_t at = 0;
    for (; at + 8 <= utf8.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, utf8.data() + at, sizeof word);
        const uint64_t top = word & kTopBits;
        if (top == 0)
            continue;
        continuations += TopBitsOf(top & ~(word << 1));
        const uint64_t fours = top & (word << 1) & (word << 2) & (word << 3);
        fourByteLeads += TopBitsOf(fours);
        strays += TopBitsOf(fours & (word << 4) & (word << 5) & (word << 6) & (word << 7));
    }
    for (; at < utf8.size(); ++at) {
        const auto c = static_cast<unsigned char>(utf8[at]);
        continuations += (c & 0xC0) == 0x80;
        fourByteLeads += c >= 0xF0;
        strays += utf8[at] == kUtf16StrayByte;
    }
    return 2 * (utf8.size() - continuations) + 2 * fourByteLeads - 3 * strays;
}
