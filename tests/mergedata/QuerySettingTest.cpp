/*
 * Checks the two settings that open a data set, TEasySQL, which composes a query from fields,
 * conditions and sort keys, and TDirectSQL, which runs a typed SELECT, along with the temporary
 * copy that queries can run on. Connected supplies an open in-memory database, BoundSetting binds
 * a TEasySQL to its main table, and each test changes that setting before OpenDataset returns a
 * handle. Names then reads the rows through the handle. The row order and values in People decide
 * nearly all expected results, so a change there reaches many tests.
 */
#include "VectorDatabase.h"
#include "foundation/FormatSettings.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/QueryingWindow.h"
#include "mergedata/SQLSetting.h"
#include "mergedata/TemporaryDatabase.h"
#include "ConditionSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// 名簿: names whose trail bytes are SQL and LIKE metacharacters (ゼ 5B, ソ 5C, ゾ 5D,
// ダ 5F), ASCII and full-width letters, and codes that hold wildcards themselves.
TRowTable People()
{
    // Tests use these positions directly: 0 is the name that carries conditions, 2 the date and 3
    // the memo.
    TRowTable table({{Sjis("名前"), ftString, 20},
                     {Sjis("年齢"), ftInteger, 0},
                     {Sjis("誕生日"), ftDate, 0},
                     {Sjis("備考"), ftMemo, 0},
                     {Sjis("会員"), ftBoolean, 0},
                     {Sjis("コード"), ftString, 10}});
    // Age 30 occurs twice, so a second sort key has something to decide. The codes come in pairs,
    // "50%" with "500" and "a_b" with "axb", that only a literal comparison tells apart.
    const struct {
        const char* name;
        int64_t age;
        const char* born;
        bool member;
        const char* code;
    } rows[] = {
        {"ダ", 30, "90/04/01", true, "50%"},  {"ゼ", 41, "83/01/15", false, "500"},
        {"Ａ", 25, "99/12/31", true, "a_b"},  {"ゾ", 30, "94/07/07", false, "axb"},
        {"b", 52, "72/03/03", true, ""},      {"ソ", 19, "05/05/05", false, "a_b!"},
        {"A", 60, "64/10/10", true, "x"},
    };
    // Dates are given with two-digit years, and 90/04/01 is stored as 1990. The memo text holds a
    // line break on purpose.
    for (const auto& r : rows)
        table.AddRow({Sjis(r.name), r.age, StrToDateFixed(r.born), Sjis("行1\r\n行2"), r.member, Sjis(r.code)});
    return table;
}

// The kind can be chosen because some rules depend on it while the tables stay the same, such as
// the query fallback that the data sheet does not get.
std::unique_ptr<TVectorDatabase> Connected(uint8_t kind = dkText)
{
    auto database = std::make_unique<TVectorDatabase>(kind);
    database->Tables[Sjis("名簿")] = People();
    database->Tables["other"] = TRowTable({{"X", ftString, 1}});
    database->Open();
    return database;
}

TEasySQL BoundSetting(TPutinDatabase& database)
{
    TEasySQL setting;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failure
    // the test goes on with an unbound setting.
    EXPECT_TRUE(setting.BindTable(database, Sjis("名簿")));
    return setting;
}

// Starts from the first row wherever the cursor stands, and leaves it at the end. The data set
// must contain the name column, since the result of FindField is used without a check. The names
// are turned into UTF-8 to compare with plain literals.
TStrings Names(TDataSet& ds)
{
    TStrings names;
    for (ds.First(); !ds.Eof(); ds.Next())
        names.push_back(SjisToUtf8(ds.FindField(Sjis("名前"))->AsString()));
    return names;
}

// Gives -1 for an unknown name, so callers should pass only columns that People has.
int FieldIndex(const TEasySQL& setting, const char* name)
{
    return setting.FieldList.IndexOfName(Sjis(name));
}

