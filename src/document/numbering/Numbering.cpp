#include "document/numbering/Numbering.h"

#include "foundation/JapaneseText.h"
#include "platform/DateTimeFormat.h"
#include "platform/Exceptions.h"

#include <QDate>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

// Tried in this order at every place of the format; the first that the rest begins with wins.
constexpr std::array<const char*, 38> kDateTokens{
    "aaaa", "aaa",  "c",   "dddddd", "ddddd", "dddd", "ddd", "dd",    "d",     "ee",    "e",    "rg",   "gg",
    "g",    "mmmm", "mmm", "mm",     "m",     "yyyy", "yy",  "hhmm",  "hhm",   "hh",    "hmm",  "hm",   "h",
    "nn",   "n",    "ss",  "s",      "am/pm", "AM/PM", "a/p", "A/P",  "ampm",  "AMPM",  "/",    ":"};
constexpr std::array<const char*, 5> kSpecialTokens{"ww", "w", "q", "y", "ttttt"};

struct TDateOffsets {
    int32_t Years = 0;
    int32_t Months = 0;
    int32_t Days = 0;
    int32_t Hours = 0;
    int32_t Minutes = 0;
    int32_t Seconds = 0;

    int32_t* For(char letter)
    {
        switch (letter) {
        case 'Y': return &Years;
        case 'M': return &Months;
        case 'D': return &Days;
        case 'H': return &Hours;
        case 'N': return &Minutes;
        case 'S': return &Seconds;
        default: return nullptr;
        }
    }
};

bool IsOffsetRunChar(char c)
{
    return (c >= '0' && c <= '9') || c == '-';
}

