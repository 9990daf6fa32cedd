/*
 * Reads dates and times from text in two ways. The strict reader scans the text once from left to
 * right and takes the separators and the order of the date from the settings. The lenient reader
 * first cuts the text into tokens, then gathers them into at most one date, one time and one
 * marker, and guesses the order of the date from the numbers. Both expand short years, check the
 * clock and build the moment through the same helpers, and the caller's moment is written only
 * when the whole text was accepted.
 */
#include "platform/DateTimeReader.h"

#include <QDate>
#include <cctype>
#include <optional>
#include <vector>

namespace {

// A two-digit year falls in the hundred years that begin this many years before the current one.
constexpr int kCenturyWindow = 50;
// Nine digits always fit a 32-bit int, while ten could overflow the value being built.
constexpr int kMaxNumberLength = 9;

// Length counts the digits as typed, leading zeros included, so that "05" can be told from "0005"
// when a year is expanded.
struct TNumberToken {
    int Value = 0;
    int Length = 0;
};

struct TClock {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

enum class TDateOrder { YMD, MDY, DMY };

// Letters compare in ASCII only: a Shift-JIS byte is never a letter, whatever the locale.
char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The order of the first "y", "m" and "d" of a short date format; year first when it names none.
TDateOrder DateOrderOf(const AnsiString& format)
{
    // The first of the three letters settles the order, so "yy/MM/dd" is decided at its first
    // character.
    for (char c : format) {
        switch (AsciiUpper(c)) {
        case 'M':
            return TDateOrder::MDY;
        case 'D':
            return TDateOrder::DMY;
        case 'Y':
            return TDateOrder::YMD;
        default:
            break;
        }
    }
    return TDateOrder::YMD;
}

int ExpandYear(const TNumberToken& year, int currentYear)
{
    if (year.Length > 2)
        return year.Value;
    // With 2024 as the current year the pivot is 1974: 74 becomes 1974, while 73 gives 1973, lies
    // before the pivot and becomes 2073. Years of three digits or more were returned above as they
    // stand.
    const int pivot = currentYear - kCenturyWindow;
    int expanded = year.Value + pivot / 100 * 100;
    if (expanded < pivot)
        expanded += 100;
    return expanded;
}

bool StartsWithWord(const AnsiString& text, size_t at, const AnsiString& word)
{
    // An empty word must not match. An empty marker text in the settings would otherwise be found
    // everywhere with length 0, and Tokenize would never move on.
    if (word.empty() || at + word.size() > text.size())
        return false;
    for (size_t k = 0; k < word.size(); ++k) {
        if (AsciiUpper(text[at + k]) != AsciiUpper(word[k]))
            return false;
    }
    return true;
}

// 0 for a morning marker, 12 for an afternoon one, and its length; -1 when none starts at.
int MarkerAt(const AnsiString& text, size_t at, const TDateTimeFormatSettings& settings, size_t& length)
{
    const std::pair<const AnsiString*, int> markers[] = {
        {&settings.TimeAMString, 0}, {&settings.TimePMString, 12}};
    static const AnsiString am = "AM";
    static const AnsiString pm = "PM";
    // The settings' own texts are tried before the plain AM and PM. The length is set only on a
    // match.
    for (const auto& [word, base] : markers) {
        if (StartsWithWord(text, at, *word)) {
            length = word->size();
            return base;
        }
    }
    for (const auto& [word, base] : {std::pair{&am, 0}, std::pair{&pm, 12}}) {
        if (StartsWithWord(text, at, *word)) {
            length = word->size();
            return base;
        }
    }
    return -1;
}

// With a marker the hour must be 1 to 12, and the remainder turns 12 into 0 before the marker is
// added: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15. A marker of -1 leaves the hour on the
// 24-hour clock. The numbers come from digits alone and cannot be negative, so only upper limits
// are tested.
bool MakeClock(int hour, int minute, int second, int marker, TClock& clock)
{
    if (marker >= 0) {
        if (hour == 0 || hour > 12)
            return false;
        hour = hour % 12 + marker;
    }
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    clock = {hour, minute, second};
    return true;
}

bool Compose(const std::optional<QDate>& date, const TClock& clock, TDateTime& moment)
{
    // Without a date the parts keep their default day, 1899/12/30, which is day 0 of the moment:
    // 06:00 alone gives 0.25.
    TDateTimeParts parts;
    if (date) {
        parts.Year = date->year();
        parts.Month = date->month();
        parts.Day = date->day();
    }
    parts.Hour = clock.Hour;
    parts.Minute = clock.Minute;
    parts.Second = clock.Second;
    return EncodeDateTime(parts, moment);
}

// --- the strict reader

class TScanner {
public:
    // The text and the settings are held by reference and must outlive the scanner. The reading
    // methods share one position and skip blanks first, so "2024 / 1 / 2" reads like "2024/1/2".
    TScanner(const AnsiString& text, const TDateTimeFormatSettings& settings) : m_text(text), m_settings(settings) {}

    bool AtEnd()
    {
        SkipBlanks();
        return m_pos >= m_text.size();
    }

