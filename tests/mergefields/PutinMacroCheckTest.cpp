// The check of a merge binding's macro before its dialog closes.

#include "MergeFieldsTestSupport.h"
#include "mergefields/PutinMacroCheck.h"
#include "mergefields/PutinProperty.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Field names count only when one string literal is the whole argument. The argument "A" + "B"
// therefore yields nothing, and a call spelled inside another literal is plain text, so that row
// gives Y alone.
TEST(PutinMacroCheck, FieldNamesGivenAsLiterals)
{
    struct Row {
        const char* why;
        std::vector<const char*> macro;
        std::vector<const char*> names;
    };
    const Row rows[] = {
        {"plain calls", {"FLD(\"A\") + fld( \"B\" )"}, {"A", "B"}},
        {"across lines", {"FLD(", "\"氏名\"", ")"}, {"氏名"}},
        {"doubled quotes", {"FLD(\"a\"\"b\")"}, {"a\"b"}},
        {"inside another literal", {"\"FLD(\"\"X\"\")\" + FLD(\"Y\")"}, {"Y"}},
        {"not a literal argument", {"FLD(\"A\" + \"B\") | FLD(x)"}, {}},
        {"part of another name", {"XFLD(\"A\")"}, {}},
        {"a trail byte that looks like a quote's neighbour", {"\"表\" + FLD(\"ソ\")"}, {"ソ"}},
    };
    for (const Row& row : rows) {
        TStrings macro;
        for (const char* line : row.macro)
            macro.push_back(Sjis(line));
        TStrings names;
        for (const char* name : row.names)
            names.push_back(Sjis(name));
        // Both sides are Shift-JIS bytes. 表 is 95 5C and ソ is 83 5C, so a scan that took the trail
        // byte 5C for a backslash would misread the quote after it.
        EXPECT_EQ(MacroLiteralFieldNames(macro), names) << row.why;
    }
}

TEST(PutinMacroCheck, TheFunctionTheValueComesFromLast)
{
    // An empty result means that no pipe at the outermost level leads to a function. The second
    // row writes jpc and expects JPC, so the name comes back in upper case.
    const struct {
        const char* macro;
        const char* last;
    } rows[] = {
        {"FLD(\"住所\") | JPC(FLD(\"〒\"))", "JPC"},
        {"FLD(\"A1\") + FLD(\"A2\") |jpc( \"\" )", "JPC"},
        {"FLD(\"住所\") | JPC(\"\") | REP(\"1\",\"2\")", "REP"},
        {"FLD(\"A\") + \"| JPC(\"", ""},          // inside a literal
        {"FLD(\"A\") + (FLD(\"B\") | JPC(\"\"))", ""}, // inside parentheses
        {"FLD(\"住所\")", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(MacroLastFunction({Sjis(row.macro)}), row.last) << row.macro;
}

// The evaluator is shared by the whole program. The destructor puts the former one back even when
// a test leaves early, so scopes have to end in reverse order of their making.
struct TEvaluatorScope {
    explicit TEvaluatorScope(TPutinMacroEvaluator evaluator) : Saved(SetPutinMacroEvaluator(evaluator)) {}
    ~TEvaluatorScope() { SetPutinMacroEvaluator(Saved); }
    TPutinMacroEvaluator Saved;
};

std::vector<TPutinInfo*>& EvaluatedOn()
{
    // The list outlives the test that fills it, so a test clears it before counting calls.
    static std::vector<TPutinInfo*> bindings;
    return bindings;
}

// Refuses a macro holding "bad", as the language refuses a faulty one.
void SyntaxOnly(TPutinInfo* binding, const TStrings& macro, TStrings& result)
{
    EvaluatedOn().push_back(binding);
    for (const AnsiString& line : macro)
        if (line.find("bad") != AnsiString::npos)
            throw Exception(Sjis("1行目: 構文エラー"));
    result.clear();
}

TEST(PutinMacroCheck, TheSyntaxAloneWithoutARecordThenTheFieldNames)
{
    TEvaluatorScope scope(SyntaxOnly);
    TRecordsBinding empty; // no current record at all
    auto& setting = static_cast<TEasySQL&>(*empty.SQLSetting);
    setting.FieldList.Add(Sjis("氏名"), ftString, nullptr);
    EvaluatedOn().clear();
    EXPECT_EQ(CheckPutinMacro({Sjis("FLD(\"氏名\") + \"様\"")}, &empty), "") << "an empty current record is no error";
    // CheckPutinMacro was given a binding, yet the evaluator has to see nil once: the syntax is
    // judged without reading record data, and the names are then looked up in FieldList.
    EXPECT_EQ(EvaluatedOn(), std::vector<TPutinInfo*>{nullptr}) << "evaluated with no binding";
    EXPECT_EQ(SjisToUtf8(CheckPutinMacro({"FLD(\"X\")"}, &empty)), "「X」というフィールドがないかデータがありません");
    EXPECT_EQ(SjisToUtf8(CheckPutinMacro({"bad"}, &empty)), "1行目: 構文エラー");
    // X was refused above as an unknown field. With no binding there is no field list to compare
    // with, so the same macro passes.
    EXPECT_EQ(CheckPutinMacro({"FLD(\"X\")"}, nullptr), "") << "without a binding only the syntax";
}

} // namespace
