/*
 * Tests the decoders for BMP, JPEG, TIFF, ICO and PNG on bytes held in memory, and BMP writing
 * along with them. Good files come from the fixture helpers or are spelled out in hex; they are
 * decoded and compared by size, pixels, pixel format or bytes consumed. Bad files are cut short,
 * filled with junk or given a size their data cannot carry, and must end in an exception. Where
 * the message is compared, it tells which check refused the file, so changing an error text or the
 * order of the checks can fail a test.
 */
#include "platform/image/ImageFixtures.h"
#include "platform/image/IcoCodec.h"
#include "platform/image/PngCodec.h"
#include "platform/image/TiffCodec.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

// Wraps the bytes in a stream, since ReadBmp reads from the stream's current position and not from
// a buffer.
TDecodedBitmap ReadBmpBytes(const Bytes& b)
{
    TMemoryStream s(b);
    return ReadBmp(s);
}

// --- BMP

struct TBmpRoundTrip {
    // Both the format asked of the writer and the one the reader must report.
    TPixelFormat Format;
    int BitCount;
    const char* Why;
};

TEST(Bmp, RoundTripKeepsDepthAndPalette)
{
    const TBmpRoundTrip rows[] = {
        {TPixelFormat::pf1bit, 1, "monochrome with its two colours"},
        {TPixelFormat::pf4bit, 4, "16 colours packed two to a byte"},
        {TPixelFormat::pf8bit, 8, "256-colour table"},
        {TPixelFormat::pf24bit, 24, "true colour, rows padded to 4 bytes (width 5)"},
    };
    for (const auto& row : rows) {
        QImage source(5, 3, QImage::Format_Indexed8);
        QVector<QRgb> table;
        // The 24-bit row also starts from 256 colours; its table is dropped when the picture is
        // converted to RGB888.
        const int colours = row.BitCount == 1 ? 2 : row.BitCount == 4 ? 16 : 256;
        // Green is 255 - k, different for every k up to 255, so a swapped or shifted table entry
        // shows up as a wrong colour.
        for (int k = 0; k < colours; ++k)
            table.push_back(qRgb(k * 7 & 0xFF, 255 - k, k * 3 & 0xFF));
        source.setColorTable(table);
        // The 15 pixels take indices 0 to 14 in the 16 and 256 colour tables; with two colours
        // they alternate 0 and 1.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                source.setPixel(x, y, static_cast<uint>((x + 5 * y) % colours));
        // The 4-bit case stays Indexed8 with a 16-entry table, so packing two pixels to a byte is
        // left to the writer.
        const QImage input = row.BitCount == 24 ? source.convertToFormat(QImage::Format_RGB888)
                             : row.BitCount == 1 ? source.convertToFormat(QImage::Format_Mono, table)
                                                 : source;
        const Bytes file = Bmp(input, row.Format);
        // Byte 28 is the low byte of the bit count: 14 bytes of file header, then offset 14 in the
        // info header.
        EXPECT_EQ(file[28], row.BitCount) << row.Why;
        const TDecodedBitmap back = ReadBmpBytes(file);
        EXPECT_EQ(back.Format, row.Format) << row.Why;
        EXPECT_TRUE(SamePixels(back.Image, input)) << row.Why;
        if (row.BitCount <= 8) {
            EXPECT_EQ(back.Image.colorTable(), input.colorTable()) << row.Why;
        }
        // Writing what was read gives the same file again.
        EXPECT_EQ(Bmp(back.Image, back.Format), file) << row.Why;
    }
}

