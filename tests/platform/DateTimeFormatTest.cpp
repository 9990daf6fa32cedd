/*
 * Renders known moments with FormatDateTime and compares the text with what each format should
 * give. Formats and expected texts are kept in UTF-8: a format passes through Sjis on its way in,
 * and the result comes back through SjisToUtf8. FixedDateTimeFormatSettings supplies the names and
 * the short and long formats that the expected texts are built on. Two further tests alter a local
 * copy of those settings, to try other day names and formats that name each other.
 */
#include "platform/DateTimeFormat.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TDateTime DayOf(int year, int month, int day)
{
    return MomentOf({year, month, day, 0, 0, 0});
}

struct FormatCase {
    const char* why;
    const char* format; // UTF-8
    TDateTimeParts moment;
    const char* expected; // UTF-8
};

// Month, day, hour, minute and second are five different numbers, so a specifier that takes the
// wrong part shows: d gives 5, m gives 3, n gives 7.
constexpr TDateTimeParts kAfternoon{2024, 3, 5, 15, 7, 9}; // a Tuesday
constexpr TDateTimeParts kMorning{2009, 11, 28, 9, 5, 3};  // a Saturday
constexpr TDateTimeParts kMidnight{2024, 3, 5, 0, 0, 0};

// In "h hh:nn am/pm" at 15:07 another hour stands between h and the marker, so h stays 15, while
// hh becomes 15 - 12 = 03. Era years count from 1, so 2009 is 2009 - 1989 + 1 = 21, and the era
// turns on the day: 1989/1/7 is still 昭和64.
const FormatCase kFormats[] = {
    {"days and months, few digits or two", "d dd m mm", kMorning, "28 28 11 11"},
    {"single digits pad only when doubled", "d dd m mm", kAfternoon, "5 05 3 03"},
    {"English names", "ddd dddd mmm mmmm", kAfternoon, "Tue Tuesday Mar March"},
    {"a-day names use the same tables", "aaa aaaa", kMorning, "Sat Saturday"},
    {"years", "yy yyyy y yyy", kMorning, "09 2009 09 2009"},
    {"specifiers in any case", "YYYY/MM/DD", kAfternoon, "2024/03/05"},
    {"m after an hour is minutes, also across a separator", "h:m hh:mm", kMorning, "9:5 09:05"},
    {"m after another letter is the month again", "h:mm d mm", kMorning, "9:05 28 11"},
    {"seconds and minutes", "n nn s ss", kMorning, "5 05 3 03"},
    {"24-hour clock without a marker", "h hh", kAfternoon, "15 15"},
    {"12-hour clock with a marker after", "hh AM/PM h a/p", kAfternoon, "03 PM 3 p"},
    {"the marker keeps the format's letters", "h Am/pM A/P", kMorning, "9 Am A"},
    {"noon and midnight are 12", "h am/pm", TDateTimeParts{2024, 3, 5, 12, 0, 0}, "12 pm"},
    {"midnight on the 12-hour clock", "h am/pm", kMidnight, "12 am"},
    {"a marker after the next hour does not count", "h hh:nn am/pm", kAfternoon, "15 03:07 pm"},
    {"a quoted marker does not count", "h \"am/pm\"", kAfternoon, "15 am/pm"},
    {"system morning and afternoon", "ampm h", kMorning, "午前 9"},
    {"system afternoon", "AMPM", kAfternoon, "午後"},
    {"short date", "ddddd", kMorning, "09/11/28"},
    {"long date", "dddddd", kMorning, "2009年11月28日"},
    {"short date and long time", "c", kAfternoon, "24/03/05 15:07:09"},
    {"no time at midnight", "c", kMidnight, "24/03/05"},
    {"separators", "yyyy/mm/dd hh:nn", kMorning, "2009/11/28 09:05"},
    {"quoted literals of both kinds", "'d'\"m\"d", kMorning, "dm28"},
    {"an unclosed literal takes the rest", "d'yyyy", kMorning, "28yyyy"},
    {"double-byte characters stay whole", "d日（土）", kMorning, "28日（土）"},
    {"era name and year", "gg e ee g", kMorning, "平成 21 21 平"},
    {"first day of 令和", "gge", TDateTimeParts{2019, 5, 1, 0, 0, 0}, "令和1"},
    {"last day of 平成", "gge", TDateTimeParts{2019, 4, 30, 0, 0, 0}, "平成31"},
    {"first day of 平成", "gge", TDateTimeParts{1989, 1, 8, 0, 0, 0}, "平成1"},
    {"last day of 昭和", "gge", TDateTimeParts{1989, 1, 7, 0, 0, 0}, "昭和64"},
    {"大正 begins on 30 July 1912", "gge", TDateTimeParts{1912, 7, 30, 0, 0, 0}, "大正1"},
    {"明治 before it", "gge", TDateTimeParts{1912, 7, 29, 0, 0, 0}, "明治45"},
    {"明治 from 1868", "gge", TDateTimeParts{1868, 1, 1, 0, 0, 0}, "明治1"},
    {"no era before: the Gregorian year", "[gg]e ee", TDateTimeParts{1867, 12, 31, 0, 0, 0}, "[]1867 1867"},
    {"other characters are copied", "#d-x", kMorning, "#28-x"},
};

TEST(DateTimeFormat, FormatsEachSpecifier)
{
    for (const auto& c : kFormats) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(SjisToUtf8(FormatDateTime(Sjis(c.format), MomentOf(c.moment), FixedDateTimeFormatSettings())), c.expected);
    }
}

TEST(DateTimeFormat, JapaneseDayNamesThroughTheTables)
{
    TDateTimeFormatSettings settings = FixedDateTimeFormatSettings();
    settings.ShortDayNames = JapaneseShortDayNames();
    settings.LongDayNames = JapaneseLongDayNames();
    const char* expected[] = {"日 日曜日", "月 月曜日", "火 火曜日", "水 水曜日", "木 木曜日", "金 金曜日", "土 土曜日"};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE(k);
        // 2024/03/03 is a Sunday.
        EXPECT_EQ(SjisToUtf8(FormatDateTime("aaa aaaa", DayOf(2024, 3, 3 + k), settings)), expected[k]);
        // DayOfWeek counts from Sunday as 1, so k = 0 gives 1 and Saturday, k = 6, gives 7.
        EXPECT_EQ(DayOfWeek(DecodeDateTime(DayOf(2024, 3, 3 + k))), k + 1);
    }
}

TEST(DateTimeFormat, FormatsNamingEachOtherStopAtTwoLevels)
{
    TDateTimeFormatSettings settings = FixedDateTimeFormatSettings();
    // The short date format names itself through c, so expansion without a limit would never end.
    // Where it stops it yields nothing, not even the time of kMorning, and the brackets show that
    // the text around it is still copied.
    settings.ShortDateFormat = "c";
    settings.LongDateFormat = "ddddd";
    // dddddd -> ddddd -> c -> (stops)
    EXPECT_EQ(FormatDateTime("[dddddd]", MomentOf(kMorning), settings), "[]");
}

} // namespace
