/*
 * Turns a moment into text by walking a picture format from left to right and appending to one
 * result string. The moment is decoded once into calendar parts of whole seconds, and the format's
 * letters then pick a part, a settings string or an era entry. A format may name the settings' own
 * date and time formats, which the writer expands by calling itself with a smaller depth. The
 * fixed settings, the Japanese day names and the era table are built on first use and handed out
 * by reference or pointer, so callers own none of them.
 */
#include "platform/DateTimeFormat.h"

#include <QDate>
#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// The width is a minimum, not a limit: 5 in width 2 gives "05", while 12 in width 1 still gives
// "12".
AnsiString Digits(int value, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// The word must be in capitals, because only the text's side is raised before comparing. A text
// that ends inside the word does not match.
bool StartsWithIgnoringCase(const AnsiString& text, size_t at, const char* word)
{
    for (size_t k = 0; word[k] != 0; ++k) {
        if (at + k >= text.size() || std::toupper(static_cast<unsigned char>(text[at + k])) != word[k])
            return false;
    }
    return true;
}

// Repetitions of the character at i (exact case), the character itself included.
int RunLength(const AnsiString& text, size_t i)
{
    size_t end = i + 1;
    while (end < text.size() && text[end] == text[i])
        ++end;
    return static_cast<int>(end - i);
}

// An hour shows on the 12-hour clock when an am/pm marker comes after it, outside quotes,
// before the next hour.
bool MarkerFollows(const AnsiString& format, size_t from)
{
    bool quoted = false;
    for (size_t i = from; i < format.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(format[i]);
        // The second byte of a Shift-JIS character can have the value of an ASCII letter, so it is
        // stepped over instead of being tested as "h" or "a".
        if (IsSjisLeadByte(c)) {
            ++i;
        } else if (c == '\'' || c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == 'h' || c == 'H')) {
            return false;
        } else if (!quoted && (c == 'a' || c == 'A')) {
            return StartsWithIgnoringCase(format, i, "AM/PM") || StartsWithIgnoringCase(format, i, "A/P") ||
                   StartsWithIgnoringCase(format, i, "AMPM");
        }
    }
    return false;
}

// Writes one moment. The parts are rounded to the second once, so date and time agree within a
// text: a moment that rounds up to midnight shows the next day with hour 0. The settings are held
// by reference and must outlive the writer.
class TDateTimeWriter {
public:
    TDateTimeWriter(TDateTime moment, const TDateTimeFormatSettings& settings)
        : m_parts(DecodeDateTime(moment)), m_settings(settings)
    {
    }

    // depth bounds formats that name other formats (c, ddddd, dddddd).
    void Write(const AnsiString& format, int depth);

    AnsiString Result;

private:
    // Each answers the bytes it consumed from format at i.
    size_t WriteLetter(const AnsiString& format, size_t i, char token, int depth);
    size_t WriteMarker(const AnsiString& format, size_t i);
    size_t WriteQuoted(const AnsiString& format, size_t i);
    void WriteDayOrDate(int count, int depth);
    void WriteMonth(int count);
    void WriteEraYear(int count);
    void WriteEraName(int count);
    // Hours 0 and 12 both leave remainder 0 and show as 12; 15 shows as 3.
    int Hour12() const { return m_parts.Hour % 12 == 0 ? 12 : m_parts.Hour % 12; }

    const TDateTimeParts m_parts;
    const TDateTimeFormatSettings& m_settings;
};

void TDateTimeWriter::Write(const AnsiString& format, int depth)
{
    // The last specifier letter decides what "m" means. In "h:mm mm" the first mm follows the hour
    // and is read as N, which then becomes the last letter, so the second mm is the month.
    // Separators and quoted text leave it unchanged, and a nested format starts with its own.
    char lastLetter = 0;
    size_t i = 0;
    while (i < format.size()) {
        const unsigned char c = static_cast<unsigned char>(format[i]);
        if (IsSjisLeadByte(c) && i + 1 < format.size()) {
            Result.append(format, i, 2);
            i += 2;
            continue;
        }
        char token = static_cast<char>(std::toupper(c));
        if (std::isalpha(c)) {
            if (token == 'M' && lastLetter == 'H')
                token = 'N';
            lastLetter = token;
        }
        if (token == '\'' || token == '"') {
            i += WriteQuoted(format, i);
        } else if (token == '/') {
            Result += m_settings.DateSeparator;
            ++i;
        } else if (token == ':') {
            Result += m_settings.TimeSeparator;
            ++i;
        } else if (std::isalpha(c)) {
            i += WriteLetter(format, i, token, depth);
        } else {
            Result += static_cast<char>(c);
            ++i;
        }
    }
}

