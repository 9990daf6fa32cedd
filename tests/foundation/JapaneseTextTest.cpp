/*
 * Checks Shift-JIS text functions, working on raw bytes: finding character boundaries, counting,
 * searching, trimming and splitting by character, and converting between half and full width. The
 * recurring hazard is that the second byte of a double-byte character can equal an ASCII character
 * or a lead byte, so a plain byte search gives wrong hits. Most cases sit in tables whose last
 * column says why the row exists, and that text is printed on failure. The later tests walk whole
 * code ranges against Unicode or listed mappings.
 */
#include "foundation/JapaneseText.h"
#include "platform/Exceptions.h"
#include "support/TestSupport.h"

#include <QString>
#include <QStringList>
#include <map>
#include <gtest/gtest.h>

namespace {

// Results are compared as hex because a failure may involve half a character, which would not
// print readably.
std::string Hex(const AnsiString& s)
{
    return ToHex(Bytes(s.begin(), s.end()));
}

// Shift-JIS text from a UTF-8 literal: the readable form of the table rows.
AnsiString S(const char* utf8)
{
    return Sjis(utf8);
}

TEST(JapaneseText, IsTrailByteTable)
{
    struct Row {
        const char* text;
        int n;
        bool trail;
        const char* why;
    };
    // Positions are byte positions counted from 1. What decides is the run of lead-byte values
    // just before the position: an odd run makes the byte a trail byte, an even run does not. For
    // 0x88 0x81 0x40 at position 3 the run is two, so 0x40 is a character of its own; at position
    // 2 it is one, so 0x81 is a trail byte.
    const Row rows[] = {
        {"\x95\x5C", 1, false, "the first byte is never a trail byte"},
        {"\x95\x5C", 2, true, "0x5C after a lead byte is the trail of 表"},
        {"a\x82\xA0", 3, true, "one lead byte before"},
        {"\x88\x81\x40", 3, false, "two lead-byte values before: 0x81 is the trail of 0x88 0x81"},
        {"\x88\x81\x40", 2, true, "0x81 is a lead value but follows the lead 0x88"},
        {"ab", 2, false, "plain ASCII"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(IsTrailByte(r.text, r.n), r.trail);
    }
}

TEST(JapaneseText, IsTrailByteOutOfRangeRaises)
{
    // For a text of two bytes the valid positions are 1 and 2; these values lie just below, just
    // above and below zero.
    for (int n : {0, 3, -1}) {
        try {
            IsTrailByte("ab", n);
            FAIL() << n;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Illegal Index");
        }
    }
    // An empty text has no valid position, so even 1 raises.
    EXPECT_THROW(IsTrailByte("", 1), Exception);
}

TEST(JapaneseText, LengthCopyAndPos)
{
    const AnsiString text = S("aあb");
    // The text is four bytes long but three characters; DbcsCopy takes both its start and its
    // count in characters.
    EXPECT_EQ(DbcsLength(text), 3);
    EXPECT_EQ(DbcsCopy(text, 2, 1), S("あ"));
    // A count that runs past the end is cut to what is there.
    EXPECT_EQ(DbcsCopy(text, 2, 5), S("あb"));
    EXPECT_EQ(DbcsCopy(text, 4, 1), "") << "index beyond the end";
    EXPECT_EQ(DbcsCopy(text, 1, 0), "");
    EXPECT_EQ(DbcsLength("a\x82"), 2) << "a lead byte ending the text counts as one";
    EXPECT_EQ(DbcsCopy("a\x82", 2, 1), "\x82");

    struct Row {
        AnsiString sub, text;
        int pos;
        const char* why;
    };
    // The result is a character position from 1, with 0 for no match. In the last row the bytes
    // 0x82 0xA0 do occur at byte 2, but that byte is the second half of 0x82 0x82, so the hit does
    // not count.
    const Row rows[] = {
        {"\\", S("表"), 0, "the trail byte 0x5C is never a match start"},
        {"\\", S("表\\"), 2, "a real backslash after it is character 2"},
        {S("い"), S("あいう"), 2, "positions count characters, not bytes"},
        {"b", S("aあb"), 3, ""},
        {"", "abc", 0, "empty sub"},
        {"a", "", 0, "empty text"},
        {"abcd", "abc", 0, "sub longer than text"},
        {"\x82\xA0", "\x82\x82\xA0", 0, "would start on the trail of 0x82 0x82"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(DbcsPos(r.sub, r.text), r.pos);
    }
}

TEST(JapaneseText, TrimTable)
{
    struct Row {
        AnsiString in, out;
        const char* why;
    };
    // The full-width space is 0x81 0x40. Trimming from the right therefore has to know whether a
    // final 0x81 0x40 is one character: in the third row 0x81 belongs to 0x88, and cutting there
    // would destroy a kanji.
    const Row rows[] = {
        {S(" 　a b　 　"), "a b", "half- and full-width spaces at both ends"},
        {S("　　"), "", "only blanks"},
        {"\x88\x81\x40", "\x88\x81\x40", "0x81 0x40 at the end is the trail 0x81 and an at sign"},
        {S("漢　"), S("漢"), "a real full-width space after a kanji"},
        {"a\x81", "a\x81", "a lone lead byte at the end stays"},
        {"", "", "empty"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(Hex(TrimBlanks(r.in)), Hex(r.out));
    }
    AnsiString left = S("　 x ");
    // The one-sided forms change their argument in place and leave blanks on the other side alone.
    TrimLeftBlanks(left);
    EXPECT_EQ(left, "x ");
    AnsiString right = S(" x　");
    TrimRightBlanks(right);
    EXPECT_EQ(right, " x");
}

TEST(JapaneseText, FieldsTable)
{
    EXPECT_EQ(CountFields("a, b ,c", ","), 3);
    // The count is one more than the number of delimiters, so an empty text still has one field.
    EXPECT_EQ(CountFields("", ","), 1);
    // The second byte of 表 is 0x5C, so counting bytes would find two backslashes and report 3.
    EXPECT_EQ(CountFields(S("表\\a"), "\\"), 2) << "only the real backslash splits";
    struct Row {
        AnsiString text, delimiters;
        int n;
        AnsiString field;
        const char* why;
    };
    // Fields are numbered from 1 and come back trimmed. The delimiters form a set of characters,
    // not one separator string. A field past the end and an empty last field both give an empty
    // result; CountFields tells them apart.
    const Row rows[] = {
        {"a, b ,c", ",", 2, "b", "trimmed middle field"},
        {"a, b ,c", ",", 3, "c", "last field after the walk"},
        {"a, b ,c", ",", 4, "", "no field 4"},
        {"a, b ,c", ",", 1, "a", ""},
        {"a;b,c", ",;", 3, "c", "any delimiter character splits"},
        {S("表x"), "\\", 1, S("表x"), "the trail 0x5C does not split"},
        {S("１、２"), S("、"), 2, S("２"), "double-byte delimiter"},
        {"a,,", ",", 3, "", "empty last field"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(ExtractField(r.text, r.delimiters, r.n), r.field);
    }
}

TEST(JapaneseText, ReplaceCharacter)
{
    EXPECT_EQ(ReplaceCharacter(S("表\\a\\"), "\\", "/"), S("表/a/"));
    // The replacement may differ in length: two double-byte characters become single bytes, so six
    // bytes shrink to four.
    EXPECT_EQ(ReplaceCharacter(S("あいあ"), S("あ"), "x"), S("xいx"));
}

TEST(JapaneseText, ByteClasses)
{
    EXPECT_TRUE(IsSJISLeadByte(0xFC));
    // The narrow test stops at 0xEF, whereas the full one also accepts 0xF0 to 0xFC.
    EXPECT_FALSE(IsSJISLeadByteNarrow(0xF0));
    EXPECT_TRUE(IsSJISLeadByteNarrow(0xEF));
    EXPECT_FALSE(IsSJISLeadByte(0xA0));
    EXPECT_TRUE(IsDigitChar('9'));
    // The bracket is the code right after Z, so this catches an upper bound that is one too high.
    EXPECT_FALSE(IsAlphaChar('['));
    EXPECT_TRUE(IsAlphaChar('z'));
    EXPECT_EQ(SJISCharCount(S("aあb")), 3);
    EXPECT_EQ(SJISCharCount("ab\x82"), 3);
}

TEST(JapaneseText, ConversionEdgeCases)
{
    struct Row {
        // A function pointer per row lets the three conversions share one table.
        AnsiString (*fn)(const AnsiString&);
        AnsiString in, out;
        const char* why;
    };
    // The conversions differ on voiced marks. For ｳﾞ, ToFullWidth gives ウ and a separate mark,
    // while NormalizeWidthAndCase gives ヴ. A mark that fits no voiced form is kept by the first
    // and dropped by the second when it follows a kana.
    const Row rows[] = {
        {ToFullWidth, S("ｶﾞ1"), S("ガ１"), "voiced mark joins the kana"},
        {ToFullWidth, S("ﾊﾟﾋﾞ"), S("パビ"), "semi-voiced and voiced"},
        {ToFullWidth, S("ｳﾞ"), S("ウ゛"), "ｳ has no voiced form here"},
        {ToFullWidth, S("ｱﾟ"), S("ア゜"), "no semi-voiced form: the mark stands alone"},
        {ToFullWidth, S("a ~\\"), S("ａ　～￥"), "ASCII table entries"},
        {ToFullWidth, S("﨑ｱ"), S("﨑ア"), "lead bytes 0xF0..0xFC keep their trail byte"},
        {ToFullWidth, "a\x82", S("ａ"), "a lone lead byte at the end is dropped"},
        {ToHalfWidth, S("ガ１×"), S("ｶﾞ1*"), "table C entries, × gives the asterisk"},
        {ToHalfWidth, S("＊"), S("＊"), "＊ keeps its width"},
        {ToHalfWidth, S("ヴがぱゎヶ漢"), S("ｳﾞｶﾞﾊﾟﾜｹ漢"), "kana specials; kanji unchanged"},
        {ToHalfWidth, "a\x83", "a", "lone lead byte dropped"},
        {NormalizeWidthAndCase, S("ａＢｃ１２"), "ABC12", "width and case"},
        {NormalizeWidthAndCase, S("ｶﾞ"), S("ガ"), ""},
        {NormalizeWidthAndCase, S("ｳﾞ"), S("ヴ"), "ヴ exists in the comparison form"},
        {NormalizeWidthAndCase, S("ｱﾞ"), S("ア"), "mark consumed without a voiced form"},
        {NormalizeWidthAndCase, S("ﾞｱ"), S("ﾞア"), "a lone mark stays half-width"},
        {NormalizeWidthAndCase, S("＞〓"), ">=", "table D"},
        {NormalizeWidthAndCase, "abc", "ABC", ""},
        {NormalizeWidthAndCase, "", "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(Hex(r.fn(r.in)), Hex(r.out));
    }
}

TEST(JapaneseText, ToFullWidthKeepsCharactersWithHighLeadBytes)
{
    // 0xF0..0xFC are lead bytes too: 﨑 must not become two half-width kana.
    EXPECT_EQ(Hex(ToFullWidth("\xFA\xB1\xB1")), "FA B1 83 41");
    // 0x4B on its own is the letter K, which would be widened if 0xFC were not taken as a lead
    // byte.
    EXPECT_EQ(Hex(ToFullWidth("\xFC\x4B")), "FC 4B");
}

// Table A against the Unicode full-width forms U+FF01..U+FF5E (and the exceptions the
// table makes for quotes, backslash and tilde).
TEST(JapaneseText, AsciiToFullWidthCoversTableA)
{
    for (int c = 0x20; c <= 0x7E; ++c) {
        QString expected;
        switch (c) {
        case 0x20: expected = QString::fromUtf8("　"); break;
        case 0x22: expected = QString::fromUtf8("”"); break;
        case 0x27: expected = QString::fromUtf8("’"); break;
        case 0x5C: expected = QString::fromUtf8("￥"); break;
        case 0x60: expected = QString::fromUtf8("‘"); break;
        case 0x7E: expected = QString::fromUtf8("～"); break;
        // Full-width forms run parallel to ASCII: A is 0x41, giving 0xFF00 + 0x21 = U+FF21.
        default: expected = QChar(0xFF00 + c - 0x20);
        }
        EXPECT_EQ(SjisToQString(AsciiToFullWidth(static_cast<unsigned char>(c))), expected) << std::hex << c;
    }
    // A control character lies outside the table and comes back unchanged.
    EXPECT_EQ(AsciiToFullWidth(0x09), "\x09");
}

// Table B: every half-width kana against its Unicode compatibility form.
TEST(JapaneseText, HalfKanaCoversTableB)
{
    for (int b = 0xA1; b <= 0xDF; ++b) {
        const AnsiString one(1, static_cast<char>(b));
        int count = 0;
        // Compatibility normalisation supplies the expected full-width kana. It turns the two
        // sound marks into combining characters, while the table holds the free-standing ones, so
        // both are overridden below.
        QString expected = SjisToQString(one).normalized(QString::NormalizationForm_KC);
        if (b == 0xDE)
            expected = QString::fromUtf8("゛");
        if (b == 0xDF)
            expected = QString::fromUtf8("゜");
        EXPECT_EQ(SjisToQString(HalfKanaToFullWidth(one, count)), expected) << std::hex << b;
        EXPECT_EQ(count, 1);
    }
    int count = 0;
    EXPECT_EQ(HalfKanaToFullWidth("\xCA\xDF", count), S("パ"));
    // The count reports how many bytes were used: 2 when a mark joins its kana, 1 otherwise, so a
    // caller knows how far to advance.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(HalfKanaToFullWidth("\x41", count), "A");
    EXPECT_EQ(count, 1);
}

// Table C: every entry of lead 0x81 as listed, and every kana of leads 0x82/0x83 going back
// to the same full-width character through ToFullWidth.
TEST(JapaneseText, ToHalfWidthCoversTableC)
{
    // Pairs of a double-byte code and the single byte it becomes, both in hex.
    const char* const lead81 =
        "8140 20,8141 A4,8142 A1,8143 2C,8144 2E,8145 A5,8146 3A,8147 3B,8148 3F,8149 21,814A DE,"
        "814B DF,814D 60,814F 5E,8151 5F,815B B0,815E 2F,8162 7C,8166 27,8168 22,8169 28,816A 29,"
        "816D 5B,816E 5D,816F 7B,8170 7D,8175 A2,8176 A3,817B 2B,817C 2D,817E 2A,8181 3D,8183 3C,"
        "8184 3E,818D 7E,818F 5C,8190 24,8193 25,8194 23,8195 26,8197 40";
    std::map<int, int> listed;
    for (const QString& e : QString(lead81).split(',')) {
        const QStringList p = e.split(' ');
        listed[p[0].toInt(nullptr, 16)] = p[1].toInt(nullptr, 16);
    }
    // A code listed twice would collapse into one map entry, and this count would reveal it.
    ASSERT_EQ(listed.size(), 41u);
    for (int code = 0x8140; code <= 0x8197; ++code) {
        const AnsiString full{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const auto it = listed.find(code);
        // Codes in the range that are not listed must come back unchanged, so the scan also
        // catches conversions that should not happen.
        const AnsiString expected = it == listed.end() ? full : AnsiString(1, static_cast<char>(it->second));
        EXPECT_EQ(Hex(ToHalfWidth(full)), Hex(expected)) << std::hex << code;
    }
    // Kana: ToFullWidth of the half form gives the katakana again (voiced kana through the
    // mark, except ヴ, which ToFullWidth leaves as ウ゛).
    const QString special = QString::fromUtf8("ヮヰヱヴヵヶ");
    for (char16_t u = u'ァ'; u <= u'ヶ'; ++u) {
        const AnsiString kata = QStringToSjis(QString(QChar(u)));
        const AnsiString half = ToHalfWidth(kata);
        // Asserts that a half-width form was produced; an unconverted kana would also pass the
        // round trip below.
        ASSERT_NE(half, kata) << std::hex << int(u);
        // Hiragana lies 0x60 below katakana in Unicode: ガ U+30AC gives が U+304C. The comparison
        // stops at ン.
        const AnsiString hira = (u <= u'ン') ? QStringToSjis(QString(QChar(u - 0x60))) : AnsiString();
        if (!hira.empty()) {
            EXPECT_EQ(Hex(ToHalfWidth(hira)), Hex(half)) << "hiragana of " << std::hex << int(u);
        }
        if (!special.contains(QChar(u))) {
            EXPECT_EQ(Hex(ToFullWidth(half)), Hex(kata)) << std::hex << int(u);
        }
    }
    EXPECT_EQ(ToHalfWidth(S("ヮヰヱヵヶゐゑゎ")), S("ﾜｲｴｶｹｲｴﾜ"));
    EXPECT_EQ(ToHalfWidth(S("０９ＡＺａｚ")), "09AZaz");
}

// Table D as listed.
TEST(JapaneseText, NormalizeCoversTableD)
{
    // Not the same as table C: ＊ (0x8196) becomes an asterisk here, while ToHalfWidth keeps it.
    const char* const table =
        "8140 20,8143 2C,8144 2E,8146 3A,8147 3B,8148 3F,8149 21,814F 5E,815E 2F,8160 7E,8162 7C,"
        "8165 27,8166 27,8167 22,8168 22,8169 28,816A 29,816D 5B,816E 5D,816F 7B,8170 7D,817B 2B,"
        "817C 2D,8181 3D,8183 3C,8184 3E,818C 27,818D 22,818F 5C,8190 24,8193 25,8194 23,8195 26,"
        "8196 2A,8197 40,81AC 3D";
    int rows = 0;
    for (const QString& e : QString(table).split(',')) {
        const QStringList p = e.split(' ');
        const int code = p[0].toInt(nullptr, 16);
        const AnsiString full{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        EXPECT_EQ(Hex(NormalizeWidthAndCase(full)), Hex(AnsiString(1, static_cast<char>(p[1].toInt(nullptr, 16)))))
            << p[0].toStdString();
        ++rows;
    }
    // Confirms that the whole list was split and checked, since a loop over too few entries would
    // pass unnoticed.
    EXPECT_EQ(rows, 36);
    // ToHalfWidth does convert 、 (0x8141, to 0xA4), so this also keeps the two tables apart.
    EXPECT_EQ(NormalizeWidthAndCase(S("、＼")), S("、＼")) << "not in table D";
}

} // namespace
