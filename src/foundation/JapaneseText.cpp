/*
 * Walks Shift-JIS text character by character and builds counting, copying, searching, trimming,
 * field splitting and width conversion on that walk. Walks start at byte 0, because the role of a
 * byte depends on the bytes before it; trimming on the right works from the end and asks
 * IsTrailByte instead. Inside the functions offsets are 0-based bytes, while callers see 1-based
 * characters. Conversions index the constant tables by byte minus the first byte covered.
 * ToFullWidth and NormalizeWidthAndCase share the kana table but treat voiced marks differently.
 * No state is kept between calls.
 */
#include "foundation/JapaneseText.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

unsigned char At(const AnsiString& text, size_t i)
{
    // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and miss
    // every range test.
    return static_cast<unsigned char>(text[i]);
}

// Bytes of the character starting at byte i (0-based): 2 for a lead byte with a byte after
// it, else 1.
size_t CharBytes(const AnsiString& text, size_t i)
{
    // The bound check makes a lead byte that ends the text one byte long, so a walk lands exactly
    // on size() and not beyond it.
    return (IsSjisLeadByte(At(text, i)) && i + 1 < text.size()) ? 2 : 1;
}

void AppendCode(AnsiString& out, uint16_t code)
{
    // High byte first, as Shift-JIS stores a pair: 0x8140 becomes 0x81 0x40.
    out.push_back(static_cast<char>(code >> 8));
    out.push_back(static_cast<char>(code & 0xFF));
}

AnsiString Code(uint16_t code)
{
    AnsiString out;
    AppendCode(out, code);
    return out;
}

// Full-width forms of the 95 printable ASCII bytes 0x20..0x7E.
constexpr std::array<uint16_t, 95> kAsciiFull = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, // 20..27
    0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E, // 28..2F
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, // 30..37
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, // 38..3F
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, // 40..47
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E, // 48..4F
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, // 50..57
    0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151, // 58..5F
    0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, // 60..67
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, // 68..6F
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297, // 70..77
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8160,         // 78..7E
};

// Full-width forms of the half-width kana 0xA1..0xDF (JIS X 0201 -> JIS X 0208).
constexpr std::array<uint16_t, 63> kKanaFull = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, // A1..A8
    0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x815B, // A9..B0
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E, // B1..B8
    0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, // B9..C0
    0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, // C1..C8
    0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E, // C9..D0
    0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389, 0x838A, // D1..D8
    0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,         // D9..DF
};

// Cannot be reached by adding one: the plain form of 0xB3 is 0x8345, and 0x8346 is already the
// form of 0xAA.
constexpr uint16_t kVu = 0x8394; // ヴ

uint16_t PlainKana(unsigned char b)
{
    // The index is not checked, so b must lie in 0xA1..0xDF; the callers test that range first.
    return kKanaFull[b - 0xA1];
}

// ｶ..ﾄ and ﾊ..ﾎ have voiced forms one code above the plain form; ﾊ..ﾎ semi-voiced forms two
// above. withVu adds ｳﾞ -> ヴ, which only the comparison form knows.
bool VoicedKana(unsigned char b, bool withVu, uint16_t& code)
{
    // For example 0xB6 is 0x834A and its voiced form 0x834B. The gap 0xC5..0xC9 must stay out:
    // those kana have consecutive codes, 0x8369..0x836D, so adding one would give the next kana
    // instead of a voiced one.
    if ((b >= 0xB6 && b <= 0xC4) || (b >= 0xCA && b <= 0xCE)) {
        code = PlainKana(b) + 1;
        return true;
    }
    if (withVu && b == 0xB3) {
        code = kVu;
        return true;
    }
    // code is left untouched here, so it may be read only after a true result.
    return false;
}

bool SemiVoicedKana(unsigned char b, uint16_t& code)
{
    // These kana lie three codes apart to make room for both marks: 0xCA is 0x836E, voiced 0x836F,
    // semi-voiced 0x8370, and 0xCB follows at 0x8371.
    if (b >= 0xCA && b <= 0xCE) {
        code = PlainKana(b) + 2;
        return true;
    }
    return false;
}

