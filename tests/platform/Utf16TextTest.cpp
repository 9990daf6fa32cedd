#include "platform/Utf16Text.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// What Append gives for the whole text in one piece and Finish after it.
struct TDecodedInOnePiece {
    std::string Text;
    std::string Changes;
    TUtf16BreakEnds BreakEnds;
    uint64_t ReadEnd = 0;
    bool Joining = false;
};

TDecodedInOnePiece DecodeInOnePiece(std::string_view text, TUtf16Mark mark)
{
    TUtf16ToSjis decoder(mark, 0);
    TDecodedInOnePiece decoded;
    decoded.Text.assign(decoder.SjisRoom(text.size()), '\0');
    decoded.Changes.assign(decoded.Text.size(), '\0');
    char* const first = decoded.Text.data();
    char* const end = decoder.Append(text, first, &decoded.BreakEnds, decoded.Changes.data());
    char* const last = decoder.Finish(end, &decoded.BreakEnds, decoded.Changes.data() + (end - first));
    decoded.Text.resize(static_cast<size_t>(last - first));
    decoded.Changes.resize(decoded.Text.size());
    decoded.ReadEnd = decoder.ReadEnd();
    decoded.Joining = decoder.Joining();
    return decoded;
}

// The pass decodes a file in blocks of any size: bytes that wait at a block's end (a cut unit,
// a high surrogate, the two bytes a unit's look for a line break out of step needs) give the
// same text as the whole.
TEST(Utf16Text, BlocksOfAnySizeGiveWhatTheWholeGivesAndCountTheFilesBytes)
{
    const std::string text("\xFF\xFE" "A\0\r\0\n\0" "\x71\x5C" "X" "\x3D\xD8\x89\xDF" ",\0" "2\0\r\0\n\0"
                           "\x00\xD8" "z\0\n\0" "\x0A\x00" "\x41\x0A\x0A\x00",
                           38);
    for (const TUtf16Mark mark : {TUtf16Mark::LittleEndian, TUtf16Mark::BigEndian}) {
        // The whole in one piece; a vowel sign (U+0A41, little-endian) is marked as one that
        // joins others.
        const TDecodedInOnePiece whole = DecodeInOnePiece(text, mark);
        std::string atOnce(TUtf16ToSjis(mark, 0).SjisRoom(text.size()), '\0');
        std::string atOnceChanges(atOnce.size(), '\0');
        atOnce.resize(static_cast<size_t>(TUtf16ToSjis(mark, 0).DecodeWhole(text, atOnce.data(), atOnceChanges.data()) - atOnce.data()));
        atOnceChanges.resize(atOnce.size());
        EXPECT_EQ(atOnce, whole.Text);
        EXPECT_EQ(atOnceChanges, whole.Changes);
        EXPECT_EQ(whole.Changes.find(TUtf16ToSjis::kJoiningMark) != std::string::npos, mark == TUtf16Mark::LittleEndian);
        std::mt19937 random(7);
        for (int round = 0; round < 200; ++round) {
            TUtf16ToSjis decoder(mark, 0);
            TUtf16BreakEnds breakEnds;
            std::string pieces;
            std::string changes;
            // Room for the next piece beside the text, and what was put in it.
            const auto put = [&](size_t room, const auto& decode) {
                const size_t had = pieces.size();
                pieces.resize(had + room);
                changes.resize(had + room, '\0');
                const size_t size = static_cast<size_t>(decode(pieces.data() + had, changes.data() + had) - pieces.data());
                pieces.resize(size);
                changes.resize(size);
            };
            for (size_t at = 0; at < text.size();) {
                const std::string_view piece = std::string_view(text).substr(at, std::min<size_t>(text.size() - at, random() % 6));
                put(decoder.SjisRoom(piece.size()), [&](char* out, char* marks) { return decoder.Append(piece, out, &breakEnds, marks); });
                at += piece.size();
            }
            put(decoder.SjisRoom(0), [&](char* out, char* marks) { return decoder.Finish(out, &breakEnds, marks); });
            ASSERT_EQ(pieces, whole.Text) << round;
            ASSERT_EQ(changes, whole.Changes) << round;
            ASSERT_EQ(breakEnds, whole.BreakEnds) << round;
            ASSERT_EQ(decoder.ReadEnd(), whole.ReadEnd) << round;
        }
    }
}

