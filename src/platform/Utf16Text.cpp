#include "platform/Utf16Text.h"

#include "platform/ForeignText.h"
#include "platform/SjisForms.h"
#include "platform/Utf16Units.h"

#include <QChar>
#include <algorithm>
#include <cstring>

namespace {

using utf16_detail::MayBeforeBreakOneByteOn;
using utf16_detail::PlainUnitsOfEight;
using utf16_detail::PutEightAsciiUnits;
using utf16_detail::PutOwnFormsOfUnits;
using utf16_detail::PutTextOfOwnForms;
using utf16_detail::UnitAt;

constexpr char32_t kReplacement = 0xFFFD;

bool IsHigh(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool IsSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

bool IsLineBreak(char16_t unit)
{
    return unit == u'\n' || unit == u'\r';
}

// Whether a unit read in step can be text after the one before it. Units one byte out of step
// beside a line break read as no character yet assigned (U+0A00), or as a vowel sign or other
// mark after a character of another script (U+0D00 after a kanji); real text has neither.
bool CanBeText(char16_t unit, char16_t previous)
{
    const QChar character(unit);
    if (character.category() == QChar::Other_NotAssigned)
        return false;
    return !character.isMark() || (previous >> 7) == (unit >> 7);
}

} // namespace

// Where one call puts its text, and the landmarks it notes; or, collecting, the characters
// themselves (a stray byte U+FFFD).
class TUtf16ToSjis::TOutput {
public:
    TOutput(char* out, TUtf16BreakEnds* breakEnds, char* changes) : At(out), m_first(out), m_breakEnds(breakEnds), m_changes(changes) {}
    explicit TOutput(QString& characters) : TOutput(nullptr, nullptr, nullptr) { m_characters = &characters; }

    bool Collects() const { return m_characters != nullptr; }

    // Inlined: it puts every character.
    [[gnu::always_inline]] void Character(char32_t code)
    {
        if (m_characters) {
            m_characters->append(QChar::fromUcs4(code));
            return;
        }
        char* const at = At;
        if (!PutSjisFormOf(code, At))
            return;
        Changed = true;
        const bool joining = CanJoinCluster(code);
        Joining = Joining || joining;
        if (m_changes)
            m_changes[at - m_first] = joining ? kJoiningMark : 1;
    }

    // end: the file offset after the unit.
    [[gnu::always_inline]] void Ascii(char16_t unit, uint64_t end)
    {
        if (m_characters)
            m_characters->append(QChar(unit));
        else
            *At++ = static_cast<char>(unit);
        if (IsLineBreak(unit) && m_breakEnds)
            m_breakEnds->push_back(end);
    }

