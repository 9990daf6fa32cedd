/*
 * Uses folders of CSV and text files as databases, first through TTextDatabase with its TTextTable
 * datasets, then through TTextEngineDatabase, which adds SQL queries. The tests write small files,
 * open the folder, and compare the records as one text: "|" between fields, a line break between
 * records and "~" for a missing value. Database and datasets are linked both ways, so closing or
 * destroying the database reaches its open tables. The last test stops reads through the progress
 * window and checks that no other way of reading is tried.
 */
#include "CSVFixtures.h"
#include "mergedata/CSVLineWalkers.h"
#include "mergedata/MergeRecordLimit.h"
#include "mergedata/PutinExceptions.h"
#include "mergedata/ReadProgress.h"
#include "mergedata/SQLSetting.h"
#include "mergedata/TemporaryDatabase.h"
#include "mergedata/TextEngineDatabase.h"
#include "support/TestSupport.h"

#include <QDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(TextDatabase, AMissingFolderIsNamed)
{
    TTextDatabase database;
    database.SetDBPath("/nonexistent/data");
    EXPECT_EQ(MessageOf([&] { database.Open(); }), Sjis("/nonexistent/data - ディレクトリが存在しません"));
    EXPECT_FALSE(database.Connected());
}

TEST(TextDatabase, TablesAreTheTextAndCSVFiles)
{
    TCSVFolder folder;
    // The extension counts without regard to case, and only the last one: "f.csv.bak" is no table.
    for (const char* name : {"a.csv", "B.TXT", "c.Csv", "d.dat", "e", "f.csv.bak"})
        folder.Write(name, "A\n1\n");
    QDir(ModelPathToQString(folder.Path())).mkdir("g.csv");
    TTextDatabase database;
    database.SetDBPath(folder.Path());
    database.Open();
    // The old entry must be gone afterwards: the list is replaced, not extended.
    TStrings names{"stale"};
    database.GetTableNames(names);
    // Sorted here by byte value, which puts "B.TXT" before "a.csv", so the test does not rest on
    // the order in which the folder is listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (TStrings{"B.TXT", "a.csv", "c.Csv"}));
    EXPECT_TRUE(database.HasTable("a.csv"));
    EXPECT_FALSE(database.HasTable("g.csv")) << "a folder is no table";
}

TEST(TextDatabase, DisconnectingClosesItsDatasetsAndDestroyingUnlinksThem)
{
    TCSVFolder folder;
    folder.Write("a.csv", "A\n1\n");
    // Declared outside the block so that both tables outlive the database and can be asked about
    // it after its end.
    TTextTable first;
    TTextTable second;
    {
        TTextDatabase database;
        database.SetDBPath(folder.Path());
        database.Open();
        for (TTextTable* table : {&first, &second}) {
            table->SetDatabase(&database);
            // Linking to the same database a second time must leave the closing and unlinking
            // below as they are with a single link.
            table->SetDatabase(&database);
            table->SetTableName("a.csv");
            table->Open();
        }
        // An open dataset cannot change its database; it has to be closed first, and the refusal
        // leaves it open and linked.
        EXPECT_EQ(MessageOf([&] { first.SetDatabase(nullptr); }),
                  Sjis("データセットが開かれているため、この操作は実行できません"));
        database.Close();
        EXPECT_FALSE(first.Active());
        EXPECT_FALSE(second.Active());
        database.Open();
        // Only the second table is open again when the database goes, so the block's end covers
        // both an open and a closed dataset.
        second.Open();
    }
    EXPECT_EQ(first.Database(), nullptr);
    EXPECT_EQ(second.Database(), nullptr);
    EXPECT_FALSE(second.Active());
}

