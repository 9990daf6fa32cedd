/*
 * Builds small EMF and WMF files in memory and runs them through THyperMetafile and the
 * THyperGraphic factories: load, save, assign, clipped draw and mask. Two builders supply the
 * pictures, one recorded through a QPainter and one written record by record, so their sizes and
 * painted areas are known beforehand. The drawing tests then compare single pixels against those
 * areas. Failure is covered too: a broken load must leave the earlier picture in place, and a kind
 * that does not fit is refused.
 */
#include "document/illust/HyperMetafile.h"
#include "platform/Canvas.h"
#include "platform/image/Bitmap.h"
#include "platform/metafile/EmfWriter.h"
#include "platform/metafile/MetafileFormat.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// An EMF of w x h pixels whose left part (0..split) is painted red with no outline.
TByteBuffer RedLeftPart(int w, int h, int split)
{
    TEmfPaintDevice device(w, h);
    {
        // The inner block destroys the painter, which ends the recording, before Bytes() is taken
        // from the device.
        QPainter p(&device);
        p.fillRect(QRect(0, 0, split, h), Qt::red);
    }
    return device.Bytes();
}

// A placeable WMF of 100 x 100 logical units at 96 per inch drawing a blue rectangle that
// spills past its own box.
TByteBuffer BlueWmf()
{
    TByteBuffer recs;
    // A record's size counts 16-bit words: two for the size itself, one for the function and one
    // per parameter, so the rectangle below has size 3 + 4 = 7. The cast stores -50 as its two's
    // complement, 0xFFCE.
    auto rec = [&](uint16_t f, std::initializer_list<int> words) {
        PutU32(recs, uint32_t(3 + words.size()));
        PutU16(recs, f);
        for (int w : words)
            PutU16(recs, uint16_t(w));
    };
    rec(wmf::META_SETWINDOWORG, {0, 0});
    rec(wmf::META_SETWINDOWEXT, {100, 100});
    // The two middle words are the low and high half of the colour 0x00FF0000, whose third byte is
    // blue.
    rec(wmf::META_CREATEBRUSHINDIRECT, {0, 0, 0xFF, 0}); // blue
    // Objects are numbered in the order of their creation: the brush is 0 and the pen is 1.
    rec(wmf::META_SELECTOBJECT, {0});
    // Pen style 5 draws no line, so the rectangle has no outline.
    rec(wmf::META_CREATEPENINDIRECT, {5, 0, 0, 0, 0});
    rec(wmf::META_SELECTOBJECT, {1});
    // WMF parameters run backwards: bottom, right, top, left. The rectangle reaches from -50 to
    // 150 both ways, 50 units beyond the 100 x 100 box on every side.
    rec(wmf::META_RECTANGLE, {150, 150, -50, -50});
    rec(0, {});
    TByteBuffer out;
    PutU32(out, wmf::PlaceableKey);
    PutU16(out, 0);
    for (int v : {0, 0, 100, 100, 96})
        PutU16(out, uint16_t(v));
    // With the reserved field and the checksum the placeable header is 22 bytes long, which is the
    // offset a later test skips to reach the plain metafile.
    PutU32(out, 0);
    PutU16(out, 0); // checksum left wrong on purpose: readers do not rely on it
    for (int v : {1, 9, 0x300})
        PutU16(out, uint16_t(v));
    // The total size is in words too and counts the 18 bytes of this header, but not the placeable
    // one.
    PutU32(out, uint32_t((18 + recs.size()) / 2));
    PutU16(out, 2);
    // The largest record in words: the pen's, with 3 + 5.
    PutU32(out, 8);
    PutU16(out, 0);
    out.insert(out.end(), recs.begin(), recs.end());
    return out;
}

