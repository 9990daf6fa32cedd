#include "platform/Utf16Text.h"

#include <gtest/gtest.h>
#include <random>

namespace {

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
        TUtf16BreakEnds wholeBreakEnds;
        TUtf16ToSjis wholeDecoder(mark, 0);
        std::string whole(wholeDecoder.SjisRoom(text.size()), '\0');
        std::string wholeChanges(whole.size(), '\0');
        char* const wholeEnd = wholeDecoder.Append(text, whole.data(), &wholeBreakEnds, wholeChanges.data());
        whole.resize(static_cast<size_t>(
            wholeDecoder.Finish(wholeEnd, &wholeBreakEnds, wholeChanges.data() + (wholeEnd - whole.data())) - whole.data()));
        wholeChanges.resize(whole.size());
        std::string atOnce(TUtf16ToSjis(mark, 0).SjisRoom(text.size()), '\0');
        std::string atOnceChanges(atOnce.size(), '\0');
        atOnce.resize(static_cast<size_t>(TUtf16ToSjis(mark, 0).DecodeWhole(text, atOnce.data(), atOnceChanges.data()) - atOnce.data()));
        atOnceChanges.resize(atOnce.size());
        EXPECT_EQ(atOnce, whole);
        EXPECT_EQ(atOnceChanges, wholeChanges);
        EXPECT_EQ(wholeChanges.find(TUtf16ToSjis::kJoiningMark) != std::string::npos, mark == TUtf16Mark::LittleEndian);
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
            ASSERT_EQ(pieces, whole) << round;
            ASSERT_EQ(changes, wholeChanges) << round;
            ASSERT_EQ(breakEnds, wholeBreakEnds) << round;
            ASSERT_EQ(decoder.ReadEnd(), wholeDecoder.ReadEnd()) << round;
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
