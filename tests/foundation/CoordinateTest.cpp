/*
 * Checks the conversion between stored coordinates, in hundredths of a millimetre, and device
 * pixels, together with their text and binary forms. A coordinate system supplies units, pixels
 * and an origin per axis, and two conversion paths round halves differently, so both are run over
 * one table. The record tests compare exact bytes and the position at which a bad version word
 * stops a read. The printer tests install a fake backend, ask for the resolution through the
 * global platform printer and count how often the device is reached.
 */
#include "foundation/BinaryRecords.h"
#include "foundation/Coordinate.h"
#include "platform/PlatformPrinters.h"
#include "support/FakePrinterBackend.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Both axes get the same scale, so one expected number serves X and Y; a test that needs them to
// differ changes the field afterwards. A pixel count is value * pixels / units.
TCoordSystem System(int32_t units, int32_t pixels, int32_t originX = 0, int32_t originY = 0)
{
    TCoordSystem s;
    s.UnitsX = s.UnitsY = units;
    s.PixelsX = s.PixelsY = pixels;
    s.OriginX = originX;
    s.OriginY = originY;
    return s;
}

struct DeviceCase {
    int32_t units, pixels, value;
    int32_t toDeviceX;  // Trunc(... + 0.5)
    int32_t toDevice;   // Round, halves to even
    const char* why;
};

const DeviceCase kDevice[] = {
    {2540, 96, 1, 0, 0, "0.01 mm at 96 dpi is below half a pixel"},
    {2540, 96, 1000, 38, 38, "10 mm at 96 dpi: 37.795 pixels"},
    {2, 1, 5, 3, 2, "2.5 pixels: the two rounding paths differ"},
    {2, 1, 7, 4, 4, "3.5 pixels: both give 4"},
    {2, 1, -3, -1, -2, "-1.5 pixels: +0.5 and truncate moves toward zero"},
    {100000, 47244, 100000, 47244, 47244, "1 m at 1200 dpi: no 32-bit overflow"},
    {100000, 47244, 2000000, 944880, 944880, "20 m at 1200 dpi"},
    {0, 96, 1000, 0, 0, "an unfilled system answers 0 instead of dividing by zero"},
};

TEST(CoordSystem, TwoRoundingPaths)
{
    for (const auto& c : kDevice) {
        SCOPED_TRACE(c.why);
        const TCoordSystem sys = System(c.units, c.pixels);
        EXPECT_EQ(TCoordValue(c.value).ToDeviceX(sys), c.toDeviceX);
        EXPECT_EQ(TCoordValue(c.value).ToDeviceY(sys), c.toDeviceX);
        // The point conversion is the path that rounds halves to even: 5 * 1 / 2 = 2.5 gives 2,
        // while ToDeviceX gives 3.
        EXPECT_EQ(sys.ToDevice({c.value, c.value}, false), (TPoint{c.toDevice, c.toDevice}));
    }
}

TEST(CoordSystem, OriginIsAddedAfterRounding)
{
    const TCoordSystem sys = System(2, 1, 10, -20);
    // X: 5 / 2 = 2.5 rounds to 2, plus 10 is 12. Y: 7 / 2 = 3.5 rounds to 4, minus 20 is -16.
    EXPECT_EQ(sys.ToDevice({5, 7}, true), (TPoint{12, -16}));
    EXPECT_EQ(sys.ToDevice({5, 7}, false), (TPoint{2, 4}));
}

TEST(CoordSystem, FromDevice)
{
    const TCoordSystem sys = System(2540, 96, 10, 20);
    TPoint p{-1, -1};
    // The origin comes off before scaling: (106 - 10) * 2540 / 96 = 2540 and (20 - 20) = 0.
    ASSERT_TRUE(sys.FromDevice({106, 20}, true, p));
    EXPECT_EQ(p, (TPoint{2540, 0}));
    ASSERT_TRUE(sys.FromDevice({96, 0}, false, p));
    EXPECT_EQ(p, (TPoint{2540, 0}));

    TCoordSystem unfilled = sys;
    // One axis without pixels is enough to refuse the whole point, and the output keeps its
    // previous 7, 8 on both axes.
    unfilled.PixelsX = 0;
    p = {7, 8};
    EXPECT_FALSE(unfilled.FromDevice({96, 96}, false, p));
    EXPECT_EQ(p, (TPoint{7, 8}));
}

