// Files dropped on the main window and on the face editor.

#include "AppTestSupport.h"

#include "app/AppMessage.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// Calls the drop handler directly, without a drag event, and reads the results from recorders: the
// open list, the two insertion logs of the main control and the message service. Insertions are
// refused unless a test sets the answers, because both default to false.
class AppMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto list = std::make_unique<TRecordingOpenSheetList>();
        // The pointer is taken before the move, since the main control owns the list afterwards.
        // It stays good only while that list is installed.
        opened = list.get();
        main.SetOpenSheetList(std::move(list));
        main.SetAppMessage(std::make_unique<TV3AppMessage>());
        // The length is given because the content is bytes, not text: six letters and two binary
        // bytes. The files meant to open as designs all start this way.
        Write("design.PMD", QByteArray("VRK-DT\x90\x01", 8));
        Write("notes.txt", "text");
        Write("empty.png", "");
        Write("picture.png", "not really");
        QDir(home.Path()).mkpath(QStringLiteral("folder"));
        Write("folder/inner.PMD", QByteArray("VRK-DT\x90\x01", 8));
        // The first argument is the target, the second the name of the new link.
        QFile::link(Path("design.PMD"), Path("link.PMD"));
    }
    void Write(const char* name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        // A failure here leaves only this helper, so the test would go on without the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed, and its bytes flushed, when the local object goes out of scope.
        file.write(bytes);
    }
    QString Path(const char* name) const { return home.Path() + QLatin1Char('/') + QLatin1String(name); }
    std::string Utf8Path(const char* name) const { return Path(name).toStdString(); }
    // The list records paths in Shift-JIS; they are converted so that they compare with the UTF-8
    // literals and paths of the tests.
    std::vector<std::string> Opened() const
    {
        std::vector<std::string> paths;
        for (const AnsiString& path : opened->Opened)
            paths.push_back(SjisToUtf8(path));
        return paths;
    }
    void Drop(const char* name, TDropTarget target)
    {
        main.AppMessage()->HandleDropFiles({Path(name)}, target, {10, 20});
    }

    // Members are destroyed in reverse order, so the main control goes first, then the message
    // service, and the home folder last.
    TTempHome home;
    TRecordedMessages messages;
    TTestMainControl main;
    TRecordingOpenSheetList* opened = nullptr;
};

// A row names at most one message, one opened path and one inserted path; an empty string means
// that nothing of that kind may happen.
TEST_F(AppMessageTest, EachDropLandsWhereTheTableSays)
{
    struct Row {
        const char* file;
        TDropTarget target;
        std::string message;    // shown, "" for none
        std::string opened;     // opened, "" for none
        std::string inserted;   // put on the face, "" for none
        const char* why;
    };
    // Says that only data files can be dropped here.
    const std::string notDesign = "ここではデータファイル以外のドロップはできません";
    const Row rows[] = {
        {"design.PMD", TDropTarget::MainWindow, "", Utf8Path("design.PMD"), "", "a design opens"},
        {"notes.txt", TDropTarget::MainWindow, notDesign, "", "", "nothing else on the main window"},
        {"folder", TDropTarget::MainWindow, notDesign, "", "", "not even a folder"},
        {"design.PMD", TDropTarget::CardEditor, "", Utf8Path("design.PMD"), "", "a design on the face opens too"},
        {"link.PMD", TDropTarget::CardEditor, "", Utf8Path("design.PMD"), "", "a link opens its target"},
        {"folder", TDropTarget::CardEditor, "", Utf8Path("folder") + "/inner.PMD", "", "a folder opens its designs"},
        {"empty.png", TDropTarget::CardEditor, Utf8Path("empty.png") + "は空です", "", "", "an empty file"},
        {"missing.png", TDropTarget::CardEditor, Utf8Path("missing.png") + "は存在しません", "", "", "a missing file"},
        {"picture.png", TDropTarget::CardEditor, Utf8Path("picture.png") + "はイラストでもOLEでもありません", "",
         Utf8Path("picture.png"), "not an image: nothing is embedded in its place"},
        {"notes.txt", TDropTarget::Other, "", "", "", "anywhere else: ignored"},
    };
    for (const Row& row : rows) {
        // The recorders live through the whole loop, so what the previous row left has to be
        // cleared before the next drop.
        opened->Opened.clear();
        main.Inserted.clear();
        messages.Service().Shown.clear();
        Drop(row.file, row.target);
        EXPECT_EQ(messages.Texts(), row.message.empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{row.message})
            << row.why;
        EXPECT_EQ(Opened(), row.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.opened})
            << row.why;
        // ASSERT, because the next check reads element 0, which must not happen on an empty list.
        ASSERT_EQ(main.Inserted.size(), row.inserted.empty() ? 0u : 1u) << row.why;
        if (!row.inserted.empty()) {
            EXPECT_EQ(SjisToUtf8(main.Inserted[0]), row.inserted) << row.why;
        }
    }
}

