/*
 * Exercises the SQLite side of the platform layer: datasets are copied into a private database,
 * queried with SQL, and read back as Shift-JIS text. In most database tests a row table feeds a
 * fixture whose constructor copies it to table "T", and queries then run against that copy. Rows
 * are deliberately stored out of order, so a correct result has to come from the collation or from
 * an ORDER BY. The two SqlText tests at the end need no database; they check the scanner that
 * recognises a single SELECT and the one that turns named parameters into question marks.
 */
#include "platform/SqlText.h"
#include "platform/SqliteQuery.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Texts whose Shift-JIS order differs from their Unicode order: full-width letters come
// before katakana in Shift-JIS (82xx < 83xx) but after them in Unicode (FFxx > 30xx), and
// half-width katakana (single bytes A1..DF) come after kanji of the lead bytes 81..9F.
// ゼ ソ ゾ ダ end in the bytes 5B 5C 5D 5F ("[", "\", "]", "_").
const char* const kSjisOrder[] = {"A", "B", "a", "b", "Ａ", "ゼ", "ソ", "ソA", "ゾ", "ダ", "亜", "ｱ"};

TRowTable Names()
{
    // "No" records the insertion order, so ORDER BY "No" gives a stable sequence that doesn't
    // depend on the collation: ダ is 0, Ａ is 4 and ゼ is 11. Tests rely on these positions and on
    // the total of 12 rows.
    TRowTable table({{"Name", ftString, 20}, {"No", ftInteger, 0}});
    // Stored out of order on purpose.
    int64_t n = 0;
    for (const char* name : {"ダ", "b", "ｱ", "ソA", "Ａ", "A", "亜", "ゾ", "a", "ソ", "B", "ゼ"})
        table.AddRow({Sjis(name), n++});
    return table;
}

TStrings Column(TDataSet& ds, const char* field)
{
    // Walks the open dataset from its first row to Eof, so the caller's cursor position is lost.
    TStrings values;
    for (ds.First(); !ds.Eof(); ds.Next())
        values.push_back(ds.FindField(field)->AsString());
    return values;
}

// A private database holding the table "T" copied from a dataset.
struct TCopyFixture {
    // The source must be open before the copy reads it. Both members are constructed before this
    // body runs, so the database is ready to receive the table.
    explicit TCopyFixture(TRowTable table) : source(std::move(table))
    {
        source.Open();
        CopyDataSetToSqlite(source, database, "T");
    }
    TStrings Query(const AnsiString& sql, const TParams& params = TParams())
    {
        // Each call uses a fresh query, so no SQL or parameters carry over between calls. The
        // result is taken from a column called "Name", which the statement must therefore select
        // or alias.
        TSqliteQuery query(&database);
        query.SQL() = {sql};
        query.Params() = params;
        query.Open();
        return Column(query, "Name");
    }
    TRowDataSet source;
    TSqliteDatabase database;
};

TEST(SqliteDatabase, OrderByFollowsShiftJisBytes)
{
    TCopyFixture fixture(Names());
    TStrings expected;
    for (const char* name : kSjisOrder)
        expected.push_back(Sjis(name));
    EXPECT_EQ(fixture.Query(Sjis("SELECT \"Name\" FROM \"T\" ORDER BY \"Name\"")), expected);
    // The names are all distinct, so descending order must be the exact mirror of ascending, with
    // no ties to settle.
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(fixture.Query(Sjis("SELECT \"Name\" FROM \"T\" ORDER BY \"Name\" DESC")), expected);
}

TEST(SqliteDatabase, CompareAsSjisCharacterByCharacter)
{
    // Pairs are compared as UTF-8 input but ordered by Shift-JIS bytes. For ソA against ゾ the
    // second bytes 5C and 5D decide before the extra A counts, giving -1; ｱ is the single byte B1
    // and so follows 亜, which starts with 88.
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"A", "A", 0},   {"A", "AB", -1}, {"a", "B", 1},     {"Ａ", "ゼ", -1},
        {"ｱ", "亜", 1},  {"ゾ", "ソ", 1},  {"ソA", "ゾ", -1}, {"😀", "亜", 1}, // no Shift-JIS form: after all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        EXPECT_EQ(CompareAsSjis(c.a, c.b), c.order);
        // Swapping the arguments must flip the sign, since a collation that isn't antisymmetric
        // would make sorting unreliable.
        EXPECT_EQ(CompareAsSjis(c.b, c.a), -c.order);
    }
}

