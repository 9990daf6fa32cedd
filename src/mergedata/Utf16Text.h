#pragma once
// UTF-16 text (a file that begins with its byte-order mark) read piece by piece as UTF-8, so
// that its lines end at the bytes CR and LF like every other file's while its offsets stay
// the file's own.

#include <cstdint>
#include <string>
#include <string_view>

enum class TUtf16Mark { None, LittleEndian, BigEndian };
TUtf16Mark Utf16MarkOf(std::string_view head);

class TUtf16ToUtf8 {
public:
    explicit TUtf16ToUtf8(TUtf16Mark mark) : m_bigEndian(mark == TUtf16Mark::BigEndian) {}
    TUtf16Mark Mark() const { return m_bigEndian ? TUtf16Mark::BigEndian : TUtf16Mark::LittleEndian; }

    // Appends the UTF-8 of the bytes to out. A byte or a high surrogate at their end waits for
    // the next bytes; a unit that is no character (a lone surrogate) becomes U+FFFD.
    void Append(std::string_view bytes, std::string& out);
    // The text ends: a high surrogate still waiting becomes U+FFFD, an odd byte goes.
    void Finish(std::string& out);
    void Reset();

private:
    // The unit, or the pair it ends, into units; a unit that is no character as U+FFFD.
    void AppendUnit(char16_t unit, std::u16string& units);

    bool m_bigEndian;
    int m_oddByte = -1;
    char16_t m_high = 0;
};

// Whole UTF-16 text (no mark) as UTF-8, into out.
void Utf16AsUtf8(std::string_view bytes, TUtf16Mark mark, std::string& out);

// The bytes of UTF-16 text that became this UTF-8 text: two a character, four one beyond
// U+FFFF.
uint64_t Utf16BytesOf(std::string_view utf8);
