// Scanning through the scanner library's test backend: the sources, each kind of frame the
// backend sends put together into one bitmap, every status of a read with its text, cancels
// that keep the picture there was, and the library or the scanners missing.

#include "images/SaneTestBackend.h"

#include "images/SimpleTwain.h"

#include <sane/sane.h>

#include <QColor>
#include <gtest/gtest.h>
#include <functional>

namespace {

// The literals in these tests hold Japanese text in UTF-8, so both sides of a comparison go
// through QString instead of being compared as bytes.
QString Q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The exception carries its message as Shift_JIS bytes. Converting it here lets a test compare it
// with Q() of the expected text.
QString MessageOf(const ETwainException& error)
{
    return SjisToQString(error.Message());
}

// Each test gets an opened scanner object and one bitmap that lives through the whole test. Scan()
// puts the test's settings into the source dialog callback and acquires into that bitmap, so a
// second scan in the same test runs against the picture the first one left. Tests of failed scans
// depend on this.
class SimpleTwainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The backend is chosen before Open, so the library that gets opened is already the test
        // one.
        sane_test::UseTestBackend();
        twain.Open();
    }
    // Scans with the settings the callback makes on the device.
    TTwainOutcome Scan(const std::function<void(TScanDevice&)>& settings)
    {
        // The dialog callback is where a device can be changed before the scan. Returning true
        // goes on with the scan, while false ends Acquire as Cancelled.
        twain.OnSourceDialog = [&](TScanDevice& device) {
            settings(device);
            return true;
        };
        return twain.Acquire(QString(), bitmap);
    }
    // The image is converted to RGB32 first, so 1-bit, 8-bit and 24-bit bitmaps can all be counted
    // against the same QRgb. The alpha byte is forced to FF because qRgb() gives opaque values. A
    // result equal to Pixels() means the whole picture has that colour.
    int Count(QRgb colour) const
    {
        const QImage image = bitmap.Image().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) | 0xFF000000) == colour;
        return n;
    }
    int Pixels() const { return bitmap.GetWidth() * bitmap.GetHeight(); }

    TSimpleTwain twain;
    TBitmap bitmap;
};

TEST_F(SimpleTwainTest, TheTwoTestDevicesAreTheSources)
{
    // The lists are compared in order, so the order of the sources counts as well as their names.
    EXPECT_EQ(twain.SourceNames(),
              (QStringList{Q("Noname frontend-tester (test:0)"), Q("Noname frontend-tester (test:1)")}));
}

TEST_F(SimpleTwainTest, EachKindOfFrameMakesOnePicture)
{
    // An ASSERT inside this lambda returns from the lambda only, not from the test function around
    // it.
    sane_test::RunApart([&] {
        const QRgb black = qRgb(0, 0, 0);
        const QRgb white = qRgb(255, 255, 255);
        // Depth is what the device is asked for, and Format is what the bitmap must end up as. The
        // two differ at 16 bits: grey comes down to pf8bit and colour to pf24bit. All is the one
        // colour that each pixel must have.
        const struct {
            const char* Name;
            const char* Mode;
            int Depth;
            bool ThreePass;
            const char* Picture;
            TPixelFormat Format;
            QRgb All;
        } cases[] = {
            {"grey 8", "Gray", 8, false, "Solid black", TPixelFormat::pf8bit, black},
            {"grey 16", "Gray", 16, false, "Solid white", TPixelFormat::pf8bit, white},
            {"grey 1, a set bit is black", "Gray", 1, false, "Solid black", TPixelFormat::pf1bit, black},
            {"grey 1 white", "Gray", 1, false, "Solid white", TPixelFormat::pf1bit, white},
            {"colour 8", "Color", 8, false, "Solid white", TPixelFormat::pf24bit, white},
            {"colour 16", "Color", 16, false, "Solid black", TPixelFormat::pf24bit, black},
            {"three passes make every channel", "Color", 8, true, "Solid white", TPixelFormat::pf24bit, white},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name);
            ASSERT_EQ(Scan([&](TScanDevice& device) {
                          device.SetString(QStringLiteral("mode"), QString::fromLatin1(c.Mode));
                          device.SetNumber(QStringLiteral("depth"), c.Depth);
                          if (c.ThreePass)
                              device.SetBool(QStringLiteral("three-pass"), true);
                          device.SetString(QStringLiteral("test-picture"), QString::fromLatin1(c.Picture));
                      }),
                      TTwainOutcome::Transferred);
            // 80 / 25.4 * 50 is 157.48 and 100 / 25.4 * 50 is 196.85. Both are cut down, not
            // rounded, which is why the height is 196 and not 197.
            EXPECT_EQ(bitmap.GetWidth(), 157) << "80 mm at 50 dpi";
            EXPECT_EQ(bitmap.GetHeight(), 196) << "100 mm at 50 dpi";
            EXPECT_EQ(bitmap.GetPixelFormat(), c.Format);
            EXPECT_EQ(Count(c.All), Pixels());
        }
    });
}

