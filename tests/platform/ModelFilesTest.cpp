// The file primitives on model paths, over a table of names a user's system holds: each is
// made, listed, renamed, dated and removed by its own bytes, also where Qt cannot name it.

#include "platform/ModelFiles.h"

#include "platform/ModelPath.h"
#include "platform/SafeFile.h"
#include "platform/Stream.h"
#include "support/NativeTree.h"
#include "support/SystemNames.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

AnsiString Model(const QByteArray& native)
{
    return ModelPathOf(native);
}

// Asks the system directly by bytes, so the answer does not depend on the functions under test. A
// missing path gives false, and a link to a folder counts as a folder.
bool NativeIsFolder(const QByteArray& native)
{
    struct stat status {};
    return ::stat(native.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

class ModelFilesTest : public ::testing::Test {
protected:
    // Runs before the QTemporaryDir member is destroyed. Entries whose names are not UTF-8 have to
    // go by their bytes here, since Qt's own cleanup works through QString names.
    void TearDown() override { RemoveTreeByBytes(Root()); }
    QByteArray Root() const { return QFile::encodeName(dir.path()); }
    QTemporaryDir dir;
};

TEST_F(ModelFilesTest, FoldersAndFilesOfEveryNameAreMadeListedRenamedAndRemoved)
{
    for (const TSystemName& systemName : SystemNames()) {
        const QByteArray& name = systemName.Bytes;
        SCOPED_TRACE(name.toStdString());
        // The name is used twice so that two missing levels have to be made in one call.
        const QByteArray folder = Root() + "/" + name + "/" + name;
        ASSERT_TRUE(MakeFolderPath(Model(folder)));
        EXPECT_TRUE(NativeIsFolder(folder)) << "both levels by their bytes";
        EXPECT_TRUE(FileFactsOf(Model(folder)).IsFolder);

        const QByteArray file = folder + "/" + name + ".PMD";
        {
            // The block ends the stream's life before the file is examined, renamed and removed
            // below.
            TSafeFileStream out(Model(file));
            out.WriteBuffer("12345", 5);
            out.Commit();
        }
        const TFileFacts facts = FileFactsOf(Model(file));
        EXPECT_TRUE(facts.IsFile);
        EXPECT_EQ(facts.Size, 5);
        // The last three digits are milliseconds: a time cut to whole seconds would come back as
        // 1500000000000 and fail.
        ASSERT_TRUE(SetFileModified(Model(file), 1500000000123));
        EXPECT_EQ(FileFactsOf(Model(file)).ModifiedMs, 1500000000123);

        const std::vector<TFolderEntry> listed = ListFolder(Model(folder));
        // Exactly one entry also shows that the save above left no working file in the folder.
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(ModelPathToNative(listed[0].Name), name + ".PMD") << "the entry's own bytes";
        EXPECT_TRUE(listed[0].Target.IsFile);

        const QByteArray renamed = folder + "/" + name + "-2.PMD";
        ASSERT_TRUE(RenameFile(Model(file), Model(renamed)));
        EXPECT_FALSE(FileExists(Model(file)));
        EXPECT_TRUE(FileExists(Model(renamed)));
        ASSERT_TRUE(RemoveFile(Model(renamed)));
        // The renamed file was the only entry, so an empty list shows that neither name is left.
        EXPECT_TRUE(ListFolder(Model(folder)).empty());
    }
}

TEST_F(ModelFilesTest, ARenameNeverReplacesAFileAlreadyThere)
{
    // The target name holds a byte that is not UTF-8, so the refusal is checked for a name Qt
    // cannot hold as well.
    const AnsiString a = Model(Root() + "/a"), b = Model(Root() + "/b\xFF");
    for (const AnsiString& path : {a, b}) {
        TSafeFileStream out(path);
        out.WriteBuffer("x", 1);
        out.Commit();
    }
    // A plain POSIX rename would silently replace b, so the refusal has to come from RenameFile
    // itself.
    EXPECT_FALSE(RenameFile(a, b));
    EXPECT_TRUE(FileExists(a));
}

TEST_F(ModelFilesTest, AFolderWhoseNameIsNotUtf8IsReachedByQtThroughAHeldDescriptor)
{
    const QByteArray folder = Root() + "/settings\xFF/VARNEK";
    // The result is a path in text that Qt can open although the folder's own name has no QString
    // form. The call also makes both missing levels, as the next check shows.
    const QString reachable = QtReachableFolder(folder);
    EXPECT_TRUE(NativeIsFolder(folder)) << "made when missing";
    {
        // QLockFile makes its file beside the settings, so the reachable path must allow creating
        // files and not just reading them. The block releases the lock before the next write.
        QLockFile lock(reachable + QStringLiteral("/x.lock"));
        ASSERT_TRUE(lock.tryLock(0));
    }
    ReplaceFileContents(reachable + QStringLiteral("/x.json"), "{}");
    struct stat status {};
    EXPECT_EQ(::stat((folder + "/x.json").constData(), &status), 0) << "the file is in the folder of that name";
    EXPECT_EQ(QtReachableFolder(folder), reachable) << "one descriptor for the run";
    EXPECT_EQ(QtReachableFolder(Root()), dir.path()) << "a name Qt holds is used as it is";
}

// A save replaces what a link leads to and keeps the link, as the system's own editors do.
TEST_F(ModelFilesTest, ASafeSaveThroughALinkReplacesItsTargetAndKeepsItsMode)
{
    const QByteArray target = Root() + "/target\xFF.PMD", link = Root() + "/link.PMD";
    {
        TSafeFileStream out(Model(target));
        out.WriteBuffer("old", 3);
        out.Commit();
    }
    // Set explicitly so that the final check has a known mode to find; a replacement file made
    // with default permissions would normally differ from 0640.
    ASSERT_EQ(::chmod(target.constData(), 0640), 0);
    ASSERT_EQ(::symlink(target.constData(), link.constData()), 0);
    {
        TSafeFileStream out(Model(link));
        out.WriteBuffer("new", 3);
        out.Commit();
    }
    // With false the facts describe the link itself and not the file it leads to. A save that
    // renamed its new file over the link would fail here.
    EXPECT_TRUE(FileFactsOf(Model(link), false).IsLink);
    // Read through the target's own name, to show that the new bytes arrived there and not only
    // behind link.
    TFileStream in(Model(target), TFileMode::fmOpenRead);
    char read[3] = {};
    in.ReadBuffer(read, 3);
    EXPECT_EQ(std::string(read, 3), "new");
    struct stat status {};
    ASSERT_EQ(::stat(target.constData(), &status), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

} // namespace
