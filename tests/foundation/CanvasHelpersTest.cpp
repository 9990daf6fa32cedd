/*
 * Exercises the drawing helpers: the nested wait cursor, saved canvas state, the shared palette,
 * bitmap scaling and the loading of packed DIBs. The scaling tests use images whose colours encode
 * pixel positions, so a result tells which source pixels went into it. The DIB tests either cut a
 * written BMP down to its packed form or spell out headers in hex to reach layouts such as bit
 * masks and short colour tables. Cursor and canvas state outlive a single call, so those tests
 * start from a known or remembered value and return to it.
 */
#include "foundation/CanvasHelpers.h"
#include "foundation/DibUtils.h"
#include "platform/Exceptions.h"
#include "platform/image/BmpCodec.h"
#include "support/TestSupport.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

TEST(WaitCursor, SwitchesOnlyAtTheOutermostPair)
{
    // The override cursor belongs to the whole application, so one left over from elsewhere would
    // spoil the checks below.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    BeginWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    BeginWaitCursor();
    EndWaitCursor();
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "the inner end keeps the hourglass";
    // The count runs 1, 2, 1 and is now 2 again, yet one restore must empty Qt's cursor stack.
    BeginWaitCursor();
    // Exactly one cursor was pushed: taking it off by hand leaves none.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Puts back the cursor taken off by hand, so that the outermost end, which brings the count
    // from 2 to 0, has one to remove.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    EndWaitCursor();
    EndWaitCursor();
    EXPECT_EQ(WaitCursorCount, 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EndWaitCursor(); // unpaired: stays at 0
    EXPECT_EQ(WaitCursorCount, 0);
}

TEST(CanvasState, PushAndPopRestoreDrawingStateButNotTheClip)
{
    QImage image(20, 20, QImage::Format_RGB32);
    TCanvas canvas(&image);
    canvas.Pen.Color = clRed;
    canvas.Pen.Width = 3;
    canvas.Brush.Style = bsCross;
    canvas.Font.Name = "A";
    canvas.CopyMode = cmSrcInvert;
    canvas.MoveTo(4, 5);
    // The depth is asked for without naming a canvas, so the test compares with the starting value
    // instead of assuming 0.
    const int depth = CanvasStateDepth();
    PushCanvasState(canvas);
    {
        // The guard pushes a second state on top of the explicit one and pops it at the closing
        // brace, which undoes the blue pen only.
        TCanvasStateGuard inner(canvas);
        canvas.Pen.Color = clBlue;
        EXPECT_EQ(CanvasStateDepth(), depth + 2);
    }
    EXPECT_EQ(canvas.Pen.Color, clRed) << "the guard popped";
    // Changes what was set before the push, so that a field left out of the restore would show up
    // below.
    canvas.Pen = TPen{};
    canvas.Brush = TBrush{};
    canvas.Font.Name = "B";
    canvas.CopyMode = cmSrcCopy;
    canvas.MoveTo(9, 9);
    // Set after the push, so a pop that also restored the clip would remove it.
    const QRegion clip(2, 2, 5, 5);
    canvas.SelectClipRgn(&clip);
    PopCanvasState(canvas);
    EXPECT_EQ(canvas.Pen.Color, clRed);
    EXPECT_EQ(canvas.Pen.Width, 3);
    EXPECT_EQ(canvas.Brush.Style, bsCross);
    EXPECT_EQ(canvas.Font.Name, "A");
    EXPECT_EQ(canvas.CopyMode, cmSrcInvert);
    EXPECT_EQ(canvas.PenPos, Point(4, 5));
    EXPECT_TRUE(canvas.HasClip()) << "the clip is not part of the saved state";
    EXPECT_EQ(canvas.ClipRegion(), clip);
    EXPECT_EQ(CanvasStateDepth(), depth);
    PopCanvasState(canvas); // nothing saved: nothing happens
    EXPECT_EQ(canvas.Pen.Color, clRed);
}

TEST(SharedPalette, Entries)
{
    const TPalette& p = GetSharedPalette();
    // 6 reds x 7 greens x 5 blues make entries 0 to 209, and five fixed colours follow. Entry 34
    // is i = 0, j = 6, k = 4: no red, full green and full blue. Entry 48 is i = 1, j = 2, k = 3.
    ASSERT_EQ(p.size(), 215);
    EXPECT_EQ(p[0], qRgb(0, 0, 0));
    EXPECT_EQ(p[34], qRgb(0, 255, 255));
    EXPECT_EQ(p[1 * 35 + 2 * 5 + 3], qRgb(51, 85, 192)) << "entry i*35 + j*5 + k";
    EXPECT_EQ(p[209], qRgb(255, 255, 255));
    EXPECT_EQ(p[210], qRgb(128, 0, 0)) << "maroon";
    EXPECT_EQ(p[214], qRgb(128, 128, 128)) << "grey";
    // Compares addresses: repeated calls must return the same palette object, not an equal copy.
    EXPECT_EQ(&p, &GetSharedPalette());
}

TEST(BitmapHelpers, RoundingAndFitting)
{
    struct Row {
        long double x;
        int32_t r;
    };
    // Halves move away from zero here, so 2.5 gives 3 and -2.5 gives -3. FitToSquare below rounds
    // halves to even instead, and the two must not be swapped.
    for (const Row& r : {Row{2.5L, 3}, Row{-2.5L, -3}, Row{2.49L, 2}, Row{-0.4L, 0}, Row{0, 0}})
        EXPECT_EQ(RoundHalfAway(r.x), r.r) << static_cast<double>(r.x);

    struct Fit {
        int box, iw, ih, w, h;
        const char* why;
    };
    // The longer side becomes the box size and the other follows in proportion: 100 * 300 / 400 =
    // 75. Small images are enlarged too. A very flat image can end up with height 0, as 100 * 1 /
    // 200 = 0.5 rounds to 0.
    const Fit fits[] = {
        {100, 400, 300, 100, 75, "wider than high"},
        {100, 300, 400, 75, 100, "higher than wide"},
        {100, 50, 50, 100, 100, "square"},
        {100, 200, 1, 100, 0, "0.5 rounds to even"},
        {100, 200, 3, 100, 2, "1.5 rounds to even"},
        {100, 0, 10, 0, 0, "empty image"},
    };
    for (const auto& f : fits) {
        SCOPED_TRACE(f.why);
        // Starting at -1 shows that both results are written, even for an empty image.
        int32_t w = -1, h = -1;
        FitToSquare(w, h, f.box, f.iw, f.ih);
        EXPECT_EQ(w, f.w);
        EXPECT_EQ(h, f.h);
    }
    EXPECT_EQ(PixelFormatBits(TPixelFormat::pf1bit, 0), 1);
    EXPECT_EQ(PixelFormatBits(TPixelFormat::pf4bit, 0), 4);
    EXPECT_EQ(PixelFormatBits(TPixelFormat::pf8bit, 0), 8);
    EXPECT_EQ(PixelFormatBits(TPixelFormat::pf24bit, 0), 24);
    // For pf32bit the second argument comes back as the depth, whereas the formats above give
    // their own depth although 0 is passed.
    EXPECT_EQ(PixelFormatBits(TPixelFormat::pf32bit, 7), 7);
    EXPECT_FALSE(IsWindowsVista());
}

// Red = column, green = row: a block's mean shows which columns and rows it took.
std::unique_ptr<TBitmap> Ramp(int w, int h)
{
    // A channel holds 8 bits, so positions are unique only up to 256 columns and rows.
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x, y, 200));
    auto b = std::make_unique<TBitmap>();
    b->SetImage(image, TPixelFormat::pf24bit);
    return b;
}

