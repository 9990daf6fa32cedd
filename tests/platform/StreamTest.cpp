/*
 * Checks the streams that files are read and written through, from plain memory and file streams
 * to the one that replaces a file only when it is committed. Failures matter as much as successes
 * here: short reads, missing or unreadable files, pipes and devices, and disks that fill up must
 * each raise the right error or message. The replacing stream is held to one rule throughout:
 * until Commit succeeds, the target keeps its old contents and nothing extra stays in its folder.
 * Full disks are imitated by running the save under a file size limit.
 */
#include "platform/Exceptions.h"
#include "platform/RegularFile.h"
#include "platform/SafeFile.h"
#include "platform/Stream.h"
#include "platform/image/PngCodec.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"
#include "support/UnreadableFiles.h"

#include <QFile>
#include <cerrno>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

AnsiString PathIn(const QTemporaryDir& dir, const QString& name)
{
    // Streams take their paths in Shift-JIS, while Qt gives them as QString.
    return QStringToSjis(dir.filePath(name));
}

TEST(MemoryStream, ReadBufferNeedsEveryByte)
{
    TMemoryStream s(HexBytes("01 02 03"));
    uint8_t buf[4] = {};
    s.ReadBuffer(buf, 2);
    EXPECT_EQ(buf[1], 2);
    EXPECT_EQ(s.GetPosition(), 2);
    EXPECT_EQ(s.Remaining(), 1);
    // One byte is left and two are asked for, so the read must fail instead of returning a partial
    // result.
    EXPECT_THROW(s.ReadBuffer(buf, 2), EReadError);
}

TEST(MemoryStream, WriteSeekAndSize)
{
    TMemoryStream s;
    s.WriteBuffer("abcd", 4);
    s.SetPosition(1);
    // Writing in the middle overwrites without inserting or cutting off: "abcd" becomes "aXcd" and
    // the size stays 4.
    s.WriteBuffer("X", 1);
    EXPECT_EQ(s.GetSize(), 4);
    EXPECT_EQ(std::string(s.Bytes().begin(), s.Bytes().end()), "aXcd");
    s.Seek(-1, TSeekOrigin::soEnd);
    EXPECT_EQ(s.GetPosition(), 3);
    // The position was 3, beyond the new end, so shrinking to 2 has to pull it back to 2.
    s.SetSize(2);
    EXPECT_EQ(s.GetSize(), 2);
    EXPECT_EQ(s.GetPosition(), 2);
}

TEST(FileStream, WritesAndReadsBack)
{
    QTemporaryDir dir;
    const AnsiString path = PathIn(dir, QStringLiteral("用紙.bin"));
    {
        // The inner scope closes the file before it is opened again for reading.
        TFileStream out(path, TFileMode::fmCreate);
        out.WriteBuffer("hello", 5);
    }
    TFileStream in(path, TFileMode::fmOpenRead);
    EXPECT_EQ(in.GetSize(), 5);
    char buf[5];
    in.ReadBuffer(buf, 5);
    EXPECT_EQ(std::string(buf, 5), "hello");
    EXPECT_THROW(in.ReadBuffer(buf, 1), EReadError);
}

TEST(FileStream, OpeningAMissingFileFails)
{
    QTemporaryDir dir;
    EXPECT_THROW(TFileStream(PathIn(dir, QStringLiteral("none")), TFileMode::fmOpenRead), EFOpenError);
    // Opening for reading and writing must not create the file either, which the check below
    // confirms on disk.
    EXPECT_THROW(TFileStream(PathIn(dir, QStringLiteral("none")), TFileMode::fmOpenReadWrite), EFOpenError);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none"))));
}

