/*
 * Checks where a JAN or UPC symbol is placed, in device pixels and without drawing it. A record is
 * turned into a TEanGeometry, a value into a TEanSymbol, and LayOutEanSymbol joins the two into
 * bars, text boxes and the rectangle of the elements. The tests compare these with numbers worked
 * out for 600 dpi, for text above, below and between long guards. The last one uses extreme module
 * sizes to show that the coordinates keep their order.
 */
#include "BarcodeTestSupport.h"
#include "barcode/BarcodeGeometry.h"
#include "barcode/EanUpcPainter.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using F = TEanForm;

// The record's defaults at 600 dpi: 8 px modules, 540 px bars, cells of 42 x 83.
TEanGeometry DefaultGeometry(int32_t vPoint, bool drawOCR = true)
{
    // The JAN-13 record serves the UPC and JAN-8 tests too: the form reaches the layout through
    // the symbol, so the same 8 px modules and 540 px bars apply to each form here.
    TBarcodeRecord record = RecordOfType(TBarcodeType::Jan13);
    record.VPoint = vPoint;
    record.DrawOCR = drawOCR;
    return EanGeometry(record, PixelSizeForDpi(600));
}

// Encodes with method 1, so the values in the tables leave out the check digit and the expected
// texts include it.
TEanSymbol Symbol(F form, const char* value)
{
    return form == F::Jan13 || form == F::Jan8 ? EncodeJan(value, form == F::Jan13, 1, false)
                                               : EncodeUpc(value, form == F::UpcA, 1, false);
}

TEST(EanUpcLayout, GeometryOfTheDefaults)
{
    const TEanGeometry g = DefaultGeometry(2);
    EXPECT_EQ(g.Module, 8);
    EXPECT_EQ(g.BarHeight, 540);
    EXPECT_EQ(g.CellWidth, 42);
    EXPECT_EQ(g.CellHeight, 83);
    EXPECT_EQ(g.TextGap, 0);
    // The strip reserved for text, here the cell height of 83 with a gap of 0.
    EXPECT_EQ(g.TextBand, 83);
    EXPECT_EQ(DefaultGeometry(3).VPoint, 0) << "a text position out of range draws as above";
    EXPECT_EQ(DefaultGeometry(-1).VPoint, 0);
}

// Where a form has long bars and how much room stays free on its left when the text stands between
// the guards.
struct TGuardRow {
    F form;
    const char* value;
    int32_t marginModules;
    std::vector<std::pair<int32_t, int32_t>> longModules; // 1-based, inclusive
};

// The ranges follow from the structure: 3 guard modules and six digits of 7 end at module 45, so
// the centre guard is 46 to 50. UPC-A also lengthens its first and last digit, hence 1 to 10 and
// 86 to 95. UPC-E has no centre guard and closes with 6 modules, 46 to 51.
const TGuardRow GuardRows[] = {
    {F::Jan13, "123456789012", 11, {{1, 3}, {46, 50}, {93, 95}}},
    {F::Jan8, "1234567", 0, {{1, 3}, {32, 36}, {65, 67}}},
    {F::UpcA, "01234567890", 11, {{1, 10}, {46, 50}, {86, 95}}},
    {F::UpcE, "0123456", 7, {{1, 3}, {46, 51}}},
};

// With the text below and long guards, every bar module is laid out where the module
// string puts it, 7 modules longer inside the guard ranges; the margin comes first.
TEST(EanUpcLayout, LongGuardsAndMargins)
{
    const TEanGeometry g = DefaultGeometry(2);
    for (const auto& row : GuardRows) {
        const TEanSymbol symbol = Symbol(row.form, row.value);
        const TBarcodeLayout layout = LayOutEanSymbol(symbol, g);
        const int32_t margin = row.marginModules * 8;
        // The element rectangle starts after the margin and keeps the plain bar height of 540; the
        // guards reach below it.
        EXPECT_EQ(layout.Elements, (TRect{margin, 0, margin + 8 * EanModuleCount(row.form), 540})) << row.value;
        std::string drawn(symbol.Modules.size(), '0');
        for (const TRect& bar : layout.Bars) {
            // Fatal, because the module number below comes from a division by 8: a bar off the
            // grid would be credited to the wrong module.
            ASSERT_EQ((bar.Left - margin) % 8, 0) << row.value;
            ASSERT_EQ(bar.Width() % 8, 0) << row.value;
            EXPECT_EQ(bar.Top, 0);
            // A bar can span several modules, so it is walked in steps of one module and each step
            // is checked against the guard ranges.
            for (int32_t x = bar.Left; x < bar.Right; x += 8) {
                // Counts from 1 as the ranges do: with a margin of 88, x = 456 gives 368 / 8 + 1 =
                // 47, inside the centre guard.
                const int32_t module = (x - margin) / 8 + 1;
                drawn[static_cast<size_t>(module - 1)] = '1';
                bool isLong = false;
                for (const auto& [first, last] : row.longModules)
                    isLong = isLong || (module >= first && module <= last);
                EXPECT_EQ(bar.Bottom, isLong ? 540 + 56 : 540) << row.value << " module " << module;
            }
        }
        // Comparing the rebuilt string finds missing bars as well as bars placed on light modules.
        EXPECT_EQ(drawn, symbol.Modules) << row.value;
    }
}

