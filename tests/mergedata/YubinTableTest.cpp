// The postal-code table file: written and read back through every index, prefixes compared
// byte by byte, and the files it refuses.

#include "mergedata/YubinSources.h"
#include "mergedata/YubinTable.h"
#include "platform/DataSet.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The codes are plain ASCII digits and need no conversion to Shift-JIS.
TYubinRow Row(const char* prefecture, const char* city, const char* town, const char* banchi, const char* zip5,
              const char* zip7)
{
    return {Sjis(prefecture), Sjis(city), Sjis(town), Sjis(banchi), zip5, zip7};
}

// A record's id is its position here plus one, so 大通西 is record 4. The tests below rely on these
// ids, and inserting or moving a row changes what they expect.
const std::vector<TYubinRow>& Rows()
{
    static const std::vector<TYubinRow> rows = {
        Row("東京都", "千代田区", "千代田", "", "100", "1000001"),
        Row("東京都", "千代田区", "丸の内", "（１階）", "100", "1006501"),
        Row("東京都", "千代田区", "丸の内", "（２階）", "100", "1006502"),
        Row("北海道", "札幌市中央区", "大通西", "（１～１９丁目）", "060", "0600042"),
        // a town whose name begins with another town's
        Row("東京都", "千代田区", "千代田町", "", "", "1000002"),
    };
    return rows;
}

// Each test starts with a freshly written file in its own folder, and the table is opened only
// when the test first asks for it.
class YubinTableTest : public ::testing::Test {
protected:
    void SetUp() override { WriteYubinTable(path, Rows(), {"test", "1.0", "2024-01-02"}); }

    // The match kind applies to the last key, and the limit caps how many records come back.
    std::vector<int64_t> Ids(TYubinIndex index, std::initializer_list<std::string_view> keys, TKeyMatch last,
                             int limit = 100)
    {
        std::vector<int64_t> ids;
        for (const TYubinRecord& record : table().Find(index, keys, last, limit))
            ids.push_back(record.Id);
        return ids;
    }
    TYubinTable& table()
    {
        // Opening late lets a test rewrite the file first. After a reset of the pointer, the next
        // call opens the file anew.
        if (!opened)
            opened = std::make_unique<TYubinTable>(path);
        return *opened;
    }

    // The order of these members matters: the path is built from the folder, and destruction runs
    // backwards, so the table is closed before the folder is removed.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("YUBIN.DB"));
    std::unique_ptr<TYubinTable> opened;
};

TEST_F(YubinTableTest, RowsComeBackWholeInRecordIdOrder)
{
    const std::vector<TYubinRecord> records =
        table().Find(TYubinIndex::TodoShikuCyouID, {Sjis("東京都"), Sjis("千代田区"), Sjis("丸の内")}, TKeyMatch::Exact, 10);
    // Both 丸の内 rows share all three keys and differ in Banchi and ZIP7, so the record id decides
    // their order.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Id, 2);
    EXPECT_EQ(records[0].Row, Rows()[1]);
    EXPECT_EQ(records[1].Row, Rows()[2]);
    EXPECT_EQ(table().Source(), (TYubinSource{"test", "1.0", "2024-01-02"}));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
}