TEST(BitmapHelpers, ReduceAveragesBlocks)
{
    // The scale is 100 / 30 = 3.33, so blocks are three or four pixels wide: (0 + 1 + 2) / 3 = 1,
    // (3 + 4 + 5 + 6) / 4 = 4.5, cut to 4, and (97 + 98 + 99) / 3 = 98. The constant blue must
    // come through unchanged.
    const auto ramp = Ramp(100, 100);
    const TBitmap& source = *ramp;
    TBitmap dest(30, 30, TPixelFormat::pf24bit);
    ReduceBitmap(dest, source);
    ASSERT_EQ(dest.GetWidth(), 30);
    const QImage& out = dest.Image();
    EXPECT_EQ(qRed(out.pixel(0, 0)), 1) << "columns 0..2";
    EXPECT_EQ(qRed(out.pixel(1, 0)), 4) << "columns 3..6, mean 4.5 truncated";
    EXPECT_EQ(qGreen(out.pixel(0, 1)), 4) << "rows 3..6";
    EXPECT_EQ(qRed(out.pixel(29, 0)), 98) << "columns 97..99 (limited to the last)";
    EXPECT_EQ(qBlue(out.pixel(5, 5)), 200);

    TBitmap dest32(30, 30, TPixelFormat::pf32bit);
    ReduceBitmap(dest32, source);
    EXPECT_EQ(qRed(dest32.Image().pixel(1, 0)), 4);
    EXPECT_EQ(qAlpha(dest32.Image().pixel(1, 0)), 255) << "a 3-byte source gives an opaque pixel";
    EXPECT_EQ(dest32.GetPixelFormat(), TPixelFormat::pf32bit);
}

