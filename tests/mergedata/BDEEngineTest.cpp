// The engines of designs from the BDE's time: engine 0's file and folder checks, files
// through the file readers, aliases from the settings, and ODBC data sources through the
// real driver manager with the SQLite ODBC driver; the connection strings, password
// failures and the login retry.
#include "CSVFixtures.h"
#include "DAOFixtures.h"
#include "ConditionSupport.h"
#include "OdbcFixtures.h"
#include "foundation/PathUtils.h"
#include "mergedata/BDEEngineDatabase.h"
#include "mergedata/DatabaseLogin.h"
#include "mergedata/OdbcConnection.h"
#include "mergedata/OdbcLibrary.h"
#include "mergedata/OpenDataset.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/SQLSetting.h"
#include "mergedata/SQLComposer.h"
#include "mergedata/TemporaryDatabase.h"
#include "platform/ModelPath.h"
#include "platform/Registry.h"
#include "support/TempHome.h"
#include "support/TestSupport.h"

#include <QDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Opens databases through the engine codes, turns what their tables and queries hold into one
// string, and compares it with literal text. Tests on live data sources use a fixture whose SetUp
// checks for the driver or server and then calls UseOdbcFixture, so both happen before a
// connection is opened. Records come back through TableRecords or QueryRecords with "|" between
// fields, a line feed between records and "~" for a field without a value. Failures are caught as
// text by MessageOf. TShownMessages and TScriptedLogin collect notes and password questions, so
// they must be constructed before the call that causes them.
class OdbcDataSource : public ::testing::Test {
protected:
    // GoogleTest does not run the test body after a skip or a fatal failure in SetUp, so the
    // driver is checked here once and not in each test.
    void SetUp() override
    {
        if (SqliteOdbcDriverPath().isEmpty())
            SKIP_FOR_WANT_OF("the SQLite ODBC driver is not installed");
        UseOdbcFixture();
    }
};

// The SQL is a list of lines. Text and parameters must be in place before Open, which runs the
// statement, and the local query reference keeps the dataset alive while RecordsOf reads it.
AnsiString QueryRecords(TPutinDatabase& database, const TStrings& sql, const TParams& params = {})
{
    TPutinQueryRef query = database.CreateQuery();
    query->GetSQL() = sql;
    query->GetParams() = params;
    query->GetDataSet().Open();
    return RecordsOf(query->GetDataSet());
}

// The name has to be set before Open. An exception from either step passes through to the caller,
// which lets MessageOf wrap this helper to test refusals.
AnsiString TableRecords(TPutinDatabase& database, const AnsiString& table)
{
    TPutinTableRef ref = database.CreateTable();
    ref->SetTableName(table);
    ref->GetDataSet().Open();
    return RecordsOf(ref->GetDataSet());
}

TEST_F(OdbcDataSource, TheDataSourceIsFoundByItsExactNameAndListsTablesAndViews)
{
    auto database = OpenPutinDatabase(dkOdbcDataSource, "Fixture");
    EXPECT_EQ(database->EngineCode(), ecBdeDsn);
    EXPECT_TRUE(database->GetConnected());
    // The list is expected in sorted order, so the name with the quotation mark comes first: "q"
    // sorts before "t".
    EXPECT_EQ(database->TableNames, (TStrings{"q\"t", "t", "v", "wide"}));
    EXPECT_EQ(FindDSNDriver("Fixture"), "SQLite3 Test");
    // These differ from "Fixture" by case, by a trailing blank or by a lost last letter, and each
    // must be refused. The message puts the general line first, then a carriage return and the
    // reason with the name as it was given.
    for (const char* name : {"fixture", "FIXTURE", "Fixture ", "Fixtur"})
        EXPECT_EQ(MessageOf([&] { OpenPutinDatabase(dkOdbcDataSource, name); }),
                  Sjis("データベースをオープンできません\rﾃﾞｰﾀｿｰｽ「") + name + Sjis("」は定義されていません"))
            << name;
}