// The texts of a symbol from left to right, with the box expected for each; both lists must have
// the same length.
struct TGroupRow {
    F form;
    const char* value;
    std::vector<std::string> texts;
    std::vector<TRect> boxes; // Left, Top, Right (inclusive), Bottom
};

// Module position x(i) = (i - 1) * 8, shifted by the margin; small cells 28 x 55 lowered by 21.
const TGroupRow GroupRows[] = {
    {F::Jan13,
     "123456789012",
     {"1", "234567", "890128"},
     {{0, 540, 87, 623}, {88 + 24, 540, 88 + 360, 623}, {88 + 400, 540, 88 + 736, 623}}},
    {F::Jan8, "1234567", {"1234", "5670"}, {{24, 540, 248, 623}, {288, 540, 512, 623}}},
    {F::UpcA,
     "01234567890",
     {"0", "12345", "67890", "5"},
     {{0, 561, 87, 616}, {88 + 80, 540, 88 + 352, 623}, {88 + 400, 540, 88 + 672, 623}, {88 + 776, 561, 88 + 803, 616}}},
    {F::UpcE, "0123456", {"0", "123456", "5"}, {{0, 561, 55, 616}, {56 + 24, 540, 56 + 360, 623}, {56 + 424, 561, 56 + 451, 616}}},
};

// JAN-13 has its first digit in the margin at full size, while UPC forms set their outer digits in
// small cells. The box of the last UPC-A digit shows the sums: 88 + 776 = 864 on the left, 28
// pixels to 891, top 540 + 21 = 561, bottom 561 + 55 = 616.
TEST(EanUpcLayout, TextGroupsUnderLongGuards)
{
    const TEanGeometry g = DefaultGeometry(2);
    for (const auto& row : GroupRows) {
        const TBarcodeLayout layout = LayOutEanSymbol(Symbol(row.form, row.value), g);
        // Fatal, since the loop below indexes the layout's texts by the row's count.
        ASSERT_EQ(layout.Texts.size(), row.texts.size()) << row.value;
        for (size_t i = 0; i < row.texts.size(); ++i) {
            const TBarcodeText& t = layout.Texts[i];
            EXPECT_EQ(t.Text, row.texts[i]) << row.value << " group " << i;
            EXPECT_EQ(t.Box, row.boxes[i]) << row.value << " group " << i;
            EXPECT_EQ(t.Alignment, 4) << "groups are spread";
            // Full cells start right at the bar ends, so a top other than 540 marks a lowered
            // small cell.
            const bool small = t.Box.Top != 540;
            EXPECT_EQ(t.CellWidth, small ? 28 : 42);
            EXPECT_EQ(t.CellHeight, small ? 55 : 83);
        }
    }
}

