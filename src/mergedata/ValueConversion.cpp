/*
 * Turns typed data-sheet texts into display texts. FormatFieldValue picks the path by the field's
 * kind: text gets its surroundings and removals, numbers are reduced to numeric characters and
 * shown through a built picture, dates are rewritten to short forms, read, and formatted again.
 * The helpers raise on input that does not convert, and FormatFieldValue alone turns that into the
 * error text.
 */
#include "mergedata/ValueConversion.h"

#include "document/numbering/Numbering.h"
#include "foundation/JapaneseText.h"
#include "mergedata/DataSheet.h"
#include "platform/DateTimeFormat.h"
#include "platform/DateTimeReader.h"
#include "platform/Exceptions.h"
#include "platform/FormatFloat.h"
#include "platform/NumberText.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace {

const char kLineBreak[] = "\r";
const char kShowZero[] = "<SHOW>";
const char kThousands[] = "<COMMA>";
// A hand-written format may ask for any number of decimals; the picture stays bounded.
constexpr int kMaxDecimals = 100;

AnsiString SpecLine(const AnsiString& spec, int n)
{
    return ExtractField(spec, kLineBreak, n);
}

int SpecLineCount(const AnsiString& spec)
{
    return CountFields(spec, kLineBreak);
}

// Byte offset of the first occurrence of part that starts on a character, npos when none:
// a trail byte such as the "A" of "ア" is never matched on its own.
size_t FindOnCharacter(const AnsiString& text, const AnsiString& part)
{
    // The sum stands on the left so that a part longer than the text ends the loop at once; a
    // subtraction of the unsigned sizes would wrap.
    for (size_t i = 0; i + part.size() <= text.size(); i += IsSjisLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1) {
        if (text.compare(i, part.size(), part) == 0)
            return i;
    }
    return AnsiString::npos;
}

// The quotes make the text literal within a number picture, so that a "0" or "#" in it is not
// taken for a digit place. Empty text gets no quotes.
AnsiString Quoted(const AnsiString& text)
{
    return text.empty() ? text : "\"" + text + "\"";
}

// Clamping keeps a number beyond the 32-bit range at its limit instead of letting it wrap to an
// unrelated value.
int SpecNumber(const AnsiString& line)
{
    return ClampToInt32(StrToInt64(line));
}

const TDateTimeFormatSettings& ShortReadSettings()
{
    static const TDateTimeFormatSettings settings = [] {
        TDateTimeFormatSettings s = FixedDateTimeFormatSettings();
        s.DateSeparator = '/';
        s.TimeSeparator = ':';
        s.ShortDateFormat = "y/m/d";
        s.ShortTimeFormat = "h:n:s";
        return s;
    }();
    return settings;
}

// Date words and separators become the short forms' "/" and ":".
AnsiString ToShortForms(const AnsiString& text)
{
    AnsiString t = NormalizeWidthAndCase(TrimBlanks(text));
    // "2024年3月5日" ends as "2024/3/5" and "10時20分30秒" as "10:20:30": the inner words become
    // separators, and the closing "日" and "秒" go.
    for (const char* slash : {".", "-", "年", "月"})
        t = ReplaceCharacter(t, Sjis(slash), "/");
    for (const char* colon : {"時", "分"})
        t = ReplaceCharacter(t, Sjis(colon), ":");
    for (const char* dropped : {"日", "秒"})
        t = ReplaceCharacter(t, Sjis(dropped), AnsiString());
    return t;
}

TDateTimeReadMode ReadMode(TDateTimeValueMode mode)
{
    switch (mode) {
    case TDateTimeValueMode::Date:
        return TDateTimeReadMode::Date;
    case TDateTimeValueMode::Time:
        return TDateTimeReadMode::Time;
    case TDateTimeValueMode::DateAndTime:
        break;
    }
    return TDateTimeReadMode::DateAndTime;
}

