/*
 * Checks the bitmap graphic from reading to output: files are loaded through
 * THyperGraphic::CreateFromStream, which recognises the format from the bytes, then drawn on an
 * image or a PDF page and compared by pixel or by content. Behind each graphic stands an image
 * that copies share; it counts its decodings and its caches, and the tests follow those counts to
 * see when the decoded bitmap is kept, freed or made again. Further tests cover key-colour
 * transparency, the wrappers that database fields put around an image, damaged files, and the
 * fallback that paints cell by cell.
 */
#include "document/illust/HyperBitmap.h"
#include "platform/Canvas.h"
#include "platform/image/ImageFixtures.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QPdfWriter>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

std::unique_ptr<THyperGraphic> Load(const Bytes& file)
{
    TMemoryStream s(file);
    return THyperGraphic::CreateFromStream(s);
}

// The cast is to a reference, so a graphic of another class throws and fails the test instead of
// yielding a null pointer.
THyperBitmap& AsBitmap(THyperGraphic& g)
{
    return dynamic_cast<THyperBitmap&>(g);
}

// Draws the graphic over a background into an image of size w x h at dest.
QImage Drawn(THyperGraphic& graphic, int w, int h, const TRect& dest, QRgb background = qRgb(10, 20, 30))
{
    QImage target(w, h, QImage::Format_RGB32);
    target.fill(background);
    TCanvas canvas(&target);
    // The same rectangle serves as destination and clip, so the whole graphic is painted.
    graphic.DrawClipped(canvas, dest, dest);
    return target;
}

// A PDF page with the graphic drawn on it (an A6 page at 300 dpi).
QByteArray DrawnPdf(THyperGraphic& graphic)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // Painter and writer end with this block, the painter first, and the PDF is complete only
        // after that. Returning from inside the block would give an unfinished file.
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A6));
        QPainter painter(&writer);
        TCanvas canvas(&painter);
        graphic.DrawClipped(canvas, TRect{100, 100, 500, 300}, TRect{100, 100, 500, 300});
    }
    return pdf;
}

// Tolerance is the difference allowed between expected and drawn colours: 0 for the formats that
// keep exact colours, 40 for JPEG, which loses some.
struct TFormatRow {
    const char* Name;
    Bytes File;
    uint8_t Code;
    int Tolerance;
};

TEST(HyperBitmap, EveryFormatIsDetectedDecodedAndDrawn)
{
    // Four plain quadrants: red and green above, blue and white below. An image that is upside
    // down, mirrored or has its colour channels swapped gives a wrong colour at one of the probes.
    const QImage source = Quadrants(8, 8);
    const QImage indexed = source.convertToFormat(QImage::Format_Indexed8);
    const TFormatRow rows[] = {
        {"BMP 24", Bmp(source, TPixelFormat::pf24bit), 2, 0},
        {"BMP 8", Bmp(indexed, TPixelFormat::pf8bit), 2, 0},
        {"BMP 4", Bmp(indexed, TPixelFormat::pf4bit), 2, 0},
        {"JPEG", Jpeg(source, 100), 4, 40},
        {"TIFF II", Tiff(source, false), 6, 0},
        {"TIFF MM", Tiff(source, true), 6, 0},
    };
    for (const auto& row : rows) {
        auto graphic = Load(row.File);
        ASSERT_TRUE(graphic) << row.Name;
        EXPECT_EQ(graphic->GetFormatCode(), row.Code) << row.Name;
        EXPECT_EQ(graphic->GetWidth(), 8) << row.Name;
        EXPECT_EQ(graphic->GetHeight(), 8) << row.Name;
        // Doubled into a 20 x 20 image at (2, 2): quadrant centres at 6 and 14.
        const QImage out = Drawn(*graphic, 20, 20, TRect{2, 2, 18, 18});
        EXPECT_TRUE(SameRgb(out.pixel(6, 6), qRgb(255, 0, 0), row.Tolerance)) << row.Name;
        EXPECT_TRUE(SameRgb(out.pixel(14, 6), qRgb(0, 255, 0), row.Tolerance)) << row.Name;
        EXPECT_TRUE(SameRgb(out.pixel(6, 14), qRgb(0, 0, 255), row.Tolerance)) << row.Name;
        EXPECT_TRUE(SameRgb(out.pixel(14, 14), qRgb(255, 255, 255), row.Tolerance)) << row.Name;
        EXPECT_EQ(out.pixel(1, 1), qRgb(10, 20, 30)) << row.Name << ": nothing outside dest";
        // The page must contain an image object, so the picture has been written as an image and
        // not lost on the way to the PDF.
        const QByteArray pdf = DrawnPdf(*graphic);
        EXPECT_TRUE(pdf.startsWith("%PDF")) << row.Name;
        EXPECT_TRUE(pdf.contains("/Image")) << row.Name;
    }
}