TEST_F(AppMessageTest, AFileThatIsNoImageIsEmbeddedAndAnImageIsNot)
{
    // The three possible ends: taken as an image, so embedding is not tried; refused as an image
    // but embedded; refused by both, which alone shows a message.
    const struct {
        bool image, embedded;
        size_t oleTried;
        bool message;
    } rows[] = {{true, false, 0, false}, {false, true, 1, false}, {false, false, 1, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.image << row.embedded);
        main.Inserted.clear();
        main.OleInserted.clear();
        messages.Service().Shown.clear();
        main.InsertAnswer = row.image;
        main.OleInsertAnswer = row.embedded;
        // A text file will do, as the prepared answers and not the content decide whether the
        // window takes it.
        Drop("notes.txt", TDropTarget::CardEditor);
        EXPECT_EQ(main.Inserted.size(), 1u) << "the image path comes first";
        EXPECT_EQ(main.OleInserted.size(), row.oleTried);
        EXPECT_EQ(messages.Texts().size(), row.message ? 1u : 0u);
    }
}

TEST_F(AppMessageTest, AnImageTheWindowTakesShowsNothingAndEveryDroppedFileIsHandled)
{
    main.InsertAnswer = true;
    // The missing file stands in the middle on purpose: the picture before it and the design after
    // it must both still be handled.
    main.AppMessage()->HandleDropFiles({Path("picture.png"), Path("missing.png"), Path("design.PMD")},
                                       TDropTarget::CardEditor, {10, 20});
    EXPECT_EQ(main.Inserted.size(), 1u);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{Utf8Path("missing.png") + "は存在しません"});
    EXPECT_EQ(Opened(), std::vector<std::string>{Utf8Path("design.PMD")}) << "the files after a failure still count";
    // The window comes to the front once for the whole drop, not once per file.
    EXPECT_EQ(main.Count("front"), 1);
}

TEST_F(AppMessageTest, TheBaseHookSupportsNoInsertion)
{
    // Replaces the handler from SetUp with the base class, which answers a drop on the face with a
    // "not supported" message and never reaches the insertion calls.
    main.SetAppMessage(std::make_unique<TAppMessage>());
    Drop("picture.png", TDropTarget::CardEditor);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"この機能はサポートされていません"});
    EXPECT_TRUE(main.Inserted.empty());
}

TEST_F(AppMessageTest, ALongPathIsTakenWhole)
{
    QString deep = home.Path();
    // Each round adds 26 characters. The path gets long from many short folder names, as a single
    // name this long would exceed usual file-system limits.
    while (deep.size() < 1100)
        deep += QStringLiteral("/a-rather-long-folder-name");
    ASSERT_TRUE(QDir().mkpath(deep));
    QFile file(deep + QStringLiteral("/design.PMD"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("VRK-DT\x90\x01", 8));
    // Closed by hand so that the bytes are on disk before the drop reads the file; the object
    // itself lives on, because its name is used below.
    file.close();
    main.AppMessage()->HandleDropFiles({file.fileName()}, TDropTarget::MainWindow, {});
    EXPECT_EQ(Opened(), std::vector<std::string>{file.fileName().toStdString()});
    EXPECT_TRUE(messages.Texts().empty());
}

// Needs no fixture, since the function turns MIME data into a list of paths; the files named in
// the rows need not exist.
TEST(DroppedLocalFiles, OnlyLocalFilesOfTheUrlListInTheirOrder)
{
    struct Row {
        const char* why;
        QByteArray uriList;
        QStringList files;
    } rows[] = {
        {"local files in order", "file:///tmp/b.PMD\r\nfile:///tmp/a.PMD\r\n", {"/tmp/b.PMD", "/tmp/a.PMD"}},
        {"escaped characters decoded", "file:///tmp/%E8%A1%A8%201.PMD\r\n", {QString::fromUtf8("/tmp/表 1.PMD")}},
        {"other schemes left out", "https://example.com/a.PMD\r\nfile:///tmp/c.PMD\r\nsmb://host/d.PMD\r\n",
         {"/tmp/c.PMD"}},
        {"comment lines skipped", "# from a file manager\r\nfile:///tmp/e.PMD\r\n", {"/tmp/e.PMD"}},
        {"nothing usable", "not a url at all", {}},
    };
    for (const Row& row : rows) {
        QMimeData data;
        // The raw list is set instead of ready-made URLs, so line splitting, comment lines and
        // percent escapes are part of the test. In the second row %E8%A1%A8 is one three-byte
        // UTF-8 character and %20 a space.
        data.setData(QStringLiteral("text/uri-list"), row.uriList);
        EXPECT_EQ(DroppedLocalFiles(data), row.files) << row.why;
    }
}

} // namespace
