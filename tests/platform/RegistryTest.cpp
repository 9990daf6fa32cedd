/*
 * Exercises TRegistry, a tree of keys and typed values kept in one JSON file below the
 * configuration folder. Changes stay in the instance until a key is closed, Flush is called, the
 * instance is destroyed or a batch ends. For that reason many tests write through one instance and
 * read through a new one, which can only know what reached the file. Other tests spoil the file,
 * its folder or its lock file and check what is kept, logged or raised. The folder comes from
 * XDG_CONFIG_HOME at each use, so the tests can redirect it midway.
 */
#include "platform/Registry.h"
#include "platform/TempConfigHome.h"
#include "support/FileWriteCounter.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const AnsiString BaseKey = Sjis("\\Software\\VARNEK\\ペルマロ３\\1.0");

// A missing or unreadable file gives an empty array, the same as an empty file.
QByteArray FileBytes()
{
    QFile f(TRegistry::FileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the folder first, because QFile does not create missing folders. The bytes are complete
// once f is destroyed on return. A failed ASSERT leaves only this helper and does not stop the
// calling test.
void WriteFile(const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(TRegistry::FileName()).absolutePath());
    QFile f(TRegistry::FileName());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// GoogleTest builds a new fixture for each test, so each one starts with its own configuration
// folder and cannot see another's settings.
class RegistryTest : public ::testing::Test {
protected:
    TempConfigHome config;
};

TEST_F(RegistryTest, MissingKeyOpensOnlyWhenCreated)
{
    {
        // The block destroys the instance without CloseKey or Flush, so the checks on next also
        // show that destruction writes the created key.
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey(BaseKey + "\\Settings", false));
        EXPECT_FALSE(QFile::exists(TRegistry::FileName())) << "a failed open must not create the file";
        ASSERT_TRUE(reg.OpenKey(BaseKey + "\\Settings", true));
        // The leading backslash marks a path from the root and is not part of the stored path.
        EXPECT_EQ(reg.CurrentPath(), Sjis("Software\\VARNEK\\ペルマロ３\\1.0\\Settings"));
    }
    TRegistry next;
    EXPECT_TRUE(next.KeyExists(BaseKey + "\\Settings"));
    EXPECT_TRUE(next.OpenKey(BaseKey + "\\Settings", false));
    // Japanese key names are kept as text in the file, not escaped away.
    EXPECT_TRUE(FileBytes().contains(QStringLiteral("ペルマロ３").toUtf8()));
}

TEST_F(RegistryTest, EveryTypeComesBackFromANewInstance)
{
    // The length is given because the first byte is zero and would end a C string at once.
    const std::string binary("\x00\x01\xFF\x5C", 4);
    const AnsiString badSjis("\x81", 1);  // a lone lead byte: no text form, kept as bytes
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(BaseKey + "\\Etc", true));
        reg.WriteString("Text", Sjis("ＭＳ ゴシック"));
        reg.WriteString("Bytes", badSjis);
        reg.WriteString("Empty", "");
        // The smallest 32-bit integer, written as a difference because 2147483648 does not fit an
        // int before the minus applies.
        reg.WriteInteger("Int", -2147483647 - 1);
        reg.WriteBool("Flag", true);
        reg.WriteDateTime("When", 46006.75);
        // -0.1 has no exact binary form, so the equality check below passes only if the file keeps
        // enough digits to rebuild the same double.
        reg.WriteFloat("Real", -0.1);
        reg.WriteBinaryData("Blob", binary);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(BaseKey + "\\Etc", false));
    EXPECT_EQ(reg.ReadString("Text"), Sjis("ＭＳ ゴシック"));
    EXPECT_EQ(reg.ReadString("Bytes"), badSjis);
    EXPECT_EQ(reg.ReadString("Empty"), "");
    EXPECT_EQ(reg.ReadInteger("Int"), -2147483647 - 1);
    EXPECT_TRUE(reg.ReadBool("Flag"));
    EXPECT_EQ(reg.ReadInteger("Flag"), 1);  // Booleans are 32-bit numbers
    EXPECT_EQ(reg.ReadDateTime("When"), 46006.75);
    EXPECT_EQ(reg.ReadFloat("Real"), -0.1);
    EXPECT_EQ(reg.ReadBinaryData("Blob"), binary);
    EXPECT_EQ(reg.ReadBinaryData("When").size(), 8u);  // date-times are 8 bytes of binary data
    EXPECT_EQ(reg.GetDataType("Int"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("Text"), TRegDataType::rdString);
    EXPECT_EQ(reg.GetDataType("Blob"), TRegDataType::rdBinary);
    // Asking for the type of a missing value answers rdUnknown, while reading such a value raises.
    EXPECT_EQ(reg.GetDataType("None"), TRegDataType::rdUnknown);
}

