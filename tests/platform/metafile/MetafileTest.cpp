/*
 * Checks reading, playing, recording, recolouring and drawing of Windows metafiles by looking at
 * the pixels they produce. Most tests chain records in a WMF or EMF builder, turn them into a
 * TWinMetafile through Wmf or Emf, render it on white and sample a few points well away from
 * edges. The writer tests go the other way: they paint on a recording device, play the result back
 * and compare it with the same painting done directly on an image. The rewriting tests render the
 * metafile after its pens and brushes were changed. Tests share only constants and helper
 * functions.
 */
#include "platform/Canvas.h"
#include "platform/Stream.h"
#include "platform/metafile/Dib.h"
#include "platform/metafile/EmfWriter.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/MetafilePlayer.h"
#include "platform/metafile/MetafileRewrite.h"
#include "platform/metafile/MetafileFixtures.h"

#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// These have no alpha byte, to match Px, which masks it off; a raw QImage pixel would never equal
// them. Record fields take the Cr constants instead, where red and blue change places.
constexpr QRgb White = 0xFFFFFF, Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, Black = 0;
// COLORREFs (0x00BBGGRR).
constexpr uint32_t CrRed = 0x0000FF, CrGreen = 0x00FF00, CrBlue = 0xFF0000;

// The box is w by h units and Render makes 100 x 100 pixels by default, so without a Window call
// the coordinates in a test are pixel positions.
TWinMetafile Wmf(const TWmfBuilder& b, int w = 100, int h = 100)
{
    return TWinMetafile::FromBytes(b.Placeable(0, 0, w, h, 96));
}

TWinMetafile Emf(const TEmfBuilder& b, int w = 100, int h = 100)
{
    return TWinMetafile::FromBytes(b.File(w, h));
}

// The size has to match the one given to Wmf or Emf if logical coordinates are to be read as
// pixels.
QImage Render(const TWinMetafile& mf, int w = 100, int h = 100)
{
    TMetafilePlayOptions o;
    o.Halftone = false;
    return RenderMetafile(mf, QSize(w, h), Qt::white, o);
}

// Adds up comparison results, so only exact matches count and a blended edge pixel is left out.
int CountColor(const QImage& image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += Px(image, x, y) == color;
    return n;
}

// --- reading ------------------------------------------------------------------------------

TEST(WinMetafile, PlaceableSizeComesFromBoxAndInch)
{
    // With 1440 units per inch, 1440 x 720 is 1 x 0.5 inch: 2540 x 1270 hundredths of a
    // millimetre, or 96 x 48 pixels at 96 dpi. No drawing record is needed, since the size comes
    // from the placeable header.
    TWmfBuilder b;
    const TWinMetafile mf = TWinMetafile::FromBytes(b.Placeable(0, 0, 1440, 720, 1440));
    EXPECT_FALSE(mf.Enhanced());
    EXPECT_EQ(mf.MMWidth(), 2540);
    EXPECT_EQ(mf.MMHeight(), 1270);
    EXPECT_EQ(mf.Width(), 96);
    EXPECT_EQ(mf.Height(), 48);
}

TEST(WinMetafile, EnhancedSizeComesFromFrame)
{
    // The builder writes a frame of 192 * 2540 / 96 = 5080 hundredths of a millimetre, two inches,
    // which has to come back as 192 pixels.
    TEmfBuilder b;
    const TWinMetafile mf = Emf(b, 192, 96);
    EXPECT_TRUE(mf.Enhanced());
    EXPECT_EQ(mf.MMWidth(), 192 * 2540 / 96);
    EXPECT_EQ(mf.Width(), 192);
    EXPECT_EQ(mf.Height(), 96);
}

TEST(WinMetafile, HeaderExtensionsAreReadOnlyWhereTheHeaderHoldsThem)
{
    // The micrometre size at 100 scales the picture; a description or pixel format that
    // begins before it occupies those bytes instead.
    struct TRow {
        uint32_t DescriptionAt, PixelFormatAt;
        const char* Why;
    };
    // The smaller of the two offsets decides what File() writes. At 88 both extension groups are
    // left out, at 100 the pixel format fields stay but the micrometre size does not, and from 108
    // on both are present.
    const TRow rows[] = {
        {0, 0, "the full 108-byte header"},
        {108, 0, "a description after the extensions"},
        {88, 0, "a description in place of the extensions"},
        {0, 100, "a pixel format in place of the micrometre size"},
        {120, 100, "a pixel format before the description"},
    };
    for (const TRow& row : rows) {
        TEmfBuilder b;
        b.Description = u"Picture made elsewhere";
        b.DescriptionAt = row.DescriptionAt;
        b.PixelFormatAt = row.PixelFormatAt;
        // An offset of 0 stands for no description. With the text left in, File() would copy it
        // over the start of the header.
        if (row.DescriptionAt == 0)
            b.Description.clear();
        b.Brush(1, 0, CrRed).Select(1).Rectangle(25, 25, 75, 75);
        const TWinMetafile mf = Emf(b);
        EXPECT_EQ(mf.Width(), 100) << row.Why;
        const QImage image = Render(mf);
        EXPECT_EQ(Px(image, 50, 50), Red) << row.Why;
        // The points at 20 and 80 lie five pixels outside the square on opposite sides, so a scale
        // taken from description bytes would show as a shifted or resized square even if the
        // centre stayed red.
        EXPECT_EQ(Px(image, 20, 20), White) << row.Why;
        EXPECT_EQ(Px(image, 80, 80), White) << row.Why;
    }
}

TEST(WinMetafile, LoadFromTheMiddleOfAStreamTakesExactlyTheMetafile)
{
    TWmfBuilder b;
    b.Brush(0, CrRed).Select(0).Rectangle(0, 0, 50, 50);
    // One file of each kind, because a WMF and an EMF announce their length in different header
    // fields.
    for (const TByteBuffer& file : {b.Placeable(0, 0, 100, 100, 96), TEmfBuilder().Rectangle(1, 1, 5, 5).File(10, 10)}) {
        TByteBuffer all = {0xAA, 0xBB, 0xCC};
        all.insert(all.end(), file.begin(), file.end());
        all.insert(all.end(), {0x11, 0x22, 0x33, 0x44, 0x55});
        TMemoryStream s(all);
        s.SetPosition(3);
        TWinMetafile mf;
        mf.LoadFromStream(s);
        // The three leading bytes plus the file and nothing more: the five bytes behind it must be
        // left for whoever reads the stream next.
        EXPECT_EQ(s.GetPosition(), int64_t(3 + file.size()));
        EXPECT_EQ(mf.SavedBytes(), file);
    }
}

TEST(WinMetafile, WmfWithAWrongSizeIsReadUpToItsEndRecord)
{
    TWmfBuilder b;
    b.Rectangle(0, 0, 10, 10);
    TByteBuffer file = b.Placeable(0, 0, 100, 100, 96);
    // The offset is the 22-byte placeable header plus 6 bytes of type, header size and version.
    // The placeable checksum covers only its own first 20 bytes, so it still matches after this
    // change.
    SetU32(file, 22 + 6, 0x7FFFFFF0); // mtSize far beyond the stream
    file.insert(file.end(), {1, 2, 3, 4});
    TMemoryStream s(file);
    TWinMetafile mf;
    mf.LoadFromStream(s);
    // The four appended bytes stay unread, which shows that the end record, not the announced
    // size, set the limit.
    EXPECT_EQ(s.GetPosition(), int64_t(file.size() - 4));
}

// Each row holds a function that makes its bytes on demand. The lambdas capture the test's locals
// by reference, so they may run only while that test is running.
struct TBadFile {
    const char* why;
    std::function<TByteBuffer()> make;
};

