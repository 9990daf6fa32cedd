// Frames put together by hand: sizes refused before anything is allocated, rows cut to what
// came, and the passes of a three-pass scan in their channels.

#include "images/ScanFrameAssembler.h"
#include "images/SimpleTwain.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Drives TScanFrameAssembler through its order of calls: BeginFrame with the parameters, Add for
// the bytes, EndFrame, and then Picture. Frame fills TScanFrameParameters, whose fields stand in
// another order than its own arguments, with the bytes per line ahead of the pixels. A pass that
// others follow is marked by last = false. Refusals come as exceptions, from BeginFrame for bad
// parameters and from Add for a picture that grows too large.
TScanFrameParameters Frame(TScanFrameFormat format, int32_t pixels, int32_t lines, int32_t depth, int32_t bytesPerLine,
                           bool last = true)
{
    return {format, last, bytesPerLine, pixels, lines, depth};
}

TEST(ScanFrameAssemblerTest, ParametersNoScannerCanMeanAreRefusedBeforeAllocation)
{
    // Impossible layouts and sizes too large have separate texts. Eight colour pixels need 24
    // bytes, so 23 is one short. A width of 60000 is allowed, as the hand scan below begins with
    // 65535, so at 60000 x 60000 it is not the width that is refused.
    const struct {
        const char* Name;
        TScanFrameParameters Frame;
        const char* Text;
    } cases[] = {
        {"depth 4", Frame(TScanFrameFormat::Gray, 8, 8, 4, 4), "プロトコルエラー"},
        {"colour at 1 bit", Frame(TScanFrameFormat::Rgb, 8, 8, 1, 3), "プロトコルエラー"},
        {"rows shorter than their pixels", Frame(TScanFrameFormat::Rgb, 8, 8, 8, 23), "プロトコルエラー"},
        {"rows far longer", Frame(TScanFrameFormat::Gray, 8, 8, 8, 100000), "プロトコルエラー"},
        {"no pixels", Frame(TScanFrameFormat::Gray, 0, 8, 8, 0), "プロトコルエラー"},
        {"no lines", Frame(TScanFrameFormat::Gray, 8, 0, 8, 8), "プロトコルエラー"},
        {"too wide", Frame(TScanFrameFormat::Gray, 70000, 1, 8, 70000), "画像が大きすぎます"},
        {"too many pixels", Frame(TScanFrameFormat::Gray, 60000, 60000, 8, 60000), "画像が大きすぎます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new assembler for each case, so that no earlier refusal affects the next.
        TScanFrameAssembler frames;
        try {
            frames.BeginFrame(c.Frame);
            // ADD_FAILURE notes the failure without leaving the function, so the remaining cases
            // still run.
            ADD_FAILURE() << "taken";
        } catch (const Exception& error) {
            EXPECT_EQ(SjisToQString(error.Message()), QString::fromUtf8(c.Text));
        }
    }
}

TEST(ScanFrameAssemblerTest, OnlyWholeRowsThatCameAreKept)
{
    TScanFrameAssembler frames;
    frames.BeginFrame(Frame(TScanFrameFormat::Gray, 3, 4, 8, 4));
    // A row is 4 bytes for 3 pixels, the fourth being padding. Nine bytes hold two rows and one
    // byte of a third.
    const std::vector<uint8_t> bytes = {10, 20, 30, 0, 40, 50, 60, 0, 70};
    frames.Add(bytes.data(), bytes.size());
    frames.EndFrame();
    const QImage& picture = frames.Picture();
    ASSERT_EQ(picture.size(), QSize(3, 2)) << "two rows came whole of four announced";
    // Row 1 starts at byte 4, so its pixel 2 is byte 6, the 60; rows taken as 3 bytes long would
    // give 50.
    EXPECT_EQ(qGray(picture.pixel(2, 1)), 60);
    EXPECT_EQ(frames.PictureFormat(), TPixelFormat::pf8bit);
}

TEST(ScanFrameAssemblerTest, BytesBeyondTheAnnouncedRowsAreDropped)
{
    TScanFrameAssembler frames;
    frames.BeginFrame(Frame(TScanFrameFormat::Gray, 2, 1, 8, 2));
    // The announced row takes two bytes; the other 998 must neither add rows nor raise an error.
    const std::vector<uint8_t> bytes(1000, 7);
    frames.Add(bytes.data(), bytes.size());
    frames.EndFrame();
    EXPECT_EQ(frames.Picture().size(), QSize(2, 1));
}

TEST(ScanFrameAssemblerTest, AHandScanPastTheLimitsIsRefused)
{
    TScanFrameAssembler frames;
    // With -1 the number of lines is not known beforehand, so BeginFrame takes the frame and the
    // limit has to be kept as rows arrive.
    frames.BeginFrame(Frame(TScanFrameFormat::Gray, 65535, -1, 8, 65535));
    const std::vector<uint8_t> row(65535, 0);
    // These 1,024 rows make 67,107,840 pixels and must be taken, since an exception here would
    // fail the test. The row after them brings 67,173,375 and must be refused.
    for (int i = 0; i < 1024; ++i)
        frames.Add(row.data(), row.size());
    try {
        frames.Add(row.data(), row.size());
        ADD_FAILURE() << "grew past the limit";
    } catch (const Exception& error) {
        EXPECT_EQ(SjisToQString(error.Message()), QStringLiteral("画像が大きすぎます"));
    }
}

TEST(ScanFrameAssemblerTest, ThreePassesFillTheirChannelsAndMustMatch)
{
    TScanFrameAssembler frames;
    const std::vector<uint8_t> red = {255, 0}, green = {0, 128}, blue = {9, 9};
    // Red and green pass last = false, as further passes follow; blue leaves it at true and
    // completes the picture.
    frames.BeginFrame(Frame(TScanFrameFormat::Red, 2, 1, 8, 2, false));
    frames.Add(red.data(), red.size());
    frames.EndFrame();
    frames.BeginFrame(Frame(TScanFrameFormat::Green, 2, 1, 8, 2, false));
    frames.Add(green.data(), green.size());
    frames.EndFrame();
    frames.BeginFrame(Frame(TScanFrameFormat::Blue, 2, 1, 8, 2));
    frames.Add(blue.data(), blue.size());
    frames.EndFrame();
    // Each pass gives one byte per pixel to its own channel, so pixel 0 takes 255, 0 and 9 from
    // the three rows.
    EXPECT_EQ(frames.Picture().pixel(0, 0), qRgb(255, 0, 9));
    EXPECT_EQ(frames.Picture().pixel(1, 0), qRgb(0, 128, 9));
    // The same assembler goes on, so both frames are judged against the passes it has already
    // taken.
    EXPECT_THROW(frames.BeginFrame(Frame(TScanFrameFormat::Green, 3, 1, 8, 3)), ETwainException) << "another width";
    EXPECT_THROW(frames.BeginFrame(Frame(TScanFrameFormat::Gray, 2, 1, 8, 2)), ETwainException) << "a whole frame after passes";
}

} // namespace
