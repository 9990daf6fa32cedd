#pragma once
// UTF-16 text (a file that begins with its byte-order mark, or told by its zero bytes) read
// piece by piece as UTF-8, so that its lines end at the bytes CR and LF like every other
// file's while its offsets stay the file's own: two bytes a character, four one beyond U+FFFF.
//
// A byte lost or added in the middle puts every later unit out of step. A line break met one
// byte out of step brings the units back in step there: the byte between becomes
// kUtf16StrayByte, which is no UTF-8 (the model reads it as the substitute) and counts one byte
// of the file, so that the lines after it read and lie where they are.

#include <cstdint>
#include <string>
#include <string_view>

enum class TUtf16Mark { None, LittleEndian, BigEndian };
TUtf16Mark Utf16MarkOf(std::string_view head);

constexpr char kUtf16StrayByte = '\xFF';

class TUtf16ToUtf8 {
public:
    explicit TUtf16ToUtf8(TUtf16Mark mark) : m_bigEndian(mark == TUtf16Mark::BigEndian) {}
    TUtf16Mark Mark() const { return m_bigEndian ? TUtf16Mark::BigEndian : TUtf16Mark::LittleEndian; }

    // Appends the UTF-8 of the bytes to out. The last bytes wait for the next ones (a unit is
    // read once the two bytes after it are there, to see a line break out of step), and so
    // does a high surrogate; a unit that is no character (a lone surrogate) becomes U+FFFD.
    void Append(std::string_view bytes, std::string& out);
    // The same into room for Utf8Room(bytes.size()) bytes at out; the end of what it put.
    char* Append(std::string_view bytes, char* out);
    // The most UTF-8 bytes that Append gives for count bytes.
    size_t Utf8Room(size_t count) const;
    // The text ends: the waiting unit is read, a high surrogate still waiting becomes U+FFFD,
    // an odd byte goes.
    void Finish(std::string& out);
    void Reset();

private:
    // Reads units from bytes while the two bytes after one are there (all of them when
    // final) into out; the bytes read.
    size_t Decode(const unsigned char* bytes, size_t size, bool final, char*& out);
    template <bool BigEndian>
    size_t DecodeInOrder(const unsigned char* bytes, size_t size, bool final, char*& out);
    void Unit(char16_t unit, char*& out);

    bool m_bigEndian;
    unsigned char m_waiting[2] = {};
    size_t m_waitingSize = 0;
    char16_t m_high = 0;
};

// Whole UTF-16 text (no mark) as UTF-8, into out.
void Utf16AsUtf8(std::string_view bytes, TUtf16Mark mark, std::string& out);

// The bytes of UTF-16 text that became this UTF-8 text.
uint64_t Utf16BytesOf(std::string_view utf8);
