/*
 * Checks the step from stored sizes to pixel rectangles without drawing anything. A record and the
 * pixel size at 600 dpi give a geometry, the geometry turns an element string into bar and space
 * widths, and the layout places these with the text and the bearer frame. Each stage is tested
 * with numbers worked out by hand, so a failure points to the stage that moved. The customer
 * barcode has its own geometry and layout, and a last test feeds extreme sizes through the whole
 * chain to check its bounds.
 */
#include "BarcodeTestSupport.h"
#include "barcode/BarcodeGeometry.h"
#include "barcode/Code128Painter.h"
#include "barcode/CustomerBarcodePainter.h"
#include "barcode/TwoWidthPainter.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Varies two fields of the type's standard record. At 600 dpi one millimetre is 23.622 pixels, the
// factor behind the expected values of these tests.
TWidthGeometry GeometryOf(TBarcodeType type, int32_t narrowRatio = 1, int32_t vPoint = 1)
{
    TBarcodeRecord record = RecordOfType(type);
    record.NarrowRatio = narrowRatio;
    record.VPoint = vPoint;
    return WidthGeometry(record, PixelSizeForDpi(600));
}

TEST(WidthLayout, GeometryAt600Dpi)
{
    // The wide width comes from the narrow one after rounding: for Code 39 it is 14 x 2.5 = 35,
    // while 13.46 x 2.5 would give 34. The narrow ratio divides it, as in 24 x 2.5 / 2 = 30. The
    // gap equals one narrow width, except for ITF, which has none.
    const struct {
        TBarcodeType type;
        int32_t narrowRatio;
        int32_t narrow, wide, gap;
        const char* why;
    } rows[] = {
        {TBarcodeType::Itf, 1, 24, 60, 0, "1.02 mm is 24.09 px; 2.5 times"},
        {TBarcodeType::Itf, 0, 24, 60, 0, "a stored narrow ratio 0 reads as 1"},
        {TBarcodeType::Itf, -3, 24, 60, 0, "so does a negative one"},
        {TBarcodeType::Itf, 2, 24, 30, 0, "wide 2.5 to narrow 2"},
        {TBarcodeType::Nw7, 1, 12, 30, 12, "0.5 mm is 11.8 px"},
        {TBarcodeType::Code39, 1, 14, 35, 14, "0.57 mm is 13.46 px, rounded up from 0.444"},
        {TBarcodeType::Code128, 1, 14, 14, 14, "Code 128 module"},
    };
    for (const auto& row : rows) {
        const TWidthGeometry g = GeometryOf(row.type, row.narrowRatio);
        EXPECT_EQ(g.Narrow, row.narrow) << row.why;
        EXPECT_EQ(g.Wide, row.wide) << row.why;
        EXPECT_EQ(g.Gap, row.gap) << row.why;
        EXPECT_EQ(g.TextBand, 83) << row.why;
    }
    EXPECT_EQ(GeometryOf(TBarcodeType::Itf).BarHeight, 751) << "31.8 mm";
}

TEST(WidthLayout, TextAboveUnlessBelow)
{
    // Of these values only 1 puts the text below; 2, -1 and 9 act like 0, so an unexpected stored
    // value still has a defined place.
    const std::pair<int32_t, bool> rows[] = {{0, true}, {1, false}, {2, true}, {-1, true}, {9, true}};
    for (const auto& [vPoint, above] : rows)
        EXPECT_EQ(GeometryOf(TBarcodeType::Nw7, 1, vPoint).TextAbove, above) << vPoint;
}

// Folds kind and width into one signed number, so a bar in the place of a space fails just as a
// wrong width does.
std::vector<int32_t> WidthsOf(const std::vector<TWidthElement>& elements)
{
    std::vector<int32_t> widths;
    for (const TWidthElement& e : elements)
        widths.push_back(e.Bar ? e.Width : -e.Width); // spaces negative
    return widths;
}

