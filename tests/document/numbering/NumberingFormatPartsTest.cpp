/*
 * Checks the conversion between the parts of a numbering format and the format string, in both
 * directions, and the building of date stamp formats. Some built strings are also given to
 * TNumbering, to show that they print the intended text. The tables are in UTF-8 while the
 * functions work on Shift-JIS, so texts are converted on the way in and back before they are
 * compared.
 */
#include "document/numbering/NumberingFormatParts.h"

#include "document/numbering/Numbering.h"

#include <gtest/gtest.h>

namespace {

struct BuildCase {
    const char* why;
    // The values stand in the order digits, comma, zero fill, prefix, suffix.
    TNumberFormatParts parts;
    const char* expected; // UTF-8
};

// Each quote inside a text is doubled and the whole is then quoted, so a suffix of two quotes
// becomes six. Without digits, prefix and suffix must share one literal: two literals side by side
// would meet in a doubled quote, which reads as a quote to print.
const BuildCase kBuilds[] = {
    {"four digits, zero fill and commas", {4, true, true, "", ""}, "0,000"},
    {"four digits, neither", {4, false, false, "", ""}, "####"},
    {"seven digits with commas", {7, true, false, "", ""}, "#,###,###"},
    {"three digits get no comma", {3, true, false, "", ""}, "###"},
    {"one digit", {1, false, true, "", ""}, "0"},
    {"prefix and suffix as literals", {3, false, true, "No.", "番"}, "\"No.\"000\"番\""},
    {"a quote in the prefix is doubled", {2, false, false, "a\"b", ""}, "\"a\"\"b\"##"},
    {"a suffix of quotes only", {1, false, false, "", "\"\""}, "#\"\"\"\"\"\""},
    {"no digits: prefix and suffix are one literal", {0, false, false, "No.", "番"}, "\"No.番\""},
    {"no digits, a prefix ending in a quote", {0, false, false, "a\"", "b"}, "\"a\"\"b\""},
    {"no digits, suffix only", {0, true, true, "", "番"}, "\"番\""},
    {"no digits, no texts", {0, true, true, "", ""}, ""},
};

TEST(NumberingFormatParts, BuildsNumberFormats)
{
    for (const auto& c : kBuilds) {
        SCOPED_TRACE(c.why);
        TNumberFormatParts parts = c.parts;
        parts.Prefix = Sjis(parts.Prefix);
        parts.Suffix = Sjis(parts.Suffix);
        EXPECT_EQ(SjisToUtf8(BuildNumberFormat(parts)), c.expected);
    }
}

TEST(NumberingFormatParts, ABuiltFormatPrintsItsPrefixWhole)
{
    TNumbering numbering(0);
    numbering.SetFormat(BuildNumberFormat({4, false, true, "\"A\"-", ""}));
    EXPECT_EQ(numbering.FormatNumber(12), "\"A\"-0012");
}

// The digit count is a minimum, so two placeholders still print 12345 in full. With no digits the
// number is not printed at all, only the joined texts.
TEST(NumberingFormatParts, BuiltFormatsPrintTheirTextsWithoutStrayQuotes)
{
    const struct {
        TNumberFormatParts parts;
        const char* printed; // UTF-8, for 12345
    } cases[] = {
        {{0, false, false, "No.", "番"}, "No.番"},
        {{0, false, false, "a\"", "\"b"}, "a\"\"b"},
        {{5, true, true, "No.", "番"}, "No.12,345番"},
        {{2, false, false, "", "\""}, "12345\""},
    };
    for (const auto& c : cases) {
        TNumberFormatParts parts = c.parts;
        parts.Prefix = Sjis(parts.Prefix);
        parts.Suffix = Sjis(parts.Suffix);
        SCOPED_TRACE(SjisToUtf8(BuildNumberFormat(parts)));
        TNumbering numbering(0);
        numbering.SetFormat(BuildNumberFormat(parts));
        EXPECT_EQ(SjisToUtf8(numbering.FormatNumber(12345)), c.printed);
    }
}

TEST(NumberingFormatParts, BuildsDateStampFormats)
{
    EXPECT_EQ(BuildDateStampFormat(6, {}), "yyyy/mm/dd");
    // Shifts are given as year, month, day, hour, minute and second, and those that are zero are
    // left out. The plus sign is a fixed mark and the amount carries its own sign, hence +D:-7.
    EXPECT_EQ(BuildDateStampFormat(16, {1, 0, -7, 0, 30, -999999}), "hh:nn:ss +Y:1 +D:-7 +N:30 +S:-999999");
}

TEST(NumberingFormatParts, APresetDecodesAsThatDate)
{
    const TDecodedNumberingFormat decoded = DecodeNumberingFormat(NumberingDateFormats()[5].Format);
    EXPECT_EQ(decoded.Kind, TNumberingFormatKind::Date);
    EXPECT_EQ(decoded.PresetIndex, 5);
    // A preset is known only by its exact text. Once a shift is appended, decoding falls back to
    // the number kind, so the kind alone does not tell whether a format holds a date.
    EXPECT_EQ(DecodeNumberingFormat(BuildDateStampFormat(5, {0, 0, 1, 0, 0, 0})).Kind, TNumberingFormatKind::Number)
        << "a shifted preset is no preset";
}

struct DecodeCase {
    const char* why;
    const char* format; // UTF-8
    TNumberFormatParts expected;
};

// In #00# there are four placeholders and the last one is #, so zero fill is off in spite of the
// zeros before it. Text without a placeholder goes to the prefix, never to the suffix.
const DecodeCase kDecodes[] = {
    {"digits, zero fill, comma and a suffix", "0,000\"個\"", {4, true, true, "", "個"}},
    {"prefix before the digits", "\"No.\"####", {4, false, false, "No.", ""}},
    {"the last placeholder decides zero fill", "#00#", {4, false, false, "", ""}},
    {"a doubled quote is one quote", "\"a\"\"b\"0\"c\"\"\"", {1, false, true, "a\"b", "c\""}},
    {"double-byte characters count once", "\"第\"00\"号\"", {2, false, true, "第", "号"}},
    {"no placeholder", "\"x\"", {0, false, false, "x", ""}},
};

TEST(NumberingFormatParts, DecodesNumberFormats)
{
    for (const auto& c : kDecodes) {
        SCOPED_TRACE(c.why);
        const TDecodedNumberingFormat decoded = DecodeNumberingFormat(Sjis(c.format));
        EXPECT_EQ(decoded.Kind, TNumberingFormatKind::Number);
        EXPECT_EQ(decoded.Number.Digits, c.expected.Digits);
        EXPECT_EQ(decoded.Number.ZeroFill, c.expected.ZeroFill);
        EXPECT_EQ(decoded.Number.Comma, c.expected.Comma);
        EXPECT_EQ(SjisToUtf8(decoded.Number.Prefix), c.expected.Prefix);
        EXPECT_EQ(SjisToUtf8(decoded.Number.Suffix), c.expected.Suffix);
    }
}

TEST(NumberingFormatParts, BuildingAndDecodingAgree)
{
    // The round trip needs at least one digit, since without digits both texts merge into one
    // literal that decodes as a prefix. A comma also survives only from four digits up. The texts
    // are already Shift-JIS, so they are compared without conversion.
    for (const TNumberFormatParts& parts : {TNumberFormatParts{9, true, true, "\"", "\"\""},
                                            TNumberFormatParts{1, false, false, "", Sjis("円")}}) {
        const TNumberFormatParts back = DecodeNumberingFormat(BuildNumberFormat(parts)).Number;
        EXPECT_EQ(back.Digits, parts.Digits);
        EXPECT_EQ(back.Comma, parts.Comma);
        EXPECT_EQ(back.ZeroFill, parts.ZeroFill);
        EXPECT_EQ(back.Prefix, parts.Prefix);
        EXPECT_EQ(back.Suffix, parts.Suffix);
    }
}

} // namespace
