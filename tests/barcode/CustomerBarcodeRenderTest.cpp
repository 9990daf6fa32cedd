// The Japan Post customer barcode as printed: rendered at 600 dpi in every direction, its
// four-state bars read back from the picture and compared with the encoding and with
// zint's, and its geometry measured. zbar reads no such symbol.

#include "BarcodeTestSupport.h"
#include "barcode/CustomerBarcodeEncoder.h"
#include "barcode/DrawPutinBarcode.h"
#include "foundation/GraphicsContext.h"
#include "mergedata/PutinContext.h"
#include "mergedata/YubinCache.h"
#include "mergedata/YubinDictionary.h"
#include "mergefields/MergeFieldsTestSupport.h"
#include "support/PixelSupport.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

constexpr int kBar = kCustomerBar600;
constexpr int kUnit = kCustomerUnit600;

struct TRenderRow {
    const char* value;
    const char* zintData; // nullptr: zint refuses it
    const char* name;
};

const TRenderRow CustomerRenderRows[] = {
    {"1234567", "1234567", "customer-digits"},
    {"12345678-9-10-A102", "12345678-9-10-A102", "customer-sample"},
    {"1234567890123456789A", nullptr, "customer-cut-letter"},
    {"K-1", "K-1", "customer-letter"},
};

TEST(CustomerBarcodeRender, BarsInEveryDirection)
{
    for (const auto& row : CustomerRenderRows) {
        const std::string bars = EncodeCustomerBarcode(row.value, true).Bars.Bars;
        const std::string drawn = bars.substr(1, bars.size() - 2); // without the empty end positions
        if (row.zintData) {
            EXPECT_EQ(ZintFourState(row.zintData), drawn) << "zint: " << row.value;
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

// A merge barcode bound to JPC: the customer-barcode data of each record's address and code,
// from the postal-code dictionary (its test table), drawn as zint draws that data.
TEST(CustomerBarcodeRender, AMergeBarcodeDrawsTheDataOfEachRecordsAddress)
{
    const TPostalConversions saved = PostalConversions();
    const auto restore = qScopeGuard([&] { PostalConversions() = saved; });
    InstallPostalDictionary([] { return QStringLiteral(RM_YUBIN_FIXTURE); });
    TRecordsBinding binding({{{Sjis("住所"), Sjis("東京都千代田区千代田１－１")}, {Sjis("〒"), ""}},
                             {{Sjis("住所"), Sjis("札幌市中央区大通西２５丁目３Ａ")}, {Sjis("〒"), "064-0820"}}});
    const char* const expected[] = {"10000011-1", "064082025-3A"};
    auto barcode = CreateDrawObjectOf<TDrawPutinBarcode>();
    barcode->Frame() = TCoordRect(0, 0, 10000, 1500);
    barcode->Barcode().BarcodeRecord = RecordOfType(TBarcodeType::CustomerBarcode);
    barcode->Putin().Macro = true;
    barcode->Putin().MacroLines = {Sjis("FLD(\"住所\") | JPC(FLD(\"〒\"))")};
    for (int label = 0; label < 2; ++label) {
        SCOPED_TRACE(expected[label]);
        binding.SetDataIndex(label);
        EXPECT_EQ(binding.MakeCustomerBarcodeData(binding.Records[size_t(label)].at(Sjis("住所")),
                                                  binding.Records[size_t(label)].at(Sjis("〒"))),
                  expected[label]);
        QImage image(2600, 400, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            TCanvas canvas(&image);
            canvas.SetOutputCanvas(true);
            TCanvasWrapper wrapper(canvas, {0, 0}, {600.0f, 600.0f});
            TDrawingContext context;
            context.ItemNumber = label;
            UsePutinContext(context, &binding);
            barcode->PrintOn(wrapper, FloatPoint(1, 1), context);
        }
        SavePicture(image, QStringLiteral("customer-merge-%1").arg(label));
        EXPECT_EQ(ReadFourState(image), ZintFourState(expected[label]));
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
