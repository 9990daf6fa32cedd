/*
 * Checks the list of recently opened files from two sides: what LoadFileHistory answers, and what
 * ends up in the settings and in the desktop's recently-used.xbel. AddFileHistory only queues its
 * writes, so a test runs processEvents before it looks at either store, while LoadFileHistory
 * already sees the queued additions. SaveFileHistory writes at once. The fixture gives the tests a
 * configuration home and a folder for files, and the helpers read the stores directly, so that a
 * stored result can be told from a pending one.
 */
#include "foundation/FileHistory.h"
#include "foundation/LBLEnviron.h"
#include "platform/ModelPath.h"
#include "platform/Registry.h"
#include "platform/Stream.h"
#include "platform/TempConfigHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

class FileHistoryTest : public ::testing::Test {
protected:
    // Supplies the paths for the desktop's list and for the blocked settings folder. A test that
    // points XDG_CONFIG_HOME elsewhere sets it back to config.Path() before it reads the settings
    // again.
    TempConfigHome config;
    // Removed with its contents when the fixture goes. The files have to exist on disk, because
    // LoadFileHistory leaves out entries whose file is gone.
    QTemporaryDir files;

    // Makes the file and answers its model path.
    AnsiString MakeFile(const std::string& name)
    {
        // The name is taken as UTF-8 and the finished path converted to Shift-JIS, so names that
        // Qt cannot hold need another way of being made.
        const QString path = files.path() + QLatin1Char('/') + QString::fromUtf8(name.c_str());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return QStringToSjis(path);
    }
    AnsiString Folder() const { return QStringToSjis(files.path()); }

    // Reads the registry itself instead of calling LoadFileHistory, which would also show
    // additions not yet written and hide missing files. Each entry has the form "File1=path"; a
    // key that cannot be opened gives an empty list.
    static TStrings StoredValues()
    {
        TStrings values;
        TRegistry registry;
        if (registry.OpenKey(LBLBaseKey() + "\\FileHistories", false))
            for (const AnsiString& name : registry.GetValueNames())
                values.push_back(name + "=" + registry.ReadString(name));
        return values;
    }
};

TEST_F(FileHistoryTest, BeforeTheFirstAdditionTheListIsEmptyAndNoKeyIsMade)
{
    // Loading comes first, so the checks below also show that reading the history creates neither
    // the key nor the settings file.
    EXPECT_TRUE(LoadFileHistory().empty());
    TRegistry registry;
    EXPECT_FALSE(registry.KeyExists(LBLBaseKey() + "\\FileHistories"));
    EXPECT_FALSE(QFile::exists(TRegistry::FileName()));
}

TEST_F(FileHistoryTest, TheSameFileMovesToTheTopWithoutADuplicate)
{
    const AnsiString a = MakeFile(std::string("a.PMD"));
    const AnsiString b = MakeFile(std::string("b.PMD"));
    // In Shift-JIS this character is the bytes 95 5C, and 5C alone is the backslash, so path code
    // that works byte by byte could take it for a separator.
    const AnsiString c = MakeFile(std::string("表.PMD"));
    AddFileHistory(a);
    AddFileHistory(b);
    AddFileHistory(c);
    EXPECT_EQ(LoadFileHistory(), (TStrings{c, b, a}));
    // The folder has to exist for the file system to resolve the "sub/.." step in the third row.
    ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("sub")));

    struct Row {
        const char* why;
        AnsiString path;
    } rows[] = {
        {"the same path", a},
        {"a doubled separator", Folder() + "//a.PMD"},
        {"a dot-dot step", Folder() + "/sub/../a.PMD"},
        {"a dot step", Folder() + "/./a.PMD"},
    };
    // Each row starts with c on top. Adding the row's spelling of a gives {row.path, c, b}: still
    // three entries, with the newest spelling kept as it was given, not a normalized one. A missed
    // match would make four.
    for (const Row& row : rows) {
        AddFileHistory(row.path);
        const TStrings list = LoadFileHistory();
        ASSERT_EQ(list.size(), 3u) << row.why;
        EXPECT_EQ(list[0], row.path) << row.why;
        EXPECT_EQ(list[1], c) << row.why;
        AddFileHistory(c);  // back to c first for the next row
    }
}