TEST(EanUpcLayout, TextAboveOrBelowHasOneBoxAndNoGuards)
{
    // Switching the text off wins over the position: even VPoint 2 then has neither long guards
    // nor a margin, and the bars start at 0.
    const struct {
        int32_t vPoint;
        bool drawOCR;
        int32_t barTop;
        int32_t textTop; // -1: no text
    } rows[] = {
        {0, true, 83, 0},
        {1, true, 0, 540},
        {0, false, 0, -1},
        {1, false, 0, -1},
        {2, false, 0, -1},
        {5, true, 83, 0},
    };
    for (const auto& row : rows) {
        const TBarcodeLayout layout = LayOutEanSymbol(Symbol(F::Jan13, "123456789012"), DefaultGeometry(row.vPoint, row.drawOCR));
        // 760 is 95 modules of 8 pixels from x = 0, as the margin belongs to the long-guard layout
        // alone.
        EXPECT_EQ(layout.Elements, (TRect{0, row.barTop, 760, row.barTop + 540})) << row.vPoint;
        for (const TRect& bar : layout.Bars)
            EXPECT_EQ(bar.Bottom, row.barTop + 540) << "no long guard, VPoint " << row.vPoint;
        if (row.textTop < 0) {
            EXPECT_TRUE(layout.Texts.empty());
            continue;
        }
        ASSERT_EQ(layout.Texts.size(), 1u);
        EXPECT_EQ(layout.Texts[0].Text, "1234567890128");
        // The text box counts its last pixel as inside, so it ends at 759 where the element
        // rectangle ends at 760.
        EXPECT_EQ(layout.Texts[0].Box, (TRect{0, row.textTop, 759, row.textTop + 83}));
        EXPECT_EQ(layout.Texts[0].Alignment, 2);
    }
}

TEST(EanUpcLayout, TextGapMovesTextBelowAndBarsUnderTextAbove)
{
    TBarcodeRecord record = RecordOfType(TBarcodeType::Jan13);
    record.FontSpace.Value = 100; // 23.6 px
    record.VPoint = 1;
    record.CharShift = TCharShift::csRight;
    TEanGeometry g = EanGeometry(record, PixelSizeForDpi(600));
    TBarcodeLayout layout = LayOutEanSymbol(Symbol(F::Jan8, "1234567"), g);
    EXPECT_EQ(layout.Texts[0].Box.Top, 540 + 24);
    EXPECT_EQ(layout.Texts[0].Alignment, 3);
    record.VPoint = 0;
    // The geometry has to be computed again after VPoint changes, because the layout reads the
    // position from it and not from the record.
    g = EanGeometry(record, PixelSizeForDpi(600));
    layout = LayOutEanSymbol(Symbol(F::Jan8, "1234567"), g);
    // The cell height and the gap are added before rounding: 453 hundredths of a millimetre at 600
    // dpi are 107.0 pixels.
    EXPECT_EQ(layout.Elements.Top, 107) << "ToDevice(353 + 100)";
    EXPECT_EQ(layout.Texts[0].Box.Top, 0);
}

// A damaged record's module size: the symbol is laid out with the bounded module, every
// bar in order, nothing wrapping round.
TEST(EanUpcLayout, ModulesAtTheDeviceBound)
{
    const TEanSymbol symbol = Symbol(F::Jan13, "123456789012");
    for (const int32_t narrow : {std::numeric_limits<int32_t>::max(), -443855162, std::numeric_limits<int32_t>::min()}) {
        TBarcodeRecord record = RecordOfType(TBarcodeType::Jan13);
        record.NarrowSize.Value = narrow;
        const TEanGeometry g = EanGeometry(record, PixelSizeForDpi(600));
        // A negative size is bounded on its own side and stays negative, so the symbol runs to the
        // left.
        const int32_t m = narrow > 0 ? MaxBarcodeDeviceLength : -MaxBarcodeDeviceLength;
        ASSERT_EQ(g.Module, m);
        const TBarcodeLayout layout = LayOutEanSymbol(symbol, g);
        EXPECT_EQ(layout.Elements.Left, 11 * m) << "the margin under long guards";
        // The margin and the symbol together span 106 modules. The bound must keep that product
        // within int32_t, which limits it to about 20 million.
        EXPECT_EQ(layout.Elements.Right, 11 * m + 95 * m);
        ASSERT_FALSE(layout.Bars.empty());
        EXPECT_EQ(layout.Bars.front().Bottom - layout.Bars.front().Top, g.BarHeight + 7 * m) << "a long guard";
        // The bars keep their sequence in both cases; with a negative module each one lies left of
        // the one before. A coordinate that wrapped round would break this order.
        for (size_t i = 1; i < layout.Bars.size(); ++i)
            EXPECT_EQ(narrow > 0, layout.Bars[i].Left > layout.Bars[i - 1].Left) << i;
        ASSERT_EQ(layout.Texts.size(), 3u);
        // The right text group ends where the right guard begins, 92 modules into the symbol, plus
        // the margin of 11.
        EXPECT_EQ(layout.Texts[2].Box.Right, 92 * m + 11 * m);
    }
}

} // namespace