TEST_F(RegistryTest, ReadingAMissingOrMistypedValueRaises)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\A", true));
    reg.WriteString("S", "x");
    reg.WriteInteger("I", 1);
    reg.WriteBinaryData("B3", "abc");
    // The reads are held as functions so that each runs inside its own EXPECT_THROW. They capture
    // reg by reference and must not outlive it.
    struct Row {
        const char* why;
        std::function<void()> read;
    } rows[] = {
        {"missing integer", [&] { reg.ReadInteger("Nope"); }},
        {"missing Boolean", [&] { reg.ReadBool("Nope"); }},
        {"missing date-time", [&] { reg.ReadDateTime("Nope"); }},
        {"missing string", [&] { reg.ReadString("Nope"); }},
        {"missing binary", [&] { reg.ReadBinaryData("Nope"); }},
        {"string read as integer", [&] { reg.ReadInteger("S"); }},
        {"integer read as string", [&] { reg.ReadString("I"); }},
        {"integer read as date-time", [&] { reg.ReadDateTime("I"); }},
        {"3 bytes read as a float", [&] { reg.ReadFloat("B3"); }},
    };
    for (const Row& row : rows)
        EXPECT_THROW(row.read(), ERegistryException) << row.why;
    try {
        // The same read already threw in the loop; it is repeated here for its message, which
        // names the value.
        reg.ReadInteger("Nope");
    } catch (const ERegistryException& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'Nope'");
    }
}

TEST_F(RegistryTest, DeleteValueReportsWhetherTheValueWasThere)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\K", true));
    EXPECT_FALSE(reg.DeleteValue("History_1"));
    reg.WriteString("History_1", "a");
    // Closing and opening again makes the deletion act on a value that has been saved, not just on
    // a pending one.
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey("\\K", false));
    EXPECT_TRUE(reg.DeleteValue("History_1"));
    EXPECT_FALSE(reg.DeleteValue("History_1"));
    EXPECT_FALSE(reg.ValueExists("History_1"));
    reg.CloseKey();
    TRegistry next;
    // A new instance shows that the deletion itself reached the file.
    ASSERT_TRUE(next.OpenKey("\\K", false));
    EXPECT_FALSE(next.ValueExists("History_1"));
}

TEST_F(RegistryTest, NamesIgnoreAsciiCaseAndKeepTheirFirstSpelling)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\Test", true));
    reg.WriteInteger("MainWinLeft", 1);
    // Finds the value written above under its other spelling: the number becomes 2, and the list
    // still has one name in its first spelling.
    reg.WriteInteger("MAINWINLEFT", 2);
    EXPECT_EQ(reg.ReadInteger("mainwinleft"), 2);
    EXPECT_EQ(reg.GetValueNames(), TStrings{"MainWinLeft"});
    // Key names are folded in the same way, and CurrentPath answers with the spelling used when
    // they were created.
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\test", false));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Test");
    // Full-width letters are not ASCII: no folding there.
    reg.WriteInteger(Sjis("Ａ"), 1);
    EXPECT_FALSE(reg.ValueExists(Sjis("ａ")));
}

