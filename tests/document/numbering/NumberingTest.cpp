/*
 * Drives the numbering formatter with tables of formats, moments and values. A TNumbering is given
 * a moment and a format; the date tokens and offset directives are resolved when either is set,
 * and FormatNumber then puts a number into the result. The tables are written in UTF-8 and pass
 * through Formatted, which converts to Shift-JIS and back. The presets, the error on a date out of
 * range, the change of moment and the 32-bit arithmetic of a series have tests of their own.
 */
#include "document/numbering/Numbering.h"

#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// A Tuesday afternoon in 令和6.
constexpr TDateTimeParts kTuesday{2024, 3, 5, 15, 7, 9};

// Builds a new TNumbering for each call, so no case depends on the format or moment of an earlier
// one.
std::string Formatted(const char* utf8Format, const TDateTimeParts& at, int32_t value = 0, bool fullWidth = false)
{
    TNumbering numbering(MomentOf(at));
    numbering.FullWidth = fullWidth;
    numbering.SetFormat(Sjis(utf8Format));
    return SjisToUtf8(numbering.FormatNumber(value));
}

struct NumberCase {
    // Names the case in a failure message through SCOPED_TRACE.
    const char* why;
    const char* format;
    int32_t value;
    const char* expected;
};

// Digits fill the placeholders from the right, and what is left over goes before the first
// placeholder: 12345 in "[" # "]" # puts 5 in the last place and 1234 in the first, giving
// [1234]5. A minus sign uses up one place of a zero fill, so -5 in 000 is -05, and INT_MIN in
// twelve zeros is the sign, one 0 and ten digits. A comma appears only with a digit before it, so
// -123 in #,##0 has none.
const NumberCase kNumbers[] = {
    {"zero fill", "0000", 42, "0042"},
    {"no fill", "####", 42, "42"},
    {"no fill, zero", "####", 0, "0"},
    {"thousands", "#,##0", 1234, "1,234"},
    {"no comma before the first digit", "#,##0", 12, "12"},
    {"two commas", "#,###,###", 1234567, "1,234,567"},
    {"negative in a zero-filled field", "000", -5, "-05"},
    {"negative without fill", "###", -5, "-5"},
    {"digits beyond the placeholders are all shown", "##", 12345, "12345"},
    {"and go before the first placeholder", "\"[\"#\"]\"#", 12345, "[1234]5"},
    {"a sign without a free place takes one of its own", "###", -123, "-123"},
    {"the sign takes the free place of a zero fill", "0000", -123, "-123"},
    {"no comma after a sign", "#,##0", -123, "-123"},
    {"a comma after a sign's digits", "#,##0", -1234, "-1,234"},
    {"the smallest number", "0", INT_MIN, "-2147483648"},
    {"the smallest number in a wide field", "000000000000", INT_MIN, "-02147483648"},
    {"digits beyond a comma format are grouped too", "#,##0", INT_MAX, "2,147,483,647"},
    {"grouped negative", "#,##0", -1234567, "-1,234,567"},
    {"no comma after the sign of a grouped number", "#,##0", -123456, "-123,456"},
    {"a wide first group", "###,###", 1234567, "1,234,567"},
    {"quoted literal before the digits", "\"No.\"0000", 7, "No.0007"},
    {"a doubled quote is one quote", "\"a\"\"b\"0", 5, "a\"b5"},
    {"a literal without its closing quote takes the rest", "0\"a#c", 5, "5a#c"},
    {"no placeholder: the text only", "\"Lot\"-A", 99, "Lot-A"},
    {"capital offset letters are plain text", "YMDHNS", 1, "YMDHNS"},
    {"blanks around the format are trimmed", "  0  ", 3, "3"},
    {"double-byte characters are never tokens", "市仕宿士准…0", 5, "市仕宿士准…5"},
    {"double-byte characters in a literal", "\"第\"0\"号\"", 5, "第5号"},
};

TEST(Numbering, FormatNumber)
{
    for (const auto& c : kNumbers) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Formatted(c.format, kTuesday, c.value), c.expected);
    }
}

TEST(Numbering, LiteralsLongerThan255CharactersAreKeptWhole)
{
    // The expected text is 301 characters long: the literal and one digit.
    const std::string long300(300, 'x');
    EXPECT_EQ(Formatted(("\"" + long300 + "\"0").c_str(), kTuesday, 4), long300 + "4");
}

TEST(Numbering, FullWidthTurnsTheWholeTextFullWidth)
{
    // Letters, point, digits, blank and hour are all converted, so the conversion covers the date
    // parts and the number as well as the literal.
    EXPECT_EQ(Formatted("\"No.\"0000 hh", kTuesday, 7, true), "Ｎｏ．０００７　１５");
}