// Removes every "+L:" followed by digits or "-" and stores the number as L's offset (a run
// that is no 32-bit number is removed and sets nothing); "+L:" without such a run stays.
AnsiString TakeOffsetDirectives(const AnsiString& format, TDateOffsets& offsets)
{
    AnsiString rest;
    size_t i = 0;
    while (i < format.size()) {
        int32_t* offset = format[i] == '+' && i + 2 < format.size() && format[i + 2] == ':'
                              ? offsets.For(format[i + 1])
                              : nullptr;
        size_t end = i + 3;
        while (offset && end < format.size() && IsOffsetRunChar(format[end]))
            ++end;
        if (offset == nullptr || end == i + 3) {
            rest += format[i++];
            continue;
        }
        int32_t value = 0;
        const char* first = format.data() + i + 3;
        const auto [last, error] = std::from_chars(first, format.data() + end, value);
        if (error == std::errc() && last == format.data() + end)
            *offset = value;
        i = end;
    }
    return rest;
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

[[noreturn]] void DateOutOfRange()
{
    throw EConvertError(Sjis("日付が範囲(1年～9999年)を超えています"));
}

// Years and months move the calendar month, hours, minutes and seconds the clock, and the
// days (with the day of the month) count on from the first of the month, so days beyond a
// month's end roll into the next ones. Division truncates and the remainder keeps the sign.
TDateTime ShiftMoment(TDateTime moment, const TDateOffsets& by)
{
    const TDateTimeParts p = DecodeDateTime(moment);
    int64_t year = static_cast<int64_t>(p.Year) + by.Years;
    int64_t month = p.Month;
    if (by.Months != 0) {
        year += by.Months / 12;
        month += by.Months % 12;
        if (month > 12) {
            ++year;
            month -= 12;
        } else if (month < 1) {
            --year;
            month += 12;
        }
    }
    int64_t hour = static_cast<int64_t>(p.Hour) + by.Hours + by.Minutes / 60;
    int64_t minute = p.Minute + by.Minutes % 60;
    if (minute >= 60) {
        ++hour;
        minute -= 60;
    } else if (minute < 0) {
        --hour;
        minute += 60;
    }
    minute += by.Seconds / 60;
    int64_t second = p.Second + by.Seconds % 60;
    if (second >= 60) {
        ++minute;
        second -= 60;
    } else if (second < 0) {
        --minute;
        second += 60;
    }
    hour += FloorDiv(minute, 60);
    minute -= FloorDiv(minute, 60) * 60;
    const int64_t days = p.Day + static_cast<int64_t>(by.Days) - 1 + FloorDiv(hour, 24);
    hour -= FloorDiv(hour, 24) * 24;
    if (year < 1 || year > 9999)
        DateOutOfRange();
    const QDate date = QDate(static_cast<int>(year), static_cast<int>(month), 1).addDays(days);
    TDateTime shifted = 0;
    if (!date.isValid() || date.year() < 1 || date.year() > 9999 ||
        !EncodeDateTime({date.year(), date.month(), date.day(), static_cast<int>(hour), static_cast<int>(minute),
                         static_cast<int>(second)},
                        shifted))
        DateOutOfRange();
    return shifted;
}

AnsiString TrimmedControls(const AnsiString& text)
{
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

// Bytes of the character at i: 2 for a lead byte with its trail byte, else 1.
size_t CharSize(const AnsiString& text, size_t i)
{
    return IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// Hours show on the 12-hour clock when the format holds a marker anywhere (letters in any case).
bool UsesTwelveHourClock(const AnsiString& format)
{
    AnsiString upper;
    for (size_t i = 0; i < format.size();) {
        const size_t n = CharSize(format, i);
        upper += n == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(format[i]))) : '\0';
        i += n;
    }
    return upper.find("AM/PM") != AnsiString::npos || upper.find("A/P") != AnsiString::npos ||
           upper.find("AMPM") != AnsiString::npos;
}

bool StartsWithAt(const AnsiString& text, size_t at, const char* token)
{
    return std::string_view(text).substr(at).starts_with(token);
}

// The era name's letter: 明 M, 大 T, 昭 S, 平 H; other eras as they are.
AnsiString EraLetter(TDateTime moment)
{
    const TDateTimeParts p = DecodeDateTime(moment);
    const TJapaneseEra* era = FindJapaneseEra(p.Year, p.Month, p.Day);
    if (era == nullptr)
        return AnsiString();
    static const std::array<std::pair<AnsiString, char>, 4> letters{
        {{Sjis("明"), 'M'}, {Sjis("大"), 'T'}, {Sjis("昭"), 'S'}, {Sjis("平"), 'H'}}};
    for (const auto& [first, letter] : letters) {
        if (era->Name.starts_with(first))
            return AnsiString(1, letter);
    }
    return era->Name;
}

const TDateTimeFormatSettings& JapaneseDaySettings()
{
    static const TDateTimeFormatSettings settings = [] {
        TDateTimeFormatSettings s = FixedDateTimeFormatSettings();
        s.ShortDayNames = JapaneseShortDayNames();
        s.LongDayNames = JapaneseLongDayNames();
        return s;
    }();
    return settings;
}

// afterHour: the last date token with a letter was an hour, so "m" and "mm" are minutes.
AnsiString ResolveDateToken(const AnsiString& token, TDateTime moment, bool twelveHour, bool afterHour)
{
    if (afterHour && (token == "m" || token == "mm"))
        return FormatDateTime(token == "m" ? "n" : "nn", moment, FixedDateTimeFormatSettings());
    if (token == "rg")
        return EraLetter(moment);
    if (token[0] == 'a' && token[1] == 'a')
        return FormatDateTime(token, moment, JapaneseDaySettings());
    if (token[0] == 'h' && twelveHour) {
        // Formatted with a marker after it, which is cut off again.
        const AnsiString text = FormatDateTime(token + " A/P", moment, FixedDateTimeFormatSettings());
        return text.substr(0, text.size() - 2);
    }
    return FormatDateTime(token, moment, FixedDateTimeFormatSettings());
}

AnsiString ResolveSpecialToken(const AnsiString& token, TDateTime moment)
{
    const TDateTimeParts p = DecodeDateTime(moment);
    const QDate date(p.Year, p.Month, p.Day);
    if (token == "ww")
        return std::to_string(date.dayOfYear() / 7 + 1);
    if (token == "w")
        return std::to_string(DayOfWeek(p));
    if (token == "q")
        return std::to_string((p.Month - 1) / 3 + 1);
    if (token == "y")
        return std::to_string(date.dayOfYear());
    return FormatDateTime(FixedDateTimeFormatSettings().LongTimeFormat, moment, FixedDateTimeFormatSettings());
}

// The literal that begins with the double quote at i, a doubled quote standing for one; i
// moves past its closing quote, or to the end when it has none.
AnsiString ReadLiteral(const AnsiString& format, size_t& i)
{
    AnsiString text;
    ++i;
    while (i < format.size()) {
        if (format[i] == '"') {
            if (i + 1 < format.size() && format[i + 1] == '"') {
                text += '"';
                i += 2;
                continue;
            }
            ++i;
            return text;
        }
        const size_t n = CharSize(format, i);
        text.append(format, i, n);
        i += n;
    }
    return text;
}

template <size_t N>
const char* TokenAt(const AnsiString& format, size_t i, const std::array<const char*, N>& tokens)
{
    for (const char* token : tokens) {
        if (StartsWithAt(format, i, token))
            return token;
    }
    return nullptr;
}

} // namespace

