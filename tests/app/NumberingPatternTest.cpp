// The numbering panel's format from its settings, and back: tables of number settings and
// presets, and every format the panel builds reads back into settings that build it again.

#include "app/NumberingPattern.h"

#include "document/numbering/Numbering.h"

#include <gtest/gtest.h>

namespace {

// Turns numbering settings into a format text and reads such texts back. Number and Preset build
// the settings, and kPatterns pairs them with the text expected. The building test and the reading
// test both walk that table, so a new row is checked in both directions.
TDecodedNumberingFormat Number(int digits, bool comma, bool zeroFill, const char* prefix, const char* suffix)
{
    TDecodedNumberingFormat choice;
    choice.Number = {digits, comma, zeroFill, Sjis(prefix), Sjis(suffix)};
    return choice;
}

// The index is passed on unchecked, which lets the table ask for -1 and 32, just outside the
// presets 0 to 31.
TDecodedNumberingFormat Preset(int index)
{
    TDecodedNumberingFormat choice;
    choice.Kind = TNumberingFormatKind::Date;
    choice.PresetIndex = index;
    return choice;
}

struct PatternCase {
    const char* why;
    TDecodedNumberingFormat choice;
    const char* pattern; // UTF-8
};

// Commas count from the right, so 4 digits give "#,###" and 3 digits have no place for one. Prefix
// and suffix stand in quotes with inner quotes doubled: a suffix of one quote becomes four, the
// opening one, the doubled one and the closing one.
const PatternCase kPatterns[] = {
    {"3 digits with commas: no comma", Number(3, true, false, "", ""), "###"},
    {"4 digits with commas", Number(4, true, false, "", ""), "#,###"},
    {"7 digits, zero fill and commas", Number(7, true, true, "", ""), "0,000,000"},
    {"7 digits, zero fill, no commas", Number(7, false, true, "", ""), "0000000"},
    {"10 digits with commas", Number(10, true, false, "", ""), "#,###,###,###"},
    {"5 digits, zero fill, commas, prefix and suffix", Number(5, true, true, "No.", "番"), "\"No.\"00,000\"番\""},
    {"a quote in the prefix is doubled", Number(2, false, false, "a\"b", ""), "\"a\"\"b\"##"},
    {"a quote in the suffix is doubled", Number(1, false, true, "", "\""), "0\"\"\"\""},
    {"empty affixes are left out", Number(2, false, true, "", ""), "00"},
    {"no digits: one literal of both texts", Number(0, false, false, "No.", "番"), "\"No.番\""},
    {"no digits, no texts: no format", Number(0, true, true, "", ""), ""},
    {"the first preset", Preset(0), "gge\"年\"m\"月\"d\"日(\"aaa\")\""},
    {"a time preset", Preset(16), "hh:nn:ss"},
    {"the last preset", Preset(31), "m\"-\"mmm\"-\"yy\"(\"ddd\")\" h:n AM/PM"},
    {"no preset chosen", Preset(-1), ""},
    {"no such preset", Preset(32), ""},
};

TEST(NumberingPattern, BuildsThePanelsFormat)
{
    for (const auto& c : kPatterns) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(SjisToUtf8(NumberingPanelPattern(c.choice)), c.pattern);
    }
}

TEST(NumberingPattern, TheNumberOfTheExamplePrintsItsTexts)
{
    TNumbering numbering(0);
    numbering.SetFormat(NumberingPanelPattern(Number(5, true, true, "No.", "番")));
    EXPECT_EQ(SjisToUtf8(numbering.FormatNumber(12345)), "No.12,345番");
    // Without digits the format is a single literal, so 12345 leaves no trace in the output.
    numbering.SetFormat(NumberingPanelPattern(Number(0, false, false, "No.", "番")));
    EXPECT_EQ(SjisToUtf8(numbering.FormatNumber(12345)), "No.番");
}

TEST(NumberingPattern, SettingsReadBackFromTheirFormat)
{
    for (const auto& c : kPatterns) {
        SCOPED_TRACE(c.why);
        const AnsiString pattern = NumberingPanelPattern(c.choice);
        const TDecodedNumberingFormat back = DecodeNumberingFormat(pattern);
        // The formats are compared, not the settings, because a format can lose some of them: 3
        // digits with commas gives "###", which no longer tells that commas were asked for.
        EXPECT_EQ(NumberingPanelPattern(back), pattern);
        // The indexes -1 and 32 build an empty format, which holds nothing to read a kind or index
        // from.
        if (c.choice.Kind == TNumberingFormatKind::Date && !pattern.empty()) {
            EXPECT_EQ(back.Kind, TNumberingFormatKind::Date);
            EXPECT_EQ(back.PresetIndex, c.choice.PresetIndex);
        }
    }
    // Settings that their format shows whole come back as they were.
    for (const TDecodedNumberingFormat& choice :
         {Number(5, true, true, "No.", "番"), Number(9, true, false, "\"", "\"\""), Number(1, false, false, "", "円")}) {
        // These choices lose nothing: 5 and 9 digits are enough for a comma to show, and the
        // quotes in the second one must be undoubled to come back as one and two.
        const TNumberFormatParts back = DecodeNumberingFormat(NumberingPanelPattern(choice)).Number;
        EXPECT_EQ(back.Digits, choice.Number.Digits);
        EXPECT_EQ(back.Comma, choice.Number.Comma);
        EXPECT_EQ(back.ZeroFill, choice.Number.ZeroFill);
        EXPECT_EQ(back.Prefix, choice.Number.Prefix);
        EXPECT_EQ(back.Suffix, choice.Number.Suffix);
    }
    // An index can come back only if its format differs from that of the other presets, so this
    // loop also catches two presets with the same text.
    for (int i = 0; i < NumberingDateFormatCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DecodeNumberingFormat(NumberingPanelPattern(Preset(i))).PresetIndex, i);
    }
}

} // namespace