// A format's text at a moment.
struct DateCase {
    const char* why;
    const char* format;
    TDateTimeParts at;
    const char* expected;
};

void ExpectDateCases(const std::vector<DateCase>& cases)
{
    // The number stays at Formatted's default of 0 and does not show, because no format in these
    // tables has a placeholder outside a directive.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Formatted(c.format, c.at), c.expected);
    }
}

// Offsets carry upwards. For +S:90 at 10:59:45 the seconds are 45 + 90 = 135, which is 2 minutes
// 15 seconds, so the time becomes 11:01:15. +H:49 at 10:00 on the 5th gives 59 hours, two days and
// 11 hours, so 07 11. A month shift keeps the day number and lets it run over: January 31 plus one
// month is day 31 of a 28-day February, hence March 3. A repeated letter replaces the earlier
// offset and does not add to it, so +D:1+D:2 on the 5th gives 07.
const std::vector<DateCase> kShifts = {
    {"a day past the year's end", "+D:1 yyyy/mm/dd", {2023, 12, 31, 10, 0, 0}, "2024/01/01"},
    {"a week ahead", "+D:7 yyyy/mm/dd", {2024, 2, 25, 10, 0, 0}, "2024/03/03"},
    {"a month into the next year", "+M:1 yyyy/mm/dd", {2023, 12, 15, 10, 0, 0}, "2024/01/15"},
    {"a month back into the last year", "+M:-1 yyyy/mm/dd", {2024, 1, 15, 10, 0, 0}, "2023/12/15"},
    {"thirteen months", "+M:13 yyyy/mm/dd", {2024, 5, 15, 10, 0, 0}, "2025/06/15"},
    {"minus thirteen months", "+M:-13 yyyy/mm/dd", {2024, 1, 15, 10, 0, 0}, "2022/12/15"},
    {"the day of the month rolls on past a short month", "+M:1 yyyy/mm/dd", {2023, 1, 31, 10, 0, 0}, "2023/03/03"},
    {"years", "+Y:-24 yyyy/mm/dd", {2024, 2, 29, 10, 0, 0}, "2000/02/29"},
    {"minutes back", "+N:-30 hh:nn", {2024, 3, 5, 10, 10, 0}, "09:40"},
    {"an hour back over midnight of a leap year", "+H:-1 yyyy/mm/dd hh:nn", {2024, 3, 1, 0, 30, 0},
     "2024/02/29 23:30"},
    {"an hour back over midnight", "+H:-1 yyyy/mm/dd hh:nn", {2023, 3, 1, 0, 30, 0}, "2023/02/28 23:30"},
    {"a minute back over the new year", "+N:-1 yyyy/mm/dd hh:nn", {2024, 1, 1, 0, 0, 0}, "2023/12/31 23:59"},
    {"seconds carry into minutes and hours", "+S:90 hh:nn:ss", {2024, 3, 5, 10, 59, 45}, "11:01:15"},
    {"hours carry into days", "+H:49 dd hh", {2024, 3, 5, 10, 0, 0}, "07 11"},
    {"every offset at once", "+Y:1 +M:1 +D:1 +H:1 +N:1 +S:1 yyyy/mm/dd hh:nn:ss", {2024, 3, 5, 10, 0, 0},
     "2025/04/06 11:01:01"},
    {"the last directive of a letter wins", "+D:1+D:2 dd", {2024, 3, 5, 10, 0, 0}, "07"},
    {"without digits the directive stays text", "+Y:yyyy", {2024, 3, 5, 10, 0, 0}, "+Y:2024"},
    {"a lone minus is removed and keeps the offset", "+Y:1 +Y:- yyyy", {2024, 3, 5, 10, 0, 0}, "2025"},
    {"a number beyond 32 bits is removed and sets nothing", "+D:99999999999 dd", {2024, 3, 5, 10, 0, 0}, "05"},
    {"small letters are no directive", "+d:1", {2024, 3, 5, 10, 0, 0}, "+5:1"},
    {"the shifted moment also moves the era", "+D:1 gge", {2019, 4, 30, 10, 0, 0}, "令和1"},
};

TEST(Numbering, OffsetDirectivesShiftTheMoment)
{
    ExpectDateCases(kShifts);
}

