/*
 * Checks how text from outside becomes Shift-JIS: from UTF-8, from a QString, from a named code
 * page and as typed by a person. Each conversion returns the text and tells whether characters
 * were changed; typed text lists the changed characters instead of giving a flag. The Unicode
 * routes are held to the same result for the same input, and one test walks the whole BMP against
 * the strict converter TryUtf8ToSjis. TTextChanges gathers such changes over many values into one
 * message.
 */
#include "platform/ForeignText.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct ForeignCase {
    const char* utf8;
    const char* sjisHex;
    // False while the character only takes an equal form, as 〜 does; true once it is replaced by a
    // near one or by the substitute.
    bool changed;
    const char* why;
};

// The last row traced: 住 is 8F 5A, 所 is 8F 8A, the minus sign 81 7C, the wave dash 81 60, and 한
// becomes 3F. Only 한 sets the changed flag; the two signs before it have equal forms.
const ForeignCase kUnicodeCases[] = {
    {"ABC", "41 42 43", false, "ASCII as it is"},
    {"東京都", "93 8C 8B 9E 93 73", false, "text with forms of its own"},
    {"1〜3", "31 81 60 33", false, "wave dash takes the full-width tilde's form"},
    {"1−2", "31 81 7C 32", false, "minus sign takes the full-width hyphen-minus"},
    {"a—b", "61 81 5C 62", false, "em dash takes the horizontal bar"},
    {"‖", "81 61", false, "double vertical line takes parallel-to"},
    {"¢£¬", "81 91 81 92 81 CA", false, "cent, pound and not signs take the full-width forms"},
    {"¥100", "5C 31 30 30", true, "yen sign takes the backslash's byte, as Windows' best fit does"},
    {"a\u00A0b", "61 20 62", true, "no-break space becomes a space"},
    {"café", "63 61 66 65", true, "an accented letter loses its accent"},
    {"Ä", "41", true, "capital with diaeresis"},
    {"한", "3F", true, "a character without any form becomes one substitute"},
    {"😀x", "3F 78", true, "a character beyond the BMP is one substitute, not two"},
    {"住所−〜한", "8F 5A 8F 8A 81 7C 81 60 3F", true, "forms and a substitute in one text"},
};

TEST(ForeignText, ConvertsUnicodeAsWindowsDoes)
{
    for (const auto& c : kUnicodeCases) {
        SCOPED_TRACE(c.why);
        const TSjisConversion fromUtf8 = ForeignUtf8ToSjis(c.utf8);
        EXPECT_EQ(ToHex(Bytes(fromUtf8.Text.begin(), fromUtf8.Text.end())), c.sjisHex);
        EXPECT_EQ(fromUtf8.Changed, c.changed);
        // The QString route must agree with the UTF-8 route byte for byte, so a change to one has
        // to be made to both.
        const TSjisConversion fromQString = ForeignTextToSjis(QString::fromUtf8(c.utf8));
        EXPECT_EQ(fromQString.Text, fromUtf8.Text);
        EXPECT_EQ(fromQString.Changed, c.changed);
    }
}

// Every character of the BMP that has a form of its own takes the strict converter's form, alone
// and among the others, and the rest take one byte marked as changed.
TEST(ForeignText, EveryCharacterTakesTheStrictFormWhereOneIs)
{
    // These two grow side by side, one character and its strict form at a time, so that the last
    // check can convert everything in one call.
    std::string all;
    std::string allForms;
    for (char32_t code = 0x80; code <= 0xFFFF; ++code) {
        // Surrogates are halves of a UTF-16 pair and no characters by themselves, so they have no
        // UTF-8 form to test.
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        const QByteArray utf8 = QString::fromUcs4(&code, 1).toUtf8();
        // The view points into utf8 and is good only for this turn of the loop.
        const std::string_view character(utf8.constData(), static_cast<size_t>(utf8.size()));
        const TSjisConversion converted = ForeignUtf8ToSjis(character);
        if (const std::optional<AnsiString> exact = TryUtf8ToSjis(character)) {
            ASSERT_EQ(converted.Text, *exact) << std::hex << static_cast<uint32_t>(code);
            ASSERT_FALSE(converted.Changed) << std::hex << static_cast<uint32_t>(code);
            all += character;
            allForms += *exact;
        } else {
            // Where the strict converter has nothing, an unchanged result must be an equal form of
            // two bytes, and a changed one a near form or substitute of one byte. In the first
            // table ¢ gives 81 91 unchanged and é gives 65 changed.
            ASSERT_EQ(converted.Text.size(), converted.Changed ? 1u : 2u) << std::hex << static_cast<uint32_t>(code);
        }
    }
    // Each character must convert among its neighbours just as it did alone, so the joined text
    // has to equal the joined forms.
    EXPECT_EQ(ForeignUtf8ToSjis(all).Text, allForms);
}