TEST_F(OdbcDataSource, TablesAreReadWholeUnderTheirQuotedNames)
{
    auto database = OpenPutinDatabase(dkOdbcDataSource, "Fixture");
    EXPECT_EQ(TableRecords(*database, "t"), Sjis("1|山﨑|1.5\n2|佐藤|2.25\n3|50%引き|~"));
    TPutinTableRef quoted = database->CreateTable();
    // Both this table and its column have a double quote in their names, so the read works only if
    // the quote is escaped in the statement, and the field name must come back without the
    // escaping.
    quoted->SetTableName("q\"t");
    quoted->GetDataSet().Open();
    ASSERT_EQ(quoted->GetDataSet().FieldCount(), 1);
    EXPECT_EQ(quoted->GetDataSet().Fields(0).FieldName(), "a\"b");
    EXPECT_EQ(RecordsOf(quoted->GetDataSet()), "x");
    // The whole string is taken as one table name. The semicolon and the DROP therefore end up
    // inside the message and not in a statement.
    EXPECT_EQ(MessageOf([&] { TableRecords(*database, "t; DROP TABLE t"); }),
              Sjis("テーブル「t; DROP TABLE t」がありません"));
    // A character with no Shift-JIS form becomes the substitute, and the user is told once.
    TShownMessages messages;
    EXPECT_EQ(TableRecords(*database, "wide"), Sjis("?野"));
    EXPECT_EQ(messages.Texts(),
              std::vector<AnsiString>{Sjis("「wide」の1件の値に使用できない文字があったため、近い文字か「?」に"
                                           "置き換えて読み込みました。\r（最初は項目「name」の1件目）")});
}

TEST_F(OdbcDataSource, AJapaneseDataSourceItsTablesAndItsFieldsAreReachedByTheirNames)
{
    const AnsiString name = Sjis(kJapaneseDataSource);
    EXPECT_EQ(FindDSNDriver(name), "SQLite3 Test");
    auto database = OpenPutinDatabase(dkOdbcDataSource, name);
    ASSERT_TRUE(database->GetConnected());
    const AnsiString guide = PathToModel(QStringLiteral("案内〜2024"));
    TStrings tables{Sjis("住所録"), guide};
    // The expected list is sorted by the same byte order as the database's list, so the test need
    // not spell out where the key falls beside the Shift-JIS name.
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(database->TableNames, tables) << "a name beyond Shift-JIS is listed by its key";

    TPutinTableRef table = database->CreateTable();
    table->SetTableName(Sjis("住所録"));
    table->GetDataSet().Open();
    TStrings fields;
    for (int i = 0; i < table->GetDataSet().FieldCount(); ++i)
        fields.push_back(table->GetDataSet().Fields(i).FieldName());
    EXPECT_EQ(fields, (TStrings{Sjis("番号"), Sjis("氏名"), "?"})) << "each name whole, without what follows it";
    EXPECT_EQ(RecordsOf(table->GetDataSet()), Sjis("1|山田|a\n2|佐藤|b\n3|鈴木|~"));
    EXPECT_EQ(TableRecords(*database, guide), Sjis("～")) << "the wave dash takes its CP932 form";

    // A binding composes its statement with the Japanese names, and it merges.
    TEasySQL setting;
    // BindTable comes first because the setting starts empty: IndexOfName below can find a field
    // only after the table's fields are in FieldList.
    ASSERT_TRUE(setting.BindTable(*database, Sjis("住所録")));
    setting.FieldList.SetConstraint(setting.FieldList.IndexOfName(Sjis("番号")), Condition({{coGreater, "1", ""}}));
    // The flag true sorts descending. The condition above keeps numbers greater than 1, which
    // leaves 佐藤 (2) and 鈴木 (3), and the descending names put record 3 before record 2.
    setting.SortKeys = {{Sjis("氏名"), true}};
    TOpenDatasetRef handle = setting.OpenDataset(*database, false);
    ASSERT_TRUE(handle);
    EXPECT_EQ(RecordsOf(handle->GetDataSet()), Sjis("3|鈴木|~\n2|佐藤|b"));
}