TByteBuffer Patched32(TByteBuffer b, size_t at, uint32_t v)
{
    SetU32(b, at, v);
    return b;
}

TEST(WinMetafile, BrokenFilesFailCleanly)
{
    TWmfBuilder wmf;
    wmf.Rectangle(0, 0, 10, 10);
    const TByteBuffer goodWmf = wmf.Placeable(0, 0, 100, 100, 96);
    TEmfBuilder emfb;
    emfb.Rectangle(0, 0, 10, 10);
    const TByteBuffer goodEmf = emfb.File(100, 100);
    // A WMF record begins with its size in words, so that field is at 40. An EMF record begins
    // with its type, so its size in bytes is 4 further on, at 112.
    const size_t firstWmfRecord = 22 + 18, firstEmfRecord = 108;
    // Each row breaks one property of a file that is otherwise well formed. The patched offsets
    // are fixed header fields: 14 is the units per inch of the placeable header, and 4, 40 and 48
    // are the header size, signature and total size of the EMF. Cutting 8 bytes from the WMF takes
    // the 6-byte end record and the last word of the rectangle.
    const TBadFile rows[] = {
        {"not a metafile", [] { return TByteBuffer{'B', 'M', 0, 0, 0, 0}; }},
        {"empty", [] { return TByteBuffer{}; }},
        {"WMF record of size 0 would never advance", [&] { return Patched32(goodWmf, firstWmfRecord, 0); }},
        {"WMF record larger than the file", [&] { return Patched32(goodWmf, firstWmfRecord, 0x10000); }},
        {"WMF cut inside its records", [&] { return TByteBuffer(goodWmf.begin(), goodWmf.end() - 8); }},
        {"placeable WMF with zero units per inch", [&] { TByteBuffer b = goodWmf; SetU16(b, 14, 0); return b; }},
        {"EMF record of size 0", [&] { return Patched32(goodEmf, firstEmfRecord + 4, 0); }},
        {"EMF record size not a multiple of 4", [&] { return Patched32(goodEmf, firstEmfRecord + 4, 22); }},
        {"EMF record beyond the end", [&] { return Patched32(goodEmf, firstEmfRecord + 4, 0x7FFFFFF0); }},
        {"EMF total size beyond the stream", [&] { return Patched32(goodEmf, 48, uint32_t(goodEmf.size() + 4)); }},
        {"EMF without its signature", [&] { return Patched32(goodEmf, 40, 0x12345678); }},
        {"EMF header larger than the file", [&] { return Patched32(goodEmf, 4, 0x1000); }},
        {"EMF truncated", [&] { return TByteBuffer(goodEmf.begin(), goodEmf.begin() + 60); }},
    };
    for (const TBadFile& row : rows) {
        const TByteBuffer bytes = row.make();
        TMemoryStream s(bytes);
        TWinMetafile mf;
        EXPECT_THROW(mf.LoadFromStream(s), EMetafileError) << row.why;
        // A failed load must leave the object empty, with no part of the broken file kept in it.
        EXPECT_TRUE(mf.Empty()) << row.why;
    }
}

TEST(WinMetafile, LyingRecordsAndHandlesArePlayedWithoutHarm)
{
    // Counts that promise more points than the record holds, handles far outside the table.
    TEmfBuilder b;
    // The largest value the 16-bit header field can hold, which makes 65534 the last usable
    // handle. The brush below takes exactly that one.
    b.Handles = 65535;
    b.Rec(emf::EMR_POLYGON16, {0, 0, 10, 10, 0x7FFFFFFF, 0, 0});
    b.Rec(emf::EMR_POLYPOLYGON, {0, 0, 10, 10, 0x40000000, 0x40000000, 5});
    b.Select(60000).Rec(emf::EMR_DELETEOBJECT, {0xFFFFFFF0});
    // The one honest drawing in the file. It stands between the broken records, so the red centre
    // proves that playing went on past those before it and that those after it did not paint over
    // it.
    b.Brush(65534, 0, CrRed).Select(65534).Rectangle(10, 10, 90, 90);
    // The string offset 76 is also the length of this record, 8 bytes plus 17 parameters of 4, so
    // not one of the promised characters is there.
    b.Rec(emf::EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0x7FFFFFFF, 76, 0, 0, 0, 0, 0, 0});
    // The same idea for a bitmap: the record is 80 bytes long and its bitmap header is said to
    // begin at 80.
    b.Rec(emf::EMR_STRETCHDIBITS, {0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 80, 0x7FFFFFFF, 90, 4, 0, rop::SRCCOPY, 10, 10});
    for (int i = 0; i < 5000; ++i)
        b.Rec(emf::EMR_RESTOREDC, {-1});
    // A font taller than any page, then text in it.
    TByteBuffer font;
    PutU32(font, 3);
    PutI32(font, 0x7FFFFFFF);
    // The index and the height are already written, so this fills up the 92-byte LOGFONTW: 8 + 88
    // = 96 bytes, 4 of them the index.
    font.resize(font.size() + 92 - 4, 0);
    b.Raw(emf::EMR_EXTCREATEFONTINDIRECTW, font).Select(3);
    b.Rec(emf::EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 76, 0, 0, 0, 0, 0, 0, 0x41});
    const QImage image = Render(Emf(b));
    EXPECT_EQ(Px(image, 50, 50), Red);

    TWmfBuilder w;
    w.Objects = 65535;
    // Promises 30000 points and holds one. The select and delete that follow name slots that were
    // never filled.
    w.Rec(wmf::META_POLYGON, {30000, 0, 0});
    w.Rec(wmf::META_SELECTOBJECT, {65534}).Rec(wmf::META_DELETEOBJECT, {65000});
    w.Brush(0, CrBlue).Select(0).Rectangle(10, 10, 90, 90);
    EXPECT_EQ(Px(Render(Wmf(w)), 50, 50), Blue);
}

TEST(MetafileDib, BitsMustCarryThePictureBeforeItIsAllocated)
{
    struct TRow {
        int32_t Width, Height;
        uint16_t BitCount;
        uint32_t Compression;
        size_t BitsBytes;
        bool Decodes;
        const char* Why;
    };
    // A 24-bit row of 2 pixels is 6 bytes padded to 8, so two rows need 16 and 15 is too few. In
    // the last row each line takes 313 * 4 = 1252 bytes and all of them are supplied, so the
    // refusal can come only from the 100 million pixels.
    const TRow rows[] = {
        {2, 2, 24, 0, 16, true, "two rows of 8 bytes"},
        {2, 2, 24, 0, 15, false, "uncompressed rows cut short"},
        {2, 2, 8, 1, 2, true, "a small RLE picture needs only its end mark"},
        {20000, 2000, 8, 1, 2, false, "40 M pixels of RLE cannot come from two bytes"},
        {10000, 10000, 1, 0, size_t(10000 + 16) / 32 * 4 * 10000, false, "over the pixel limit however long the bits"},
    };
    for (const TRow& row : rows) {
        TByteBuffer info;
        PutU32(info, 40);
        PutI32(info, row.Width);
        PutI32(info, row.Height);
        // Two 16-bit fields in one write: the plane count 1 in the low word and the bit count in
        // the high word.
        PutU32(info, 1u | (uint32_t(row.BitCount) << 16));
        PutU32(info, row.Compression);
        // Pictures of up to 8 bits need a colour table of 4 bytes per entry: 4 << 8 is 1024 bytes
        // for 256 colours, 4 << 1 is 8 for two. The entries stay zero because only success or
        // failure is checked.
        info.resize(40 + (row.BitCount <= 8 ? 4u << row.BitCount : 0), 0);
        TByteBuffer bits(row.BitsBytes, 0);
        if (row.Compression == 1 && bits.size() >= 2)
            bits[1] = 1; // end of bitmap
        EXPECT_EQ(!DibToImage(info, bits).isNull(), row.Decodes) << row.Why;
    }
}

