// Every fuzz target's seeds and every input that once found a fault go through their
// reader again, so a fixed fault stays fixed.

#include "FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList RegressionFiles(const char* target)
{
    const QDir dir(QStringLiteral(RM_FUZZ_REGRESSIONS_DIR "/") + QString::fromLatin1(target));
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files))
        files << dir.filePath(name);
    return files;
}

TEST(FuzzReplay, EveryTargetHasSeeds)
{
    ASSERT_FALSE(FuzzTargets().empty());
    for (const TFuzzTarget& target : FuzzTargets()) {
        SCOPED_TRACE(target.Name);
        EXPECT_FALSE(target.Seeds().empty());
    }
}

TEST(FuzzReplay, SeedsAndRegressionsRunClean)
{
    for (const TFuzzTarget& target : FuzzTargets()) {
        SCOPED_TRACE(target.Name);
        for (const TFuzzInput& seed : target.Seeds())
            EXPECT_NO_THROW(target.Run(seed.data(), seed.size()));
        for (const QString& path : RegressionFiles(target.Name)) {
            SCOPED_TRACE(path.toStdString());
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            EXPECT_NO_THROW(target.Run(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                       static_cast<size_t>(bytes.size())));
        }
    }
}

QByteArray RegressionBytes(const char* target, const char* name)
{
    QFile f(QStringLiteral(RM_FUZZ_REGRESSIONS_DIR "/%1/%2").arg(QLatin1String(target), QLatin1String(name)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// A database on which libmdb reads through a null pointer in the reader process: the replay
// takes it as the program does, as the open error; under the fuzzer the target aborts, so that
// the fuzzer keeps the input.
TEST(FuzzReplayDeathTest, AReaderProcessThatCrashesAbortsItsTargetUnderTheFuzzer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TFuzzTarget* target = FindFuzzTarget("access_database");
    ASSERT_NE(target, nullptr);
    const QByteArray bytes = RegressionBytes("access_database", "mdb-map-find-next-segv-min");
    const auto run = [&] { target->Run(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())); };
    run();
    EXPECT_DEATH(
        {
            AbortOnReaderCrashes();
            run();
        },
        "");
}

} // namespace