// A binding reads its table more than once as it opens, and again each time its design becomes
// active (the connection closed and made anew), and the grid and a print read it through
// connections of their own: the note of changed text comes once for the same data.
TEST_F(OdbcDataSource, TheNoteOfChangedTextComesOnceOverReadsAndReconnections)
{
    auto database = OpenPutinDatabase(dkOdbcDataSource, "Fixture");
    TShownMessages messages;
    // Three activations of three reads make nine reads of the same table, yet one note is
    // expected.
    for (int activation = 0; activation < 3; ++activation) {
        for (int read = 0; read < 3; ++read)
            EXPECT_EQ(TableRecords(*database, "wide"), Sjis("?野"));
        // Closing and reopening shows that the memory of the note does not end with the
        // connection.
        database->SetConnected(false);
        database->SetConnected(true);
    }
    EXPECT_EQ(messages.Texts().size(), 1u);
    // A second database object shows that the memory does not belong to the first object either.
    auto another = OpenPutinDatabase(dkOdbcDataSource, "Fixture");
    EXPECT_EQ(TableRecords(*another, "wide"), Sjis("?野"));
    EXPECT_EQ(messages.Texts().size(), 1u) << "another connection reads the same data";
}

TEST_F(OdbcDataSource, QueryParametersAreBoundInTheOrderTheyAppear)
{
    auto database = OpenPutinDatabase(dkOdbcDataSource, "Fixture");
    TParams params;
    // Param1 is created before Param0 although the statement uses Param0 first. Binding in list
    // order would compare id with a name; binding by appearance gives id >= 1 and name <> 佐藤,
    // which leaves records 1 and 3.
    params.CreateParam(ftString, "Param1").Value = Sjis("佐藤");
    params.CreateParam(ftInteger, "Param0").Value = int64_t{1};
    EXPECT_EQ(QueryRecords(*database, {"SELECT id FROM t", "WHERE id >= :Param0 AND name <> :Param1", "ORDER BY id"},
                           params),
              "1\n3");
    // Literals and quoted names holding ":" are no parameters; a repeated name binds twice.
    EXPECT_EQ(QueryRecords(*database, {"SELECT ':Param1' AS \"x:y\" FROM t WHERE id = :Param0 OR id = :Param0 + 1"},
                           params),
              ":Param1\n:Param1");
    // The percent sign in the value reaches LIKE unchanged. The pattern becomes "50%%", which
    // matches 50%引き in record 3.
    TParams like;
    like.CreateParam(ftString, "Param0").Value = Sjis("50%");
    EXPECT_EQ(QueryRecords(*database, {"SELECT id FROM t WHERE name LIKE :Param0 || '%'"}, like), "3");
    // The list passed here holds Param0 and Param1 but no Missing, and the message gives the name
    // without its colon.
    EXPECT_EQ(MessageOf([&] { QueryRecords(*database, {"SELECT id FROM t WHERE id = :Missing"}, params); }),
              Sjis("パラメータ「Missing」がありません"));
}