// Half-width forms, lead 0x81, trails 0x40..0x97; empty entries keep their full width.
constexpr std::array<const char*, 0x58> kHalf81 = {
    "\x20", "\xA4", "\xA1", "\x2C", "\x2E", "\xA5", "\x3A", "\x3B", // 40..47
    "\x3F", "\x21", "\xDE", "\xDF", "", "\x60", "", "\x5E",          // 48..4F
    "", "\x5F", "", "", "", "", "", "",                              // 50..57
    "", "", "", "\xB0", "", "", "\x2F", "",                          // 58..5F
    "", "", "\x7C", "", "", "", "\x27", "",                          // 60..67
    "\x22", "\x28", "\x29", "", "", "\x5B", "\x5D", "\x7B",          // 68..6F
    "\x7D", "", "", "", "", "\xA2", "\xA3", "",                      // 70..77
    "", "", "", "\x2B", "\x2D", "", "\x2A", "",                      // 78..7F
    "", "\x3D", "", "\x3C", "\x3E", "", "", "",                      // 80..87
    "", "", "", "", "", "\x7E", "", "\x5C",                          // 88..8F
    "\x24", "", "", "\x25", "\x23", "\x26", "", "\x40",              // 90..97
};

// Lead 0x82, trails 0x4F..0xF1: digits, letters and hiragana.
constexpr std::array<const char*, 0xA3> kHalf82 = {
    "\x30", "\x31", "\x32", "\x33", "\x34", "\x35", "\x36", "\x37",
    "\x38", "\x39", "", "", "", "", "", "",
    "", "\x41", "\x42", "\x43", "\x44", "\x45", "\x46", "\x47",
    "\x48", "\x49", "\x4A", "\x4B", "\x4C", "\x4D", "\x4E", "\x4F",
    "\x50", "\x51", "\x52", "\x53", "\x54", "\x55", "\x56", "\x57",
    "\x58", "\x59", "\x5A", "", "", "", "", "",
    "", "", "\x61", "\x62", "\x63", "\x64", "\x65", "\x66",
    "\x67", "\x68", "\x69", "\x6A", "\x6B", "\x6C", "\x6D", "\x6E",
    "\x6F", "\x70", "\x71", "\x72", "\x73", "\x74", "\x75", "\x76",
    "\x77", "\x78", "\x79", "\x7A", "", "", "", "",
    "\xA7", "\xB1", "\xA8", "\xB2", "\xA9", "\xB3", "\xAA", "\xB4",
    "\xAB", "\xB5", "\xB6", "\xB6\xDE", "\xB7", "\xB7\xDE", "\xB8", "\xB8\xDE",
    "\xB9", "\xB9\xDE", "\xBA", "\xBA\xDE", "\xBB", "\xBB\xDE", "\xBC", "\xBC\xDE",
    "\xBD", "\xBD\xDE", "\xBE", "\xBE\xDE", "\xBF", "\xBF\xDE", "\xC0", "\xC0\xDE",
    "\xC1", "\xC1\xDE", "\xAF", "\xC2", "\xC2\xDE", "\xC3", "\xC3\xDE", "\xC4",
    "\xC4\xDE", "\xC5", "\xC6", "\xC7", "\xC8", "\xC9", "\xCA", "\xCA\xDE",
    "\xCA\xDF", "\xCB", "\xCB\xDE", "\xCB\xDF", "\xCC", "\xCC\xDE", "\xCC\xDF", "\xCD",
    "\xCD\xDE", "\xCD\xDF", "\xCE", "\xCE\xDE", "\xCE\xDF", "\xCF", "\xD0", "\xD1",
    "\xD2", "\xD3", "\xAC", "\xD4", "\xAD", "\xD5", "\xAE", "\xD6",
    "\xD7", "\xD8", "\xD9", "\xDA", "\xDB", "\xDC", "\xDC", "\xB2",
    "\xB4", "\xA6", "\xDD",
};

