// Barcodes on the screen and in the preview: the printer-pixel layout scaled into the
// view, with the aids the screen shows (sample letters, overflow marks) and output canvases
// left without them.

#include "BarcodeTestSupport.h"
#include "barcode/BarcodeGeometry.h"
#include "barcode/BarcodeGraphicsElement.h"
#include "barcode/BarcodeProperty.h"
#include "barcode/BarcodeTables.h"
#include "foundation/GraphicsContext.h"
#include "foundation/GraphicsRecorder.h"
#include "platform/Rounding.h"
#include "support/FakePrinterBackend.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

const QRgb kScreenRed = qRgb(255, 0, 0);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kScreenGreen = qRgb(0, 128, 0);

// One printer of this resolution.
void InstallPrinterOf(int dpi)
{
    TFakePrinter printer = FakePrinter(QStringLiteral("P"));
    printer.Defaults.PrintQuality = printer.Defaults.YResolution = static_cast<int16_t>(dpi);
    InstallFakePrinters({printer});
}

class BarcodeScreen : public ::testing::Test {
protected:
    TNoPrinterScope m_noPrinter;
};

TBarcodeRecord Jan13(int32_t method = 1)
{
    return RecordOfType(TBarcodeType::Jan13, method);
}

int Px(float millimeters, int dpi)
{
    return static_cast<int>(Round(millimeters * dpi / 25.3999L));
}

QSize PixelsOf(float widthMm, float heightMm, int dpi)
{
    return QSize(static_cast<int>(widthMm * dpi / 25.3999f) + 1, static_cast<int>(heightMm * dpi / 25.3999f) + 1);
}

// The bar columns of the middle row of the bars: the x of every dark pixel.
std::vector<int> BarColumns(const QImage& image, int y)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == kBlack)
            columns.push_back(x);
    return columns;
}

TEST_F(BarcodeScreen, ScreenAtPrinterResolutionShowsThePrintedBars)
{
    const TFloatRect rect = FloatRect(0, 0, 40, 30);
    const QImage printed = DrawElement(Jan13(), Sjis("123456789012"), rect, 600, true, PixelsOf(40, 30, 600));
    const QImage shown = DrawElement(Jan13(), Sjis("123456789012"), rect, 600, false, PixelsOf(40, 30, 600));
    EXPECT_EQ(BarColumns(shown, 300), BarColumns(printed, 300));
    EXPECT_EQ(BarColumns(printed, 300).front(), 88);
}

TEST_F(BarcodeScreen, ScreenLayoutFollowsThePrinterResolution)
{
    // A 200 dpi printer lays the 0.33 mm module out as 3 of its pixels (2.6 rounded up):
    // on a 600 dpi view that is 9 pixels, where a 600 dpi printer gives 8.
    InstallPrinterOf(200);
    const QImage shown = DrawElement(Jan13(), Sjis("123456789012"), FloatRect(0, 0, 40, 30), 600, false,
                                     PixelsOf(40, 30, 600));
    const std::vector<int> columns = BarColumns(shown, 300);
    ASSERT_FALSE(columns.empty());
    int firstRun = 1;
    while (firstRun < static_cast<int>(columns.size()) && columns[firstRun] == columns[0] + firstRun)
        ++firstRun;
    EXPECT_EQ(firstRun, 9);
    EXPECT_EQ(columns.front(), 11 * 9);
}

TEST_F(BarcodeScreen, EmptyValueShowsTheSampleOnScreenAndNothingOnOutput)
{
    for (const int dpi : {96, 192}) {
        const QImage shown = DrawElement(Jan13(0), "", FloatRect(1, 1, 41, 31), dpi, false, PixelsOf(42, 32, dpi));
        SavePicture(shown, QStringLiteral("screen-sample-%1dpi").arg(dpi));
        const TRect red = ColourBox(shown, kScreenRed);
        ASSERT_FALSE(red.IsEmpty()) << dpi;
        // The letters sit across the middle: from a quarter of the length on, 3/8 down.
        const TRect view = {Px(1, dpi), Px(1, dpi), Px(41, dpi), Px(31, dpi)};
        EXPECT_GE(red.Left, view.Left + view.Width() / 4) << dpi;
        EXPECT_LE(red.Right, view.Left + view.Width() * 3 / 4 + view.Width() / 12) << dpi;
        EXPECT_GE(red.Top, view.Top + view.Height() * 3 / 8 - 1) << dpi;
        EXPECT_LE(red.Bottom, view.Top + view.Height() * 5 / 8 + 1) << dpi;
        EXPECT_FALSE(InkBox(shown).IsEmpty()) << "the sample's bars";

        const QImage printed = DrawElement(Jan13(0), "", FloatRect(1, 1, 41, 31), dpi, true, PixelsOf(42, 32, dpi));
        EXPECT_EQ(InkCount(printed), 0) << "an empty value prints nothing";
    }
}

