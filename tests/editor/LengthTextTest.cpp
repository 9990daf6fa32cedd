/*
 * Checks that a length in 1/100 mm is written as millimetres with a decimal point and two decimals
 * while both the C++ and the Qt default locale prefer a comma. Each table row is formatted,
 * compared and, except for the smallest length, parsed back to the same number. Both locales are
 * shared by the whole process, so they are put back at the end.
 */
#include "editor/LengthText.h"
#include "foundation/Coordinate.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>
#include <locale>

namespace {

struct LengthRow {
    int32_t hundredths;
    const char* text;
    const char* why;
};

const LengthRow kLengths[] = {
    {0, "0.00", "zero keeps both decimals"},
    {150, "1.50", "a trailing zero stays"},
    {5, "0.05", "a leading zero of the fraction"},
    {-5, "-0.05", "negative below one millimetre keeps its sign"},
    {-12345, "-123.45", ""},
    {123456789, "1234567.89", "no grouping of thousands"},
    {std::numeric_limits<int32_t>::min(), "-21474836.48", "the smallest length"},
};

// A locale that writes a decimal comma and groups thousands with points.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with the value 3 means groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

TEST(LengthText, MillimetresWithAPointWhateverTheLocale)
{
    // The new locale takes ownership of the facet.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    // Copies the current default, so it has to come before setDefault.
    const QLocale savedQt;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto& row : kLengths) {
        SCOPED_TRACE(row.why);
        const AnsiString text = MillimetreText(row.hundredths);
        EXPECT_EQ(text, row.text);
        // What is shown can be typed back.
        if (row.hundredths > -2000000000) {
            TCoordValue typed;
            typed.SetTextValue(text);
            EXPECT_EQ(typed.Value, row.hundredths);
        }
    }
    QLocale::setDefault(savedQt);
    std::locale::global(saved);
}

} // namespace