TEST_F(RegistryTest, RelativeKeysAndAFailedOpenKeepTheCurrentKey)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(BaseKey, true));
    // Without a leading backslash the path continues from the current key, here BaseKey.
    ASSERT_TRUE(reg.OpenKey("Settings\\ImageBrowser", true));
    EXPECT_EQ(reg.CurrentPath(), Sjis("Software\\VARNEK\\ペルマロ３\\1.0\\Settings\\ImageBrowser"));
    reg.WriteInteger("AutoSize", 1);
    // The path is absolute and missing. The failed call must leave the current key in place, or
    // the read below would look in the wrong one.
    EXPECT_FALSE(reg.OpenKey("\\Nowhere", false));
    EXPECT_EQ(reg.ReadInteger("AutoSize"), 1);
    reg.CloseKey();
    EXPECT_EQ(reg.CurrentPath(), "");
    // With no key open the names are those of the root. Finding only "Software" also shows that
    // the failed open made no "Nowhere".
    EXPECT_EQ(reg.GetKeyNames(), TStrings{"Software"});
}

TEST_F(RegistryTest, TwoInstancesDoNotUndoEachOthersValues)
{
    TRegistry a;
    TRegistry b;
    ASSERT_TRUE(a.OpenKey("\\K", true));
    // Both instances now hold a tree without values. A save by b that wrote its whole tree would
    // drop A, so each save has to put just its own changes into what the file holds by then.
    ASSERT_TRUE(b.OpenKey("\\K", true));
    a.WriteInteger("A", 1);
    b.WriteInteger("B", 2);
    a.CloseKey();
    b.CloseKey();  // b read the tree before a wrote; it must still keep a's value
    TRegistry c;
    ASSERT_TRUE(c.OpenKey("\\K", false));
    EXPECT_EQ(c.ReadInteger("A"), 1);
    EXPECT_EQ(c.ReadInteger("B"), 2);
}

TEST_F(RegistryTest, TheConfigurationFolderIsReadAtEachUse)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\K", true));
        reg.WriteInteger("V", 1);
    }
    {
        // Redirects the configuration folder while it lives. When it goes, the fixture's folder
        // applies again, as the checks after the block show.
        TempConfigHome other;
        EXPECT_TRUE(TRegistry::FileName().startsWith(other.Path()));
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey("\\K", false));
    }
    TRegistry reg;
    EXPECT_TRUE(reg.OpenKey("\\K", false));
    EXPECT_TRUE(TRegistry::FileName().startsWith(config.Path()));
}

TEST_F(RegistryTest, ADamagedFileReadsAsEmptyAndIsKeptAsideBeforeTheFirstSave)
{
    // Cut off inside the root object, so it cannot be parsed as JSON.
    const QByteArray damaged = "{ \"format\": \"VARNEK registry\", \"root\": { ";
    WriteFile(damaged);
    {
        TRegistry reg;
        EXPECT_FALSE(reg.OpenKey("\\K", false));
        // Nothing was changed, so closing has nothing to save and must leave the damaged bytes
        // alone.
        EXPECT_NO_THROW(reg.CloseKey());
    }
    EXPECT_EQ(FileBytes(), damaged) << "reading must not touch a damaged file";
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\K", true));
        // The first real change forces a save, and the unreadable file has to be set aside before
        // the new one takes its name.
        reg.WriteInteger("V", 7);
    }
    const QStringList kept = QDir(QFileInfo(TRegistry::FileName()).absolutePath())
                                 .entryList({QStringLiteral("registry.json.corrupt-*")}, QDir::Files);
    // The wildcard covers a suffix that the test does not fix. Exactly one copy is expected, and
    // the ASSERT protects the use of kept[0] below.
    ASSERT_EQ(kept.size(), 1);
    QFile keptFile(QFileInfo(TRegistry::FileName()).absolutePath() + QLatin1Char('/') + kept[0]);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), damaged);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\K", false));
    EXPECT_EQ(reg.ReadInteger("V"), 7);
}

TEST_F(RegistryTest, ADamagedEntryIsSkippedAndTheRestKept)
{
    // Three entries are bad, each in its own way: 1e20 is beyond a 32-bit integer, "abc" has an
    // odd number of hex digits, and one entry has no name. "Text" follows them, so reading must go
    // on past a bad entry.
    WriteFile(R"({"format":"VARNEK registry","root":{"keys":{"K":{"values":[
        {"name":"Good","type":"integer","data":5},
        {"name":"Huge","type":"integer","data":1e20},
        {"name":"Odd","type":"binary","hex":"abc"},
        {"type":"string","data":"no name"},
        {"name":"Text","type":"string","data":"ok"}]}}}})");
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\K", false));
    EXPECT_EQ(reg.GetValueNames(), (TStrings{"Good", "Text"}));
    EXPECT_EQ(reg.ReadInteger("Good"), 5);
}