TEST_F(YubinTableTest, EveryIndexFindsByItsKeys)
{
    const AnsiString tokyo = Sjis("東京都"), chiyoda = Sjis("千代田区");
    using I = TYubinIndex;
    using M = TKeyMatch;
    // Record 4 is missing because it is the one in 北海道.
    EXPECT_EQ(Ids(I::Todoufuken, {tokyo}, M::Exact), (std::vector<int64_t>{1, 2, 3, 5}));
    EXPECT_EQ(Ids(I::ZIP5, {"10"}, M::Prefix), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(Ids(I::ZIP5, {""}, M::Exact), (std::vector<int64_t>{5})) << "an empty field is no NULL";
    EXPECT_EQ(Ids(I::ZIP7, {"100650"}, M::Prefix), (std::vector<int64_t>{2, 3}));
    EXPECT_EQ(Ids(I::Shikucyouson, {Sjis("札幌")}, M::Prefix), (std::vector<int64_t>{4}));
    // Four records match these keys, and the limit of 2 keeps the first two.
    EXPECT_EQ(Ids(I::TodoShiku, {tokyo, chiyoda}, M::Exact, 2), (std::vector<int64_t>{1, 2}));
    // As a prefix 千代田 also finds 千代田町, record 5. The exact match on the next line must not.
    EXPECT_EQ(Ids(I::ShikuCyou, {chiyoda, Sjis("千代田")}, M::Prefix), (std::vector<int64_t>{1, 5}));
    EXPECT_EQ(Ids(I::ShikuCyou, {chiyoda, Sjis("千代田")}, M::Exact), (std::vector<int64_t>{1}));
    EXPECT_EQ(Ids(I::TodoCyou, {tokyo, Sjis("丸の内")}, M::Exact), (std::vector<int64_t>{2, 3}));
    // This index takes the town before the city, so the prefix here applies to the city: 千代 finds
    // 千代田区.
    EXPECT_EQ(Ids(I::TodoCyouShiku, {tokyo, Sjis("千代田町"), Sjis("千代")}, M::Prefix), (std::vector<int64_t>{5}));
    EXPECT_EQ(Ids(I::TodoShikuCyou, {tokyo, chiyoda, Sjis("千")}, M::Prefix), (std::vector<int64_t>{1, 5}));
    // 千代田区 is a city, and no town begins with it: 千代田町 agrees in three characters and differs in
    // the fourth.
    EXPECT_TRUE(Ids(I::TodoShikuCyou, {tokyo, chiyoda, Sjis("千代田区")}, M::Prefix).empty());
}

TEST_F(YubinTableTest, APrefectureSharedByEveryRecordOfACode)
{
    EXPECT_EQ(SjisToUtf8(table().SharedPrefecture(TYubinIndex::ZIP5, "100")), "東京都");
    EXPECT_EQ(SjisToUtf8(table().SharedPrefecture(TYubinIndex::ZIP7, "1000001")), "東京都");
    // The code may be just its leading digits: "0" meets only 0600042, while "1" meets four
    // records, all of 東京都.
    EXPECT_EQ(table().SharedPrefecture(TYubinIndex::ZIP7, "0"), Sjis("北海道"));
    EXPECT_EQ(table().SharedPrefecture(TYubinIndex::ZIP5, "0"), Sjis("北海道"));
    EXPECT_EQ(table().SharedPrefecture(TYubinIndex::ZIP7, "1"), Sjis("東京都"));
    EXPECT_EQ(table().SharedPrefecture(TYubinIndex::ZIP5, "9"), "") << "no record";
    // The two cities share both their name and the ZIP5 "18" but lie in different prefectures, so
    // no single answer exists.
    WriteYubinTable(path, {Row("東京都", "府中市", "宮西町", "", "18", "1830022"), Row("広島県", "府中市", "府中町", "", "18", "7260005")},
                    {});
    // The table opened above belongs to the old file, so it is dropped to make the next call read
    // the new one.
    opened.reset();
    EXPECT_EQ(table().SharedPrefecture(TYubinIndex::ZIP5, "18"), "") << "two prefectures";
}

TEST_F(YubinTableTest, AWrittenTableReplacesTheOldOne)
{
    // Only record 1 may remain of the four 東京都 records that SetUp wrote, which shows that rows are
    // replaced and not added. Nothing has opened the table yet, so no reset is needed.
    WriteYubinTable(path, {Rows()[0]}, {"again", "2", ""});
    EXPECT_EQ(table().Source().Name, "again");
    EXPECT_EQ(Ids(TYubinIndex::Todoufuken, {Sjis("東京都")}, TKeyMatch::Exact), (std::vector<int64_t>{1}));
}

TEST(YubinTable, FilesItRefuses)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    const QString other = dir.filePath(QStringLiteral("other.db"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(other).constData(), &db), SQLITE_OK);
    // A valid SQLite file that has the source table but no YUBIN table, so a check of the file
    // format alone would let it through.
    sqlite3_exec(db, "CREATE TABLE YUBIN_SOURCE (Source, Version, Date); INSERT INTO YUBIN_SOURCE VALUES (1, 2, 3)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    for (const QString& path : {dir.filePath(QStringLiteral("missing.db")), garbage, other}) {
        SCOPED_TRACE(path.toStdString());
        const std::string message = Utf8MessageOf([&] { TYubinTable table(path); });
        // Only the start is compared, since the text after it may differ between the three causes.
        EXPECT_EQ(message.rfind("郵便番号辞書「" + path.toStdString() + "」を読めません", 0), 0u) << message;
        // The file is opened a second time because the message alone does not show the exception's
        // type.
        EXPECT_THROW(TYubinTable table(path), EDatabaseError);
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.db")))) << "reading creates nothing";
}

TEST(YubinTable, AFailedWriteLeavesNoFile)
{
    QTemporaryDir dir;
    // The folder in this path is never created, so the file cannot be made.
    const QString path = dir.filePath(QStringLiteral("no folder/YUBIN.DB"));
    EXPECT_THROW(WriteYubinTable(path, {}, {}), EDatabaseError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
}

TEST(YubinTable, TheTestTableWasConvertedWhole)
{
    TYubinTable table(QStringLiteral(RM_YUBIN_FIXTURE));
    EXPECT_EQ(table.Source(), (TYubinSource{"csv", "fixture.csv", ""}));
    QFile csv(TestDataPath(QStringLiteral("yubin/fixture.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The view points into the byte array, which must stay alive while the CSV is read.
    const std::vector<TYubinRow> rows = ReadYubinCsv(std::string_view(bytes.constData(), size_t(bytes.size())));
    // A fixed count keeps the loop below from passing on an empty or shortened list.
    ASSERT_EQ(rows.size(), 42u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto found = table.Find(TYubinIndex::TodoShikuCyouID,
                                      {rows[i].Todoufuken, rows[i].Shikucyouson, rows[i].Cyouiki}, TKeyMatch::Exact, 10);
        // Several rows may share prefecture, city and town area, so the lookup can return more
        // than one record. The row must be among them with its own id, which is its place in the
        // CSV counted from 1.
        const bool present = std::any_of(found.begin(), found.end(), [&](const TYubinRecord& r) {
            return r.Id == static_cast<int64_t>(i + 1) && r.Row == rows[i];
        });
        EXPECT_TRUE(present) << "row " << i + 1;
    }
}

} // namespace