TEST_F(OdbcDataSource, TextRoundTripsInShiftJis)
{
    auto database = OpenPutinDatabase(dkOdbcDataSource, "Fixture");
    TParams params;
    // The character 﨑 is in CP932 but not in JIS X 0208, so the value must be converted with CP932
    // both when it is bound and when it is read back.
    params.CreateParam(ftString, "Param0").Value = Sjis("山﨑");
    EXPECT_EQ(QueryRecords(*database, {"SELECT id, name FROM t WHERE name = :Param0"}, params), Sjis("1|山﨑"));
    TShownMessages messages;
    // A query's result gets the same substitution and the same single note as a table read.
    EXPECT_EQ(QueryRecords(*database, {"SELECT name FROM wide"}), Sjis("?野"));
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST_F(OdbcDataSource, OnlyOneSelectStatementReachesTheDriver)
{
    auto database = OpenPutinDatabase(dkOdbcDataSource, "Fixture");
    // Three ways to write are tried: a second statement after a SELECT, a statement that is no
    // SELECT, and a SELECT that creates a table with INTO.
    for (const char* sql : {"SELECT 1; DELETE FROM t", "DELETE FROM t", "SELECT * INTO u FROM t"})
        EXPECT_EQ(MessageOf([&] { QueryRecords(*database, {sql}); }), Sjis("SQL文は一つのSELECT文でなければいけません"))
            << sql;
    // The count is the real proof: had either DELETE been run before the refusal was reported, it
    // would be 0 and not 3.
    EXPECT_EQ(QueryRecords(*database, {"SELECT COUNT(*) FROM t"}), "3");
}

TEST_F(OdbcDataSource, ComposedQueriesUseTheDriversQuotes)
{
    auto database = OpenPutinDatabase(dkOdbcDataSource, "Fixture");
    // Queries go to the data source itself, unlike the file kinds further down, which need their
    // records copied to a temporary table first.
    EXPECT_FALSE(database->NeedsTemporaryTable());
    // The name is enclosed in double quotes and the one inside it is doubled, so q"t becomes
    // "q""t".
    EXPECT_EQ(database->getSQLComposer()->QuotedName("q\"t"), "\"q\"\"t\"");
    EXPECT_EQ(QueryRecords(*database, {"SELECT * FROM " + database->getSQLComposer()->QuotedName("q\"t")}), "x");
}

TEST_F(OdbcDataSource, AnAliasNotInTheSettingsIsTriedAsADataSource)
{
    // The temporary home gives the test settings without an alias called Fixture, so the lookup
    // there fails and the name is tried as a data source.
    TTempHome home;
    auto database = TPutinDatabase::CreateForEngine(ecBdeAlias);
    database->Kind = dkBdeAlias;
    database->Path = "Fixture";
    database->Open();
    EXPECT_EQ(database->TableNames.size(), 4u);
    EXPECT_EQ(TableRecords(*database, "v"), "1\n2\n3");
}

TEST(BDEAlias, AnAliasOfTheSettingsOpensItsKindAndPath)
{
    TTempHome home;
    TCSVFolder folder;
    folder.Write("list.csv", Sjis("名前,年\n山田,42\n"));
    {
        // The inner block ends the registry object's life before the database is opened, so the
        // key is closed by the time the alias is looked up.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(TBDEAliasDatabase::AliasKey() + Sjis("\\名簿"), true));
        registry.WriteInteger("Kind", dkText);
        registry.WriteString("Path", folder.Path());
    }
    auto database = OpenPutinDatabase(dkBdeAlias, Sjis("名簿"));
    EXPECT_EQ(database->EngineCode(), ecBdeAlias);
    EXPECT_EQ(database->TableNames, TStrings{"list.csv"});
    // The first line of the file supplies the field names, so just one record remains.
    EXPECT_EQ(TableRecords(*database, "list.csv"), Sjis("山田|42"));
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(TBDEAliasDatabase::AliasKey() + Sjis("\\壊れ"), true));
        // An alias stored in the settings may not name a data source as its kind. This differs
        // from a name absent from the settings, which is tried as one.
        registry.WriteInteger("Kind", dkOdbcDataSource);
        registry.WriteString("Path", "Fixture");
    }
    EXPECT_EQ(MessageOf([] { OpenPutinDatabase(dkBdeAlias, Sjis("壊れ")); }),
              Sjis("データベースをオープンできません\rサポートされていないDBです"));
}

// Sets the kind and path but does not open, so a test can set more properties first. Calling Open
// directly also yields the bare reason, without the general first line that OpenPutinDatabase puts
// before it.
std::unique_ptr<TPutinDatabase> Connection(TPutinEngineCode engine, uint8_t kind, const AnsiString& path)
{
    auto database = TPutinDatabase::CreateForEngine(engine);
    database->Kind = kind;
    database->Path = path;
    return database;
}

TEST(BDENative, PathsAreCheckedBeforeAnyReaderIsAsked)
{
    TCSVFolder folder;
    const AnsiString file = folder.Write("a.TXT", "x\n1\n");
    const AnsiString missing = PathCombine(folder.Path(), "none");
    // Existence is tested before the sort of path: a missing path gives the same message for
    // Access, which wants a file, and for Paradox, which wants a folder. Only a path of the right
    // sort gets as far as the search for tables or the refusal of the kind.
    const struct {
        uint8_t kind;
        AnsiString path;
        AnsiString message;
    } cases[] = {
        {dkAccess, folder.Path(), folder.Path() + Sjis("はディレクトリです")},
        {dkAccess, missing, missing + Sjis("は存在しません")},
        {dkParadox, file, file + Sjis("はディレクトリではありません")},
        {dkParadox, missing, missing + Sjis("は存在しません")},
        {dkParadox, folder.Path(), Sjis("データベース内にテーブルが一つもありません")}, // no *.DB
        {dkDBase, folder.Path(), Sjis("データベース内にテーブルが一つもありません")},
        {dkBdeSchema, file, file + Sjis("はディレクトリではありません")},
        {dkBdeSchema, folder.Path(), Sjis("サポートされていないDBです")}, // has a .TXT
        {dkText, folder.Path(), Sjis("サポートされていないDBです")},
    };
    for (const auto& c : cases) {
        // A new object for each case keeps a failed open from affecting the next one.
        auto database = Connection(ecBdeNative, c.kind, c.path);
        EXPECT_EQ(MessageOf([&] { database->Open(); }), c.message) << int(c.kind);
        EXPECT_FALSE(database->GetConnected());
    }
}