// Triangles of 10 screen pixels where the barcode passes its frame, at two zooms.
TEST_F(BarcodeScreen, OverflowMarksAreTenScreenPixels)
{
    for (const int dpi : {96, 288}) {
        const QSize size = PixelsOf(60, 40, dpi);
        const TFloatRect rect = FloatRect(10, 5, 30, 20); // 20 x 15 mm: too short and too low
        const QImage shown = DrawElement(Jan13(), Sjis("123456789012"), rect, dpi, false, size);
        SavePicture(shown, QStringLiteral("screen-overflow-%1dpi").arg(dpi));
        const int right = Px(30, dpi), bottom = Px(20, dpi);
        // The far-end mark stands right of the view, the far-side mark below it.
        const TRect end = ColourBox(shown.copy(right, 0, size.width() - right, bottom), kScreenRed);
        const TRect side = ColourBox(shown.copy(0, bottom, right, size.height() - bottom), kScreenRed);
        ASSERT_FALSE(end.IsEmpty()) << dpi;
        ASSERT_FALSE(side.IsEmpty()) << dpi;
        EXPECT_NEAR(end.Height(), 10, 1) << dpi;
        EXPECT_NEAR(side.Width(), 10, 1) << dpi;
        EXPECT_NEAR(end.Width(), 9, 1) << dpi;
        EXPECT_EQ(end.Left, 0) << "based on the view's right edge";

        const QImage printed = DrawElement(Jan13(), Sjis("123456789012"), rect, dpi, true, size);
        EXPECT_TRUE(ColourBox(printed, kScreenRed).IsEmpty()) << "no marks on output";
        EXPECT_LE(InkBox(printed).Right, right) << "bars cut at the frame";
    }
}

TEST_F(BarcodeScreen, InvalidValuesShowTheCross)
{
    const QImage shown = DrawElement(Jan13(1), Sjis("12345678901X"), FloatRect(0, 0, 40, 30), 96, false,
                                     PixelsOf(40, 30, 96));
    SavePicture(shown, QStringLiteral("screen-invalid"));
    EXPECT_FALSE(ColourBox(shown, kScreenRed).IsEmpty());
    EXPECT_FALSE(ColourBox(shown, kBlack).IsEmpty()) << "the symbol of the replaced value under the cross";
}

// Output canvases lay bars out in their own pixels, whatever the printer.
TEST_F(BarcodeScreen, OutputCanvasesUseTheirOwnResolution)
{
    InstallPrinterOf(200);
    const QImage printed = DrawElement(Jan13(), Sjis("123456789012"), FloatRect(0, 0, 40, 30), 300, true,
                                       PixelsOf(40, 30, 300));
    const std::vector<int> columns = BarColumns(printed, 100);
    ASSERT_GE(columns.size(), 5u);
    EXPECT_EQ(columns.front(), 11 * 4) << "0.33 mm is 4 pixels at 300 dpi";
    EXPECT_EQ(columns[3], 11 * 4 + 3) << "the first bar is one module wide";
    EXPECT_EQ(columns[4], 11 * 4 + 8) << "the guard's second bar, two modules on";
}

// A print job replays a page with each label's offset; the pixel size comes from a width,
// so a barcode keeps its size wherever it sits on the sheet.
TEST_F(BarcodeScreen, PlaceOnTheSheetDoesNotChangeTheSize)
{
    for (const float shift : {0.0f, 100.0f, 180.0f}) {
        TGraphicsRecorder recorder;
        recorder.drawElement(std::make_unique<TBarcodeGraphicsElement>(FloatRect(shift, 0, shift + 40, 30),
                                                                       Sjis("123456789012"), Jan13()));
        QImage image = WhiteImage(1000, 760, 600);
        {
            TCanvas canvas(&image);
            canvas.SetOutputCanvas(true);
            recorder.ReplayAll(canvas, {600, 600}, {-shift, 0});
        }
        int height = 0;
        // Module 6 is a bar of digit 2 (2 in the L set: 0010011).
        while (height < image.height() && image.pixel(88 + 8 * 5 + 4, height) == kBlack)
            ++height;
        EXPECT_EQ(height, 540) << "label at " << shift << " mm";
    }
}

