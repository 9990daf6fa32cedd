/*
 * Follows a raw value to the text shown for it. The small text helpers are tested first, then the
 * formats for text, numbers and dates, then the reading of typed dates, and at the end the data
 * sheet, whose records choose the conversion by the kind of field. A format is one string whose
 * parts are separated by carriage returns, and parts missing at the end are allowed. Called
 * directly, the conversions report bad input as EConvertError; a record shows ｴﾗｰ in its place.
 */
#include "mergedata/DataSheet.h"
#include "mergedata/ValueConversion.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Every text of these tables is UTF-8 and converted to Shift-JIS at the call.
struct TextCase {
    const char* text;
    // The part to cut in the removal cases and the format in the text cases; the other two tables
    // leave it empty and do not pass it on.
    const char* argument;
    const char* expected;
    const char* why;
};

// Blanks are trimmed first, then at most one quote is taken from each side. Three quotes therefore
// leave the middle one, and a lone quote, which is both first and last, leaves nothing.
const TextCase kUnquoteCases[] = {
    {"  \"〒\"  ", "", "〒", "blanks then one quote each side"},
    {"\"\"\"", "", "\"", "only one quote each side"},
    {"\"", "", "", "a lone quote"},
    {"\"abc", "", "abc", "a leading quote alone"},
    {"a\"b", "", "a\"b", "quotes inside stay"},
    {"　様　", "", "様", "full-width blanks are trimmed"},
};

// Cutting goes on until nothing matches: taking "ab" out of "aabb" leaves "ab", which is cut in
// turn. The search goes by whole characters, so half of a double-byte one never matches.
const TextCase kRemoveCases[] = {
    {"a--b-", "-", "ab", "every occurrence"},
    {"aabb", "ab", "", "occurrences the cutting brings together"},
    {"abc", "", "abc", "an empty part changes nothing"},
    {"アイA", "A", "アイ", "the trail byte of ア (0x83 0x41) is no A"},
    {"ー－ー", "－", "ーー", "a double-byte part"},
};

// Full-width digits, points and minus signs become their plain forms; the comma, the currency sign
// and letters are dropped. The result need not be a number: "123-4567" keeps its inner minus sign.
const TextCase kNumericCases[] = {
    {"１，２３４．５円", "", "1234.5", "full-width digits and point"},
    {"〒123-4567", "", "123-4567", "the minus sign stays"},
    {"－３", "", "-3", "a full-width minus sign"},
    {"abc", "", "", "no number at all"},
};

TEST(ValueConversion, UnquoteRemoveAndExtract)
{
    for (const auto& c : kUnquoteCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(UnquoteText(Sjis(c.text)), Sjis(c.expected));
    }
    for (const auto& c : kRemoveCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(RemoveAllOccurrences(Sjis(c.text), Sjis(c.argument)), Sjis(c.expected));
    }
    for (const auto& c : kNumericCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ExtractNumericChars(Sjis(c.text)), Sjis(c.expected));
    }
}

// text = the raw value, argument = the format.
const TextCase kTextSpecCases[] = {
    {"123-4567", "\"〒\"\r\"様\"\r\r\"-\"", "〒1234567様", "quoted texts around, a quoted removal"},
    {"123-4567", "〒\r様\r\r-", "〒1234567様", "the same texts bare"},
    {"", "〒\r様\r（未入力）\r-", "（未入力）", "a blank value shows the empty-value line alone"},
    {"  ", "〒\r様\r（未入力）", "（未入力）", "blanks count as empty"},
    {"", "〒\r様", "〒様", "no empty-value line: the texts around stay"},
    {"(03)1234-5678", "\r\r\r( ) \"-\"", "0312345678", "several blank-separated items"},
    {"123", "TEL:\r\r\rTEL", ":123", "removal reaches the text before too"},
    {"abc", "", "abc", "an empty format"},
    {"a-b", "\r\r\r", "a-b", "an empty removal line"},
};

// The parts of a text format are the text before, the text after, the text for an empty value and
// the items to remove. Removal comes after joining: with "TEL:" before, "TEL:123" loses "TEL" and
// ":123" is left. For a blank value a given empty-value text replaces everything, the texts around
// included.
TEST(ValueConversion, TextFormats)
{
    for (const auto& c : kTextSpecCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FormatTextValue(Sjis(c.text), Sjis(c.argument)), Sjis(c.expected));
    }
}

