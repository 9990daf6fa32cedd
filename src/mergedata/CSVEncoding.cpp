#include "mergedata/CSVEncoding.h"

#include <algorithm>

namespace {

enum class TVerdict { Yes, No, NoText };

// Every non-ASCII byte part of a well-formed UTF-8 character; nonAscii tells whether any was.
TVerdict IsUtf8(std::string_view bytes, bool whole, bool& nonAscii)
{
    int pending = 0;          // continuation bytes still due
    unsigned char low = 0x80; // the range the next continuation byte must lie in
    unsigned char high = 0xBF;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == 0)
            return TVerdict::NoText;
        if (pending > 0) {
            if (c < low || c > high)
                return TVerdict::No;
            low = 0x80;
            high = 0xBF;
            --pending;
            continue;
        }
        if (c < 0x80)
            continue;
        nonAscii = true;
        // The lead byte fixes the length and, for overlong forms, surrogates and code points
        // beyond U+10FFFF, the range of the byte after it.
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
            return TVerdict::No;
        }
    }
    return pending > 0 && whole ? TVerdict::No : TVerdict::Yes;
}

bool IsEucByte(unsigned char c)
{
    return c >= 0xA1 && c <= 0xFE;
}

// Every non-ASCII byte part of an EUC-JP character, and some of them what Shift-JIS hardly has.
bool IsMarkedEucJp(std::string_view bytes, bool whole)
{
    bool marked = false;
    for (size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const size_t length = c == 0x8F ? 3 : 2;
        if (c != 0x8E && c != 0x8F && !IsEucByte(c))
            return false;
        if (whole && i + length > bytes.size())
            return false;
        for (size_t k = 1; k < length && i + k < bytes.size(); ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (!IsEucByte(next) || (c == 0x8E && next > 0xDF))
                return false;
            marked = marked || next >= 0xE0;
        }
        marked = marked || c >= 0xE0 || c == 0xA1 || c == 0xA4 || c == 0xA5;
        i += length;
    }
    return marked;
}

bool IsSjisLead(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool IsHalfWidthKana(unsigned char c)
{
    return c >= 0xA1 && c <= 0xDF;
}

// Non-ASCII bytes none of which reads as Japanese Shift-JIS would have it.
bool LooksWestern(std::string_view bytes)
{
    bool nonAscii = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80)
            continue;
        nonAscii = true;
        if (i + 1 == bytes.size() && IsSjisLead(c))
            return false; // perhaps a character cut short
        const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        if (IsHalfWidthKana(c) && IsHalfWidthKana(next))
            return false;
        if (IsSjisLead(c) && next >= 0x40 && next != 0x7F && next <= 0xFC) {
            if (c <= 0x9F || next >= 0x80)
                return false;
            ++i;
        }
    }
    return nonAscii;
}

} // namespace

bool IsAsciiText(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

TCSVEncoding EncodingOfText(std::string_view bytes, bool whole)
{
    bool nonAscii = false;
    const TVerdict utf8 = IsUtf8(bytes, whole, nonAscii);
    if (utf8 == TVerdict::NoText)
        return TCSVEncoding::Sjis;
    if (utf8 == TVerdict::Yes)
        return nonAscii ? TCSVEncoding::Utf8 : TCSVEncoding::Sjis;
    if (IsMarkedEucJp(bytes, whole))
        return TCSVEncoding::EucJp;
    return LooksWestern(bytes) ? TCSVEncoding::Western : TCSVEncoding::Sjis;
}

TUtf16Mark Utf16OrderOfUnmarkedText(std::string_view head)
{
    // For each side (0: the zero byte second, little-endian), the zero bytes and the line
    // breaks (CR or LF beside a zero byte) of the units.
    size_t zeros[2] = {0, 0};
    size_t breaks[2] = {0, 0};
    const size_t units = head.size() / 2;
    for (size_t u = 0; u < units; ++u) {
        const char first = head[2 * u];
        const char second = head[2 * u + 1];
        const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
        zeros[0] += second == '\0';
        zeros[1] += first == '\0';
        breaks[0] += second == '\0' && isBreak(first);
        breaks[1] += first == '\0' && isBreak(second);
    }
    // A kanji such as 一 (U+4E00) has a zero byte on the other side.
    for (const int side : {0, 1})
        if (zeros[side] > 4 * zeros[1 - side] && (breaks[side] >= 2 || (units >= 16 && zeros[side] * 2 >= units)))
            return side == 0 ? TUtf16Mark::LittleEndian : TUtf16Mark::BigEndian;
    return TUtf16Mark::None;
}
