/*
 * Composes SQL from TEasySQL settings and compares both the lines and the parameters with expected
 * texts. TSQLComposer gives double-quoted names and colon parameters; TJETSQLComposer gives
 * bracketed names and puts a PARAMETERS clause in front when there are parameters. A setting goes
 * through the Compose helper, which flattens the typed parameters into strings, so one list
 * comparison covers name, type and value. The tables further down hold the edge cases: empty
 * conditions, wildcards inside values, quotes inside names and values that do not fit the field's
 * type.
 */
#include "foundation/FormatSettings.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/SQLComposer.h"
#include "ConditionSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Field F1 (text) equal to A or containing B, sorted by F2 descending.
TEasySQL WorkedExample()
{
    TEasySQL setting;
    setting.TableName = "T";
    // The items of one condition are alternatives, joined by OR inside one pair of brackets. The
    // third string is the upper bound of a coRange item and stays empty for the other comparisons.
    setting.FieldList.Add("F1", ftString, Condition({{coEqual, "A", ""}, {coContains, "B", ""}}));
    // A null condition leaves the field in the list without adding anything to WHERE.
    setting.FieldList.Add("F2", ftString, nullptr);
    setting.SortKeys = {{"F2", true}};
    return setting;
}

struct TComposed {
    TStrings Lines;
    // "name type text" per parameter
    TStrings Params;
};

// The name after FROM comes from the table argument, not from setting.TableName: a setting for "T"
// composed with "U" selects from [U]. With listFields the columns are named one by one instead of
// by *.
TComposed Compose(TSQLComposer& composer, const TEasySQL& setting, const AnsiString& table, bool listFields = false)
{
    TComposed out;
    TParams params;
    composer.Compose(setting, table, listFields, params, out.Lines);
    // The data type is written as its enum number, so an ftInteger condition with the value 5
    // reads ":Param1 3 5" when it is the second parameter.
    for (int i = 0; i < params.Count(); ++i)
        out.Params.push_back(params[i].Name + " " + std::to_string(params[i].DataType) + " " + params[i].AsString());
    return out;
}

TEST(SQLComposer, TheWorkedExampleInJet)
{
    TJETSQLComposer composer;
    const TComposed composed = Compose(composer, WorkedExample(), "T");
    EXPECT_EQ(composed.Lines, (TStrings{"PARAMETERS [Param0] TEXT", ",[Param1] TEXT", ";", "SELECT * FROM [T]", "WHERE",
                                        "(", "([T].[F1] = [Param0])", "OR", "([T].[F1] LIKE [Param1])", ")",
                                        "ORDER BY [T].[F2] DESC"}));
    // The wildcards go into the parameter's value and not into the SQL text: B becomes *B* for
    // JET, and %B% for the other composer.
    EXPECT_EQ(composed.Params, (TStrings{"[Param0] 1 A", "[Param1] 1 *B*"}));
    // The declaration lines stay readable on the composer after composing, equal to the first
    // three lines of the statement.
    EXPECT_EQ(composer.Declarations, (TStrings{"PARAMETERS [Param0] TEXT", ",[Param1] TEXT", ";"}));
}

TEST(SQLComposer, TheWorkedExampleInBdeStyle)
{
    TSQLComposer composer;
    const TComposed composed = Compose(composer, WorkedExample(), "T");
    EXPECT_EQ(composed.Lines, (TStrings{"SELECT * FROM \"T\"", "WHERE", "(", "(\"T\".\"F1\" = :Param0)", "OR",
                                        "(\"T\".\"F1\" LIKE :Param1)", ")", "ORDER BY \"T\".\"F2\" DESC"}));
    EXPECT_EQ(composed.Params, (TStrings{":Param0 1 A", ":Param1 1 %B%"}));
}