const char* FixedDateTimeFormat(TDateTimeValueMode mode)
{
    switch (mode) {
    case TDateTimeValueMode::Date:
        return "yyyy/mm/dd";
    case TDateTimeValueMode::Time:
        return "hh:nn:ss";
    case TDateTimeValueMode::DateAndTime:
        break;
    }
    return "yyyy/mm/dd hh:nn:ss";
}

double NumberOfValue(const AnsiString& raw)
{
    // "1,234円" is read as 1234, since the comma and the unit are dropped before the conversion.
    return StrToFloat(ExtractNumericChars(raw));
}

AnsiString FormatDateField(const TDataSheetFieldDef& field, const AnsiString& raw, TDateTimeValueMode mode)
{
    // A blank value shows as nothing; passed on, it would be treated as a date to read.
    if (TrimBlanks(raw).empty())
        return AnsiString();
    return FormatDateTimeValue(field.DisplayFormat, mode, StrToDateTimeValue(raw, mode));
}

AnsiString FormatFieldValueOrRaise(const TDataSheetFieldDef& field, const AnsiString& raw, bool holdsImage)
{
    switch (field.Kind) {
    case dfkText:
    case 5:
    case 8:
        return FormatTextValue(raw, field.DisplayFormat);
    case dfkNumber:
        return TrimBlanks(raw).empty() ? AnsiString() : FormatNumberValue(field.DisplayFormat, NumberOfValue(raw));
    case dfkDateTime:
        return FormatDateField(field, raw, TDateTimeValueMode::DateAndTime);
    case dfkDate:
        return FormatDateField(field, raw, TDateTimeValueMode::Date);
    case dfkTime:
        return FormatDateField(field, raw, TDateTimeValueMode::Time);
    case dfkMemo:
        return raw;
    case dfkImage:
        return holdsImage ? Sjis("<画像>") : AnsiString();
    case dfkInteger:
        // Rounding comes before the picture is applied, so 12.7 with two decimals shows as 13.00.
        return TrimBlanks(raw).empty()
                   ? AnsiString()
                   : FormatNumberValue(field.DisplayFormat, static_cast<double>(Round(NumberOfValue(raw))));
    default:
        return AnsiString();
    }
}

} // namespace

AnsiString UnquoteText(const AnsiString& text)
{
    AnsiString t = TrimBlanks(text);
    if (!t.empty() && t.front() == '"')
        t.erase(0, 1);
    // Emptiness is tested again because a text of one lone quote is already empty after the first
    // removal.
    if (!t.empty() && t.back() == '"')
        t.pop_back();
    return t;
}

AnsiString RemoveAllOccurrences(const AnsiString& text, const AnsiString& part)
{
    // An empty part would match at offset 0 without shortening the text, and the loop below would
    // not end.
    if (part.empty())
        return text;
    AnsiString result = text;
    // The search restarts at the beginning after each cut, which finds what the cut has joined:
    // removing "ab" from "aabb" first leaves "ab", then nothing.
    for (size_t at = FindOnCharacter(result, part); at != AnsiString::npos; at = FindOnCharacter(result, part))
        result.erase(at, part.size());
    return result;
}

AnsiString ExtractNumericChars(const AnsiString& text)
{
    AnsiString out;
    for (const char c : NormalizeWidthAndCase(text))
        if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            out += c;
    return out;
}

AnsiString FormatTextValue(const AnsiString& raw, const AnsiString& spec)
{
    const int lines = SpecLineCount(spec);
    if (TrimBlanks(raw).empty() && lines >= 3)
        return UnquoteText(SpecLine(spec, 3));
    AnsiString result = UnquoteText(SpecLine(spec, 1)) + raw;
    if (lines >= 2)
        result += UnquoteText(SpecLine(spec, 2));
    if (TrimBlanks(raw).empty() || lines < 4)
        return result;
    const AnsiString removals = SpecLine(spec, 4);
    const AnsiString blanks = Sjis(" 　");
    const int items = CountFields(removals, blanks);
    // The removals work on the finished result, so they also cut into the texts added before and
    // after. Each item sees what the earlier ones left, so their order can matter.
    for (int k = 1; k <= items; ++k)
        result = RemoveAllOccurrences(result, UnquoteText(ExtractField(removals, blanks, k)));
    return result;
}

