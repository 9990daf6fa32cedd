// The Japan Post customer barcode as printed: rendered at 600 dpi in every direction, its
// four-state bars read back from the picture and compared with the encoding and with
// zint's, and its geometry measured. zbar reads no such symbol.

#include "BarcodeTestSupport.h"
#include "barcode/CustomerBarcodeEncoder.h"
#include "support/PixelSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int kBar = 14;  // 0.6 mm at 600 dpi
constexpr int kUnit = 28; // a third of 3.6 mm

struct TRenderRow {
    const char* value;
    const char* zintData; // nullptr: zint refuses it
    const char* name;
};

const TRenderRow Rows[] = {
    {"1234567", "1234567", "customer-digits"},
    {"12345678-9-10-A102", "12345678-9-10-A102", "customer-sample"},
    {"1234567890123456789A", nullptr, "customer-cut-letter"},
    {"K-1", "K-1", "customer-letter"},
};

// The bar kinds of an upright picture, position by position from the first bar: the
// positions lie two bar widths apart; the top, middle and bottom thirds tell the kind.
std::string ReadFourState(const QImage& upright)
{
    const TRect ink = InkBox(upright);
    const auto dark = [&](int x, int y) { return qGray(upright.pixel(x, y)) < 128; };
    std::string bars;
    for (int x = ink.Left + kBar / 2; x < ink.Right; x += 2 * kBar) {
        const bool top = dark(x, ink.Top + kUnit / 2);
        const bool middle = dark(x, ink.Top + kUnit * 3 / 2);
        const bool bottom = dark(x, ink.Top + kUnit * 5 / 2);
        bars += !middle ? '0' : top && bottom ? '1' : top ? '2' : bottom ? '3' : '4';
    }
    return bars;
}

TEST(CustomerBarcodeRender, BarsInEveryDirection)
{
    for (const auto& row : Rows) {
        const std::string bars = EncodeCustomerBarcode(row.value, true).Bars.Bars;
        const std::string drawn = bars.substr(1, bars.size() - 2); // without the empty end positions
        if (row.zintData) {
            const std::vector<std::string> zint = ZintRows(QStringLiteral("JAPANPOST"), QLatin1String(row.zintData));
            ASSERT_EQ(zint.size(), 3u) << row.value;
            std::string columns;
            for (size_t x = 0; x < zint[1].size() && zint[1][x] == '1'; x += 2)
                columns += zint[0][x] == '1' ? (zint[2][x] == '1' ? '1' : '2') : (zint[2][x] == '1' ? '3' : '4');
            EXPECT_EQ(columns, drawn) << "zint: " << row.value;
        }
        for (int32_t direction = 0; direction < 4; ++direction) {
            TBarcodeRecord record = RecordOfType(TBarcodeType::CustomerBarcode);
            record.Rotate = direction;
            const QString name = QStringLiteral("%1-r%2").arg(QLatin1String(row.name)).arg(direction);
            const QImage image = RenderBarcode(record, row.value, name, 600, 20);
            EXPECT_EQ(ReadFourState(Upright(image, direction)), drawn) << name.toStdString();
        }
    }
}

// Bars of 14 pixels at a pitch of 28, three units of 28 high, 69 positions of which the
// first and last stay empty, and no text whatever DrawOCR says.
TEST(CustomerBarcodeRender, MeasuredGeometry)
{
    TBarcodeRecord record = RecordOfType(TBarcodeType::CustomerBarcode);
    record.DrawOCR = true;
    const QImage image = DrawElement(record, "1234567", FloatRect(0, 0, 100, 10), 600, true, QSize(2400, 240));
    SavePicture(image, QStringLiteral("customer-measured"));
    EXPECT_EQ(InkBox(image), (TRect{2 * kBar, 0, 2 * 68 * kBar - kBar, 3 * kUnit})) << "bars at positions 1 to 67";
    const std::vector<int> runs = RunWidths(image, kUnit * 3 / 2);
    EXPECT_EQ(runs, std::vector<int>(2 * 67 - 1, kBar)) << "67 bars of 14, gaps of 14";
    // Start "13": a long bar, then a lower one; the first digit 1 ("114") from position 3.
    const auto column = [&](int position) {
        const int x = 2 * position * kBar + kBar / 2;
        int top = 0;
        while (top < image.height() && qGray(image.pixel(x, top)) >= 128)
            ++top;
        int bottom = top;
        while (bottom < image.height() && qGray(image.pixel(x, bottom)) < 128)
            ++bottom;
        return std::pair<int, int>{top, bottom};
    };
    EXPECT_EQ(column(1), (std::pair<int, int>{0, 84})) << "long";
    EXPECT_EQ(column(2), (std::pair<int, int>{28, 84})) << "lower";
    EXPECT_EQ(column(5), (std::pair<int, int>{28, 56})) << "timing";
    EXPECT_EQ(column(8), (std::pair<int, int>{0, 56})) << "upper: the 2 of 132";
    EXPECT_EQ(column(68).first, image.height()) << "the last position is empty";
}

} // namespace