// Long text mixes units the decoder puts eight at a time with those it reads one by one: the
// whole at once gives what pieces too short for eight units give, at every place a unit of each
// kind falls among the eight.
void PutUnit(std::string& text, char32_t unit, TUtf16Mark mark)
{
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    text += mark == TUtf16Mark::BigEndian ? std::string{high, low} : std::string{low, high};
}

// Text of count units or pairs in that byte order: mostly runs of ASCII and kanji, some met for
// the first time, as Japanese text has, and every kind of unit the reading tells apart.
std::string RandomUtf16Text(TUtf16Mark mark, std::mt19937& random, int count)
{
    // A unit, or a pair of them, as code units; 0x10000 + a byte: that stray byte alone.
    static const std::vector<std::vector<char32_t>> kinds = {
        {'A'}, {'7'}, {','}, {'"'}, {'\t'}, {0}, {'\r'}, {'\n'}, {'\r', '\n'},
        {0x5C71},         // 山, two bytes of its own
        {0x4E00},         // 一, whose low byte is a break's zero in big-endian order
        {0x3000},         // the ideographic space
        {0xFF71},         // ｱ, one byte of its own
        {0x00E9},         // é, a near form
        {0x0D05}, {0x0A97}, {0x0D00}, {0x0A00}, // a break can begin one byte into them
        {0x0301},         // a mark that joins the character before it
        {0xD83D, 0xDE00}, // a pair beyond the BMP
        {0xD800}, {0xDC00}, // lone surrogates
        {0x10000 + 0x05}, // a stray byte
    };
    std::string text;
    const auto putUnit = [&](char32_t unit) { PutUnit(text, unit, mark); };
    for (int n = 0; n < count; ++n) {
        const unsigned pick = random() % 40;
        if (pick < 12)
            putUnit(static_cast<char32_t>('0' + random() % 64));
        else if (pick < 20)
            putUnit(static_cast<char32_t>(0x4E00 + random() % 0x5000));
        else if (pick < 28)
            putUnit(0x5C71);
        else
            for (const char32_t unit : kinds[random() % kinds.size()]) {
                if (unit >= 0x10000)
                    text += static_cast<char>(unit & 0xFF);
                else
                    putUnit(unit);
            }
    }
    return text;
}

TEST(Utf16Text, LongTextOfEveryKindOfUnitReadsAsUnitByUnit)
{
    std::mt19937 random(11);
    for (const TUtf16Mark mark : {TUtf16Mark::LittleEndian, TUtf16Mark::BigEndian}) {
        for (int round = 0; round < 100; ++round) {
            const std::string text = RandomUtf16Text(mark, random, 300);
            SCOPED_TRACE(round);
            const TDecodedInOnePiece whole = DecodeInOnePiece(text, mark);

            TUtf16ToSjis decoder(mark, 0);
            TUtf16BreakEnds breakEnds;
            std::string pieces(decoder.SjisRoom(text.size()), '\0');
            std::string changes(pieces.size(), '\0');
            char* out = pieces.data();
            for (size_t at = 0; at < text.size(); at += 5) {
                const std::string_view piece = std::string_view(text).substr(at, 5);
                out = decoder.Append(piece, out, &breakEnds, changes.data() + (out - pieces.data()));
            }
            pieces.resize(static_cast<size_t>(decoder.Finish(out, &breakEnds, changes.data() + (out - pieces.data())) - pieces.data()));
            changes.resize(pieces.size());

            ASSERT_EQ(whole.Text, pieces);
            ASSERT_EQ(whole.Changes, changes);
            ASSERT_EQ(whole.BreakEnds, breakEnds);
            ASSERT_EQ(whole.ReadEnd, decoder.ReadEnd());
            std::string atOnce;
            Utf16AsSjis(text, mark, atOnce);
            if (!whole.Joining) {
                ASSERT_EQ(atOnce, whole.Text);
            }
        }
    }
}