TEST(SqliteDatabase, LikeAndEqualsAreExactOverTrailBytes)
{
    TCopyFixture fixture(Names());
    // Matches are listed in "No" order, not collation order: ソA was stored at 3 and ソ at 9, so ソA
    // comes first.
    const struct {
        const char* where;
        std::vector<const char*> found;
    } cases[] = {
        {"\"Name\" LIKE '%ソ%'", {"ソA", "ソ"}}, // not ゾ, whose trail byte differs by one
        {"\"Name\" LIKE '%ゾ%'", {"ゾ"}},
        {"\"Name\" LIKE '%ダ'", {"ダ"}},
        {"\"Name\" LIKE 'a'", {"a"}}, // case-sensitive, like "="
        {"\"Name\" = 'A'", {"A"}},
        {"\"Name\" = 'ゼ'", {"ゼ"}},
        {"\"Name\" LIKE '_A'", {"ソA"}}, // one character, not one byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        TStrings expected;
        for (const char* name : c.found)
            expected.push_back(Sjis(name));
        EXPECT_EQ(fixture.Query(Sjis("SELECT \"Name\" FROM \"T\" WHERE ") + Sjis(c.where) + " ORDER BY \"No\""),
                  expected);
    }
}

TEST(SqliteDatabase, PrepareQueryAcceptsOnlyOneReadingSelect)
{
    TCopyFixture fixture(Names());
    const AnsiString notOne = Sjis("SQL文は一つのSELECT文でなければいけません");
    // The error column holds a tag, not the message: "one" stands for the fixed refusal text in
    // notOne, and "syntax" for a message that only has to begin with the general error heading,
    // because the rest comes from the database.
    const struct {
        const char* sql;
        const char* error; // nullptr: accepted
    } cases[] = {
        {"SELECT * FROM T", nullptr},
        {"SELECT * FROM T;", nullptr},
        {"SELECT * FROM T; ; -- done\n", nullptr},
        {"SELECT * FROM T; DELETE FROM T", "one"},
        {"SELECT * FROM T; ; SELECT 1", "one"},
        {"SELECT load_extension('/tmp/x.so')", "one"},
        {"SELECT LOAD_EXTENSION('x')", "one"},
        {"DELETE FROM T", "one"},
        {"PRAGMA table_info(T)", "one"},
        {"ATTACH ':memory:' AS x", "one"},
        {"EXPLAIN SELECT 1", "one"},
        {"SELECT * FROM T; x", "one"},
        {"SELEC * FROM T", "syntax"},
        {"SELECT * FROM Missing", "syntax"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const AnsiString message = MessageOf([&] { fixture.database.PrepareQuery(c.sql); });
        if (!c.error)
            EXPECT_EQ(message, "(nothing raised)");
        else if (std::string(c.error) == "one")
            EXPECT_EQ(message, notOne);
        else
            EXPECT_EQ(message.rfind(Sjis("SQL文に誤りがあります\r"), 0), 0u) << SjisToUtf8(message);
    }
    EXPECT_EQ(MessageOf([&] { fixture.database.PrepareQuery("SELECT * FROM Missing"); }),
              Sjis("SQL文に誤りがあります\rno such table: Missing"));
    // The refused DELETE statements above must not have run even in part, so the row numbered 0 is
    // still found.
    EXPECT_EQ(fixture.Query("SELECT Name FROM T WHERE No = 0").size(), 1u) << "the table is intact";
}

TEST(SqliteDatabase, TheCopyKeepsTypesAndValues)
{
    TRowTable table({{"Name", ftString, 5},
                     {"Count", ftSmallint, 0},
                     {"Price", ftCurrency, 0},
                     {"Flag", ftBoolean, 0},
                     {"Day", ftDate, 0},
                     {"At", ftDateTime, 0},
                     {"Note", ftMemo, 0},
                     {"Picture", ftGraphic, 0}});
    // Dates are day numbers whose fraction is the time of day: 45292.0 is 2024-01-01 at midnight
    // and 45292.5 is noon that day. The blob starts with a zero byte, which would cut it short if
    // it were handled as a C string.
    table.AddRow({Sjis("ゾ]"), int64_t{3}, 1.25, true, 45292.0, 45292.5, Sjis("行1\r\n行2"), TBlobData{0, 1, 2}});
    // A row without values must come back as null in every column, not as zeros or empty text.
    table.AddRow({});
    TCopyFixture fixture(std::move(table));
    TSqliteQuery query(&fixture.database);
    query.SQL() = {"SELECT * FROM T"};
    query.Open();
    ASSERT_EQ(query.FieldCount(), 8);
    const TFieldType types[] = {ftString, ftSmallint, ftCurrency, ftBoolean, ftDate, ftDateTime, ftMemo, ftGraphic};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(query.Fields(i).DataType(), types[i]) << i;
    EXPECT_EQ(query.Fields(0).Size(), 5);
    EXPECT_EQ(query.FindField("Name")->AsString(), Sjis("ゾ]"));
    EXPECT_EQ(query.FindField("Count")->AsInteger(), 3);
    EXPECT_DOUBLE_EQ(query.FindField("Price")->AsFloat(), 1.25);
    EXPECT_TRUE(query.FindField("Flag")->AsBoolean());
    EXPECT_EQ(query.FindField("At")->AsString(), "2024/01/01 12:00:00");
    EXPECT_EQ(query.FindField("Note")->AsString(), Sjis("行1\r\n行2"));
    EXPECT_EQ(std::get<TBlobData>(query.FindField("Picture")->Value()), (TBlobData{0, 1, 2}));
    query.Next();
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(query.Fields(i).IsNull()) << i;
    // Stored forms: dates as text, Booleans as 0/1.
    TSqliteQuery stored(&fixture.database);
    // Reads the stored form through SQL instead of through the field conversions. The comparison
    // with a full timestamp shows that even a pure date is kept with a midnight time.
    stored.SQL() = {"SELECT typeof(Day) AS Name FROM T WHERE Flag = 1 AND Day = '2024-01-01 00:00:00'"};
    stored.Open();
    EXPECT_EQ(stored.RecordCount(), 1);
    EXPECT_EQ(stored.FindField("Name")->AsString(), "text");
}

TEST(SqliteDatabase, ParametersBindByNameWithTheirTypes)
{
    TRowTable table({{"Name", ftString, 5}, {"Day", ftDate, 0}, {"Flag", ftBoolean, 0}});
    table.AddRow({AnsiString("x"), 45292.0, true});
    table.AddRow({AnsiString("y"), 45293.0, false});
    TCopyFixture fixture(std::move(table));
    TParams params;
    // The parameters are created in the opposite order to their use in the SQL, and their types
    // differ, so binding by position would swap the date and the Boolean. Only x meets both
    // conditions; y fails each of them.
    params.CreateParam(ftDate, ":Param1").Value = 45292.0;
    params.CreateParam(ftBoolean, ":Param0").Value = true;
    EXPECT_EQ(fixture.Query("SELECT Name FROM T WHERE Flag = :Param0 AND Day <= :Param1", params), TStrings{"x"});
    // A name in the SQL with no matching parameter raises an error that quotes it, instead of
    // binding null and quietly finding nothing.
    EXPECT_EQ(MessageOf([&] { fixture.Query("SELECT Name FROM T WHERE Day = :Other", params); }),
              Sjis("パラメータ「:Other」の値がありません"));
}

TEST(SqliteDatabase, ExpressionColumnsTakeTheTypeOfTheirValues)
{
    TCopyFixture fixture(Names());
    TSqliteQuery query(&fixture.database);
    // None of these columns has a declared type to copy, so the type has to come from the values.
    query.SQL() = {"SELECT count(*) AS N, max(Name) AS Last, 1.5 AS R, NULL AS Void FROM T"};
    query.Open();
    EXPECT_EQ(query.FindField("N")->DataType(), ftInteger);
    EXPECT_EQ(query.FindField("N")->AsInteger(), 12);
    EXPECT_EQ(query.FindField("Last")->DataType(), ftString);
    EXPECT_EQ(query.FindField("Last")->AsString(), Sjis("ｱ")) << "max() compares with the column's collation";
    // ｱ is one byte in Shift-JIS but three in UTF-8, so a size of 1 shows that the width isn't
    // measured on the UTF-8 form.
    EXPECT_EQ(query.FindField("Last")->Size(), 1);
    EXPECT_EQ(query.FindField("R")->DataType(), ftFloat);
    EXPECT_TRUE(query.FindField("Void")->IsNull());
}

TEST(SqliteDatabase, QueryRowsMoveBothWaysWithBookmarks)
{
    TCopyFixture fixture(Names());
    TSqliteQuery query(&fixture.database);
    query.SQL() = {"SELECT Name FROM T ORDER BY No"};
    query.Open();
    // Moves from row 0 to row 4, which is Ａ. Last goes to row 11 and the step back to row 8, so
    // the bookmark has to undo both moves.
    query.MoveBy(4);
    const AnsiString mark = query.Bookmark();
    query.Last();
    EXPECT_EQ(query.MoveBy(-3), -3);
    query.SetBookmark(mark);
    EXPECT_EQ(query.FindField("Name")->AsString(), Sjis("Ａ"));
}

TEST(SqliteDatabase, QueryOnlyRefusesChanges)
{
    TCopyFixture fixture(Names());
    // Has to follow the fixture's copy, which itself writes to the database. Reading must go on
    // working afterwards.
    fixture.database.SetQueryOnly();
    EXPECT_THROW(fixture.database.Execute("DELETE FROM T"), EDatabaseError);
    EXPECT_EQ(fixture.Query("SELECT Name FROM T").size(), 12u);
}

TEST(SqliteDatabase, AFailedCopyLeavesNoTable)
{
    TRowTable table({{"Name", ftString, 5}});
    table.AddRow({AnsiString("\x81")}); // a lead byte alone is no Shift-JIS text
    TRowDataSet source(std::move(table));
    source.Open();
    TSqliteDatabase database;
    EXPECT_EQ(MessageOf([&] { CopyDataSetToSqlite(source, database, "T"); }),
              Sjis("「T」の項目「Name」に変換できない文字があります"));
    EXPECT_THROW(database.PrepareQuery("SELECT * FROM T"), EDatabaseError);
    // Copying a good table under the same name into the same database shows that the failure left
    // nothing that blocks a retry.
    TRowDataSet good(Names());
    good.Open();
    CopyDataSetToSqlite(good, database, "T");
    EXPECT_NO_THROW(database.PrepareQuery("SELECT * FROM T"));
}

TEST(SqlText, SingleSelectStatements)
{
    // The scanner must know where literals, quoted names, brackets and comments end, because a
    // semicolon or INTO counts only outside them. A doubled quote, as in 'it''s; INTO', stays
    // inside its literal. SELECT must also be a whole word, so SELECTED is refused.
    const struct {
        const char* sql;
        bool single;
    } cases[] = {
        {"SELECT * FROM T", true},
        {"select a\nfrom t\nwhere b = 'INTO; x'", true}, // literals are skipped whole
        {"SELECT \"INTO\" FROM [a;b]", true},
        {"SELECT * FROM T; -- comment\n;", true},
        {"SELECT * FROM T /* ; DROP */", true},
        {"SELECT 'it''s; INTO' FROM T", true},
        {"SELECT * FROM [ゾ]; DELETE", false}, // ゾ ends in "]": the bracket stays open only once
        {"SELECT * FROM [ゾ]", true},
        {"SELECT 1; DELETE FROM T", false},
        {"SELECT * INTO X FROM T", false},
        {"select * into x from t", false},
        {" SELECT 1", true}, // leading blanks are the caller's check
        {"SELECTED 1", false},
        {"UPDATE T SET a = 1", false},
        {"", false},
        {"-- only a comment", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSingleSelectStatement(Sjis(c.sql)), c.single) << c.sql;
}

TEST(SqlText, NamedParametersBecomePositional)
{
    // One name is listed for each question mark, in order and with repeats: :P1,:P0,:P1 gives P1,
    // P0, P1, so values can be bound by walking the list. Names lose their colon. A double colon,
    // or a colon followed by a blank, is left as it stands.
    const struct {
        const char* sql;
        const char* positional;
        TStrings names;
    } cases[] = {
        {"SELECT * FROM T WHERE a = :Param0 AND b < :Param1", "SELECT * FROM T WHERE a = ? AND b < ?", {"Param0", "Param1"}},
        {"SELECT :P1,:P0,:P1", "SELECT ?,?,?", {"P1", "P0", "P1"}},
        {"SELECT ':Param0', \":x\", [:y] FROM T -- :z\n/* :w */", "SELECT ':Param0', \":x\", [:y] FROM T -- :z\n/* :w */", {}},
        {"SELECT a::text FROM T WHERE b=:名前", "SELECT a::text FROM T WHERE b=?", {"名前"}},
        {"SELECT a : b FROM T", "SELECT a : b FROM T", {}},
    };
    for (const auto& c : cases) {
        // Starts with a stale entry to check that the function replaces the list and doesn't
        // append to it.
        TStrings names{"left over"};
        EXPECT_EQ(PositionalParameters(Sjis(c.sql), names), Sjis(c.positional)) << c.sql;
        TStrings expected;
        for (const AnsiString& name : c.names)
            expected.push_back(Sjis(name));
        EXPECT_EQ(names, expected) << c.sql;
    }
}

} // namespace