    bool Number(TNumberToken& number)
    {
        SkipBlanks();
        number = {};
        while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos]))) {
            if (++number.Length > kMaxNumberLength)
                return false;
            number.Value = number.Value * 10 + (m_text[m_pos++] - '0');
        }
        return number.Length > 0;
    }

    // A character that does not match stays unread, which lets callers use this to test for an
    // optional separator.
    bool Char(char c)
    {
        SkipBlanks();
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

    int Marker()
    {
        SkipBlanks();
        size_t length = 0;
        const int base = MarkerAt(m_text, m_pos, m_settings, length);
        if (base >= 0)
            m_pos += length;
        return base;
    }

    bool Date(int currentYear, QDate& date);
    bool Time(TClock& clock);

private:
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ')
            ++m_pos;
    }

    const AnsiString& m_text;
    const TDateTimeFormatSettings& m_settings;
    size_t m_pos = 0;
};

bool TScanner::Date(int currentYear, QDate& date)
{
    const char separator = m_settings.DateSeparator;
    TNumberToken first, second, third;
    if (!Number(first) || !Char(separator) || !Number(second))
        return false;
    // A second separator promises a third number, so "1/2/" is refused while "1/2" is a complete
    // date.
    const bool full = Char(separator);
    if (full && !Number(third))
        return false;
    const TDateOrder order = DateOrderOf(m_settings.ShortDateFormat);
    // These are the values for two numbers: the current year, then month and day, swapped for a
    // day-first format. The length of 4 keeps ExpandYear from treating the current year as a short
    // one.
    TNumberToken year{currentYear, 4}, month = first, day = second;
    if (order == TDateOrder::DMY)
        std::swap(month, day);
    if (full) {
        if (order == TDateOrder::YMD) {
            year = first;
            month = second;
            day = third;
        } else {
            year = third;
        }
    }
    date = QDate(ExpandYear(year, currentYear), month.Value, day.Value);
    return date.isValid();
}

bool TScanner::Time(TClock& clock)
{
    int marker = Marker();
    TNumberToken hour, minute, second;
    if (!Number(hour))
        return false;
    // Minutes and seconds may be missing and then stay 0, but a separator must be followed by its
    // number: "10" is accepted and "10:" is not.
    if (Char(m_settings.TimeSeparator)) {
        if (!Number(minute))
            return false;
        if (Char(m_settings.TimeSeparator) && !Number(second))
            return false;
    }
    // The marker may stand before or after the time, but only one is read. In "AM 3:00 PM" the
    // second stays unread, and the caller's AtEnd test then fails.
    if (marker < 0)
        marker = Marker();
    return MakeClock(hour.Value, minute.Value, second.Value, marker, clock);
}

// --- the lenient reader

struct TToken {
    enum class Kind { Number, Separator, Marker } Type;
    TNumberToken Number;
    char Separator = 0;
    int Marker = -1;
};

bool IsBlank(const AnsiString& text, size_t i, size_t& length)
{
    const char c = text[i];
    length = 1;
    if (c == ' ' || c == '\t' || c == ',')
        return true;
    length = 2;
    // The full-width space of Shift-JIS takes two bytes. The length means something only when the
    // answer is true.
    return c == '\x81' && i + 1 < text.size() && text[i + 1] == '\x40';
}

// One character that is neither blank, digit, separator nor marker refuses the whole text. The
// separators here are a fixed set, not those of the settings.
bool Tokenize(const AnsiString& text, const TDateTimeFormatSettings& settings, std::vector<TToken>& tokens)
{
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        size_t length = 0;
        if (IsBlank(text, i, length)) {
            i += length;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            TToken token{TToken::Kind::Number, {}};
            for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
                if (++token.Number.Length > kMaxNumberLength)
                    return false;
                token.Number.Value = token.Number.Value * 10 + (text[i] - '0');
            }
            tokens.push_back(token);
        } else if (c == '/' || c == '-' || c == '.' || c == ':') {
            tokens.push_back({TToken::Kind::Separator, {}, c});
            ++i;
        } else if (const int base = MarkerAt(text, i, settings, length); base >= 0) {
            tokens.push_back({TToken::Kind::Marker, {}, 0, base});
            i += length;
        } else {
            return false;
        }
    }
    return true;
}

// Numbers joined by one kind of separator: the date's ("/", "-", ".") or the time's (":").
struct TGroup {
    std::vector<TNumberToken> Numbers;
    bool Time = false;
    bool Joined = false;
};

// The token at i must be a number. A blank leaves no token, so "2024/1/2 10:30" splits into two
// groups simply because no separator stands between 2 and 10.
TGroup ReadGroup(const std::vector<TToken>& tokens, size_t& i)
{
    TGroup group;
    group.Numbers.push_back(tokens[i++].Number);
    while (i < tokens.size() && tokens[i].Type == TToken::Kind::Separator) {
        const bool time = tokens[i].Separator == ':';
        // A change between date and time separators ends the group with the separator unread.
        // CollectParts then meets it where a number is due and refuses a text such as
        // "2024/1/2:30".
        if (group.Joined && time != group.Time)
            break;
        group.Joined = true;
        group.Time = time;
        ++i;
        if (i >= tokens.size() || tokens[i].Type != TToken::Kind::Number)
            break;
        group.Numbers.push_back(tokens[i++].Number);
    }
    return group;
}

