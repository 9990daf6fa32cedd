#include "mergedata/Utf16Text.h"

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

void AppendUtf8(char32_t c, std::string& out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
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

void TUtf16ToUtf8::AppendUnit(char16_t unit, std::string& out)
{
    if (m_high != 0) {
        const char16_t high = m_high;
        m_high = 0;
        if (IsLow(unit)) {
            AppendUtf8(0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00), out);
            return;
        }
        AppendUtf8(kReplacement, out);
    }
    if (IsHigh(unit))
        m_high = unit;
    else
        AppendUtf8(IsLow(unit) ? kReplacement : unit, out);
}

void TUtf16ToUtf8::Append(std::string_view bytes, std::string& out)
{
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (m_oddByte < 0) {
            m_oddByte = b;
            continue;
        }
        const auto first = static_cast<char16_t>(m_oddByte);
        m_oddByte = -1;
        AppendUnit(m_bigEndian ? static_cast<char16_t>(first << 8 | b) : static_cast<char16_t>(b << 8 | first), out);
    }
}

void TUtf16ToUtf8::Finish(std::string& out)
{
    if (m_high != 0)
        AppendUtf8(kReplacement, out);
    Reset();
}

void TUtf16ToUtf8::Reset()
{
    m_oddByte = -1;
    m_high = 0;
}

void Utf16AsUtf8(std::string_view bytes, TUtf16Mark mark, std::string& out)
{
    out.clear();
    TUtf16ToUtf8 decoder(mark);
    decoder.Append(bytes, out);
    decoder.Finish(out);
}

uint64_t Utf16BytesOf(std::string_view utf8)
{
    uint64_t bytes = 0;
    for (const char byte : utf8) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c & 0xC0) != 0x80)
            bytes += c >= 0xF0 ? 4 : 2;
    }
    return bytes;
}
