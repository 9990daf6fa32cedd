/*
 * Checks the conversions between UTF-8, QString and Shift-JIS text, whose rule is that whatever
 * converts comes back unchanged and the rest is refused. One table of good texts feeds both the
 * strict functions, which raise EConvertError, and the Try functions, which answer nullopt, so
 * that the two families cannot drift apart. Further tests cover lead bytes, comparison without
 * case, exception messages and the yen sign, where a byte has to be read as part of its character
 * and not on its own.
 */
#include "platform/AnsiString.h"
#include "platform/CurrencyText.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The expected bytes are written as hex separated by spaces, the form ToHex returns.
struct ConversionCase {
    const char* utf8;
    const char* sjisHex;
    const char* why;
};

// Every row has to survive the round trip, because two tests use the table. Add texts that are
// refused to the lists in those tests instead.
const ConversionCase kConversions[] = {
    {"", "", "empty text"},
    {"ABC", "41 42 43", "ASCII is unchanged"},
    {"ラベル", "83 89 83 78 83 8B", "full-width katakana"},
    {"ﾊﾞｯｸ", "CA DE AF B8", "half-width katakana are single bytes"},
    {"﨑", "FA B1", "IBM extension kanji with lead byte 0xFA"},
    {"ペルマロ３", "83 79 83 8B 83 7D 83 8D 82 52", "the program's name"},
    {"～", "81 60", "full-width tilde, the CP932 mapping of 0x8160"},
    {"\\", "5C", "backslash stays 0x5C"},
};

// Checks both directions for both string types, and the bytes themselves: two functions with the
// same mistake would still undo each other.
TEST(AnsiString, ConvertsBothWaysLosslessly)
{
    for (const auto& c : kConversions) {
        SCOPED_TRACE(c.why);
        const AnsiString sjis = Utf8ToSjis(c.utf8);
        EXPECT_EQ(ToHex(Bytes(sjis.begin(), sjis.end())), c.sjisHex);
        EXPECT_EQ(SjisToUtf8(sjis), c.utf8);
        EXPECT_EQ(SjisToQString(sjis), QString::fromUtf8(c.utf8));
        EXPECT_EQ(QStringToSjis(QString::fromUtf8(c.utf8)), sjis);
    }
}

TEST(AnsiString, RefusesCharactersWithoutShiftJisForm)
{
    // Never a silent "?": a path or name changed that way would name another file.
    for (const char* text : {"a😀b", "é", "한국어", "ȧ"}) {
        SCOPED_TRACE(text);
        // The strict conversion and the yes-or-no question must agree, so a caller can ask first
        // and then convert without an exception.
        EXPECT_THROW(Utf8ToSjis(text), EConvertError);
        EXPECT_FALSE(IsSjisRepresentable(QString::fromUtf8(text)));
    }
    // Guards against an answer that is false for everything.
    EXPECT_TRUE(IsSjisRepresentable(QStringLiteral("用紙")));
}