TEST(WidthLayout, ElementWidths)
{
    const TWidthGeometry itf = GeometryOf(TBarcodeType::Itf);
    // The 20 units of a quiet zone carry a single extra pixel, on the last one: 19 x 24 + 25 =
    // 481.
    std::vector<int32_t> quiet(19, -24);
    quiet.push_back(-25);
    std::vector<int32_t> expected = quiet;
    // Four narrow elements start the symbol, ten carry the pair 12 and three stop it. A space is
    // 24+1 or 60+1 pixels, a bar exactly 24 or 60.
    for (const int32_t w : {24, -25, 24, -25, 60, -25, 24, -61, 24, -25, 24, -25, 60, -61, 60, -25, 24})
        expected.push_back(w);
    expected.insert(expected.end(), quiet.begin(), quiet.end());
    EXPECT_EQ(WidthsOf(ItfWidths(std::string(20, '0') + "1111" + "2112111122" + "211" + std::string(20, '0'), itf)),
              expected)
        << "quiet runs of 20 narrow widths and a pixel; every space one pixel wider";

    const TWidthGeometry nw7 = GeometryOf(TBarcodeType::Nw7);
    EXPECT_EQ(WidthsOf(PatternWidths("10101234", nw7)), (std::vector<int32_t>{12, -13, 12, -13, 12, -31, 30, -12}))
        << "the gap is not widened";
    // Each digit is a count of modules, beginning with a bar. The extra pixel is added once per
    // space and not per module: 2 x 14 + 1 = 29.
    EXPECT_EQ(WidthsOf(Code128Widths("211232", 14)), (std::vector<int32_t>{28, -15, 14, -29, 42, -29}));
}

TEST(WidthLayout, BarsTextAndBearerFrame)
{
    TBarcodeRecord record = RecordOfType(TBarcodeType::Itf);
    record.BearerWidth.Value = 50; // a frame of 1 mm: 23.6 px
    // The space of 10 takes 11 pixels in the layout, so the second bar starts at 21 and the
    // elements end at 41.
    const std::vector<TWidthElement> elements = {BarOf(10), SpaceOf(10), BarOf(20)};
    const struct {
        int32_t vPoint;
        bool drawOCR;
        // The frame follows this argument: at 0 no frame is laid out, although the record stores a
        // bearer width.
        int32_t bearer;
        // The band of 83 pixels above the bars is kept free only when text is drawn and stands
        // above; without text the frame moves up to 0.
        int32_t frameTop;
        int32_t textTop; // -1: no text
    } rows[] = {
        {1, true, 24, 0, 751 + 48},
        {0, true, 24, 83, 0},
        {0, false, 24, 0, -1},
        {1, true, 0, 0, 751},
        {0, true, 0, 83, 0},
    };
    for (const auto& row : rows) {
        record.VPoint = row.vPoint;
        record.DrawOCR = row.drawOCR;
        const TWidthGeometry g = WidthGeometry(record, PixelSizeForDpi(600));
        const TBarcodeLayout layout = LayOutWidthSymbol(elements, g, Sjis("12"), row.bearer);
        const int32_t b = row.bearer, top = row.frameTop + b;
        EXPECT_EQ(layout.Elements, (TRect{b, top, b + 41, top + 751})) << row.vPoint << row.drawOCR << b;
        std::vector<TRect> bars = {{b, top, b + 10, top + 751}, {b + 21, top, b + 41, top + 751}};
        // The frame follows the bars as four rectangles in the order top, bottom, left, right, and
        // they overlap in the corners. With 24 pixels and no band above, it spans 41 + 48 = 89 by
        // 751 + 48 = 799.
        if (b > 0) {
            const int32_t t = row.frameTop, bottom = t + 751 + 2 * b, right = 41 + 2 * b;
            bars.push_back({0, t, right, t + b});
            bars.push_back({0, bottom - b, right, bottom});
            bars.push_back({0, t, b, bottom});
            bars.push_back({right - b, t, right, bottom});
        }
        EXPECT_EQ(layout.Bars, bars) << row.vPoint << row.drawOCR << b;
        ASSERT_EQ(layout.Texts.size(), row.textTop < 0 ? 0u : 1u);
        if (row.textTop < 0)
            continue;
        // The text box ends one pixel before the elements do, at b + 40 and not b + 41.
        EXPECT_EQ(layout.Texts[0].Box, (TRect{b, row.textTop, b + 40, row.textTop + 83})) << row.vPoint << b;
        EXPECT_EQ(layout.Texts[0].Text, "12");
    }
}