TEST(EmfPlayer, ClipsUnderADegenerateTransformAreIgnored)
{
    // A world transform of NaNs makes every clip rectangle NaN; Qt's path clipper crashed on it.
    const int64_t nan = 0x7FC00000;
    TEmfBuilder b;
    // Rec stores the low 32 bits as they are, so the value reaches the player as the bit pattern
    // of a float NaN, here in both scale factors of the matrix.
    b.Rec(emf::EMR_SETWORLDTRANSFORM, {nan, 0, 0, nan, 0, 0});
    b.Rec(emf::EMR_EXCLUDECLIPRECT, {10, 10, 20, 20}).Rec(emf::EMR_OFFSETCLIPRGN, {5, 5});
    // The last parameter, mode 1, asks for the identity, so the six zeros before it do not act as
    // a matrix. Without this record the rectangle below would be drawn under the NaN transform
    // too.
    b.Rec(emf::EMR_MODIFYWORLDTRANSFORM, {0, 0, 0, 0, 0, 0, 1}); // back to identity
    b.Brush(1, 0, CrRed).Select(1).Rectangle(10, 10, 90, 90);
    EXPECT_EQ(Px(Render(Emf(b)), 50, 50), Red);
}

TEST(EmfPlayer, WideDashesAreDrawnUnlessThereAreMoreThanAnyPageHolds)
{
    // Draws one dashed horizontal line and returns how many of the 100 pixels in row 50 are red:
    // 100 means solid, clearly fewer means the gaps are visible.
    const auto row = [](int64_t from, int64_t to) {
        TEmfBuilder b;
        b.Pen(1, 1, 4, CrRed).Select(1); // dashed, 4 units wide
        b.Rec(emf::EMR_MOVETOEX, {from, 50}).Rec(emf::EMR_LINETO, {to, 50});
        const QImage image = Render(Emf(b));
        int inked = 0;
        for (int x = 0; x < 100; ++x)
            inked += Px(image, x, 50) == Red;
        return inked;
    };
    const int shortLine = row(0, 100);
    EXPECT_GT(shortLine, 30);
    EXPECT_LT(shortLine, 90) << "a line across the picture shows its gaps";
    EXPECT_EQ(row(-2000000000, 2000000000), 100) << "a line of millions of dashes is drawn solid";
    // 150,100 units at 24 per dash and gap are about 6,250 dashes, though only the last 100 units
    // lie on the page.
    EXPECT_EQ(row(-150000, 100), 100) << "a line of 6,000 dashes reaching far beyond the page is drawn solid";
}

TEST(EmfPlayer, WidenedDashesKeepTheirGapsUnlessThereAreMoreThanAnyPageHolds)
{
    // Lines along row 50 in one path, widened under a dashed pen 4 units wide (a dash and its
    // gap span 24 units) and filled. Qt's stroker bounds the dashes of each line on its own.
    struct TRow {
        int64_t From, To;
        int Lines;
        bool Gaps;
        const char* Why;
    };
    // The limit has to apply to the path as a whole: 96,000 / 24 gives 4,000 dashes for one line,
    // which is accepted, while five such lines make 20,000.
    const TRow rows[] = {
        {0, 100, 1, true, "a line across the picture"},
        {-48000, 48000, 1, true, "4,000 dashes are widened as dashes"},
        {-48000, 48000, 5, false, "five such lines hold 20,000 dashes and are widened solid"},
    };
    for (const TRow& row : rows) {
        TEmfBuilder b;
        // Pen and brush are both red: the pen gives the widened shape its width and dashes, and
        // the brush fills it. Handles 1 and 2 are chosen by the record itself.
        b.Pen(1, 1, 4, CrRed).Select(1).Brush(2, 0, CrRed).Select(2);
        b.Rec(emf::EMR_BEGINPATH, {});
        // The lines lie exactly on top of each other, so repeating them changes the dash total but
        // not which pixels could be covered.
        for (int i = 0; i < row.Lines; ++i)
            b.Rec(emf::EMR_MOVETOEX, {row.From, 50}).Rec(emf::EMR_LINETO, {row.To, 50});
        b.Rec(emf::EMR_ENDPATH, {}).Rec(emf::EMR_WIDENPATH, {}).Rec(emf::EMR_FILLPATH, {0, 0, -1, -1});
        const QImage image = Render(Emf(b));
        int inked = 0;
        for (int x = 0; x < 100; ++x)
            inked += Px(image, x, 50) == Red;
        EXPECT_GT(inked, 30) << row.Why;
        EXPECT_EQ(inked < 90, row.Gaps) << row.Why;
    }
}

// --- WMF playing ------------------------------------------------------------------------------

TEST(WmfPlayer, RectangleFillsWithTheSelectedBrushAndStrokesWithThePen)
{
    TWmfBuilder b;
    // WMF creation records carry no handle. The brush gets slot 0 and the pen slot 1 simply by
    // order, and Select relies on that.
    b.Brush(0, CrRed).Select(0).Pen(0, 5, CrBlue).Select(1).Rectangle(20, 20, 80, 80);
    const QImage image = Render(Wmf(b));
    EXPECT_EQ(Px(image, 50, 50), Red);
    // The pen is centred on the edge, so a 5-pixel stroke at x = 20 reaches about two pixels to
    // each side and covers this point.
    EXPECT_EQ(Px(image, 20, 50), Blue);
    EXPECT_EQ(Px(image, 10, 50), White);
    EXPECT_EQ(Px(image, 90, 90), White);
}

TEST(WmfPlayer, WindowMapsLogicalUnitsOntoTheDestination)
{
    // Logical 1000 x 1000 with origin 500, 500 onto 100 x 100 pixels.
    TWmfBuilder b;
    b.Window(500, 500, 1000, 1000).Brush(0, CrGreen).Select(0).Rec(wmf::META_SELECTOBJECT, {0});
    // Pen style 5 is the null pen. With no outline, the fill alone decides the pixels near the
    // edge. The rectangle covers logical 500 to 1000, which the window maps to pixels 0 to 50.
    b.Pen(5, 0, 0).Select(1).Rectangle(500, 500, 1000, 1000);
    const QImage image = RenderMetafile(TWinMetafile::FromBytes(b.Placeable(0, 0, 1000, 1000, 1000)), QSize(100, 100));
    EXPECT_EQ(Px(image, 25, 25), Green);
    EXPECT_EQ(Px(image, 49, 49), Green);
    EXPECT_EQ(Px(image, 51, 51), White);
}

TEST(WmfPlayer, FlippedWindowMirrorsThePicture)
{
    TWmfBuilder b;
    // Origin 100 with height -100 gives pixel y = 100 - logical y, so the rectangle from 0 to 30
    // ends up in rows 70 to 100.
    b.Window(0, 100, 100, -100).Brush(0, CrRed).Select(0).Pen(5, 0, 0).Select(1).Rectangle(0, 0, 50, 30);
    const QImage image = Render(Wmf(b));
    EXPECT_EQ(Px(image, 10, 90), Red); // logical y 0..30 is at the bottom
    EXPECT_EQ(Px(image, 10, 10), White);
}