struct PatternCase {
    // How a negative number is marked: 0 is a minus sign, 1 brackets, 2 △ and 3 ▲. -1 gives the
    // pattern without a mark, and a form above 3 falls back to the minus sign.
    int form;
    bool thousands;
    int decimals;
    const char* expected;
};

// The triangles stand in quotes because they are literal text within the pattern, unlike the
// digits and separators around them.
const PatternCase kPatternCases[] = {
    {-1, false, 0, "0"},
    {-1, true, 2, "#,##0.00"},
    {0, true, 2, "-#,##0.00"},
    {1, true, 0, "(#,##0)"},
    {2, false, 1, "\"△\"0.0"},
    {3, false, 0, "\"▲\"0"},
    {4, false, 0, "-0"},
    {9, true, 0, "-#,##0"},
};

TEST(ValueConversion, NumberPatterns)
{
    for (const auto& c : kPatternCases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(BuildNumberPattern(c.form, c.thousands, c.decimals), Sjis(c.expected));
    }
}

struct NumberCase {
    // Six parts: <COMMA> for thousands separators, the number of decimals, the negative form, the
    // text for zero or <SHOW> to show the number, the text before and the text after.
    const char* spec;
    double value;
    const char* expected;
    const char* why;
};

// Zero is judged after rounding: 0.4 without decimals rounds to 0 and shows the zero text.
// Rounding follows the decimal digits as typed, so 1.005 gives 1.01, although the nearest double
// lies slightly below 1.005.
const NumberCase kNumberCases[] = {
    {"<COMMA>\r2\r1\r<SHOW>\r\r円", -1234.5, "(1,234.50)円", "thousands, decimals, brackets, text after"},
    {"<COMMA>\r2\r1\r<SHOW>\r\r円", 1234.5, "1,234.50円", "the positive section"},
    {"\r0\r0\rゼロ\r\r", 0, "ゼロ", "the zero text"},
    {"\r0\r0\rゼロ\r\r", 0.4, "ゼロ", "zero once rounded"},
    {"\r0\r0\rゼロ\r\r", -5, "-5", "zero text without a negative section"},
    {"\r0\r2\rなし\r\r", -3, "△3", "zero text after a negative section"},
    {"\r0\r2\rなし\r\r", 0, "なし", "zero text after a negative section, at zero"},
    {"", 1234.5, "1235", "the empty format: no decimals, halves away from zero"},
    {"", -2.5, "-3", "the empty format, negative"},
    {"\r0\r0\r<SHOW>", -5, "-5", "form 0"},
    {"\r0\r1\r<SHOW>", -5, "(5)", "form 1"},
    {"\r0\r2\r<SHOW>", -5, "△5", "form 2"},
    {"\r0\r3\r<SHOW>", -5, "▲5", "form 3"},
    {"\r0\r4\r<SHOW>", -5, "-5", "a form beyond 3 keeps the minus sign"},
    {"<COMMA>\r0\r0\r<SHOW>\r\\\r", 12345, "\\12,345", "text before"},
    {"<COMMA>\r0\r1\r<SHOW>\r\\\r", -12345, "\\(12,345)", "text before a bracketed number"},
    {"1\r0\r0\r<SHOW>", 12345, "12345", "only <COMMA> turns separators on"},
    {"\r2\r0\r<SHOW>", 1.005, "1.01", "decimals round the typed value"},
};

TEST(ValueConversion, NumberFormats)
{
    for (const auto& c : kNumberCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FormatNumberValue(Sjis(c.spec), c.value), Sjis(c.expected));
    }
    // Decimals and negative form have to be whole numbers when given; only an empty part is let
    // through as 0.
    EXPECT_THROW(FormatNumberValue("\rx\r0", 1), EConvertError);
    EXPECT_THROW(FormatNumberValue("\r0\r-\r", 1), EConvertError);
    // 102 characters are "0." and 100 decimals, so the huge count in the format is cut to 100 and
    // cannot blow up the text.
    EXPECT_EQ(FormatNumberValue("\r999999999\r0\r<SHOW>", 0.5).size(), 102u) << "decimals stay bounded";
}

// Builds a moment from its parts, at midnight when no time is given. A date that cannot be encoded
// fails the test that asked for it.
TDateTime Moment(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    TDateTime moment = 0;
    EXPECT_TRUE(EncodeDateTime({year, month, day, hour, minute, second}, moment));
    return moment;
}