// Lead 0x83, trails 0x40..0x96: katakana (0x7F is no character).
constexpr std::array<const char*, 0x57> kHalf83 = {
    "\xA7", "\xB1", "\xA8", "\xB2", "\xA9", "\xB3", "\xAA", "\xB4",
    "\xAB", "\xB5", "\xB6", "\xB6\xDE", "\xB7", "\xB7\xDE", "\xB8", "\xB8\xDE",
    "\xB9", "\xB9\xDE", "\xBA", "\xBA\xDE", "\xBB", "\xBB\xDE", "\xBC", "\xBC\xDE",
    "\xBD", "\xBD\xDE", "\xBE", "\xBE\xDE", "\xBF", "\xBF\xDE", "\xC0", "\xC0\xDE",
    "\xC1", "\xC1\xDE", "\xAF", "\xC2", "\xC2\xDE", "\xC3", "\xC3\xDE", "\xC4",
    "\xC4\xDE", "\xC5", "\xC6", "\xC7", "\xC8", "\xC9", "\xCA", "\xCA\xDE",
    "\xCA\xDF", "\xCB", "\xCB\xDE", "\xCB\xDF", "\xCC", "\xCC\xDE", "\xCC\xDF", "\xCD",
    "\xCD\xDE", "\xCD\xDF", "\xCE", "\xCE\xDE", "\xCE\xDF", "\xCF", "\xD0", "",
    "\xD1", "\xD2", "\xD3", "\xAC", "\xD4", "\xAD", "\xD5", "\xAE",
    "\xD6", "\xD7", "\xD8", "\xD9", "\xDA", "\xDB", "\xDC", "\xDC",
    "\xB2", "\xB4", "\xA6", "\xDD", "\xB3\xDE", "\xB6", "\xB9",
};

// Symbols that compare as ASCII, sorted by code.
struct TAsciiOf {
    uint16_t Code;
    char Ascii;
};
// Digits and letters are missing on purpose of the lookup order: NormalizeWidthAndCase computes
// them by range. Several codes share one ASCII byte, such as 0x8165, 0x8166 and 0x818C for 0x27,
// so the mapping cannot be reversed.
constexpr std::array<TAsciiOf, 36> kNormalSymbols = {{
    {0x8140, 0x20}, {0x8143, 0x2C}, {0x8144, 0x2E}, {0x8146, 0x3A}, {0x8147, 0x3B}, {0x8148, 0x3F},
    {0x8149, 0x21}, {0x814F, 0x5E}, {0x815E, 0x2F}, {0x8160, 0x7E}, {0x8162, 0x7C}, {0x8165, 0x27},
    {0x8166, 0x27}, {0x8167, 0x22}, {0x8168, 0x22}, {0x8169, 0x28}, {0x816A, 0x29}, {0x816D, 0x5B},
    {0x816E, 0x5D}, {0x816F, 0x7B}, {0x8170, 0x7D}, {0x817B, 0x2B}, {0x817C, 0x2D}, {0x8181, 0x3D},
    {0x8183, 0x3C}, {0x8184, 0x3E}, {0x818C, 0x27}, {0x818D, 0x22}, {0x818F, 0x5C}, {0x8190, 0x24},
    {0x8193, 0x25}, {0x8194, 0x23}, {0x8195, 0x26}, {0x8196, 0x2A}, {0x8197, 0x40}, {0x81AC, 0x3D},
}};

bool NormalSymbol(uint16_t code, char& ascii)
{
    // The binary search relies on ascending codes; an entry out of order could hide itself or
    // others. It finds the first entry not below code, which may be a larger one, hence the
    // equality test: 0x8141 lands on 0x8143 and is refused.
    const auto it = std::lower_bound(kNormalSymbols.begin(), kNormalSymbols.end(), code,
                                     [](const TAsciiOf& e, uint16_t c) { return e.Code < c; });
    if (it == kNormalSymbols.end() || it->Code != code)
        return false;
    ascii = it->Ascii;
    return true;
}