TEST(BDENative, FolderTablesMatchTheExtensionInAnyCase)
{
    TCSVFolder folder;
    // The files are empty because listing looks at names alone. "c.DBF.bak" ends in another
    // extension and ".dbf" has nothing before it, so both are left out, and the rest comes back
    // sorted.
    for (const char* name : {"b.dbf", "A.DBF", "c.DBF.bak", "d.txt", ".dbf"})
        folder.Write(name, "");
    EXPECT_EQ(ListFileTables(folder.Path(), ".DBF"), (TStrings{"A.DBF", "b.dbf"}));
}

TEST(BDEODBC, FilesOpenThroughTheReadersAndTheDriverTextIsKept)
{
    TCSVFolder folder;
    folder.Write("list.csv", Sjis("名前\n山田\n"));
    auto database = Connection(ecBdeOdbc, dkText, folder.Path());
    // The driver text does not choose how the folder is read, but it must survive in the object,
    // as the clone below shows.
    database->DriverName = "Microsoft Text Driver (*.txt; *.csv)";
    database->Open();
    EXPECT_TRUE(database->NeedsTemporaryTable());
    EXPECT_EQ(TableRecords(*database, "list.csv"), Sjis("山田"));
    // The copy holds its records under the fixed name from TemporaryTableName, not under
    // "list.csv".
    auto temporary = CreateTemporaryTable(*database, "list.csv");
    EXPECT_EQ(TableRecords(*temporary, TTemporaryDatabase::TemporaryTableName()), Sjis("山田"));
    // A clone takes over the settings but not the open connection, so it has to be opened by
    // itself.
    auto copy = database->Clone();
    EXPECT_EQ(copy->DriverName, database->DriverName);
    EXPECT_FALSE(copy->GetConnected());
    for (uint8_t kind : {dkBdeAlias, dkOdbcDataSource, dkBdeSchema})
        EXPECT_EQ(MessageOf([&] { Connection(ecBdeOdbc, kind, folder.Path())->Open(); }),
                  Sjis("サポートされていないDBです"));
}

TEST(BDEODBC, AWorkbooksSheetsAreItsTables)
{
    TCSVFolder folder;
    std::string errors;
    ASSERT_TRUE(RunPython(folder,
                          "import xlwt\nwb = xlwt.Workbook(encoding='utf-8')\nws = wb.add_sheet('名簿')\n"
                          "ws.write(0, 0, '氏名')\nws.write(1, 0, '山田')\nwb.add_sheet('売上').write(0, 0, '品名')\n"
                          "wb.save('book.xls')\n",
                          errors))
        << errors;
    auto database = Connection(ecBdeOdbc, dkExcel, PathCombine(folder.Path(), "book.xls"));
    database->Open();
    // Sheet names are listed with a "$" added, and table lookups must use that form.
    TStrings sheets{Sjis("名簿$"), Sjis("売上$")};
    std::sort(sheets.begin(), sheets.end());
    EXPECT_EQ(database->TableNames, sheets);
    // Row 0 of the sheet gives the field names, so 山田 in row 1 is the one record.
    EXPECT_EQ(TableRecords(*database, Sjis("名簿$")), Sjis("山田"));
}