TEST(EasySQL, BindTableTakesTheTablesFields)
{
    auto database = Connected();
    TEasySQL setting;
    // A leftover key from an earlier table. Binding must drop it, because it may name a field the
    // new table lacks.
    setting.SortKeys = {{"old", false}};
    ASSERT_TRUE(setting.BindTable(*database, Sjis("名簿")));
    EXPECT_EQ(setting.TableName, Sjis("名簿"));
    EXPECT_TRUE(setting.SortKeys.empty());
    ASSERT_EQ(setting.FieldList.Count(), 6);
    EXPECT_EQ(setting.FieldList.GetFieldName(3), Sjis("備考"));
    EXPECT_EQ(setting.FieldList.GetFieldType(3), ftMemo);
    EXPECT_EQ(setting.FieldList.GetFieldType(2), ftDate);
    EXPECT_TRUE(setting.FieldList.HasNoConstraints());
}

TEST(EasySQL, BindTableFallsBackToAQueryOnlyForListedTables)
{
    // The four cases are the two ways to read a table's fields, directly or through a query, and
    // the two refusals. The last name contains a quote and would break out of a quoted identifier
    // if it were put into a statement.
    const struct {
        const char* why;
        uint8_t kind;
        const char* table;
        bool queryOnly;
        bool bound;
    } cases[] = {
        {"a table that opens", dkText, "名簿", false, true},
        {"a listed table read through SELECT * FROM", dkText, "名簿", true, true},
        {"never for the data sheet", dkDataSheet, "名簿", true, false},
        {"an unlisted name never reaches SQL", dkText, "名簿\"; DROP", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto database = Connected(c.kind);
        if (c.queryOnly)
            database->QueryOnlyTables = {Sjis("名簿")};
        TEasySQL setting;
        EXPECT_EQ(setting.BindTable(*database, Sjis(c.table)), c.bound);
        EXPECT_EQ(setting.FieldList.Count(), c.bound ? 6 : 0);
        // The name is stored even when binding fails, so a false result does not mean the setting
        // is unchanged.
        EXPECT_EQ(setting.TableName, Sjis(c.table));
    }
}

TEST(EasySQL, TableWithoutConditionsElseAQuery)
{
    // Conditions hold dates as text, such as 83/01/15, and reading them depends on the format
    // settings.
    SetFixedFormatSettings();
    // The names sort by their Shift-JIS bytes: A is 41, b is 62, the full-width Ａ is 82 60, then ゼ
    // 83 5B, ソ 83 5C, ゾ 83 5D and ダ 83 5F. With age as first key, ダ and ゾ tie at 30, and the
    // descending name puts ダ first.
    const struct {
        const char* why;
        std::function<void(TEasySQL&)> change;
        bool query;
        std::vector<std::string> names;
    } cases[] = {
        {"no condition, no sort key: the table in file order", [](TEasySQL&) {}, false,
         {"ダ", "ゼ", "Ａ", "ゾ", "b", "ソ", "A"}},
        {"one sort key alone makes a query, in Shift-JIS order",
         [](TEasySQL& s) { s.SortKeys = {{Sjis("名前"), false}}; }, true, {"A", "b", "Ａ", "ゼ", "ソ", "ゾ", "ダ"}},
        {"two keys, the second descending",
         [](TEasySQL& s) { s.SortKeys = {{Sjis("年齢"), false}, {Sjis("名前"), true}}; }, true,
         {"ソ", "Ａ", "ダ", "ゾ", "ゼ", "b", "A"}},
        {"contains ソ does not find ゾ",
         [](TEasySQL& s) { s.FieldList.SetConstraint(FieldIndex(s, "名前"), Condition({{coContains, Sjis("ソ"), ""}})); },
         true, {"ソ"}},
        {"equal ダ", [](TEasySQL& s) { s.FieldList.SetConstraint(FieldIndex(s, "名前"), Condition({{coEqual, Sjis("ダ"), ""}})); },
         true, {"ダ"}},
        {"contains is case-sensitive",
         [](TEasySQL& s) { s.FieldList.SetConstraint(FieldIndex(s, "名前"), Condition({{coContains, "a", ""}})); }, true,
         {}},
        {"a date range",
         [](TEasySQL& s) {
             // Both ends belong to the range: ゼ was born on the first day and ゾ on the last, with
             // ダ between them.
             s.FieldList.SetConstraint(FieldIndex(s, "誕生日"), Condition({{coRange, "83/01/15", "94/07/07"}}));
         },
         true, {"ダ", "ゼ", "ゾ"}},
        {"alternatives or'ed, fields and'ed",
         [](TEasySQL& s) {
             // Below 20 is ソ with 19, and from 52 up are b and A. The member condition then
             // removes ソ. The alternatives need parentheses in the SQL, because AND binds tighter
             // than OR and ソ would otherwise stay in.
             s.FieldList.SetConstraint(FieldIndex(s, "年齢"), Condition({{coLess, "20", ""}, {coGreaterOrEqual, "52", ""}}));
             auto member = std::make_unique<TBooleanConst>();
             member->Value = true;
             s.FieldList.SetConstraint(FieldIndex(s, "会員"), std::move(member));
         },
         true, {"b", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto database = Connected();
        TEasySQL setting = BoundSetting(*database);
        c.change(setting);
        // Declared after the database and the setting, so it is destroyed before them and the open
        // data set does not outlive its connection.
        TOpenDatasetRef handle = setting.OpenDataset(*database, false);
        ASSERT_TRUE(handle);
        // Checking both classes pins down the route taken, since the rows alone could be the same
        // from a table and from a query.
        EXPECT_EQ(dynamic_cast<TOpenQuery*>(handle.get()) != nullptr, c.query);
        EXPECT_EQ(dynamic_cast<TOpenTable*>(handle.get()) != nullptr, !c.query);
        EXPECT_EQ(Names(handle->GetDataSet()), c.names);
    }
}

TEST(EasySQL, ContainsTakesWildcardsInTheValueLiterally)
{
    // Used as a LIKE pattern, "50%" would match anything that starts with 50, and the underscore
    // in "a_b" would accept any character. ソ is found for "a_b" because its code is "a_b!".
    const struct {
        const char* value;
        std::vector<std::string> names;
    } cases[] = {
        {"50%", {"ダ"}},       // not 500
        {"a_b", {"Ａ", "ソ"}}, // not axb
        {"b!", {"ソ"}},
        {"0", {"ダ", "ゼ"}},
    };
    // Runs each value on the connection and again on the copy, because two different databases
    // evaluate the composed condition and both must take it literally.
    for (const bool copy : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.value) + (copy ? " on the temporary copy" : ""));
            auto database = Connected();
            database->UsesTemporaryTable = copy;
            TEasySQL setting = BoundSetting(*database);
            setting.FieldList.SetConstraint(FieldIndex(setting, "コード"), Condition({{coContains, c.value, ""}}));
            TOpenDatasetRef handle = setting.OpenDataset(*database, false);
            EXPECT_EQ(Names(handle->GetDataSet()), c.names);
        }
    }
}