TEST(WmfPlayer, NewObjectsTakeTheLowestFreeSlot)
{
    TWmfBuilder b;
    // Red takes slot 0 and green slot 1. Deleting slot 0 lets blue move in there, and the pen
    // created next gets slot 2. A player that only appended would put blue in slot 2 and select a
    // pen as brush.
    b.Brush(0, CrRed).Brush(0, CrGreen).Rec(wmf::META_DELETEOBJECT, {0}).Brush(0, CrBlue);
    b.Select(0).Pen(5, 0, 0).Select(2).Rectangle(0, 0, 50, 100).Select(1).Rectangle(50, 0, 100, 100);
    const QImage image = Render(Wmf(b));
    EXPECT_EQ(Px(image, 25, 50), Blue);
    EXPECT_EQ(Px(image, 75, 50), Green);
}

TEST(WmfPlayer, AFullTableDropsNewObjectsUntilASlotIsFreed)
{
    TWmfBuilder b;
    b.Objects = 1;
    // With room for a single object, red fills the table and green is dropped. Select(0) therefore
    // still means red.
    b.Brush(0, CrRed).Brush(0, CrGreen).Select(0).Rectangle(0, 0, 50, 100);
    b.Rec(wmf::META_DELETEOBJECT, {0}).Brush(0, CrBlue).Select(0).Rectangle(50, 0, 100, 100);
    const QImage image = Render(Wmf(b));
    EXPECT_EQ(Px(image, 25, 50), Red) << "the green brush found no free slot";
    EXPECT_EQ(Px(image, 75, 50), Blue) << "the freed slot takes the next brush";
}

TEST(WmfPlayer, RestoreDcBringsBackTheSavedObjects)
{
    TWmfBuilder b;
    // The save happens with the null pen and the red brush selected. Restoring with -1 goes back
    // to the latest save, so the second rectangle is red again though green was selected in
    // between.
    b.Pen(5, 0, 0).Select(0).Brush(0, CrRed).Select(1).Rec(wmf::META_SAVEDC, {});
    b.Brush(0, CrGreen).Select(2).Rectangle(0, 0, 50, 100).Rec(wmf::META_RESTOREDC, {-1}).Rectangle(50, 0, 100, 100);
    const QImage image = Render(Wmf(b));
    EXPECT_EQ(Px(image, 25, 50), Green);
    EXPECT_EQ(Px(image, 75, 50), Red);
}

TEST(WmfPlayer, ClipRectanglesLimitPainting)
{
    TWmfBuilder b;
    b.Pen(5, 0, 0).Select(0).Brush(0, CrRed).Select(1);
    b.Rec(wmf::META_INTERSECTCLIPRECT, {60, 60, 20, 20}); // bottom, right, top, left
    // The clip is now the square from 20 to 60 without the square from 30 to 40. The point at 25
    // is inside, 35 is in the hole, and 10 and 70 are outside on either side.
    b.Rec(wmf::META_EXCLUDECLIPRECT, {40, 40, 30, 30});
    b.Rectangle(0, 0, 100, 100);
    const QImage image = Render(Wmf(b));
    EXPECT_EQ(Px(image, 25, 25), Red);
    EXPECT_EQ(Px(image, 35, 35), White);
    EXPECT_EQ(Px(image, 10, 10), White);
    EXPECT_EQ(Px(image, 70, 70), White);
}

TEST(WmfPlayer, PolyPolygonFillsAlternateByDefault)
{
    // An outer square with an inner square: the inner one stays a hole (ALTERNATE).
    TWmfBuilder b;
    b.Pen(5, 0, 0).Select(0).Brush(0, CrBlue).Select(1);
    // Two polygons of four points each, then the points as x, y. Both squares run in the same
    // direction, so the middle is enclosed twice: an even count leaves a hole under ALTERNATE,
    // while a winding number of 2 is filled under WINDING.
    b.Rec(wmf::META_POLYPOLYGON, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 40, 40, 60, 40, 60, 60, 40, 60});
    const QImage image = Render(Wmf(b));
    EXPECT_EQ(Px(image, 20, 20), Blue);
    EXPECT_EQ(Px(image, 50, 50), White);
    // Mode 2 is WINDING. The second rendering plays the first drawing again as well, so the middle
    // turns blue only through the record added after this one.
    b.Rec(wmf::META_SETPOLYFILLMODE, {2});
    b.Rec(wmf::META_POLYPOLYGON, {2, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 40, 40, 60, 40, 60, 60, 40, 60});
    EXPECT_EQ(Px(Render(Wmf(b)), 50, 50), Blue);
}

TEST(WmfPlayer, PieCoversItsQuadrantOnly)
{
    // Counter-clockwise from the radial at 3 o'clock to the one at 12 o'clock: the upper right.
    TWmfBuilder b;
    b.Pen(5, 0, 0).Select(0).Brush(0, CrRed).Select(1);
    b.Rec(wmf::META_PIE, {0, 50, 50, 100, 100, 100, 0, 0}); // yEnd xEnd yStart xStart b r t l
    const QImage image = Render(Wmf(b));
    // All four samples are about 28 pixels from the centre of a circle of radius 50, so the angle
    // alone decides which of them is painted.
    EXPECT_EQ(Px(image, 70, 30), Red);
    EXPECT_EQ(Px(image, 30, 30), White);
    EXPECT_EQ(Px(image, 70, 70), White);
    EXPECT_EQ(Px(image, 30, 70), White);
}

TEST(WmfPlayer, StretchDibDrawsBottomUpRowsInPlace)
{
    // A 2 x 2 DIB: bottom row red, green; top row blue, white.
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(0, 0, 255));
    source.setPixel(1, 0, qRgb(255, 255, 255));
    source.setPixel(0, 1, qRgb(255, 0, 0));
    source.setPixel(1, 1, qRgb(0, 255, 0));
    const TDibParts dib = ImageToDib(source, false);
    TByteBuffer params;
    PutU32(params, rop::SRCCOPY);
    // The parameters run in reverse order, as is usual in WMF records, with heights before widths
    // and y before x. The bitmap header and its bits follow directly.
    for (int v : {0, 2, 2, 0, 0, 100, 100, 0, 0}) // usage, srcH, srcW, ySrc, xSrc, dH, dW, y, x
        PutU16(params, uint16_t(v));
    params.insert(params.end(), dib.Info.begin(), dib.Info.end());
    params.insert(params.end(), dib.Bits.begin(), dib.Bits.end());
    TWmfBuilder b;
    b.Rec(wmf::META_SETSTRETCHBLTMODE, {3}).Raw(wmf::META_STRETCHDIB, params);
    const QImage image = Render(Wmf(b));
    // Each source pixel covers a block of 50 x 50, and these are the middles of the four blocks.
    // Rows taken in the wrong order would swap blue with red and white with green.
    EXPECT_EQ(Px(image, 25, 25), Blue);
    EXPECT_EQ(Px(image, 75, 25), White);
    EXPECT_EQ(Px(image, 25, 75), Red);
    EXPECT_EQ(Px(image, 75, 75), Green);
}

TEST(WmfPlayer, BlitsWithoutBitmapFillTheirDestination)
{
    // A raster operation is 32 bits wide and is written as two words, low word first: 0x0042,
    // 0x0000 is BLACKNESS, and 0x0021, 0x00F0 is PATCOPY, 0x00F00021, which paints with the
    // selected brush.
    TWmfBuilder b;
    b.Brush(0, CrGreen).Select(0);
    // DIBBITBLT without a bitmap: rop, ySrc, xSrc, reserved, height, width, yDest, xDest.
    b.Rec(wmf::META_DIBBITBLT, {0x0042, 0x0000, 0, 0, 0, 20, 30, 10, 5});
    // PATBLT: rop, height, width, y, x.
    b.Rec(wmf::META_PATBLT, {0x0021, 0x00F0, 20, 30, 60, 50});
    const QImage image = Render(Wmf(b));
    // The black block covers x 5 to 34 and y 10 to 29, so (4, 20) and (20, 31) are just outside
    // it. The green block covers x 50 to 79 and y 60 to 79.
    EXPECT_EQ(Px(image, 20, 20), Black);
    EXPECT_EQ(Px(image, 4, 20), White);
    EXPECT_EQ(Px(image, 20, 31), White);
    EXPECT_EQ(Px(image, 70, 70), Green);
    EXPECT_EQ(Px(image, 70, 50), White);
}

