/*
 * Reads date and time texts with the strict TryStrToDateTime and with TryReadDateTimeLenient, then
 * compares the moment in its fixed spelling. Both table loops hand their result to Expect, which
 * takes a null expected text as a demand that the reading fails. ShortSettings sets the order of
 * the date parts, and kYear is passed as the current year, so no result depends on the clock. The
 * last two tests vary the date order and read a moment before day zero.
 */
#include "platform/DateTimeReader.h"

#include <gtest/gtest.h>

namespace {

// Decides both the year of a date with two numbers and the century of a two-digit year. Changing
// it means checking the rows for 7/30, 10/7/30 and 80/1/2.
constexpr int kYear = 2026;

// The order of y, m and d in dateFormat is the order in which the numbers of a date are read.
TDateTimeFormatSettings ShortSettings(const char* dateFormat = "y/m/d")
{
    TDateTimeFormatSettings settings = FixedDateTimeFormatSettings();
    settings.ShortDateFormat = dateFormat;
    settings.ShortTimeFormat = "h:n:s";
    return settings;
}

// expected: the moment as "YYYY/MM/DD HH:NN:SS", or nullptr when the text must not read.
struct ReadCase {
    // In UTF-8; the loops turn it into Shift-JIS before reading.
    const char* text;
    TDateTimeReadMode mode;
    const char* expected;
    const char* why;
};

// Seen from 2026, 80 would be 54 years ahead as 2080, so it becomes 1980, while 10 becomes 2010. A
// marked hour lies on the 12-hour clock: 午後3:00 is 3 + 12 = 15, 12:30 AM is hour 0, and 午前13:00 is
// refused. A time alone falls on 1899/12/30, the day with the value 0.
const ReadCase kStrictCases[] = {
    {"2010/7/30", TDateTimeReadMode::Date, "2010/07/30 00:00:00", "three numbers in y/m/d order"},
    {" 2010 / 07 / 30 ", TDateTimeReadMode::Date, "2010/07/30 00:00:00", "blanks around the parts"},
    {"10/7/30", TDateTimeReadMode::Date, "2010/07/30 00:00:00", "a two-digit year within fifty years"},
    {"80/1/2", TDateTimeReadMode::Date, "1980/01/02 00:00:00", "a two-digit year fifty years back"},
    {"7/30", TDateTimeReadMode::Date, "2026/07/30 00:00:00", "two numbers lie in the current year"},
    {"2010/2/30", TDateTimeReadMode::Date, nullptr, "a day the month does not have"},
    {"2010/7/30 10:00", TDateTimeReadMode::Date, nullptr, "a date alone must end"},
    {"2010/7/", TDateTimeReadMode::Date, nullptr, "a separator without its number"},
    {"2010-7-30", TDateTimeReadMode::Date, nullptr, "only the date separator"},
    {"10:20:30", TDateTimeReadMode::Time, "1899/12/30 10:20:30", "hours, minutes, seconds"},
    {"0:00:00", TDateTimeReadMode::Time, "1899/12/30 00:00:00", "midnight is a time"},
    {"9:05", TDateTimeReadMode::Time, "1899/12/30 09:05:00", "seconds may be left out"},
    {"午後3:00", TDateTimeReadMode::Time, "1899/12/30 15:00:00", "the afternoon marker before"},
    {"12:30 AM", TDateTimeReadMode::Time, "1899/12/30 00:30:00", "twelve in the morning is hour 0"},
    {"12:00 PM", TDateTimeReadMode::Time, "1899/12/30 12:00:00", "twelve in the afternoon is noon"},
    {"午前13:00", TDateTimeReadMode::Time, nullptr, "a marked hour above twelve"},
    {"24:00", TDateTimeReadMode::Time, nullptr, "no hour 24"},
    {"10:60", TDateTimeReadMode::Time, nullptr, "no minute 60"},
    {"10:20:", TDateTimeReadMode::Time, nullptr, "a trailing separator is not strict"},
    {"2010/7/30 10:20:30", TDateTimeReadMode::DateAndTime, "2010/07/30 10:20:30", "date and time"},
    {"2010/7/30", TDateTimeReadMode::DateAndTime, "2010/07/30 00:00:00", "date alone"},
    {"10:20", TDateTimeReadMode::DateAndTime, "1899/12/30 10:20:00", "time alone"},
    {"1899/12/30 0:00", TDateTimeReadMode::DateAndTime, "1899/12/30 00:00:00", "day zero at midnight is a value"},
    {"2010/7/30 x", TDateTimeReadMode::DateAndTime, nullptr, "garbage after the date"},
    {"", TDateTimeReadMode::DateAndTime, nullptr, "nothing"},
    {"1234567890/1/1", TDateTimeReadMode::Date, nullptr, "a number too long to be a year"},
};

// Several of these texts fail the strict reading, such as 2010-7-30 and 10:20: with its trailing
// separator. Leniency still has bounds: a lone 3 could be anything and is refused, while 午後3 is an
// hour because of its marker. In 30.7.2010 the year comes last and 30 cannot be a month, so it is
// the day.
const ReadCase kLenientCases[] = {
    {"2010-7-30", TDateTimeReadMode::DateAndTime, "2010/07/30 00:00:00", "dashes"},
    {"2010.7.30", TDateTimeReadMode::DateAndTime, "2010/07/30 00:00:00", "dots"},
    {"7/30/2010", TDateTimeReadMode::DateAndTime, "2010/07/30 00:00:00", "the year last, month first"},
    {"30.7.2010", TDateTimeReadMode::DateAndTime, "2010/07/30 00:00:00", "the year last, day first"},
    {"2010/7", TDateTimeReadMode::DateAndTime, "2010/07/01 00:00:00", "year and month"},
    {"7/30", TDateTimeReadMode::DateAndTime, "2026/07/30 00:00:00", "month and day in the current year"},
    {"10:20:", TDateTimeReadMode::DateAndTime, "1899/12/30 10:20:00", "a trailing time separator"},
    {"0:0:", TDateTimeReadMode::DateAndTime, "1899/12/30 00:00:00", "midnight with a trailing separator"},
    {"午後3", TDateTimeReadMode::DateAndTime, "1899/12/30 15:00:00", "a lone hour with its marker"},
    {"3:15 pm", TDateTimeReadMode::DateAndTime, "1899/12/30 15:15:00", "a marker in small letters"},
    {"10:20 2010/7/30", TDateTimeReadMode::DateAndTime, "2010/07/30 10:20:00", "time before date"},
    {"2010/7/30 午前9:05", TDateTimeReadMode::DateAndTime, "2010/07/30 09:05:00", "date, marker, time"},
    {"2010/7/30, 10:00", TDateTimeReadMode::DateAndTime, "2010/07/30 10:00:00", "a comma between"},
    {"3", TDateTimeReadMode::DateAndTime, nullptr, "a lone number"},
    {"午後", TDateTimeReadMode::DateAndTime, nullptr, "a marker without a time"},
    {"2010/7/30 2011/1/1", TDateTimeReadMode::DateAndTime, nullptr, "two dates"},
    {"2010/7/30/1", TDateTimeReadMode::DateAndTime, nullptr, "four date numbers"},
    {"あいう", TDateTimeReadMode::DateAndTime, nullptr, "words"},
    {"2010/13/1", TDateTimeReadMode::DateAndTime, nullptr, "no month 13"},
    {"", TDateTimeReadMode::DateAndTime, nullptr, "nothing"},
};

// The ASSERT returns from this function only, so after a failed row the caller's loop goes on with
// the next one.
void Expect(const ReadCase& c, bool read, TDateTime moment)
{
    SCOPED_TRACE(std::string(c.text) + " (" + c.why + ")");
    // Success is judged by the returned flag and not by the moment, because 0 is itself a valid
    // moment, midnight of 1899/12/30.
    if (!c.expected) {
        EXPECT_FALSE(read) << FormatDateTimeFixed(moment).toStdString();
        return;
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(FormatDateTimeFixed(moment).toStdString(), c.expected);
}

TEST(DateTimeReader, StrictShortForms)
{
    for (const auto& c : kStrictCases) {
        // -7 is 1899/12/23, which no row expects, so a reader that reports success without setting
        // the moment fails the comparison.
        TDateTime moment = -7;
        const bool read = TryStrToDateTime(Sjis(c.text), c.mode, ShortSettings(), kYear, moment);
        Expect(c, read, moment);
    }
}

TEST(DateTimeReader, LenientGeneralConversion)
{
    for (const auto& c : kLenientCases) {
        TDateTime moment = -7;
        const bool read = TryReadDateTimeLenient(Sjis(c.text), ShortSettings(), kYear, moment);
        Expect(c, read, moment);
    }
}

TEST(DateTimeReader, DateOrderFollowsTheShortDateFormat)
{
    TDateTime moment = 0;
    // Doubled or longer letters in the format give the same order as single ones, and the text
    // need not match their width: 7 is read under mm.
    ASSERT_TRUE(TryStrToDateTime("30/7/2010", TDateTimeReadMode::Date, ShortSettings("dd/mm/yyyy"), kYear, moment));
    EXPECT_EQ(FormatDateTimeFixed(moment), QStringLiteral("2010/07/30 00:00:00"));
    ASSERT_TRUE(TryStrToDateTime("7/30/2010", TDateTimeReadMode::Date, ShortSettings("m/d/y"), kYear, moment));
    EXPECT_EQ(FormatDateTimeFixed(moment), QStringLiteral("2010/07/30 00:00:00"));
    // With two numbers the year drops out of d/m/y and the other two keep their order, so 30 is
    // the day and 7 the month.
    ASSERT_TRUE(TryStrToDateTime("30/7", TDateTimeReadMode::Date, ShortSettings("d/m/y"), kYear, moment));
    EXPECT_EQ(FormatDateTimeFixed(moment), QStringLiteral("2026/07/30 00:00:00"));
}

TEST(DateTimeReader, DatesBeforeDayZeroKeepTheirTimeOfDay)
{
    TDateTime moment = 0;
    ASSERT_TRUE(TryStrToDateTime("1899/12/29 6:00", TDateTimeReadMode::DateAndTime, ShortSettings(), kYear, moment));
    // The whole part counts days and the fraction is the time of day by its size, whatever the
    // sign: day -1 and 6 / 24 = 0.25 make -1.25. Plain addition would give -0.75.
    EXPECT_DOUBLE_EQ(moment, -1.25);
}

} // namespace
