#include "mergefields/macro/MacroValueFunctions.h"

#include "mergedata/ValueConversion.h"
#include "platform/Exceptions.h"
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

const AnsiString& FirstLine(const TStrings& input)
{
    static const AnsiString empty;
    return input.empty() ? empty : input.front();
}

std::optional<int32_t> ReadInteger(const AnsiString& text)
{
    try {
        const int64_t value = StrToInt64(text);
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(value);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// The digits, points and minus signs of the text read as one number. from_chars ignores the
// process locale, which Qt sets from the environment.
std::optional<double> ReadNumber(const AnsiString& text)
{
    const AnsiString digits = ExtractNumericChars(text);
    double value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The first line read as a moment; nothing when unreadable, and with zeroIsFailure a
// reading of 0 counts as unreadable too.
std::optional<TDateTime> ReadMoment(const TStrings& input, TDateTimeValueMode mode, bool zeroIsFailure)
{
    TDateTime value = 0;
    try {
        value = StrToDateTimeValue(FirstLine(input), mode);
    } catch (const Exception&) {
        return std::nullopt;
    }
    if (zeroIsFailure && value == 0)
        return std::nullopt;
    return value;
}

AnsiString DoubleQuotesForSingle(AnsiString format)
{
    for (char& c : format)
        if (c == '\'')
            c = '"';
    return format;
}

// Days since 0000-03-01 in the proleptic Gregorian calendar, and back.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

struct TCivilDate {
    int64_t Year, Month, Day;
};

TCivilDate CivilFromDays(int64_t days)
{
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// The moment's day 0 is 1899-12-30; its date part is the whole days, as the platform counts.
const int64_t kDayZero = DaysFromCivil(1899, 12, 30);

// Years, months and days added in 64 bits; nothing when the date leaves 1..9999.
std::optional<TDateTime> MovedDate(TDateTime moment, int32_t years, int32_t months, int32_t days)
{
    const TCivilDate date = CivilFromDays(kDayZero + static_cast<int64_t>(std::trunc(moment)));
    int64_t year = date.Year + years;
    int64_t month = date.Month;
    if (months != 0) {
        year += months / 12;
        month += months % 12;
        if (month > 12) {
            year += 1;
            month -= 12;
        } else if (month < 1) {
            year -= 1;
            month += 12;
        }
    }
    // A day beyond the end of the target month runs on into the next one.
    const int64_t moved = DaysFromCivil(year, month, 1) + (date.Day - 1) + days;
    const int64_t movedYear = CivilFromDays(moved).Year;
    if (movedYear < 1 || movedYear > 9999)
        return std::nullopt;
    return static_cast<TDateTime>(moved - kDayZero);
}

// "%.8f" without trailing zeros, and without the point when nothing follows it.
AnsiString EightDecimals(double value)
{
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value + 0.0, std::chars_format::fixed, 8);
    AnsiString text(buffer, error == std::errc() ? end : buffer);
    const size_t last = text.find_last_not_of('0');
    text.erase(last + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

TStrings FormatMacroDate(const TStrings& input, const AnsiString& format)
{
    const std::optional<TDateTime> moment = ReadMoment(input, TDateTimeValueMode::DateAndTime, true);
    if (!moment)
        return input;
    return {FormatDateTimeValue(DoubleQuotesForSingle(format), TDateTimeValueMode::Date, *moment)};
}

// Midnight reads as 0 and is a time like any other.
TStrings FormatMacroTime(const TStrings& input, const AnsiString& format)
{
    const std::optional<TDateTime> moment = ReadMoment(input, TDateTimeValueMode::Time, false);
    if (!moment)
        return input;
    return {FormatDateTimeValue(DoubleQuotesForSingle(format), TDateTimeValueMode::Time, *moment)};
}

TStrings MoveMacroDate(const TStrings& input, const AnsiString& years, const AnsiString& months,
                       const AnsiString& days)
{
    const std::optional<int32_t> y = ReadInteger(years), m = ReadInteger(months), d = ReadInteger(days);
    if (!y || !m || !d)
        return input;
    // Mode 2 falls back to the general reading, which takes dates as well.
    const std::optional<TDateTime> moment = ReadMoment(input, TDateTimeValueMode::Time, true);
    if (!moment)
        return input;
    const std::optional<TDateTime> moved = MovedDate(*moment, *y, *m, *d);
    if (!moved)
        return input;
    return {FormatDateTimeValue(AnsiString(), TDateTimeValueMode::Date, *moved)};
}

TStrings FormatMacroNumber(const TStrings& input, const TStrings& arguments)
{
    const std::optional<int32_t> comma = ReadInteger(arguments[0]);
    const std::optional<int32_t> decimals = ReadInteger(arguments[1]);
    const std::optional<int32_t> negative = ReadInteger(arguments[2]);
    if (!comma || !decimals || !negative)
        return input;

    AnsiString zero = arguments[3];
    if (SameTextIgnoringCase(zero, "ORG"))
        zero = "<SHOW>";
    const AnsiString spec = (*comma != 0 ? "<COMMA>" : "") + AnsiString("\r") + std::to_string(*decimals) + "\r" +
                            std::to_string(*negative) + "\r" + zero + "\r" + arguments[4] + "\r" + arguments[5];
    const std::optional<double> number = ReadNumber(FirstLine(input));
    if (!number)
        return input;
    return {FormatNumberValue(spec, *number)};
}

TStrings AddMacroNumber(const TStrings& input, const AnsiString& value)
{
    const std::optional<double> addend = ReadNumber(value);
    if (!addend)
        return input;
    const std::optional<double> number = ReadNumber(FirstLine(input));
    if (!number || !std::isfinite(*number + *addend))
        return input;
    return {EightDecimals(*number + *addend)};
}