TEST(BDEEngine, EachConnectionHasItsOwnName)
{
    auto a = TPutinDatabase::CreateForEngine(ecBdeDsn);
    auto b = TPutinDatabase::CreateForEngine(ecBdeNative);
    // The cast is to a reference, so an engine of another class throws std::bad_cast instead of
    // giving a null pointer. Neither database has been opened, so the name must exist from
    // construction.
    const AnsiString nameA = dynamic_cast<TBDEEngineDatabase&>(*a).GetConnectionName();
    const AnsiString nameB = dynamic_cast<TBDEEngineDatabase&>(*b).GetConnectionName();
    EXPECT_EQ(nameA.substr(0, 3), "R&M");
    EXPECT_GT(nameA.size(), 3u);
    EXPECT_NE(nameA, nameB);
}

TEST(OdbcConnectionString, ValuesGoPlainOrBracedOrAreRefused)
{
    EXPECT_EQ(OdbcConnectionString({{"DSN", "売上"}, {"UID", "u"}, {"PWD", "p"}}), QStringLiteral("DSN=売上;UID=u;PWD=p;"));
    // An empty value drops its key entirely, even with the flag that allows braces.
    EXPECT_EQ(OdbcConnectionString({{"DSN", "d"}, {"UID", ""}, {"PWD", "", true}}), QStringLiteral("DSN=d;"));
    // The third member lets a value be braced. Inside the braces a closing brace is doubled while
    // an opening one stays single, so a;b}c{= becomes {a;b}}c{=}.
    EXPECT_EQ(OdbcConnectionString({{"DSN", "d"}, {"PWD", "a;b}c{=", true}}), QStringLiteral("DSN=d;PWD={a;b}}c{=};"));
    // Without the flag a special character is refused and not braced; the first value would
    // otherwise add a DRIVER key of its own. The message names the key but not the value.
    for (const char* value : {"d;DRIVER=/tmp/x.so", "{d}", "a=b", "line\nnext", "tab\t"})
        EXPECT_EQ(MessageOf([&] { OdbcConnectionString({{"DSN", QString::fromUtf8(value)}}); }),
                  Sjis("DSNに使えない文字が含まれています"))
            << value;
}

TEST(OdbcConnectionString, PostgresDriversAreAskedForReadOnlyTransactions)
{
    // The option makes the server start transactions as read-only, and it is chosen by the
    // driver's name. Other drivers, or an empty name, get no extra keys.
    for (const char* driver : {"PostgreSQL Unicode", "PostgreSQL ANSI", "psqlodbcw"})
        EXPECT_EQ(ReadOnlyConnectionKeys(driver), QStringLiteral("pqopt={options='-c default_transaction_read_only=on'};"))
            << driver;
    for (const char* driver : {"SQLite3 Test", "MDBTools", ""})
        EXPECT_TRUE(ReadOnlyConnectionKeys(driver).isEmpty()) << driver;
}

TEST(OdbcFailure, PasswordFailuresAreKnownByStateOrText)
{
    // State 28000 is enough by itself. With 08001 the English text decides, and with HY000 the
    // Japanese word for password does, in half-width or full-width letters.
    const struct {
        const char* state;
        const char* text;
        bool password;
    } cases[] = {
        {"28000", "login refused", true},
        {"08001", "FATAL: password authentication failed for user \"u\"", true},
        {"08001", "fe_sendauth: no password supplied", true},
        {"08001", "could not connect to server", false},
        {"HY000", "ﾊﾟｽﾜｰﾄﾞが違います", true},
        {"HY000", "パスワードが必要です", true},
        {"42000", "password authentication failed", false}, // the text counts only with 08001
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPasswordFailure({{c.state, QString::fromUtf8(c.text)}}), c.password) << c.state << c.text;
}

TEST(OdbcFailure, MessagesNeverShowThePassword)
{
    // The password appears braced in the first record and bare in the second. The braced form has
    // to be replaced together with its braces, otherwise PWD={***} would remain; the two records
    // are then joined by a carriage return.
    const EOdbcError error({{"08001", QStringLiteral("bad DSN=x;UID=u;PWD={se;cret}; given")},
                            {"28000", QStringLiteral("user u with se;cret refused")}},
                           QStringLiteral("se;cret"));
    EXPECT_EQ(error.Message(), "bad DSN=x;UID=u;PWD=***; given\ruser u with *** refused");
}

