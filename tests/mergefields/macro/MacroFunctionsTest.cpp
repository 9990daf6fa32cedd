// The seventeen functions at their edges, each row a macro and its whole outcome.

#include "FakeMacroBinding.h"
#include "MacroTestSupport.h"
#include "mergefields/macro/StrFilter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct TFunctionRow {
    const char* id;
    const char* macro;
    const char* expected;
};

// Without a binding the rows run with no data, which is enough for functions that work only on
// their input. The outcome is either the described lines or the error message, so one comparison
// covers both.
void RunRows(const std::vector<TFunctionRow>& rows, IMacroBinding* binding = nullptr)
{
    for (const TFunctionRow& row : rows)
        EXPECT_EQ(MacroOutcome(binding, {row.macro}), row.expected) << row.id << ": " << row.macro;
}

// The bytes of a one-line result, for outcomes that are no Shift-JIS text.
std::string ResultHex(const AnsiString& macro)
{
    // The macro goes to the evaluator as raw bytes. MacroOutcome would convert it from UTF-8
    // first, which a lone lead byte cannot pass through.
    TStrings result;
    EvaluateMacroWithBinding(nullptr, {macro}, result);
    // Any line count other than one gets a text that cannot be mistaken for hex digits.
    return result.size() == 1 ? ToHex(Bytes(result[0].begin(), result[0].end())) : "lines: " + DescribeLines(result);
}

TEST(MacroFunctions, CuttingCharacters)
{
    // LT takes a start and a count from the left. RT counts its start from the right end and goes
    // on leftwards, yet keeps the reading order: RT(2,3) on ABCDEF starts at E and gives CDE, and
    // RT(5,3) starts at B and finds only AB. The rows with 2147483647 would overflow a signed
    // 32-bit sum of start and count. Where nothing is left to cut, the result is one empty line,
    // not an empty list.
    RunRows({
        {"F1 start below 1", "LT(0,3)", R"([""])"},
        {"F1", "RT(0,3)", R"([""])"},
        {"F2 beyond the end", R"("abc" | LT(5,3))", R"([""])"},
        {"F3 characters, not bytes", R"("aあいう" | LT(2,3))", R"(["あいう"])"},
        {"F4", R"("1234567" | RT(1,4))", R"(["4567"])"},
        {"F4", R"("ABCDEF" | RT(2,3))", R"(["CDE"])"},
        {"F4 cut at the left end", R"("ABCDEF" | RT(5,3))", R"(["AB"])"},
        {"count below 1", R"("abc" | LT(1,-1))", R"([""])"},
        {"RT count below 1", R"("abc" | RT(1,0))", R"([""])"},
        {"RT start beyond the length", R"("abc" | RT(4,2))", R"([""])"},
        {"RT of double-byte characters", R"("あいうえ" | RT(2,2))", R"(["いう"])"},
        {"a huge count", R"("abc" | LT(2,2147483647))", R"(["bc"])"},
        {"RT without overflow", R"("abc" | RT(2147483647,2147483647))", R"([""])"},
        {"only the first line", R"("abc" & "def" | LT(1,1))", R"(["a"])"},
        {"F5 beyond the lines", R"("a" & "b" | EXT(3))", R"([""])"},
        {"F5 no lines", "EXT(1)", R"([""])"},
        {"EXT below 1", R"("a" | EXT(0))", R"([""])"},
        {"EXT negative", R"("a" | EXT(-1))", R"([""])"},
        {"F6", R"("a" & "b" & "c" | CAT())", R"(["abc"])"},
        {"CAT of no lines", "CAT()", R"([""])"},
    });
}

