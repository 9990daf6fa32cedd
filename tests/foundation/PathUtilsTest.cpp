/*
 * Checks path joining, separator stripping, file name validation, folder tests, link resolution
 * and special folders, with the forward slash as separator. Paths travel as Shift_JIS AnsiString,
 * so some cases use 表, whose second byte is 0x5C, the code of a backslash, to catch code that
 * examines bytes without regard to characters. Folder and link cases work on real files in a
 * temporary directory that is removed when the test ends.
 */
#include "foundation/PathUtils.h"
#include "foundation/StartupConstants.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PathUtils, PathCombineTable)
{
    struct Row {
        AnsiString folder, name, path;
        const char* why;
    };
    const Row rows[] = {
        {"/data/", "/file.txt", "/data/file.txt", "one separator"},
        {"/data", "file.txt", "/data/file.txt", "separator added"},
        {"/data/", "//x", "/data//x", "only one leading separator of the name is dropped"},
        {"", "a", "a", "empty folder gives the name"},
        {"/data", "", "/data", "empty name gives the folder"},
        {Sjis("/表"), "a", Sjis("/表/a"), "a folder ending in 表 gets its separator"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(PathCombine(r.folder, r.name), r.path);
    }
    // Despite the name, it is a leading forward slash that goes here; a trailing one stays.
    EXPECT_EQ(StripLeadingBackslash("/a"), "a");
    EXPECT_EQ(StripLeadingBackslash("a/"), "a/");
}

TEST(PathUtils, InvalidFileNameChars)
{
    for (const char* bad : {"a\\b", "a/b", "a:b", "a*", "?", "\"", "<", ">", "|"})
        EXPECT_TRUE(HasInvalidFileNameChar(bad)) << bad;
    EXPECT_FALSE(HasInvalidFileNameChar(Sjis("表示ラベル.pmd"))) << "0x5C trail bytes are no backslash";
    EXPECT_FALSE(HasInvalidFileNameChar(""));
}

TEST(PathUtils, DirectoriesAndShortcuts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const AnsiString root = QStringToSjis(dir.path());
    EXPECT_TRUE(IsDirectory(root));
    EXPECT_FALSE(IsDirectory(PathCombine(root, "missing")));
    EXPECT_FALSE(IsDirectory(""));

    const QString target = dir.filePath("target.txt");
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(IsDirectory(QStringToSjis(target)));
    ASSERT_TRUE(QFile::link(target, dir.filePath("link")));
    EXPECT_EQ(ResolveShortcut(PathCombine(root, "link")), QStringToSjis(target));
    EXPECT_EQ(ResolveShortcut(QStringToSjis(target)), QStringToSjis(target)) << "not a link: unchanged";
    // The link's target is never created, so the stored path has to come back without the target
    // existing.
    ASSERT_TRUE(QFile::link(dir.filePath("gone"), dir.filePath("dangling")));
    EXPECT_EQ(ResolveShortcut(PathCombine(root, "dangling")), QStringToSjis(dir.filePath("gone")));
}

TEST(PathUtils, SpecialFoldersNeverTheProgramFolder)
{
    const AnsiString docs = GetMyDocumentsFolder();
    EXPECT_FALSE(docs.empty());
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt can report no documents location; the home folder is then the expected answer, so the
    // result is not empty on such a system either.
    EXPECT_EQ(docs, QStringToSjis(expected.isEmpty() ? QDir::homePath() : QDir::cleanPath(expected)));
    EXPECT_EQ(UserDataRoot(), docs + "/" + AppTitle);
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder::Home), QStringToSjis(QDir::homePath()));
    EXPECT_EQ(GetSpecialFolder(TSpecialFolder::Documents), docs);
}

} // namespace