TEST(FileStream, AnUnreadableFileSaysWhy)
{
    QTemporaryDir dir;
    const AnsiString missing = PathIn(dir, QStringLiteral("名簿.csv"));
    EXPECT_EQ(MessageOf([&] { TFileStream(missing, TFileMode::fmOpenRead); }),
              Sjis("「") + missing + Sjis("」を読み出せません\rファイルがありません"));
    const AnsiString folder = QStringToSjis(dir.path());
    EXPECT_EQ(MessageOf([&] { TFileStream(folder, TFileMode::fmOpenRead); }),
              Sjis("「") + folder + Sjis("」を読み出せません\rフォルダです"));
    // Several codes share one wording, such as ENOENT and ENOTDIR. A code without a wording of its
    // own falls back to its number, as EIO does with 5.
    const struct {
        int code;
        const char* reason;
    } reasons[] = {
        {ENOENT, "ファイルがありません"},        {ENOTDIR, "ファイルがありません"},
        {EACCES, "読み出す権限がありません"},    {EPERM, "読み出す権限がありません"},
        {EBUSY, "ほかのプログラムが使用中です"}, {EWOULDBLOCK, "ほかのプログラムが使用中です"},
        {EIO, "エラー番号 5"},
    };
    for (const auto& r : reasons)
        EXPECT_EQ(UnreadableFileMessage("a", r.code), Sjis("「a」を読み出せません\r") + Sjis(r.reason)) << r.code;
}

// A pipe, a device and a folder are refused at once and say why; a regular file opens as always.
TEST(FileStream, APipeADeviceOrAFolderIsRefusedAtOnceAndSaysWhy)
{
    TUnreadableFiles files(QStringLiteral("input.dat"));
    for (const auto& entry : files.Entries()) {
        SCOPED_TRACE(entry.Kind);
        const AnsiString path = QStringToSjis(entry.Path);
        const AnsiString message = UnreadableFileMessage(path, entry.ErrorCode);
        // Three ways of opening are tried on each entry, and all must refuse it for the same
        // reason. The lowest one reports through -1 and an error code instead of raising.
        EXPECT_EQ(MessageOf([&] { TFileStream(path, TFileMode::fmOpenRead); }), message);
        EXPECT_EQ(MessageOf([&] { LoadPngFile(entry.Path); }), message);
        int errorCode = 0;
        EXPECT_EQ(OpenRegularFile(entry.Path, errorCode), -1);
        EXPECT_EQ(errorCode, entry.ErrorCode);
    }
    // Asked after the loop, so it covers every open made above. Opening a pipe for reading
    // normally waits for a writer, which would hang the program.
    EXPECT_FALSE(files.Blocked()) << "an open waited on the pipe";
    EXPECT_EQ(SjisToUtf8(UnreadableFileMessage("a", NotRegularFileError)),
              "「a」を読み出せません\rファイルではありません（パイプや装置などです）");

    QTemporaryDir dir;
    const QString regular = dir.filePath(QStringLiteral("regular.dat"));
    {
        QFile f(regular);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bytes");
    }
    int errorCode = 0;
    const std::unique_ptr<QFile> file = OpenRegularQFile(regular, errorCode);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->readAll(), QByteArray("bytes"));
    EXPECT_EQ(file->size(), 5);
    const uchar* mapped = file->map(0, 5);
    ASSERT_NE(mapped, nullptr) << "a descriptor's file maps as a named one";
    EXPECT_EQ(std::memcmp(mapped, "bytes", 5), 0);
}