// The half-width form of a double-byte character, or nullptr when it keeps its width.
const char* HalfWidthChar(unsigned char lead, unsigned char trail)
{
    const char* entry = nullptr;
    // Each range must match its array's size. Here the last index is 0x97 - 0x40 = 0x57 in an
    // array of 0x58 entries; widening a range without extending the table would read past its end.
    if (lead == 0x81 && trail >= 0x40 && trail <= 0x97)
        entry = kHalf81[trail - 0x40];
    else if (lead == 0x82 && trail >= 0x4F && trail <= 0xF1)
        entry = kHalf82[trail - 0x4F];
    else if (lead == 0x83 && trail >= 0x40 && trail <= 0x96)
        entry = kHalf83[trail - 0x40];
    return (entry && *entry) ? entry : nullptr;
}

} // namespace

bool IsTrailByte(const AnsiString& text, int n)
{
    if (n < 1 || static_cast<size_t>(n) > text.size())
        throw Exception("Illegal Index");
    // The value of a byte does not settle its role, since trail values overlap both lead values
    // and ASCII. So the unbroken run of lead-range bytes just before byte n is counted. They pair
    // up among themselves, and only an odd run leaves one over to own byte n. In 0x83 0x83 0x41
    // with n = 3 the run is 2, so 0x41 stands alone; in 0x83 0x41 with n = 2 the run is 1, and
    // 0x41 is a trail.
    int run = 0;
    for (int i = n - 2; i >= 0 && IsSjisLeadByte(At(text, i)); --i)
        ++run;
    return run % 2 == 1;
}

int DbcsLength(const AnsiString& text)
{
    int count = 0;
    for (size_t i = 0; i < text.size(); i += CharBytes(text, i))
        ++count;
    return count;
}

AnsiString DbcsCopy(const AnsiString& text, int index, int count)
{
    // A low index is raised without shortening count: index -2 with count 3 still gives the first
    // three characters.
    if (index < 1)
        index = 1;
    if (count <= 0)
        return {};
    size_t i = 0;
    for (int k = 1; k < index && i < text.size(); ++k)
        i += CharBytes(text, i);
    // From here i is a byte offset on a character start. For 0x82 0xA0 0x42 with index 2 and count
    // 1, start is 2 and only 0x42 is copied.
    const size_t start = i;
    for (int k = 0; k < count && i < text.size(); ++k)
        i += CharBytes(text, i);
    return text.substr(std::min(start, text.size()), i - std::min(start, text.size()));
}

int DbcsPos(const AnsiString& sub, const AnsiString& text)
{
    if (sub.empty() || text.empty() || sub.size() > text.size())
        return 0;
    // The size check above keeps this unsigned subtraction from wrapping.
    const size_t last = text.size() - sub.size();
    int k = 1;
    for (size_t p = 0; p <= last; ++k) {
        // p counts bytes and k characters, so a match beginning on a trail byte is not tried.
        // Looking for 0x41 in 0x83 0x41 0x41 passes over the trail and returns 2.
        if (text[p] == sub[0] && text.compare(p, sub.size(), sub) == 0)
            return k;
        p += IsSjisLeadByte(At(text, p)) ? 2 : 1;
    }
    return 0;
}

void TrimLeftBlanks(AnsiString& text)
{
    size_t i = 0;
    for (;;) {
        // i is on a character start at each turn, so 0x81 0x40 here is a whole full-width space.
        // Both kinds of blank may be mixed.
        if (i < text.size() && text[i] == ' ')
            i += 1;
        else if (i + 1 < text.size() && At(text, i) == 0x81 && At(text, i + 1) == 0x40)
            i += 2;
        else
            break;
    }
    text.erase(0, i);
}

