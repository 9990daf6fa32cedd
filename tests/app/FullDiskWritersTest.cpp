// Each file the program writes in place of an older one, written again on a full disk: the
// older file stays byte for byte, nothing is left beside it, and the failure is told once.

#include "app/DataTreeCopy.h"
#include "app/FileTypeRegistration.h"
#include "foundation/CustomColors.h"
#include "foundation/FileHistory.h"
#include "platform/DeferredWrites.h"
#include "platform/ModelPath.h"
#include "platform/PagedDevicePrintJob.h"
#include "platform/Registry.h"
#include "support/FileSizeLimit.h"
#include "support/TempHome.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The reason expected in the messages. The full disk is played by a limit on the size of a file,
// and the system's error for that is a file too large, not a lack of space.
const char* const TooLarge = "ファイルが大きすぎます";

// Hidden files are listed too, so that a temporary file whose name starts with a dot can't go
// unnoticed.
QStringList FolderEntries(const QString& file)
{
    return QFileInfo(file).dir().entryList(QDir::Files | QDir::Hidden);
}

// The messages logged while work runs, one a line.
std::string LoggedBy(const std::function<void()>& work)
{
    TLogCapture log;
    work();
    return log.Messages().join(QLatin1Char('\n')).toStdString();
}

// Counts the places where the part occurs, even two in one line, so a failure that is told twice
// gives 2 however it is laid out.
int LinesWith(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string SaveSetting()
{
    TRegistry reg;
    reg.OpenKey(Sjis("\\Software\\VARNEK\\ペルマロ３\\1.0\\Settings"), true);
    reg.WriteString("Folder", "/home/someone/designs");
    try {
        // A failed write comes out of Flush as an exception. Its text is returned like the success
        // word, so both cases can be compared as strings.
        reg.Flush();
        return "written";
    } catch (const ERegistryException& e) {
        return e.what();
    }
}

QString PrintTarget()
{
    return QDir::homePath() + QStringLiteral("/sheet.pdf");
}

// Each print has one more line than the one before, so that it is larger.
std::string PrintToFile()
{
    // Static, so that the count goes on from one call to the next: the first print has one line
    // and the one on the full disk has two.
    static int lines = 0;
    ++lines;
    auto spool = std::make_unique<QTemporaryFile>();
    if (!spool->open())
        return "no spool";
    // The writer takes the spool file's name here, before the file itself is moved into the job on
    // the next line.
    TPagedDevicePrintJob job(std::make_unique<QPdfWriter>(spool->fileName()), 72, {});
    job.DeliverTo(std::move(spool), TPagedDevicePrintJob::CopyTo(PrintTarget()));
    for (int line = 0; line < lines; ++line)
        job.Painter().drawText(100, 100 + 20 * line, QStringLiteral("宛名ラベル %1").arg(line));
    job.Painter().drawRect(50, 50, 300, 200);
    // The reason is Shift JIS inside the program, so it is turned into UTF-8 to match the texts in
    // the table.
    return job.Finish() ? "delivered" : "print error: " + SjisToUtf8(job.FailureReason());
}

// One row for each kind of file. The path and the writing are functions, so they are worked out
// when the loop calls them.
struct TWriter {
    const char* name;
    std::function<QString()> file;
    std::function<std::string()> write;
    std::string written;  // what write answers with room enough
    std::string failed;   // a part of what it answers on a full disk
    int told;             // how many times that part is told
};

class FullDiskWritersTest : public ::testing::Test {
protected:
    // Makes the home folder and an empty design, which the list of copied data needs as a file to
    // record.
    void SetUp() override
    {
        QDir().mkpath(QDir::homePath());
        QFile design(Design());
        ASSERT_TRUE(design.open(QIODevice::WriteOnly));
    }
    // Runs while home still exists, as the members are destroyed only after TearDown. A write left
    // for later would otherwise fall outside the test's folder or into the next test.
    void TearDown() override { RunDeferredWrites(); }

    static QString Design() { return QDir::homePath() + QStringLiteral("/a.PMD"); }

    TTempHome home;
};

TEST_F(FullDiskWritersTest, EachWriterKeepsTheOlderFileAndTellsTheFailureOnce)
{
    const QString dataList = QDir::homePath() + QStringLiteral("/copied-data-files.json");
    const std::string added = "recently-used.xbel cannot be written: " + std::string(TooLarge);
    const TWriter writers[] = {
        {"settings", [] { return TRegistry::FileName(); }, &SaveSetting, "written",
         "Cannot write the settings file: " + std::string(TooLarge), 1},
        {"desktop recent documents",
         [] { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/recently-used.xbel"); },
         [] {
             // Each time one more design, so that the list grows.
             static int designs = 0;
             // Opening the file for writing creates it empty, so the history gets a design that
             // exists.
             const QString design = QDir::homePath() + QStringLiteral("/%1.PMD").arg(++designs);
             QFile(design).open(QIODevice::WriteOnly);
             // The deferred writes run inside the captured work; run later, their failure would be
             // logged where nobody looks.
             return LoggedBy([design] {
                 AddFileHistory(QStringToSjis(design));
                 RunDeferredWrites();
             });
         },
         "", added, 1},
        {"custom colours", [] { return CustomColorsFilePath(); },
         [] {
             return LoggedBy([] { WriteCustomColorLines({QStringLiteral("ColorA=FF0000"), QStringLiteral("ColorB=00FF00")}); });
         },
         "", TooLarge, 1},
        {"copied data list", [dataList] { return dataList; },
         [dataList] {
             return LoggedBy([dataList] {
                 TDataManifest manifest(dataList);
                 manifest.Record(PathToModel(Design()));
                 manifest.Save();
             });
         },
         "", TooLarge, 1},
        {"file type registration",
         [] { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                     QStringLiteral("/applications/") + DesktopEntryName(); },
         [] {
             std::string told;
             const QString path = QStringLiteral("/usr/bin/permaro3");
             // The captured log is thrown away here, since the answer is the list of failed steps,
             // each ended by a semicolon.
             LoggedBy([&] {
                 for (const QString& step : RegisterDesignFileType(path))
                     told += step.toStdString() + ";";
             });
             return told;
         },
         "", "desktop entry;", 1},
        {"print to a PDF file", &PrintTarget, &PrintToFile, "delivered", "print error: " + std::string(TooLarge), 1},
    };
    for (const TWriter& w : writers) {
        // The first run has room enough and makes the older file that the second must keep. It may
        // not tell the failure already, or the count below would prove nothing.
        const std::string first = w.write();
        ASSERT_EQ(first.find(w.failed), std::string::npos) << w.name << ": " << first;
        // An empty text means that the answer of the first run is not compared, only searched for
        // the failure.
        if (!w.written.empty()) {
            EXPECT_EQ(first, w.written) << w.name;
        }
        const QByteArray before = FileContents(w.file());
        // The limit below is one byte less than this size, so an empty file would give no usable
        // limit.
        ASSERT_FALSE(before.isEmpty()) << w.name;
        const QStringList entries = FolderEntries(w.file());

        // One byte too little for the file as it stands: with 400 bytes the limit is 399. Writing
        // the same content or a longer one must fail, while shorter files beside it can still be
        // written.
        const std::string result = RunWithFileSizeLimit(before.size() - 1, w.write);
        EXPECT_EQ(LinesWith(result, w.failed), w.told) << w.name << ": " << result;
        EXPECT_EQ(FileContents(w.file()), before) << w.name;
        EXPECT_EQ(FolderEntries(w.file()), entries) << w.name << ": nothing left beside it";
    }
}

// Too little room even for the settings lock: the failure names the disk, not a lock.
TEST_F(FullDiskWritersTest, ASettingsLockThatCannotBeWrittenSaysWhy)
{
    // Eight bytes are too few for the lock file, which comes before the settings file, so the
    // failure has to name the lock file and the reason.
    const std::string result = RunWithFileSizeLimit(8, &SaveSetting);
    EXPECT_EQ(result, "Cannot write the settings lock file: " + std::string(TooLarge));
    // A lock cut short must not stay behind, where it could be taken for one that is held.
    EXPECT_FALSE(QFileInfo::exists(TRegistry::FileName() + QStringLiteral(".lock")));
}

} // namespace
