#include "mergedata/dao/ExcelNumberFormat.h"

#include <cmath>

namespace {

// The first day after 9999/12/31 as a serial of the 1900 system, and the days from the 1900
// system's day 0 (1899/12/30 as a moment) to the 1904 system's.
constexpr double kEndOfSerials = 2958466;
constexpr double k1904Offset = 1462;

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithWord(std::string_view text, size_t at, std::string_view word)
{
    if (text.size() - at < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(text[at + i]) != word[i])
            return false;
    return true;
}

// [h], [mm], [ss]: an elapsed time.
bool IsElapsedTime(std::string_view code)
{
    if (code.empty())
        return false;
    for (const char c : code)
        if (Lower(c) != 'h' && Lower(c) != 'm' && Lower(c) != 's')
            return false;
    return true;
}

} // namespace

TExcelFormatKind ExcelFormatKindOfText(std::string_view format)
{
    bool date = false;
    bool time = false;
    bool month = false;
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == ';')
            break;
        if (c == '"') {
            i = format.find('"', i + 1);
            if (i == std::string_view::npos)
                break;
            continue;
        }
        // An escaped character, the width of one, the fill character.
        if (c == '\\' || c == '_' || c == '*') {
            ++i;
            continue;
        }
        if (c == '[') {
            const size_t end = format.find(']', i);
            if (end == std::string_view::npos)
                break;
            time = time || IsElapsedTime(format.substr(i + 1, end - i - 1));
            i = end;
            continue;
        }
        if (c == '@')
            return TExcelFormatKind::Number;
        if (StartsWithWord(format, i, "general")) {
            i += 6;
            continue;
        }
        if (StartsWithWord(format, i, "am/pm") || StartsWithWord(format, i, "a/p")) {
            time = true;
            i += Lower(format[i + 1]) == 'm' ? 4 : 2;
            continue;
        }
        switch (Lower(c)) {
        case 'y':
        case 'd':
        case 'g':
            date = true;
            break;
        case 'e':
            // 0.00E+00 is a number's exponent; else the era's year.
            if (i + 1 < format.size() && (format[i + 1] == '+' || format[i + 1] == '-'))
                ++i;
            else
                date = true;
            break;
        case 'h':
        case 's':
            time = true;
            break;
        case 'm':
            month = true;
            break;
        default:
            break;
        }
    }
    // m is the month unless hours or seconds stand beside it.
    date = date || (month && !time);
    if (date && time)
        return TExcelFormatKind::DateTime;
    if (date)
        return TExcelFormatKind::Date;
    return time ? TExcelFormatKind::Time : TExcelFormatKind::Number;
}

TExcelFormatKind ExcelBuiltInFormatKind(uint16_t index)
{
    if ((index >= 14 && index <= 17) || (index >= 27 && index <= 31) || (index >= 34 && index <= 36) ||
        (index >= 50 && index <= 58))
        return TExcelFormatKind::Date;
    if ((index >= 18 && index <= 21) || index == 32 || index == 33 || (index >= 45 && index <= 47))
        return TExcelFormatKind::Time;
    return index == 22 ? TExcelFormatKind::DateTime : TExcelFormatKind::Number;
}

std::optional<TDateTime> ExcelSerialMoment(double serial, TExcelFormatKind kind, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0)
        return std::nullopt;
    // A time of day shows no day.
    if (kind == TExcelFormatKind::Time)
        return serial;
    const double moment = date1904 ? serial + k1904Offset : serial < 60 ? serial + 1 : serial;
    // The 1900 system counts 1900/2/29, which never was: days 1 to 59 lie a day later.
    if (moment >= kEndOfSerials || (!date1904 && (serial < 1 || (serial >= 60 && serial < 61))))
        return std::nullopt;
    return moment;
}
