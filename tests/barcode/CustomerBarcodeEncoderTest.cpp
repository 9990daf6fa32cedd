/*
 * Checks the customer barcode encoder in three ways: against a table of codes and check codes,
 * against one bar string written out by hand, and against the bars zint draws. The same table
 * feeds the first and the last test, and a row without zint data takes part only in the first.
 * Bars are compared as strings of the digits 0 to 4, one per position, where 0 is an empty
 * position.
 */
#include "BarcodeTestSupport.h"
#include "barcode/CustomerBarcodeEncoder.h"

#include <gtest/gtest.h>

namespace {

using O = TBarcodeOutcome;

struct TCustomerRow {
    const char* value; // UTF-8, converted to Shift-JIS
    bool output;
    O outcome;
    std::vector<int> data; // the codes before the CC4 padding
    // Brings the sum of the twenty data codes and itself to a multiple of 19. For 1234567 the
    // digits add up to 28 and thirteen CC4 of 14 to 182, so 210 needs 18 to reach 228. A sum that
    // is already a multiple gives 0, as K-1 does with 247.
    int check;
    bool sample;
    bool invalid;
    const char* zintData; // nullptr: zint refuses it or has no such input
    const char* why;
};

const TCustomerRow kCustomerRows[] = {
    {"1234567", false, O::Symbol, {1, 2, 3, 4, 5, 6, 7}, 18, false, false, "1234567",
     "seven digits, 13 CC4, check CC8"},
    {"12345678-9-10-A102", false, O::Symbol, {1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 10, 1, 0, 10, 11, 0, 1, 0, 2}, 10, false,
     false, "12345678-9-10-A102", "hyphens and a letter: check hyphen"},
    {"1234567890123456789A", false, O::Symbol, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}, 13,
     false, false, nullptr, "a letter at the twentieth code keeps its control code alone"},
    {"123456789012345678A", false, O::Symbol, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 0}, 3, false,
     false, "123456789012345678A", "a letter at the nineteenth code fits"},
    {"123456789012345678901", false, O::Symbol, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 5, false,
     false, nullptr, "the twenty-first digit is dropped"},
    {"A", false, O::Symbol, {11, 0}, 3, false, false, "A", "A is CC1 and 0"},
    {"a", false, O::Symbol, {11, 0}, 3, false, false, nullptr, "lower case as upper case"},
    {"K-1", false, O::Symbol, {12, 0, 10, 1}, 0, false, false, "K-1", "K is CC2 and 0"},
    {"Z", false, O::Symbol, {13, 5}, 15, false, false, "Z", "Z is CC3 and 5"},
    {"#", false, O::Symbol, {0}, 0, false, true, nullptr, "a bad character becomes 0"},
    {"１", false, O::Symbol, {0}, 0, false, true, nullptr, "a double-byte character is one 0"},
    {"", false, O::Symbol, {1, 2, 3, 4, 5, 6, 7, 8, 10, 9, 10, 1, 0, 10, 11, 0, 1, 0, 2}, 10, true, false, nullptr,
     "the sample on screen"},
    {"", true, O::Nothing, {}, 0, false, false, nullptr, "no data on output"},
};

// Indexed by code: 0 to 9 are the digits, 10 is the hyphen and 11 to 18 are CC1 to CC8. A letter
// takes two codes, its group of ten and its place there counted from 0, so Z is 13 and 5.
constexpr const char* kCodeBars[] = {"144", "114", "132", "312", "123", "141", "321", "213", "231", "411",
                                     "414", "324", "342", "234", "432", "243", "423", "441", "111"};

TEST(CustomerBarcodeEncoder, CodesAndBars)
{
    for (const auto& row : kCustomerRows) {
        const TCustomerBarcode s = EncodeCustomerBarcode(Sjis(row.value), row.output);
        EXPECT_EQ(s.Outcome, row.outcome) << row.why;
        if (row.outcome != O::Symbol)
            continue;
        std::vector<int> codes = row.data;
        codes.resize(kCustomerDataCodes, 14);
        EXPECT_EQ(s.Bars.Codes, codes) << row.why;
        EXPECT_EQ(s.Bars.Check, row.check) << row.why;
        EXPECT_EQ(s.Sample, row.sample) << row.why;
        EXPECT_EQ(s.Invalid, row.invalid) << row.why;
        std::string bars = "013";
        for (const int code : codes)
            bars += kCodeBars[code];
        bars += kCodeBars[row.check];
        bars += "310";
        EXPECT_EQ(s.Bars.Bars, bars) << row.why;
        // Start 3, twenty codes of three bars 60, check 3 and stop 3 make 69.
        EXPECT_EQ(s.Bars.Bars.size(), 69u) << row.why;
    }
}

// Written without kCodeBars, so that an error shared by that table and the encoder still shows.
TEST(CustomerBarcodeEncoder, TheFullBarsOfTheFirstVector)
{
    std::string expected = "0" "13" "114" "132" "312" "123" "141" "321" "213";
    for (int i = 0; i < 13; ++i)
        expected += "432";
    expected += "111" "31" "0";
    EXPECT_EQ(EncodeCustomerBarcode("1234567", true).Bars.Bars, expected);
}

// zint's three rows as bar kinds: top, middle and bottom part of each bar column.
std::string FourStateOfZint(const std::vector<std::string>& rows)
{
    std::string bars;
    // Bars stand in the even columns with gaps between them, and every kind of bar has ink in the
    // middle row.
    for (size_t x = 0; x < rows[1].size(); x += 2) {
        if (rows[1][x] != '1')
            break; // the padding after the last bar
        const bool top = rows[0][x] == '1', bottom = rows[2][x] == '1';
        bars += top && bottom ? '1' : top ? '2' : bottom ? '3' : '4';
    }
    return bars;
}

TEST(CustomerBarcodeEncoder, BarsOfZint)
{
    for (const auto& row : kCustomerRows) {
        if (!row.zintData)
            continue;
        const std::vector<std::string> zint = ZintRows(QStringLiteral("JAPANPOST"), QLatin1String(row.zintData));
        ASSERT_EQ(zint.size(), 3u) << row.why;
        const std::string bars = EncodeCustomerBarcode(row.zintData, true).Bars.Bars;
        // The encoder's empty first and last positions have no column in zint's picture.
        EXPECT_EQ(FourStateOfZint(zint), bars.substr(1, bars.size() - 2)) << row.why;
    }
}

} // namespace