TEST(WmfPlayer, TextOutDrawsInTheTextColourNearItsReferencePoint)
{
    TByteBuffer font;
    // Height -40 asks for a 40-unit em, and 700 is bold. In the bytes that follow, 128 is the
    // Shift-JIS character set, which the face name and the text are encoded in.
    for (int v : {-40, 0, 0, 0, 700})
        PutU16(font, uint16_t(v));
    for (uint8_t v : {0, 0, 0, 128, 0, 0, 0, 0})
        font.push_back(v);
    const AnsiString face = Sjis("ＭＳ ゴシック");
    // The face field is always 32 bytes, and the zeros left behind the name end the string.
    TByteBuffer name(32, 0);
    std::copy(face.begin(), face.end(), name.begin());
    font.insert(font.end(), name.begin(), name.end());
    TWmfBuilder b;
    b.Raw(wmf::META_CREATEFONTINDIRECT, font).Select(0).Rec(wmf::META_SETBKMODE, {1});
    b.Rec(wmf::META_SETTEXTCOLOR, {int(CrRed & 0xFFFF), 0});
    const AnsiString text = Sjis("■W");
    TByteBuffer params;
    PutU16(params, uint16_t(text.size()));
    params.insert(params.end(), text.begin(), text.end());
    // The count is in bytes, not characters: the square takes two in Shift-JIS and the W one, so
    // 3. Records consist of whole words, so one filler byte is needed before the coordinates.
    if (text.size() % 2)
        params.push_back(0);
    PutU16(params, 50); // y
    PutU16(params, 5);  // x
    b.Raw(wmf::META_TEXTOUT, params);
    const QImage image = Render(Wmf(b));
    int red = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const QRgb c = Px(image, x, y);
            const bool reddish = qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100;
            // The reference point is the top of the text, so ink is expected from y = 50 down for
            // about one em. Two rows of slack above allow for smoothing, and red pixels elsewhere
            // count as misplaced.
            if (reddish && y >= 48 && y < 95)
                ++red;
            else if (reddish)
                ++outside;
        }
    EXPECT_GT(red, 200);
    EXPECT_EQ(outside, 0);
}

TEST(WmfPlayer, MetafilePictBitsBecomeAPlaceableWmf)
{
    TWmfBuilder b;
    b.Window(0, 0, 200, 100).Pen(5, 0, 0).Select(0).Brush(0, CrRed).Select(1).Rectangle(0, 0, 100, 100);
    const TByteBuffer bits = b.Bits();
    // Mapping mode 1, MM_TEXT, gives no physical size and is refused here. Mode 8, MM_ANISOTROPIC,
    // is accepted with its extents in hundredths of a millimetre: 5080 is two inches, or 192
    // pixels.
    EXPECT_THROW(TWinMetafile::FromWindowsMetafileBits(bits, 1, 2540, 1270), EMetafileError);
    const TWinMetafile mf = TWinMetafile::FromWindowsMetafileBits(bits, 8, 5080, 2540);
    EXPECT_EQ(mf.Width(), 192);
    EXPECT_EQ(mf.Height(), 96);
    const TWinMetafile again = TWinMetafile::FromBytes(mf.SavedBytes());
    EXPECT_EQ(again.MMWidth(), 5080);
    // The second metafile was read back from the saved bytes, so size and drawing must survive the
    // placeable header made for them.
    for (const TWinMetafile* m : {&mf, &again}) {
        const QImage image = Render(*m, 200, 100);
        EXPECT_EQ(Px(image, 50, 50), Red);
        EXPECT_EQ(Px(image, 150, 50), White);
    }
}

// --- EMF playing ------------------------------------------------------------------------------

TEST(EmfPlayer, ObjectsAndStockObjects)
{
    TEmfBuilder b;
    // EMF objects get the handle named in their record, from 1 upwards. The flag selects built-in
    // objects instead: 8 is the null pen, and 4 below is the black brush.
    b.Brush(1, 0, CrGreen).Select(1).Select(emf::StockObjectFlag | 8).Rectangle(0, 0, 50, 100);
    b.Select(emf::StockObjectFlag | 4).Rectangle(50, 0, 100, 100);
    const QImage image = Render(Emf(b));
    EXPECT_EQ(Px(image, 25, 50), Green);
    EXPECT_EQ(Px(image, 75, 50), Black);
}

TEST(EmfPlayer, MappingModes)
{
    // setup adds mapping records and one rectangle. Brush and pen are already selected by then, so
    // inside has to come out red and outside white.
    struct Row {
        const char* why;
        std::function<void(TEmfBuilder&)> setup;
        QPoint inside, outside;
    };
    const Row rows[] = {
        {"anisotropic: logical 0..1000 onto 0..100", [](TEmfBuilder& b) {
             // Ten logical units make one pixel, so the 500-unit square covers pixels 0 to 50.
             b.Rec(emf::EMR_SETMAPMODE, {8}).Rec(emf::EMR_SETWINDOWEXTEX, {1000, 1000}).Rec(emf::EMR_SETVIEWPORTEXTEX, {100, 100});
             b.Rectangle(0, 0, 500, 500);
         }, {25, 25}, {75, 75}},
        {"window origin moves the picture", [](TEmfBuilder& b) {
             // Logical -50 falls on pixel 0, so the square from 0 to 40 appears at 50 to 90.
             b.Rec(emf::EMR_SETWINDOWORGEX, {-50, -50});
             b.Rectangle(0, 0, 40, 40);
         }, {70, 70}, {20, 20}},
        {"LOMETRIC: y runs up from the viewport origin", [](TEmfBuilder& b) {
             // Units are tenths of a millimetre with y growing upwards. From the viewport origin
             // at row 100 the square takes up rows 50 to 100, the lower half of the picture.
             b.Rec(emf::EMR_SETMAPMODE, {2}).Rec(emf::EMR_SETVIEWPORTORGEX, {0, 100});
             b.Rectangle(0, 0, 132, 132); // 13.2 mm: 50 pixels at 96 dpi
         }, {25, 75}, {25, 25}},
        {"world transform translates", [](TEmfBuilder& b) {
             TByteBuffer x;
             for (float f : {1.f, 0.f, 0.f, 1.f, 50.f, 0.f})
                 PutF32(x, f);
             // Mode 4 sets the matrix written before it, with no scaling and a shift of 50 to the
             // right.
             PutU32(x, 4);
             b.Raw(emf::EMR_MODIFYWORLDTRANSFORM, x);
             b.Rectangle(0, 0, 40, 40);
         }, {70, 20}, {20, 20}},
    };
    for (const Row& row : rows) {
        TEmfBuilder b;
        b.Brush(1, 0, CrRed).Select(1).Select(emf::StockObjectFlag | 8);
        row.setup(b);
        const QImage image = Render(Emf(b));
        EXPECT_EQ(Px(image, row.inside.x(), row.inside.y()), Red) << row.why;
        EXPECT_EQ(Px(image, row.outside.x(), row.outside.y()), White) << row.why;
    }
}

