/*
 * Supplies locale-independent format settings and reads dates and times typed in matching fixed
 * forms. SetFixedFormatSettings fills the shared globals; until it runs they hold only their
 * defaults. The readers do not consult those globals, so they work before it too. The public
 * readers trim or split the text, ParseDate and ParseTime work on the digit groups found by
 * Numbers, and a false result becomes an EConvertError quoting the text as the caller gave it.
 */
#include "foundation/FormatSettings.h"

#include "platform/DateTimeFormat.h"
#include "platform/Exceptions.h"

#include <QDate>
#include <cctype>
#include <optional>

TFormatSettings FormatSettings;
TStrings LineStyleItems;

TFormatSettings FixedFormatSettings()
{
    TFormatSettings s;
    // One byte, 0x5C, which Japanese Shift-JIS fonts commonly show as the yen sign.
    s.CurrencyString = "\\";
    s.CurrencyFormat = 0;
    s.NegCurrFormat = 2;
    s.ThousandSeparator = ',';
    s.DecimalSeparator = '.';
    s.CurrencyDecimals = 0;
    // The date and time forms are the date formatting's own fixed forms.
    const TDateTimeFormatSettings& dates = FixedDateTimeFormatSettings();
    s.DateSeparator = dates.DateSeparator;
    s.ShortDateFormat = dates.ShortDateFormat;
    s.LongDateFormat = dates.LongDateFormat;
    s.TimeSeparator = dates.TimeSeparator;
    s.TimeAMString = dates.TimeAMString;
    s.TimePMString = dates.TimePMString;
    s.ShortTimeFormat = dates.ShortTimeFormat;
    s.LongTimeFormat = dates.LongTimeFormat;
    return s;
}

void SetFixedFormatSettings()
{
    FormatSettings = FixedFormatSettings();
    LineStyleItems.assign(6, AnsiString());
}

namespace {

[[noreturn]] void InvalidDate(const AnsiString& text)
{
    throw EConvertError("'" + text + Sjis("' は正しい日付ではありません"));
}

// Like InvalidDate it does not return, so a reader that goes on past the call has a parsed value.
[[noreturn]] void InvalidTime(const AnsiString& text)
{
    throw EConvertError("'" + text + Sjis("' は正しい時刻ではありません"));
}

AnsiString Trimmed(const AnsiString& s)
{
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return s.substr(b, e - b);
}

// Numbers separated by sep, at most maxParts of them, each of 1..4 digits.
std::optional<std::vector<int>> Numbers(const AnsiString& s, char sep, size_t maxParts)
{
    std::vector<int> parts;
    size_t i = 0;
    for (;;) {
        size_t digits = 0;
        int value = 0;
        // The cast keeps Shift-JIS bytes above 0x7F from reaching isdigit as negative values.
        // Reading stops at the fifth digit, enough to reject the group below without overflowing
        // value.
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && digits < 5) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++digits;
        }
        // No digits covers empty text, a doubled separator and a trailing one: "2024/1/" comes
        // round again at the end of the text and fails here.
        if (digits == 0 || digits > 4)
            return std::nullopt;
        parts.push_back(value);
        if (i == s.size())
            break;
        if (s[i] != sep || parts.size() == maxParts)
            return std::nullopt;
        ++i;
    }
    return parts;
}

bool ParseDate(const AnsiString& text, TDateTime& result)
{
    const auto parts = Numbers(text, '/', 3);
    if (!parts || parts->size() < 2)
        return false;
    int year = 0, month = 0, day = 0;
    if (parts->size() == 2) {
        // The current year also decides validity: "2/29" is accepted only in a leap year.
        year = QDate::currentDate().year();
        month = (*parts)[0];
        day = (*parts)[1];
    } else {
        year = (*parts)[0];
        month = (*parts)[1];
        day = (*parts)[2];
        if (year < 100)
            year += year < 50 ? 2000 : 1900;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return false;
    // Days are counted from 1899/12/30 as day 0, so 1900/1/1 gives 2 and 1899/12/29 gives -1.
    result = static_cast<double>(QDate(1899, 12, 30).daysTo(date));
    return true;
}

// Changes s only on a match, and then also drops the blanks between marker and digits, since
// Numbers accepts none.
bool StripPrefix(AnsiString& s, const AnsiString& marker)
{
    if (s.size() >= marker.size() && s.compare(0, marker.size(), marker) == 0) {
        s = Trimmed(s.substr(marker.size()));
        return true;
    }
    return false;
}

bool StripSuffix(AnsiString& s, const AnsiString& marker)
{
    if (s.size() >= marker.size() && s.compare(s.size() - marker.size(), marker.size(), marker) == 0) {
        s = Trimmed(s.substr(0, s.size() - marker.size()));
        return true;
    }
    return false;
}

bool ParseTime(const AnsiString& text, TDateTime& result)
{
    AnsiString s = Trimmed(text);
    int half = 0; // 0 none, 1 morning, 2 afternoon
    const AnsiString am = Sjis("午前"), pm = Sjis("午後");
    for (const auto& [marker, value] : {std::pair{am, 1}, std::pair{pm, 2}, std::pair<AnsiString, int>{"AM", 1},
                                        std::pair<AnsiString, int>{"PM", 2}, std::pair<AnsiString, int>{"am", 1},
                                        std::pair<AnsiString, int>{"pm", 2}}) {
        // Only one marker is taken. "AM 3:00 PM" becomes "3:00 PM", whose remaining blank makes
        // Numbers fail.
        if (half == 0 && (StripPrefix(s, marker) || StripSuffix(s, marker)))
            half = value;
    }
    const auto parts = Numbers(s, ':', 3);
    if (!parts || parts->size() < 2)
        return false;
    int hour = (*parts)[0];
    const int minute = (*parts)[1];
    const int second = parts->size() > 2 ? (*parts)[2] : 0;
    if (half != 0) {
        if (hour < 1 || hour > 12)
            return false;
        // On the 12-hour clock 12 comes before 1: 12 in the morning gives 0, 12 in the afternoon
        // 12, and 3 in the afternoon 15.
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    // A time is a fraction of a day: "PM 1:30" is 48600 seconds, giving 0.5625.
    result = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    return true;
}

} // namespace

TDateTime StrToDateFixed(const AnsiString& text)
{
    TDateTime date = 0;
    if (!ParseDate(Trimmed(text), date))
        InvalidDate(text);
    return date;
}

TDateTime StrToTimeFixed(const AnsiString& text)
{
    TDateTime time = 0;
    if (!ParseTime(text, time))
        InvalidTime(text);
    return time;
}

TDateTime StrToDateTimeFixed(const AnsiString& text)
{
    const AnsiString s = Trimmed(text);
    // Splitting at the first blank leaves later ones to the time, as in "2024/1/5 PM 1:30". With
    // no blank, substr takes the whole text as the date and time stays 0.
    const size_t blank = s.find(' ');
    TDateTime date = 0, time = 0;
    if (!ParseDate(s.substr(0, blank), date))
        InvalidDate(text);
    // A bad time is reported as a bad date, because the message names the whole text. For a
    // negative day the fraction is subtracted below: "1899/12/29 6:00" gives -1.25.
    if (blank != AnsiString::npos && !ParseTime(s.substr(blank + 1), time))
        InvalidDate(text);
    // Before the epoch the time still counts forward from midnight.
    return date >= 0 ? date + time : date - time;
}