TEST_F(FileHistoryTest, NamesDifferingInCaseAreDifferentFiles)
{
    const AnsiString upper = MakeFile("A.PMD");
    const AnsiString lower = MakeFile("a.pmd");
    EXPECT_FALSE(IsSameFile(upper, lower));
    AddFileHistory(upper);
    AddFileHistory(lower);
    EXPECT_EQ(LoadFileHistory(), (TStrings{lower, upper}));
}

TEST_F(FileHistoryTest, IsSameFileFollowsSymbolicLinks)
{
    // The link has a path of its own, so comparing names, even normalized ones, would not find the
    // match.
    const AnsiString target = MakeFile("t.PMD");
    const AnsiString link = Folder() + "/link.PMD";
    ASSERT_TRUE(QFile::link(SjisToQString(target), SjisToQString(link)));
    EXPECT_TRUE(IsSameFile(target, link));
    // This file was never made: a path that does not exist is not the same as one that does.
    EXPECT_FALSE(IsSameFile(target, Folder() + "/other.PMD"));
}

TEST_F(FileHistoryTest, AnEleventhFileDropsTheOldest)
{
    TStrings added;
    for (int i = 1; i <= 11; ++i) {
        added.push_back(MakeFile("f" + std::to_string(i) + ".PMD"));
        AddFileHistory(added.back());
    }
    const TStrings list = LoadFileHistory();
    ASSERT_EQ(list.size(), 10u);
    // The list runs from newest to oldest: f11 is at the front, f2 at the back, and f1 has dropped
    // out.
    EXPECT_EQ(list.front(), added[10]);
    EXPECT_EQ(list.back(), added[1]);
    QCoreApplication::processEvents();  // the idle program writes the settings
    const TStrings stored = StoredValues();
    EXPECT_EQ(stored.size(), 10u);
    // Searching for the whole path is exact enough, since "f1.PMD" does not occur within "f10.PMD"
    // or "f11.PMD".
    for (const AnsiString& value : stored)
        EXPECT_EQ(value.find(added[0]), std::string::npos) << "the oldest is gone from the settings";
}

TEST_F(FileHistoryTest, AFileDeletedOnDiskLeavesAGapThatTheNextAdditionCloses)
{
    TStrings added;
    for (int i = 1; i <= 10; ++i) {
        added.push_back(MakeFile("g" + std::to_string(i) + ".PMD"));
        AddFileHistory(added.back());
    }
    // The third most recent: "File3".
    ASSERT_TRUE(QFile::remove(SjisToQString(added[7])));
    // Newest first, the entries were added[9], added[8], added[7] and so on. With added[7] gone,
    // added[6] moves up to index 2.
    const TStrings loaded = LoadFileHistory();
    ASSERT_EQ(loaded.size(), 9u);
    EXPECT_EQ(loaded[2], added[6]);

    const AnsiString fresh = MakeFile("new.PMD");
    // The new file takes File1 and pushes added[9] and added[8] to File2 and File3. The gap
    // absorbs the shift, so added[6] stays at File4 and the oldest, added[0], still fits as
    // File10.
    AddFileHistory(fresh);
    QCoreApplication::processEvents();
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(LBLBaseKey() + "\\FileHistories", false));
    EXPECT_EQ(registry.ReadString("File1"), fresh);
    EXPECT_EQ(registry.ReadString("File3"), added[8]);
    EXPECT_EQ(registry.ReadString("File4"), added[6]);
    EXPECT_EQ(registry.ReadString("File10"), added[0]);
    EXPECT_FALSE(registry.ValueExists("File11"));
}

TEST_F(FileHistoryTest, SavingAShortListRemovesTheNumbersBeyondIt)
{
    TStrings many;
    for (int i = 1; i <= 12; ++i)
        many.push_back("/x/" + std::to_string(i));
    // Twelve paths go in and ten are stored. None of them exists on disk, so the check has to read
    // the stored values and not the loaded list.
    SaveFileHistory(many);
    EXPECT_EQ(StoredValues().size(), 10u);
    // File3 to File10 are left from the first save and have to be deleted, or the old paths would
    // follow the two new ones.
    SaveFileHistory({"/y/1", "/y/2"});
    EXPECT_EQ(StoredValues(), (TStrings{"File1=/y/1", "File2=/y/2"}));
}

