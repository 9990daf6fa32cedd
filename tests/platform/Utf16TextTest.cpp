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
        Utf16AsSjis(text, mark, whole);
        TUtf16Landmarks wholeLandmarks;
        TUtf16ToSjis wholeDecoder(mark, 0);
        std::string out(wholeDecoder.SjisRoom(text.size()), '\0');
        wholeDecoder.Finish(wholeDecoder.Append(text, out.data(), &wholeLandmarks), &wholeLandmarks);
        std::mt19937 random(7);
        for (int round = 0; round < 200; ++round) {
            TUtf16ToSjis decoder(mark, 0);
            TUtf16Landmarks landmarks;
            std::string pieces;
            for (size_t at = 0; at < text.size();) {
                const size_t size = std::min<size_t>(text.size() - at, random() % 6);
                const size_t had = pieces.size();
                pieces.resize(had + decoder.SjisRoom(size));
                char* const end = decoder.Append(std::string_view(text).substr(at, size), pieces.data() + had, &landmarks);
                pieces.resize(static_cast<size_t>(end - pieces.data()));
                at += size;
            }
            const size_t had = pieces.size();
            pieces.resize(had + decoder.SjisRoom(0));
            pieces.resize(static_cast<size_t>(decoder.Finish(pieces.data() + had, &landmarks) - pieces.data()));
            ASSERT_EQ(pieces, whole) << round;
            ASSERT_EQ(landmarks.BreakEnds, wholeLandmarks.BreakEnds) << round;
            ASSERT_EQ(landmarks.Changed, wholeLandmarks.Changed) << round;
            ASSERT_EQ(decoder.ReadEnd(), wholeDecoder.ReadEnd()) << round;
        }
    }
}

} // namespace