// Drops the alpha byte, so that colours compare as plain 0xRRGGBB.
QRgb Px(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST(HyperMetafile, KeepsExactlyTheBytesItReadAndSavesThem)
{
    for (const TByteBuffer& file : {BlueWmf(), RedLeftPart(30, 20, 10)}) {
        // Five foreign bytes before the file and three after it show that loading starts at the
        // stream's position and stops at the file's own end, not at the end of the stream.
        TByteBuffer all = {9, 9, 9, 9, 9};
        all.insert(all.end(), file.begin(), file.end());
        all.insert(all.end(), {7, 7, 7});
        TMemoryStream in(all);
        in.SetPosition(5);
        THyperMetafile graphic;
        int changes = 0;
        graphic.OnChange = [&](TGraphic&) { ++changes; };
        graphic.LoadFromStream(in);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(in.GetPosition(), int64_t(5 + file.size()));
        TMemoryStream out;
        graphic.SaveToStream(out);
        EXPECT_EQ(out.Bytes(), file);
        // An EMF begins with a header record of type 1, stored low byte first, so the first byte
        // tells the two files apart.
        EXPECT_EQ(graphic.GetFormatCode(), file[0] == 1 ? ImageFormatEMF : ImageFormatWMF);
        EXPECT_EQ(graphic.GetTransparentColor(), clWhite);
    }
}

TEST(HyperMetafile, BrokenBytesPassTheErrorOnAndKeepTheOldImage)
{
    THyperMetafile graphic;
    TMemoryStream good(RedLeftPart(30, 20, 10));
    graphic.LoadFromStream(good);
    TByteBuffer bad = RedLeftPart(30, 20, 10);
    // A record holds its type and then its size, four bytes each, so 108 + 4 is the size field of
    // the record behind the 108-byte header.
    SetU32(bad, 108 + 4, 0); // first record of size 0
    TMemoryStream in(bad);
    EXPECT_THROW(graphic.LoadFromStream(in), EInvalidGraphic);
    EXPECT_EQ(graphic.GetWidth(), 30);
    THyperMetafile empty;
    TMemoryStream out;
    // Saving without a picture raises an exception of its own kind and does not write an empty
    // file.
    EXPECT_THROW(empty.SaveToStream(out), EHyperGraphicException);
}

TEST(HyperMetafile, AssignSharesOrCopies)
{
    THyperMetafile a;
    TMemoryStream in(BlueWmf());
    a.LoadFromStream(in);
    THyperMetafile b;
    b.Assign(a);
    // Between two graphics of this kind, assigning shares the one image object; the pointers are
    // equal.
    EXPECT_EQ(b.Image(), a.Image());

    TMetafile platform;
    EXPECT_TRUE(a.AssignTo(platform));
    EXPECT_EQ(platform.GetWidth(), 100);
    THyperMetafile c;
    c.Assign(platform);
    EXPECT_NE(c.Image(), a.Image());
    // An image taken from a platform metafile has no file bytes to repeat, so saving has to
    // produce them; the reload below shows that the result can be read.
    EXPECT_FALSE(std::static_pointer_cast<TMetafileImage>(c.Image())->HasStoredBytes());
    TMemoryStream saved;
    c.SaveToStream(saved); // the metafile's own (placeable) form
    saved.SetPosition(0);
    THyperMetafile d;
    d.LoadFromStream(saved);
    EXPECT_EQ(d.GetWidth(), 100);

    TBitmap bitmap(4, 4);
    EXPECT_THROW(c.Assign(bitmap), EInvalidCast);
    TBitmap target(1, 1);
    // A target of the wrong kind is answered with false, while a source of the wrong kind raises.
    EXPECT_FALSE(a.AssignTo(target));
}

TEST(HyperMetafile, DrawClippedFillsWhiteAndPaintsOnlyInsideTheDestination)
{
    THyperMetafile graphic;
    TMemoryStream in(BlueWmf());
    graphic.LoadFromStream(in);
    for (bool transparent : {false, true}) {
        graphic.SetTransparent(transparent);
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(qRgb(0, 255, 0));
        {
            TCanvas canvas(&image);
            // At this 1:1 scale the rectangle would reach from 10 - 50 = -40 to 10 + 150 = 160 and
            // cover the whole 120 x 120 image; only clipping to the destination keeps the border
            // green.
            graphic.DrawClipped(canvas, TRect{10, 10, 110, 110}, TRect{0, 0, 20, 20});
            EXPECT_FALSE(canvas.HasClip()); // the narrowed clip is given back
        }
        EXPECT_EQ(Px(image, 60, 60), 0x0000FFu);
        EXPECT_EQ(Px(image, 100, 100), 0x0000FFu);      // the clip rectangle is not used
        EXPECT_EQ(Px(image, 5, 5), 0x00FF00u);          // the spill outside dest is clipped
        EXPECT_EQ(Px(image, 115, 60), 0x00FF00u);
    }
}

TEST(HyperMetafile, DrawClippedWhiteFillShowsWhereThePictureIsEmpty)
{
    THyperMetafile graphic;
    TMemoryStream in(RedLeftPart(100, 100, 50));
    graphic.LoadFromStream(in);
    for (bool transparent : {false, true}) {
        graphic.SetTransparent(transparent);
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(qRgb(0, 255, 0));
        TCanvas canvas(&image);
        graphic.DrawClipped(canvas, TRect{0, 0, 100, 100}, TRect{0, 0, 100, 100});
        EXPECT_EQ(Px(image, 25, 50), 0xFF0000u);
        // Nothing is painted at x = 75, beyond the split at 50: the opaque drawing shows its white
        // fill there, the transparent one the green from before.
        EXPECT_EQ(Px(image, 75, 50), transparent ? 0x00FF00u : 0xFFFFFFu);
    }
}

TEST(HyperMetafile, MaskCoversEveryPixelOfOddSizes)
{
    struct Row {
        const char* why;
        int w, h, split;
    };
    const Row rows[] = {
        {"wider than a tile, width not a multiple of 8", 170, 13, 85},
        {"taller than a tile", 13, 230, 5},
        {"several tiles both ways", 333, 401, 161},
    };
    for (const Row& row : rows) {
        THyperMetafile graphic;
        TMemoryStream in(RedLeftPart(row.w, row.h, row.split));
        graphic.LoadFromStream(in);
        ASSERT_EQ(graphic.GetWidth(), row.w) << row.why;
        ASSERT_EQ(graphic.GetHeight(), row.h) << row.why;
        const std::unique_ptr<TBitmap> mask = graphic.CreateMask();
        // The sizes must match before the pixel loop, which reads up to the row's width and
        // height.
        ASSERT_EQ(mask->GetWidth(), row.w) << row.why;
        ASSERT_EQ(mask->GetHeight(), row.h) << row.why;
        EXPECT_EQ(mask->GetPixelFormat(), TPixelFormat::pf1bit) << row.why;
        // Wrong pixels are counted and checked once, since the largest row has 333 x 401 = 133533
        // of them. The mask is black where the picture paints and white where it leaves the ground
        // free.
        int wrong = 0;
        for (int y = 0; y < row.h; ++y)
            for (int x = 0; x < row.w; ++x)
                wrong += Px(mask->Image(), x, y) != (x < row.split ? 0u : 0xFFFFFFu);
        EXPECT_EQ(wrong, 0) << row.why;
    }
}

TEST(HyperMetafile, CopiesOfGraphicsChooseTheirKind)
{
    THyperMetafile empty;
    EXPECT_TRUE(empty.GetEmpty());
    const TByteBuffer wmf = BlueWmf();
    TMemoryStream in(wmf);
    const std::unique_ptr<THyperGraphic> graphic = THyperGraphic::CreateFromStream(in);
    EXPECT_TRUE(dynamic_cast<THyperMetafile*>(THyperGraphic::CreateFromGraphic(*graphic).get()));
    TBitmap bitmap(1, 1);
    EXPECT_FALSE(dynamic_cast<THyperMetafile*>(THyperGraphic::CreateFromGraphic(bitmap).get()));
    // Old-style metafile bits, as database fields carry them.
    const auto fromBits = TMetafile::FromWinMetaFileBits(wmf.data() + 22, wmf.size() - 22, 2540, 1270);
    ASSERT_TRUE(fromBits);
    // The size is given in hundredths of a millimetre: 2540 x 1270 is 1 x 0.5 inch, which makes 96
    // x 48 pixels at 96 per inch.
    EXPECT_EQ(fromBits->GetWidth(), 96);
    EXPECT_EQ(fromBits->GetHeight(), 48);
    // Ten bytes cannot hold even the 18-byte header; the result is null and nothing is raised.
    EXPECT_FALSE(TMetafile::FromWinMetaFileBits(wmf.data(), 10, 2540, 1270));
}

TEST(HyperMetafile, FactoriesMakeMetafilesFromStreamsAndGraphics)
{
    for (const TByteBuffer& file : {BlueWmf(), RedLeftPart(30, 20, 10)}) {
        TMemoryStream in(file);
        const std::unique_ptr<THyperGraphic> graphic = THyperGraphic::CreateFromStream(in);
        ASSERT_TRUE(dynamic_cast<THyperMetafile*>(graphic.get()));
        EXPECT_EQ(graphic->GetFormatCode(), file[0] == 1 ? ImageFormatEMF : ImageFormatWMF);
        TMetafile platform;
        ASSERT_TRUE(graphic->AssignTo(platform));
        // The platform metafile is no THyperGraphic, yet it must lead to the same kind of graphic
        // as the stream did.
        const std::unique_ptr<THyperGraphic> copy = THyperGraphic::CreateFromGraphic(platform);
        ASSERT_TRUE(dynamic_cast<THyperMetafile*>(copy.get()));
        EXPECT_EQ(copy->GetWidth(), graphic->GetWidth());
    }
}

} // namespace