TEST(EmfPlayer, PathsFillAndClip)
{
    TEmfBuilder b;
    b.Brush(1, 0, CrBlue).Select(1).Select(emf::StockObjectFlag | 8);
    // The path is the triangle below x + y = 100. It is used as a clip with mode 5, RGN_COPY, so
    // the full-size rectangle shows at (20, 20) but not at (80, 80).
    b.Rec(emf::EMR_BEGINPATH, {}).Rec(emf::EMR_MOVETOEX, {0, 0}).Rec(emf::EMR_LINETO, {100, 0});
    b.Rec(emf::EMR_LINETO, {0, 100}).Rec(emf::EMR_CLOSEFIGURE, {}).Rec(emf::EMR_ENDPATH, {});
    b.Rec(emf::EMR_SELECTCLIPPATH, {5});
    b.Rectangle(0, 0, 100, 100);
    const QImage image = Render(Emf(b));
    EXPECT_EQ(Px(image, 20, 20), Blue);
    EXPECT_EQ(Px(image, 80, 80), White);
    // A region clip replaced by "no clip" paints everywhere again.
    b.Rec(emf::EMR_EXTSELECTCLIPRGN, {0, 5}).Rectangle(0, 0, 100, 100);
    EXPECT_EQ(Px(Render(Emf(b)), 80, 80), Blue);
}

TEST(EmfPlayer, RegionClipFromRectangles)
{
    TByteBuffer rgn;
    PutU32(rgn, 0);  // size of region data, patched below
    PutU32(rgn, 5);  // RGN_COPY
    for (uint32_t v : {32u, 1u, 2u, 32u, 0u, 0u, 100u, 100u})
        PutU32(rgn, v);
    for (int v : {0, 0, 30, 30, 70, 70, 100, 100})
        PutI32(rgn, v);
    // The size counts the region header and rectangles but not the two fields in front: 32 + 2 *
    // 16 = 64 bytes. It can be filled in only once everything is written.
    SetU32(rgn, 0, uint32_t(rgn.size() - 8));
    TEmfBuilder b;
    b.Brush(1, 0, CrRed).Select(1).Raw(emf::EMR_EXTSELECTCLIPRGN, rgn).Rectangle(0, 0, 100, 100);
    const QImage image = Render(Emf(b));
    EXPECT_EQ(Px(image, 15, 15), Red);
    EXPECT_EQ(Px(image, 85, 85), Red);
    EXPECT_EQ(Px(image, 50, 50), White);
}

TEST(EmfPlayer, MaskAndImageBlitsComposeOnARasterDevice)
{
    // SRCAND with a mask (black square on white), then SRCPAINT with the image (red on
    // black): red inside, background kept outside.
    QImage mask(10, 10, QImage::Format_RGB32), picture(10, 10, QImage::Format_RGB32);
    mask.fill(Qt::white);
    picture.fill(Qt::black);
    for (int y = 3; y < 7; ++y)
        for (int x = 3; x < 7; ++x) {
            mask.setPixel(x, y, qRgb(0, 0, 0));
            picture.setPixel(x, y, qRgb(255, 0, 0));
        }
    // Adds one STRETCHDIBITS record that blows a 10 x 10 picture up to 100 x 100. Offsets count
    // from the start of the record, whose fixed part is 8 + 18 * 4 = 80 bytes, so the bitmap
    // header starts at 80 and the bits right behind it.
    auto stretch = [](TEmfBuilder& b, const QImage& img, uint32_t ropCode) {
        const TDibParts dib = ImageToDib(img, false);
        TByteBuffer p;
        for (int v : {0, 0, 99, 99, 0, 0, 0, 0, 10, 10})
            PutI32(p, v);
        PutU32(p, 80);
        PutU32(p, uint32_t(dib.Info.size()));
        PutU32(p, uint32_t(80 + dib.Info.size()));
        PutU32(p, uint32_t(dib.Bits.size()));
        PutU32(p, 0);
        PutU32(p, ropCode);
        PutI32(p, 100);
        PutI32(p, 100);
        p.insert(p.end(), dib.Info.begin(), dib.Info.end());
        p.insert(p.end(), dib.Bits.begin(), dib.Bits.end());
        b.Raw(emf::EMR_STRETCHDIBITS, p);
    };
    TEmfBuilder b;
    b.Rec(emf::EMR_SETSTRETCHBLTMODE, {3});
    // The order matters. The mask first turns the square black, and OR-ing red into black gives
    // red. The other way round, red would merge with the blue background and then be wiped to
    // black by the mask.
    stretch(b, mask, rop::SRCAND);
    stretch(b, picture, rop::SRCPAINT);
    QImage image(100, 100, QImage::Format_RGB32);
    // Render always starts from white, so this test plays onto an image of its own, where blue
    // shows whether the background is kept.
    image.fill(qRgb(0, 0, 255));
    {
        QPainter p(&image);
        PlayMetafile(p, Emf(b), QRectF(0, 0, 100, 100));
    }
    EXPECT_EQ(Px(image, 50, 50), Red);
    EXPECT_EQ(Px(image, 10, 10), Blue);
}

TEST(EmfPlayer, AlphaBlendWithSourceAlphaComposesEachPixel)
{
    // A 2 x 1 BI_BITFIELDS DIB of 32 bits with its masks after the 40-byte header and no alpha
    // mask: an opaque red pixel and a transparent one (premultiplied, as AlphaBlend takes them).
    TByteBuffer info;
    // The bit count 32 shares a field with the plane count 1, and compression 3 is BI_BITFIELDS.
    // The last three values are the red, green and blue masks, which make the block 52 bytes long.
    for (uint32_t v : {40u, 2u, 1u, 1u | (32u << 16), 3u, 8u, 0u, 0u, 0u, 0u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu})
        PutU32(info, v);
    TByteBuffer bits;
    for (uint32_t v : {0xFFFF0000u, 0x00000000u})
        PutU32(bits, v);
    struct TRow {
        uint32_t BlendFunction; // op, flags, constant alpha, alpha format
        QRgb Left, Right;
        const char* Why;
    };
    // Read from the low byte up: operation 0, flags 0, constant alpha 0xFF, then the alpha format.
    // Format 1 makes the zero pixel transparent. With format 0 the same pixel is plain black at
    // full opacity.
    const TRow rows[] = {
        {0x01FF0000, Red, White, "per-pixel alpha: the transparent pixel leaves the background"},
        {0x00FF0000, Red, Black, "constant alpha only: the fourth byte is not alpha"},
    };
    for (const TRow& row : rows) {
        TByteBuffer p;
        for (int v : {0, 0, 99, 99, 0, 0, 100, 100})
            PutI32(p, v); // bounds, destination
        PutU32(p, row.BlendFunction);
        PutI32(p, 0);
        PutI32(p, 0); // source position
        for (float f : {1.f, 0.f, 0.f, 1.f, 0.f, 0.f})
            PutF32(p, f);
        PutU32(p, 0); // background colour
        PutU32(p, 0); // DIB_RGB_COLORS
        // The fixed part of this record is 8 + 25 * 4 = 108 bytes. The bitmap header starts there
        // and the bits 52 bytes later, at 160.
        PutU32(p, 108);
        PutU32(p, uint32_t(info.size()));
        PutU32(p, uint32_t(108 + info.size()));
        PutU32(p, uint32_t(bits.size()));
        PutI32(p, 2);
        PutI32(p, 1); // source size
        p.insert(p.end(), info.begin(), info.end());
        p.insert(p.end(), bits.begin(), bits.end());
        TEmfBuilder b;
        b.Raw(emf::EMR_ALPHABLEND, p);
        const QImage image = Render(Emf(b));
        EXPECT_EQ(Px(image, 25, 50), row.Left) << row.Why;
        EXPECT_EQ(Px(image, 75, 50), row.Right) << row.Why;
    }
}

// --- writing ----------------------------------------------------------------------------------