TEST(SQLComposer, CompositionCases)
{
    // Dates are parsed and shown through the format settings, so these are fixed before a case
    // runs; the expected 2024/01/05 depends on them.
    SetFixedFormatSettings();
    // The LIKE rows have the least obvious results. TSQLComposer marks %, _ and ! inside a value
    // with !, and adds ESCAPE '!' only where a wildcard needs it: 50% gives %50!%%, while a value
    // with just a ! keeps the plain line and its single !. JET wraps *, ?, # and [ in brackets
    // instead and needs no ESCAPE clause.
    const struct {
        const char* why;
        // The setting takes over the conditions it is given, so each case fills a fresh one
        // instead of holding a ready setting in the table.
        std::function<void(TEasySQL&)> build;
        bool jet;
        bool listFields;
        TStrings lines;
        TStrings params;
    } cases[] = {
        {"two conditioned fields are joined by AND",
         [](TEasySQL& s) {
             // Parameter numbers run on across fields: F1 takes Param0 and F2 takes Param1. Each
             // field has its own brackets, with AND between them.
             s.FieldList.Add("F1", ftString, Condition({{coEqual, "x", ""}}));
             s.FieldList.Add("F2", ftInteger, Condition({{coGreater, "5", ""}}));
         },
         false, false,
         {"SELECT * FROM \"T\"", "WHERE", "(", "(\"T\".\"F1\" = :Param0)", ")", "AND", "(", "(\"T\".\"F2\" > :Param1)",
          ")"},
         {":Param0 1 x", ":Param1 3 5"}},
        {"every comparison",
         [](TEasySQL& s) {
             // Numbers run on across alternatives too. Only the first declaration carries the word
             // PARAMETERS; the others start with a comma and a lone ";" closes the clause.
             s.FieldList.Add("N", ftSmallint,
                             Condition({{coLess, "1", ""},
                                        {coEqual, "2", ""},
                                        {coGreater, "3", ""},
                                        {coLessOrEqual, "4", ""},
                                        {coNotEqual, "5", ""},
                                        {coGreaterOrEqual, "6", ""}}));
         },
         true, false,
         {"PARAMETERS [Param0] SHORT", ",[Param1] SHORT", ",[Param2] SHORT", ",[Param3] SHORT", ",[Param4] SHORT",
          ",[Param5] SHORT", ";", "SELECT * FROM [T]", "WHERE", "(", "([T].[N] < [Param0])", "OR",
          "([T].[N] = [Param1])", "OR", "([T].[N] > [Param2])", "OR", "([T].[N] <= [Param3])", "OR",
          "([T].[N] <> [Param4])", "OR", "([T].[N] >= [Param5])", ")"},
         {"[Param0] 2 1", "[Param1] 2 2", "[Param2] 2 3", "[Param3] 2 4", "[Param4] 2 5", "[Param5] 2 6"}},
        {"a date range gives two date parameters read as yy/MM/dd",
         [](TEasySQL& s) { s.FieldList.Add("D", ftDate, Condition({{coRange, "24/01/05", "24/2/1"}})); },
         true, false,
         {"PARAMETERS [Param0] DATETIME", ",[Param1] DATETIME", ";", "SELECT * FROM [T]", "WHERE", "(",
          "([T].[D] BETWEEN [Param0] AND [Param1])", ")"},
         {"[Param0] 9 2024/01/05", "[Param1] 9 2024/02/01"}},
        {"listed fields leave out memo and blob fields",
         [](TEasySQL& s) {
             // Of these five only A and C are selected; the graphic and bytes fields drop out
             // along with the memo.
             s.FieldList.Add("A", ftString, nullptr);
             s.FieldList.Add("M", ftMemo, nullptr);
             s.FieldList.Add("C", ftCurrency, nullptr);
             s.FieldList.Add("P", ftGraphic, nullptr);
             s.FieldList.Add("U", ftBytes, nullptr);
         },
         false, true, {"SELECT \"T\".\"A\",\"T\".\"C\" FROM \"T\""}, {}},
        {"listed fields of only memo and blob give *",
         [](TEasySQL& s) {
             // With no column left to name, the list falls back to *, as an empty select list
             // would not be valid SQL.
             s.FieldList.Add("M", ftMemo, nullptr);
             s.FieldList.Add("B", ftBlob, nullptr);
         },
         false, true, {"SELECT * FROM \"T\""}, {}},
        {"JET sort keys alone declare no parameters",
         [](TEasySQL& s) { s.SortKeys = {{"F2", false}, {"F1", true}}; },
         true, false, {"SELECT * FROM [T]", "ORDER BY [T].[F2]", ", [T].[F1] DESC"}, {}},
        {"a Boolean condition is declared BIT",
         [](TEasySQL& s) {
             // A Boolean constant is a single comparison, so it gets no outer brackets around it,
             // unlike the item lists above.
             auto flag = std::make_unique<TBooleanConst>();
             flag->Value = true;
             s.FieldList.Add("B", ftBoolean, std::move(flag));
         },
         true, false,
         {"PARAMETERS [Param0] BIT", ";", "SELECT * FROM [T]", "WHERE", "([T].[B] = [Param0])"},
         {"[Param0] 5 True"}},
        {"a condition without alternatives restricts nothing",
         [](TEasySQL& s) {
             // The empty condition leaves no brackets, no AND and no gap in the numbering: F still
             // gets :Param0.
             s.FieldList.Add("E", ftString, Condition({}));
             s.FieldList.Add("F", ftString, Condition({{coEqual, "y", ""}}));
         },
         false, false, {"SELECT * FROM \"T\"", "WHERE", "(", "(\"T\".\"F\" = :Param0)", ")"}, {":Param0 1 y"}},
        {"contains 50% takes the percent sign literally",
         [](TEasySQL& s) { s.FieldList.Add("F", ftString, Condition({{coContains, "50%", ""}})); },
         false, false,
         {"SELECT * FROM \"T\"", "WHERE", "(", "(\"T\".\"F\" LIKE :Param0 ESCAPE '!')", ")"}, {":Param0 1 %50!%%"}},
        {"contains a_b takes the underscore literally, and the escape itself",
         [](TEasySQL& s) { s.FieldList.Add("F", ftString, Condition({{coContains, "a_b!", ""}})); },
         false, false,
         {"SELECT * FROM \"T\"", "WHERE", "(", "(\"T\".\"F\" LIKE :Param0 ESCAPE '!')", ")"}, {":Param0 1 %a!_b!!%"}},
        {"a value without wildcards keeps the plain line",
         [](TEasySQL& s) { s.FieldList.Add("F", ftString, Condition({{coContains, Sjis("ダ!"), ""}})); },
         false, false, {"SELECT * FROM \"T\"", "WHERE", "(", "(\"T\".\"F\" LIKE :Param0)", ")"},
         {":Param0 1 " + Sjis("%ダ!%")}},
        {"JET brackets its wildcards; % and _ are plain there; ゼ keeps its trail byte [",
         [](TEasySQL& s) { s.FieldList.Add("F", ftString, Condition({{coContains, Sjis("5*?#[ゼ%_"), ""}})); },
         true, false,
         {"PARAMETERS [Param0] TEXT", ";", "SELECT * FROM [T]", "WHERE", "(", "([T].[F] LIKE [Param0])", ")"},
         {"[Param0] 1 " + Sjis("*5[*][?][#][[]ゼ%_*")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TEasySQL setting;
        setting.TableName = "T";
        c.build(setting);
        TSQLComposer bde;
        TJETSQLComposer jet;
        // Both composers are reached through the base reference that Compose takes, so the JET
        // forms have to appear without the caller knowing which one it holds.
        TSQLComposer& composer = c.jet ? static_cast<TSQLComposer&>(jet) : bde;
        const TComposed composed = Compose(composer, setting, "T", c.listFields);
        EXPECT_EQ(composed.Lines, c.lines);
        EXPECT_EQ(composed.Params, c.params);
    }
}

TEST(SQLComposer, NamesAreQuotedWithTheirClosingQuoteDoubled)
{
    TEasySQL setting;
    // Only the closing quote of the style in use is doubled. The same name becomes "c]d""e" in the
    // double-quoted style and [c]]d"e] for JET.
    setting.FieldList.Add("c]d\"e", ftString, Condition({{coEqual, "v", ""}}));
    setting.SortKeys = {{Sjis("ゾ]"), false}};
    TSQLComposer bde;
    EXPECT_EQ(Compose(bde, setting, "a\"b").Lines,
              (TStrings{"SELECT * FROM \"a\"\"b\"", "WHERE", "(", "(\"a\"\"b\".\"c]d\"\"e\" = :Param0)", ")",
                        Sjis("ORDER BY \"a\"\"b\".\"ゾ]\"")}));
    TJETSQLComposer jet;
    // ゾ ends in the byte of "]": only the real bracket is doubled.
    EXPECT_EQ(Compose(jet, setting, "a\"b").Lines,
              (TStrings{"PARAMETERS [Param0] TEXT", ";", "SELECT * FROM [a\"b]", "WHERE", "(",
                        "([a\"b].[c]]d\"e] = [Param0])", ")", Sjis("ORDER BY [a\"b].[ゾ]]]")}));
    // A control character cannot be quoted, so the name is refused with a message that shows it;
    // the tab in the table name below stops the whole composing.
    EXPECT_EQ(MessageOf([&] { bde.QuotedName("a\nb"); }), Sjis("名前「a\nb」には使えない文字が含まれています"));
    EXPECT_THROW(Compose(bde, setting, "x\ty"), EPutinInfoException);
}

TEST(SQLComposer, ConditionsThatCannotBecomeParameters)
{
    SetFixedFormatSettings();
    // Each row must fail with exactly this message. '%5%' shows that the wildcards are put around
    // the value before it is converted to the field's type, and 'y' that the upper bound of a
    // range is checked as well. The Boolean field refuses an item list, though it accepts a
    // TBooleanConst above. The 9 is no known comparison.
    const struct {
        TFieldType type;
        TGeneralConst::TItem item;
        const char* message;
    } cases[] = {
        {ftMemo, {coEqual, "x", ""}, "NOT YET"},
        {ftBlob, {coContains, "x", ""}, "NOT YET"},
        {ftBoolean, {coEqual, "1", ""}, "NOT YET"},
        {ftInteger, {coEqual, "x", ""}, "'x' は正しい整数ではありません"},
        {ftInteger, {coContains, "5", ""}, "'%5%' は正しい整数ではありません"},
        {ftFloat, {coRange, "1", "y"}, "'y' は正しい浮動小数点数ではありません"},
        {ftDate, {coEqual, "tomorrow", ""}, "'tomorrow' は正しい日付ではありません"},
        {ftString, {9, "x", ""}, "抽出条件の比較方法が不正です"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        TEasySQL setting;
        setting.FieldList.Add("F", c.type, Condition({c.item}));
        TSQLComposer composer;
        EXPECT_EQ(MessageOf([&] { Compose(composer, setting, "T"); }), Sjis(c.message));
    }
}

TEST(SQLComposer, ComposingAgainStartsAfresh)
{
    TJETSQLComposer composer;
    // The first run leaves its declarations and its parameter count behind in the composer; the
    // second must not add to them.
    Compose(composer, WorkedExample(), "T");
    const TComposed again = Compose(composer, WorkedExample(), "U");
    EXPECT_EQ(again.Lines.at(0), "PARAMETERS [Param0] TEXT");
    // The three declaration lines come first, so the SELECT stands at index 3.
    EXPECT_EQ(again.Lines.at(3), "SELECT * FROM [U]");
    EXPECT_EQ(again.Params.size(), 2u);
}

TEST(SQLComposer, JetTypeNames)
{
    // Indexed by the enum number: entry 1 is TEXT for ftString and entry 9 DATETIME for ftDate,
    // the same numbers the parameter texts above show. An empty entry is a type without a JET
    // name. A type added to the enum needs its entry here, or a null pointer is compared.
    const char* const expected[kFieldTypeCount] = {"",     "TEXT",     "SHORT",    "LONG",     "SHORT", "BIT",
                                                   "DOUBLE", "CURRENCY", "DOUBLE", "DATETIME", "DATETIME",
                                                   "DATETIME", "",       "",         "COUNTER",  "",      "",
                                                   "",     "",         "",         "",         ""};
    for (int type = 0; type < kFieldTypeCount; ++type)
        EXPECT_EQ(JetTypeName(static_cast<TFieldType>(type)), expected[type]) << type;
}

} // namespace
