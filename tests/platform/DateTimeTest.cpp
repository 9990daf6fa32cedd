/*
 * Checks that the fixed text form and the day count convert into each other without loss, that a
 * text which cannot be parsed is refused, and that Now agrees with the system clock.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    double value;
    const char* text;
};

// Values are days from 1899/12/30 with the time as a fraction: 2.25 is two days later at 0.25 * 24
// = 6 o'clock.
const DateCase kDates[] = {
    {0.0, "1899/12/30 00:00:00"},
    {1.0, "1899/12/31 00:00:00"},
    {2.25, "1900/01/01 06:00:00"},
    {40389.5, "2010/07/30 12:00:00"},
    {-1.25, "1899/12/29 06:00:00"},
};

TEST(DateTime, FixedTextBothWays)
{
    for (const auto& c : kDates) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatDateTimeFixed(c.value), QString::fromLatin1(c.text));
        TDateTime back = 999;
        ASSERT_TRUE(ParseDateTimeFixed(QString::fromLatin1(c.text), back));
        EXPECT_DOUBLE_EQ(back, c.value);
    }
    // A failed parse must leave the caller's value alone, so 7 has to survive both calls.
    TDateTime untouched = 7;
    EXPECT_FALSE(ParseDateTimeFixed(QStringLiteral("2010/13/40 00:00:00"), untouched));
    EXPECT_FALSE(ParseDateTimeFixed(QString(), untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(DateTime, NowLiesBetweenTwoReadingsOfTheClock)
{
    // Whatever the time of day (midnight included), Now is the moment it was called.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = DateTimeToQDateTime(Now());
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_GE(before.msecsTo(now), -1) << "rounded to the millisecond";
    EXPECT_GE(now.msecsTo(after), -1);
}

} // namespace