const std::array<TNumberingDateFormat, NumberingDateFormatCount>& NumberingDateFormats()
{
    static const auto formats = [] {
        constexpr std::array<std::pair<const char*, const char*>, NumberingDateFormatCount> utf8{{
            {"日付", R"~(gge"年"m"月"d"日("aaa")")~"},
            {"日付", R"~(rge"年"m"月"d"日")~"},
            {"日付", R"~(rge/m/d)~"},
            {"日付", R"~(rge.m.d)~"},
            {"日付", R"~(yyyy"年"m"月"d"日("aaa")")~"},
            {"日付", R"~(yyyy"年"m"月"d"日")~"},
            {"日付", R"~(yyyy/mm/dd)~"},
            {"日付", R"~(yyyy.mm.dd)~"},
            {"日付", R"~(yyyy/m/d)~"},
            {"日付", R"~(yyyy.m.d)~"},
            {"日付", R"~(yy/mm/dd)~"},
            {"日付", R"~(yy/m/d)~"},
            {"日付", R"~(mm/dd)~"},
            {"日付", R"~(m"-"mmm"-"yy"("ddd")")~"},
            {"時刻", R"~(ampm h"時"n"分")~"},
            {"時刻", R"~(h"時"n"分")~"},
            {"時刻", R"~(hh:nn:ss)~"},
            {"時刻", R"~(h:n:s)~"},
            {"時刻", R"~(hh:nn)~"},
            {"時刻", R"~(h:n)~"},
            {"時刻", R"~(h:n AM/PM)~"},
            {"時刻", R"~(hh:nn AM/PM)~"},
            {"日時", R"~(ggee"年"m"月"d"日("aaa")" ampm h"時"n"分")~"},
            {"日時", R"~(rge"年"m"月"d"日" ampm h"時"n"分")~"},
            {"日時", R"~(rge/m/d h:n:s)~"},
            {"日時", R"~(rge/m/d h:n)~"},
            {"日時", R"~(yyyy/m/d h:n:s)~"},
            {"日時", R"~(yyyy/mm/dd hh:nn:ss)~"},
            {"日時", R"~(yy/m/d h:n)~"},
            {"日時", R"~(yy/mm/dd hh:nn)~"},
            {"日時", R"~(mm/dd h:n AM/PM)~"},
            {"日時", R"~(m"-"mmm"-"yy"("ddd")" h:n AM/PM)~"},
        }};
        std::array<TNumberingDateFormat, NumberingDateFormatCount> result;
        for (size_t k = 0; k < result.size(); ++k)
            result[k] = {Sjis(utf8[k].first), Sjis(utf8[k].second)};
        return result;
    }();
    return formats;
}

