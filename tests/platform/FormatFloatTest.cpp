/*
 * Runs FormatFloat over a table of pictures and compares the text exactly, covering halves rounded
 * away from zero, grouping, quoted literals and semicolon sections.
 */
#include "platform/FormatFloat.h"

#include <gtest/gtest.h>

namespace {

struct FloatCase {
    const char* format;
    double value;
    const char* expected;
};

// The section follows the rounded value: 0.2 under "0" rounds to 0 and takes the third one. An
// empty second section falls back to the first with a minus sign, so -3 gives "-3".
const FloatCase kFloatCases[] = {
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0", 0.4, "0"},
    {"#,##0.00", 1234.5, "1,234.50"},
    {"#,##0.00", -1234.5, "-1,234.50"},
    {"#,##0", 1234567, "1,234,567"},
    {"#.##", 0.5, ".5"},
    {"0.0#", 1.25, "1.25"},
    {"0.0#", 1.2, "1.2"},
    {"0.00", 0.005, "0.01"},
    {"000", 7, "007"},
    {"#,##0.00;(#,##0.00)", -1234.5, "(1,234.50)"},
    {"#,##0.00;(#,##0.00)", 1234.5, "1,234.50"},
    {"0;-0;\"ゼロ\"", 0, "ゼロ"},
    {"0;(0);\"ゼロ\"", -3, "(3)"},
    {"0;;\"ゼロ\"", -3, "-3"},
    {"0;-0;\"zero\"", 0.2, "zero"},
    {"\"a;b\"0", 5, "a;b5"},
    {"'No.'0\"件\"", 12, "No.12件"},
    {"#", 0, ""},
};

TEST(FormatFloat, PicturesTable)
{
    for (const auto& c : kFloatCases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatFloat(c.format, c.value), c.expected);
    }
}

} // namespace