TEST(CoordSystem, DeviceLengthAveragesBothAxes)
{
    TCoordSystem sys = System(2540, 96);
    sys.PixelsY = 192;
    // 10 mm: 37.795 and 75.59 pixels, mean 56.69
    EXPECT_EQ(sys.ToDeviceLength(1000), 57);
    // A system with nothing filled in answers 0 here as well.
    EXPECT_EQ(TCoordSystem().ToDeviceLength(1000), 0);
}

TEST(CoordSystem, ResolutionUses25_3999)
{
    const TFloatPoint r = System(2540, 600).GetResolution();
    // 600 * 25.3999 / 25.4 is about 599.998, so the result is not exactly 600.
    EXPECT_FLOAT_EQ(r.X, static_cast<float>(600 * 25.3999L / 25.4L));
    EXPECT_FLOAT_EQ(r.Y, r.X);
    EXPECT_EQ(TCoordSystem().GetResolution(), (TFloatPoint{0, 0}));
}

struct CoordinateTextCase {
    const char* text;
    int32_t value;
};

// The value is the text times 100. Missing digits count as zero, so an empty text and a lone minus
// give 0, and "1.2.3" reads the same as 12.3 would. The largest entry, 2000000000, still fits in
// 32 bits.
const CoordinateTextCase kGoodTexts[] = {
    {"", 0},       {"12.5", 1250}, {"-3", -300},     {"-0.5", -50},        {"1.2.3", 1230},
    {"0.01", 1},   {"100", 10000}, {".5", 50},       {"-", 0},             {"20000000", 2000000000},
    {"12.", 1200}, {"007", 700},   {"-19999999.99", -1999999999},
};

TEST(CoordValue, SetTextValueAccepts)
{
    for (const auto& c : kGoodTexts) {
        SCOPED_TRACE(c.text);
        // The odd starting value proves that texts meaning 0 really write the 0.
        TCoordValue v(-12345);
        v.SetTextValue(c.text);
        EXPECT_EQ(v.Value, c.value);
    }
}

struct BadCoordinateText {
    const char* text;
    const char* messageUtf8;
};

// A third decimal has its own message for the user; the other refusals carry the method's name.
// "20000000.01" is one hundredth above the largest value in the accepted table.
const BadCoordinateText kBadCoordinateTexts[] = {
    {"1.234", "ミリ値に小数点第３位以下は指定できません"},
    {"1,5", "TCoordValue.SetTextValue"},
    {"1e3", "TCoordValue.SetTextValue"},
    {" 1", "TCoordValue.SetTextValue"},
    {"--1", "TCoordValue.SetTextValue"},
    {"20000000.01", "TCoordValue.SetTextValue"},
    {"99999999999999999999999", "TCoordValue.SetTextValue"},
};