    char* At;
    bool Changed = false; // a character took a near form or the substitute
    bool Joining = false; // and one of them can join others into one the user sees

private:
    char* const m_first;
    TUtf16BreakEnds* const m_breakEnds;
    char* const m_changes;
    QString* m_characters = nullptr;
};

TUtf16Mark Utf16MarkOf(std::string_view head)
{
    if (head.substr(0, 2) == "\xFF\xFE")
        return TUtf16Mark::LittleEndian;
    if (head.substr(0, 2) == "\xFE\xFF")
        return TUtf16Mark::BigEndian;
    return TUtf16Mark::None;
}

void TUtf16ToSjis::Unit(char16_t unit, uint64_t end, TOutput& output)
{
    if (m_high != 0) {
        const char16_t high = m_high;
        m_high = 0;
        if (IsLow(unit)) {
            output.Character(0x10000 + (char32_t(high - 0xD800) << 10) + (unit - 0xDC00));
            return;
        }
        output.Character(kReplacement);
    }
    if (IsHigh(unit))
        m_high = unit;
    else if (IsLow(unit))
        output.Character(kReplacement);
    else if (unit < 0x80)
        output.Ascii(unit, end);
    else
        output.Character(unit);
}

size_t TUtf16ToSjis::Decode(const unsigned char* bytes, size_t size, bool final, TOutput& output)
{
    const size_t read = m_bigEndian ? DecodeInOrder<true>(bytes, size, final, output)
                                    : DecodeInOrder<false>(bytes, size, final, output);
    m_readEnd += read;
    return read;
}

template <bool BigEndian>
size_t TUtf16ToSjis::DecodeInOrder(const unsigned char* bytes, size_t size, bool final, TOutput& output)
{
    size_t at = 0;
    while (size - at >= (final ? 2 : kUnitWithLookahead)) {
        if (m_high == 0 && !output.Collects()) {
            const size_t from = at;
            at = PutPlainUnits<BigEndian>(bytes, at, size, output.At);
            if (at != from)
                m_previous = UnitAt<BigEndian>(bytes + at - 2);
        }
        if (size - at < (final ? 2 : kUnitWithLookahead))
            break;
        // A line break in step, as every line ends, reads as Step reads it, without its call.
        const char16_t unit = UnitAt<BigEndian>(bytes + at);
        if (m_high == 0 && IsLineBreak(unit)) {
            m_previous = unit;
            output.Ascii(unit, m_readEnd + at + 2);
            at += 2;
        } else {
            at += Step<BigEndian>(bytes + at, size - at, m_readEnd + at, output);
        }
    }
    return at;
}

template <bool BigEndian>
size_t TUtf16ToSjis::PutPlainUnits(const unsigned char* bytes, size_t at, size_t size, char*& outAt)
{
    char* out = outAt;
    while (size - at >= 3) {
        // Eight units at a time where they and the byte after them are there.
        bool ascii = false;
        const size_t plain = size - at > 16 ? PlainUnitsOfEight<BigEndian>(bytes + at, ascii) : 0;
        if (plain == 8 && ascii) {
            PutEightAsciiUnits<BigEndian>(bytes + at, out);
            at += 16;
            continue;
        }
        if (plain > 0) {
            const size_t put = PutOwnFormsOfUnits<BigEndian>(bytes + at, plain, out);
            at += 2 * put;
            if (put < plain)
                break;
            continue;
        }
        const char16_t unit = UnitAt<BigEndian>(bytes + at);
        if (MayBeforeBreakOneByteOn<BigEndian>(unit) && IsLineBreak(UnitAt<BigEndian>(bytes + at + 1)))
            break;
        if (unit < 0x80) {
            if (IsLineBreak(unit))
                break;
            *out++ = static_cast<char>(unit);
        } else if (IsSurrogate(unit) || !PutKeptOwnFormOf(unit, out)) {
            break;
        }
        at += 2;
    }
    outAt = out;
    return at;
}

template <bool BigEndian>
bool TUtf16ToSjis::OutOfStep(const unsigned char* bytes, size_t size) const
{
    const char16_t unit = UnitAt<BigEndian>(bytes);
    if (m_high != 0 && !IsLow(unit))
        return true;
    // The text ends on an odd byte.
    if (size < kUnitWithLookahead)
        return true;
    // The break's 0x0A or 0x0D byte is the high byte of this unit in little-endian order, of
    // the next one in big-endian order.
    return BigEndian ? !CanBeText(UnitAt<true>(bytes + 2), unit) : !CanBeText(unit, m_previous);
}

template <bool BigEndian>
size_t TUtf16ToSjis::Step(const unsigned char* bytes, size_t size, uint64_t offset, TOutput& output)
{
    const char16_t unit = UnitAt<BigEndian>(bytes);
    // A line break one byte on where the units in step cannot be text: a byte was lost or
    // added, and the break brings them back in step.
    if (!IsLineBreak(unit) && size >= 3 && IsLineBreak(UnitAt<BigEndian>(bytes + 1)) && OutOfStep<BigEndian>(bytes, size)) {
        if (m_high != 0)
            output.Character(kReplacement);
        m_high = 0;
        m_previous = 0;
        output.Character(kReplacement);
        return 1;
    }
    m_previous = unit;
    if (m_high != 0 || IsSurrogate(unit))
        Unit(unit, offset + 2, output);
    else if (unit < 0x80)
        output.Ascii(unit, offset + 2);
    else
        output.Character(unit);
    return 2;
}

inline void TUtf16ToSjis::DecodeWhole(std::string_view bytes, TOutput& output)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t at = 0;
    // Text whose units all read alone, as most lines of most files are, takes few steps; the
    // rest from the first unit that does not reads as below, and so does text of fewer than
    // eight units.
    if (!output.Collects() && bytes.size() >= 16) {
        at = PutTextOfOwnForms(data, bytes.size(), m_bigEndian, output.At);
        if (at != 0)
            m_previous = m_bigEndian ? UnitAt<true>(data + at - 2) : UnitAt<false>(data + at - 2);
        m_readEnd += at;
    }
    // Read as the final bytes: the same steps as Append and Finish take.
    Decode(data + at, bytes.size() - at, true, output);
    if (m_high != 0)
        output.Character(kReplacement);
    m_high = 0;
}

