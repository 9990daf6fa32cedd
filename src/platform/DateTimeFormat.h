#pragma once
// Dates and times as text, in the picture language of the platform's date formatting. The
// specifiers (letters in any case; a repeated letter is one specifier):
//   c            short date, then a blank and the long time unless the time is midnight
//   d dd         day of the month, as few digits as needed or two
//   ddd dddd     day name, short or long (the settings' day names)
//   ddddd dddddd short or long date format
//   aaa aaaa     day name, short or long, from the same tables as ddd and dddd
//   e ee         year of the Japanese era (the Gregorian year before the first era)
//   g gg         era name: its first character, or whole
//   m mm         month; minutes when the last letter specifier was an hour
//   mmm mmmm     month name, short or long
//   yy yyyy      year, two or four digits
//   h hh n nn s ss   hour, minute, second; the hour on the 12-hour clock when an
//                am/pm marker follows before the next hour
//   am/pm a/p    "am" or "pm", "a" or "p", written with the format's own letters
//   ampm         the settings' morning or afternoon text
//   / :          the date and time separators
//   '...' "..."  literal text
// Anything else is copied as it is; a double-byte character is never read as a specifier.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"

#include <array>

struct TDateTimeFormatSettings {
    char DateSeparator = '/';
    char TimeSeparator = ':';
    AnsiString ShortDateFormat;
    AnsiString LongDateFormat;
    AnsiString ShortTimeFormat;
    AnsiString LongTimeFormat;
    AnsiString TimeAMString;
    AnsiString TimePMString;
    // Sunday first.
    std::array<AnsiString, 7> ShortDayNames;
    std::array<AnsiString, 7> LongDayNames;
    std::array<AnsiString, 12> ShortMonthNames;
    std::array<AnsiString, 12> LongMonthNames;
};

// The program's fixed forms, independent of the locale: "/" and ":", short date "yy/MM/dd",
// long date "yyyy'年'M'月'd'日'", short time "AMPM h:mm", long time "h:mm:ss", "午前" and
// "午後"; English day and month names.
const TDateTimeFormatSettings& FixedDateTimeFormatSettings();
// "日" to "土" and "日曜日" to "土曜日", Sunday first.
const std::array<AnsiString, 7>& JapaneseShortDayNames();
const std::array<AnsiString, 7>& JapaneseLongDayNames();

struct TJapaneseEra {
    AnsiString Name;
    int Year;
    int Month;
    int Day;
};
// The era the date lies in: 明治 from 1868/01/01, 大正 1912/07/30, 昭和 1926/12/25,
// 平成 1989/01/08, 令和 2019/05/01; none before 明治.
const TJapaneseEra* FindJapaneseEra(int year, int month, int day);

// 1 Sunday to 7 Saturday.
int DayOfWeek(const TDateTimeParts& parts);

AnsiString FormatDateTime(const AnsiString& format, TDateTime moment, const TDateTimeFormatSettings& settings);