TEST(CoordValue, SetTextValueRefusesAndKeepsTheOldValue)
{
    for (const auto& c : kBadCoordinateTexts) {
        SCOPED_TRACE(c.text);
        TCoordValue v(777);
        try {
            v.SetTextValue(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const ECoordException& e) {
            EXPECT_EQ(e.Message(), Sjis(c.messageUtf8));
        }
        // The value must not be touched before the whole text has been accepted.
        EXPECT_EQ(v.Value, 777);
    }
}

TEST(CoordRecords, SizesAndLayout)
{
    // A value is a two-byte version word followed by a little-endian 32-bit number, six bytes in
    // all.
    EXPECT_EQ(ToHex(Written([](TStream& s) { TCoordValue(-1).SaveToStream(s); })), "00 00 FF FF FF FF");
    const TCoordRect rect(1, 2, 3, 4);
    const Bytes bytes = Written([&](TStream& s) { rect.SaveToStream(s); });
    // The rectangle has a version word, and so has each of its two points and each of the four
    // values: 2 + 2 * (2 + 2 * 6) = 30 bytes. The values come in the order left, top, right,
    // bottom.
    EXPECT_EQ(ToHex(bytes), "00 00 00 00 00 00 01 00 00 00 00 00 02 00 00 00 "
                            "00 00 00 00 03 00 00 00 00 00 04 00 00 00");
    TMemoryStream in(bytes);
    TCoordRect back;
    back.LoadFromStream(in);
    EXPECT_TRUE(back.Equals(rect));
    // 2 for the point's own version word plus two values of 6.
    EXPECT_EQ(Written([](TStream& s) { TCoordPoint(5, 6).SaveToStream(s); }).size(), 14u);
}

TEST(CoordRecords, BadWordInBottomRightXFailsAfter20Bytes)
{
    Bytes bytes = Written([](TStream& s) { TCoordRect(1, 2, 3, 4).SaveToStream(s); });
    bytes[18] = 1; // version word of BottomRight.X
    TMemoryStream in(bytes);
    TCoordRect r;
    EXPECT_THROW(r.LoadFromStream(in), EDataFileException);
    // Rectangle word 2, whole first point 14, second point's word 2, the bad word 2: the read
    // stops at 20, before the value that follows.
    EXPECT_EQ(in.GetPosition(), 20);
}

TEST(CoordRect, SetPointsNormalisesAndDeviceRect)
{
    TCoordRect r;
    // The two corners are given crosswise; the smaller X and Y become left and top whichever point
    // they come from.
    r.SetPoints({500, -10}, {-20, 300});
    EXPECT_EQ(r.AsRect(), (TRect{-20, -10, 500, 300}));
    r.Offset({10, 10});
    EXPECT_EQ(r.AsRect(), (TRect{-10, 0, 510, 310}));
    // 1000 * 96 / 2540 = 37.795 rounds to 38, and 2540 units are one inch, 96 pixels.
    EXPECT_EQ(TCoordRect(0, 0, 1000, 2540).ToDeviceRect(System(2540, 96)), (TRect{0, 0, 38, 96}));
    // The float rectangle is in millimetres: -10 becomes -0.1 and 510 becomes 5.1.
    EXPECT_EQ(r.GetFloatRect(), (TFloatRect{-0.1f, 0.0f, 5.1f, 3.1f}));
}

TEST(Geometry, Helpers)
{
    TRect r{0, 0, 10, 10};
    // Extending never shrinks: left takes the smaller -5 and bottom the larger 20, while top stays
    // 0 against 2 and right stays 10 against 3.
    ExtendRect(r, {-5, 2, 3, 20});
    EXPECT_EQ(r, (TRect{-5, 0, 10, 20}));
    EXPECT_EQ(RectFromPoints({5, 1}, {1, 5}), (TRect{1, 1, 5, 5}));
    TPoint p{1, 2};
    SwapPoint(p);
    EXPECT_EQ(p, (TPoint{2, 1}));
    TFloatRect fr = FloatRect(1, 2, 3, 4);
    OffsetFloatRect(fr, 1, -1);
    EXPECT_EQ(fr, (TFloatRect{2, 1, 4, 3}));
    // 25.4 mm are one inch, so 600 dpi gives 600 pixels; 2 mm give 600 * 2 / 25.4.
    EXPECT_EQ(MMToPixels(600, 25.4L), 600);
    EXPECT_EQ(MMToPixels(600, 2.0L), 47); // 47.24
}

// One printer with these device figures, or none.
void InstallPrinterWith(std::optional<TPrinterDeviceCaps> caps)
{
    std::vector<TFakePrinter> printers;
    if (caps) {
        printers.push_back(FakePrinter(QStringLiteral("P")));
        printers.back().Caps = *caps;
        printers.back().Defaults.PrintQuality = 0;
    }
    // An empty list of printers is the case of a machine without any.
    InstallFakePrinters(std::move(printers));
}

class PrinterResolutionTest : public ::testing::Test {
protected:
    // The backend is global, so the fake has to be taken out after each test or it would still be
    // there for the next.
    void TearDown() override { SetPrinterBackend(nullptr); }
};

TEST_F(PrinterResolutionTest, WithoutPrinter600Dpi)
{
    InstallPrinterWith(std::nullopt);
    const TPrinterResolution r = GetPrinterResolution();
    EXPECT_EQ(r.Dpi, 600);
    EXPECT_EQ(r.OffsetXMillimeters, 0);
    EXPECT_EQ(r.OffsetYMillimeters, 0);
}

TEST_F(PrinterResolutionTest, SmallerAxisAndOffsetWith25_4)
{
    TPrinterDeviceCaps caps;
    caps.ResolutionX = 1200;
    caps.ResolutionY = 600;
    caps.OffsetX = 120;
    caps.OffsetY = 60;
    InstallPrinterWith(caps);
    const TPrinterResolution r = GetPrinterResolution();
    // With unequal axes the smaller figure is the answer.
    EXPECT_EQ(r.Dpi, 600);
    // Each offset is converted with its own axis: 120 / 1200 * 25.4 and 60 / 600 * 25.4 both give
    // 2.54. Using the common 600 dpi for X would give 5.08.
    EXPECT_DOUBLE_EQ(static_cast<double>(r.OffsetXMillimeters), 2.54);
    EXPECT_DOUBLE_EQ(static_cast<double>(r.OffsetYMillimeters), 2.54);

    caps.OffsetX.reset();
    // The figures were passed by value, so the change takes effect only once they are installed
    // again. An offset the device does not report counts as 0.
    InstallPrinterWith(caps);
    EXPECT_EQ(GetPrinterResolution().OffsetXMillimeters, 0);
}

// Barcodes ask on every paint, and designs switch printers: each printer's device is asked
// once for each of its settings until the system's printers change.
TEST_F(PrinterResolutionTest, AsksEachDeviceOnceUntilThePrintersChange)
{
    TFakePrinterBackend& backend = InstallFakePrinters({FakePrinter("P"), FakePrinter("Q")});
    // The fake's own figures give 600 dpi; Q gets 300 so that an answer remembered for the wrong
    // printer shows up.
    backend.Find("Q")->Caps.ResolutionX = backend.Find("Q")->Caps.ResolutionY = 300;
    backend.Find("Q")->Defaults.PrintQuality = 0;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetPrinterResolution().Dpi, 600);
    // Five asks reach the device once, and the printers are listed once too.
    EXPECT_EQ(backend.DeviceCapsCalls, 1);
    EXPECT_EQ(backend.PrintersCalls, 1);

    PlatformPrinter().SetPrinter("Q", *backend.DefaultSettings("Q"));
    EXPECT_EQ(GetPrinterResolution().Dpi, 300);
    EXPECT_EQ(GetPrinterResolution().Dpi, 300);
    EXPECT_EQ(backend.DeviceCapsCalls, 2);

    // Landscape is a different setting of the same printer, so it costs one more device call.
    PlatformPrinter().SetOrientation(TPaperOrientation::Landscape);
    // Multiplying by 300 / 25.4 turns the millimetres back into device pixels.
    EXPECT_EQ(GetPrinterResolution().OffsetXMillimeters * 300 / 25.4L, 60) << "offsets follow the turn";
    EXPECT_EQ(backend.DeviceCapsCalls, 3);

    // P, Q and Q in landscape have all been asked by now; returning to each of them must leave the
    // count at 3.
    PlatformPrinter().SetPrinter("P", *backend.DefaultSettings("P"));
    EXPECT_EQ(GetPrinterResolution().Dpi, 600);
    PlatformPrinter().SetPrinter("Q", *backend.DefaultSettings("Q"));
    EXPECT_EQ(GetPrinterResolution().Dpi, 300);
    PlatformPrinter().SetOrientation(TPaperOrientation::Landscape);
    EXPECT_EQ(GetPrinterResolution().OffsetXMillimeters * 300 / 25.4L, 60);
    EXPECT_EQ(backend.DeviceCapsCalls, 3) << "back and forth between known printers";

    backend.Find("Q")->Caps.ResolutionX = backend.Find("Q")->Caps.ResolutionY = 1200;
    // This drops what was remembered, so the next ask makes the fourth device call and sees the
    // new 1200 dpi.
    PlatformPrinter().InvalidateCaps();
    EXPECT_EQ(GetPrinterResolution().Dpi, 1200) << "the system's printers changed";
    EXPECT_EQ(backend.DeviceCapsCalls, 4);
}

} // namespace