// Each type's slot draws its own form: the sample of an empty value on screen has the
// bars of the sample value printed in that form, with the method the sample is drawn with.
TEST_F(BarcodeScreen, EachTypeDrawsItsOwnFormAndSample)
{
    const struct {
        TBarcodeType type;
        const char* sample;
        int32_t method;
    } rows[] = {
        {TBarcodeType::Jan8, "1234567", 1},
        {TBarcodeType::Jan13, "123456789012", 1},
        {TBarcodeType::Itf, "12345678901231", 1},
        {TBarcodeType::Nw7, "12345", 2},
        {TBarcodeType::Code39, "ABC CODE-39", 3},
        {TBarcodeType::Code128, "0123456789 CODE-128", 4},
        {TBarcodeType::UpcA, "01234567890", 1},
        {TBarcodeType::UpcE, "0123456", 1},
        {TBarcodeType::UccEan128, "0123456789 UCC/EAN128", 4},
        {TBarcodeType::CustomerBarcode, "12345678-9-10-A102", 0},
    };
    for (const auto& row : rows) {
        TBarcodeRecord record = RecordOfType(row.type);
        const QSize size = PixelsOf(40, 30, 600);
        const QImage shown = DrawElement(record, "", FloatRect(0, 0, 40, 30), 600, false, size);
        record.CheckDigit = row.method;
        const QImage printed = DrawElement(record, Sjis(row.sample), FloatRect(0, 0, 40, 30), 600, true, size);
        const std::vector<int> columns = BarColumns(printed, 60);
        EXPECT_FALSE(columns.empty()) << row.sample;
        EXPECT_EQ(BarColumns(shown, 60), columns) << row.sample;
    }
}

TEST_F(BarcodeScreen, CanvasStateIsGivenBack)
{
    QImage image = WhiteImage(400, 300, 96);
    TCanvas canvas(&image);
    const QTransform world = QTransform::fromTranslate(5, 7);
    canvas.SetWorldTransform(world);
    canvas.Pen = TPen{clBlue, 3, psDash, pmCopy};
    canvas.Brush = {clLime, bsSolid};
    canvas.Font.Height = 17;
    canvas.SetTextAlign(TA_BASELINE);
    {
        TCanvasWrapper wrapper(canvas, {0, 0}, {96, 96});
        wrapper.drawElement(std::make_unique<TBarcodeGraphicsElement>(FloatRect(0, 0, 40, 30), Sjis("123456789012"), Jan13()));
    }
    EXPECT_EQ(canvas.WorldTransform(), world);
    EXPECT_EQ(canvas.Pen, (TPen{clBlue, 3, psDash, pmCopy}));
    EXPECT_EQ(canvas.Brush, (TBrush{clLime, bsSolid}));
    EXPECT_EQ(canvas.Font.Height, 17);
    EXPECT_EQ(canvas.GetTextAlign(), TA_BASELINE);
    // The barcode went where the canvas's own mapping put the view (40 x 30 mm: 151 x 113).
    const TRect ink = InkBox(image);
    EXPECT_GE(ink.Left, 5);
    EXPECT_GE(ink.Top, 7);
    EXPECT_LE(ink.Right, 5 + 151);
    EXPECT_LE(ink.Bottom, 7 + 113);
}

// The record as the settings record stores it and reads it back.
TBarcodeRecord StoredAndReadBack(const TBarcodeRecord& record)
{
    TBarcodeProperty property;
    property.BarcodeRecord = record;
    TRecordSharedList shared;
    const Bytes bytes = Written([&](TStream& s) { property.SaveToStream(s, shared); });
    TBarcodeProperty back;
    TMemoryStream in(bytes);
    back.LoadFromStream(in, shared);
    return back.BarcodeRecord;
}

enum class TSeen : uint8_t {
    Symbol,  // bars in the frame, no marks
    Overflow, // the near end as the first element gives it, the far-end mark
    NoBars,   // no ink, the near-end mark
};

