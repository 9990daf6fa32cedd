// Opening a package's file: data types open as a private copy after a question and come
// back when closed; executables, scripts, desktop entries and unknown bytes are refused with
// nothing written; the copy's name never takes the package's suffix.

#include "document/ole/DrawOleObject.h"
#include "document/ole/OleCopyOpener.h"
#include "document/ole/OleStreams.h"
#include "platform/MessageService.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The tests embed a small file as a package, ask for it to be opened, and judge the outcome from
// the outside: the messages shown, the paths handed to the URL hook and what lies in TMPDIR. The
// fixture replaces the message service, the document opener and the URL hook, so an opening is
// only recorded in a list. PackageOf turns bytes into an item whose verb runs the whole path,
// while the test of names calls OpenPackageCopy directly. Answers to the question must be queued
// before the call that asks it.
QByteArray Png()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 64-bit little-endian ELF header of an executable.
QByteArray Elf()
{
    // Bytes not set below stay zero, so the two-byte fields at 16 and 18 need just their low byte
    // written.
    QByteArray elf(64, '\0');
    // The literal is split because E is a hex digit: in one piece the escape would run on as
    // \x7fE.
    elf.replace(0, 4, "\x7f" "ELF");
    elf[4] = 2;
    elf[5] = 1;
    elf[6] = 1;
    elf[16] = 2;
    elf[18] = 0x3E;
    return elf;
}

unsigned ModeOf(const QString& path)
{
    // Zeroed, so a failed stat yields mode 0 beside the failure and not stray memory.
    struct stat status {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
    // Drops the file type bits: a regular file's 0100600 becomes 0600.
    return status.st_mode & 0777;
}

class OleCopyOpenerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both temporary folders are members and exist before this runs, so they lie in the
        // original TMPDIR; copies made from here on go into temp.
        savedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        auto service = std::make_unique<TRecordingMessageService>();
        // Taken before the move below, which leaves the unique_ptr empty.
        messages = service.get();
        SetMessageService(std::move(service));
        OleDocumentOpener() = OpenPackageCopy;
        OleOpenUrl() = [this](const QUrl& url) {
            opened.push_back(url.toLocalFile());
            return true;
        };
    }
    void TearDown() override
    {
        // The hook's lambda holds this fixture's address, so it must be gone before the fixture is
        // destroyed.
        OleOpenUrl() = nullptr;
        OleDocumentOpener() = nullptr;
        SetMessageService(nullptr);
        qputenv("TMPDIR", savedTmp);
    }

    std::shared_ptr<I_OleClientItem> PackageOf(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        // EXPECT, since ASSERT needs a function that returns void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the bytes, which CreateFromFile then finds on disk.
        file.close();
        auto item = NewOleClientItem();
        item->CreateFromFile(QStringToSjis(path), false);
        return item;
    }

    // Folders count as well, so a private folder left empty would still show up.
    QStringList TempEntries() const { return QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

    QTemporaryDir temp;  // TMPDIR while the test runs
    // Kept apart from temp, or the embedded files would appear in TempEntries.
    QTemporaryDir files; // the files embedded
    QByteArray savedTmp;
    TRecordingMessageService* messages = nullptr;
    QStringList opened;
};

TEST_F(OleCopyOpenerTest, RunnableAndUnknownContentsAreRefusedWithNothingWritten)
{
    // The last case has a harmless suffix but bytes of no known kind, so it gets the other
    // message: the contents decide, not the name.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"tool", Elf(), "実行できる内容を含むため開けません"},
        {"setup.sh", "#!/bin/sh\nrm -rf ~/x\n", "実行できる内容を含むため開けません"},
        {"open.desktop", "[Desktop Entry]\nType=Application\nExec=xterm\n", "実行できる内容を含むため開けません"},
        {"picture.png", QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\xFE\xFF", 10), "このOLEオブジェクトはここでは開けません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by all cases, and each expects exactly one message.
        messages->Shown.clear();
        auto item = PackageOf(c.name, c.bytes);
        item->DoVerb(0);
        EXPECT_EQ(item->GetState(), TOleState::Loaded);
        ASSERT_EQ(messages->Shown.size(), 1u) << "no question before the refusal";
        EXPECT_EQ(SjisToQString(messages->Shown[0].Text), QString::fromUtf8(c.message));
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(TempEntries().isEmpty()) << TempEntries().join(u' ').toStdString();
    }
}

