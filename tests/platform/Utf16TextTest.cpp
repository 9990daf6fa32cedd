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
        std::string whole;
        std::string wholeChanges;
        Utf16AsSjis(text, mark, whole, &wholeChanges);
        TUtf16BreakEnds wholeBreakEnds;
        TUtf16ToSjis wholeDecoder(mark, 0);
        std::string out(wholeDecoder.SjisRoom(text.size()), '\0');
        wholeDecoder.Finish(wholeDecoder.Append(text, out.data(), &wholeBreakEnds), &wholeBreakEnds);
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

} // namespace