size_t TDateTimeWriter::WriteLetter(const AnsiString& format, size_t i, char token, int depth)
{
    // Returning the run's length steps over it as one specifier. "c" and unknown letters return 1
    // instead, so a repeated one is handled letter by letter.
    const int count = RunLength(format, i);
    switch (token) {
    case 'C':
        // At depth 0 the letter is consumed but writes nothing, which ends the expansion of a
        // format that names itself.
        if (depth > 0) {
            Write(m_settings.ShortDateFormat, depth - 1);
            if (m_parts.Hour != 0 || m_parts.Minute != 0 || m_parts.Second != 0) {
                Result += ' ';
                Write(m_settings.LongTimeFormat, depth - 1);
            }
        }
        return 1;
    case 'D':
        WriteDayOrDate(count, depth);
        return static_cast<size_t>(count);
    case 'E':
        WriteEraYear(count);
        return static_cast<size_t>(count);
    case 'G':
        WriteEraName(count);
        return static_cast<size_t>(count);
    case 'M':
        WriteMonth(count);
        return static_cast<size_t>(count);
    case 'Y':
        // The year 2005 gives "05" for one or two letters and "2005" for three or more.
        Result += count <= 2 ? Digits(m_parts.Year % 100, 2) : Digits(m_parts.Year, 4);
        return static_cast<size_t>(count);
    case 'H': {
        // The search starts behind this hour's own run; otherwise its own "h" would end the search
        // at once.
        const int hour = MarkerFollows(format, i + count) ? Hour12() : m_parts.Hour;
        Result += Digits(hour, count == 1 ? 1 : 2);
        return static_cast<size_t>(count);
    }
    case 'N':
        Result += Digits(m_parts.Minute, count == 1 ? 1 : 2);
        return static_cast<size_t>(count);
    case 'S':
        Result += Digits(m_parts.Second, count == 1 ? 1 : 2);
        return static_cast<size_t>(count);
    case 'A':
        return WriteMarker(format, i);
    default:
        Result += format[i];
        return 1;
    }
}

// The markers and the day names that begin with "a".
size_t TDateTimeWriter::WriteMarker(const AnsiString& format, size_t i)
{
    const bool afternoon = m_parts.Hour >= 12;
    const int day = DayOfWeek(m_parts) - 1;
    if (StartsWithIgnoringCase(format, i, "AM/PM")) {
        // The text comes from the format itself, which keeps its case: in "am/pm" the morning
        // letters start at i and the afternoon letters three bytes later.
        Result.append(format, afternoon ? i + 3 : i, 2);
        return 5;
    }
    if (StartsWithIgnoringCase(format, i, "A/P")) {
        Result += format[afternoon ? i + 2 : i];
        return 3;
    }
    if (StartsWithIgnoringCase(format, i, "AMPM")) {
        Result += afternoon ? m_settings.TimePMString : m_settings.TimeAMString;
        return 4;
    }
    // The longer name has to be tested first, because "aaaa" also begins with "aaa".
    if (StartsWithIgnoringCase(format, i, "AAAA")) {
        Result += m_settings.LongDayNames[static_cast<size_t>(day)];
        return 4;
    }
    if (StartsWithIgnoringCase(format, i, "AAA")) {
        Result += m_settings.ShortDayNames[static_cast<size_t>(day)];
        return 3;
    }
    Result += format[i];
    return 1;
}

size_t TDateTimeWriter::WriteQuoted(const AnsiString& format, size_t i)
{
    const char quote = format[i];
    size_t end = i + 1;
    // Only the kind of quote that opened the text closes it, so the other kind can stand inside as
    // a literal.
    while (end < format.size() && format[end] != quote)
        end += IsSjisLeadByte(static_cast<unsigned char>(format[end])) ? 2 : 1;
    // A lead byte in the last place moves end one past the format, so it is brought back before
    // the length is taken.
    end = std::min(end, format.size());
    Result.append(format, i + 1, end - i - 1);
    // A closing quote is consumed too: 'ab' writes two bytes and consumes four. Without one, the
    // text runs to the end of the format.
    return end < format.size() ? end - i + 1 : end - i;
}

void TDateTimeWriter::WriteDayOrDate(int count, int depth)
{
    const size_t day = static_cast<size_t>(DayOfWeek(m_parts) - 1);
    switch (count) {
    case 1:
    case 2:
        Result += Digits(m_parts.Day, count);
        break;
    case 3:
        Result += m_settings.ShortDayNames[day];
        break;
    case 4:
        Result += m_settings.LongDayNames[day];
        break;
    case 5:
        // Five letters or more stand for a whole date format. At depth 0 nothing is written,
        // though WriteLetter still steps over the run.
        if (depth > 0)
            Write(m_settings.ShortDateFormat, depth - 1);
        break;
    default:
        if (depth > 0)
            Write(m_settings.LongDateFormat, depth - 1);
        break;
    }
}