void PaintScene(QPainter& p)
{
    // One painting used for both the recording and the direct image, so the two can differ only
    // through recording and playing. It goes through solid and gradient fills, outlines, an image,
    // a clip and a hatch pattern.
    p.fillRect(QRect(10, 10, 60, 40), Qt::red);
    p.setPen(QPen(Qt::blue, 4));
    p.setBrush(Qt::green);
    p.drawEllipse(QRectF(80, 20, 80, 60));
    p.setPen(QPen(Qt::black, 0));
    p.drawLine(10, 100, 190, 100);
    QLinearGradient g(0, 110, 200, 110);
    g.setColorAt(0, Qt::yellow);
    g.setColorAt(1, Qt::magenta);
    p.fillRect(QRect(10, 110, 180, 30), g);
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::cyan);
    p.drawImage(QRect(150, 150, 40, 40), img);
    // Save and restore keep the clip to this single fill; otherwise the pattern rectangle drawn
    // afterwards would be cut off as well.
    p.save();
    p.setClipRect(QRect(20, 150, 30, 30));
    p.fillRect(QRect(0, 140, 100, 60), Qt::darkGreen);
    p.restore();
    p.setBrush(QBrush(Qt::red, Qt::CrossPattern));
    p.setPen(Qt::NoPen);
    p.drawRect(QRect(60, 150, 40, 40));
}

TEST(EmfWriter, RecordedPicturePlaysBackAsPainted)
{
    TEmfPaintDevice device(200, 200, 96, 96);
    {
        // The inner block ends the painter, and with it the recording, before the metafile is
        // taken from the device.
        QPainter p(&device);
        PaintScene(p);
    }
    const TWinMetafile mf = device.Metafile();
    EXPECT_TRUE(mf.Enhanced());
    EXPECT_EQ(mf.Width(), 200);
    EXPECT_EQ(mf.Height(), 200);

    QImage direct(200, 200, QImage::Format_RGB32);
    direct.fill(Qt::white);
    {
        QPainter p(&direct);
        PaintScene(p);
    }
    const QImage played = Render(mf, 200, 200);
    int same = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb a = direct.pixel(x, y), b = played.pixel(x, y);
            // Smoothed edges may differ slightly, so a pixel counts as equal when each channel is
            // within 40, and 98 percent, or 39,200 of 40,000, must be exceeded.
            same += std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
                    std::abs(qBlue(a) - qBlue(b)) < 40;
        }
    EXPECT_GT(same, 200 * 200 * 98 / 100);
    EXPECT_EQ(Px(played, 40, 30), Red);
    EXPECT_EQ(Px(played, 120, 50), Green);
    EXPECT_EQ(Px(played, 170, 170), 0x00FFFF);
    // Compared with the direct image because the clipped fill is dark green, which is none of the
    // constants. The next point lies inside the filled rectangle but outside its clip.
    EXPECT_EQ(Px(played, 35, 165), Px(direct, 35, 165)); // inside the clip
    EXPECT_EQ(Px(played, 10, 190), White);              // outside it
}

TEST(EmfWriter, TextArrivesAsItsOutlines)
{
    // Drawn once into the metafile and once directly, with the same substituted face and a pixel
    // size that does not depend on the resolution of the device.
    auto paint = [](QPainter& p) {
        QFont font(SubstituteFontFace(Sjis("ＭＳ ゴシック")));
        font.setPixelSize(40);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(10, 60), QString::fromUtf8("AB漢字"));
    };
    TEmfPaintDevice device(200, 100);
    {
        QPainter p(&device);
        paint(p);
    }
    QImage direct(200, 100, QImage::Format_RGB32);
    direct.fill(Qt::white);
    {
        QPainter p(&direct);
        paint(p);
    }
    const QImage played = Render(device.Metafile(), 200, 100);
    int inkDirect = 0, inkPlayed = 0, both = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool a = qGray(direct.pixel(x, y)) < 128, b = qGray(played.pixel(x, y)) < 128;
            inkDirect += a;
            inkPlayed += b;
            both += a && b;
        }
    // Demands enough ink for the ratios to mean something. With 1,000 dark pixels drawn directly,
    // more than 900 must be dark in both pictures and the played one must have fewer than 1,100,
    // so neither missing nor fattened glyphs pass.
    EXPECT_GT(inkDirect, 300);
    EXPECT_GT(both, inkDirect * 9 / 10);
    EXPECT_LT(inkPlayed, inkDirect * 11 / 10);
}

TEST(EmfWriter, SavedFileReadsBackByteForByte)
{
    TEmfPaintDevice device(50, 40, 300, 300);
    {
        QPainter p(&device);
        p.fillRect(QRect(0, 0, 25, 40), Qt::blue);
    }
    QTemporaryDir dir;
    const AnsiString path = QStringToSjis(dir.filePath("face.emf"));
    device.SaveToFile(path);
    // Declared after dir and therefore destroyed before it, so the file is closed when the
    // temporary directory is removed.
    TFileStream file(path, TFileMode::fmOpenRead);
    TWinMetafile mf;
    mf.LoadFromStream(file);
    EXPECT_EQ(mf.SavedBytes(), device.Bytes());
    // 50 / 300 inch is 4.233 mm, 423 in hundredths of a millimetre. A device that ignored its
    // resolution and used 96 dpi would give about 1,323.
    EXPECT_EQ(mf.MMWidth(), 423); // 50 pixels at 300 dpi
    const QImage image = Render(mf, 50, 40);
    EXPECT_EQ(Px(image, 10, 20), Blue);
    EXPECT_EQ(Px(image, 40, 20), White);
}

TEST(EmfWriter, CanvasDrawingGoesToTheMetafile)
{
    TEmfPaintDevice device(100, 100);
    {
        // The canvas lives only in this block, so its painting is finished before the metafile is
        // read.
        TCanvas canvas(&device);
        canvas.Brush.Color = clRed;
        canvas.Pen.Style = psClear;
        canvas.Rectangle(10, 10, 60, 60);
    }
    const QImage image = Render(device.Metafile());
    EXPECT_EQ(Px(image, 30, 30), Red);
    EXPECT_EQ(Px(image, 80, 80), White);
}

// --- rewriting --------------------------------------------------------------------------------

TMetafileRecolor GreenSilhouette()
{
    // Recolouring rules that turn a picture into a flat green shape: every created pen becomes a
    // null pen and every created brush solid green. The stock black pen is exchanged for the null
    // one, and other stock objects, such as the hollow brush, pass unchanged.
    TMetafileRecolor r;
    r.Pen = [](TMetafileLogPen& pen) {
        pen.Style = 5;
        pen.Width = 0;
    };
    r.Brush = [](TMetafileLogBrush& brush) {
        brush.Style = 0;
        brush.Color = CrGreen;
        brush.Hatch = 0;
    };
    r.StockObject = [](uint32_t index) { return index == StockBlackPen ? StockNullPen : index; };
    // Shapes drawn before anything is selected have no creation record that the hooks could
    // change, so their pen and brush are given here.
    r.InitialPen = TMetafileLogPen{5, 0, 0};
    r.InitialBrush = TMetafileLogBrush{0, CrGreen, 0};
    return r;
}

