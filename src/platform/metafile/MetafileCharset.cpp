/*
 * Turns text bytes of a Windows character set into Unicode. DecodeCharsetText sends Symbol text
 * through a fixed table and other sets through the iconv decoder of the code page that
 * CharsetCodePage names, with Latin-1 as the fallback. Each thread keeps its own TDecoders, which
 * opens a descriptor on first use and closes it when the thread ends. MapSymbolText applies the
 * same Symbol table to text that is already UTF-16.
 */
#include "platform/metafile/MetafileCharset.h"

#include "platform/AnsiString.h"

#include <array>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <optional>
#include <string>

namespace {

// Pairs a character set number with the code page name given to iconv_open.
struct TCharsetCodePage {
    uint8_t Charset;
    const char* CodePage;
};

// Symbol has no row because DecodeCharsetText handles it before any lookup. Default and ShiftJis
// share a code page, and CharsetLeadByte treats the two alike as well, so they should change
// together.
constexpr TCharsetCodePage CodePages[] = {
    {charset::Ansi, "CP1252"},        {charset::Default, "CP932"},      {charset::Mac, "MACINTOSH"},
    {charset::ShiftJis, "CP932"},     {charset::Hangul, "CP949"},       {charset::Johab, "JOHAB"},
    {charset::Gb2312, "CP936"},       {charset::ChineseBig5, "CP950"},  {charset::Greek, "CP1253"},
    {charset::Turkish, "CP1254"},     {charset::Vietnamese, "CP1258"},  {charset::Hebrew, "CP1255"},
    {charset::Arabic, "CP1256"},      {charset::Baltic, "CP1257"},      {charset::Russian, "CP1251"},
    {charset::Thai, "CP874"},         {charset::EastEurope, "CP1250"},  {charset::Oem, "CP437"},
};

// The Symbol encoding from 0x20 to 0xFF; 0 where it defines no character.
constexpr std::array<char16_t, 0xE0> SymbolEncoding = {
    // 0x20
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212,
    0x002E, 0x002F,
    // 0x30
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D,
    0x003E, 0x003F,
    // 0x40
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C,
    0x039D, 0x039F,
    // 0x50
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D,
    0x22A5, 0x005F,
    // 0x60
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BF,
    // 0x70
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D,
    0x223C, 0,
    // 0x80, 0x90: none
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 0xA0
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191,
    0x2192, 0x2193,
    // 0xB0
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0,
    0x23AF, 0x21B5,
    // 0xC0
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286,
    0x2208, 0x2209,
    // 0xD0
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1,
    0x21D2, 0x21D3,
    // 0xE0
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8,
    0x23A9, 0x23AA,
    // 0xF0
    0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, 0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC,
    0x23AD, 0,
};

// The character a Symbol-encoding code shows; the code itself where the encoding has none.
char16_t SymbolCharacter(char16_t code)
{
    // The table starts at 0x20 and has 0xE0 entries, so this range check is what keeps the index
    // inside it.
    if (code < 0x20 || code > 0xFF)
        return code;
    // Code 0x61 reads entry 0x41, which is U+03B1, the small alpha. Code 0x7F finds 0 and comes
    // back as itself.
    const char16_t mapped = SymbolEncoding[code - 0x20];
    return mapped ? mapped : code;
}

// Decoders from each code page to UTF-16, one set per thread: iconv_open is too slow to repeat per text.
class TDecoders {
public:
    // Failed opens are stored in the map too, and iconv_close must not be given those.
    ~TDecoders()
    {
        for (auto& [name, cd] : m_open)
            if (cd != reinterpret_cast<iconv_t>(-1))
                iconv_close(cd);
    }

    // Returns nothing when the code page cannot be opened or the bytes do not convert completely;
    // partial output is dropped.
    std::optional<QString> Decode(const char* codePage, std::span<const uint8_t> bytes)
    {
        const iconv_t cd = Open(codePage);
        if (cd == reinterpret_cast<iconv_t>(-1))
            return std::nullopt;
        // The descriptor is reused between texts, and one that failed midway may have left shift
        // state behind. This call puts it back in its initial state.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        std::u16string out(bytes.size() * 2 + 4, u'\0');
        // iconv takes a pointer to non-const input although it does not write through it, hence
        // the const_cast.
        char* src = reinterpret_cast<char*>(const_cast<uint8_t*>(bytes.data()));
        size_t srcLeft = bytes.size();
        char* dst = reinterpret_cast<char*>(out.data());
        // iconv counts bytes while the string counts 16-bit units, so sizes are doubled here and
        // halved again below.
        size_t dstLeft = out.size() * 2;
        // Every code page here yields at most two UTF-16 units per byte, so the output fits.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) ||
            iconv(cd, nullptr, nullptr, &dst, &dstLeft) == size_t(-1))
            return std::nullopt;
        // Cuts off the unused tail. Three input bytes reserve 10 units, or 20 bytes; if they give
        // three characters, 14 bytes are left and the string shrinks to 10 - 7 = 3 units.
        out.resize(out.size() - dstLeft / 2);
        return QString::fromStdU16String(out);
    }

private:
    iconv_t Open(const char* codePage)
    {
        auto found = m_open.find(codePage);
        // A failed open is remembered like a good one, so an unsupported code page costs one
        // attempt per thread. UTF-16LE names its byte order, so no byte order mark is put before
        // the text.
        if (found == m_open.end())
            found = m_open.emplace(codePage, iconv_open("UTF-16LE", codePage)).first;
        return found->second;
    }

    std::map<std::string, iconv_t> m_open;
};

QString Latin1(std::span<const uint8_t> bytes)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

const char* CharsetCodePage(uint8_t set)
{
    // A linear search is enough for a table this short; a set without a row, Symbol included, ends
    // at the Western code page below.
    for (const TCharsetCodePage& row : CodePages)
        if (row.Charset == set)
            return row.CodePage;
    return "CP1252";
}

bool CharsetLeadByte(uint8_t set, uint8_t byte)
{
    // Sets that are not listed have one byte per character here, so no byte of theirs leads a
    // pair.
    switch (set) {
    case charset::Default:
    case charset::ShiftJis: return IsSjisLeadByte(byte);
    case charset::Hangul:
    case charset::Gb2312:
    case charset::ChineseBig5: return byte >= 0x81 && byte <= 0xFE;
    case charset::Johab: return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xDE) || (byte >= 0xE0 && byte <= 0xF9);
    default: return false;
    }
}

QString DecodeCharsetText(std::span<const uint8_t> bytes, uint8_t set)
{
    // Symbol bytes map one to one and cannot fail, so they need no decoder.
    if (set == charset::Symbol) {
        QString text;
        for (uint8_t b : bytes)
            text.append(QChar(SymbolCharacter(b)));
        return text;
    }
    // An iconv descriptor carries conversion state and must not be used by two threads at once; a
    // set per thread avoids a lock.
    thread_local TDecoders decoders;
    // The fallback covers the whole text, not just the bad sequence: one undefined byte makes all
    // of it read as Latin-1.
    return decoders.Decode(CharsetCodePage(set), bytes).value_or(Latin1(bytes));
}

QString MapSymbolText(const QString& text)
{
    QString out = text;
    // Each character is replaced in place by exactly one other, so the length and any
    // per-character positions stay valid.
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // U+F061 becomes 0x61 and then alpha, the same as a plain U+0061. Characters above 0xFF
        // outside the private range stay as they are.
        const char16_t code = u >= 0xF020 && u <= 0xF0FF ? char16_t(u - 0xF000) : u;
        if (code <= 0xFF)
            c = QChar(SymbolCharacter(code));
    }
    return out;
}