int32_t NumberingValue(int64_t index, int32_t step, int32_t initial)
{
    // Unsigned arithmetic wraps where signed would overflow; the conversion keeps the low 32 bits.
    const uint64_t value = static_cast<uint64_t>(index) * static_cast<uint64_t>(static_cast<int64_t>(step)) +
                           static_cast<uint64_t>(static_cast<int64_t>(initial));
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

TNumbering::TNumbering() : TNumbering(Now()) {}

TNumbering::TNumbering(TDateTime moment) : m_dateTime(moment) {}

void TNumbering::SetFormat(const AnsiString& format)
{
    m_format = format;
    Parse();
}

void TNumbering::SetDateTime(TDateTime moment)
{
    m_dateTime = moment;
    Parse();
}

void TNumbering::AddText(const AnsiString& text)
{
    if (!m_tokens.empty() && m_tokens.back().Placeholder == 0)
        m_tokens.back().Text += text;
    else
        m_tokens.push_back({0, text});
}

void TNumbering::AddPlaceholder(char placeholder)
{
    m_tokens.push_back({placeholder, AnsiString()});
}

void TNumbering::Parse()
{
    m_tokens.clear();
    TDateOffsets offsets;
    const AnsiString format = TrimmedControls(TakeOffsetDirectives(m_format, offsets));
    const TDateTime moment = ShiftMoment(m_dateTime, offsets);
    const bool twelveHour = UsesTwelveHourClock(format);
    bool afterHour = false;
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        if (c == '"') {
            AddText(ReadLiteral(format, i));
        } else if (CharSize(format, i) == 2) {
            // Never a token, whatever its second byte is.
            AddText(format.substr(i, 2));
            i += 2;
        } else if (c == '#' || c == '0' || c == ',') {
            AddPlaceholder(c);
            ++i;
        } else if (const char* token = TokenAt(format, i, kDateTokens)) {
            AddText(ResolveDateToken(token, moment, twelveHour, afterHour));
            if (std::isalpha(static_cast<unsigned char>(token[0])))
                afterHour = token[0] == 'h';
            i += std::strlen(token);
        } else if (const char* special = TokenAt(format, i, kSpecialTokens)) {
            afterHour = false;
            AddText(ResolveSpecialToken(special, moment));
            i += std::strlen(special);
        } else {
            AddText(AnsiString(1, c));
            ++i;
        }
    }
}

// The digits right-aligned in a field as wide as the placeholders, padded with blanks and
// never cut. A negative number's sign takes the first blank, or a place of its own in front.
AnsiString TNumbering::Digits(int32_t value, int placeholders)
{
    if (placeholders == 0)
        return AnsiString();
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    AnsiString digits = std::to_string(magnitude);
    const bool roomForSign = static_cast<int>(digits.size()) < placeholders;
    if (static_cast<int>(digits.size()) < placeholders)
        digits.insert(0, static_cast<size_t>(placeholders) - digits.size(), ' ');
    if (value < 0) {
        if (roomForSign)
            digits[0] = '-';
        else
            digits.insert(0, 1, '-');
    }
    return digits;
}

// Placeholders in front of the first for the digits that would not fit; where a comma follows
// the first group, that group is divided in threes again.
std::vector<TNumbering::TToken> TNumbering::Widened(size_t extra) const
{
    std::vector<TToken> tokens = m_tokens;
    auto first = std::find_if(tokens.begin(), tokens.end(), [](const TToken& t) { return IsDigitPlaceholder(t); });
    const size_t at = static_cast<size_t>(first - tokens.begin());
    tokens.insert(first, extra, TToken{'#', AnsiString()});
    size_t end = at;
    while (end < tokens.size() && IsDigitPlaceholder(tokens[end]))
        ++end;
    if (end < tokens.size() && tokens[end].Placeholder == ',') {
        const size_t run = end - at;
        for (size_t j = run - 1; j >= 1; --j) {
            if ((run - j) % 3 == 0)
                tokens.insert(tokens.begin() + static_cast<ptrdiff_t>(at + j), TToken{',', AnsiString()});
        }
    }
    return tokens;
}

AnsiString TNumbering::FormatNumber(int32_t value) const
{
    const auto placeholders = std::count_if(m_tokens.begin(), m_tokens.end(), IsDigitPlaceholder);
    const AnsiString digits = Digits(value, static_cast<int>(placeholders));
    const size_t extra = digits.size() - static_cast<size_t>(placeholders);
    const AnsiString result = Render(extra == 0 ? m_tokens : Widened(extra), digits);
    return FullWidth ? ToFullWidth(result) : result;
}

// The digits field has one character for every digit placeholder.
AnsiString TNumbering::Render(const std::vector<TToken>& tokens, const AnsiString& digits)
{
    AnsiString result;
    size_t p = 0;
    for (const TToken& token : tokens) {
        if (token.Placeholder == 0) {
            result += token.Text;
        } else if (token.Placeholder == ',') {
            // Only between two digits.
            const bool digitBefore = p > 0 && digits[p - 1] != ' ' && digits[p - 1] != '-';
            if (digitBefore && (p >= digits.size() || digits[p] != ' '))
                result += ',';
        } else {
            const char digit = digits[p++];
            if (digit != ' ')
                result += digit;
            else if (token.Placeholder == '0')
                result += '0';
        }
    }
    return result;
}