TEST(ValueConversion, DateTimeDisplay)
{
    const TDateTime moment = Moment(2010, 7, 30, 10, 20, 30);
    EXPECT_EQ(FormatDateTimeValue("", TDateTimeValueMode::DateAndTime, moment), "2010/07/30 10:20:30");
    // A format of blanks counts as empty, and the default display then follows the mode: date,
    // time or both.
    EXPECT_EQ(FormatDateTimeValue(" ", TDateTimeValueMode::Date, moment), "2010/07/30");
    EXPECT_EQ(FormatDateTimeValue("", TDateTimeValueMode::Time, moment), "10:20:30");
    // The value 0 is shown as midnight and not taken for a missing time.
    EXPECT_EQ(FormatDateTimeValue("", TDateTimeValueMode::Time, 0), "00:00:00");
    EXPECT_EQ(FormatDateTimeValue(Sjis("yyyy\"年\"m\"月\"d\"日\""), TDateTimeValueMode::Date, moment),
              Sjis("2010年7月30日"));
    // Minutes are "nn" in a format, as "m" stands for the month.
    EXPECT_EQ(FormatDateTimeValue("hh:nn", TDateTimeValueMode::Time, moment), "10:20");
}

struct ReadValueCase {
    const char* text;
    TDateTimeValueMode mode;
    const char* expected; // "YYYY/MM/DD HH:NN:SS"; nullptr for the conversion error
    const char* why;
};

// A time alone falls on 1899/12/30, the day zero of TDateTime. The mode does not cut the other
// half away: "2010/7/30 9:00" read as a date keeps its 09:00.
const ReadValueCase kReadCases[] = {
    {"2010年7月30日", TDateTimeValueMode::Date, "2010/07/30 00:00:00", "date words"},
    {"２０１０年７月３０日", TDateTimeValueMode::Date, "2010/07/30 00:00:00", "full-width digits"},
    {"2010.7.30", TDateTimeValueMode::Date, "2010/07/30 00:00:00", "dots"},
    {"2010-07-30", TDateTimeValueMode::Date, "2010/07/30 00:00:00", "dashes"},
    {" 2010/7/30 ", TDateTimeValueMode::DateAndTime, "2010/07/30 00:00:00", "blanks around"},
    {"10時20分30秒", TDateTimeValueMode::Time, "1899/12/30 10:20:30", "time words"},
    {"10時20分", TDateTimeValueMode::Time, "1899/12/30 10:20:00", "time words without seconds"},
    {"午後3:00", TDateTimeValueMode::Time, "1899/12/30 15:00:00", "the afternoon marker"},
    {"pm 3:00", TDateTimeValueMode::Time, "1899/12/30 15:00:00", "a marker in small letters"},
    {"0:00:00", TDateTimeValueMode::Time, "1899/12/30 00:00:00", "midnight is a value"},
    {"0時0分", TDateTimeValueMode::Time, "1899/12/30 00:00:00", "midnight in words"},
    {"1899/12/30", TDateTimeValueMode::Date, "1899/12/30 00:00:00", "day zero is a value"},
    {"2010年7月30日 10時20分", TDateTimeValueMode::DateAndTime, "2010/07/30 10:20:00", "date and time words"},
    {"2010/7/30 9:00", TDateTimeValueMode::Date, "2010/07/30 09:00:00", "the general reading takes both"},
    {"あした", TDateTimeValueMode::DateAndTime, nullptr, "garbage"},
    {"", TDateTimeValueMode::Date, nullptr, "nothing"},
    {"2010年13月1日", TDateTimeValueMode::Date, nullptr, "no such month"},
};

TEST(ValueConversion, DateTimeReading)
{
    for (const auto& c : kReadCases) {
        SCOPED_TRACE(std::string(c.text) + " (" + c.why + ")");
        if (!c.expected) {
            try {
                StrToDateTimeValue(Sjis(c.text), c.mode);
                // Reached only if the text was read after all; without it a missing exception
                // would let the case pass.
                ADD_FAILURE() << "read";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message(), Sjis("日付が変換できません。"));
            }
            continue;
        }
        // Date and time are both written out, so an unwanted time in a date, or a wrong day under
        // a time, shows up as well.
        EXPECT_EQ(FormatDateTimeFixed(StrToDateTimeValue(Sjis(c.text), c.mode)).toStdString(), c.expected);
    }
}

// --- display texts of the data sheet