// These characters do have a Shift-JIS byte form, but it decodes to a different character. They
// are refused since the text read back would not be the text written.
TEST(AnsiString, RefusesCharactersThatWouldComeBackAsOthers)
{
    struct Row {
        const char* utf8;
        const char* why;
    } rows[] = {
        {"C:¥data", "yen sign U+00A5: 0x5C, which reads back as a backslash"},
        {"a‾b", "overline U+203E: 0x7E, which reads back as a tilde"},
        {"ラベル—見本", "em dash U+2014: 0x815C, which reads back as the horizontal bar U+2015"},
        {"1〜2", "wave dash U+301C: 0x8160, which reads back as the full-width tilde"},
        {"x\xF3\xA0\x80\x81y", "tag character U+E0001: vanishes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(MessageOf([&] { Utf8ToSjis(row.utf8); }), "text has no Shift-JIS form");
        EXPECT_FALSE(IsSjisRepresentable(QString::fromUtf8(row.utf8)));
    }
    EXPECT_EQ(SjisToUtf8(Utf8ToSjis("―～")), "―～") << "their own forms still convert";
}

// The replacement runs before the strict conversion, which would refuse these characters. The wave
// dash in "1〜2" becomes the full-width tilde, stored as 0x8160, while text without look-alikes
// passes unchanged.
TEST(AnsiString, TypedTextTakesTheCp932FormsOfLookAlikes)
{
    struct Row {
        const char* typed;
        const char* stored;
    } rows[] = {
        {"1〜2", "1～2"}, {"3−1", "3－1"}, {"A—B", "A―B"}, {"a‖b", "a∥b"},
        {"¢£¬", "￠￡￢"}, {"ラベル", "ラベル"}, {"", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(SjisToUtf8(QStringToSjis(ToCp932Forms(QString::fromUtf8(row.typed)))), row.stored);
    }
}

// The strict conversions and the ones that answer nullopt give the same text for every input
// the strict ones take, and nullopt exactly where those raise.
TEST(AnsiString, TryConversionsAnswerAsTheStrictOnesWithoutRaising)
{
    std::vector<std::string> texts;
    for (const auto& c : kConversions)
        texts.push_back(c.utf8);
    for (const char* refused : {"a😀b", "é", "한국어", "ȧ", "C:¥data", "a‾b", "ラベル—見本", "1〜2", "x\xF3\xA0\x80\x81y", "\xFF"})
        texts.push_back(refused);
    for (const std::string& utf8 : texts) {
        SCOPED_TRACE(utf8);
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        // Stays empty when the strict conversion raises, so one comparison covers both outcomes:
        // the same text, or nullopt for a refusal.
        std::optional<AnsiString> strict;
        try {
            strict = Utf8ToSjis(utf8);
        } catch (const EConvertError&) {
        }
        EXPECT_EQ(TryUtf8ToSjis(utf8), strict);
        if (utf8 != "\xFF") // QString reads the stray byte as U+FFFD
            EXPECT_EQ(TryQStringToSjis(text), strict);
        if (strict)
            EXPECT_EQ(TrySjisToUtf8(*strict), SjisToUtf8(*strict));
    }
    for (const char* hex : {"82", "81 20", "FF", "85 40 82"}) {
        const Bytes b = HexBytes(hex);
        EXPECT_EQ(TrySjisToUtf8(std::string(b.begin(), b.end())), std::nullopt) << hex;
    }
}

TEST(AnsiString, RefusesInvalidShiftJisBytes)
{
    // "82" is a lead byte with nothing after it, "81 20" has a second byte below the range for
    // trail bytes, and "85 40 82" ends in a lone lead byte.
    for (const char* hex : {"82", "81 20", "FF", "85 40 82"}) {
        SCOPED_TRACE(hex);
        const Bytes b = HexBytes(hex);
        EXPECT_THROW(SjisToUtf8(std::string(b.begin(), b.end())), EConvertError);
    }
}

// Both ends of the two ranges, 0x81 to 0x9F and 0xE0 to 0xFC, and their outer neighbours. The
// half-width katakana lie between the ranges and are single bytes.
TEST(AnsiString, LeadBytes)
{
    EXPECT_TRUE(IsSjisLeadByte(0x81));
    EXPECT_TRUE(IsSjisLeadByte(0x9F));
    EXPECT_TRUE(IsSjisLeadByte(0xE0));
    EXPECT_TRUE(IsSjisLeadByte(0xFC));
    EXPECT_FALSE(IsSjisLeadByte(0x80));
    EXPECT_FALSE(IsSjisLeadByte(0xA0));
    EXPECT_FALSE(IsSjisLeadByte(0xDF));
    EXPECT_FALSE(IsSjisLeadByte(0xFD));
    EXPECT_FALSE(IsSjisLeadByte('A'));
}

TEST(AnsiString, SameTextIgnoringCaseComparesWholeCharactersAndAnEndingLeadByte)
{
    // Three bytes of 氏名 are 氏 and the lead byte of 名. As 命 begins with the same lead byte, the two
    // cut names are equal although the whole ones differ. A lone lead byte is compared as it is,
    // so 0x82 and 0x83 differ.
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {"Name", "nAME", true},
        {Sjis("氏名"), Sjis("氏名"), true},
        {Sjis("氏名"), Sjis("氏命"), false},
        // A name cut after the lead byte of its last character.
        {Sjis("氏名").substr(0, 3), Sjis("氏名").substr(0, 3), true},
        {Sjis("氏名").substr(0, 3), Sjis("氏命").substr(0, 3), true},
        {"A\x82", "a\x83", false},
        // A trail byte is no letter: 0x61 after a lead byte never matches 0x41.
        {"\x82\x61", "\x82\x41", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameTextIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(Exception, KeepsShiftJisMessageAndShowsUtf8)
{
    // The message is held in Shift-JIS, while what() gives UTF-8, the form that loggers and the
    // test output expect.
    const Exception e(Sjis("データファイルが不正です"));
    EXPECT_EQ(e.Message(), Sjis("データファイルが不正です"));
    EXPECT_STREQ(e.what(), "データファイルが不正です");
    EXPECT_EQ(e.MessageText(), QStringLiteral("データファイルが不正です"));
}

} // namespace

TEST(AnsiString, ANumberTextShowsItsBackslashByteAsTheYenSign)
{
    // 0x5C alone is the yen sign; as the trail byte of 表 or ソ it is part of that character.
    const AnsiString money = "\\1,234 " + Sjis("表ソ") + " \\";
    // 表 is 95 5C and ソ is 83 5C, so replacing every 0x5C byte would break both. Only the first and
    // the last backslash stand alone and become U+00A5.
    EXPECT_EQ(NumberTextToDisplayText(money), QStringLiteral("\u00A51,234 表ソ \u00A5"));
    EXPECT_EQ(SjisToDisplayText(money), QStringLiteral("\\1,234 表ソ \\")) << "other texts keep the backslash";
}
