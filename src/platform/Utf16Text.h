#pragma once
// UTF-16 text (a file that begins with its byte-order mark, or told by its zero bytes) read
// piece by piece as model text, each character in its CP932 form as ForeignText.h gives it, so
// that its lines end at the bytes CR and LF like every other file's. Its offsets stay the file's
// own, two bytes a unit: the decoder tells where in the file each line break ends, and marks
// each character that took a near form or the substitute, so that the reader knows which
// values changed.
//
// A byte lost or added in the middle puts every later unit out of step. A line break met one
// byte out of step brings the units back in step there where the units in step cannot be text
// (a lone surrogate, the text ending on an odd byte, a unit no character is or a mark after
// another script's character): the byte between becomes the substitute for U+FFFD and counts
// one byte of the file, so that the lines after it read and lie where they are. Valid text
// whose bytes only look like a break one byte on (U+0A97 before U+3000) reads in step. A unit
// that is no character (a lone surrogate) is that substitute too.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TUtf16Mark { None, LittleEndian, BigEndian };
TUtf16Mark Utf16MarkOf(std::string_view head);

// The file offset after each CR or LF unit, in text order, for the reader to take as it goes.
using TUtf16BreakEnds = std::vector<uint64_t>;

class TUtf16ToSjis {
public:
    // offset: the file offset of the first byte it is given.
    TUtf16ToSjis(TUtf16Mark mark, uint64_t offset)
        : m_bigEndian(mark == TUtf16Mark::BigEndian), m_readEnd(offset)
    {
    }
    TUtf16Mark Mark() const { return m_bigEndian ? TUtf16Mark::BigEndian : TUtf16Mark::LittleEndian; }

    // Puts the text of the bytes at out, which has room for SjisRoom(bytes.size()) bytes; the
    // end of what it put. The last bytes wait for the next ones (a unit is read once the three
    // bytes after its first are there, to see a line break one byte on and the unit after it),
    // and so does a high surrogate.
    // breakEnds, when given, gets those of the text put; changes, when given, is zeroed room
    // beside out, byte for byte, where each character that changed is marked 1.
    char* Append(std::string_view bytes, char* out, TUtf16BreakEnds* breakEnds = nullptr, char* changes = nullptr);
    // The room at out that Append and DecodeWhole need for count bytes, and Finish for none: the
    // most bytes they put, and the sixteen beyond them that whole text may write over.
    size_t SjisRoom(size_t count) const { return m_waitingSize + count + 16; }
    // The text ends: the waiting unit is read, a high surrogate still waiting becomes the
    // substitute, an odd byte goes.
    char* Finish(char* out, TUtf16BreakEnds* breakEnds = nullptr, char* changes = nullptr);
    // Of a new decoder, whole text at once (room as SjisRoom): what Append and Finish would put.
    char* DecodeWhole(std::string_view bytes, char* out, char* changes = nullptr);
    // Starts again at a file offset, as new.
    void Reset(uint64_t offset);
    // The file offset after the last unit read.
    uint64_t ReadEnd() const { return m_readEnd; }
    // Whether a character put since the start took a near form or the substitute, and whether
    // one of those can join others into one the user sees (CanJoinCluster), marked
    // kJoiningMark in changes where 1 marks the others.
    bool Changed() const { return m_changed; }
    bool Joining() const { return m_joining; }
    static constexpr char kJoiningMark = 2;
    // Whole text (no mark) as its characters, read in step as Append reads it: a stray byte and
    // a lone surrogate are U+FFFD.
    static QString Characters(std::string_view bytes, TUtf16Mark mark);

private:
    class TOutput;
    // Reads units from bytes while the two bytes after one are there (all of them when
    // final); the bytes read.
    size_t Decode(const unsigned char* bytes, size_t size, bool final, TOutput& output);
    template <bool BigEndian>
    size_t DecodeInOrder(const unsigned char* bytes, size_t size, bool final, TOutput& output);
    // The units from at on that are no line break (nor one byte before one) and have a kept
    // form of their own, while no high surrogate waits and the two bytes after one are there;
    // where it stopped.
    template <bool BigEndian>
    static size_t PutPlainUnits(const unsigned char* bytes, size_t at, size_t size, char*& out);
    // The bytes and their first unit a unit's reading needs: the unit, and the next one to see
    // a line break one byte on and judge the units in step beside it.
    static constexpr size_t kUnitWithLookahead = 4;
    // Whether a line break one byte after bytes is one out of step (the units in step cannot
    // be text there); size: the bytes there, three when the text ends.
    template <bool BigEndian>
    bool OutOfStep(const unsigned char* bytes, size_t size) const;
    // Reads the unit at bytes, or the stray byte before a line break, noting its landmarks;
    // offset: the file's of bytes. The bytes read.
    template <bool BigEndian>
    size_t Step(const unsigned char* bytes, size_t size, uint64_t offset, TOutput& output);
    // A unit that is a surrogate or follows a high one; end: its file offset after it.
    void Unit(char16_t unit, uint64_t end, TOutput& output);
    void DecodeWhole(std::string_view bytes, TOutput& output);
    void NoteChanges(const TOutput& output);

    bool m_bigEndian;
    unsigned char m_waiting[kUnitWithLookahead - 1] = {};
    size_t m_waitingSize = 0;
    char16_t m_high = 0;
    char16_t m_previous = 0; // the unit read last in step, none after a stray byte
    bool m_changed = false;
    bool m_joining = false;
    uint64_t m_readEnd; // of the waiting bytes' first
};

// Whole UTF-16 text (no mark) as model text, into out; changes, when given, marks out's changed
// characters as Append does. Text that changed converts by the characters the user sees
// (ForeignText.h), as the pass reads a line that changed again (TCSVFile).
void Utf16AsSjis(std::string_view bytes, TUtf16Mark mark, std::string& out, std::string* changes = nullptr);