TEST(MacroFunctions, LoneLeadByteAtTheEndIsDropped)
{
    // 82 is a lead byte, but the closing quote 22 is no valid trail byte, so the literal still
    // ends there and holds 61 62 82.
    const AnsiString lone = "\"ab\x82\"";
    EXPECT_EQ(ResultHex(lone + " | LT(1,5)"), "61 62");
    EXPECT_EQ(ResultHex(lone + " | LT(4,1)"), "");
    EXPECT_EQ(ResultHex(lone + " | RT(1,1)"), "") << "counted as a character, then not copied";
    // The lone byte counts as the first character from the right, so the second and third are b
    // and a.
    EXPECT_EQ(ResultHex(lone + " | RT(2,2)"), "61 62");
    EXPECT_EQ(ResultHex(lone + " | XLD(\"a\")"), "62");
    EXPECT_EQ(ResultHex(lone + " | REP(\"a\",\"c\")"), "63 62");
    EXPECT_EQ(ResultHex(lone + " | ZEN()"), "82 81 82 82");
    EXPECT_EQ(ResultHex(lone + " | ZNUM(\"x\")"), "61 62 82") << "ZNUM walks like DbcsCopy and keeps it";
    // The b has no counterpart in the replacement text once the lone byte is dropped, so it
    // vanishes and only the c for a remains.
    EXPECT_EQ(ResultHex("\"ab\" | REP(\"ab\",\"c\x82\")"), "63") << "a lone lead in to has no character";
}

TEST(MacroFunctions, RemovingAndReplacingCharacters)
{
    // REP pairs the characters of its two texts by position, and the first match wins: with "aa"
    // and "bc" an a becomes b, so aab gives bbb. Characters are compared whole. The backslash 5C
    // is also the trail byte of 表, and removing it there would leave half a character. The F8 row
    // needs the delimiter M because its macro contains a bracket followed by a quote, which would
    // end a plain raw literal.
    RunRows({
        {"F7", R"("123-4567" | XLD("-"))", R"(["1234567"])"},
        {"F7 whole characters", R"("123-4567" | XLD("－"))", R"(["123-4567"])"},
        {"XLD of several", R"("a-b c" | XLD(" -"))", R"(["abc"])"},
        {"XLD on every line", R"("a-" & "-b" | XLD("-"))", R"(["a","b"])"},
        {"a trail byte is no character of its own", R"("表\" | XLD("\"))", R"(["表"])"},
        {"XLD of a double-byte character", R"("東京都" | XLD("京"))", R"(["東都"])"},
        {"F8", R"M("(03)1234" | REP("()", "--"))M", R"(["-03-1234"])"},
        {"F9 first occurrence decides", R"("aab" | REP("aa","bc"))", R"(["bbb"])"},
        {"REP between widths", R"("1-2" | REP("-", "ー"))", R"(["1ー2"])"},
        {"REP on every line", R"("ab" & "ba" | REP("a","x"))", R"(["xb","bx"])"},
        {"REP counts characters", R"("あ" | REP("あ","a"))", R"(["a"])"},
        {"REP with empty texts", R"("abc" | REP("",""))", R"(["abc"])"},
        {"F12 half-width kana with its mark", R"("ｶﾞA1" | ZEN())", R"(["ガＡ１"])"},
        {"ZEN keeps the line count", R"("a" & "" | ZEN())", R"(["ａ",""])"},
        {"ZEN keeps double-byte characters", R"("﨑ⅰ髙" | ZEN())", R"(["﨑ⅰ髙"])"},
    });
    // Taken alone, B1 is the half-width kana ｱ and 40 is @, and ZEN would widen either one. Both
    // bytes must stay unchanged because FA makes them trail bytes.
    EXPECT_EQ(ResultHex("\"\xFA\xB1\" | ZEN()"), "FA B1") << "﨑: lead bytes above 0xEF stay whole";
    EXPECT_EQ(ResultHex("\"\xFA\x40\" | ZEN()"), "FA 40");
}

