// The macro language: operators, literals, numbers, calls and every syntax error with the
// line it is reported on. Functions are covered row by row in MacroFunctionsTest.cpp.

#include "FakeMacroBinding.h"
#include "MacroTestSupport.h"
#include "mergedata/PutinInfo.h"
#include "mergefields/macro/StrFilter.h"

#include <gtest/gtest.h>

namespace {

// Selects what FLD reads. Under Nil a field gives no lines and no error, while under Record a
// field that the record lacks raises one.
enum class TBinding { Nil, Record };

// One macro and its outcome, which is either the list of result lines or the error text with its
// line number. The macro is kept as separate lines because that number counts these entries.
struct TMacroRow {
    const char* id;
    TBinding binding;
    std::vector<std::string> macro; // one entry per macro line
    const char* expected;
};

// Runs each row independently and goes on after a failure, naming the row by its id alone.
void RunFilterRows(const std::vector<TMacroRow>& rows)
{
    for (const TMacroRow& row : rows) {
        // Each row gets a new record, so conversion calls noted during one row cannot show up in
        // the next. It is declared outside the condition because the binding pointer must stay
        // valid through the evaluation.
        TFakeMacroBinding record = StandardRecord();
        IMacroBinding* binding = row.binding == TBinding::Record ? &record : nullptr;
        EXPECT_EQ(MacroOutcome(binding, row.macro), row.expected) << row.id;
    }
}

constexpr TBinding Nil = TBinding::Nil;
constexpr TBinding Rec = TBinding::Record;

// Values are lists of lines, and a stage after a pipe receives the whole list of the stage before.
// The first stage has an empty text as its input, which is why LT(1,3) alone gives one empty line.
TEST(StrFilter, ValuesAndOperators)
{
    // The + operator joins the first lines only and keeps the others. In M5 "a" & "b" gives two
    // lines, and + "c" then changes only the first, giving ac and b. A side without lines adds
    // nothing, so M20 leaves y alone. Integers wrap in 32 bits: 2147483648 is 2^31 and turns
    // negative, and 4294967297 is 2^32 + 1 and becomes 1. In M37 the argument EXT(2) reads the
    // same two lines as XLD and yields b, so the line b comes out empty.
    RunFilterRows({
        {"M1 + joins one line", Nil, {R"("A" + "B")"}, R"(["AB"])"},
        {"M2 & appends", Nil, {R"("A" & "B")"}, R"(["A","B"])"},
        {"M3 only the first line gets the text", Rec, {R"(FLD("X") + "!")"}, R"(["x1!","x2"])"},
        {"M4 extra lines of the term are kept", Rec, {R"("!" + FLD("X"))"}, R"(["!x1","x2"])"},
        {"M5 left to right, equal precedence", Nil, {R"("a" & "b" + "c")"}, R"(["ac","b"])"},
        {"M6 a pipe cuts the field", Rec, {R"(FLD("Y") | LT(1,3))"}, R"(["abc"])"},
        {"M7 a call on the empty input", Nil, {"LT(1,3)"}, R"([""])"},
        {"M8 a parenthesis gets the term's input", Nil, {R"(("abc" | LT(2,1)) + "-")"}, R"(["b-"])"},
        {"M10 a trailing comma is skipped", Rec, {R"(FLD("a",))"}, R"(["v"])"},
        {"M12 names without case", Rec, {R"(fld("x") & Fld("x"))"}, R"(["v","v"])"},
        {"M14 leading zeros go", Nil, {"007"}, R"(["7"])"},
        {"M14 minus zero", Nil, {"-0"}, R"(["0"])"},
        {"M20 a nil binding gives no lines", Nil, {R"(FLD("x") + "y")"}, R"(["y"])"},
        {"M33 a doubled quote", Nil, {R"("say ""hi""")"}, R"(["say "hi""])"},
        {"M34 digits wrap in 32 bits", Nil, {"2147483648"}, R"(["-2147483648"])"},
        {"M34 modulo 2^32", Nil, {"4294967297"}, R"(["1"])"},
        {"M35 the next stage reads all lines", Nil, {R"("a" & "b" | CAT())"}, R"(["ab"])"},
        {"M36", Nil, {R"("a" & "b" | EXT(2))"}, R"(["b"])"},
        {"M37 an argument reads the function's input", Nil, {R"("a" & "b" | XLD(EXT(2)))"}, R"(["a",""])"},
        {"M41 a blank before the parenthesis", Nil, {R"(FLD ("x"))"}, "[]"},
        {"an empty literal is one empty line", Nil, {R"("")"}, R"([""])"},
        {"no lines + no lines", Nil, {R"(FLD("x") + FLD("x"))"}, "[]"},
        {"blanks and line feeds between items", Nil, {"\t\"a\"", "  +", "\"b\"  "}, R"(["ab"])"},
        {"a backslash is one byte", Nil, {R"("\")"}, R"(["\"])"},
        {"the whole pipe inside an argument", Nil, {R"("x" | XLD("abc" | LT(2,1)))"}, R"(["x"])"},
        {"minus a large number", Nil, {"-2147483648"}, R"(["-2147483648"])"},
        {"a field of many lines through three stages", Rec, {R"(FLD("X") | CAT() | LT(2,2))"}, R"(["1x"])"},
        {"a carriage return is not a blank", Nil, {"\"a\"\r"}, "1行目: 項目が連続しています"},
    });
}

TEST(StrFilter, SyntaxErrorsWithTheirLines)
{
    // The message depends on where reading stops, not on the character found there. A dangling &
    // is therefore reported with the text for +, and a macro that begins with a closing
    // parenthesis or a comma gets the text for a missing item after a pipe. An empty parenthesis
    // and one holding a blank differ too, since the blank already begins a stage. A function name
    // runs on to the opening parenthesis, so FLD) is looked up as a name.
    RunFilterRows({
        {"M11 a blank after the comma starts an argument", Rec, {R"(FLD("a", ))"}, "1行目: 項目がありません"},
        {"M13 unknown name as written", Rec, {R"(FLDX("x"))"}, "1行目: FLDXという関数はありません"},
        {"M13 lower case kept", Nil, {R"(fldx("x"))"}, "1行目: fldxという関数はありません"},
        {"M15 a literal must close on its line", Nil, {R"("a" +)", R"("b)"}, "2行目: 文字列の途中に改行があります"},
        {"M16 found after the last line feed", Nil, {R"(("a")"}, "2行目: 「)」が必要です"},
        {"M17 a pipe that begins with |", Nil, {R"(| "a")"}, "1行目: |の前に項目がありません"},
        {"M18 nothing after |", Nil, {R"("a" |)"}, "2行目: |の後に項目がありません"},
        {"M19 a stray parenthesis", Nil, {R"("a"))"}, "1行目: 「)」は不要です"},
        {"M19 a stray comma", Nil, {R"("a",)"}, "1行目: 「,」は不要です"},
        {"M21 no lines at all", Nil, {}, "1行目: マクロが定義されていません"},
        {"M21 two empty lines", Nil, {"", ""}, "3行目: マクロが定義されていません"},
        {"only blanks", Nil, {"  \t "}, "2行目: マクロが定義されていません"},
        {"M22 two terms", Nil, {R"("a" "b")"}, "1行目: 項目が連続しています"},
        {"M23 a doubled operator", Nil, {R"("a" + + "b")"}, "1行目: +あるいは&の前に項目がありません"},
        {"an operator where a stage begins", Nil, {R"(& "b")"}, "1行目: +あるいは&の前に項目がありません"},
        {"M24 an operator before |", Nil, {R"("a" & | "b")"}, "1行目: +の後に項目がありません"},
        {"an operator at the end", Nil, {R"("a" &)"}, "2行目: +の後に項目がありません"},
        {"an operator before )", Nil, {R"(("a" +))"}, "1行目: +の後に項目がありません"},
        {"M25 an empty parenthesis", Nil, {"()"}, "1行目: |の後に項目がありません"},
        {"a blank parenthesis has a stage without a term", Nil, {"( )"}, "1行目: 項目がありません"},
        {"a macro beginning with )", Nil, {")"}, "1行目: |の後に項目がありません"},
        {"a macro beginning with ,", Nil, {","}, "1行目: |の後に項目がありません"},
        {"||", Nil, {R"("a" || "b")"}, "1行目: |の前に項目がありません"},
        {"M26 a single quote", Nil, {"'a'"}, "1行目: 項目がありません"},
        {"M26 a full-width symbol", Nil, {"＝"}, "1行目: 項目がありません"},
        {"the full-width space is no blank", Nil, {"　\"a\""}, "1行目: 項目がありません"},
        {"M27 minus without a digit", Nil, {"-x"}, "1行目: 数値がありません"},
        {"M27 a string for an integer", Nil, {R"(LT("1",2))"}, "1行目: 数値がありません"},
        {"a blank between minus and digit", Nil, {"LT(- 1,2)"}, "1行目: 数値がありません"},
        {"M28 no comma between integers", Nil, {"LT(1 2)"}, "1行目: 「,」が必要です"},
        {"a third integer", Nil, {"LT(1,2,3)"}, "1行目: 「)」が必要です"},
        {"EXT with two", Nil, {"EXT(1,2)"}, "1行目: 「)」が必要です"},
        {"M29 an argument for ZEN", Nil, {"ZEN(1)"}, "1行目: 「)」が必要です"},
        {"M30 the text ends in the argument list", Nil, {R"(FLD("x")"}, "2行目: 関数引数が終了していません"},
        {"an open list without arguments", Nil, {"FLD("}, "2行目: 関数引数が終了していません"},
        {"M31 two arguments for FLD", Nil, {R"(FLD("a","b"))"}, "1行目: パラメータの数が違います"},
        {"M31 none for FLD", Nil, {"FLD()"}, "1行目: パラメータの数が違います"},
        {"only commas", Nil, {"FLD(,,)"}, "1行目: パラメータの数が違います"},
        {"M32 no parenthesis after the name", Nil, {"FLD"}, "2行目: 「(」が必要です"},
        {"the name runs up to the parenthesis", Nil, {R"(FLD)("x"))"}, "1行目: FLD)という関数はありません"},
        {"a double-byte character belongs to the name", Nil, {"CATあ()"}, "1行目: CATあという関数はありません"},
        {"the third line", Nil, {R"("a" &)", "", R"("b" "c")"}, "3行目: 項目が連続しています"},
    });
}

// A call is carried out as soon as its closing parenthesis is read, while the rest of the macro is
// still unread. Its error therefore hides any syntax error further on, but not one inside its own
// argument list.
TEST(StrFilter, FunctionErrorsComeBeforeLaterSyntaxErrors)
{
    RunFilterRows({
        {"M38", Rec, {R"(FLD("nope") +)"}, "1行目: 「nope」というフィールドがないかデータがありません"},
        {"M39 the line where the call ends", Rec, {"FLD(", R"("nope"))"},
         "2行目: 「nope」というフィールドがないかデータがありません"},
        {"M40 raised on the empty input", Nil, {R"(REP("ab","c"))"}, "1行目: 変換文字列の長さが違います"},
        {"the first failing call wins", Rec, {R"(FLD("nope") & REP("ab","c"))"},
         "1行目: 「nope」というフィールドがないかデータがありません"},
        {"a syntax error before the call is finished", Rec, {R"(FLD("nope" "x"))"}, "1行目: 項目が連続しています"},
    });
}

TEST(StrFilter, PostalConversionGetsTheJoinedAddressAndTheCode)
{
    // M9: the second stage's argument reads the field on the same input, the conversion
    // gets the first input line and the code, the third stage cuts the result.
    TFakeMacroBinding record = StandardRecord();
    // The two address fields hold A1 and A2, joined before the pipe. The fake's answer is longer
    // than the result here, since the last stage keeps its first three characters.
    EXPECT_EQ(MacroOutcome(&record, {R"(FLD("住所1") + FLD("住所2") | ZIP7(FLD("郵便番号")) | LT(1,3))"}),
              R"(["100"])");
    // An ASSERT, because the next line reads element 0 and must not be reached with an empty list.
    ASSERT_EQ(record.Zip7Calls.size(), 1u);
    EXPECT_EQ(record.Zip7Calls[0], TFakeMacroBinding::TCall("A1A2", "Z"));

    // JPC goes to the customer barcode conversion, which the fake notes in a list of its own; the
    // ZIP7 list above is not touched.
    EXPECT_EQ(MacroOutcome(&record, {R"(FLD("住所1") + FLD("住所2") | JPC(FLD("郵便番号")))"}),
              R"(["1000005-1-1"])");
    ASSERT_EQ(record.CustomerBarcodeCalls.size(), 1u);
    EXPECT_EQ(record.CustomerBarcodeCalls[0], TFakeMacroBinding::TCall("A1A2", "Z"));

    // Without a pipe before it, ZIP7 still calls the conversion, with an empty address and an
    // empty code. The record is the same one as above, so the new call is the last in the list and
    // not the first.
    EXPECT_EQ(MacroOutcome(&record, {R"(ZIP7(""))"}), R"([""])") << "no address: an empty first line";
    EXPECT_EQ(record.Zip7Calls.back(), TFakeMacroBinding::TCall("", ""));
}

// Depth, macro length, result bytes and result lines each have a bound, and going past one must
// end in an ordinary macro error with a line number.
TEST(StrFilter, LimitsEndInAnErrorInsteadOfExhaustion)
{
    // None of these parentheses is closed, yet the message is the one for complexity: the depth
    // limit stops the reading before the end of the text is reached.
    const std::string deep(10000, '(');
    EXPECT_EQ(MacroOutcome(nullptr, {deep}), "1行目: 式が複雑すぎます");
    // Nested calls are bounded as well. 300 open calls give the complexity error, not the one for
    // an unfinished argument list.
    const std::string deepCalls = [] {
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += "XLD(";
        return text;
    }();
    EXPECT_EQ(MacroOutcome(nullptr, {deepCalls}), "1行目: 式が複雑すぎます");

    // The other side of the depth limit: 199 closed pairs around a literal still evaluate to that
    // literal.
    std::string nested200(199, '(');
    nested200 += "\"a\"" + std::string(199, ')');
    EXPECT_EQ(MacroOutcome(nullptr, {nested200}), R"(["a"])") << "199 levels are allowed";

    // 65,536 letters and two quotes make 65,538 bytes. There is no nesting here, so it is the
    // length of the macro that is refused.
    const std::string longLiteral = "\"" + std::string(64 * 1024, 'a') + "\"";
    EXPECT_EQ(MacroOutcome(nullptr, {longLiteral}), "1行目: 式が複雑すぎます");

    // Each stage squares the value: "--" | ZNUM(CAT()) ... grows past any memory.
    std::string squaring = "\"----------\"";
    // Ten dashes grow to 100, 10,000 and then 100,000,000 characters, so the third of the eight
    // stages is already far past the limit measured below.
    for (int i = 0; i < 8; ++i)
        squaring += " | ZNUM(CAT())";
    EXPECT_EQ(MacroOutcome(nullptr, {squaring}), "1行目: 結果の文字列が長すぎます");

    // Doubling the bytes: 512 KiB pass, the next doubling does not.
    std::string doubling = "\"" + std::string(1024, 'b') + "\"";
    // Both CAT calls read the same stage input, and + joins their results, which doubles the text.
    // The parentheses make each doubling the first stage of the next one. Nine doublings of 1,024
    // bytes give 524,288.
    for (int i = 0; i < 9; ++i)
        doubling = "(" + doubling + " | CAT() + CAT())";
    // Evaluated directly, since the check needs the size of the line and not its outcome text.
    TStrings result;
    EvaluateMacroWithBinding(nullptr, {doubling}, result);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].size(), 512u * 1024u);
    EXPECT_EQ(MacroOutcome(nullptr, {doubling, "| CAT() + CAT()"}), "3行目: 結果の文字列が長すぎます")
        << "found after the last term and its line feed";

    // Doubling the lines: empty lines count too (2^15 of them reach the limit).
    std::string lines = "\"\"";
    for (int i = 0; i < 16; ++i)
        lines += " | XLD(\"\") & XLD(\"\")";
    EXPECT_EQ(MacroOutcome(nullptr, {lines}), "2行目: 結果の文字列が長すぎます");
}

TEST(StrFilter, EvaluateMacroOverTheMergeBinding)
{
    // Starts with a line in it, so that a function that only appended would be noticed.
    TStrings result = {"old"};
    EvaluateMacro(nullptr, {Sjis(R"(FLD("x") + "y")")}, result);
    EXPECT_EQ(result, TStrings{"y"}) << "nil binding: no data, and the old lines are gone";

    // A binding that is not open has no record: every field is missing.
    TPutinInfo closed;
    // Caught by hand because the message matters as well as the type. It is compared in Shift-JIS,
    // the encoding the macro was passed in.
    try {
        EvaluateMacro(&closed, {Sjis(R"("a" & FLD("氏名"))")}, result);
        FAIL() << "nothing raised";
    } catch (const EStrFilterException& e) {
        EXPECT_EQ(e.Message(), Sjis("1行目: 「氏名」というフィールドがないかデータがありません"));
    }
}

// The answer comes from the macro's text alone, without evaluating it or needing a binding.
TEST(StrFilter, AMacroThatCallsNUMFMTGivesANumberText)
{
    // A call counts in either case, after any pipe and inside parentheses. A literal is skipped
    // whole, including its doubled quotes, and one that never closes gives false instead of an
    // error.
    const std::pair<const char*, bool> cases[] = {
        {R"(FLD("金額") | NUMFMT("1", "0", "0", "ORG", "\", ""))", true},
        {R"(FLD("金額") | NUMCALC("100.000") | numfmt("1", "0", "0", "ORG", "\", ""))", true},
        {R"("合計 " + (FLD("金額") | NUMFMT("1", "0", "0", "ORG", "", "円")))", true},
        {R"(FLD("パス"))", false},
        {R"("NUMFMT(" + FLD("x"))", false}, // a name inside a literal is no call
        {R"("a""NUMFMT" & FLD("x"))", false},
        {R"(ZEN() | "open)", false},
        {"", false},
    };
    for (const auto& [macro, numberText] : cases)
        EXPECT_EQ(MacroFormatsNumber({Sjis(macro)}), numberText) << macro;
    // The call stands in the second entry, after a pipe that ends the first, so the search must go
    // through all lines of the macro.
    EXPECT_TRUE(MacroFormatsNumber({Sjis(R"(FLD("a") |)"), "NUMFMT(\"0\", \"0\", \"0\", \"\", \"\\\", \"\")"}))
        << "on a later line";
}

} // namespace