// Module sizes a stored record may hold, read back through the settings record as stored
// and drawn on the screen in a 50 x 30 mm frame.
TEST_F(BarcodeScreen, StoredModuleSizesAtAndPastTheLimits)
{
    constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
    const struct {
        TBarcodeType type;
        int32_t method;
        const char* value;
        bool barFirst; // the symbol starts with a bar, not with a quiet zone or an empty place
    } types[] = {
        {TBarcodeType::Jan13, 1, "123456789012", true},
        {TBarcodeType::Itf, 0, "123456", false},
        {TBarcodeType::Code128, 4, "123456", true},
        {TBarcodeType::CustomerBarcode, 0, "1234567", false},
    };
    const struct {
        int32_t narrow;
        TSeen seen;
    } sizes[] = {
        {33, TSeen::Symbol}, {99999, TSeen::Overflow}, {kMax32, TSeen::Overflow},
        {-443855162, TSeen::NoBars}, {kMin32, TSeen::NoBars},
    };
    constexpr int dpi = 96;
    const TRect frame = {Px(10, dpi), Px(5, dpi), Px(60, dpi), Px(35, dpi)};
    for (const auto& type : types) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(type.value) + " " + std::to_string(size.narrow));
            TBarcodeRecord record = RecordOfType(type.type, type.method);
            record.NarrowSize.Value = size.narrow;
            record.BarLength.Value = 1000; // well inside the frame's 30 mm
            record.DrawOCR = false;
            const TBarcodeRecord back = StoredAndReadBack(record);
            ASSERT_EQ(back, record) << "kept as stored";
            const QImage shown = DrawElement(back, Sjis(type.value), FloatRect(10, 5, 60, 35), dpi, false,
                                             PixelsOf(70, 40, dpi));
            SavePicture(shown, QStringLiteral("screen-module-%1-%2").arg(static_cast<int>(type.type)).arg(size.narrow));
            const QImage inFrame = shown.copy(frame.Left, frame.Top, frame.Width(), frame.Height());
            const TRect farEnd = ColourBox(shown.copy(frame.Right, 0, shown.width() - frame.Right, frame.Bottom), kScreenRed);
            const TRect nearEnd = ColourBox(shown.copy(0, 0, frame.Left, frame.Bottom), kScreenGreen);
            switch (size.seen) {
            case TSeen::Symbol:
                EXPECT_GT(InkCount(inFrame), 0);
                EXPECT_TRUE(ColourBox(shown, kScreenRed).IsEmpty());
                EXPECT_TRUE(ColourBox(shown, kScreenGreen).IsEmpty());
                break;
            case TSeen::Overflow:
                EXPECT_EQ(inFrame.pixel(1, 1) == kBlack, type.barFirst) << "one module past the frame";
                // Bars only: the words beside the marks are red.
                EXPECT_EQ(!ColourBox(inFrame, kBlack).IsEmpty(), type.barFirst);
                EXPECT_FALSE(farEnd.IsEmpty());
                EXPECT_TRUE(nearEnd.IsEmpty());
                break;
            case TSeen::NoBars:
                EXPECT_TRUE(ColourBox(shown, kBlack).IsEmpty()) << "no bars";
                EXPECT_FALSE(nearEnd.IsEmpty());
                EXPECT_TRUE(ColourBox(shown, kScreenRed).IsEmpty());
                break;
            }
        }
    }
}

// A frame over the whole coordinate range: its background still fills the view, on screen
// with a 2400 dpi printer (the frame's printer pixels pass 32 bits) and on output.
TEST_F(BarcodeScreen, FramesOverTheWholeRangeShowTheirBackground)
{
    InstallPrinterOf(2400);
    TBarcodeRecord record = Jan13();
    record.BackColor = clYellow;
    record.DrawOCR = false;
    const TFloatRect whole = FloatRect(-21474836, -21474836, 21474836, 21474836);
    for (const bool output : {false, true}) {
        const int dpi = output ? 2400 : 96;
        const QImage image = DrawElement(record, Sjis("123456789012"), whole, dpi, output, QSize(40, 30));
        EXPECT_EQ(image.pixel(20, 15), qRgb(255, 255, 0)) << output;
        EXPECT_TRUE(ColourBox(image, kScreenRed).IsEmpty()) << output;
    }
}

} // namespace
