// Images at another pixel size, and as JPEG at the program's quality: the automatic shrink
// of the image browser, the drawing at a chosen size, and the sizes of the files.

#include "foundation/JpegQuality.h"
#include "images/ImageResize.h"
#include "images/JpegConversion.h"
#include "images/NullStream.h"
#include "platform/image/ImageFixtures.h"

#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Resizes, renders and compresses synthetic pictures and checks the sizes, pixels and formats that
// result. BmpIllust writes a Quadrants picture as a 24-bit BMP in memory and loads it through
// NewIllust, so the resizing cases start from an image that went through the reader. The JPEG case
// compares byte counts with each other and not with fixed numbers. It also changes the program's
// quality, which is shared state, and puts it back.
std::shared_ptr<I_Illust> BmpIllust(int w, int h)
{
    TMemoryStream s(Bmp(Quadrants(w, h), TPixelFormat::pf24bit));
    auto illust = NewIllust();
    illust->LoadFromStream(s);
    return illust;
}

TEST(AutoResizeImageTest, TheLongerSideComesDownToTheLimitAsAJpeg)
{
    // Index 0, 1 and 2 limit the longer side to 1200, 700 and 300, while 3 and 7 keep the image.
    // The other side follows in proportion and is rounded: 333 x 300 / 1000 = 99.9 becomes 100.
    struct TCase {
        const char* Why;
        int Width, Height, Index;
        bool Same;
        int NewWidth, NewHeight;
    } cases[] = {
        {"large, landscape", 2400, 1600, 0, false, 1200, 800},
        {"below the limit", 1000, 800, 0, true, 1000, 800},
        {"the original size is kept", 2400, 1600, 3, true, 2400, 1600},
        {"a square: the height is the limit", 900, 900, 1, false, 700, 700},
        {"portrait, small", 400, 600, 2, false, 200, 300},
        {"a side at the limit is shrunk (to itself)", 1200, 500, 0, false, 1200, 500},
        {"a rounded side", 1000, 333, 2, false, 300, 100},
        {"an index beyond the choices keeps it", 2400, 1600, 7, true, 2400, 1600},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        const auto image = BmpIllust(c.Width, c.Height);
        const auto resized = AutoResizeImage(image, c.Index);
        ASSERT_NE(resized, nullptr);
        // Same means the very same object, not an equal copy; a side already at the limit still
        // yields a new JPEG.
        EXPECT_EQ(resized == image, c.Same);
        EXPECT_EQ(resized->GetWidth(), c.NewWidth);
        EXPECT_EQ(resized->GetHeight(), c.NewHeight);
        if (!c.Same)
            EXPECT_EQ(resized->GetFormatCode(), ImageFormatJPEG);
    }
}

TEST(RenderIllustTest, SmoothingAveragesWhatShrinkingWouldDrop)
{
    // Columns of black and white one pixel wide: halved, they average to grey only smoothly.
    QImage stripes(40, 8, QImage::Format_RGB32);
    // Even columns are black and odd ones white, so each of the 20 target columns covers one of
    // both.
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 8; ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    TMemoryStream s(Bmp(stripes, TPixelFormat::pf24bit));
    auto image = NewIllust();
    image->LoadFromStream(s);
    const auto smooth = RenderIllust(*image, 20, 4, true);
    const auto plain = RenderIllust(*image, 20, 4, false);
    ASSERT_EQ(smooth->GetWidth(), 20);
    EXPECT_EQ(smooth->GetPixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(plain->GetPixelFormat(), TPixelFormat::pf24bit);
    // The mean of black and white is about 127; the wide bounds leave room for the scaling filter.
    const int grey = qGray(smooth->Image().pixel(10, 2));
    EXPECT_GT(grey, 60);
    EXPECT_LT(grey, 195);
    const int sharp = qGray(plain->Image().pixel(10, 2));
    EXPECT_TRUE(sharp < 30 || sharp > 225) << sharp;
}

TEST(RenderIllustTest, ASizeThePlatformCannotHoldIsRefusedBeforeDrawing)
{
    const auto image = BmpIllust(8, 8);
    try {
        // The result would have nearly ten thousand million pixels, so the size has to be refused
        // before a bitmap is made.
        RenderIllust(*image, 99999, 99999, true);
        FAIL() << "rendered";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(SjisToQString(e.Message()), QStringLiteral("画像が大きすぎます"));
    }
    // Too large to be drawn four times as large: drawn straight at the size.
    const auto large = RenderIllust(*image, 2100, 2000, true);
    // Drawn four times as large this would have been 8400 x 8000; the straight way must still give
    // the exact size and the red of the corner.
    EXPECT_EQ(large->GetWidth(), 2100);
    EXPECT_EQ(large->Image().pixel(0, 0), qRgb(255, 0, 0));
}

TEST(JpegConversionTest, TheProgramsQualityDecidesTheSize)
{
    const auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetImage(Pattern(64, 48), TPixelFormat::pf24bit);
    // A row of 64 x 3 = 192 bytes is already a multiple of four, so no padding enters: 54 + 192 x
    // 48 = 9270.
    EXPECT_EQ(BitmapFileSize(*bitmap), 54 + 64 * 3 * 48) << "header and rows of the 24-bit file";
    const TJpegCompression best = CompressJpeg(*bitmap, 100);
    const TJpegCompression worst = CompressJpeg(*bitmap, 1);
    EXPECT_LT(worst.Size, best.Size);
    EXPECT_EQ(best.Image->GetFormatCode(), ImageFormatJPEG);
    EXPECT_EQ(best.Image->GetWidth(), 64);

    // This holds only while whatever changes the quality earlier in the process puts it back to
    // 100.
    EXPECT_EQ(GetJpegQuality(), 100) << "the quality at start";
    // BitmapToJpegIllust takes no quality argument, so the shared one is set to the 1 that
    // produced worst.
    SetJpegQuality(1);
    const auto converted = BitmapToJpegIllust(*bitmap);
    SetJpegQuality(100);
    TMemoryStream block;
    converted->WriteBlock(block);
    // The block is eight bytes longer than the JPEG data it carries.
    EXPECT_EQ(block.GetSize() - 8, worst.Size) << "compressed at the program's quality";
}

TEST(NullStreamTest, CountsWhatIsWrittenAndKeepsNothing)
{
    TNullStream counter;
    const char bytes[10] = {};
    counter.WriteBuffer(bytes, 10);
    counter.WriteBuffer(bytes, 3);
    // The two writes add up, 10 + 3, and position and size follow the count.
    EXPECT_EQ(counter.Count(), 13);
    EXPECT_EQ(counter.GetPosition(), 13);
    EXPECT_EQ(counter.GetSize(), 13);
    char back[4];
    EXPECT_EQ(counter.Read(back, 4), 0);
}

} // namespace