TEST(EasySQL, TheTemporaryCopyBelongsToTheHandle)
{
    auto database = Connected();
    database->UsesTemporaryTable = true;
    TEasySQL setting = BoundSetting(*database);
    setting.SortKeys = {{Sjis("年齢"), true}};
    TOpenDatasetRef handle = setting.OpenDataset(*database, true);
    auto* query = dynamic_cast<TOpenQuery*>(handle.get());
    ASSERT_NE(query, nullptr);
    // The handle's query owns the copy, so the copy lives exactly as long as the result that reads
    // from it.
    auto* temporary = dynamic_cast<TTemporaryDatabase*>(query->OwnedDatabase());
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->TableNames, TStrings{"DBTEMP.DB"});
    // Composed in the binding's own dialect on the copy's table; memo fields not listed.
    EXPECT_EQ(query->Query->GetSQL(), (TStrings{Sjis("SELECT \"DBTEMP.DB\".\"名前\",\"DBTEMP.DB\".\"年齢\","
                                                     "\"DBTEMP.DB\".\"誕生日\",\"DBTEMP.DB\".\"会員\","
                                                     "\"DBTEMP.DB\".\"コード\" FROM \"DBTEMP.DB\""),
                                                Sjis("ORDER BY \"DBTEMP.DB\".\"年齢\" DESC")}));
    // Age descending puts A, who is 60, in front.
    EXPECT_EQ(Names(handle->GetDataSet()).front(), "A");
    // Six columns less the memo leaves five.
    EXPECT_EQ(handle->GetDataSet().FieldCount(), 5);
    EXPECT_THROW(temporary->Sqlite().Execute("DELETE FROM \"DBTEMP.DB\""), EDatabaseError) << "the copy only reads";
}