void TrimRightBlanks(AnsiString& text)
{
    while (!text.empty()) {
        const int n = static_cast<int>(text.size());
        // The last byte alone is ambiguous: 0x40 is '@' or the second half of a full-width space.
        // A trail byte has a lead before it, so n is at least 2 in this branch and n - 2 stays in
        // range.
        if (IsTrailByte(text, n)) {
            if (At(text, n - 2) != 0x81 || At(text, n - 1) != 0x40)
                break;
            text.resize(n - 2);
        } else if (text[n - 1] == ' ') {
            text.resize(n - 1);
        } else {
            break;
        }
    }
}

AnsiString TrimBlanks(const AnsiString& text)
{
    AnsiString result = text;
    TrimLeftBlanks(result);
    TrimRightBlanks(result);
    return result;
}

int CountFields(const AnsiString& text, const AnsiString& delimiters)
{
    // Empty text therefore has one field, and neighbouring delimiters enclose an empty one: "a,,b"
    // has three.
    int count = 1;
    for (size_t i = 0; i < text.size();) {
        const size_t n = CharBytes(text, i);
        // The whole character is looked up, so a trail byte that equals a delimiter does not
        // split: 0x83 0x7C is no match for '|'.
        if (DbcsPos(text.substr(i, n), delimiters) > 0)
            ++count;
        i += n;
    }
    return count;
}

AnsiString ExtractField(const AnsiString& text, const AnsiString& delimiters, int n)
{
    int field = 0;
    AnsiString collected;
    for (size_t i = 0; i < text.size();) {
        const size_t bytes = CharBytes(text, i);
        const AnsiString ch = text.substr(i, bytes);
        i += bytes;
        if (DbcsPos(ch, delimiters) > 0) {
            ++field;
            // field is the number of the field that this delimiter closes. It is at least 1, so an
            // n below 1 matches nothing and the result is empty.
            if (field == n)
                return TrimBlanks(collected);
            collected.clear();
        } else {
            collected += ch;
        }
    }
    // The last field has no delimiter after it. For "a,b" and n = 2, field is 1 when the loop ends
    // and "b" is still collected.
    if (!collected.empty() && n == field + 1)
        return TrimBlanks(collected);
    return {};
}

AnsiString ReplaceCharacter(const AnsiString& text, const AnsiString& character, const AnsiString& replacement)
{
    AnsiString result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t bytes = CharBytes(text, i);
        // Comparing a whole character keeps a one-byte character from matching half of a pair. The
        // replacement goes straight to the result and is not searched again, so it may contain
        // character itself; an empty one deletes.
        if (text.compare(i, bytes, character) == 0)
            result += replacement;
        else
            result.append(text, i, bytes);
        i += bytes;
    }
    return result;
}

int SJISCharCount(const AnsiString& text)
{
    int count = 0;
    for (size_t i = 0; i < text.size(); ++count) {
        if (IsSJISLeadByte(At(text, i))) {
            if (i + 1 >= text.size())
                return count + 1;
            i += 2;
        } else {
            i += 1;
        }
    }
    return count;
}

AnsiString AsciiToFullWidth(unsigned char c)
{
    // For example 'A' is 0x41, index 0x21, which gives 0x8260.
    if (c >= 0x20 && c <= 0x7E)
        return Code(kAsciiFull[c - 0x20]);
    return AnsiString(1, static_cast<char>(c));
}

AnsiString HalfKanaToFullWidth(std::string_view rest, int& count)
{
    count = 1;
    const unsigned char b = static_cast<unsigned char>(rest[0]);
    if (b < 0xA1 || b > 0xDF)
        return AnsiString(1, static_cast<char>(b));
    // Zero means that no byte follows; it equals neither mark, so the kana is then converted
    // alone.
    const unsigned char next = rest.size() > 1 ? static_cast<unsigned char>(rest[1]) : 0;
    uint16_t code = 0;
    // With false, 0xB3 0xDE is not joined: the kana becomes 0x8345 with count 1, and ToFullWidth
    // converts the mark on its next turn to 0x814A.
    if (next == 0xDE && VoicedKana(b, false, code)) {
        count = 2;
        return Code(code);
    }
    if (next == 0xDF && SemiVoicedKana(b, code)) {
        count = 2;
        return Code(code);
    }
    return Code(PlainKana(b));
}