TEST_F(SimpleTwainTest, TheGridAlternatesSquaresOfTenMillimetres)
{
    sane_test::RunApart([&] {
        ASSERT_EQ(Scan([](TScanDevice& device) {
                      device.SetString(QStringLiteral("test-picture"), QStringLiteral("Grid"));
                      device.SetNumber(QStringLiteral("resolution"), 254);  // 10 mm = 100 pixels
                  }),
                  TTwainOutcome::Transferred);
        const QImage image = bitmap.Image().convertToFormat(QImage::Format_RGB32);
        // At 10 pixels a millimetre the 80 mm width is about 800 pixels, so the samples at 50 and
        // 150 lie well inside the picture.
        ASSERT_GE(image.width(), 300);
        // The samples are the middles of squares covering 0 to 99 and 100 to 199, so an edge that
        // is a few pixels off does not matter. The test leaves open whether the first square is
        // black or white; 255 - first is the opposite in both cases.
        const int first = qGray(image.pixel(50, 50));
        EXPECT_TRUE(first == 0 || first == 255);
        EXPECT_EQ(qGray(image.pixel(150, 50)), 255 - first) << "the next square across";
        EXPECT_EQ(qGray(image.pixel(50, 150)), 255 - first) << "the next square down";
        EXPECT_EQ(qGray(image.pixel(150, 150)), first);
    });
}

TEST_F(SimpleTwainTest, AHandScanGrowsToWhatCame)
{
    sane_test::RunApart([&] {
        // SANE lets a frame leave its number of lines unknown, as with a scanner moved by hand, so
        // the bitmap's height can come only from the data that arrives.
        ASSERT_EQ(Scan([](TScanDevice& device) { device.SetBool(QStringLiteral("hand-scanner"), true); }),
                  TTwainOutcome::Transferred);
        EXPECT_GT(bitmap.GetWidth(), 0) << "the backend's own width for a hand scanner";
        EXPECT_GT(bitmap.GetHeight(), 0);
        // No test picture is chosen here, and the backend's default one is solid black. A row that
        // was allocated but never filled in black would make the count fall short.
        EXPECT_EQ(Count(qRgb(0, 0, 0)), Pixels());
    });
}

TEST_F(SimpleTwainTest, EveryReadStatusHasItsTextAndKeepsThePictureThereWas)
{
    sane_test::RunApart([&] {
        // A good scan comes first, so that the failing ones below have a picture to keep.
        ASSERT_EQ(Scan([](TScanDevice&) {}), TTwainOutcome::Transferred);
        const QImage kept = bitmap.Image();
        // Four statuses share this text. The carriage returns are part of the message and are
        // compared too.
        const char* noAnswer = "接続機器から反応がありません。\r接続や電源がONかどうかを確認し、\r再度実行してみて下さい。\r"
                               "また、TWAINソースが間違っている\r可能性もありますので、併せてご\r確認下さい";
        // A row with a Text expects an exception, and its Outcome is left empty because it is
        // never compared. A row without one expects Acquire to return normally with that Outcome.
        const struct {
            const char* Status;
            const char* Text;  // none: no error
            TTwainOutcome Outcome;
        } cases[] = {
            {"SANE_STATUS_JAMMED", noAnswer, {}},
            {"SANE_STATUS_NO_DOCS", noAnswer, {}},
            {"SANE_STATUS_COVER_OPEN", noAnswer, {}},
            {"SANE_STATUS_IO_ERROR", noAnswer, {}},
            {"SANE_STATUS_NO_MEM", "メモリ不足", {}},
            {"SANE_STATUS_ACCESS_DENIED", "TWAINエラー", {}},
            {"SANE_STATUS_DEVICE_BUSY", "TWAINソースは使用中です", {}},
            {"SANE_STATUS_INVAL", "設定できない値です", {}},
            {"SANE_STATUS_UNSUPPORTED", "ケイパビリティエラー", {}},
            {"SANE_STATUS_CANCELLED", nullptr, TTwainOutcome::Cancelled},
            {"SANE_STATUS_EOF", nullptr, TTwainOutcome::Failed},  // nothing came
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Status);
            // This option of the test backend makes its read call return the named status, so the
            // failure comes during the transfer and not at opening.
            const auto settings = [&](TScanDevice& device) {
                device.SetString(QStringLiteral("read-return-value"), QString::fromLatin1(c.Status));
            };
            if (c.Text) {
                try {
                    Scan(settings);
                    // This is reached only if Scan returned without throwing. An exception of
                    // another type is not caught here and does not pass as the expected one.
                    ADD_FAILURE() << "no error";
                } catch (const ETwainException& error) {
                    EXPECT_EQ(MessageOf(error), Q(c.Text));
                }
            } else {
                EXPECT_EQ(Scan(settings), c.Outcome);
            }
            // The check runs after each row against the picture from the first scan, so the trace
            // names the status that first damaged it.
            EXPECT_EQ(bitmap.Image(), kept) << "a scan that did not come through changes nothing";
        }
    });
}