TEST(TextTable, OpensOnlyTablesTheFolderLists)
{
    TCSVFolder outside;
    // This file really exists, so a refusal below comes from the folder's list and not from a file
    // that cannot be found.
    outside.Write("secret.csv", "A\nkey\n");
    TCSVFolder folder;
    folder.Write("a.csv", "A\n1\n");
    TTextDatabase database;
    database.SetDBPath(folder.Path());
    database.Open();
    const AnsiString outsideFromFolder = "../" + FileNamePart(outside.Path()) + "/secret.csv";
    const struct {
        AnsiString name;
        // Only the last part of a path is kept as the table name: "../x/secret.csv" answers
        // "secret.csv", which the opened folder does not hold.
        const char* table; // the table name it answers
    } cases[] = {
        {outsideFromFolder, "secret.csv"},
        {outside.Path() + "/secret.csv", "secret.csv"},
        {"b.csv", "b.csv"},
        {"notes.dat", "notes.dat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTextTable table;
        table.SetDatabase(&database);
        table.SetTableName(c.name);
        EXPECT_EQ(table.TableName(), c.table);
        EXPECT_EQ(MessageOf([&] { table.Open(); }), Sjis("テーブル「") + c.table + Sjis("」がありません"));
        EXPECT_FALSE(table.Active());
    }
    TTextTable table;
    table.SetDatabase(&database);
    table.SetTableName("a.csv");
    // The full path is put together from the database's folder and the table name.
    EXPECT_EQ(table.Filename(), folder.Path() + "/a.csv");
    table.Open();
    EXPECT_EQ(RecordsOf(table), "1");
}

TEST(TextDataSet, TwoKeysTheSecondDescendingKeepBookmarks)
{
    TCSVFolder folder;
    // Row ids count from 0 in file order: N=2 is row 1, and the last line, which has only its
    // first field, is row 5.
    folder.Write("a.csv", "K,S,N\nb,x,1\na,y,2\nb,z,3\na,Y,4\n,q,5\nb\n");
    TTextDatabase database;
    database.SetDBPath(folder.Path());
    database.Open();
    TTextTable table;
    table.SetDatabase(&database);
    table.SetTableName("a.csv");
    table.Open();
    table.First();
    table.Next();
    // Taken on the second record in file order, the one with N=2, before any sorting.
    const AnsiString bookmarkOfTwo = table.Bookmark();
    table.Close();

    // The key "k" finds the column K, so names match without regard to case. The keys are set
    // while the table is closed and take effect when it opens.
    table.SortKeys() = {{"k", false}, {"S", true}};
    table.Open();
    // An empty value sorts before text, a missing one before both; "Y" (0x59) before "y".
    EXPECT_EQ(RecordsOf(table), "|q|5\na|y|2\na|Y|4\nb|z|3\nb|x|1\nb|~|~");
    table.SetBookmark(bookmarkOfTwo);
    EXPECT_EQ(table.FindField("N")->AsString(), "2") << "bookmarks are row ids";
    // In descending order the missing value comes last within the group "b", so the last record is
    // the short line, row id 5.
    table.Last();
    EXPECT_EQ(table.Bookmark(), "5");
    table.Close();

    table.SortKeys() = {{"Gone", false}};
    // An unknown key is accepted when set and reported only on opening, which leaves the table
    // closed.
    EXPECT_EQ(MessageOf([&] { table.Open(); }), Sjis("項目「Gone」が見つかりません"));
    EXPECT_FALSE(table.Active());
}

TEST(TextEngineDatabase, ConnectsListsSortedAndRefusesAnEmptyFolder)
{
    TCSVFolder folder;
    TTextEngineDatabase database;
    database.Path = folder.Path();
    // A folder without tables counts as a failed connection. The same object can be opened once
    // files are there, as happens next.
    EXPECT_EQ(MessageOf([&] { database.Open(); }), Sjis("データベース内にテーブルが一つもありません"));
    EXPECT_FALSE(database.GetConnected());
    folder.Write("zeta.csv", "A\n1\n");
    folder.Write("alpha.txt", "A\n2\n");
    database.Open();
    EXPECT_TRUE(database.GetConnected());
    EXPECT_EQ(database.TableNames, (TStrings{"alpha.txt", "zeta.csv"}));
    EXPECT_EQ(database.GetEngineName(), "TEXT");

    TPutinTableRef table = database.CreateTable();
    table->SetTableName("zeta.csv");
    EXPECT_EQ(table->GetTableName(), "zeta.csv");
    table->GetDataSet().Open();
    EXPECT_EQ(RecordsOf(table->GetDataSet()), "1");
    database.Close();
    EXPECT_FALSE(table->GetDataSet().Active()) << "closing the connection closes its tables";

    TTextEngineDatabase missing;
    missing.Path = folder.Path() + "/gone";
    EXPECT_EQ(MessageOf([&] { missing.Open(); }), folder.Path() + Sjis("/gone - ディレクトリが存在しません"));
}

TEST(TextEngineDatabase, QueriesReadTheFolderTables)
{
    TCSVFolder folder;
    folder.Write("people.csv", "Name,Pref\n" + Sjis("山田,東京\n佐藤,大阪\n鈴木,東京\n"));
    folder.Write("other.csv", "X\n1\n");
    auto database = OpenPutinDatabase(dkText, folder.Path());
    EXPECT_EQ(database->EngineCode(), ecTextEngine);
    TPutinQueryRef query = database->CreateQuery();
    query->GetSQL() = {"SELECT Name FROM \"people.csv\" WHERE Pref = :p ORDER BY Name"};
    // The parameter is created with its colon, in the same form as it stands in the SQL.
    query->GetParams().CreateParam(ftString, ":p").Value = Sjis("東京");
    query->GetDataSet().Open();
    EXPECT_EQ(RecordsOf(query->GetDataSet()), Sjis("山田\n鈴木"));
}

// A table's name read inside a double-byte character is no mention of it: the trail byte of
// ヂ (0x83 0x61) is no "a", that of ア (0x83 0x41) no "A" folded to "a". The broken table is
// not copied, so the query's own failure is the one told.
TEST(TextDatabase, ATableNameInsideADoubleByteCharacterIsNoMentionOfIt)
{
    const struct {
        const char* Named;
        const char* Broken;
    } rows[] = {{"ヂ.csv", "a.csv"}, {"ア.csv", "a.csv"}, {"ア.csv", "A.csv"}};
    std::string tooWide;
    // The loop runs once more than the limit, so the header has more fields than a table may have
    // and reading this file fails.
    for (int32_t i = 0; i <= kMaxMergeFields; ++i)
        tooWide += "x,";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Named);
        TCSVFolder folder;
        folder.Write(Sjis(row.Named), "Name\nx\n");
        folder.Write(row.Broken, tooWide + "\n");
        auto database = OpenPutinDatabase(dkText, folder.Path());
        TPutinQueryRef query = database->CreateQuery();
        // Asks for a field that does not exist. The message must name it; an error about the field
        // limit would mean that the broken table had been read as well.
        query->GetSQL() = {"SELECT Missing FROM \"" + Sjis(row.Named) + "\""};
        const AnsiString message = MessageOf([&] { query->GetDataSet().Open(); });
        EXPECT_NE(message.find("Missing"), AnsiString::npos) << SjisToUtf8(message);
        // The same query with a valid field has to succeed although the broken table lies beside
        // it.
        query->GetSQL() = {"SELECT Name FROM \"" + Sjis(row.Named) + "\""};
        query->GetDataSet().Open();
        EXPECT_EQ(RecordsOf(query->GetDataSet()), "x");
    }
}

} // namespace

