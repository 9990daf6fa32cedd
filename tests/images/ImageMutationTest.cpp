// Damaged image files: every reader must refuse them with an error or read something
// drawable, never crash. The damage is deterministic (a fixed pseudo-random sequence).

#include "document/illust/Illust.h"
#include "images/GifFixtures.h"
#include "images/GifImage.h"
#include "platform/Canvas.h"
#include "platform/image/ImageFixtures.h"

#include <gtest/gtest.h>

namespace {

// Feeds damaged copies of small image files through loading and drawing and counts how many were
// read and how many refused. TDamage is a linear congruential generator whose 32-bit arithmetic
// wraps; it drops the low eight bits, which repeat soonest in such a generator. One instance runs
// through all files and rounds, so a change to the list, to Rounds or to the order of the draws
// changes the damage that follows.
struct TDamage {
    uint32_t Seed = 1;
    uint32_t Next()
    {
        Seed = Seed * 1664525u + 1013904223u;
        return Seed >> 8;
    }
};

TEST(ImageMutation, DamagedFilesFailCleanly)
{
    constexpr int Rounds = 300;
    giffix::TGifSpec gif;
    gif.Width = 9;
    gif.Height = 7;
    gif.Interlaced = true;
    gif.Transparent = 1;
    gif.Pixels = giffix::Ramp(9, 7, 4);
    const QImage picture = fixtures::Pattern(9, 7);
    // Each entry must have at least four bytes, for the copy that restores the start.
    const std::vector<fixtures::Bytes> originals = {
        fixtures::Bmp(picture, TPixelFormat::pf24bit),
        fixtures::Bmp(picture.convertToFormat(QImage::Format_Indexed8), TPixelFormat::pf4bit),
        fixtures::Bmp(picture.convertToFormat(QImage::Format_Mono), TPixelFormat::pf1bit),
        fixtures::BmpWith(4, 2, 8, 1, fixtures::Bytes(16, 0x40),
                          {0x03, 0x01, 0x01, 0x02, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0x02, 0x03, 0x00, 0x01}),
        fixtures::Ico(),
        fixtures::Jpeg(picture),
        fixtures::Tiff(picture, false),
        fixtures::Tiff(picture, true),
        giffix::Gif(gif),
    };
    TDamage damage;
    int read = 0, refused = 0;
    for (const auto& original : originals) {
        for (int round = 0; round < Rounds; ++round) {
            fixtures::Bytes file = original;
            const int flips = 1 + static_cast<int>(damage.Next() % 4);
            for (int k = 0; k < flips; ++k)
                file[damage.Next() % file.size()] = static_cast<uint8_t>(damage.Next());
            // About one file in four gets a new length, from 4 to its size plus 3, with zeros for
            // added bytes. The 4 keeps room for the bytes copied back.
            if (damage.Next() % 4 == 0)
                file.resize(4 + damage.Next() % file.size());
            // The first four bytes stay, so the same reader is reached every time.
            std::copy(original.begin(), original.begin() + 4, file.begin());
            // Only Exception counts as a refusal; another type escapes and fails the test. Drawing
            // is inside too, as damage may show only there.
            try {
                TMemoryStream s(file);
                auto illust = NewIllust();
                illust->LoadFromStream(s);
                QImage target(12, 12, QImage::Format_RGB32);
                TCanvas canvas(&target);
                illust->Draw(canvas, TRect{0, 0, 12, 12}, nullptr, RefGraphicDrawTransparent, TRect{0, 0, 12, 12});
                ++read;
            } catch (const Exception&) {
                ++refused;
            }
        }
    }
    EXPECT_EQ(read + refused, Rounds * static_cast<int>(originals.size()));
    // Both outcomes must occur, or the damage was too mild or too harsh to tell anything.
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

} // namespace