TEST(MacroFunctions, PrefecturesAndKanjiDigits)
{
    // AAT takes off one prefecture name and only at the very start of a line: 大阪府大阪府 keeps its
    // second half, and a leading blank prevents the match. ZNUM turns digits of both widths into
    // kanji and puts its argument in place of a hyphen, so 1-2 with 丁目 gives 一丁目二. An empty
    // argument leaves the hyphen as it is.
    RunRows({
        {"F10", R"("東京都千代田区" | AAT())", R"(["千代田区"])"},
        {"F10 a leading blank", R"(" 東京都千代田区" | AAT())", R"([" 東京都千代田区"])"},
        {"the first prefecture", R"("北海道札幌市" | AAT())", R"(["札幌市"])"},
        {"the last prefecture", R"("沖縄県那覇市" | AAT())", R"(["那覇市"])"},
        {"four characters", R"("神奈川県横浜市" | AAT())", R"(["横浜市"])"},
        {"京都府 is not 東京都", R"("京都府京都市" | AAT())", R"(["京都市"])"},
        {"only one name", R"("大阪府大阪府" | AAT())", R"(["大阪府"])"},
        {"no suffix, no match", R"("東京千代田区" | AAT())", R"(["東京千代田区"])"},
        {"every line", R"("鹿児島県" & "x" | AAT())", R"(["","x"])"},
        {"F11 hyphens kept", R"("1-2" | ZNUM(""))", R"(["一-二"])"},
        {"F11 full width", R"("3－5" | ZNUM("の"))", R"(["三の五"])"},
        {"all digits", R"("0123456789" | ZNUM(""))", R"(["〇一二三四五六七八九"])"},
        {"full-width digits", R"("０９" | ZNUM(""))", R"(["〇九"])"},
        {"the four hyphens", R"("-ｰ－ー~" | ZNUM("x"))", R"(["xxxx~"])"},
        {"a longer replacement", R"("1-2" | ZNUM("丁目"))", R"(["一丁目二"])"},
        {"every line", R"("1" & "2" | ZNUM(""))", R"(["一","二"])"},
    });
}

TEST(MacroFunctions, FieldsAndPostalCodes)
{
    TFakeMacroBinding record = StandardRecord();
    // FLD uses the first line of its evaluated argument as the name, so a pipe or several lines
    // may stand inside the brackets. The lookup is by exact bytes, which is why y does not find Y.
    // The error starts with the number of the macro line.
    RunRows(
        {
            {"field lines", R"(FLD("X"))", R"(["x1","x2"])"},
            {"FLD ignores its input", R"("in" | FLD("a"))", R"(["v"])"},
            {"the name from a pipe", R"(FLD("Y" | LT(1,1)))", R"(["abcdef"])"},
            {"the name is the first line", R"(FLD("Y" & "X"))", R"(["abcdef"])"},
            {"a double-byte name", R"(FLD("姓") + "　" + FLD("名") + "　様")", R"(["山田　太郎　様"])"},
            {"missing field", R"(FLD("nope"))", "1行目: 「nope」というフィールドがないかデータがありません"},
            {"names with case", R"(FLD("y"))", "1行目: 「y」というフィールドがないかデータがありません"},
            {"unknown address", R"("q" | ZIP7("1"))", R"([""])"},
        },
        &record);
    // With no binding the result has no lines at all. This differs from the unknown address above,
    // where the binding answers with an empty text and one empty line comes out.
    RunRows({
        {"F18 nil binding", R"(ZIP7("1"))", "[]"},
        {"F18", R"(JPC("1"))", "[]"},
        {"F18", R"(FLD("x"))", "[]"},
    });
}

TEST(MacroFunctions, WizardMacrosOverARecord)
{
    TFakeMacroBinding record = StandardRecord();
    // The operator + joins texts and & starts a new line, so the two address fields give A1A2 or
    // two lines. FORMAT_ZIP7 cuts 1000005 into 100 from the left and 0005 from the right. MAKE_JAN
    // only joins its digits; 490000 and 12345 give eleven of them and no check digit is added.
    RunRows(
        {
            {"CONCAT_ADDRESS one line", R"(FLD("住所1")+FLD("住所2"))", R"(["A1A2"])"},
            {"CONCAT_ADDRESS lines", R"(FLD("住所1")&FLD("住所2"))", R"(["A1","A2"])"},
            {"FORMAT_ZIP7", R"("〒" + (FLD("〒") | LT(1,3)) + "-" + (FLD("〒") | RT(1,4)))", R"(["〒100-0005"])"},
            {"EXP_CHAR", R"(FLD( "Y" )|LT( 1 , 5 ))", R"(["abcde"])"},
            {"REPLACE_CHAR", R"(FLD("Y") | REP( "ab" , "--" ))", R"(["--cdef"])"},
            {"TO_ZEN_NUM", R"(FLD("〒") | ZNUM( "－"))", R"(["一〇〇〇〇〇五"])"},
            {"MAKE_JAN", R"("490000" + FLD("金額"))", R"(["49000012345"])"},
            {"format items", R"(( (FLD( "a" ))+(FLD( "x" )) ) & ( ("")+(FLD( "Y" ))))", R"(["vv","abcdef"])"},
            {"format items: a line break", R"( "" & (("")))", R"(["",""])"},
        },
        &record);
}

} // namespace