namespace {

// Stops every read of the given name at its first report; keeps the names of the reads begun.
struct TStopReadsNamed final : I_ReadProgressWindow {
    // The name is that of the table whose reading is to be stopped; reads of other tables run to
    // their end.
    explicit TStopReadsNamed(AnsiString name) : Name(std::move(name)) {}
    void BeginRead(const AnsiString& name, uint64_t) override { Begun.push_back(name); }
    // Returning false stops the read. The name compared is that of the read begun last, so
    // BeginRead must have come first.
    bool ShowRead(uint64_t) override { return Begun.back() != Name; }
    void EndRead() override {}

    AnsiString Name;
    TStrings Begun;
};

} // namespace

// 中止 is the user's answer, not a failure to read the table in another way: whatever reads it
// (the binding's check, the temporary copy composed queries run on, a query's own copy), the
// read stops there, and so does the copy into the local engine.
TEST(TextEngineDatabase, AStoppedReadEndsTheWorkThatReadsTheTable)
{
    TCSVFolder folder;
    std::string lines = "A,B\n";
    // The stop is only possible at a progress report, so the table needs enough lines for at least
    // one.
    for (int i = 0; i < 2000; ++i)
        lines += std::to_string(i) + ",x\n";
    folder.Write("list.csv", lines);
    TTextEngineDatabase database;
    database.Path = folder.Path();
    database.Open();
    TEasySQL binding;
    binding.TableName = "list.csv";
    // Filling the temporary copy reports itself under this name, which lets the window stop the
    // copying and leave the read of the source alone.
    const AnsiString copy = TTemporaryDatabase::TemporaryTableName();
    const struct {
        const char* why;
        AnsiString stopped;
        std::function<void()> work;
        // The reads that may begin, in order. When the copy itself is stopped, the source has been
        // read before it, hence two names; elsewhere a second entry would be another try.
        TStrings reads;
    } cases[] = {
        {"the binding's check", "list.csv", [&] { binding.CheckStructure(database, false); }, {"list.csv"}},
        {"the temporary copy's read", "list.csv", [&] { CreateTemporaryTable(database, "list.csv"); }, {"list.csv"}},
        {"the temporary copy itself", copy, [&] { CreateTemporaryTable(database, "list.csv"); }, {"list.csv", copy}},
        {"a query's copy of the table", "list.csv",
         [&] {
             TPutinQueryRef query = database.CreateQuery();
             query->GetSQL() = {"SELECT * FROM " + database.GetSQLTableName("list.csv")};
             query->GetDataSet().Open();
         },
         {"list.csv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TStopReadsNamed window(c.stopped);
        SetReadProgressWindow(&window);
        EXPECT_EQ(Utf8MessageOf(c.work), "読み込みを中止しました");
        // The window lives only for this pass, so the pointer must be taken back before it goes.
        // The check above is an EXPECT, so a mismatch does not skip this line.
        SetReadProgressWindow(nullptr);
        EXPECT_EQ(window.Begun, c.reads) << "nothing reads the table again";
    }
}
