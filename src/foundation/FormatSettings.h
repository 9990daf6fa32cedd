#pragma once
// Number, currency, date and time formats fixed at start-up, independent of the system's
// locale, and the readers of dates and times in those fixed forms.

#include "platform/AnsiString.h"
#include "platform/DateTime.h"

struct TFormatSettings {
    AnsiString CurrencyString;
    int CurrencyFormat = 0;
    int NegCurrFormat = 0;
    char ThousandSeparator = ',';
    char DecimalSeparator = '.';
    int CurrencyDecimals = 0;
    char DateSeparator = '/';
    AnsiString ShortDateFormat;
    AnsiString LongDateFormat;
    char TimeSeparator = ':';
    AnsiString TimeAMString;
    AnsiString TimePMString;
    AnsiString ShortTimeFormat;
    AnsiString LongTimeFormat;
};

// The process's format settings (Shift-JIS texts).
extern TFormatSettings FormatSettings;
// Entries of the owner-drawn line-style combo boxes: six empty texts once set.
extern TStrings LineStyleItems;

// The fixed settings: "\" currency, format 0, negative format 2, "," and ".", no currency
// decimals, "/" and "yy/MM/dd", "yyyy'年'M'月'd'日'", ":", "午前"/"午後", "AMPM h:mm",
// "h:mm:ss"; and LineStyleItems with six empty entries.
TFormatSettings FixedFormatSettings();
void SetFixedFormatSettings();

// Readers of the fixed forms. Dates are year/month/day ("2024/1/5", "24/01/05") or
// month/day of the current year; a two-digit year 00..49 is 2000..2049 and 50..99 is
// 1950..1999. Times are h:mm or h:mm:ss with an optional 午前/午後 (or AM/PM) before or after.
// A date-time is a date, optionally followed by a blank and a time. Text that is not such a
// form raises EConvertError with a Japanese message naming the text.
TDateTime StrToDateFixed(const AnsiString& text);
TDateTime StrToTimeFixed(const AnsiString& text);
TDateTime StrToDateTimeFixed(const AnsiString& text);