void TDateTimeWriter::WriteMonth(int count)
{
    // The name tables start at index 0, so March, month 3, is entry 2.
    const size_t month = static_cast<size_t>(m_parts.Month - 1);
    if (count <= 2)
        Result += Digits(m_parts.Month, count);
    else if (count == 3)
        Result += m_settings.ShortMonthNames[month];
    else
        Result += m_settings.LongMonthNames[month];
}

void TDateTimeWriter::WriteEraYear(int count)
{
    const TJapaneseEra* era = FindJapaneseEra(m_parts.Year, m_parts.Month, m_parts.Day);
    // An era's first calendar year counts as year 1: 2019/05/01 gives 1, while the day before
    // still belongs to the previous era and gives 31.
    const int year = era ? m_parts.Year - era->Year + 1 : m_parts.Year;
    Result += Digits(year, count == 1 ? 1 : 2);
}

void TDateTimeWriter::WriteEraName(int count)
{
    const TJapaneseEra* era = FindJapaneseEra(m_parts.Year, m_parts.Month, m_parts.Day);
    if (era == nullptr)
        return;
    // Every era name begins with a double-byte character.
    Result += count == 1 ? era->Name.substr(0, 2) : era->Name;
}

std::array<AnsiString, 7> SjisNames7(const std::array<const char*, 7>& utf8)
{
    std::array<AnsiString, 7> names;
    for (size_t k = 0; k < names.size(); ++k)
        names[k] = Sjis(utf8[k]);
    return names;
}

// The position of "m" matters in these formats: after "h" it is read as minutes, after the year as
// the month.
TDateTimeFormatSettings MakeFixedSettings()
{
    TDateTimeFormatSettings s;
    s.DateSeparator = '/';
    s.TimeSeparator = ':';
    s.ShortDateFormat = "yy/MM/dd";
    s.LongDateFormat = Sjis("yyyy'年'M'月'd'日'");
    s.ShortTimeFormat = "AMPM h:mm";
    s.LongTimeFormat = "h:mm:ss";
    s.TimeAMString = Sjis("午前");
    s.TimePMString = Sjis("午後");
    s.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    s.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    s.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    s.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                        "July",    "August",   "September", "October", "November", "December"};
    return s;
}

} // namespace

const TDateTimeFormatSettings& FixedDateTimeFormatSettings()
{
    static const TDateTimeFormatSettings settings = MakeFixedSettings();
    return settings;
}

const std::array<AnsiString, 7>& JapaneseShortDayNames()
{
    static const auto names = SjisNames7({"日", "月", "火", "水", "木", "金", "土"});
    return names;
}

const std::array<AnsiString, 7>& JapaneseLongDayNames()
{
    static const auto names = SjisNames7({"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"});
    return names;
}

const TJapaneseEra* FindJapaneseEra(int year, int month, int day)
{
    static const std::array<TJapaneseEra, 5> eras{{
        {Sjis("明治"), 1868, 1, 1},
        {Sjis("大正"), 1912, 7, 30},
        {Sjis("昭和"), 1926, 12, 25},
        {Sjis("平成"), 1989, 1, 8},
        {Sjis("令和"), 2019, 5, 1},
    }};
    // Packing the date as a number, 1989/01/08 as 19890108, makes comparing numbers the same as
    // comparing dates. The table is in ascending order and searched from its end, so the first
    // start not after the date is the right era: 19890107 passes over 1989 and stops at 1926.
    const int date = (year * 100 + month) * 100 + day;
    for (auto era = eras.rbegin(); era != eras.rend(); ++era) {
        if (date >= (era->Year * 100 + era->Month) * 100 + era->Day)
            return &*era;
    }
    return nullptr;
}

// The remainder turns Sunday's 7 into 0 before 1 is added, so Sunday gives 1 and Monday 2. Qt
// answers 0 for an invalid date, which also gives 1 and keeps the callers' table index in range.
int DayOfWeek(const TDateTimeParts& parts)
{
    // Qt counts Monday 1 to Sunday 7.
    return QDate(parts.Year, parts.Month, parts.Day).dayOfWeek() % 7 + 1;
}

AnsiString FormatDateTime(const AnsiString& format, TDateTime moment, const TDateTimeFormatSettings& settings)
{
    TDateTimeWriter writer(moment, settings);
    // Depth 2 lets "c" expand to a short date format that itself contains "ddddd"; that inner
    // format is written at depth 0, where further names of formats write nothing.
    writer.Write(format, 2);
    return writer.Result;
}