// A character as the user sees it of several characters, one of which has no form, is one
// substitute, from UTF-8, from a QString and typed alike; one that composes to a character
// takes that one's form.
TEST(ForeignText, ACharacterTheUserSeesIsOneSubstitute)
{
    // typedChanged holds one entry for each occurrence, which is why two equal flags are listed
    // twice. A flag is a pair of regional indicators, so four code points make two substitutes.
    // The e with its accent is composed to é first and then takes the near form e; handled apart,
    // the accent would leave a stray substitute.
    const struct {
        const char* utf8;
        const char* stored;
        bool changed;
        QStringList typedChanged;
        const char* why;
    } rows[] = {
        {"1\uFE0F\u20E3番", "?番", true, {QStringLiteral("1\uFE0F\u20E3")}, "a keycap"},
        {"\U0001F44D\U0001F3FD!", "?!", true, {QStringLiteral("\U0001F44D\U0001F3FD")}, "a skin-tone modifier"},
        {"\U0001F468\u200D\U0001F469\u200D\U0001F467", "?", true,
         {QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467")}, "a family joined by joiners"},
        {"\U0001F1EF\U0001F1F5\U0001F1EF\U0001F1F5", "??", true,
         {QStringLiteral("\U0001F1EF\U0001F1F5"), QStringLiteral("\U0001F1EF\U0001F1F5")}, "two flags"},
        {"\u25FE\uFE0F期間", "?期間", true, {QStringLiteral("\u25FE\uFE0F")}, "a variation selector"},
        {"祝\U0001F389", "祝?", true, {QStringLiteral("\U0001F389")}, "a plain emoji"},
        {"cafe\u0301", "cafe", true, {QStringLiteral("e\u0301")}, "a letter and a combining accent: the composed letter's near form"},
        {"か\u3099", "が", false, {}, "a kana and a combining voiced mark: the composed kana"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const TSjisConversion fromUtf8 = ForeignUtf8ToSjis(row.utf8);
        EXPECT_EQ(SjisToUtf8(fromUtf8.Text), row.stored);
        EXPECT_EQ(fromUtf8.Changed, row.changed);
        const TSjisConversion fromQString = ForeignTextToSjis(QString::fromUtf8(row.utf8));
        EXPECT_EQ(fromQString.Text, fromUtf8.Text);
        const TTypedSjis typed = TypedTextToModel(QString::fromUtf8(row.utf8));
        EXPECT_EQ(typed.Text, fromUtf8.Text);
        EXPECT_EQ(typed.Changed, row.typedChanged);
    }
}

TEST(ForeignText, MalformedUtf8BecomesSubstitute)
{
    // The byte 0xFF never occurs in UTF-8. It costs one substitute, and reading goes on with the
    // z.
    const TSjisConversion result = ForeignUtf8ToSjis("a\xFFz");
    EXPECT_EQ(result.Text, "a?z");
    EXPECT_TRUE(result.Changed);
}

struct CodePageCase {
    const char* codePage;
    const char* bytes;
    const char* utf8;
    bool changed;
    const char* why;
};

// Some literals are split, as in "\xA3" "5", because a hex escape takes in every hex digit that
// follows and would swallow the 5 or the a. In the CP1258 row the decoder keeps back the a in case
// a combining mark follows, so it has to be flushed at the end or the letter is lost.
const CodePageCase kCodePageCases[] = {
    {"CP1251", "\xCC\xEE\xF1\xEA\xE2\xE0", "Москва", false, "Cyrillic of CP1251 has CP932 forms"},
    {"CP866", "\x8C\xAE\xE1\xAA\xA2\xA0", "Москва", false, "Cyrillic of CP866 (DOS)"},
    {"CP1252", "\xA3" "5", "￡5", false, "pound sign of CP1252 takes the full-width form"},
    {"CP1252", "caf\xE9", "cafe", true, "an accented letter of CP1252 loses its accent"},
    {"CP437", "\x9C", "￡", false, "pound sign of the DOS code page"},
    {"EUC-JP-MS", "\xA4\xA2\xB0\xA1", "あ亜", false, "EUC-JP"},
    {"EUC-JP-MS", "a\xA4", "a?", true, "a cut EUC-JP character is one substitute"},
    {"CP1252", "plain", "plain", false, "ASCII is read as it is"},
    {"CP1258", "\xA3" "a", "￡a", false, "the last letter CP1258 holds back for a combining mark"},
};

TEST(ForeignText, ReadsEachCodePage)
{
    for (const auto& c : kCodePageCases) {
        SCOPED_TRACE(c.why);
        const TSjisConversion result = CodePageTextToSjis(c.bytes, c.codePage);
        EXPECT_EQ(SjisToUtf8(result.Text), c.utf8);
        EXPECT_EQ(result.Changed, c.changed);
    }
}

TEST(ForeignText, KnowsCodePagesIconvHas)
{
    EXPECT_TRUE(IsKnownCodePage("CP1252"));
    EXPECT_FALSE(IsKnownCodePage("NO-SUCH-CODE-PAGE"));
    // An unknown code page is an error for the caller to handle and not a text full of
    // substitutes.
    EXPECT_THROW(CodePageTextToSjis("\xE9", "NO-SUCH-CODE-PAGE"), EConvertError);
}

TEST(ForeignText, ChangesKeepTheFirstPlaceAndCountAll)
{
    TTextChanges changes;
    changes.Note(Sjis("住所"), 12);
    // Only the count moves on the second call; field and record stay at the first place noted, 住所
    // and 12, and the message names both.
    changes.Note(Sjis("氏名"), 30);
    EXPECT_EQ(changes.Count, 2);
    EXPECT_EQ(changes.FirstField, Sjis("住所"));
    EXPECT_EQ(changes.FirstRecord, 12);
    EXPECT_EQ(SjisToUtf8(changes.Message(Sjis("名簿"))),
              "「名簿」の2件の値に使用できない文字があったため、近い文字か「?」に置き換えて読み込みました。\r"
              "（最初は項目「住所」の12件目）");
}

} // namespace

// What a person types: never cut at a character without a form, each such character named.
struct TypedCase {
    // UTF-16 units, since a lone surrogate, as some rows have it, cannot be written in valid
    // UTF-8.
    const char16_t* typed;
    const char* stored;
    QStringList changed;
    const char* why;
};

TEST(ForeignText, TypedTextKeepsEveryCharacterAndNamesTheChangedOnes)
{
    // In the row with 김 and é, 김 becomes ? and é becomes e, the text after each is kept, and the
    // list names them in the order of the text. A lone surrogate cannot be shown, so it is listed
    // as U+FFFD. The é after 0xD8A4 is no low surrogate and therefore counts as a character of its
    // own.
    const TypedCase cases[] = {
        {u"案内\u301C2024 売上\u22122", "案内～2024 売上－2", {}, "equal forms change nothing"},
        {u"jos\u00E9", "jose", {QStringLiteral("é")}, "a near form"},
        {u"\uAE40\uCCA0\uC218", "???", {QStringLiteral("김"), QStringLiteral("철"), QStringLiteral("수")}, "no form"},
        {u"\uAE40 ﾃｽﾄ", "? ﾃｽﾄ", {QStringLiteral("김")}, "half-width kana after a lost character"},
        {u"祝\U0001F389会", "祝?会", {QStringLiteral("\U0001F389")}, "a surrogate pair is one character"},
        {u"ABC \uAE40 DEF \u00E9 GHI", "ABC ? DEF e GHI", {QStringLiteral("김"), QStringLiteral("é")}, "the rest kept"},
        {u"C:\u00A5data", "C:\\data", {QStringLiteral("¥")}, "the yen sign takes the backslash's byte"},
        // The units a box gave for a character pasted half (typed-lone-surrogate).
        {u"\xD8A4\u00E9", "?e", {QStringLiteral("\uFFFD"), QStringLiteral("é")}, "a lone surrogate is a changed character"},
        {u"a\xDC00", "a?", {QStringLiteral("\uFFFD")}, "a lone low surrogate too"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.why);
        const TTypedSjis typed = TypedTextToModel(QString::fromUtf16(c.typed));
        EXPECT_EQ(SjisToUtf8(typed.Text), c.stored);
        EXPECT_EQ(typed.Changed, c.changed);
    }
}