TEST(SafeFileStream, ReplacesTheFileOnlyOnCommit)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("design.pmd"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    {
        // The stream's destructor is what ends this save, so the scope matters: the target is
        // compared only after the uncommitted stream has gone.
        TSafeFileStream s(QStringToSjis(target));
        s.WriteBuffer("new contents", 12);
        // Dropped without Commit, as after a failed save.
    }
    EXPECT_EQ(FileContents(target), "old");
    {
        TSafeFileStream s(QStringToSjis(target));
        s.WriteBuffer("new", 3);
        s.Commit();
    }
    EXPECT_EQ(FileContents(target), "new");
    // Counts hidden files too, so a leftover from either the dropped or the committed save would
    // show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// 40,000 bytes in writes of 100, so that the device's buffer fills more than once; the limit
// stops the file at every kind of place: before its first byte, inside the buffer, at the
// buffer's edge, in a later write and at the last byte.
TEST(SafeFileStream, AFullDiskAnywhereKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("design.pmd"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    constexpr int64_t Size = 40000;
    const auto save = [&] {
        // Commit is inside the guarded call along with the writes, because buffered bytes may
        // reach the file only then, and a failure there has to be reported as well.
        return Utf8MessageOf([&] {
            TSafeFileStream s(QStringToSjis(target));
            const std::string block(100, 'n');
            for (int64_t done = 0; done < Size; done += 100)
                s.WriteBuffer(block.data(), 100);
            s.Commit();
        });
    };
    // The limits 16383, 16384 and 16385 all fall within the 164th write, which covers bytes 16300
    // to 16399. Size - 1 leaves out just the final byte, so 39,999 bytes written must still count
    // as a failure.
    for (const int64_t limit : {int64_t(0), int64_t(1), int64_t(99), int64_t(16383), int64_t(16384),
                                int64_t(16385), int64_t(32768), Size - 1}) {
        EXPECT_EQ(RunWithFileSizeLimit(limit, save), "ファイルが大きすぎます") << limit;
        EXPECT_EQ(FileContents(target), "old") << limit;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("design.pmd")})
            << "no new file is left beside it: " << limit;
    }
    // A limit equal to the size is enough, which shows that the failures above come from the
    // missing room and not from the limit itself.
    EXPECT_EQ(RunWithFileSizeLimit(Size, save), "(nothing raised)") << "room for every byte";
    EXPECT_EQ(FileContents(target), QByteArray(Size, 'n'));
}

TEST(SafeFileStream, AFileRewrittenInPlaceIsTheSizeItWasWrittenTo)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("patched"));
    TSafeFileStream s(QStringToSjis(target));
    s.WriteBuffer("0123456789", 10);
    // At Commit the position is 4 while ten bytes have been written. The file must keep all ten
    // and not be cut at the position.
    s.SetPosition(2);
    s.WriteBuffer("ab", 2);
    s.Commit();
    EXPECT_EQ(FileContents(target), "01ab456789");
}

TEST(SafeFileStream, ReplacingAFileByItsOwnPathKeepsItOnAFullDisk)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("settings.json"));
    ReplaceFileContents(target, "old");
    EXPECT_EQ(Utf8MessageOf([&] { ReplaceFileContents(dir.filePath(QStringLiteral("none/x")), "x"); }),
              "ファイルを作成できません: " + dir.filePath(QStringLiteral("none/x")).toStdString() + "\rフォルダがありません");
    // "new!" needs four bytes and the limit allows three, so the replacement fails by a single
    // byte.
    EXPECT_EQ(RunWithFileSizeLimit(3, [&] { return Utf8MessageOf([&] { ReplaceFileContents(target, "new!"); }); }),
              "ファイルが大きすぎます");
    EXPECT_EQ(FileContents(target), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(SafeFileStream, UnwritableFolderFailsAtOnce)
{
    // The constructor itself must throw, so a caller learns of the problem before producing any
    // data.
    EXPECT_THROW(TSafeFileStream(AnsiString("/proc/no-such-folder/x.pmd")), EFCreateError);
}

TEST(FileStream, PathWithoutShiftJisFormIsRefused)
{
    QTemporaryDir dir;
    // The byte FF is valid in neither Shift-JIS nor UTF-8, so the path can't be converted and must
    // be refused, not altered to name some other file.
    const QByteArray utf8 = dir.filePath(QStringLiteral("x")).toUtf8() + "\xFF";
    EXPECT_THROW(TFileStream(std::string(utf8.constData()), TFileMode::fmCreate), EConvertError);
}

} // namespace
