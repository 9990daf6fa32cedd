/*
 * Works out from an Excel number format whether a cell's number is a date, a time, an elapsed time
 * or a plain number, and turns such numbers into moments or text. The kind comes from
 * ExcelFormatKindOfText for a written format or ExcelBuiltInFormatKind for an index, and
 * ExcelSerialMoment needs it to judge a serial. ExcelElapsedText goes its own way: it splits the
 * format with ElapsedPieces and fills in the counts. Only a format's first section, up to a
 * semicolon outside quotes, brackets and escapes, is looked at. The functions share no state.
 */
#include "mergedata/dao/ExcelNumberFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The first day after 9999/12/31 as a serial of the 1900 system, and the days from the 1900
// system's day 0 (1899/12/30 as a moment) to the 1904 system's.
constexpr double kEndOfSerials = 2958466;
constexpr double k1904Offset = 1462;

// Changes ASCII letters only, whatever the locale; other bytes come back as they are.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The word must be given in lower case, since only the text is lowered. at must not lie past the
// text's end, or the unsigned subtraction would wrap.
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
    // Without this, empty brackets would pass the loop and count as an elapsed time.
    if (code.empty())
        return false;
    for (const char c : code)
        if (Lower(c) != 'h' && Lower(c) != 'm' && Lower(c) != 's')
            return false;
    return true;
}

// Ordered from the largest unit to the smallest; ExcelElapsedText compares the values to find the
// largest one in brackets.
enum class TTimeUnit : uint8_t { Hours, Minutes, Seconds };

TTimeUnit UnitOf(char code)
{
    return Lower(code) == 'h' ? TTimeUnit::Hours : Lower(code) == 'm' ? TTimeUnit::Minutes : TTimeUnit::Seconds;
}

// One piece of an elapsed time format: a unit's digits, the fractions of the seconds, or
// text that stands as it is.
enum class TPieceKind : uint8_t { Unit, Fraction, Text };

// ElapsedPieces fills this by position, so the order of the fields is part of its use.
struct TElapsedPiece {
    TPieceKind Kind = TPieceKind::Text;
    TTimeUnit Unit = TTimeUnit::Hours;
    bool Elapsed = false; // in brackets: the whole count
    size_t Width = 0;     // digits at least (hh, [mm]); of a fraction, its digits
    std::string Text;
};