TEST_F(RegistryTest, AFailedWriteIsLoggedNotThrownAndStaysPending)
{
    // The configuration "folder" is a plain file: nothing can be created below it.
    const QString blocker = config.Path() + QStringLiteral("/file");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\K", true));
    reg.WriteInteger("V", 3);
    // Flush reports a failed save by raising. CloseKey meets the same failure on the next line and
    // must not raise, and the change has to survive both.
    EXPECT_THROW(reg.Flush(), ERegistryException);
    EXPECT_NO_THROW(reg.CloseKey());
    ASSERT_TRUE(reg.OpenKey("\\K", false)) << "own changes stay visible while pending";
    EXPECT_EQ(reg.ReadInteger("V"), 3);
    // Only the environment changes here. The same instance then finds the good folder at its next
    // Flush and writes the change it still holds.
    qputenv("XDG_CONFIG_HOME", config.Path().toUtf8());
    reg.Flush();
    TRegistry next;
    ASSERT_TRUE(next.OpenKey("\\K", false));
    EXPECT_EQ(next.ReadInteger("V"), 3);
}

TEST_F(RegistryTest, ChangesThatCannotBeWrittenAreLoggedOnceUntilWritten)
{
    const QString blocker = config.Path() + QStringLiteral("/file");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Declared outside the block so that it is still listening when reg is destroyed with an
    // unwritten change.
    TLogCapture log;
    {
        qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("\\K", true));
        reg.WriteInteger("V", 3);
        reg.CloseKey();
        // Opening a key tries the pending write again. It fails again, but the count below must
        // still be 1.
        ASSERT_TRUE(reg.OpenKey("\\K", false));
        reg.CloseKey();
        EXPECT_EQ(log.Messages().size(), 1) << log.Messages().join(u'|').toStdString();
        qputenv("XDG_CONFIG_HOME", config.Path().toUtf8());
        // This successful write ends the first run of failures, so the next failure counts as new.
        ASSERT_TRUE(reg.OpenKey("\\K", false)) << "written at last";
        qputenv("XDG_CONFIG_HOME", blocker.toUtf8());
        reg.WriteInteger("V", 4);
        reg.CloseKey();
        EXPECT_EQ(log.Messages().size(), 2) << "a new failure after a write is told again";
    }
    EXPECT_EQ(log.Messages().size(), 2) << "nor again when the registry goes";
    // Puts the folder back before the fixture is torn down.
    qputenv("XDG_CONFIG_HOME", config.Path().toUtf8());
}

TEST_F(RegistryTest, DeleteKeyRemovesTheSubtree)
{
    TRegistry reg;
    // One call creates all three levels.
    ASSERT_TRUE(reg.OpenKey("\\A\\B\\C", true));
    reg.WriteInteger("V", 1);
    reg.CloseKey();
    // C and its value go with B. The second call answers false because B is no longer there, and A
    // stays as an empty key.
    EXPECT_TRUE(reg.DeleteKey("\\A\\B"));
    EXPECT_FALSE(reg.DeleteKey("\\A\\B"));
    reg.CloseKey();
    TRegistry next;
    EXPECT_TRUE(next.KeyExists("\\A"));
    EXPECT_FALSE(next.KeyExists("\\A\\B\\C"));
}

} // namespace

namespace {

// Computed at each call, because the settings file's name follows the current configuration
// folder.
QString LockName()
{
    return TRegistry::FileName() + QStringLiteral(".lock");
}

// The changes of a new registry written now: "written", or what the failure said.
std::string WriteOneValue()
{
    TRegistry reg;
    reg.OpenKey("\\K", true);
    reg.WriteInteger("V", 7);
    try {
        // Flush and not CloseKey, because only Flush raises, and the callers compare the reason it
        // gives.
        reg.Flush();
        return "written";
    } catch (const ERegistryException& e) {
        return e.what();
    }
}

// A lock file as a writer killed at once after making it leaves it: empty, made a while ago.
void LeaveEmptyLock()
{
    QDir().mkpath(QFileInfo(LockName()).absolutePath());
    QFile lock(LockName());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-10), QFileDevice::FileModificationTime));
}