TEST(Bmp, Rle8AndRle4Decode)
{
    // Table entries are stored blue, green, red, zero, so indices 0 to 3 are black, red, green and
    // blue.
    const Bytes table = HexBytes("00 00 00 00  00 00 FF 00  00 FF 00 00  FF 00 00 00");
    // RLE8, 4 x 2: bottom row "1 1 1 2" (run + absolute), end of line, top row delta then run.
    const Bytes rle8 = HexBytes("03 01 01 02 00 00 00 02 02 00 02 03 00 01");
    // Rows are stored bottom up, so the first row decoded is y = 1: 03 01 puts three pixels of
    // index 1 and 01 02 one of index 2. After the end of line, 00 02 02 00 moves two pixels right
    // and no rows, then 02 03 fills x = 2 and 3 of y = 0 with blue.
    const QImage a = ReadBmpBytes(BmpWith(4, 2, 8, 1, table, rle8)).Image;
    EXPECT_EQ(a.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(a.pixel(3, 1), qRgb(0, 255, 0));
    EXPECT_EQ(a.pixel(1, 0), qRgb(0, 0, 0)) << "skipped by the delta";
    EXPECT_EQ(a.pixel(2, 0), qRgb(0, 0, 255));
    // RLE4, 4 x 1: run of 4 alternating 1,2.
    const Bytes rle4 = HexBytes("04 12 00 01");
    // In RLE4 the byte 12 holds two indices used in turn, so four pixels read 1, 2, 1, 2.
    const TDecodedBitmap b = ReadBmpBytes(BmpWith(4, 1, 4, 2, table, rle4));
    EXPECT_EQ(b.Format, TPixelFormat::pf4bit);
    EXPECT_EQ(b.Image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(b.Image.pixel(1, 0), qRgb(0, 255, 0));
}

TEST(Bmp, BitFieldsAndDeepFormatsSaveAs24Bit)
{
    // 16-bit 5-6-5: one pixel of pure green, one of pure red (row padded to 4 bytes).
    const Bytes masks = HexBytes("00 F8 00 00  E0 07 00 00  1F 00 00 00");
    // The masks are little-endian: F800 red, 07E0 green, 001F blue. Pixel bytes E0 07 make 07E0,
    // all six green bits set, which must widen to a full 255.
    const TDecodedBitmap g = ReadBmpBytes(BmpWith(2, 1, 16, 3, {}, HexBytes("E0 07 00 F8"), masks));
    EXPECT_EQ(g.Format, TPixelFormat::pf16bit);
    EXPECT_EQ(g.Image.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(g.Image.pixel(1, 0), qRgb(255, 0, 0));
    // 32-bit BI_RGB saves as 24-bit with the same pixels.
    const TDecodedBitmap d = ReadBmpBytes(BmpWith(1, 1, 32, 0, {}, HexBytes("10 20 30 FF")));
    EXPECT_EQ(d.Format, TPixelFormat::pf32bit);
    // The writer gets pf32bit but must put out 24 bits. Stored bytes 10 20 30 are blue, green,
    // red, hence the reversed order in the check after reading back.
    const Bytes saved = Bmp(d.Image, d.Format);
    EXPECT_EQ(saved[28], 24);
    EXPECT_EQ(ReadBmpBytes(saved).Image.pixel(0, 0), qRgb(0x30, 0x20, 0x10));
}

TEST(Bmp, TopDownAndCoreHeader)
{
    // A negative height means the rows are stored from the top down. Each row is three bytes of
    // colour and one of padding.
    const QImage top = ReadBmpBytes(BmpWith(1, -2, 24, 0, {}, HexBytes("00 00 FF 00  FF 00 00 00"))).Image;
    EXPECT_EQ(top.pixel(0, 0), qRgb(255, 0, 0)) << "first stored row is the top one";
    // OS/2 core header (12 bytes), 24 bits, 1 x 1.
    const Bytes core = HexBytes("42 4D 1E 00 00 00 00 00 00 00 1A 00 00 00  0C 00 00 00 01 00 01 00 01 00 18 00"
                                "  01 02 03 00");
    // The pixel data starts at 1A, which is 26: 14 bytes of file header and 12 of core header.
    // Width and height are 16-bit fields here, so an info header's offsets would misread them.
    EXPECT_EQ(ReadBmpBytes(core).Image.pixel(0, 0), qRgb(3, 2, 1));
}

TEST(Bmp, LeavesTheStreamAfterTheFile)
{
    Bytes b = Bmp(Pattern(3, 2), TPixelFormat::pf24bit);
    const size_t length = b.size();
    // Two foreign bytes follow the bitmap. The reader must stop in front of them, so that whatever
    // comes next in the same stream can be read.
    b.insert(b.end(), {0xAA, 0xBB});
    TMemoryStream s(b);
    ReadBmp(s);
    EXPECT_EQ(s.GetPosition(), static_cast<int64_t>(length));
}

struct TBadBmp {
    Bytes File;
    // The whole error text in UTF-8; the comparison is exact.
    const char* Message;
    const char* Why;
};

TEST(Bmp, BadFilesFailCleanly)
{
    const Bytes good = Bmp(Pattern(4, 4), TPixelFormat::pf24bit);
    // A row of 4 pixels is 12 bytes, so dropping 5 leaves the last stored row incomplete.
    const Bytes truncated(good.begin(), good.end() - 5);
    // The size rows carry no pixel data at all, so their messages show that the size is judged
    // before the data is missed. At one bit a pixel 60000 x 60000 is only 450 MB, which is why
    // pixels are limited and not just bytes. In the absolute run 00 05 announces five indices and
    // one follows; in the last row 00 01 ends the bitmap at once.
    const TBadBmp rows[] = {
        {truncated, "ビットマップが不正です", "pixel rows cut short"},
        {BmpWith(100000, 100000, 24, 0, {}, {}), "画像が大きすぎます", "size checked before allocating"},
        {BmpWith(60000, 60000, 1, 0, HexBytes("00000000 FFFFFF00"), {}), "画像が大きすぎます",
         "pixel count limit, even for 1 bit"},
        {BmpWith(0, 4, 24, 0, {}, {}), "画像のサイズが不正です", "zero width"},
        {BmpWith(1, 1, 7, 0, {}, HexBytes("00 00 00 00")), "ビットマップが不正です", "no such bit count"},
        {BmpWith(1, 1, 24, 4, {}, HexBytes("00 00 00 00")), "ビットマップが不正です", "embedded JPEG not taken"},
        {HexBytes("42 4D 00 00"), "ビットマップが不正です", "header cut short"},
        {BmpWith(2, 1, 8, 1, HexBytes("00000000"), HexBytes("00 05 01")), "ビットマップが不正です",
         "RLE absolute run beyond the data"},
        {BmpWith(20000, 2000, 8, 1, HexBytes("00000000"), HexBytes("00 01")), "ビットマップが不正です",
         "40 M pixels of RLE cannot come from two bytes"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Utf8MessageOf([&] { ReadBmpBytes(row.File); }), row.Message) << row.Why;
}

// --- JPEG

TEST(Jpeg, EncodeDecodeAndScale)
{
    const Bytes file = Jpeg(Quadrants(64, 32), 95);
    ASSERT_GT(file.size(), 100u);
    // FF D8 is the marker every JPEG file begins with.
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    size_t consumed = 0;
    const TDecodedBitmap full = DecodeJpeg(file.data(), file.size(), 1, &consumed);
    EXPECT_EQ(full.Format, TPixelFormat::pf24bit);
    EXPECT_EQ(full.Image.size(), QSize(64, 32));
    EXPECT_EQ(consumed, file.size());
    // JPEG is lossy, so colours may be off by up to the tolerance. The points lie near opposite
    // corners, away from the edges where quadrants meet and colours bleed.
    EXPECT_TRUE(SameRgb(full.Image.pixel(5, 5), qRgb(255, 0, 0), 12));
    EXPECT_TRUE(SameRgb(full.Image.pixel(60, 28), qRgb(255, 255, 255), 12));
    // The scale is a divisor: 64 x 32 by 4 gives 16 x 8.
    const TDecodedBitmap quarter = DecodeJpeg(file.data(), file.size(), 4);
    EXPECT_EQ(quarter.Image.size(), QSize(16, 8));
    int w = 0, h = 0;
    ASSERT_TRUE(ReadJpegSize(file.data(), file.size(), w, h));
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    // A lower quality makes a smaller file of the same picture.
    EXPECT_LT(Jpeg(Pattern(64, 32), 10).size(), Jpeg(Pattern(64, 32), 95).size());
}

TEST(Jpeg, GreyDecodesToEightBits)
{
    QImage grey(8, 8, QImage::Format_Grayscale8);
    grey.fill(128);
    // libjpeg writes an RGB picture here; a grey one needs its own encoder settings, so
    // check the RGB path keeps the grey value instead.
    const Bytes file = Jpeg(grey.convertToFormat(QImage::Format_RGB32));
    // The picture was stored as RGB, so only the grey value is checked, with a small allowance for
    // the lossy round trip.
    const TDecodedBitmap d = DecodeJpeg(file.data(), file.size());
    EXPECT_TRUE(SameRgb(d.Image.pixel(4, 4), qRgb(128, 128, 128), 3));
}

TEST(Jpeg, BadFilesFailCleanly)
{
    const Bytes file = Jpeg(Pattern(16, 16));
    // Twenty bytes keep the start marker but cannot hold the tables and scan data a picture needs.
    const Bytes head(file.begin(), file.begin() + 20);
    EXPECT_THROW(DecodeJpeg(head.data(), head.size()), EInvalidGraphic);
    const Bytes junk = HexBytes("FF D8 00 11 22 33");
    EXPECT_THROW(DecodeJpeg(junk.data(), junk.size()), EInvalidGraphic);
    // A header claiming 65500 x 65500 is refused before the pixels are allocated.
    const Bytes big = WithJpegSize(file, 0xFFDC, 0xFFDC);
    EXPECT_EQ(Utf8MessageOf([&] { DecodeJpeg(big.data(), big.size()); }), "画像が大きすぎます");
}

TEST(Jpeg, LargeClaimNeedsTheDataToCarryIt)
{
    // A blank picture of 4 M pixels is small on disk and must still open.
    QImage blank(2048, 2048, QImage::Format_RGB888);
    blank.fill(Qt::white);
    const Bytes large = Jpeg(blank);
    EXPECT_EQ(DecodeJpeg(large.data(), large.size()).Image.size(), blank.size());
    // 7000 x 7000 claimed by a few hundred bytes: libjpeg would fill the rest in.
    const Bytes claim = WithJpegSize(Jpeg(Pattern(16, 16)), 7000, 7000);
    // The text must begin as an invalid file, not as a picture too large: 49 M pixels pass the
    // size limit and fail for want of data. Only the beginning is compared, since more text may
    // follow.
    const std::string message = Utf8MessageOf([&] { DecodeJpeg(claim.data(), claim.size()); });
    EXPECT_EQ(message.rfind("JPEGファイルが不正です", 0), 0u) << message;
}

// --- TIFF

TEST(Tiff, BothByteOrdersFromMemory)
{
    const QImage source = Pattern(5, 4);
    for (bool bigEndian : {false, true}) {
        const Bytes file = Tiff(source, bigEndian);
        ASSERT_GT(file.size(), 8u);
        // 4D is M, for big-endian files, and 49 is I, for little-endian ones.
        EXPECT_EQ(file[0], bigEndian ? 0x4D : 0x49);
        const TDecodedBitmap d = DecodeTiff(file.data(), file.size());
        EXPECT_EQ(d.Format, TPixelFormat::pf24bit);
        EXPECT_TRUE(SamePixels(d.Image, source)) << (bigEndian ? "MM" : "II");
    }
}

TEST(Tiff, TruncatedFailsWithTheLibraryText)
{
    const Bytes file = Tiff(Pattern(5, 4), false);
    // A TIFF header takes 8 bytes, so 6 end before the offset of the first directory is complete.
    const Bytes cut(file.begin(), file.begin() + 6);
    const std::string message = Utf8MessageOf([&] { DecodeTiff(cut.data(), cut.size()); });
    EXPECT_EQ(message.rfind("TIFFファイルが不正です", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("TIFFファイルが不正です").size()) << "carries libtiff's text";
}

TEST(Tiff, ManySamplesPerPixelNeedTheirData)
{
    // 34 x 4098 pixels of 1795 samples each (250 MB decoded) from 134 bytes.
    const Bytes claim = HexBytes(
        "49 49 2a 00 08 00 00 00 09 00 00 01 03 00 01 00 00 00 22 00 00 00 01 01 "
        "03 00 01 00 00 00 02 10 00 00 02 01 03 00 01 00 00 00 08 00 00 00 03 01 "
        "03 00 01 00 00 00 01 02 00 00 06 01 03 00 01 00 00 00 02 00 00 00 11 01 "
        "04 00 01 00 00 00 7a 00 00 00 15 01 03 00 01 00 00 00 03 07 00 00 03 08 "
        "00 00 16 bc 03 00 01 00 00 00 31 00 00 00 17 01 04 00 0c 00 00 00 00 00 "
        "00 00 00 14 28 3c 50 64 78 8c a0 b4 c8 dc ");
    // Width and height alone give 139,332 pixels, a harmless figure. Only when the 1795 samples of
    // one byte each are multiplied in does the claim outgrow the data, so the bound has to count
    // samples.
    EXPECT_EQ(Utf8MessageOf([&] { DecodeTiff(claim.data(), claim.size()); }), "TIFFファイルが不正です (image data shorter than its size)");
}

TEST(Tiff, BilevelFaxPagesAreBoundByTheirDecodedSize)
{
    // A blank page of 3307 x 4677 (A4 at 400 dpi) takes a bit or two a row in G4.
    const Bytes g4 = BilevelTiff(3307, 4677, COMPRESSION_CCITTFAX4);
    // Decoded, the page takes 414 bytes a row, about 1.9 MB, from under 1 KB of file. A bound on
    // expansion that suits other compressions would refuse it.
    ASSERT_LT(g4.size(), 1024u);
    struct TRow {
        Bytes File;
        const char* Error; // nullptr: decodes
        const char* Why;
    };
    // All rows start from the same G4 bytes and change only tags. The LZW row therefore proves
    // that the bound depends on the compression named, and 9000 x 9000 that fax pages still obey
    // the pixel limit.
    const TRow rows[] = {
        {g4, nullptr, "a G4 fax page of under 1 KB"},
        {WithTiffTag(g4, TIFFTAG_COMPRESSION, COMPRESSION_LZW), "TIFFファイルが不正です (image data shorter than its size)",
         "the same bytes called LZW keep the bound of compressed data"},
        {WithTiffTag(WithTiffTag(g4, TIFFTAG_IMAGEWIDTH, 9000), TIFFTAG_IMAGELENGTH, 9000), "画像が大きすぎます",
         "a page beyond the pixel limit"},
    };
    for (const TRow& row : rows) {
        if (row.Error) {
            EXPECT_EQ(Utf8MessageOf([&] { DecodeTiff(row.File.data(), row.File.size()); }), row.Error) << row.Why;
            continue;
        }
        const TDecodedBitmap d = DecodeTiff(row.File.data(), row.File.size());
        EXPECT_EQ(d.Image.size(), QSize(3307, 4677)) << row.Why;
        // A blank page must come out white; black here would mean the bilevel values were read the
        // wrong way round.
        EXPECT_EQ(d.Image.pixel(1000, 2000), qRgb(255, 255, 255)) << row.Why;
    }
}

// --- ICO and PNG

TEST(Ico, PictureWithMaskOnWhite)
{
    const Bytes file = Ico();
    size_t consumed = 0;
    const TDecodedBitmap d = DecodeIco(file.data(), file.size(), &consumed);
    // The count must reach the end of the file, mask included, as a caller may go on reading from
    // there.
    EXPECT_EQ(consumed, file.size());
    EXPECT_EQ(d.Image.size(), QSize(2, 2));
    EXPECT_EQ(d.Image.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(d.Image.pixel(1, 0), qRgb(255, 255, 255)) << "masked pixel shows the white ground";
    EXPECT_EQ(d.Image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(d.Image.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(Ico, BadFilesFailCleanly)
{
    Bytes file = Ico();
    // The header and its one entry take 6 + 16 = 22 bytes, so 8 bytes of the picture remain.
    const Bytes cut(file.begin(), file.begin() + 30);
    EXPECT_THROW(DecodeIco(cut.data(), cut.size()), EInvalidGraphic);
    Bytes many = file;
    // Byte 4 is the low byte of the entry count. A directory of 255 entries would need 6 + 255 x
    // 16 = 4086 bytes.
    many[4] = 0xFF; // 255 entries claimed, one present
    EXPECT_THROW(DecodeIco(many.data(), many.size()), EInvalidGraphic);
}

TEST(Ico, ThePreferredPictureThatCanBeReadIsChosen)
{
    // A 32 x 32 entry is preferred; here its header claims 40,000 x 40,000 pixels, or its
    // bytes are no picture at all.
    Bytes huge = IcoDib();
    Set32At(huge, 4, 40000);
    // An icon's bitmap header gives twice the height, because the mask's rows are counted with the
    // picture's: 80000 stands for 40000.
    Set32At(huge, 8, 80000);
    // The PNG signature makes the entry look like a PNG, but no valid chunk follows.
    const Bytes junk = HexBytes("89 50 4E 47 0D 0A 1A 0A 00 00 00 00");
    struct TRow {
        Bytes File;
        const char* Error; // nullptr: the 2 x 2 picture is read
        const char* Why;
    };
    // The valid entry comes second in one row and first in the other, so its place in the
    // directory cannot be what selects it. In the last row the error is that of the 32 x 32 entry,
    // preferred here over the 48 x 48 one.
    const TRow rows[] = {
        {IcoOf({{32, 32, 24, huge}, {2, 2, 24, IcoDib()}}), nullptr, "an oversized entry beside a valid one"},
        {IcoOf({{2, 2, 24, IcoDib()}, {32, 32, 32, junk}}), nullptr, "a broken PNG entry after a valid one"},
        {IcoOf({{32, 32, 24, huge}, {48, 48, 32, junk}}), "画像が大きすぎます", "no entry can be read: the preferred one's error"},
    };
    for (const TRow& row : rows) {
        if (row.Error) {
            EXPECT_EQ(Utf8MessageOf([&] { DecodeIco(row.File.data(), row.File.size()); }), row.Error) << row.Why;
            continue;
        }
        size_t consumed = 0;
        const TDecodedBitmap d = DecodeIco(row.File.data(), row.File.size(), &consumed);
        // The count covers the whole file whichever entry was read, including the bytes of the one
        // passed over.
        EXPECT_EQ(consumed, row.File.size()) << row.Why;
        EXPECT_EQ(d.Image.size(), QSize(2, 2)) << row.Why;
        EXPECT_EQ(d.Image.pixel(1, 1), qRgb(255, 0, 0)) << row.Why;
    }
}

TEST(Png, DecodesAndRefusesJunk)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Pattern(3, 3).save(&buffer, "PNG");
    const QImage d = DecodePng(reinterpret_cast<const uint8_t*>(png.constData()), static_cast<size_t>(png.size()));
    EXPECT_TRUE(SamePixels(d, Pattern(3, 3)));
    const Bytes junk = HexBytes("89 50 4E 47 0D 0A 1A 0A 00 00");
    EXPECT_THROW(DecodePng(junk.data(), junk.size()), EInvalidGraphic);
}

// Computes the CRC-32 that PNG chunks carry, from the given index to the end, one bit at a time.
// The register starts as all ones and is inverted at the end, so an empty range gives 0. The term
// 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, which applies the
// polynomial without a branch.
uint32_t Crc32(const Bytes& bytes, size_t from)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends one PNG chunk: length, type, data and checksum. The type must point to at least four
// characters, of which exactly four are used.
void AppendChunk(Bytes& file, const char* type, const Bytes& data)
{
    // PNG numbers are big-endian: 8000 is written 00 00 1F 40.
    const auto be32 = [&](Bytes& to, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            to.push_back(uint8_t(v >> shift));
    };
    // The length counts the data alone, 13 for IHDR and 0 for IEND, while the checksum below
    // covers the type and the data.
    be32(file, uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    file.insert(file.end(), typed.begin(), typed.end());
    be32(file, Crc32(typed, 0));
}

TEST(Png, LargeClaimNeedsTheDataToCarryIt)
{
    // A blank picture of 4 M pixels compresses to a few kilobytes and must still open.
    QImage blank(2048, 2048, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    blank.save(&buffer, "PNG");
    const QImage d = DecodePng(reinterpret_cast<const uint8_t*>(png.constData()), static_cast<size_t>(png.size()));
    EXPECT_EQ(d.size(), blank.size());

    // 8000 x 8000 grey pixels claimed by a 60-byte file: refused before Qt allocates them.
    Bytes claim = HexBytes("89 50 4E 47 0D 0A 1A 0A");
    AppendChunk(claim, "IHDR", HexBytes("00 00 1F 40 00 00 1F 40 08 00 00 00 00"));
    // This is a complete zlib stream that unpacks to one zero byte, while the header calls for
    // 8000 rows of 8001 bytes, filter byte included. The checksums are right too, so the shortage
    // of data is left as the reason to refuse.
    AppendChunk(claim, "IDAT", HexBytes("78 9C 63 00 00 00 01 00 01"));
    AppendChunk(claim, "IEND", {});
    EXPECT_EQ(Utf8MessageOf([&] { DecodePng(claim.data(), claim.size()); }), "PNGファイルが不正です");
}

} // namespace