// The pieces of the format's first section.
std::vector<TElapsedPiece> ElapsedPieces(std::string_view format)
{
    std::vector<TElapsedPiece> pieces;
    // Joins neighbouring characters into one text piece, so pieces alternate only where a unit or
    // fraction stands between.
    const auto text = [&](std::string_view t) {
        if (pieces.empty() || pieces.back().Kind != TPieceKind::Text)
            pieces.emplace_back();
        pieces.back().Text += t;
    };
    for (size_t i = 0; i < format.size() && format[i] != ';'; ++i) {
        const char c = format[i];
        if (c == '"') {
            // Without a closing quote the rest of the format is text. Here and in the branches
            // below, i is left on the last character used, as the loop itself steps past it.
            const size_t end = std::min(format.find('"', i + 1), format.size());
            text(format.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            // An escaped character, the width of one, the fill character.
            if (i + 1 < format.size() && c != '*')
                text(c == '_' ? std::string_view(" ") : format.substr(i + 1, 1));
            ++i;
        } else if (c == '[') {
            const size_t end = std::min(format.find(']', i), format.size());
            const std::string_view code = format.substr(i + 1, end - i - 1);
            // Other brackets, such as colours and conditions, print nothing and are dropped.
            if (IsElapsedTime(code))
                pieces.push_back({TPieceKind::Unit, UnitOf(code[0]), true, code.size(), {}});
            i = end;
        } else if (Lower(c) == 'h' || Lower(c) == 'm' || Lower(c) == 's') {
            // A run of one letter is a single piece with its length as the width, so "mm" gives
            // minutes of at least two digits. An m is always minutes here, never the month.
            size_t end = i;
            while (end < format.size() && Lower(format[end]) == Lower(c))
                ++end;
            pieces.push_back({TPieceKind::Unit, UnitOf(c), false, end - i, {}});
            i = end - 1;
        } else if (c == '.' && i + 1 < format.size() && format[i + 1] == '0') {
            size_t end = i + 1;
            while (end < format.size() && format[end] == '0')
                ++end;
            pieces.push_back({TPieceKind::Fraction, TTimeUnit::Seconds, false, end - i - 1, {}});
            i = end - 1;
        } else {
            text(format.substr(i, 1));
        }
    }
    return pieces;
}

// Pads but never cuts: 5 at width 2 gives "05", while 125 stays "125", which a whole count of
// hours needs.
std::string Digits(int64_t value, size_t width)
{
    std::string digits = std::to_string(value);
    if (digits.size() < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

} // namespace

// Collects what the format's letters show and decides at the end, as an m can be judged only when
// the rest is known. "yyyy/mm/dd hh:mm" gives DateTime, "mm:ss" Time, "mmm" Date and "0.00"
// Number.
TExcelFormatKind ExcelFormatKindOfText(std::string_view format)
{
    bool date = false;
    bool time = false;
    bool month = false;
    bool elapsed = false;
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
            elapsed = elapsed || IsElapsedTime(format.substr(i + 1, end - i - 1));
            i = end;
            continue;
        }
        if (c == '@')
            return TExcelFormatKind::Number;
        // Skipped as a word, since its g and e would otherwise be taken for a date. Adding 6 and
        // the loop's own step pass its 7 letters.
        if (StartsWithWord(format, i, "general")) {
            i += 6;
            continue;
        }
        if (StartsWithWord(format, i, "am/pm") || StartsWithWord(format, i, "a/p")) {
            time = true;
            // Together with the loop's step this passes 5 characters for "am/pm" and 3 for "a/p",
            // so that their m is not taken for a month.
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
    time = time || elapsed;
    date = date || (month && !time);
    if (elapsed && !date)
        return TExcelFormatKind::Elapsed;
    if (date && time)
        return TExcelFormatKind::DateTime;
    if (date)
        return TExcelFormatKind::Date;
    return time ? TExcelFormatKind::Time : TExcelFormatKind::Number;
}

// Indexes not listed, unknown ones included, count as plain numbers.
TExcelFormatKind ExcelBuiltInFormatKind(uint16_t index)
{
    if ((index >= 14 && index <= 17) || (index >= 27 && index <= 31) || (index >= 34 && index <= 36) ||
        (index >= 50 && index <= 58))
        return TExcelFormatKind::Date;
    if (index == 46)
        return TExcelFormatKind::Elapsed;
    if ((index >= 18 && index <= 21) || index == 32 || index == 33 || index == 45 || index == 47)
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
    // Serial 1 becomes moment 2, which is 1900/1/1, and 59 becomes 60, which is 1900/2/28. From
    // 61, 1900/3/1, the two counts agree. Serials from 60 up to 61 name the day that never was and
    // give nothing, as do those below 1; in the 1904 system 0 is a valid day.
    const double moment = date1904 ? serial + k1904Offset : serial < 60 ? serial + 1 : serial;
    // The 1900 system counts 1900/2/29, which never was: days 1 to 59 lie a day later.
    if (moment >= kEndOfSerials || (!date1904 && (serial < 1 || (serial >= 60 && serial < 61))))
        return std::nullopt;
    return moment;
}

std::optional<std::string> ExcelElapsedText(double days, std::string_view format)
{
    // The upper limit also keeps the tick count below well within 64 bits, even at a thousand
    // ticks a second.
    if (!std::isfinite(days) || days < 0 || days >= kEndOfSerials)
        return std::nullopt;
    const std::vector<TElapsedPiece> pieces = ElapsedPieces(format);
    // The largest unit in brackets counts the whole time; with none, hours go round the day.
    TTimeUnit whole = TTimeUnit::Seconds;
    bool anyWhole = false;
    size_t fraction = 0;
    for (const TElapsedPiece& piece : pieces) {
        // In "[h]:[mm]" hours become the whole and the minutes go round at 60 although they are in
        // brackets too.
        if (piece.Kind == TPieceKind::Unit && piece.Elapsed && (!anyWhole || piece.Unit < whole)) {
            whole = piece.Unit;
            anyWhole = true;
        }
        if (piece.Kind == TPieceKind::Fraction)
            fraction = std::min<size_t>(piece.Width, 3);
    }
    int64_t scale = 1;
    for (size_t i = 0; i < fraction; ++i)
        scale *= 10;
    // Rounds once, at the finest digit shown, before the units are split, so that a carry reaches
    // them all: 59.96 seconds under "mm:ss.0" are 600 ticks and print as 01:00.0, not 00:60.0.
    const auto ticks = static_cast<int64_t>(std::llround(days * 86400 * static_cast<double>(scale)));
    const int64_t seconds = ticks / scale;
    const auto count = [&](TTimeUnit unit) -> int64_t {
        const int64_t size = unit == TTimeUnit::Hours ? 3600 : unit == TTimeUnit::Minutes ? 60 : 1;
        const int64_t round = unit == TTimeUnit::Hours ? 24 : 60;
        // For 1.5 days, 129600 seconds, "[h]:mm" gives 129600 / 3600 = 36 and 2160 % 60 = 0, so
        // "36:00"; plain "h:mm" gives 36 % 24 = 12, so "12:00".
        return anyWhole && unit == whole ? seconds / size : seconds / size % round;
    };
    std::string out;
    for (const TElapsedPiece& piece : pieces) {
        switch (piece.Kind) {
        case TPieceKind::Unit:
            out += Digits(count(piece.Unit), std::min<size_t>(piece.Width, 2));
            break;
        case TPieceKind::Fraction:
            // Padding comes first, so 5 ticks of a hundred print as ".05". More than three digits
            // are never printed, however wide the format's fraction.
            out += "." + Digits(ticks % scale, fraction).substr(0, piece.Width);
            break;
        default:
            out += piece.Text;
            break;
        }
    }
    return out;
}