struct FieldCase {
    uint8_t kind;
    const char* spec;
    const char* raw;
    const char* expected;
    const char* why;
};

// Row i also becomes field i of the sheet. A number is reduced to its numeric characters before it
// is converted: "abc" leaves nothing and "1-2" stays unconvertible, and both show ｴﾗｰ, while a
// blank value shows nothing.
const FieldCase kFieldCases[] = {
    {dfkText, "〒\r様\r\r-", "123-4567", "〒1234567様", "text"},
    {5, "[\r]", "x", "[x]", "kind 5 is text"},
    {8, "[\r]", "x", "[x]", "kind 8 is text"},
    {dfkNumber, "<COMMA>\r2\r1\r<SHOW>\r\r円", "-1234.5", "(1,234.50)円", "number"},
    {dfkNumber, "<COMMA>\r0\r0\r<SHOW>", "￥１，２３４円", "1,234", "number from full-width text"},
    {dfkNumber, "", "", "", "a blank number shows nothing"},
    {dfkNumber, "", "abc", "ｴﾗｰ", "no number"},
    {dfkNumber, "", "1-2", "ｴﾗｰ", "not a number once reduced"},
    {dfkNumber, "\rx", "1", "ｴﾗｰ", "a broken format"},
    {dfkDateTime, "", "2010/7/30 10:20", "2010/07/30 10:20:00", "date and time"},
    {dfkDate, "", "2010年7月30日", "2010/07/30", "date"},
    {dfkDate, "yyyy\"年\"m\"月\"d\"日\"", "2010/7/30", "2010年7月30日", "date by its format"},
    {dfkDate, "", "", "", "a blank date shows nothing"},
    {dfkDate, "", "いつか", "ｴﾗｰ", "no date"},
    {dfkTime, "", "0:00:00", "00:00:00", "midnight shows"},
    {dfkTime, "", "午後3時", "15:00:00", "an hour in words"},
    {dfkMemo, "[\r]", "line 1\r\nline 2", "line 1\r\nline 2", "memo as it stands"},
    {dfkImage, "", "", "", "image kind without an image"},
    {10, "", "x", "", "unknown kind"},
};

TEST(ValueConversion, DisplayTextByKind)
{
    TDataSheet sheet;
    for (const auto& c : kFieldCases) {
        auto def = std::make_unique<TDataSheetFieldDef>();
        def->Kind = c.kind;
        def->DisplayFormat = Sjis(c.spec);
        sheet.FieldDefs().Add(std::move(def));
    }
    // One record carries the raw values of all rows, so the field definitions have to be complete
    // before it is filled.
    TDataSheetRecord& record = sheet.AppendNewRecord();
    for (int i = 0; i < static_cast<int>(std::size(kFieldCases)); ++i)
        record.SetValue(i, Sjis(kFieldCases[i].raw));
    for (int i = 0; i < static_cast<int>(std::size(kFieldCases)); ++i) {
        SCOPED_TRACE(kFieldCases[i].why);
        EXPECT_EQ(record.GetFormatString(i), Sjis(kFieldCases[i].expected));
    }
    // The index is one past the last field; it gives the error text and does not throw.
    EXPECT_EQ(record.GetFormatString(static_cast<int>(std::size(kFieldCases))), Sjis("ｴﾗｰ")) << "no such field";
}

TEST(ValueConversion, ImagesAndIntegersShow)
{
    TDataSheet sheet;
    for (uint8_t kind : {dfkImage, dfkInteger}) {
        auto def = std::make_unique<TDataSheetFieldDef>();
        def->Kind = kind;
        def->DisplayFormat = "<COMMA>\r0\r0\r<SHOW>";
        sheet.FieldDefs().Add(std::move(def));
    }
    TDataSheetRecord& record = sheet.AppendNewRecord();
    // The three bytes are no real picture: the display only needs an image to be present and
    // ignores the number format set on the field.
    record.SetImageValue(0, std::make_shared<TDataSheetImage>(TDataSheetImage{1, 2, 3}));
    record.SetValue(1, "1234567");
    EXPECT_EQ(record.GetFormatString(0), Sjis("<画像>"));
    EXPECT_EQ(record.GetFormatString(1), "1,234,567");
    // Differs from a dfkNumber field, where a blank value shows nothing.
    record.SetValue(1, "");
    EXPECT_EQ(record.GetFormatString(1), "0") << "an integer field stores 0 for a blank";
}

} // namespace