TEST(BitmapHelpers, ReduceStretchesWhenEnlarging)
{
    const auto ramp = Ramp(100, 100);
    const TBitmap& source = *ramp;
    // Only the width grows, and that is enough to leave averaging. Column 101 comes from source
    // column 101 / 2 = 50, while rows map one to one.
    TBitmap dest(200, 100, TPixelFormat::pf24bit);
    ReduceBitmap(dest, source);
    EXPECT_EQ(qRed(dest.Image().pixel(0, 0)), 0);
    EXPECT_EQ(qRed(dest.Image().pixel(199, 0)), 99);
    EXPECT_EQ(qRed(dest.Image().pixel(101, 50)), 50) << "nearest pixel, no averaging";
    EXPECT_EQ(qGreen(dest.Image().pixel(101, 50)), 50);
}

TEST(BitmapHelpers, SmoothAndDeviceStretch)
{
    QImage two(2, 1, QImage::Format_RGB888);
    two.setPixel(0, 0, qRgb(255, 0, 0));
    two.setPixel(1, 0, qRgb(0, 0, 255));
    TBitmap source;
    source.SetImage(two, TPixelFormat::pf24bit);

    TBitmap smooth(10, 1, TPixelFormat::pf24bit);
    SmoothStretchBitmap(smooth, source);
    const QRgb middle = smooth.Image().pixel(5, 0);
    // Only a mix of both colours is required, not exact weights. Picking the nearest pixel would
    // leave one of the two channels at 0.
    EXPECT_GT(qRed(middle), 0);
    EXPECT_GT(qBlue(middle), 0) << "interpolated between the two colours";

    QImage device(10, 1, QImage::Format_RGB32);
    // White occurs in neither source pixel, so a column the stretch failed to cover would be
    // noticed. Each source pixel fills 10 / 2 = 5 columns.
    device.fill(Qt::white);
    {
        TCanvas canvas(&device);
        StretchBitmapToDC(canvas, source, Rect(0, 0, 10, 1), cmSrcCopy);
        EXPECT_EQ(canvas.GetStretchBltMode(), COLORONCOLOR) << "a 32-bit device";
    }
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(device.pixel(x, 0), x < 5 ? qRgb(255, 0, 0) : qRgb(0, 0, 255)) << x;
}

// A packed DIB: the BMP file of image without its 14-byte file header.
Bytes PackedDib(const QImage& image, TPixelFormat format)
{
    // What remains starts at the info header, with the colour table, if there is one, and the
    // pixel rows behind it.
    const Bytes file = Written([&](TStream& s) { WriteBmp(s, image, format); });
    return Bytes(file.begin() + 14, file.end());
}