bool IsYearLike(const TNumberToken& n)
{
    // 31 is the highest day, so a larger number can be neither day nor month.
    return n.Length > 2 || n.Value > 31;
}

bool LenientDate(const std::vector<TNumberToken>& n, int currentYear, QDate& date)
{
    TNumberToken year{currentYear, 4}, month, day{1, 1};
    if (n.size() == 3) {
        // The year comes first unless only the last number looks like one: "24/1/2" is 2 January
        // 2024 when the current year is 2024. In "25/12/2024" the 25 cannot be a month and is the
        // day, while "1/2/2024" is read month first, as 2 January.
        if (IsYearLike(n[0]) || !IsYearLike(n[2])) {
            year = n[0], month = n[1], day = n[2];
        } else if (n[0].Value > 12) {
            day = n[0], month = n[1], year = n[2];
        } else {
            month = n[0], day = n[1], year = n[2];
        }
    } else if (n.size() == 2) {
        // A year with a month takes the default day 1, so "2024/5" is 1 May. Two small numbers are
        // month and day in the current year.
        if (IsYearLike(n[0]))
            year = n[0], month = n[1];
        else if (IsYearLike(n[1]))
            month = n[0], year = n[1];
        else
            month = n[0], day = n[1];
    } else {
        return false;
    }
    date = QDate(ExpandYear(year, currentYear), month.Value, day.Value);
    return date.isValid();
}

// An absent marker stays -1, the value MakeClock takes for the 24-hour clock.
struct TLenientParts {
    std::optional<std::vector<TNumberToken>> Date;
    std::optional<std::vector<TNumberToken>> Time;
    int Marker = -1;
    bool HasMarker = false;
};

bool CollectParts(const std::vector<TToken>& tokens, TLenientParts& parts)
{
    size_t i = 0;
    while (i < tokens.size()) {
        const TToken& token = tokens[i];
        if (token.Type == TToken::Kind::Marker) {
            if (parts.HasMarker)
                return false;
            parts.HasMarker = true;
            parts.Marker = token.Marker;
            ++i;
            continue;
        }
        if (token.Type != TToken::Kind::Number)
            return false;
        const TGroup group = ReadGroup(tokens, i);
        // A number without any separator goes to the time, so "3 PM" works. Since each slot can be
        // filled once, date and time may come in either order but a second one of a kind is
        // refused.
        auto& slot = group.Joined && !group.Time ? parts.Date : parts.Time;
        if (slot || group.Numbers.size() > 3)
            return false;
        slot = group.Numbers;
    }
    // An empty text or a lone marker ends here with neither part and is refused.
    return parts.Date || parts.Time;
}

} // namespace

bool TryStrToDateTime(const AnsiString& text, TDateTimeReadMode mode, const TDateTimeFormatSettings& settings,
                      int currentYear, TDateTime& moment)
{
    QDate date;
    TClock clock;
    if (mode == TDateTimeReadMode::Date) {
        TScanner scanner(text, settings);
        return scanner.Date(currentYear, date) && scanner.AtEnd() && Compose(date, clock, moment);
    }
    if (mode == TDateTimeReadMode::DateAndTime) {
        TScanner scanner(text, settings);
        // A failed date falls through to the time alone, read by a new scanner because this one
        // has already moved. Once a date was read, whatever follows it must be a complete time.
        if (scanner.Date(currentYear, date)) {
            if (!scanner.AtEnd() && !(scanner.Time(clock) && scanner.AtEnd()))
                return false;
            return Compose(date, clock, moment);
        }
    }
    TScanner scanner(text, settings);
    return scanner.Time(clock) && scanner.AtEnd() && Compose(std::nullopt, clock, moment);
}

bool TryReadDateTimeLenient(const AnsiString& text, const TDateTimeFormatSettings& settings, int currentYear,
                            TDateTime& moment)
{
    std::vector<TToken> tokens;
    TLenientParts parts;
    if (!Tokenize(text, settings, tokens) || !CollectParts(tokens, parts))
        return false;
    std::optional<QDate> date;
    if (parts.Date) {
        // LenientDate writes through a reference, so the optional needs an object to fill.
        date.emplace();
        if (!LenientDate(*parts.Date, currentYear, *date))
            return false;
    }
    TClock clock;
    if (parts.Time) {
        const auto& n = *parts.Time;
        // A lone number is an hour only with its marker.
        if (n.size() == 1 && !parts.HasMarker)
            return false;
        const int minute = n.size() > 1 ? n[1].Value : 0;
        const int second = n.size() > 2 ? n[2].Value : 0;
        if (!MakeClock(n[0].Value, minute, second, parts.Marker, clock))
            return false;
    } else if (parts.HasMarker) {
        // A marker beside a date alone, as in "2024/1/2 PM", has no hour to apply to.
        return false;
    }
    return Compose(date, clock, moment);
}

// Neither reader calls this; they take the year as an argument.
int CurrentYear()
{
    return QDate::currentDate().year();
}