AnsiString BuildNumberPattern(int negativeForm, bool thousands, int decimals)
{
    // A form beyond the four known ones keeps the plain minus sign rather than losing it.
    static const char* const decorations[] = {"-", "( )", "\"△\"", "\"▲\""};
    const AnsiString decoration = negativeForm < 0 ? AnsiString()
                                  : negativeForm > 3 ? AnsiString("-")
                                                     : Sjis(decorations[negativeForm]);
    AnsiString digits = thousands ? "#,##0" : "0";
    if (decimals > 0)
        digits += "." + AnsiString(static_cast<size_t>(decimals), '0');
    // The blank in a decoration splits it around the digits: form 1 with thousands and two
    // decimals gives "(#,##0.00)". The other decorations have no second part, so nothing follows
    // the digits.
    return ExtractField(decoration, " ", 1) + digits + ExtractField(decoration, " ", 2);
}

AnsiString FormatNumberValue(const AnsiString& spec, double value)
{
    const AnsiString s = spec.empty() ? AnsiString("\r0\r0\r<SHOW>\r\r") : spec;
    const bool thousands = SpecLine(s, 1) == kThousands;
    // Only the upper end is limited here; a negative count passes and gives no decimal part in
    // BuildNumberPattern.
    const int decimals = std::min(SpecNumber(SpecLine(s, 2)), kMaxDecimals);
    const int negativeForm = SpecNumber(SpecLine(s, 3));
    const AnsiString zeroText = SpecLine(s, 4);
    const AnsiString before = Quoted(SpecLine(s, 5));
    const AnsiString after = Quoted(SpecLine(s, 6));

    // The picture has sections for positive, negative and zero values, separated by ";".
    // Thousands, no decimals, form 2 and the zero text "-" give #,##0;"△"#,##0;"-".
    AnsiString format = before + BuildNumberPattern(-1, thousands, decimals) + after;
    if (negativeForm > 0)
        format += ";" + before + BuildNumberPattern(negativeForm, thousands, decimals) + after;
    // Without a negative section a second ";" holds its place empty, so that the zero text still
    // lands in the third section.
    if (zeroText != kShowZero)
        format += (negativeForm > 0 ? ";" : ";;") + AnsiString("\"") + zeroText + "\"";
    return FormatFloat(format, value);
}

AnsiString FormatDateTimeValue(const AnsiString& spec, TDateTimeValueMode mode, TDateTime value)
{
    if (TrimBlanks(spec).empty())
        return FormatDateTime(FixedDateTimeFormat(mode), value, FixedDateTimeFormatSettings());
    TNumbering numbering(value);
    numbering.SetFormat(spec);
    return numbering.FormatNumber(0);
}

TDateTime StrToDateTimeValue(const AnsiString& text, TDateTimeValueMode mode)
{
    const AnsiString t = ToShortForms(text);
    const int year = CurrentYear();
    TDateTime moment = 0;
    // The reader that is bound to the mode goes first; the lenient one, which is given no mode,
    // runs only if that fails.
    if (TryStrToDateTime(t, ReadMode(mode), ShortReadSettings(), year, moment) ||
        TryReadDateTimeLenient(t, ShortReadSettings(), year, moment))
        return moment;
    throw EConvertError(Sjis("日付が変換できません。"));
}

bool FormatsAsNumber(const TDataSheetFieldDef& field)
{
    return field.Kind == dfkNumber || field.Kind == dfkInteger;
}

AnsiString FormatFieldValue(const TDataSheetFieldDef& field, const AnsiString& raw, bool holdsImage)
{
    // A value that does not convert costs only its own text: the exception ends here and does not
    // stop the caller.
    try {
        return FormatFieldValueOrRaise(field, raw, holdsImage);
    } catch (const Exception&) {
        return Sjis("ｴﾗｰ");
    }
}