TEST(Dib, LoadsPackedDibsWithTheirColourTables)
{
    // A width of 3 needs padded rows: 9 bytes become 12 at 24 bits, and 3 become 4 at 8 bits. The
    // image has only six colours, so an 8-bit table can hold them exactly and the pixels can be
    // compared for equality.
    QImage image(3, 2, QImage::Format_RGB888);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgb(40 * x, 100 * y, 7));
    for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf8bit}) {
        const Bytes dib = PackedDib(image, format);
        TBitmap bitmap;
        LoadBitmapFromDIB(bitmap, dib.data(), dib.size());
        ASSERT_EQ(bitmap.GetWidth(), 3);
        ASSERT_EQ(bitmap.GetHeight(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(bitmap.Image().pixel(x, y), image.pixel(x, y)) << x << "," << y;
    }
}

TEST(Dib, BitFieldsAfterAnInfoHeader)
{
    // 1 x 1, 32 bits, BI_BITFIELDS: the three masks follow the 40-byte header.
    const Bytes dib = HexBytes("28000000 01000000 01000000 0100 2000 03000000 04000000 00000000 00000000"
                               "00000000 00000000"
                               "0000FF00 00FF0000 FF000000"
                               "30201000");
    TBitmap bitmap;
    LoadBitmapFromDIB(bitmap, dib.data(), dib.size());
    // Read as little-endian, the masks are 0x00FF0000, 0x0000FF00 and 0x000000FF and the pixel is
    // 0x00102030, which gives red 0x10, green 0x20 and blue 0x30.
    EXPECT_EQ(bitmap.Image().pixel(0, 0), qRgb(0x10, 0x20, 0x30));
}

TEST(Dib, FileHeaderPointsAtThePixels)
{
    struct Row {
        const char* hex;
        // File header, info header and then the masks or colour table. In the last row the header
        // names two used colours, so the table takes 2 * 4 = 8 bytes, not the 64 of a full
        // 16-colour table.
        uint32_t offBits;
        const char* why;
    };
    const Row rows[] = {
        {"0C000000 0100 0100 0100 0100 000000 FFFFFF 00000000", 14 + 12 + 6, "core header, 2 colours of 3 bytes"},
        {"28000000 01000000 01000000 0100 2000 03000000 04000000 00000000 00000000 00000000 00000000"
         "0000FF00 00FF0000 FF000000 30201000",
         14 + 40 + 12, "bit masks after a 40-byte header"},
        {"28000000 01000000 01000000 0100 0400 00000000 04000000 00000000 00000000 02000000 00000000"
         "00000000 FFFFFF00 00000000",
         14 + 40 + 8, "two colours used of sixteen"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        const Bytes dib = HexBytes(r.hex);
        const std::vector<uint8_t> file = BmpFileFromPackedDIB(dib.data(), dib.size());
        ASSERT_EQ(file.size(), dib.size() + 14);
        EXPECT_EQ(ToHex(Bytes(file.begin(), file.begin() + 2)), "42 4D");
        // Both fields are little-endian. The top byte is widened to unsigned before the shift,
        // because 128 or more shifted by 24 does not fit a signed int.
        const uint32_t size = file[2] | file[3] << 8 | file[4] << 16 | uint32_t(file[5]) << 24;
        const uint32_t off = file[10] | file[11] << 8 | file[12] << 16 | uint32_t(file[13]) << 24;
        EXPECT_EQ(size, file.size());
        EXPECT_EQ(off, r.offBits);
        TBitmap bitmap;
        EXPECT_NO_THROW(LoadBitmapFromDIB(bitmap, dib.data(), dib.size()));
        EXPECT_EQ(bitmap.GetWidth(), 1);
    }
}

TEST(Dib, RejectsMalformedHeaders)
{
    try {
        // Missing memory is reported with its own message, unlike the malformed data below, which
        // raises EInvalidGraphic.
        LoadBitmapFromDIB(*std::make_unique<TBitmap>(), nullptr, 0);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Could not get DIB memory");
    }
    struct Row {
        const char* hex;
        const char* why;
    };
    // Each row fails at a later point, from the header size to the pixels. A used-colour count of
    // 0 at 8 bits means 256 entries, so 1024 bytes would be needed. The last row claims 4096 x
    // 4096 pixels of 3 bytes, about 50 million bytes, with three present.
    const Row rows[] = {
        {"05000000 00000000", "header size neither 12 nor 40 or more"},
        {"28000000 01000000", "header larger than the bytes there"},
        {"28000000 01000000 01000000 0100 0800 00000000 00000000 00000000 00000000 E8030000 00000000 00",
         "1000 colours for 8 bits"},
        {"28000000 01000000 01000000 0100 0800 00000000 00000000 00000000 00000000 00000000 00000000 00",
         "a 256-colour table that is not there"},
        {"28000000 00100000 00100000 0100 1800 00000000 00000000 00000000 00000000 00000000 00000000 000000",
         "pixels beyond the bytes"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        const Bytes dib = HexBytes(r.hex);
        TBitmap bitmap;
        try {
            LoadBitmapFromDIB(bitmap, dib.data(), dib.size());
            FAIL();
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(e.Message(), Sjis("ビットマップが不正です"));
        }
    }
}

} // namespace
