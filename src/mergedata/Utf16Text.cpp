/*
 * Decodes UTF-16 bytes to UTF-8 in pieces of any length. Append joins bytes into units and
 * AppendUnit joins surrogates into pairs; what is incomplete at the end of a piece stays in
 * m_oddByte and m_high until the next Append, or until Finish settles it. Utf16BytesOf goes back
 * the other way, for lengths alone.
 */
#include "mergedata/Utf16Text.h"

#include <QString>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHigh(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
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

void TUtf16ToUtf8::AppendUnit(char16_t unit, std::u16string& units)
{
    // D83D then DE00 goes out as a pair; D83D then 0041 gives U+FFFD, and 0041 is then handled
    // below as a unit of its own.
    if (m_high != 0) {
        const char16_t high = m_high;
        m_high = 0;
        if (IsLow(unit)) {
            units += high;
            units += unit;
            return;
        }
        units += kReplacement;
    }
    if (IsHigh(unit))
        m_high = unit;
    else
        units += IsLow(unit) ? kReplacement : unit;
}

void TUtf16ToUtf8::Append(std::string_view bytes, std::string& out)
{
    std::u16string units;
    units.reserve(bytes.size() / 2 + 1);
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // No waiting byte is marked by -1, because 0 is a valid byte.
        if (m_oddByte < 0) {
            m_oddByte = b;
            continue;
        }
        const auto first = static_cast<char16_t>(m_oddByte);
        m_oddByte = -1;
        // Bytes 41 00 make 0x0041 in little-endian order and 0x4100 in big-endian.
        AppendUnit(m_bigEndian ? static_cast<char16_t>(first << 8 | b) : static_cast<char16_t>(b << 8 | first), units);
    }
    // Every surrogate left is one of a pair: the conversion changes no character.
    const QByteArray utf8 = QStringView(units.data(), static_cast<qsizetype>(units.size())).toUtf8();
    out.append(utf8.constData(), static_cast<size_t>(utf8.size()));
}

void TUtf16ToUtf8::Finish(std::string& out)
{
    if (m_high != 0)
        out += "\xEF\xBF\xBD"; // U+FFFD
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
        // Continuation bytes add nothing, so each character counts at its lead byte: "aあ" gives 2
        // + 2 = 4.
        if ((c & 0xC0) != 0x80)
            bytes += c >= 0xF0 ? 4 : 2;
    }
    return bytes;
}
