// Paper pictures drawn by the image holder once the images library is installed (an enhanced
// metafile and a GIF, which the paper library alone cannot draw), and paper pictures passed
// to and from the image browser byte for byte.

#include "images/GifFixtures.h"

#include "images/PaperPictureIllust.h"
#include "platform/metafile/EmfWriter.h"
#include "support/PixelSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Draws pictures held as bytes with PaperPictureRenderer onto a white canvas and samples its
// pixels, then turns a picture into an I_Illust and back. TwoColourGif supplies a file of two
// pixels side by side. Each painter lives in a block of its own, so that it has finished before
// the canvas or the metafile is read.
std::vector<uint8_t> TwoColourGif()
{
    giffix::TGifSpec gif;
    gif.Width = 2;
    gif.Height = 1;
    gif.Pixels = {1, 2};  // red, green
    return giffix::Gif(gif);
}

TEST(PaperPictureIllustTest, AGifPaperPictureIsDrawnByTheImageHolder)
{
    const TPaperPictureRef picture = TPaperPicture::FromBytes(5, TwoColourGif());
    QImage canvas = WhiteImage(40, 20);
    {
        QPainter painter(&canvas);
        PaperPictureRenderer().Draw(*picture, painter, QRect(0, 0, 40, 20));
    }
    // Two pixels over 40 columns give 20 columns each; 5 and 35 lie well inside their halves, away
    // from any blending at the border.
    EXPECT_EQ(canvas.pixel(5, 10), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(35, 10), qRgb(0, 255, 0));
}

TEST(PaperPictureIllustTest, AnEnhancedMetafilePaperPictureIsPlayed)
{
    TEmfPaintDevice device(100, 100);
    {
        // The painter must end before Bytes is called, so that the recording is complete.
        QPainter painter(&device);
        painter.fillRect(QRect(0, 0, 50, 100), QColor(0, 0, 255));
    }
    const TByteBuffer bytes = device.Bytes();
    const TPaperPictureRef picture = TPaperPicture::FromBytes(1, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    QImage canvas = WhiteImage(40, 40);
    {
        QPainter painter(&canvas);
        PaperPictureRenderer().Draw(*picture, painter, QRect(0, 0, 40, 40));
    }
    EXPECT_EQ(canvas.pixel(5, 20), qRgb(0, 0, 255)) << "the left half is blue";
    // The right half was never painted in the metafile, so the white of the canvas stays.
    EXPECT_EQ(canvas.pixel(35, 20), qRgb(255, 255, 255));
}

TEST(PaperPictureIllustTest, APictureThatDoesNotReadIsLeftOut)
{
    // The signature is right but the data stops one byte after it, too short for a GIF's header.
    const TPaperPictureRef picture = TPaperPicture::FromBytes(5, {'G', 'I', 'F', '8', '9', 'a', 1});
    QImage canvas = WhiteImage(10, 10);
    {
        QPainter painter(&canvas);
        PaperPictureRenderer().Draw(*picture, painter, QRect(0, 0, 10, 10));
    }
    // Draw must return without an exception and leave no mark.
    EXPECT_EQ(InkCount(canvas), 0);
}

TEST(PaperPictureIllustTest, PicturesGoToTheBrowserAndBackByteForByte)
{
    const TPaperPictureRef picture = TPaperPicture::FromBytes(5, TwoColourGif());
    const std::shared_ptr<I_Illust> illust = IllustOfPaperPicture(*picture);
    EXPECT_EQ(illust->GetFormatCode(), 5);
    EXPECT_EQ(illust->GetWidth(), 2);
    const TPaperPictureRef back = PaperPictureOfIllust(*illust);
    EXPECT_EQ(back->FormatCode, 5);
    // Comparing bytes and not pixels shows that the file was kept and not encoded again.
    EXPECT_EQ(back->Data, picture->Data);
}

} // namespace