// Some tokens depend on their surroundings. An m is minutes after an hour token but the month
// after another letter token, so h:mm d m in November ends in 11. An AM/PM marker turns every hour
// to the 12-hour clock wherever the marker stands. Weeks start on Sunday: January 1, 2024 is a
// Monday, so Saturday the 6th is still week 1 and Sunday the 7th begins week 2. March 1 is day 31
// + 29 + 1 = 61 in a leap year and 60 otherwise. Before the first era the names are empty and e
// shows the plain year.
const std::vector<DateCase> kTokens = {
    {"week of the year", "ww", {2024, 1, 7, 10, 0, 0}, "2"},
    {"first week", "ww", {2024, 1, 6, 10, 0, 0}, "1"},
    {"day of the week, Sunday first", "w", {2024, 3, 3, 10, 0, 0}, "1"},
    {"Saturday", "w", {2024, 3, 9, 10, 0, 0}, "7"},
    {"quarter", "q", {2024, 3, 31, 10, 0, 0}, "1"},
    {"last quarter", "q", {2024, 12, 1, 10, 0, 0}, "4"},
    {"day of the year in a leap year", "y", {2024, 3, 1, 10, 0, 0}, "61"},
    {"2100 is no leap year", "y", {2100, 3, 1, 10, 0, 0}, "60"},
    {"2000 is a leap year", "y", {2000, 3, 1, 10, 0, 0}, "61"},
    {"the long time", "ttttt", kTuesday, "15:07:09"},
    {"hours on the 12-hour clock with a marker", "hh AM/PM", {2024, 3, 5, 15, 0, 0}, "03 PM"},
    {"a two-digit hour on the 12-hour clock", "h AM/PM", {2024, 3, 5, 10, 0, 0}, "10 AM"},
    {"hour and minutes on the 12-hour clock", "hhmm a/p", {2024, 3, 5, 15, 7, 0}, "0307 p"},
    {"the marker anywhere in the format", "h \"x\" ampm", kTuesday, "3 x 午後"},
    {"hour and minutes in one token", "hmm hm", {2024, 3, 5, 9, 5, 0}, "905 95"},
    {"m after an hour is minutes", "h:mm h:m", {2024, 11, 5, 9, 5, 0}, "9:05 9:5"},
    {"m after another letter token is the month", "h:mm d m", {2024, 11, 5, 9, 5, 0}, "9:05 5 11"},
    {"short and long Japanese day names", "aaa aaaa", kTuesday, "火 火曜日"},
    {"English day names", "ddd dddd", kTuesday, "Tue Tuesday"},
    {"era letter of 明治", "rg", {1900, 1, 1, 10, 0, 0}, "M"},
    {"era letter of 大正", "rg", {1920, 1, 1, 10, 0, 0}, "T"},
    {"era letter of 昭和", "rg", {1950, 1, 1, 10, 0, 0}, "S"},
    {"era letter of 平成", "rge", {2009, 1, 1, 10, 0, 0}, "H21"},
    {"a later era as it is", "rg", {2020, 1, 1, 10, 0, 0}, "令和"},
    {"no era before 明治", "[rg][gg]e", {1850, 1, 1, 10, 0, 0}, "[][]1850"},
    {"the last day of 平成", "gg e", {2019, 4, 30, 10, 0, 0}, "平成 31"},
    {"the first day of 令和", "gg e", {2019, 5, 1, 10, 0, 0}, "令和 1"},
    {"short era name", "gee", {2019, 5, 1, 10, 0, 0}, "令01"},
    {"short date and long time", "c", kTuesday, "24/03/05 15:07:09"},
    {"short date alone at midnight", "c", {2024, 3, 5, 0, 0, 0}, "24/03/05"},
    {"long and short dates", "dddddd ddddd", kTuesday, "2024年3月5日 24/03/05"},
    {"month names", "mmm mmmm", kTuesday, "Mar March"},
};

TEST(Numbering, DateAndSpecialTokens)
{
    ExpectDateCases(kTokens);
}

// Every preset at one moment: its category and what it shows.
const char* const kPresetTexts[NumberingDateFormatCount][2] = {
    {"日付", "令和6年3月5日(火)"},
    {"日付", "令和6年3月5日"},
    {"日付", "令和6/3/5"},
    {"日付", "令和6.3.5"},
    {"日付", "2024年3月5日(火)"},
    {"日付", "2024年3月5日"},
    {"日付", "2024/03/05"},
    {"日付", "2024.03.05"},
    {"日付", "2024/3/5"},
    {"日付", "2024.3.5"},
    {"日付", "24/03/05"},
    {"日付", "24/3/5"},
    {"日付", "03/05"},
    {"日付", "3-Mar-24(Tue)"},
    {"時刻", "午後 3時7分"},
    {"時刻", "15時7分"},
    {"時刻", "15:07:09"},
    {"時刻", "15:7:9"},
    {"時刻", "15:07"},
    {"時刻", "15:7"},
    {"時刻", "3:7 PM"},
    {"時刻", "03:07 PM"},
    {"日時", "令和06年3月5日(火) 午後 3時7分"},
    {"日時", "令和6年3月5日 午後 3時7分"},
    {"日時", "令和6/3/5 15:7:9"},
    {"日時", "令和6/3/5 15:7"},
    {"日時", "2024/3/5 15:7:9"},
    {"日時", "2024/03/05 15:07:09"},
    {"日時", "24/3/5 15:7"},
    {"日時", "24/03/05 15:07"},
    {"日時", "03/05 3:7 PM"},
    {"日時", "3-Mar-24(Tue) 3:7 PM"},
};