inline void TUtf16ToSjis::NoteChanges(const TOutput& output)
{
    m_changed = m_changed || output.Changed;
    m_joining = m_joining || output.Joining;
}

char* TUtf16ToSjis::Append(std::string_view bytes, char* out, TUtf16BreakEnds* breakEnds, char* changes)
{
    TOutput output(out, breakEnds, changes);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t read = 0;
    if (m_waitingSize > 0) {
        // The bytes that waited and the first ones after them, read as one.
        unsigned char head[kUnitWithLookahead * 2];
        const size_t taken = std::min<size_t>(bytes.size(), kUnitWithLookahead);
        std::memcpy(head, m_waiting, m_waitingSize);
        std::memcpy(head + m_waitingSize, data, taken);
        const size_t headSize = m_waitingSize + taken;
        const size_t done = Decode(head, headSize, false, output);
        if (taken == bytes.size()) {
            m_waitingSize = headSize - done;
            std::memcpy(m_waiting, head + done, m_waitingSize);
            NoteChanges(output);
            return output.At;
        }
        read = done - m_waitingSize;
    }
    read += Decode(data + read, bytes.size() - read, false, output);
    m_waitingSize = bytes.size() - read;
    std::memcpy(m_waiting, data + read, m_waitingSize);
    NoteChanges(output);
    return output.At;
}

char* TUtf16ToSjis::Finish(char* out, TUtf16BreakEnds* breakEnds, char* changes)
{
    TOutput output(out, breakEnds, changes);
    Decode(m_waiting, m_waitingSize, true, output);
    if (m_high != 0)
        output.Character(kReplacement);
    m_waitingSize = 0;
    m_high = 0;
    NoteChanges(output);
    return output.At;
}

QString TUtf16ToSjis::Characters(std::string_view bytes, TUtf16Mark mark)
{
    QString characters;
    characters.reserve(static_cast<qsizetype>(bytes.size() / 2 + 1));
    TOutput output(characters);
    TUtf16ToSjis(mark, 0).DecodeWhole(bytes, output);
    return characters;
}

char* TUtf16ToSjis::DecodeWhole(std::string_view bytes, char* out, char* changes)
{
    TOutput output(out, nullptr, changes);
    DecodeWhole(bytes, output);
    NoteChanges(output);
    return output.At;
}

void TUtf16ToSjis::Reset(uint64_t offset)
{
    m_waitingSize = 0;
    m_high = 0;
    m_previous = 0;
    m_changed = false;
    m_joining = false;
    m_readEnd = offset;
}

void Utf16AsSjis(std::string_view bytes, TUtf16Mark mark, std::string& out, std::string* changes)
{
    TUtf16ToSjis decoder(mark, 0);
    const size_t room = decoder.SjisRoom(bytes.size());
    out.resize(room);
    if (changes)
        changes->assign(room, '\0');
    out.resize(static_cast<size_t>(decoder.DecodeWhole(bytes, out.data(), changes ? changes->data() : nullptr) - out.data()));
    if (decoder.Joining()) {
        // Text whose changed characters can join others goes again cluster by cluster, as
        // other Unicode text does.
        TSjisConversion converted = ForeignTextToSjis(TUtf16ToSjis::Characters(bytes, mark), changes);
        out = std::move(converted.Text);
        return;
    }
    if (changes)
        changes->resize(out.size());
}