TEST(HyperBitmap, IconDrawsOnItsWhiteGround)
{
    auto graphic = Load(Ico());
    EXPECT_EQ(graphic->GetFormatCode(), 3);
    // The background is (10, 20, 30), yet pixel (1, 0) comes out white: the icon covers its whole
    // rectangle and lets nothing show through.
    const QImage out = Drawn(*graphic, 2, 2, TRect{0, 0, 2, 2});
    EXPECT_EQ(out.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(out.pixel(1, 0), qRgb(255, 255, 255));
}

TEST(HyperBitmap, ClipLimitsThePaintedPart)
{
    auto graphic = Load(Bmp(Quadrants(8, 8), TPixelFormat::pf24bit));
    QImage target(16, 16, QImage::Format_RGB32);
    target.fill(qRgb(1, 2, 3));
    TCanvas canvas(&target);
    // The graphic is scaled to the full 16 x 16, and the clip lets its left half through. Pixel
    // (12, 4) would be green if the clip were ignored.
    graphic->DrawClipped(canvas, TRect{0, 0, 16, 16}, TRect{0, 0, 8, 16});
    EXPECT_EQ(target.pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(12, 4), qRgb(1, 2, 3)) << "right of the clip rectangle";
    EXPECT_FALSE(canvas.HasClip()) << "the canvas clip is put back";
}

TEST(HyperBitmap, SavingKeepsBytesExceptForBmp)
{
    // A JPEG read from the middle of a stream saves every byte from its start to the end.
    Bytes stream = HexBytes("AA BB");
    const Bytes jpeg = Jpeg(Pattern(4, 4));
    stream.insert(stream.end(), jpeg.begin(), jpeg.end());
    stream.insert(stream.end(), {0x01, 0x02});
    TMemoryStream s(stream);
    // Reading starts at the JPEG, after the two foreign bytes. The stream gives no length for the
    // image, so the two bytes behind it are taken as part of it and are saved again.
    s.SetPosition(2);
    auto graphic = THyperGraphic::CreateFromStream(s);
    Bytes expected(stream.begin() + 2, stream.end());
    EXPECT_EQ(Written([&](TStream& out) { graphic->SaveToStream(out); }), expected);
    // Saving twice gives the same bytes (the stored position is reset).
    EXPECT_EQ(Written([&](TStream& out) { graphic->SaveToStream(out); }), expected);

    // A 32-bit BMP saves in the bitmap's own 24-bit form.
    const Bytes bmp32 = BmpWith(2, 1, 32, 0, {}, HexBytes("01 02 03 00 04 05 06 00"));
    auto bitmap = Load(bmp32);
    const Bytes saved = Written([&](TStream& out) { bitmap->SaveToStream(out); });
    EXPECT_NE(saved, bmp32);
    // Offset 28 is the bit count in a BMP header: 14 bytes of file header plus 14 into the info
    // header.
    EXPECT_EQ(saved[28], 24);
    EXPECT_EQ(saved, Bmp(QImage(Drawn(*bitmap, 2, 1, TRect{0, 0, 2, 1})), TPixelFormat::pf24bit));
}

// Drawing and making a mask both need pixels, and both fail with the same message. The palette can
// be read without an image but never set.
TEST(HyperBitmap, EmptyBitmapRefusesToDraw)
{
    THyperBitmap empty;
    EXPECT_TRUE(empty.GetEmpty());
    QImage target(4, 4, QImage::Format_RGB32);
    TCanvas canvas(&target);
    EXPECT_EQ(Utf8MessageOf([&] { empty.DrawClipped(canvas, TRect{0, 0, 4, 4}, TRect{0, 0, 4, 4}); }),
              "THyperBitmap.DrawClipped");
    EXPECT_EQ(Utf8MessageOf([&] { empty.CreateMask(); }), "THyperBitmap.DrawClipped");
    EXPECT_EQ(Utf8MessageOf([&] { empty.SetPalette({}); }), "THyperBitmap.setPalette not supported");
    EXPECT_EQ(empty.GetPalette().size(), 215) << "the shared palette";
}

// Assign shares the image behind the graphic, not only its pixels. Each graphic holds a cache,
// graphics with the same key colour hold the same one, and the decoded bitmap lives as long as
// some cache needs it.
TEST(HyperBitmap, CopiesShareOneDecodedBitmapAndDecodeAgainWhenDropped)
{
    auto first = Load(Jpeg(Pattern(6, 6)));
    THyperBitmap copy;
    copy.Assign(*first);
    auto& original = AsBitmap(*first);
    const std::shared_ptr<THyperImage> image = original.Image();
    EXPECT_EQ(copy.Image(), image);
    // Loading has already decoded the image once; neither Assign nor the two drawings below decode
    // it again.
    EXPECT_EQ(image->DecodeCount(), 1);
    Drawn(original, 6, 6, TRect{0, 0, 6, 6});
    Drawn(copy, 6, 6, TRect{0, 0, 6, 6});
    EXPECT_EQ(image->CacheCount(), 1) << "same key colour, one cache";
    original.ReleaseCache();
    EXPECT_TRUE(image->HasDecodedBitmap()) << "the copy's cache still needs it";
    copy.ReleaseCache();
    EXPECT_FALSE(image->HasDecodedBitmap()) << "freed with the last cache";
    // The stored JPEG bytes are still there, so drawing after the release simply decodes a second
    // time.
    const QImage again = Drawn(copy, 6, 6, TRect{0, 0, 6, 6});
    EXPECT_EQ(image->DecodeCount(), 2);
    EXPECT_TRUE(SameRgb(again.pixel(5, 5), Pattern(6, 6).pixel(5, 5), 40));
}

// A BMP keeps no file bytes to decode from again. Freeing its bitmap would lose the picture, so
// releasing the last cache makes the bitmap dormant instead.
TEST(HyperBitmap, BitmapWithoutStoredBytesIsOnlyMadeDormant)
{
    auto graphic = Load(Bmp(Pattern(3, 3), TPixelFormat::pf24bit));
    auto& bitmap = AsBitmap(*graphic);
    Drawn(bitmap, 3, 3, TRect{0, 0, 3, 3});
    bitmap.ReleaseCache();
    ASSERT_TRUE(bitmap.Image()->HasDecodedBitmap());
    EXPECT_TRUE(bitmap.Image()->DecodedBitmap()->IsDormant());
    EXPECT_FALSE(bitmap.Image()->HasStoredBytes());
}

TEST(HyperBitmap, ChangingTransparencyKeepsTheDecodedBitmap)
{
    auto graphic = Load(Jpeg(Pattern(6, 6)));
    auto& bitmap = AsBitmap(*graphic);
    EXPECT_FALSE(bitmap.GetTransparent()) << "a JPEG has no transparent flag after loading";
    Drawn(bitmap, 6, 6, TRect{0, 0, 6, 6});
    // Each change of transparency needs a cache with another key. If the old cache were released
    // first, it would be the last one, the decoded bitmap would be freed, and the count below
    // would be 2.
    bitmap.SetTransparent(true);
    bitmap.SetTransparentColor(clRed);
    EXPECT_EQ(bitmap.Image()->DecodeCount(), 1) << "the new cache was taken before the old one went";
    EXPECT_EQ(bitmap.Image()->CacheCount(), 1);
    EXPECT_EQ(bitmap.Cache()->KeyColor(), clRed);
}

TEST(HyperBitmap, TransparentPixelsShowWhatIsUnder)
{
    // White key colour on the quadrants: the white quadrant lets the ground through.
    auto graphic = Load(Bmp(Quadrants(8, 8), TPixelFormat::pf24bit));
    auto& bitmap = AsBitmap(*graphic);
    // The colour is set while transparency is still off; it takes effect with the next line.
    bitmap.SetTransparentColor(clWhite);
    bitmap.SetTransparent(true);
    const QImage out = Drawn(bitmap, 8, 8, TRect{0, 0, 8, 8});
    EXPECT_EQ(out.pixel(6, 6), qRgb(10, 20, 30));
    EXPECT_EQ(out.pixel(1, 1), qRgb(255, 0, 0));
    // The mask: white exactly where the key colour is.
    const std::unique_ptr<TBitmap> mask = bitmap.CreateMask();
    EXPECT_EQ(mask->GetPixelFormat(), TPixelFormat::pf1bit);
    EXPECT_EQ(mask->GetPixel(6, 6), clWhite);
    EXPECT_EQ(mask->GetPixel(1, 1), clBlack);
    // Without transparency the mask is all black.
    bitmap.SetTransparent(false);
    EXPECT_EQ(bitmap.CreateMask()->GetPixel(6, 6), clBlack);
}

TEST(HyperBitmap, PdfGetsAlphaForTransparency)
{
    auto graphic = Load(Bmp(Quadrants(8, 8), TPixelFormat::pf24bit));
    auto& bitmap = AsBitmap(*graphic);
    // An image mask (stencil or soft), not the "/SMask /None" of graphics states.
    const QRegularExpression softMask(QStringLiteral("/S?Mask \\d+ 0 R"));
    EXPECT_FALSE(QString::fromLatin1(DrawnPdf(bitmap)).contains(softMask));
    bitmap.SetTransparentColor(clWhite);
    bitmap.SetTransparent(true);
    EXPECT_TRUE(QString::fromLatin1(DrawnPdf(bitmap)).contains(softMask)) << "transparent pixels become a mask";

}

TEST(HyperBitmap, AssignFromPlatformBitmapAndBack)
{
    TBitmap platform;
    platform.SetImage(Quadrants(4, 4), TPixelFormat::pf24bit);
    auto graphic = THyperGraphic::CreateFromGraphic(platform);
    EXPECT_EQ(graphic->GetFormatCode(), 2);
    // A bitmap taken over from the platform gets its bottom-left pixel as key colour, here the
    // blue quadrant.
    EXPECT_EQ(graphic->GetTransparentColor(), clBlue) << "bottom-left pixel";
    TBitmap back;
    back.Assign(*graphic);
    EXPECT_TRUE(SamePixels(back.Image(), Quadrants(4, 4)));
    // A graphic of a class the conversion does not know. It has the bare overrides needed to
    // create one, so the refusal rests on its class.
    struct TOther : TGraphic {
        const char* ClassName() const override { return "TOther"; }
        void Draw(TCanvas&, const TRect&) override {}
        bool GetEmpty() const override { return true; }
        int32_t GetWidth() const override { return 0; }
        int32_t GetHeight() const override { return 0; }
        void LoadFromStream(TStream&) override {}
        void SaveToStream(TStream&) override {}
    } other;
    EXPECT_EQ(Utf8MessageOf([&] { THyperGraphic::CreateFromGraphic(other); }), "サポートされていないグラフィックタイプです");
}

TEST(HyperBitmap, DatabaseFieldForms)
{
    // 01 00 00 01: a BMP eight bytes on.
    Bytes field = HexBytes("01 00 00 01 00 00 00 00");
    const Bytes bmp = Bmp(Quadrants(4, 4), TPixelFormat::pf24bit);
    field.insert(field.end(), bmp.begin(), bmp.end());
    EXPECT_EQ(Load(field)->GetWidth(), 4);

    // The Access OLE header with an unknown class, then a PBrush entry.
    Bytes access = HexBytes("15 1C 18 00");
    access.resize(24, 0);
    // Appends one entry: two 32-bit words, the length of the name with its closing zero, the name,
    // eight zero bytes, then the size of the data and the data. The scan finds the next entry by
    // these lengths.
    auto entry = [&](const char* name, const Bytes& data) {
        Put32(access, 0x501);
        Put32(access, 0);
        Put32(access, static_cast<uint32_t>(std::strlen(name) + 1));
        access.insert(access.end(), name, name + std::strlen(name) + 1);
        access.resize(access.size() + 8, 0);
        Put32(access, static_cast<uint32_t>(data.size()));
        access.insert(access.end(), data.begin(), data.end());
    };
    // The scan has to step over the three data bytes of the unknown class to reach the entry that
    // holds the BMP.
    entry("Other", HexBytes("11 22 33"));
    entry("PBrush", bmp);
    EXPECT_EQ(Load(access)->GetHeight(), 4);

    // The same header in the middle of a stream: its length counts from the field's start.
    Bytes shifted = HexBytes("99 99 99");
    shifted.insert(shifted.end(), access.begin(), access.end());
    TMemoryStream s(shifted);
    s.SetPosition(3);
    EXPECT_EQ(THyperGraphic::CreateFromStream(s)->GetWidth(), 4);

    // A data size beyond the field ends the scan without an image.
    Bytes broken = access;
    // The offset is that of the first entry's data size: 24 bytes of header, three words, "Other"
    // with its zero (6) and the eight zero bytes, 50 in all. Setting the lowest and the highest
    // byte makes the size 0x7F0000FF, far beyond the field.
    broken[24 + 4 + 4 + 4 + 6 + 8] = 0xFF;
    broken[24 + 4 + 4 + 4 + 6 + 8 + 3] = 0x7F;
    EXPECT_EQ(Utf8MessageOf([&] { Load(broken); }), "サポートされていない画像形式です");
    // One byte differs from the accepted prefix 01 00 00 01, and the field is refused. The next
    // line is the start of a PNG file, which is not among the supported formats.
    EXPECT_EQ(Utf8MessageOf([&] { Load(HexBytes("01 00 00 02 00 00 00 00")); }), "サポートされていない画像形式です");
    EXPECT_EQ(Utf8MessageOf([&] { Load(HexBytes("89 50 4E 47")); }), "サポートされていない画像形式です");
}

TEST(HyperBitmap, BadImagesAreErrorsNotCrashes)
{
    const Bytes bmp = Bmp(Pattern(8, 8), TPixelFormat::pf24bit);
    const Bytes jpeg = Jpeg(Pattern(8, 8));
    const Bytes tiff = Tiff(Pattern(8, 8), false);
    const Bytes ico = Ico();
    // Files cut off in the header or the pixels, a BMP that claims 40000 x 40000 pixels at 24
    // bits, about 4.8 billion bytes, without bringing any, and a bare BMP signature.
    const Bytes rows[] = {
        Bytes(bmp.begin(), bmp.begin() + 60), Bytes(jpeg.begin(), jpeg.begin() + 30),
        Bytes(tiff.begin(), tiff.begin() + 10), Bytes(ico.begin(), ico.begin() + 12),
        BmpWith(40000, 40000, 24, 0, {}, {}),  HexBytes("42 4D"),
    };
    for (const auto& file : rows) {
        EXPECT_THROW(Load(file), Exception) << ToHex(Bytes(file.begin(), file.begin() + 4));
    }
    // A failed load leaves the previous image in place.
    auto graphic = Load(bmp);
    TMemoryStream bad(Bytes(jpeg.begin(), jpeg.begin() + 30));
    // The new data must be decoded completely before it replaces the old image, so the graphic
    // still has its width of 8 afterwards.
    EXPECT_THROW(graphic->LoadFromStream(bad), Exception);
    EXPECT_EQ(graphic->GetWidth(), 8);
}

struct TFallbackRow {
    TRect Dest;
    TRect Visible;
    QPoint Probe;
    QRgb Expected;
    const char* Why;
};

// Shrinking takes one source pixel for each target pixel: from 4 to 2 wide, x = 1 samples x = 2.
// Enlarging paints each source pixel as a cell: from 4 to 8, the target (3, 4) lies in the cell of
// source (1, 2). A destination larger in one direction and smaller in the other is left unpainted.
TEST(PixelFallback, SamplesCellsOrNothing)
{
    const QImage image = Quadrants(4, 4);
    const QRgb ground = qRgb(9, 9, 9);
    const TFallbackRow rows[] = {
        {{0, 0, 2, 2}, {0, 0, 2, 2}, {1, 0}, qRgb(0, 255, 0), "shrinking: pixel (1,0) samples source (2,0)"},
        {{0, 0, 2, 2}, {0, 0, 1, 1}, {1, 0}, ground, "shrinking paints only the visible part"},
        {{0, 0, 8, 8}, {0, 0, 8, 8}, {7, 7}, qRgb(255, 255, 255), "enlarging: cells of 2 x 2"},
        {{0, 0, 8, 8}, {0, 0, 8, 8}, {3, 4}, qRgb(0, 0, 255), "enlarging: cell of source (1,2)"},
        {{0, 0, 8, 2}, {0, 0, 8, 2}, {0, 0}, ground, "wider but lower: nothing is drawn"},
    };
    for (const auto& row : rows) {
        QImage target(10, 10, QImage::Format_RGB32);
        target.fill(ground);
        {
            TCanvas canvas(&target);
            DrawPixelFallback(canvas, row.Dest, image, nullptr, row.Visible);
        }
        EXPECT_EQ(target.pixel(row.Probe), row.Expected) << row.Why;
    }
    // A mask skips its white pixels.
    QImage mask(4, 4, QImage::Format_Mono);
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Index 1 is white in the table above, so the whole mask says skip and the ground must stay
    // everywhere.
    mask.fill(1);
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(ground);
    {
        TCanvas canvas(&target);
        DrawPixelFallback(canvas, TRect{0, 0, 8, 8}, image, &mask, TRect{0, 0, 8, 8});
    }
    EXPECT_EQ(target.pixel(1, 1), ground);
}

// The icon goes to a PDF by way of an image as well, although it carries a transparency mask of
// its own format.
TEST(HyperBitmap, IconOnAPdfPage)
{
    auto graphic = Load(Ico());
    EXPECT_TRUE(DrawnPdf(*graphic).contains("/Image"));
}

} // namespace
