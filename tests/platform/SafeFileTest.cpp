// The new file a save writes beside its target: a name that fits beside any name the folder
// takes, the leftovers of saves killed before their end removed by the next save (and only
// those), and why a new file cannot be made.

#include "platform/SafeFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList Entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A name of exactly length bytes: Japanese characters (3 bytes each in UTF-8) and the
// extension, so that a cut inside a character would show.
QString NameOfBytes(int length)
{
    const QString extension = QStringLiteral(".pmd");
    QString name;
    while ((name + extension).toUtf8().size() + 3 <= length)
        name += QStringLiteral("表");
    while ((name + extension).toUtf8().size() < length)
        name += QLatin1Char('a');
    return name + extension;
}

// What work answers, run in a child process; as a user without rights over the test's
// files when this runs as root (whom no folder refuses).
std::string InChild(const std::function<std::string()>& work, bool asOtherUser)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "<no pipe>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (asOtherUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        const std::string result = work();
        const ssize_t written = ::write(channel[1], result.data(), result.size());
        ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[256];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

// A save of the target killed by SIGKILL halfway through its bytes.
void KillSaveMidWrite(const QString& target)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        TCheckedSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            ::_exit(1);
        file.write(QByteArray(1 << 20, 'h'));
        file.flush();
        if (::write(ready[1], "w", 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1) << "the child began its save";
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
}

} // namespace

// The design's name may take all that the folder allows; the new file's name is cut to fit.
TEST(SafeFile, ANameOfAnyLengthTheFolderTakesIsSavedAndReplaced)
{
    for (const int length : {8, 200, 246, 247, 248, 249, 252, 254, 255}) {
        SCOPED_TRACE(length);
        QTemporaryDir dir;
        const QString target = dir.filePath(NameOfBytes(length));
        ASSERT_EQ(QFileInfo(target).fileName().toUtf8().size(), length);
        EXPECT_EQ(Utf8MessageOf([&] { ReplaceFileContents(target, "first"); }), "(nothing raised)");
        EXPECT_EQ(Utf8MessageOf([&] { ReplaceFileContents(target, "second"); }), "(nothing raised)");
        EXPECT_EQ(FileContents(target), "second");
        EXPECT_EQ(Entries(dir), QStringList{QFileInfo(target).fileName()}) << "no new file left beside it";
    }
}

TEST(SafeFile, ANewFileThatCannotBeMadeSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("read-only")));
    const QString readOnly = dir.filePath(QStringLiteral("read-only"));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0555), 0);
    const struct {
        const char* why;
        QString path;
        const char* reason;
    } cases[] = {
        {"a folder that is not there", dir.filePath(QStringLiteral("none/x.pmd")), "フォルダがありません"},
        {"a name longer than the folder takes", dir.filePath(NameOfBytes(256)), "ファイル名が長すぎます"},
        {"a folder the user may not write", readOnly + QStringLiteral("/x.pmd"), "書き込む権限がありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string message =
            InChild([&] { return Utf8MessageOf([&] { ReplaceFileContents(c.path, "new"); }); }, true);
        EXPECT_EQ(message, "ファイルを作成できません: " + c.path.toStdString() + "\r" + c.reason);
        EXPECT_FALSE(QFile::exists(c.path));
    }
}

// What a killed save left goes with the next save of that file; names of the same look that
// the program never makes for it, and the new file a save still writes, stay.
TEST(SafeFile, TheNextSaveRemovesWhatAKilledSaveLeftAndNothingElse)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("名簿.pmd"));
    ReplaceFileContents(target, "old");
    KillSaveMidWrite(target);
    const QStringList left = Entries(dir);
    ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString() << ": the killed save's new file is there";

    const QStringList users = {
        QStringLiteral("名簿.pmd.backup"),   QStringLiteral("名簿.pmd.a1B2c3"),   QStringLiteral(".名簿.pmd.~abc"),
        QStringLiteral(".名簿.pmd.~abcdefg"), QStringLiteral(".名簿.pmd.~ab-def"), QStringLiteral(".他.pmd.~abcdef"),
        QStringLiteral("名簿.pmd~"),
    };
    for (const QString& name : users) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's");
    }
    TCheckedSaveFile running(target);
    ASSERT_TRUE(running.open(QIODevice::WriteOnly));
    running.write("still writing");

    ReplaceFileContents(target, "new");
    EXPECT_EQ(FileContents(target), "new");
    QStringList kept = Entries(dir);
    EXPECT_EQ(kept.size(), users.size() + 2) << kept.join(u' ').toStdString()
                                             << ": the file, the users' ones and the running save's";
    for (const QString& name : users)
        EXPECT_TRUE(kept.contains(name)) << name.toStdString();
    running.CommitChecked();
    EXPECT_EQ(FileContents(target), "still writing");
    EXPECT_EQ(Entries(dir).size(), users.size() + 1);
}
