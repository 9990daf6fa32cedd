// The per-user runtime folder and the one atomic instance lock.

#include "AppTestSupport.h"

#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <sys/wait.h>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Checks the pieces that decide which start of the program is the first: a name made from the
// display, a folder closed to other users, and a lock file in it. Locks compete when they have the
// same folder and base name, so the tests create several TInstanceLock objects on one temporary
// runtime folder. Chmod sets folder modes directly, since the mode a new folder gets depends on
// the process's umask.
bool Chmod(const QString& path, mode_t mode)
{
    return chmod(QFile::encodeName(path).constData(), mode) == 0;
}

TEST(SingleInstanceTest, TheBaseNameNamesTheDisplaySafely)
{
    struct Row {
        const char* display;
        const char* name;
    };
    // Colons and slashes become underscores while dots and dashes stay. Without a slash
    // "../../etc" is a plain file name and cannot lead out of the folder.
    const Row rows[] = {
        {":0", "RM-PELMARO-3-_0"},
        {"localhost:10.0", "RM-PELMARO-3-localhost_10.0"},
        {"wayland-1", "RM-PELMARO-3-wayland-1"},
        {"../../etc", "RM-PELMARO-3-.._.._etc"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(InstanceBaseName(QString::fromLatin1(row.display)).toStdString(), row.name);
}

TEST(SingleInstanceTest, OnlyAFolderOfThisUserClosedToOthersIsPrivate)
{
    TTempHome home;
    const QString base = home.Path();
    QDir(base).mkpath(QStringLiteral("private"));
    QDir(base).mkpath(QStringLiteral("open"));
    ASSERT_TRUE(Chmod(base + QStringLiteral("/private"), 0700));
    ASSERT_TRUE(Chmod(base + QStringLiteral("/open"), 0755));
    QFile::link(base + QStringLiteral("/private"), base + QStringLiteral("/link"));
    QFile file(base + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    struct Row {
        const char* name;
        bool isPrivate;
    };
    // The link points to the private folder and is refused all the same: the path itself must be
    // the folder.
    const Row rows[] = {{"private", true}, {"open", false}, {"link", false}, {"file", false}, {"missing", false}};
    for (const Row& row : rows)
        EXPECT_EQ(IsPrivateFolder(base + QLatin1Char('/') + QLatin1String(row.name)), row.isPrivate) << row.name;
    EXPECT_FALSE(IsPrivateFolder(QString()));
}

TEST(SingleInstanceTest, TheRuntimeFolderIsTheUsersOwnOrAPrivateOneInTmp)
{
    TTempHome home;
    EXPECT_EQ(UserRuntimeFolder(), home.Runtime());
    ASSERT_TRUE(Chmod(home.Runtime(), 0755));
    // The user's number keeps the fallback folders of different users apart in the shared /tmp.
    const QString fallback = QStringLiteral("/tmp/permaro3-%1").arg(getuid());
    EXPECT_EQ(UserRuntimeFolder(), fallback) << "a runtime folder others may enter is not taken";
    EXPECT_TRUE(IsPrivateFolder(fallback));
}

TEST(SingleInstanceTest, ALockIsHeldOnceAndFreedWithItsHolder)
{
    TTempHome home;
    auto first = std::make_unique<TInstanceLock>(home.Runtime(), QStringLiteral("X"));
    // Building a lock object does not take the lock; only TryLock does, so both can exist side by
    // side.
    TInstanceLock second(home.Runtime(), QStringLiteral("X"));
    EXPECT_EQ(first->SocketPath(), home.Runtime() + QStringLiteral("/X.sock"));
    EXPECT_TRUE(first->TryLock());
    EXPECT_FALSE(second.TryLock());
    first.reset();
    EXPECT_TRUE(second.TryLock()) << "free once the holder ends";
}

TEST(SingleInstanceTest, ALockLeftByADeadInstanceIsFree)
{
    TTempHome home;
    // A process that has ended, and a lock file naming it as a crash leaves it.
    const pid_t child = fork();
    // _exit ends the child at once, without running the exit handlers or flushing the buffers it
    // copied from the test program.
    if (child == 0)
        _exit(0);
    int status = 0;
    // Waiting also removes the ended child from the process table. Until then its number would
    // still count as an existing process.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    QFile left(home.Runtime() + QStringLiteral("/X.lock"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(QStringLiteral("%1\n%2\n%3\n")
                   .arg(child)
                   .arg(QCoreApplication::applicationName(), QSysInfo::machineHostName())
                   .toUtf8());
    left.close();
    TInstanceLock lock(home.Runtime(), QStringLiteral("X"));
    EXPECT_TRUE(lock.TryLock());
}

TEST(SingleInstanceTest, StartsAtTheSameMomentMakeExactlyOneFirstInstance)
{
    TTempHome home;
    constexpr int kStarts = 8;
    std::vector<std::unique_ptr<TInstanceLock>> locks;
    // The locks are built before the threads start, so the threads race for TryLock alone and the
    // vector no longer changes while they use it.
    for (int i = 0; i < kStarts; ++i)
        locks.push_back(std::make_unique<TInstanceLock>(home.Runtime(), QStringLiteral("X")));
    std::atomic<int> ready{0};
    std::atomic<int> won{0};
    std::vector<std::thread> starts;
    for (int i = 0; i < kStarts; ++i) {
        starts.emplace_back([&, i] {
            ++ready;
            // Holds each thread until all eight have arrived, so that their attempts fall as close
            // together as possible.
            while (ready < kStarts) {
            }
            // The winner's lock stays held, because the objects outlive the threads. A thread that
            // comes late must therefore fail as well.
            if (locks[static_cast<size_t>(i)]->TryLock())
                ++won;
        });
    }
    for (auto& start : starts)
        start.join();
    EXPECT_EQ(won, 1);
}

} // namespace