TEST(MetafileRewrite, EmfPensVanishAndBrushesTakeTheNewColour)
{
    TEmfBuilder b;
    // Handle 0 belongs to the metafile itself, so three handles cover just the brush and the pen.
    // The table has no entry to spare for the default objects that the rewriting brings in.
    b.Handles = 3;
    b.Rectangle(0, 0, 30, 30); // default pen and brush
    b.Brush(1, 0, CrRed).Select(1).Pen(2, 0, 6, CrBlue).Select(2).Rectangle(40, 40, 90, 90);
    // Stock object 7 is the black pen and 5 the hollow brush, so in the source this rectangle is
    // an outline only.
    b.Select(emf::StockObjectFlag | 7).Select(emf::StockObjectFlag | 5).Rectangle(0, 60, 30, 90);
    const TWinMetafile source = Emf(b);
    const QImage before = Render(source);
    // Makes sure the source really has a blue outline at this point; otherwise finding green there
    // afterwards would prove nothing.
    ASSERT_EQ(Px(before, 65, 65), Red);
    ASSERT_EQ(Px(before, 40, 65), Blue);

    const TWinMetafile out = RewriteMetafile(source, GreenSilhouette());
    EXPECT_TRUE(out.Enhanced());
    EXPECT_EQ(out.Width(), source.Width());
    const QImage image = Render(out);
    EXPECT_EQ(Px(image, 65, 65), Green);
    EXPECT_EQ(Px(image, 40, 65), Green); // the outline is gone, the fill reaches the edge
    EXPECT_EQ(Px(image, 15, 15), Green); // drawn with the default objects
    EXPECT_EQ(CountColor(image, Blue), 0);
    EXPECT_EQ(CountColor(image, Black), 0);
    EXPECT_EQ(Px(image, 15, 75), White); // hollow stock brush, stock black pen made null
}

TEST(MetafileRewrite, WmfKeepsItsObjectSlotsAfterInjectedDefaults)
{
    // Brushes keep their colours here, so a selection of the wrong slot shows.
    TMetafileRecolor recolor = GreenSilhouette();
    // Replaces only the brush hook. The initial brush stays green, which tells the injected
    // default apart from the blue and red brushes of the file.
    recolor.Brush = [](TMetafileLogBrush& brush) {
        brush.Style = 0;
        brush.Hatch = 0;
    };
    TWmfBuilder b;
    b.Rectangle(0, 0, 30, 30);
    // Hatched red is in slot 0 and blue in slot 1, and they are selected in reverse order. If the
    // injected objects shifted the slots without the selections following, the colours would be
    // exchanged or wrong.
    b.Brush(2, CrRed, 4).Brush(0, CrBlue).Select(1).Rectangle(40, 40, 90, 90).Select(0).Rectangle(0, 60, 30, 90);
    // The pen takes slot 2, then deleting slot 0 makes room for green. The rewritten file has to
    // reuse the freed slot just as the source does.
    b.Pen(0, 3, 0).Select(2).Rec(wmf::META_DELETEOBJECT, {0}).Brush(0, CrGreen).Select(0).Rectangle(60, 0, 90, 30);
    const TWinMetafile out = RewriteMetafile(Wmf(b), recolor);
    EXPECT_FALSE(out.Enhanced());
    // The table grows by the injected pen and brush, from 8 entries to 10, so the file's own
    // objects all still fit.
    EXPECT_EQ(out.WmfHeader().Objects, b.Objects + 2);
    const QImage image = Render(out);
    EXPECT_EQ(Px(image, 15, 15), Green); // the injected default brush
    EXPECT_EQ(Px(image, 65, 65), Blue);
    EXPECT_EQ(Px(image, 15, 75), Red);   // hatched made solid
    EXPECT_EQ(Px(image, 75, 15), Green); // a freed slot is used again
    EXPECT_EQ(CountColor(image, Black), 0);
}

TEST(MetafileRewrite, SilhouetteFollowsTheFillStyle)
{
    // A shape with its own pen and brush, one drawn with stock objects and one with defaults.
    TEmfBuilder b;
    b.Handles = 3;
    b.Rectangle(5, 5, 30, 30);
    b.Brush(1, 0, CrBlue).Select(1).Pen(2, 0, 6, CrGreen).Select(2).Rectangle(40, 40, 90, 90);
    // Stock 7 is the black pen and 4 the black brush, so black in the result would mean that a
    // stock object was not replaced.
    b.Select(emf::StockObjectFlag | 7).Select(emf::StockObjectFlag | 4).Rectangle(5, 60, 30, 90);
    const TWinMetafile source = Emf(b);
    struct Row {
        const char* why;
        int style;
        bool paints, gaps;
    };
    // Style 0 must leave no white inside the shapes, 1 must leave nothing but white, and 6 must
    // show both the fill colour and white between the hatch lines.
    const Row rows[] = {
        {"solid fill paints every area in the fill colour", 0, true, false},
        {"clear fill draws nothing at all", 1, false, false},
        {"cross hatch paints the areas hatched", 6, true, true},
    };
    for (const Row& row : rows) {
        const QImage image = Render(RewriteMetafile(source, SilhouetteRecolor(CrRed, row.style)));
        EXPECT_EQ(CountColor(image, Black) + CountColor(image, Green) + CountColor(image, Blue), 0) << row.why;
        int white = 0;
        // Each area lies two or three pixels inside its shape, so edges are not counted. For
        // example, the first covers 8 to 27 of a rectangle from 5 to 30.
        for (const QRect& area : {QRect(8, 8, 20, 20), QRect(42, 42, 46, 46), QRect(8, 62, 20, 26)}) {
            int inArea = 0, whiteInArea = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    inArea += Px(image, x, y) == Red;
                    whiteInArea += Px(image, x, y) == White;
                }
            // Checked for each shape on its own, so one shape that failed to paint cannot hide
            // behind the others. White is only added up over all three.
            EXPECT_EQ(inArea > 0, row.paints) << row.why;
            white += whiteInArea;
        }
        EXPECT_EQ(white > 0, row.gaps || !row.paints) << row.why;
        EXPECT_EQ(Px(image, 35, 35), White) << row.why; // between the shapes
    }
}

// --- graphic ----------------------------------------------------------------------------------

TEST(MetafileGraphic, DrawsOnACanvasInsideItsClip)
{
    TWmfBuilder b;
    b.Pen(5, 0, 0).Select(0).Brush(0, CrRed).Select(1).Rectangle(0, 0, 100, 100);
    TMetafile graphic(Wmf(b));
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas canvas(&image);
        // The metafile is drawn over the full 100 x 100 pixels, so only this clip, set on the
        // canvas beforehand, can keep the right half white.
        canvas.IntersectClipRect(TRect{0, 0, 50, 100});
        graphic.Draw(canvas, TRect{0, 0, 100, 100});
    }
    EXPECT_EQ(Px(image, 25, 50), Red);
    EXPECT_EQ(Px(image, 75, 50), White);
}

TEST(MetafileGraphic, AssignSharesThePictureAndBadBytesRaiseTheGraphicError)
{
    TMetafile a(TWinMetafile::FromBytes(TEmfBuilder().File(20, 10)));
    TMetafile b;
    int changes = 0;
    b.OnChange = [&](TGraphic&) { ++changes; };
    // Assigning has to share the picture instead of loading it again, and to report the change
    // exactly once.
    b.Assign(a);
    EXPECT_TRUE(b.Picture().SameImage(a.Picture()));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.GetWidth(), 20);
    // Starts with 1, as both a WMF and an EMF header do, but eight bytes are too few for either.
    TMemoryStream junk(TByteBuffer{1, 0, 0, 0, 9, 9, 9, 9});
    // The graphic class raises EInvalidGraphic where TWinMetafile raises EMetafileError. The width
    // checked next shows that the earlier picture is still in place after the failed load.
    EXPECT_THROW(b.LoadFromStream(junk), EInvalidGraphic);
    EXPECT_EQ(b.GetWidth(), 20);
    // Here bad bytes are reported through a false result and not by an exception.
    EXPECT_FALSE(TMetafile::FromWinMetaFileBits(junk.Memory(), 8, 100, 100));
}

} // namespace