AnsiString ToFullWidth(const AnsiString& text)
{
    AnsiString result;
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = At(text, i);
        // Every lead byte takes its trail with it: reading 0xF0..0xFC as single bytes
        // would split characters such as 﨑 (0xFA 0xB1) into two kana.
        if (IsSJISLeadByte(b)) {
            // A lone lead byte at the end is dropped, so the result does not end in half a
            // character.
            if (i + 1 >= text.size())
                break;
            result.append(text, i, 2);
            i += 2;
        } else if (b >= 0x80) {
            int count = 1;
            result += HalfKanaToFullWidth(std::string_view(text).substr(i), count);
            // count is 1 or 2, so the loop moves on even for bytes that come back unchanged.
            i += count;
        } else {
            result += AsciiToFullWidth(b);
            i += 1;
        }
    }
    return result;
}

AnsiString ToHalfWidth(const AnsiString& text)
{
    AnsiString result;
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = At(text, i);
        if (!IsSJISLeadByte(b)) {
            result.push_back(static_cast<char>(b));
            i += 1;
            continue;
        }
        if (i + 1 >= text.size())
            break; // a lone lead byte at the end is dropped
        // One character can become two bytes: 0x834B gives 0xB6 0xDE. Hiragana and katakana share
        // half-width forms, so converting back loses the difference: 0x82A9 becomes 0xB6, which
        // ToFullWidth turns into 0x834A.
        if (const char* half = HalfWidthChar(b, At(text, i + 1)))
            result += half;
        else
            result.append(text, i, 2);
        i += 2;
    }
    return result;
}

AnsiString NormalizeWidthAndCase(const AnsiString& text)
{
    AnsiString result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = At(text, i);
        // A lead byte that ends the text fails this test and is kept by the last branch, whereas
        // ToFullWidth and ToHalfWidth drop it.
        if (IsSjisLeadByte(b) && i + 1 < text.size()) {
            const uint16_t code = static_cast<uint16_t>(b << 8 | At(text, i + 1));
            char ascii = 0;
            // Both full-width letter ranges map to capitals, so 0x8260, 0x8281 and a plain 'a' all
            // compare as 'A'. Pairs outside the symbols, digits and letters, hiragana among them,
            // are copied unchanged.
            if (NormalSymbol(code, ascii))
                result.push_back(ascii);
            else if (code >= 0x824F && code <= 0x8258)
                result.push_back(static_cast<char>('0' + (code - 0x824F)));
            else if (code >= 0x8260 && code <= 0x8279)
                result.push_back(static_cast<char>('A' + (code - 0x8260)));
            else if (code >= 0x8281 && code <= 0x829A)
                result.push_back(static_cast<char>('A' + (code - 0x8281)));
            else
                result.append(text, i, 2);
            i += 2;
        } else if (b >= 0xA1 && b <= 0xDD) {
            const unsigned char next = i + 1 < text.size() ? At(text, i + 1) : 0;
            uint16_t code = PlainKana(b);
            // The mark is consumed whether or not it combines, so 0xB1 0xDE compares equal to 0xB1
            // alone. With true passed for withVu, 0xB3 0xDE becomes 0x8394 here.
            if (next == 0xDE || next == 0xDF) {
                uint16_t marked = 0;
                if (next == 0xDE ? VoicedKana(b, true, marked) : SemiVoicedKana(b, marked))
                    code = marked;
                i += 2;
            } else {
                i += 1;
            }
            AppendCode(result, code);
        } else if (b >= 'a' && b <= 'z') {
            result.push_back(static_cast<char>(b - 'a' + 'A'));
            i += 1;
        } else {
            // Reached by capitals, digits and other ASCII, and by the marks 0xDE and 0xDF when no
            // half-width kana precedes them; these stay single bytes.
            result.push_back(static_cast<char>(b));
            i += 1;
        }
    }
    return result;
}