TEST(Numbering, PresetsShowTheirMoment)
{
    const auto& presets = NumberingDateFormats();
    // Presets and expected texts are matched by position, so inserting or moving a preset means
    // changing kPresetTexts at the same index.
    for (int k = 0; k < NumberingDateFormatCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(SjisToUtf8(presets[k].Category), kPresetTexts[k][0]);
        TNumbering numbering(MomentOf(kTuesday));
        numbering.SetFormat(presets[k].Format);
        EXPECT_EQ(SjisToUtf8(numbering.FormatNumber(1)), kPresetTexts[k][1]);
    }
    // The stored texts themselves, quotes included.
    EXPECT_EQ(presets[0].Format, Sjis("gge\"年\"m\"月\"d\"日(\"aaa\")\""));
    EXPECT_EQ(presets[13].Format, "m\"-\"mmm\"-\"yy\"(\"ddd\")\"");
    EXPECT_EQ(presets[31].Format, "m\"-\"mmm\"-\"yy\"(\"ddd\")\" h:n AM/PM");
}

TEST(Numbering, AShiftBeyondTheCalendarRaisesTheConversionError)
{
    // From 2024 the year shifts lead to 10000 and 0. 3000000 days are over 8200 years, which
    // passes 9999, and -24288 months are exactly 2024 years, which gives year 0 again.
    for (const char* format : {"+Y:7976 yyyy", "+Y:-2024 yyyy", "+D:3000000 yyyy", "+M:-24288 yyyy"}) {
        SCOPED_TRACE(format);
        TNumbering numbering(MomentOf(kTuesday));
        EXPECT_THROW(numbering.SetFormat(format), EConvertError);
        // The error comes after the format is stored: the object keeps the refused text but has
        // nothing resolved to show, so FormatNumber returns an empty text and does not raise
        // again.
        EXPECT_EQ(numbering.Format(), format);
        EXPECT_EQ(numbering.FormatNumber(1), "");
    }
    // The year 9999 itself is still in range.
    EXPECT_EQ(Formatted("+Y:7975 yyyy", kTuesday), "9999");
}

TEST(Numbering, SetDateTimeResolvesTheDatePartsAgain)
{
    TNumbering numbering(MomentOf(kTuesday));
    numbering.SetFormat("yyyy/mm/dd 0");
    EXPECT_EQ(numbering.FormatNumber(1), "2024/03/05 1");
    // The format is not set again; the new moment alone must replace the date text resolved for
    // the old one.
    numbering.SetDateTime(MomentOf({1999, 12, 31, 23, 0, 0}));
    EXPECT_EQ(numbering.FormatNumber(2), "1999/12/31 2");
    EXPECT_EQ(numbering.DateTime(), MomentOf({1999, 12, 31, 23, 0, 0})) << "the shift never changes the moment";
}

struct ValueCase {
    const char* why;
    // 64 bits wide, because the last case uses an item number of twice INT_MAX.
    int64_t index;
    int32_t step;
    int32_t initial;
    int32_t expected;
};

// The value is initial + index * step, cut to 32 bits: 3 * 1000000000 = 3000000000 becomes
// -1294967296. In the last case the product is 2 * (2^31 - 1) * -2^31 = -2^63 + 2^32. That still
// fits 64 bits and is a multiple of 2^32, so it adds nothing after wrapping and the initial
// INT_MAX remains.
const ValueCase kValues[] = {
    {"item 5, step 5, from 10", 5, 5, 10, 35},
    {"counting down", 3, -2, 1, -5},
    {"wraps past the largest number", 1, 1, INT_MAX, INT_MIN},
    {"a large step wraps in 32 bits", 3, 1000000000, 0, -1294967296},
    {"the largest item and step stay exact before wrapping", int64_t{INT_MAX} * 2, INT_MIN, INT_MAX, INT_MAX},
};

TEST(Numbering, SeriesValuesWrapTo32Bits)
{
    for (const auto& c : kValues) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(NumberingValue(c.index, c.step, c.initial), c.expected);
    }
}

} // namespace
