/*
 * Pins down what a barcode record holds when new, after a copy, after taking its type's defaults
 * and after a magnification, and checks the per-type tables beside it. Sizes are whole hundredths
 * of a millimetre, so a NarrowSize of 33 is 0.33 mm. Types are plain numbers from 0 to 9 that also
 * index the tables, and 10 stands for an unknown one. The row-driven tests set BarType first,
 * because SetTypeDefaults and SetMagnification both choose by it, and call SetTypeDefaults before
 * SetMagnification.
 */
#include "barcode/BarcodeRecord.h"
#include "barcode/BarcodeTables.h"

#include <gtest/gtest.h>

namespace {

TEST(BarcodeRecord, NewRecordHoldsEveryValueAtCreation)
{
    const TBarcodeRecord r;
    EXPECT_EQ(r.BarType, 0);
    EXPECT_EQ(r.Rotate, 0);
    EXPECT_TRUE(r.DrawOCR);
    EXPECT_EQ(r.CheckDigit, 0);
    EXPECT_EQ(r.StChar, '\0');
    EXPECT_EQ(r.EdChar, '\0');
    EXPECT_EQ(r.BarColor, 0);
    EXPECT_EQ(r.BackColor, 0x1FFFFFFF);
    EXPECT_EQ(r.BarLength.Value, 1823);
    EXPECT_EQ(r.NarrowSize.Value, 33);
    EXPECT_EQ(r.NarrowRatio, 1);
    EXPECT_EQ(r.WideRatio, 100);
    EXPECT_EQ(r.CharGap.Value, 0);
    EXPECT_EQ(r.FontName, Sjis("ＭＳ ゴシック"));
    EXPECT_EQ(r.FontSize, 10);
    // The new record's cell already fits its 10 points: 10/72 inch is 352.8 hundredths of a
    // millimetre, rounded to 353, and half of 352.8 rounds to 176.
    EXPECT_EQ(r.FontWidth.Value, 176);
    EXPECT_EQ(r.FontHeight.Value, 353);
    EXPECT_EQ(r.VPoint, 2);
    EXPECT_EQ(r.CharShift, TCharShift::csCenter);
    EXPECT_EQ(r.FontSpace.Value, 0);
    EXPECT_EQ(r.FontColor, 0);
    EXPECT_EQ(r.BearerWidth.Value, 0);
    EXPECT_FALSE(r.DrawStEdChar);
    EXPECT_FALSE(r.CheckDigitPrint);
}

// Every value set here differs from the one a new record holds, so a field that Assign left out
// would keep its default in the copy and break the comparison. A new field needs a non-default
// value here too.
TEST(BarcodeRecord, AssignCopiesEveryField)
{
    TBarcodeRecord source;
    source.BarType = 5;
    source.Rotate = 3;
    source.DrawOCR = false;
    source.CheckDigit = 4;
    source.StChar = '*';
    source.EdChar = 'D';
    source.BarColor = 0x123456;
    source.BackColor = 0x00FFFF;
    source.BarLength.Value = 1;
    source.NarrowSize.Value = 2;
    source.NarrowRatio = 3;
    source.WideRatio = 4;
    source.CharGap.Value = 5;
    source.FontName = Sjis("ＭＳ 明朝");
    source.FontSize = 0;
    source.FontWidth.Value = 6;
    source.FontHeight.Value = 7;
    source.VPoint = 1;
    source.CharShift = TCharShift::csInterval;
    source.FontSpace.Value = 8;
    source.FontColor = 0x654321;
    source.BearerWidth.Value = 9;
    source.DrawStEdChar = true;
    source.CheckDigitPrint = true;
    TBarcodeRecord copy;
    copy.Assign(source);
    EXPECT_TRUE(copy == source);
    source.FontName = "x"; // the copy owns its font name
    EXPECT_EQ(copy.FontName, Sjis("ＭＳ 明朝"));
}

TEST(BarcodeTables, NamesLengthsAndOfferedMethods)
{
    // Rows are indexed by type number, so these arrays must grow together with BarcodeTypeCount or
    // the loop reads past their end.
    const char* names[] = {"JAN8", "JAN13", "ITF", "NW7", "Code39", "Code128", "UPC-A", "UPC-E", "UCC/EAN128",
                           "郵便局ｶｽﾀﾏｺｰﾄﾞ"};
    const int32_t lengths[] = {8, 13, 255, 255, 255, 255, 12, 12, 255, 20};
    // Methods offered per type, as bits 0..4.
    const unsigned offered[] = {0b11, 0b11, 0b11, 0b111, 0b1011, 0b10000, 0b11, 0b11, 0b10000, 0};
    for (int type = 0; type < BarcodeTypeCount; ++type) {
        EXPECT_EQ(BarcodeTypeNames()[type], Sjis(names[type])) << type;
        EXPECT_EQ(BarcodeMaxLength[type], lengths[type]) << type;
        for (int method = 0; method < CheckDigitMethodCount; ++method)
            EXPECT_EQ(OffersCheckDigit(type, method), ((offered[type] >> method) & 1u) != 0) << type << "/" << method;
        // Only type 2, ITF, offers the choice of printing the check digit.
        EXPECT_EQ(OffersCheckDigitPrint(type), type == 2) << type;
    }
    // The first number past each range, type 10 and method 5, must be answered with false.
    EXPECT_FALSE(OffersCheckDigit(10, 0));
    EXPECT_FALSE(OffersCheckDigit(0, 5));
    const char* methods[] = {"なし", "ﾓｼﾞｭﾗｽ10ｳｪｲﾄ3", "ﾓｼﾞｭﾗｽ16", "ﾓｼﾞｭﾗｽ43", "ﾓｼﾞｭﾗｽ103"};
    for (int method = 0; method < CheckDigitMethodCount; ++method)
        EXPECT_EQ(CheckDigitNames()[method], Sjis(methods[method]));
}

struct TTypeDefaultsRow {
    uint8_t type;
    int32_t barLength, narrowSize, narrowRatio, wideRatio, charGap, vPoint;
    // A 0 here is the null character, meaning that the row sets no character, not the digit '0'.
    char stChar, edChar;
};

const TTypeDefaultsRow TypeDefaultsRows[] = {
    {0, 1823, 33, 1, 100, 0, 2, 0, 0},    {1, 2286, 33, 1, 100, 0, 2, 0, 0},
    {2, 3180, 102, 1, 250, 0, 1, 0, 0},   {3, 1500, 50, 1, 250, 50, 1, 'A', 'A'},
    {4, 1500, 57, 1, 250, 57, 1, 0, 0},   {5, 1500, 57, 1, 100, 57, 1, 'A', 0},
    {6, 1823, 33, 1, 100, 0, 2, 0, 0},    {7, 2286, 33, 1, 100, 0, 2, 0, 0},
    {8, 1500, 57, 1, 100, 57, 1, 0, 0},   {9, 360, 60, 1, 100, 0, 1, 0, 0},
};

// The fields are first given values that no default has, so that both sides show: StChar 'Z' must
// give way to the row's character, even a null one, while check digit, colours, font size, font
// height and character shift must survive.
TEST(BarcodeRecord, SetTypeDefaultsTakesTheRowAndLeavesTheRest)
{
    for (const auto& row : TypeDefaultsRows) {
        TBarcodeRecord r;
        r.CheckDigit = 3;
        r.BarColor = clRed;
        r.BackColor = clYellow;
        r.FontSize = 12;
        r.FontHeight.Value = 1;
        r.CharShift = TCharShift::csRight;
        r.StChar = 'Z';
        r.BarType = row.type;
        r.SetTypeDefaults();
        // The type is a uint8_t, which a stream would print as a character; the cast makes the
        // failure message show a number.
        EXPECT_EQ(r.BarLength.Value, row.barLength) << int(row.type);
        EXPECT_EQ(r.NarrowSize.Value, row.narrowSize) << int(row.type);
        EXPECT_EQ(r.NarrowRatio, row.narrowRatio) << int(row.type);
        EXPECT_EQ(r.WideRatio, row.wideRatio) << int(row.type);
        EXPECT_EQ(r.CharGap.Value, row.charGap) << int(row.type);
        EXPECT_EQ(r.VPoint, row.vPoint) << int(row.type);
        EXPECT_EQ(r.StChar, row.stChar) << int(row.type);
        EXPECT_EQ(r.EdChar, row.edChar) << int(row.type);
        EXPECT_EQ(r.CheckDigit, 3) << int(row.type);
        EXPECT_EQ(r.BarColor, clRed);
        EXPECT_EQ(r.BackColor, clYellow);
        EXPECT_EQ(r.FontSize, 12);
        EXPECT_EQ(r.FontHeight.Value, 1);
        EXPECT_EQ(r.CharShift, TCharShift::csRight);
    }
}

// At 2000, a known type would double its sizes. Here 77 must not become 154, nor the 10 points 20.
TEST(BarcodeRecord, UnknownTypeKeepsItsSizes)
{
    TBarcodeRecord r;
    r.BarType = 10;
    r.BarLength.Value = 77;
    r.SetTypeDefaults();
    r.SetMagnification(2000);
    EXPECT_EQ(r.BarLength.Value, 77);
    EXPECT_EQ(r.FontSize, 10);
}

struct TMagnificationRow {
    uint8_t type;
    // Tenths of a percent: 1000 is 100 %, 1250 is 125 %.
    int32_t mag;
    int32_t barLength, narrowSize, charGap, fontSize, fontWidth, fontHeight;
    const char* why;
};

// Gaps of three modules can't be recomputed from the rounded NarrowSize: Code39 expects 172, not 3
// * 57 = 171, and Code128 at 125 % expects 215, not 3 * 72 = 216. The font cell does follow the
// rounded point size: 12 points give a height of 423, where 12.5 would give 441.
const TMagnificationRow MagnificationRows[] = {
    {3, 1000, 1500, 50, 50, 10, 176, 353, "NW7 at 100 %: 49.5 mm/100 rounds to even 50 from the float 0.495"},
    {4, 1000, 1500, 57, 172, 10, 176, 353, "Code39 at 100 %: the gap is 3 modules, unlike the type default 57"},
    {1, 1500, 3429, 50, 0, 15, 265, 529, "JAN13 at 150 %"},
    {1, 2000, 4572, 66, 0, 20, 353, 706, "JAN13 at 200 %"},
    {9, 500, 180, 30, 0, 5, 88, 176, "customer barcode at 50 %: 5 points"},
    {5, 1250, 1875, 72, 215, 12, 212, 423, "Code128 at 125 %: 12.5 points round to even 12"},
};

TEST(BarcodeRecord, SetMagnificationTable)
{
    for (const auto& row : MagnificationRows) {
        TBarcodeRecord r;
        r.BarType = row.type;
        r.SetTypeDefaults();
        r.SetMagnification(row.mag);
        EXPECT_EQ(r.BarLength.Value, row.barLength) << row.why;
        EXPECT_EQ(r.NarrowSize.Value, row.narrowSize) << row.why;
        EXPECT_EQ(r.CharGap.Value, row.charGap) << row.why;
        EXPECT_EQ(r.FontSize, row.fontSize) << row.why;
        EXPECT_EQ(r.FontWidth.Value, row.fontWidth) << row.why;
        EXPECT_EQ(r.FontHeight.Value, row.fontHeight) << row.why;
        // Magnification scales lengths, not proportions, so the ratios must still equal the
        // table's.
        EXPECT_EQ(r.NarrowRatio, BarcodeStandardSizes[row.type].NarrowRatio) << row.why;
        EXPECT_EQ(r.WideRatio, BarcodeStandardSizes[row.type].WideRatio) << row.why;
    }
}

TEST(BarcodeRecord, UpdateTextSizeMakesTheCellHalfAsWideAsHigh)
{
    const struct {
        int32_t points, width, height;
    } rows[] = {{10, 176, 353}, {0, 0, 0}, {1, 18, 35}, {72, 1270, 2540}};
    for (const auto& row : rows) {
        TBarcodeRecord r;
        r.FontSize = row.points;
        r.UpdateTextSize();
        EXPECT_EQ(r.FontWidth.Value, row.width) << row.points;
        EXPECT_EQ(r.FontHeight.Value, row.height) << row.points;
    }
}

} // namespace