TEST(WidthLayout, CustomerBars)
{
    const TCustomerGeometry g = CustomerGeometry(RecordOfType(TBarcodeType::CustomerBarcode), PixelSizeForDpi(600));
    EXPECT_EQ(g.Bar, 14) << "0.6 mm";
    EXPECT_EQ(g.Unit, 28) << "a third of 85 px";
    // A 0 draws no bar but keeps its position. Position i starts at i x 28, so the last of the six
    // ends at 5 x 28 + 14 = 154, the right edge expected below.
    const TBarcodeLayout layout = LayOutCustomerBars("012340", g);
    const std::vector<TRect> bars = {{28, 0, 42, 84}, {56, 0, 70, 56}, {84, 28, 98, 84}, {112, 28, 126, 56}};
    EXPECT_EQ(layout.Bars, bars) << "long, upper, lower and timing bars at a pitch of two bar widths";
    EXPECT_EQ(layout.Elements, (TRect{0, 0, 11 * 14, 84})) << "through the last position";
    EXPECT_TRUE(layout.Texts.empty());
}

// Sizes a damaged record may hold, and a text far longer than the panels let through: the
// widths stop at the device bound and the positions at the coordinate bound, in order.
TEST(WidthLayout, HugeAndNegativeSizesStayInBounds)
{
    constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMaxDevice = MaxBarcodeDeviceLength;
    // The wide width takes its sign from narrow size times ratio, so two negatives in the last row
    // give a positive width and a symbol that grows to the right. There the font height and font
    // space cancel out, which leaves a text band of 0 although the cell height sits at its bound.
    const struct {
        int32_t narrow, wideRatio, fontHeight, fontSpace;
        int32_t narrowPixels, widePixels, cellHeight, textBand;
        int32_t farEnd; // where the symbol ends
    } rows[] = {
        {kMax32, kMax32, kMax32, kMax32, kMaxDevice, kMaxDevice, kMaxDevice, kMaxDevice, MaxBarcodeCoordinate},
        {kMin32, 250, kMin32, kMin32, -kMaxDevice, -kMaxDevice, -kMaxDevice, -kMaxDevice, -MaxBarcodeCoordinate},
        {-443855162, -250, kMin32, kMax32, -kMaxDevice, kMaxDevice, -kMaxDevice, 0, MaxBarcodeCoordinate},
    };
    for (const auto& row : rows) {
        TBarcodeRecord record = RecordOfType(TBarcodeType::Code39);
        record.NarrowSize.Value = row.narrow;
        record.WideRatio = row.wideRatio;
        record.FontHeight.Value = row.fontHeight;
        record.FontSpace.Value = row.fontSpace;
        record.VPoint = 0;
        const TWidthGeometry g = WidthGeometry(record, PixelSizeForDpi(600));
        EXPECT_EQ(g.Narrow, row.narrowPixels) << row.narrow;
        EXPECT_EQ(g.Wide, row.widePixels) << row.narrow;
        EXPECT_EQ(g.CellHeight, row.cellHeight) << row.narrow;
        EXPECT_EQ(g.TextBand, row.textBand) << "the sum of the two, taken whole";

        // 3000 wide bars and then 3000 wide spaces: the bars touch, so each must start exactly
        // where the one before it ended.
        const std::vector<TWidthElement> elements =
            PatternWidths(std::string(3000, '3') + std::string(3000, '2'), g);
        const TBarcodeLayout layout = LayOutWidthSymbol(elements, g, "ABC", 24);
        EXPECT_EQ(layout.Elements.Right, row.farEnd) << row.narrow;
        ASSERT_EQ(layout.Bars.size(), 3000u + 4) << "the bars, then the bearer frame";
        // The first bar starts behind the bearer frame of 24. With negative widths the positions
        // run to the left from there, and the equality below still has to hold.
        int32_t previous = 24;
        for (size_t i = 0; i < 3000; ++i) {
            EXPECT_EQ(layout.Bars[i].Left, previous) << "no position wraps round";
            previous = layout.Bars[i].Right;
        }
        ASSERT_EQ(layout.Texts.size(), 1u);
        EXPECT_EQ(layout.Texts[0].Box.Right, row.farEnd - 1);
    }
}

} // namespace