TEST(EasySQL, AQueryOnTheConnectionItselfUsesItsTableName)
{
    auto database = Connected();
    TEasySQL setting = BoundSetting(*database);
    setting.SortKeys = {{Sjis("名前"), false}};
    TOpenDatasetRef handle = setting.OpenDataset(*database, false);
    auto* query = dynamic_cast<TOpenQuery*>(handle.get());
    ASSERT_NE(query, nullptr);
    // No copy was made, so there is nothing to own and the statement names the table itself
    // instead of DBTEMP.DB.
    EXPECT_EQ(query->OwnedDatabase(), nullptr);
    EXPECT_EQ(query->Query->GetSQL().front(), Sjis("SELECT * FROM \"名簿\""));
    EXPECT_EQ(query->Query->GetDataSet().RecordCount(), 7);
}

TEST(EasySQL, CheckStructure)
{
    const AnsiString changed = Sjis("データベースの構造が以前と異なります\r抽出条件あるいは並べ替え条件が失われました\r再設定してください");
    // Each case binds a setting to the old table, with a condition on field 0 and one sort key,
    // then swaps in an altered table. Losing either the condition or the key gives the same
    // message, so conditionOn tells which of them survived.
    const struct {
        const char* why;
        std::function<void(TRowTable&)> alter; // the table as it is now
        const char* sortKey;
        bool lost;
        const char* conditionOn; // after repair; nullptr: none left
    } cases[] = {
        {"nothing changed", [](TRowTable&) {}, "年齢", false, "名前"},
        {"the condition's field is gone", [](TRowTable& t) { t.Columns()[0].Name = Sjis("氏名"); }, "年齢", true,
         nullptr},
        {"the condition's field changed its type", [](TRowTable& t) { t.Columns()[0].DataType = ftMemo; }, "年齢",
         true, nullptr},
        {"a change of letter case only keeps the condition", [](TRowTable& t) { t.Columns()[0].Name = "NAME"; },
         "年齢", false, "NAME"},
        {"a sort key's field is gone", [](TRowTable& t) { t.Columns()[1].Name = "age"; }, "年齢", true, "名前"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto database = std::make_unique<TVectorDatabase>();
        TRowTable before = People();
        // The letter case example must start as "name" to become "NAME". The null check comes
        // first because a std::string cannot be built from a null pointer.
        before.Columns()[0].Name = c.conditionOn && std::string(c.conditionOn) == "NAME" ? "name" : Sjis("名前");
        database->Tables[Sjis("名簿")] = before;
        database->Open();
        TEasySQL setting = BoundSetting(*database);
        setting.FieldList.SetConstraint(0, Condition({{coContains, "x", ""}}));
        setting.SortKeys = {{Sjis(c.sortKey), false}};

        TRowTable now = before;
        c.alter(now);
        // Replaced while the database is connected and the setting already bound, which leaves the
        // setting describing a table that no longer looks like that.
        database->Tables[Sjis("名簿")] = now;
        // Taken before the first check, to compare with afterwards.
        const TEasySQL unrepaired = setting;
        EXPECT_EQ(setting.CheckStructure(*database, false), c.lost ? changed : AnsiString());
        EXPECT_EQ(setting.FieldList.GetNames(), unrepaired.FieldList.GetNames()) << "without repair nothing changes";

        // The repairing call still returns the message, since the caller has to report what was
        // lost. Only the next check comes back empty.
        EXPECT_EQ(setting.CheckStructure(*database, true), c.lost ? changed : AnsiString());
        EXPECT_EQ(setting.CheckStructure(*database, false), AnsiString()) << "repaired";
        EXPECT_EQ(setting.FieldList.GetFieldName(0), now.Columns()[0].Name);
        // Stays -1 when no condition should survive, and the loop then demands null for each
        // field.
        const int conditioned = c.conditionOn ? setting.FieldList.IndexOfName(Sjis(c.conditionOn)) : -1;
        for (int i = 0; i < setting.FieldList.Count(); ++i)
            EXPECT_EQ(setting.FieldList.GetConstraint(i) != nullptr, i == conditioned) << i;
        // A leftover condition or key on a field that is gone would make the composed query fail
        // here.
        EXPECT_NO_THROW(setting.OpenDataset(*database, false)) << "the repaired setting opens again";
    }
}

TEST(EasySQL, CheckStructureOfAMissingTable)
{
    const struct {
        uint8_t kind;
        const char* text;
    } cases[] = {
        {dkText, "テーブル「gone」が無くなっています"},
        {dkDataSheet, "このラベルに使用されたデータシートファイル「gone」は、\rファイル名または保存場所が変更されています。"},
    };
    // The message for a missing table depends on the kind of database, while the repair is the
    // same for both kinds.
    for (const auto& c : cases) {
        auto database = Connected(c.kind);
        TEasySQL setting;
        setting.TableName = "gone";
        setting.SortKeys = {{"x", false}};
        EXPECT_EQ(setting.CheckStructure(*database, false), Sjis(c.text));
        // A check without repair must leave even an unusable table name alone.
        EXPECT_EQ(setting.TableName, "gone");
        EXPECT_EQ(setting.CheckStructure(*database, true), Sjis(c.text));
        // Repaired onto the first table ("other" sorts before 名簿 by its bytes).
        EXPECT_EQ(setting.TableName, "other");
        EXPECT_EQ(setting.FieldList.GetNames(), TStrings{"X"});
        // The old key "x" differs from the new field "X" only in case, which field lists ignore,
        // yet it is dropped: a move to another table clears the keys.
        EXPECT_TRUE(setting.SortKeys.empty());
    }
}

TEST(EasySQL, RebuildFieldListKeepsSortKeys)
{
    auto database = Connected();
    TEasySQL setting = BoundSetting(*database);
    setting.FieldList.SetConstraint(0, Condition({{coEqual, "x", ""}}));
    // The new data set has no such field, and the key is still kept. That is the difference from
    // BindTable, which empties the keys.
    setting.SortKeys = {{Sjis("年齢"), true}};
    // A column of unknown type is listed as well, so the positions stay in line with the data set.
    TRowTable table({{"A", ftString, 1}, {"Odd", ftUnknown, 0}});
    TRowDataSet ds(table);
    ds.Open();
    setting.RebuildFieldList(ds);
    EXPECT_EQ(setting.FieldList.GetNames(), (TStrings{"A", "Odd"})) << "from the field definitions";
    EXPECT_TRUE(setting.FieldList.HasNoConstraints());
    EXPECT_EQ(setting.SortKeys.size(), 1u);
}

TEST(EasySQL, Assign)
{
    auto database = Connected();
    TEasySQL source = BoundSetting(*database);
    source.FieldList.SetConstraint(0, Condition({{coEqual, "x", ""}}));
    source.SortKeys = {{"a", true}};
    TEasySQL copy;
    copy.Assign(source);
    EXPECT_EQ(copy.TableName, source.TableName);
    EXPECT_EQ(copy.SortKeys, source.SortKeys);
    ASSERT_NE(copy.FieldList.GetConstraint(0), nullptr);
    // With a shared condition object, editing the copy would also change the source.
    EXPECT_NE(copy.FieldList.GetConstraint(0), source.FieldList.GetConstraint(0)) << "a deep copy";
    // Only a setting of the same class can be assigned, and the class is checked at run time.
    EXPECT_EQ(MessageOf([&] { copy.Assign(TDirectSQL()); }), "TEasySQL.Assign");
}

// Registers itself as the one querying window and notes the calls in order. The destructor sets
// null instead of a previous window, so two of these must not be alive at once. A test declares it
// before it opens anything.
class TRecordingWindow : public I_QueryingWindow {
public:
    TRecordingWindow() { SetQueryingWindow(this); }
    ~TRecordingWindow() { SetQueryingWindow(nullptr); }
    void ShowQuerying() override { Events += "show "; }
    void HideQuerying() override { Events += "hide "; }
    std::string Events;
};

TEST(EasySQL, TheQueryingWindowStandsAroundComposedQueries)
{
    SetFixedFormatSettings();
    TRecordingWindow window;
    auto database = Connected();
    TEasySQL setting = BoundSetting(*database);
    // The handle is dropped at once, because only the calls to the window matter here.
    setting.OpenDataset(*database, false);
    EXPECT_EQ(window.Events, "") << "a table is no query";
    setting.SortKeys = {{Sjis("年齢"), false}};
    setting.OpenDataset(*database, false);
    EXPECT_EQ(window.Events, "show hide ");
    // "old" is no integer, so opening raises after the window is already shown. Hiding it must
    // therefore happen on the way out of an exception too.
    setting.FieldList.SetConstraint(FieldIndex(setting, "年齢"), Condition({{coEqual, "old", ""}}));
    // The record accumulates, so the calls of the successful query are removed first.
    window.Events.clear();
    EXPECT_EQ(MessageOf([&] { setting.OpenDataset(*database, false); }), Sjis("'old' は正しい整数ではありません"));
    EXPECT_EQ(window.Events, "show hide ") << "hidden after a failure too";
}

TEST(DirectSQL, RunsOneReadingSelect)
{
    TRecordingWindow window;
    auto database = Connected();
    TDirectSQL setting;
    // The lines are joined into one statement. Age 30 matches ダ and ゾ, and by their bytes ゾ, 83
    // 5D, comes before ダ, 83 5F.
    setting.SQLText = {Sjis("select 名前, 年齢 from 名簿"), Sjis("where 年齢 = 30 order by 名前")};
    TOpenDatasetRef handle = setting.OpenDataset(*database, false);
    EXPECT_EQ(Names(handle->GetDataSet()), (std::vector<std::string>{"ゾ", "ダ"}));
    // Running the statement fills the field list, and it holds only the selected columns, not the
    // whole table.
    ASSERT_TRUE(setting.FieldList);
    EXPECT_EQ(setting.FieldList->GetNames(), (TStrings{Sjis("名前"), Sjis("年齢")}));
    EXPECT_EQ(setting.FieldList->GetFieldType(1), ftInteger);
    EXPECT_EQ(window.Events, "show hide ");
}

TEST(DirectSQL, RefusesAnythingButOneSelect)
{
    const AnsiString notOne = Sjis("SQL文は一つのSELECT文でなければいけません");
    // The order of the cases follows the checks: empty input, the first word, a single reading
    // statement, and last the errors of SQLite, whose own text is added after a carriage return. A
    // leading space already counts as a wrong first word.
    const struct {
        TStrings lines;
        AnsiString message;
    } cases[] = {
        {{}, Sjis("何も入力されていません")},
        {{" SELECT * FROM other"}, Sjis("最初の語句はSELECTでなければいけません")},
        {{"DELETE FROM other"}, Sjis("最初の語句はSELECTでなければいけません")},
        {{"SELECT 1; DELETE FROM other"}, notOne},
        {{"SELECT 1;", "DROP TABLE other"}, notOne},
        {{"SELECT * INTO copy FROM other"}, notOne},
        {{"SELECT load_extension('/tmp/evil.so')"}, notOne},
        {{"SELECT * FROM missing"}, Sjis("SQL文に誤りがあります\rno such table: missing")},
        {{"SELECT * FROM nowhere WHERE"}, Sjis("SQL文に誤りがあります\rincomplete input")},
    };
    for (const auto& c : cases) {
        // Calling front on an empty list is undefined, so the case without lines gets an empty
        // label.
        SCOPED_TRACE(SjisToUtf8(c.lines.empty() ? AnsiString() : c.lines.front()));
        auto database = Connected();
        TDirectSQL setting;
        setting.SQLText = c.lines;
        EXPECT_EQ(MessageOf([&] { setting.OpenDataset(*database, false); }), c.message);
        EXPECT_FALSE(setting.FieldList) << "no field list from a refused statement";
        // The statement is judged before any table is copied, so a refusal costs no reading. This
        // also holds for the unknown table.
        EXPECT_EQ(database->TablesOpened, 0) << "nothing was read";
    }
}

TEST(DirectSQL, ATableThatDoesNotCopyMattersOnlyWhenRead)
{
    auto database = Connected();
    database->TableNames.push_back("broken"); // listed, but it does not open
    TDirectSQL setting;
    // The name occurs only inside a string literal. Finding the needed tables by searching the
    // text for names would try to open "broken" and fail.
    setting.SQLText = {"SELECT * FROM other WHERE X <> 'broken'"};
    EXPECT_NO_THROW(setting.OpenDataset(*database, false));
    setting.SQLText = {"SELECT * FROM broken"};
    // The table is listed, so the message says it cannot be opened, unlike the "no such table"
    // error for an unlisted name.
    EXPECT_EQ(MessageOf([&] { setting.OpenDataset(*database, false); }), Sjis("テーブル「broken」を開けません"));
}

TEST(DirectSQL, AssignAndFieldList)
{
    TDirectSQL empty;
    // Without a field list there is nothing to refer to, so the getter raises.
    EXPECT_EQ(MessageOf([&] { empty.GetFieldList(); }), "TDirectSQL.GetFieldList");
    TDirectSQL copy;
    // The class is right here, but the source has no field list yet, and that is refused as well.
    EXPECT_EQ(MessageOf([&] { copy.Assign(empty); }), "TDirectSQL.Assign");
    EXPECT_EQ(MessageOf([&] { copy.Assign(TEasySQL()); }), "TDirectSQL.Assign");
    TDirectSQL source;
    source.SQLText = {"SELECT 1"};
    source.FieldList = std::make_unique<TFieldList>();
    source.FieldList->Add("N", ftInteger, nullptr);
    copy.Assign(source);
    EXPECT_EQ(copy.SQLText, source.SQLText);
    EXPECT_EQ(copy.GetFieldList().GetNames(), TStrings{"N"});
}

TEST(TemporaryTable, CopiesAListedTable)
{
    auto database = Connected();
    // The caller owns the copy, which arrives connected and holds a single table with a fixed
    // name, whatever the source table was called.
    auto temporary = CreateTemporaryTable(*database, Sjis("名簿"));
    EXPECT_TRUE(temporary->GetConnected());
    EXPECT_EQ(temporary->TableNames, TStrings{"DBTEMP.DB"});
    TPutinTableRef table = temporary->CreateTable();
    // The name has to be set before the data set is opened, since it decides what is read.
    table->SetTableName("DBTEMP.DB");
    table->GetDataSet().Open();
    EXPECT_EQ(Names(table->GetDataSet()), (std::vector<std::string>{"ダ", "ゼ", "Ａ", "ゾ", "b", "ソ", "A"}));
    // Names left the cursor behind the last row, so it must go back before a field is read.
    table->GetDataSet().First();
    // Shows that the column is still a date after copying: the value prints with a four-digit
    // year.
    EXPECT_EQ(table->GetDataSet().FindField(Sjis("誕生日"))->AsString(), "1990/04/01");
    EXPECT_EQ(table->GetTableName(), "DBTEMP.DB");
}

TEST(TemporaryTable, ReadsThroughAQueryWhenTheTableDoesNotOpen)
{
    auto database = Connected();
    // Marks the table as one that fails to open directly, which leaves SELECT as the way to fill
    // the copy.
    database->QueryOnlyTables = {Sjis("名簿")};
    auto temporary = CreateTemporaryTable(*database, Sjis("名簿"));
    TPutinQueryRef query = temporary->CreateQuery();
    // GetSQL returns the statement's lines by reference, so they can be assigned before opening. A
    // count of 7 means that all rows of People were copied.
    query->GetSQL() = {"SELECT count(*) AS N FROM \"DBTEMP.DB\""};
    query->GetDataSet().Open();
    EXPECT_EQ(query->GetDataSet().FindField("N")->AsInteger(), 7);
}

TEST(TemporaryTable, OnlyListedTables)
{
    auto database = Connected();
    EXPECT_EQ(MessageOf([&] { CreateTemporaryTable(*database, "nothing"); }), Sjis("テーブル「nothing」がありません"));
    // The name is compared with the list first, so an unknown one is refused without an attempt to
    // open it.
    EXPECT_EQ(database->TablesOpened, 0);
}

} // namespace