// A lock file as a writer killed while it held the lock leaves it: naming that process.
void LeaveLockOfAKilledWriter()
{
    // The folder must exist before the fork: QLockFile does not create it, and the child could not
    // take the lock.
    QDir().mkpath(QFileInfo(LockName()).absolutePath());
    const pid_t child = ::fork();
    // The child kills itself with SIGKILL while holding the lock, so no destructor runs and the
    // lock file stays. If it cannot take the lock it leaves with code 3, which the WIFSIGNALED
    // check reports. _exit keeps it from running the test program's own exit handlers.
    if (child == 0) {
        QLockFile lock(LockName());
        ::_exit(lock.tryLock() ? (::kill(::getpid(), SIGKILL), 0) : 3);
    }
    int status = 0;
    // Waiting also removes the dead child from the process table. Until then its process id would
    // still exist, and the lock's owner could pass for alive.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was killed holding the lock";
    ASSERT_TRUE(QFileInfo::exists(LockName()));
}

} // namespace

TEST_F(RegistryTest, ALockWithoutALiveOwnerIsTakenAtOnce)
{
    struct Row {
        const char* why;
        std::function<void()> leave;
    };
    const Row rows[] = {
        {"an empty lock of a writer killed before it wrote its name", &LeaveEmptyLock},
        {"the lock of a writer killed while it held it", &LeaveLockOfAKilledWriter},
    };
    for (const Row& row : rows) {
        row.leave();
        EXPECT_EQ(WriteOneValue(), "written") << row.why;
        EXPECT_FALSE(QFileInfo::exists(LockName())) << row.why << ": the lock goes with the write";
        TRegistry next;
        ASSERT_TRUE(next.OpenKey("\\K", false)) << row.why;
        EXPECT_EQ(next.ReadInteger("V"), 7) << row.why;
        // The next row then starts without a settings file, so its 7 must come from its own write.
        QFile::remove(TRegistry::FileName());
    }
}

TEST_F(RegistryTest, AnEmptyLockThatALiveWriterHoldsIsNotTaken)
{
    // The same file as in the first row of the test above; only the lock taken on it below makes
    // the difference.
    LeaveEmptyLock();
    // What a writer between making its lock and writing its name holds: the file's own lock.
    const int held = ::open(QFile::encodeName(LockName()).constData(), O_RDWR);
    ASSERT_GE(held, 0);
    // flock belongs to the opened file and not to the process, so it stands in the registry's way
    // although both run in this test. LOCK_NB makes the call fail instead of waiting.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(WriteOneValue(), "The settings file is locked");
    // The refused writer must leave the other's lock file in place.
    EXPECT_TRUE(QFileInfo::exists(LockName()));
    ::close(held);
}

TEST_F(RegistryTest, TheKeysOfABatchAreWrittenOnceAtItsEnd)
{
    // Writes the file once beforehand, so that it exists when the counter starts to watch it.
    ASSERT_EQ(WriteOneValue(), "written");
    TFileWriteCounter file(TRegistry::FileName());
    TRegistry reg;
    {
        // Holds back the saves of reg until the block ends. Declared after reg, it is also
        // destroyed before it.
        const TRegistryWriteBatch batch(reg);
        for (const char* key : {"\\A", "\\B", "\\C"}) {
            ASSERT_TRUE(reg.OpenKey(key, true));
            reg.WriteInteger("V", 1);
            // Outside a batch this would save the key, so three keys would mean three writes.
            reg.CloseKey();
        }
        EXPECT_EQ(file.Writes(), 0) << "nothing written while the batch is open";
        // Read back through the same instance, which serves its pending changes from memory.
        ASSERT_TRUE(reg.OpenKey("\\B", false)) << "its changes are seen";
        EXPECT_EQ(reg.ReadInteger("V"), 1);
    }
    EXPECT_EQ(file.Writes(), 1);
    // Created after the batch, so the three keys it finds were all in that single write.
    TRegistry next;
    for (const char* key : {"\\A", "\\B", "\\C"})
        EXPECT_TRUE(next.KeyExists(key)) << key;
}