TEST_F(OleCopyOpenerTest, APictureOpensAsAPrivateCopyAndComesBackWhenClosed)
{
    auto item = PackageOf("写真.png", Png());
    TDrawOleObject object;
    object.Ole().SetItem(item);
    messages->Answers = {TMsgResult::Yes};
    item->DoVerb(0);
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToQString(messages->Shown[0].Text), QString::fromUtf8("埋め込まれたファイル「写真.png」を開きますか？"));
    EXPECT_EQ(messages->Shown[0].Buttons, TMsgButtons::YesNo);
    ASSERT_EQ(opened.size(), 1);
    const QFileInfo copy(opened[0]);
    EXPECT_EQ(copy.fileName(), QString::fromUtf8("写真.png"));
    EXPECT_EQ(ModeOf(copy.filePath()), 0600u);
    EXPECT_EQ(ModeOf(copy.path()), 0700u);
    // The copy sits one level down, as temp/folder/写真.png, so the folder's 0700 shields it too.
    EXPECT_EQ(QFileInfo(copy.path()).dir().path(), temp.path());
    EXPECT_EQ(item->GetState(), TOleState::Open);
    EXPECT_TRUE(object.IsOpen());
    EXPECT_FALSE(object.HasPropertyDialog()) << "refused while open";

    // Stands for the user's program saving a change: four bytes are added behind the picture.
    QFile file(opened[0]);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    file.write("tail");
    // Must come before Deactivate, or the tail could still be in the buffer when the copy is read
    // back.
    file.close();
    object.Deactivate();
    EXPECT_EQ(item->GetState(), TOleState::Loaded);
    EXPECT_FALSE(QFileInfo::exists(copy.path())) << "the private folder goes with the copy";
    // Reads the item's stored bytes again from scratch, which proves that the change reached the
    // package itself.
    const auto storage = ReadOleStorage(item->StorageBytes().data(), item->StorageBytes().size());
    ASSERT_TRUE(storage);
    const auto package = ReadPackage(*storage->Find(OleNativeStream));
    ASSERT_TRUE(package);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(package->Contents.data()), int(package->Contents.size())),
              Png() + "tail");
}

TEST_F(OleCopyOpenerTest, ACopyCutShortByAFullDiskIsNeverOpened)
{
    // Made before the limit applies, because the source file has the full size and could not be
    // written under it.
    auto item = PackageOf("写真.png", Png());
    // One byte less than the picture, so the copy fails only at its very end. The body reports its
    // findings as one string, compared below.
    const std::string result = RunWithFileSizeLimit(Png().size() - 1, [&] {
        messages->Answers = {TMsgResult::Yes};
        item->DoVerb(0);
        std::string told = item->GetState() == TOleState::Loaded ? "loaded" : "open";
        told += ", " + std::to_string(opened.size()) + " opened";
        for (const auto& shown : messages->Shown)
            told += ": " + SjisToUtf8(shown.Text);
        return told + (TempEntries().isEmpty() ? "" : ", a copy left");
    });
    EXPECT_EQ(result, "loaded, 0 opened: 埋め込まれたファイル「写真.png」を開きますか？: このOLEオブジェクトはここでは開けません");
}

TEST_F(OleCopyOpenerTest, TheCopysNameTakesTheSuffixOfItsContents)
{
    const struct {
        const char* label;
        QByteArray bytes;
        const char* copyName;
    } cases[] = {
        {"run.desktop", "just words\n", "run.txt"},
        {"../../.profile", "just words\n", "embedded.txt"},
        {"notes.txt", "just words\n", "notes.txt"},
        {"picture.exe", Png(), "picture.png"},
        {"table.csv", "a,b\n1,2\n", "table.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        opened.clear();
        messages->Answers = {TMsgResult::Yes};
        // Held until the end of the round, so the copy is still open while its name is checked.
        auto copy = OpenPackageCopy(c.label, TOleBytes(c.bytes.begin(), c.bytes.end()));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(QFileInfo(opened[0]).fileName(), QString::fromUtf8(c.copyName));
    }
    messages->Answers = {TMsgResult::No};
    opened.clear();
    EXPECT_EQ(OpenPackageCopy("memo.txt", {'a'}), nullptr) << "declined";
    EXPECT_TRUE(opened.isEmpty());
    // Covers the five copies above as well: each was released at the end of its round and must
    // have taken its folder along.
    EXPECT_TRUE(TempEntries().isEmpty());
}

} // namespace