// A data source that refuses until it gets the password "right".
class TRefusingDatabase : public TBDEEngineDatabase {
public:
    TRefusingDatabase() : TBDEEngineDatabase(ecBdeDsn) {}
    // Counts calls of ConnectOnce, including refused ones, so a test can tell a retry from a
    // single attempt.
    int Attempts = 0;

protected:
    // State 28000 marks the refusal as a password failure, which is what leads Open to ask. The
    // right password connects to the text files in Folder, so a test must put a file there before
    // it opens.
    void ConnectOnce() override
    {
        ++Attempts;
        if (Password != "right")
            throw EOdbcError({{"28000", QStringLiteral("password authentication failed")}}, SjisToQString(Password));
        ConnectFiles(dkText, Folder.Path());
    }

public:
    TCSVFolder Folder;
};

TEST(BDELogin, APasswordRefusalAsksOnceAndRetries)
{
    // The first attempt has no password and is refused. An answer adds a second attempt, right or
    // wrong, while Cancel leaves the count at 1.
    const struct {
        bool ok;
        const char* password;
        int attempts;
        bool connected;
    } cases[] = {
        {true, "right", 2, true},  // the retry succeeds
        {true, "wrong", 2, false}, // one question, then the error
        {false, "", 1, false},     // Cancel
    };
    for (const auto& c : cases) {
        TScriptedLogin login(c.ok, "user", c.password);
        TRefusingDatabase database;
        database.Folder.Write("a.csv", "x\n1\n");
        database.Path = "Fixture";
        const AnsiString message = MessageOf([&] { database.Open(); });
        EXPECT_EQ(database.GetConnected(), c.connected) << c.password;
        EXPECT_EQ(database.Attempts, c.attempts) << c.password;
        // Exactly one question is expected even after a wrong answer, and it shows the database's
        // Path as the name.
        EXPECT_EQ(login.Names, TStrings{"Fixture"});
        if (!c.connected) {
            EXPECT_EQ(message, "password authentication failed");
        }
    }
}

TEST(BDELogin, NoQuestionWhenALoginWasGiven)
{
    TScriptedLogin login(true, "user", "right");
    TRefusingDatabase database;
    // A user name alone counts as a given login. The script could supply the right password, but
    // it is not asked, and the first refusal is final.
    database.UserName = "someone";
    EXPECT_EQ(MessageOf([&] { database.Open(); }), "password authentication failed");
    EXPECT_TRUE(login.Names.empty());
    EXPECT_EQ(database.Attempts, 1);
}

TEST(OdbcLibrary, AMissingLibraryIsNamed)
{
    EXPECT_EQ(MessageOf([] { TOdbcLibrary library("libodbc-missing.so.2"); }),
              Sjis("libodbc-missing.so.2が見つかりません"));
    // A library without the calls is no driver manager.
    EXPECT_EQ(MessageOf([] { TOdbcLibrary library("libz.so.1"); }), Sjis("libz.so.1が見つかりません"));
}


// The throw-away server of the test run (postgres-fixture.sh) through psqlODBC: it refuses
// a login without a password.
class PostgresDataSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (PostgresSocketFolder().isEmpty())
            SKIP_FOR_WANT_OF("no PostgreSQL server for this run");
        UseOdbcFixture();
    }
};

TEST_F(PostgresDataSource, AMissingPasswordIsAskedForOnceAndTheRetryConnects)
{
    // The first attempt goes out without a password, so the script must be ready before the open.
    TScriptedLogin login(true, kPostgresUser, kPostgresPassword); // ";" and "}" go braced
    auto database = OpenPutinDatabase(dkOdbcDataSource, "Postgres");
    EXPECT_EQ(login.Names, TStrings{"Postgres"});
    // The user name from the answer is kept in the database object, which had none before.
    EXPECT_EQ(database->UserName, kPostgresUser);
    EXPECT_EQ(database->TableNames, (TStrings{"rows100k", Sjis("顧客")}));
}