TEST_F(SimpleTwainTest, ACancelledSettingOrProgressKeepsThePicture)
{
    sane_test::RunApart([&] {
        ASSERT_EQ(Scan([](TScanDevice&) {}), TTwainOutcome::Transferred);
        const QImage kept = bitmap.Image();
        twain.OnSourceDialog = [](TScanDevice&) { return false; };
        EXPECT_EQ(twain.Acquire(QString(), bitmap), TTwainOutcome::Cancelled);
        int reports = 0;
        // Without a dialog callback the scan goes ahead on the device's own settings, which lets
        // the progress callback be tested alone.
        twain.OnSourceDialog = nullptr;
        twain.OnProgress = [&](int64_t done, int64_t expected) {
            // The default scan is 8-bit grey with one byte a pixel, so the total expected is 157 *
            // 196 = 30772.
            EXPECT_EQ(expected, 157 * 196);
            EXPECT_LE(done, expected);
            // The first report returns true (1 < 2) and the second returns false, which cancels.
            // The count of exactly 2 below shows that no report follows the refusal.
            return ++reports < 2;
        };
        EXPECT_EQ(twain.Acquire(QString(), bitmap), TTwainOutcome::Cancelled);
        EXPECT_EQ(reports, 2);
        EXPECT_EQ(bitmap.Image(), kept);
    });
}

TEST_F(SimpleTwainTest, ASourceIsFoundByNameWithoutRegardToCase)
{
    sane_test::RunApart([&] {
        QString opened;
        twain.OnSourceDialog = [&](TScanDevice& device) {
            // Reading an option here shows that the device is already open when the callback runs.
            opened = device.GetString(QStringLiteral("mode"));
            device.SetNumber(QStringLiteral("br-x"), 10);
            return true;
        };
        // The name is the second source's in capitals, so a match has to ignore case.
        EXPECT_EQ(twain.Acquire(Q("NONAME FRONTEND-TESTER (TEST:1)"), bitmap), TTwainOutcome::Transferred);
        EXPECT_EQ(opened, Q("Gray"));
        // 10 / 25.4 * 50 is 19.69, cut down to 19.
        EXPECT_EQ(bitmap.GetWidth(), 19) << "10 mm at 50 dpi, as the backend counts";
    });
}

TEST(SimpleTwainSetupTest, NoScannerNoLibraryOrNotOpen)
{
    sane_test::UseTestBackend(false);
    TSimpleTwain twain;
    // Having no scanners is not an error: Open succeeds and the list is simply empty. The
    // exception comes only from acquiring after Close.
    twain.Open();
    EXPECT_TRUE(twain.SourceNames().isEmpty());
    twain.Close();
    TBitmap bitmap;
    try {
        twain.Acquire(QString(), bitmap);
        ADD_FAILURE();
    } catch (const ETwainException& error) {
        EXPECT_EQ(MessageOf(error), Q("アクティブではありません"));
    }
    // The name given here becomes part of the library file named in the message, with "lib" before
    // it and ".so.1" after it.
    TSimpleTwain missing(QStringLiteral("sane-not-installed"));
    try {
        missing.Open();
        ADD_FAILURE();
    } catch (const ETwainException& error) {
        EXPECT_EQ(MessageOf(error), Q("libsane-not-installed.so.1が見つかりません"));
    }
    // An Open that throws must leave the object closed.
    EXPECT_FALSE(missing.IsOpen());
}

TEST(ScanStatusTest, StatusesGiveTheirConditions)
{
    // The step matters as well as the status: SANE_STATUS_INVAL gives 3 while opening a source but
    // 10 at another step, where it means a value that cannot be set.
    const struct {
        SANE_Status Status;
        TScanStep Step;
        int Condition;
    } cases[] = {
        {SANE_STATUS_INVAL, TScanStep::Open, 3},     {SANE_STATUS_INVAL, TScanStep::Other, 10},
        {SANE_STATUS_CANCELLED, TScanStep::Other, -2}, {SANE_STATUS_EOF, TScanStep::Other, 99},
        {SANE_STATUS_GOOD, TScanStep::Other, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConditionOfScanStatus(c.Status, c.Step), c.Condition) << c.Status;
    // 99 is the condition that SANE_STATUS_EOF gives in the table above, and its text is the one
    // for an unknown error.
    EXPECT_EQ(SjisToQString(TwainConditionText(99)), Q("不明なエラー"));
    EXPECT_EQ(SjisToQString(TwainConditionText(-1)), Q("エラー詳細を取得できません"));
    EXPECT_EQ(SjisToQString(TwainConditionText(11)), Q("TWAINシーケンスが違います"));
}

} // namespace