TEST_F(FileHistoryTest, ASettingsFailureNeverTurnsASaveIntoAFailure)
{
    // A plain file where the configuration folder should be: nothing can be created beneath it, so
    // writing the settings fails.
    const QString blocker = config.Path() + QStringLiteral("/file");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
    EXPECT_THROW(SaveFileHistory({"/a"}), ERegistryException);
    // The direct save above throws, but an addition only queues its write. The failure comes up
    // during processEvents, where it must not escape either.
    EXPECT_NO_THROW(AddFileHistory(MakeFile("saved.PMD")));
    EXPECT_NO_THROW(QCoreApplication::processEvents()) << "the idle write fails and is logged";
    qputenv("XDG_CONFIG_HOME", config.Path().toUtf8());
    // The file itself exists, so the empty list means that the failed addition is no longer
    // pending and did not reach the settings.
    EXPECT_TRUE(LoadFileHistory().empty());
}

} // namespace

namespace {

// The desktop's list once the program has been idle.
QByteArray RecentList(const TempConfigHome& home)
{
    // Runs the queued writes before reading, the settings included. If the list does not exist,
    // the answer is an empty array.
    QCoreApplication::processEvents();
    QFile f(home.DataPath() + QStringLiteral("/recently-used.xbel"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole list. A failed ASSERT leaves only this helper, not the test that called it.
void WriteRecentList(const TempConfigHome& home, const QByteArray& bytes)
{
    QDir().mkpath(home.DataPath());
    QFile f(home.DataPath() + QStringLiteral("/recently-used.xbel"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST_F(FileHistoryTest, EachAdditionReachesTheDesktopsRecentDocuments)
{
    const AnsiString a = MakeFile("レシピ.PMD");
    AddFileHistory(a);
    // The list holds URLs, so the Japanese name is expected in its percent-encoded form.
    const QByteArray href = QUrl::fromLocalFile(SjisToQString(a)).toEncoded();
    QByteArray list = RecentList(config);
    EXPECT_EQ(list.count("<bookmark "), 1);
    EXPECT_TRUE(list.contains("href=\"" + href + "\""));
    EXPECT_TRUE(list.contains(QStringLiteral("VARNEK ペルマロ３").toUtf8()));

    AddFileHistory(a);
    list = RecentList(config);
    EXPECT_EQ(list.count("<bookmark "), 1) << "the same file is refreshed, not added twice";
    EXPECT_TRUE(list.contains("count=\"2\""));
}

// Files named beyond Shift-JIS, and two whose names differ only in bytes that are not UTF-8
// (Qt would show both as one name): each is its own entry, kept byte for byte, and the
// desktop's list addresses each by its bytes.
TEST_F(FileHistoryTest, FilesOfAnyNameAreKeptByTheirOwnBytes)
{
    // Paths are put together from raw bytes, because going through QString would lose the
    // difference between the FF and FE names.
    const QByteArray folder = QFile::encodeName(files.path());
    TStrings added;
    for (const QByteArray& name : {QByteArray("josé.PMD"), QByteArray("案内〜2024.PMD"), QByteArray("🎉.PMD"),
                                   QByteArray("bad\xFF.PMD"), QByteArray("bad\xFE.PMD")}) {
        const QByteArray native = folder + "/" + name;
        // Inserted at the front, so that added has the same newest-first order as the loaded
        // history.
        added.insert(added.begin(), NativePathToModel(native.toStdString()));
        TSafeFileStream(added.front()).Commit();
        AddFileHistory(added.front());
    }
    EXPECT_EQ(LoadFileHistory(), added);
    QCoreApplication::processEvents();  // the idle program writes the settings
    EXPECT_EQ(LoadFileHistory(), added) << "as the settings keep them";
    const QByteArray list = RecentList(config);
    EXPECT_EQ(list.count("<bookmark "), 5);
    EXPECT_TRUE(list.contains("href=\"file://" + folder.toPercentEncoding("/") + "/bad%FF.PMD\""));
    EXPECT_TRUE(list.contains("href=\"" + QUrl::fromLocalFile(files.path() + QStringLiteral("/josé.PMD")).toEncoded() + "\""));
    // Deleted by their native bytes: a name that Qt cannot represent might otherwise stay behind
    // and keep the temporary folder from being removed.
    for (const AnsiString& path : added)
        ::unlink(ModelPathToNative(path).constData());
}

TEST_F(FileHistoryTest, OtherProgramsRecentDocumentsAreKept)
{
    WriteRecentList(config, R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0" xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks" xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info">
  <bookmark href="file:///home/u/other.txt" added="2026-01-01T00:00:00Z" modified="2026-01-01T00:00:00Z" visited="2026-01-01T00:00:00Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="text/plain"/><bookmark:applications><bookmark:application name="gedit" exec="'gedit %u'" modified="2026-01-01T00:00:00Z" count="3"/></bookmark:applications></metadata></info>
  </bookmark>
</xbel>
)");
    AddFileHistory(MakeFile("mine.PMD"));
    const QByteArray list = RecentList(config);
    EXPECT_EQ(list.count("<bookmark "), 2);
    EXPECT_TRUE(list.contains("href=\"file:///home/u/other.txt\""));
    EXPECT_TRUE(list.contains("name=\"gedit\""));
    // A count of 3 can only be the other program's, since our entry has been added just once.
    EXPECT_TRUE(list.contains("count=\"3\""));
    EXPECT_TRUE(list.contains("mine.PMD"));
}

TEST_F(FileHistoryTest, ADamagedRecentDocumentListIsLeftAlone)
{
    struct Row {
        const char* why;
        QByteArray list;
    } rows[] = {
        {"cut off", "<?xml version=\"1.0\"?><xbel><bookmark href="},
        {"read in an encoding whose text cannot be written back as XML",
         "<?xml version=\"1.0\" encoding=\"UTF7\"?><xbel>+71zbui</xbel>"},
    };
    const AnsiString a = MakeFile("a.PMD");
    for (const Row& row : rows) {
        WriteRecentList(config, row.list);
        AddFileHistory(a);
        // RecentList runs the queued write first, so equal bytes mean that the write gave up
        // without touching the file. Called directly, WithRecentDocument reports the same input by
        // throwing.
        EXPECT_EQ(RecentList(config), row.list) << row.why;
        EXPECT_THROW(WithRecentDocument(row.list, {QStringLiteral("file:///a.PMD"), QStringLiteral("text/plain"),
                                                   QStringLiteral("2024-05-01T00:00:00Z")}),
                     Exception)
            << row.why;
    }
    EXPECT_EQ(LoadFileHistory(), TStrings{a}) << "the program's own list is still kept";
}

TEST_F(FileHistoryTest, OurCountInTheRecentDocumentsGoesUpAndStopsAtItsLargest)
{
    const AnsiString a = MakeFile("a.PMD");
    AddFileHistory(a);
    const QByteArray first = RecentList(config);
    struct Row {
        const char* stored;
        const char* written;
    } rows[] = {{"1", "2"}, {"2147483646", "2147483647"}, {"2147483647", "2147483647"}, {"many", "1"}};
    for (const Row& row : rows) {
        // Each row starts again from the list with one entry counted once, so the replacement hits
        // our count and no result carries over to the next row.
        QByteArray list = first;
        list.replace("count=\"1\"", QByteArray("count=\"") + row.stored + "\"");
        // The stored count is raised by one, up to 2147483647, the largest signed 32-bit value,
        // where it stays instead of overflowing. Text that is not a number counts as nothing
        // stored, so "many" becomes 1.
        WriteRecentList(config, list);
        AddFileHistory(a);
        EXPECT_TRUE(RecentList(config).contains(QByteArray("count=\"") + row.written + "\"")) << row.stored;
    }
}

} // namespace

namespace {

TEST_F(FileHistoryTest, AdditionsWaitForTheIdleProgramAndAreReadMeanwhile)
{
    const AnsiString a = MakeFile("a.PMD");
    const AnsiString b = MakeFile("b.PMD");
    AddFileHistory(a);
    AddFileHistory(b);
    // Adding a again while both writes are pending moves it above b, giving {a, b}. The desktop's
    // list still counts both additions of a, so queued additions of one file must not be merged
    // into one.
    AddFileHistory(a);
    EXPECT_TRUE(StoredValues().empty()) << "the save did not wait for the settings";
    EXPECT_FALSE(QFile::exists(config.DataPath() + QStringLiteral("/recently-used.xbel")));
    EXPECT_EQ(LoadFileHistory(), (TStrings{a, b})) << "the menu already shows them";

    QCoreApplication::processEvents();
    EXPECT_EQ(StoredValues(), (TStrings{"File1=" + a, "File2=" + b}));
    const QByteArray list = RecentList(config);
    EXPECT_EQ(list.count("<bookmark "), 2);
    EXPECT_TRUE(list.contains("count=\"2\"")) << "a, added twice in the burst";
}

} // namespace