// Whole text read at once puts runs of units that read alone eight at a time and leaves the rest,
// from the first unit that does not, to the reading unit by unit: every piece of a text, in step
// or not, reads as the pass reads it, and nothing is written beyond the room asked for.
TEST(Utf16Text, EveryPieceOfTextReadWholeReadsAsThePassReadsIt)
{
    // Units that read alone with forms of their own (one byte or two), line breaks among them.
    const char32_t alone[] = {u'山', u'田', u'東', u'京', u'の', u'ア', 0xFF71, u'　', u'一', '\r', '\n', '\t', ','};
    std::mt19937 random(5);
    for (const TUtf16Mark mark : {TUtf16Mark::LittleEndian, TUtf16Mark::BigEndian}) {
        std::string text;
        for (int n = 0; n < 40; ++n) {
            for (unsigned run = random() % 40; run > 0; --run)
                PutUnit(text, random() % 2 ? static_cast<char32_t>(' ' + random() % 95) : alone[random() % std::size(alone)], mark);
            text += RandomUtf16Text(mark, random, 1);
        }
        constexpr char kUntouched = '\x7F';
        for (size_t from = 0; from < 40; ++from) {
            for (size_t size = 0; size < 120 && from + size <= text.size(); ++size) {
                const std::string_view piece = std::string_view(text).substr(from, size);
                const TDecodedInOnePiece pass = DecodeInOnePiece(piece, mark);
                TUtf16ToSjis decoder(mark, 0);
                const size_t room = decoder.SjisRoom(size);
                std::string atOnce(room + 16, kUntouched);
                std::string changes(atOnce.size(), '\0');
                const size_t put = static_cast<size_t>(decoder.DecodeWhole(piece, atOnce.data(), changes.data()) - atOnce.data());
                ASSERT_EQ(atOnce.substr(room), std::string(16, kUntouched)) << from << '+' << size;
                ASSERT_EQ(atOnce.substr(0, put), pass.Text) << from << '+' << size;
                ASSERT_EQ(changes.substr(0, put), pass.Changes) << from << '+' << size;
                ASSERT_EQ(decoder.ReadEnd(), pass.ReadEnd) << from << '+' << size;
            }
        }
    }
}

// Text that is valid UTF-16 reads in step whatever its bytes look like one byte on; only text
// that cannot be valid there (a lone surrogate, a unit no character is, a mark after another
// script, an odd last byte) is brought back in step at the break one byte on.
TEST(Utf16Text, ValidTextReadsInStepAndOnlyTextThatCannotBeValidIsResynchronised)
{
    const struct {
        const char* why;
        std::string bytes;
        TUtf16Mark mark;
        std::string text;
    } rows[] = {
        {"U+0A97 before the ideographic space", std::string("\x97\x0A\x00\x30", 4), TUtf16Mark::LittleEndian, "?\x81\x40"},
        {"一 before U+0D7A", std::string("\x4E\x00\x0D\x7A", 4), TUtf16Mark::BigEndian, "\x88\xEA?"},
        {"U+0DC3 before Ā", std::string("\xC3\x0D\x00\x01", 4), TUtf16Mark::LittleEndian, "?A"},
        {"Ā before U+0DC3", std::string("\x01\x00\x0D\xC3", 4), TUtf16Mark::BigEndian, "A?"},
        // The stray byte 05 makes U+3105 of "1", whose zero byte and the break's read as U+0D00
        // (a mark after Bopomofo) or U+0A00 (no character).
        {"a byte added before ASCII and CR LF", std::string("a\x00\x05" "1\x00\r\x00\n\x00" "c\x00", 11),
         TUtf16Mark::LittleEndian, "a??\r\nc"},
        {"a byte added before ASCII and a lone CR", std::string("a\x00\x05" "1\x00\r\x00" "c\x00", 9), TUtf16Mark::LittleEndian,
         "a??\rc"},
        {"a byte added before ASCII and a lone LF", std::string("\x00" "a\x05\x00" "1\x00\n\x00" "c", 9), TUtf16Mark::BigEndian,
         "a??\nc"},
        {"a break one byte on at an odd end", std::string("\x97\x0A\x00", 3), TUtf16Mark::LittleEndian, "?\n"},
        {"a lone high surrogate before a break one byte on", std::string("\x00\xD8\x97\x0A\x00\x30\x00", 7),
         TUtf16Mark::LittleEndian, "??\n0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        std::string text;
        Utf16AsSjis(row.bytes, row.mark, text);
        EXPECT_EQ(text, row.text);
    }
}

} // namespace
