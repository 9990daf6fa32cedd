/*
 * Takes GIFs built by the fixtures through the general image classes instead of the GIF reader
 * alone. A stream is recognized by its content, decoded, and then drawn on a QImage and into a
 * PDF, with and without a transparent index. The tests also cover the stored block form, which
 * must be written back with its data unchanged, and the errors for damaged files and for a missing
 * decoder.
 */
#include "document/illust/DecoderBitmaps.h"
#include "document/illust/HyperBitmap.h"
#include "document/illust/Illust.h"
#include "images/GifFixtures.h"
#include "images/GifImage.h"
#include "platform/Canvas.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QPdfWriter>
#include <gtest/gtest.h>

using namespace giffix;

namespace {

// The picture is four 2 x 2 squares: red and green above, blue and black below. One pixel from a
// square is enough to tell whether it landed in the right place.
class GifThroughImageClasses : public ::testing::Test {
protected:
    static TGifSpec Spec(int transparent = -1)
    {
        TGifSpec s;
        s.Width = 4;
        s.Height = 4;
        s.Pixels = {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 0, 0, 3, 3, 0, 0};
        s.Transparent = transparent;
        return s;
    }
};

TEST_F(GifThroughImageClasses, DetectedDecodedAndDrawn)
{
    TMemoryStream s(Gif(Spec()));
    auto graphic = THyperGraphic::CreateFromStream(s);
    EXPECT_EQ(graphic->GetFormatCode(), 5);
    EXPECT_FALSE(graphic->GetTransparent());
    // The target is twice the picture's size, so source pixel (3, 0) covers (6, 0) to (7, 1) and
    // the point (6, 1) must be green.
    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(qRgb(9, 9, 9));
    {
        TCanvas canvas(&target);
        graphic->DrawClipped(canvas, TRect{0, 0, 8, 8}, TRect{0, 0, 8, 8});
    }
    EXPECT_EQ(target.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(6, 1), qRgb(0, 255, 0));
    EXPECT_EQ(target.pixel(1, 6), qRgb(0, 0, 255));
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the canvas, the painter and the writer in that order, so the PDF is
        // complete before its bytes are searched.
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        TCanvas canvas(&painter);
        graphic->DrawClipped(canvas, TRect{0, 0, 400, 400}, TRect{0, 0, 400, 400});
    }
    EXPECT_TRUE(pdf.contains("/Image"));
}

TEST_F(GifThroughImageClasses, TransparentIndexTurnsTheFlagOn)
{
    // Index 2 is the green square, which holds pixel (3, 0). The grey fill is in no colour table,
    // so seeing it there proves that nothing was painted.
    TMemoryStream s(Gif(Spec(2)));
    auto graphic = THyperGraphic::CreateFromStream(s);
    EXPECT_TRUE(graphic->GetTransparent());
    EXPECT_EQ(graphic->GetTransparentColor(), RGBColor(0, 255, 0));
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(qRgb(9, 9, 9));
    {
        TCanvas canvas(&target);
        graphic->DrawClipped(canvas, TRect{0, 0, 4, 4}, TRect{0, 0, 4, 4});
    }
    EXPECT_EQ(target.pixel(3, 0), qRgb(9, 9, 9)) << "the transparent index shows the ground";
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(GifThroughImageClasses, BlockLabelledJpegReadsAsGifAndKeepsItsBytes)
{
    const Bytes gif = Gif(Spec(1));
    // A block is a four-byte format code and a four-byte length, both low byte first, then the
    // image file. Code 4 contradicts the GIF data that follows, and the data wins.
    Bytes block = {4, 0, 0, 0};
    const uint32_t n = static_cast<uint32_t>(gif.size());
    for (int k = 0; k < 4; ++k)
        block.push_back(static_cast<uint8_t>(n >> (8 * k)));
    block.insert(block.end(), gif.begin(), gif.end());
    auto illust = NewIllust();
    TMemoryStream s(block);
    illust->ReadBlock(s);
    EXPECT_EQ(illust->GetFormatCode(), 5);
    EXPECT_TRUE(illust->GetDefaultTransparent());
    Bytes expected = block;
    // Just the code changes from 4 to 5 on writing; the length and the GIF bytes must come back as
    // they were.
    expected[0] = 5;
    EXPECT_EQ(Written([&](TStream& out) { illust->WriteBlock(out); }), expected);
}

TEST_F(GifThroughImageClasses, TruncatedAndBrokenFiles)
{
    // Cut inside the image data: the picture reads, its undecoded rest at index 0.
    TGifSpec big = Spec();
    big.Width = 50;
    big.Height = 50;
    big.Pixels = Ramp(50, 50, 4);
    Bytes cut = Gif(big);
    cut.resize(cut.size() - 20);
    TMemoryStream s(cut);
    auto graphic = THyperGraphic::CreateFromStream(s);
    EXPECT_EQ(graphic->GetWidth(), 50);
    // No colour table at all is an error the caller can show.
    TGifSpec none = Spec();
    none.NoTable = true;
    TMemoryStream n(Gif(none));
    try {
        THyperGraphic::CreateFromStream(n);
        // FAIL() returns from the test rather than throwing, so the handler below cannot mistake
        // it for the expected error.
        FAIL();
    } catch (const EGifException& e) {
        EXPECT_EQ(e.Message(), "No ColorTable");
    }
    // Cut in the header: a stream error, not a crash.
    const Bytes whole = Gif(Spec());
    // Nine bytes end inside the 13-byte header, after the signature, the width and half of the
    // height.
    TMemoryStream h(Bytes(whole.begin(), whole.begin() + 9));
    EXPECT_THROW(THyperGraphic::CreateFromStream(h), Exception);
}

TEST_F(GifThroughImageClasses, WithoutTheDecoderGifIsUnsupported)
{
    // Registering an empty factory hands back the old one, and the destructor restores it on every
    // way out of the test. Without that, later tests in the same process would find no GIF
    // decoder.
    struct TDecoderAway {
        TImageDecoderFactory Saved = RegisterImageDecoder(ImageFormatGIF, {});
        ~TDecoderAway() { RegisterImageDecoder(ImageFormatGIF, std::move(Saved)); }
    } away;
    TMemoryStream s(Gif(Spec()));
    try {
        THyperGraphic::CreateFromStream(s);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), Sjis("サポートしていない画像形式です"));
    }
}

} // namespace