TEST_F(PostgresDataSource, AWrongAnswerOrCancelEndsWithTheErrorAndNoPassword)
{
    // The reason tells which attempt failed: a wrong answer ends with the error of the retry,
    // Cancel with that of the first attempt.
    const struct {
        bool ok;
        const char* password;
        const char* reason;
    } cases[] = {
        {true, "wrong;secret}", "password authentication failed"},
        {false, "", "no password supplied"},
    };
    for (const auto& c : cases) {
        TScriptedLogin login(c.ok, kPostgresUser, c.password);
        const AnsiString message = MessageOf([] { OpenPutinDatabase(dkOdbcDataSource, "Postgres"); });
        EXPECT_EQ(login.Names.size(), 1u) << c.reason;
        // A search backwards limited to position 0 tests that the message starts with this line.
        EXPECT_EQ(message.rfind(Sjis("データベースをオープンできません\r"), 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), AnsiString::npos) << message;
        EXPECT_EQ(message.find("PWD"), AnsiString::npos) << message;
        // The Cancel case has an empty password, and searching for an empty string succeeds at
        // position 0, so the check would fail there for no reason.
        if (c.ok) {
            EXPECT_EQ(message.find(c.password), AnsiString::npos) << message;
        }
    }
}

// With user name and password set before Open no question is asked, so the tests below need no
// TScriptedLogin.
std::unique_ptr<TPutinDatabase> PostgresLoggedIn()
{
    auto database = TPutinDatabase::CreateForEngine(ecBdeDsn);
    database->Kind = dkOdbcDataSource;
    database->Path = "Postgres";
    database->UserName = kPostgresUser;
    database->Password = kPostgresPassword;
    database->Open();
    return database;
}

TEST_F(PostgresDataSource, DatesNumbersAndTextsKeepTheirTypes)
{
    auto database = PostgresLoggedIn();
    TPutinTableRef table = database->CreateTable();
    table->SetTableName(Sjis("顧客"));
    TDataSet& data = table->GetDataSet();
    data.Open();
    ASSERT_EQ(data.FieldCount(), 4);
    EXPECT_TRUE(IsIntegerFieldType(data.Fields(0).DataType()));
    EXPECT_EQ(FieldCategory(data.Fields(1).DataType()), TFieldCategory::Memo);
    EXPECT_EQ(data.Fields(2).DataType(), ftDate);
    EXPECT_EQ(FieldCategory(data.Fields(3).DataType()), TFieldCategory::Real);
    // Record 3 has no name, birthday or amount, and each of the three types shows that as "~".
    EXPECT_EQ(RecordsOf(data), Sjis("1|山﨑|1980/02/29|1234.5\n2|50%の客|2001/12/31|-0.25\n3|~|~|~"));
}

TEST_F(PostgresDataSource, PercentSignsAndParametersReachTheServerAsGiven)
{
    auto database = PostgresLoggedIn();
    // Both statements below get the same list although each uses one parameter, so an unused entry
    // must do no harm.
    TParams params;
    params.CreateParam(ftString, "Param0").Value = Sjis("50%");
    params.CreateParam(ftDate, "Param1").Value = MomentOf({1990, 1, 1});
    EXPECT_EQ(QueryRecords(*database, {Sjis("SELECT 番号 FROM 顧客 WHERE 氏名 LIKE :Param0 || '%'")}, params), "2");
    // Only 1980/02/29 lies before 1990/01/01; 2001/12/31 is later, and the record without a date
    // fails the comparison.
    EXPECT_EQ(QueryRecords(*database, {Sjis("SELECT 番号 FROM 顧客 WHERE 誕生日 < :Param1")}, params), "1");
    EXPECT_EQ(QueryRecords(*database, {Sjis("SELECT '50%' || 氏名 FROM 顧客 WHERE 番号 = 1")}), Sjis("50%山﨑"));
    // The double colon is PostgreSQL's cast and must not be read as a parameter called "text".
    EXPECT_EQ(QueryRecords(*database, {Sjis("SELECT 番号::text FROM 顧客 ORDER BY 番号 DESC")}), "3\n2\n1");
}

TEST_F(PostgresDataSource, TheServerRefusesWritesEvenFromASelect)
{
    auto database = PostgresLoggedIn();
    // nextval advances a sequence from inside a single SELECT, so the statement check lets it
    // through and the refusal has to come from the server's read-only transaction.
    const AnsiString message = MessageOf([&] { QueryRecords(*database, {Sjis("SELECT nextval('番号順')")}); });
    EXPECT_NE(message.find("read-only transaction"), AnsiString::npos) << message;
}

} // namespace
