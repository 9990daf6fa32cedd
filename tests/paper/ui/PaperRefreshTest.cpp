// "用紙情報の更新" of the paper dialog against a web server of the test's own on 127.0.0.1:
// the questions and texts, the backup named after the last group, the list rebuilt from the
// new catalogue and the paper folder's newer files; a download that is not a whole catalogue
// changes nothing, and a failed transfer is told with the cursor back.

#include "PaperDialogTestSupport.h"

#include "foundation/CanvasHelpers.h"
#include "paper/EnvPaperExt.h"
#include "paper/PaperCatalogueFile.h"
#include "paper/PaperTestSupport.h"
#include "paper/ui/PaperSelectDlg.h"
#include "platform/ModelPath.h"
#include "platform/Registry.h"
#include "support/SystemNames.h"
#include "support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Request paths are built by appending a bare file name, so the folder has to end with its slash.
const QByteArray PaperFolder = "/stationery/pelmaro/3/paper/";

// Noon local time on whole seconds. An HTTP date carries nothing finer than a second, so a date
// served by the test server can be compared for equality with the file's date afterwards.
QDateTime Day(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}

// The group is converted to Shift-JIS while the name is stored as it comes. Japanese text
// therefore works for the group only, and the paper names passed here are plain ASCII.
void AddTo(TPaperList& list, const char* group, const char* name)
{
    auto grid = MakeGrid(2, 5, TCoordPoint(8636, 5080), {}, TCoordPoint(1000, 1000));
    grid->Group = Sjis(group);
    grid->Name = name;
    // The group is looked up before the grid is moved away: since C++17 the object expression of a
    // call is evaluated before its arguments.
    list.FindOrAddGroup(grid->Group).Add(std::move(grid));
}

// Writes the list with its own SaveToStream, so the bytes have the real file format, and copies
// them out before the stream goes. Version 400 is the one the dialog accepts here; the
// bad-download test passes 401 to be refused.
QByteArray ListBytes(const TPaperList& list, uint16_t version = 400)
{
    TMemoryStream stream;
    list.SaveToStream(stream, TPaperHeader{"VRK-PP", version});
    return QByteArray(reinterpret_cast<const char*>(stream.Memory()), static_cast<qsizetype>(stream.Bytes().size()));
}

QByteArray ServerCatalogue(int papers = 3, uint16_t version = 400)
{
    TPaperList list;
    // Three papers give new0, new1 and new2 in one group. With 0 the loop adds not even the group,
    // which leaves a catalogue with a valid header and nothing in it.
    for (int i = 0; i < papers; ++i)
        AddTo(list, "新しい用紙", ("new" + std::to_string(i)).c_str());
    return ListBytes(list, version);
}

// Each test starts with a catalogue of two papers in two groups, dated 2020, a server that has
// nothing to offer yet, and a dialog already set up on that catalogue. The tests add the server's
// replies and then press the refresh button.
class PaperRefresh : public PaperDialogTest {
protected:
    PaperRefresh()
    {
        TPaperList own;
        AddTo(own, "G1", "own");
        // The last group names the backup, cut at the opening bracket: "用紙(2024年版)" gives
        // LABELP.PPR.用紙.
        AddTo(own, "用紙(2024年版)", "last");
        WriteCatalogue(own);
        QFile catalogue(CataloguePath());
        // ReadWrite opens the file without emptying it, and setFileTime needs an open file. The
        // date of 2020-01-01 makes a reply dated 2024-06-01 the newer one.
        catalogue.open(QIODevice::ReadWrite);
        catalogue.setFileTime(Day(2020, 1, 1), QFileDevice::FileModificationTime);
        catalogue.close();
        PaperSettings().WebServer = QStringToSjis(Server.Url().toString());
        m_dialog = std::make_unique<TPaperSelectDlg>(TPaperDialogPurpose::NewDesign);
        m_dialog->Control().Setup(nullptr, {});
    }
    // Closes the dialog first, while the server and the base fixture it works with still exist.
    ~PaperRefresh() override { m_dialog.reset(); }

    void Refresh() { Click(m_dialog->RefreshButton()); }
    // The loop over bad downloads calls this for the same path again and again, and relies on the
    // latest reply being the one sent.
    void ServeCatalogue(const TLoopbackHttpServer::TReply& reply) { Server.Serve(PaperFolder + "LABELP.PPR", reply); }
    // A length announced above the body's size plays a transfer cut short, such as 40 bytes sent
    // where the whole catalogue was promised.
    TLoopbackHttpServer::TReply Reply(const QByteArray& body, qint64 announced = -1) const
    {
        TLoopbackHttpServer::TReply reply;
        reply.Body = body;
        reply.AnnouncedLength = announced;
        reply.LastModified = Day(2024, 6, 1);
        return reply;
    }
    // The dot before the star keeps the catalogue LABELP.PPR itself out of the result.
    QStringList Backups() const
    {
        return QDir(Folder()).entryList({QStringLiteral("LABELP.PPR.*")}, QDir::Files);
    }
    // Both have to be clear: a leftover override cursor would stay on screen, and a leftover count
    // would unbalance the next wait cursor.
    static bool CursorIsBack() { return QGuiApplication::overrideCursor() == nullptr && WaitCursorCount == 0; }

    TLoopbackHttpServer Server;
    std::unique_ptr<TPaperSelectDlg> m_dialog;
};

TEST_F(PaperRefresh, TheServersCatalogueReplacesOursWithTheOldOneKept)
{
    const QByteArray newer = ServerCatalogue();
    ServeCatalogue(Reply(newer));
    Server.ServeFile(PaperFolder + "addedlst.txt", "L01.png\r\n", Day(2024, 6, 1));
    Server.ServeFile(PaperFolder + "L01.png", "picture", Day(2024, 6, 1));
    // An edit not yet saved goes into the catalogue that is kept.
    ASSERT_TRUE(ChooseListedPaper(*m_dialog, QStringLiteral("own")));
    m_dialog->Controls().InfoTextEdit->setPlainText(QStringLiteral("社内用"));
    ASSERT_TRUE(m_dialog->Control().IsModified());

    Refresh();
    // Two questions and one closing message, compared as a whole list so that an extra or missing
    // box fails as well.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"インターネットに接続して最新の用紙情報を取得します。よろしいですか？",
                                                    "サーバーに最新の用紙情報があります。更新しますか？",
                                                    "用紙情報は最新のものに更新されました。"}));
    EXPECT_EQ(Boxes().Shown[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(CatalogueBytes(), newer);
    ASSERT_EQ(Backups(), QStringList{QStringLiteral("LABELP.PPR.用紙")}) << "named after the last group up to \"(\"";
    TFileStream backup(QStringToSjis(Folder() + QStringLiteral("/LABELP.PPR.用紙")), TFileMode::fmOpenRead);
    TPaperList kept;
    TPaperHeader header = DefaultPaperHeader();
    kept.LoadFromStream(backup, header);
    EXPECT_EQ(kept.FindGroup("G1")->GetPaper(0).InfoText, Sjis("社内用"));
    EXPECT_EQ(QFileInfo(Folder() + QStringLiteral("/LABELP.PPR")).lastModified(), Day(2024, 6, 1))
        << "the new catalogue keeps the server's date";

    QTableWidget* grid = m_dialog->Controls().Grid;
    ASSERT_EQ(grid->rowCount(), 3) << "the list shows the new catalogue";
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("new0"));
    EXPECT_FALSE(m_dialog->Control().IsModified());
    QFile picture(Folder() + QStringLiteral("/L01.png"));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly)) << "the paper folder's newer files come along";
    EXPECT_EQ(picture.readAll(), "picture");
    EXPECT_EQ(Server.CountOf("GET", PaperFolder + "LABELP.PPR"), 1)
        << "the catalogue is not fetched again by the folder synchronisation";
    EXPECT_TRUE(CursorIsBack());
}

// The reason is the second line of the message; the first is the same for all cases.
struct BadDownload {
    const char* why;
    QByteArray body;
    qint64 announced;
    const char* reason;
};

TEST_F(PaperRefresh, ADownloadThatIsNoWholeCatalogueChangesNothing)
{
    const QByteArray good = ServerCatalogue();
    const BadDownload cases[] = {
        {"an HTML page", "<html><body>Please log in</body></html>", -1, "用紙情報ファイルではありません"},
        {"a short body", good.left(40), good.size(), "ファイルを最後まで受信できませんでした"},
        {"a newer version", ServerCatalogue(3, 401), -1, "用紙情報ファイルのバージョンが違います"},
        {"no papers", ServerCatalogue(0), -1, "用紙情報ファイルに用紙がありません"},
    };
    // Taken once before the loop. All cases run on the same dialog and folder, so damage done by
    // one of them also shows in those after it.
    const QByteArray before = CatalogueBytes();
    for (const BadDownload& c : cases) {
        SCOPED_TRACE(c.why);
        ServeCatalogue(Reply(c.body, c.announced));
        Refresh();
        EXPECT_EQ(Messages().back(), std::string("用紙情報ファイルがダウンロードできませんでした。\r") + c.reason);
        EXPECT_EQ(CatalogueBytes(), before);
        EXPECT_TRUE(Backups().isEmpty());
        // The two rows are the fixture's own papers, "own" and "last".
        EXPECT_EQ(m_dialog->Controls().Grid->rowCount(), 2);
        EXPECT_TRUE(CursorIsBack());
    }
}

TEST_F(PaperRefresh, ATransferWithoutAnswerIsToldWithTheCursorBack)
{
    TLoopbackHttpServer::TReply reply = Reply(ServerCatalogue());
    // Only the download fails. The check for a newer catalogue still succeeds, so both questions
    // come first and the error is the third box.
    reply.DropGet = true;
    ServeCatalogue(reply);
    const QByteArray before = CatalogueBytes();
    Refresh();
    // An assertion that stops the test, because the lines below index the third message.
    ASSERT_EQ(Messages().size(), 3u);
    // rfind with position 0 tests for a prefix. The text after the line break is left open and
    // printed on failure.
    EXPECT_EQ(Messages()[2].rfind("サーバーと通信できませんでした\r", 0), 0u) << Messages()[2];
    EXPECT_EQ(Boxes().Shown[2].Icon, TMsgIcon::Error);
    EXPECT_TRUE(CursorIsBack());
    EXPECT_EQ(CatalogueBytes(), before);
}

TEST_F(PaperRefresh, WithoutANewerCatalogueOrAServerNothingIsFetched)
{
    // One refusal is queued and the first refresh uses it up; the second one below gets past its
    // question again.
    Boxes().Answers = {TMsgResult::No};
    Refresh();
    EXPECT_TRUE(Server.Requests.empty()) << "the user said no";

    QFile catalogue(CataloguePath());
    catalogue.open(QIODevice::ReadWrite);
    // The same date as the server's reply, so this pins the boundary: an equal date is not newer.
    catalogue.setFileTime(Day(2024, 6, 1), QFileDevice::FileModificationTime);
    catalogue.close();
    ServeCatalogue(Reply(ServerCatalogue()));
    Refresh();
    EXPECT_EQ(Messages().back(), "新しい用紙情報への更新はありません。現在お使いのものが最新です。");
    // The server is asked for the date without a GET of the catalogue, so finding nothing new
    // costs no download.
    EXPECT_EQ(Server.CountOf("GET", PaperFolder + "LABELP.PPR"), 0);

    const size_t asked = Server.Requests.size();
    // A missing address and one with a scheme other than HTTP are treated alike. The setting is
    // read at each refresh, so the open dialog sees the change.
    for (const char* server : {"", "ftp://www.maker.example"}) {
        PaperSettings().WebServer = server;
        const size_t shown = Messages().size();
        Refresh();
        ASSERT_EQ(Messages().size(), shown + 1) << "no question before: " << server;
        EXPECT_EQ(Messages().back().rfind("用紙情報の配布サーバーが設定されていない（または正しくない）ため", 0), 0u);
        EXPECT_NE(Messages().back().find(TRegistry::FileName().toStdString() + " の「Software\\VARNEK\\ペルマロ３\\1.0\\Settings」にある「WebServer」"),
                  std::string::npos)
            << Messages().back();
    }
    // Neither address led to a request, not even one to the server used before.
    EXPECT_EQ(Server.Requests.size(), asked);
}

// The settings file of a home named josé is named as it is, in the Japanese text.
TEST_F(PaperRefresh, WithoutAServerTheSettingsFileOfAnyHomeIsNamed)
{
    PaperSettings().WebServer.clear();
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    for (const TSystemName& name : QtReachableNames()) {
        SCOPED_TRACE(name.Bytes.toStdString());
        QTemporaryDir home;
        // Joined as bytes, not as QString, so that the name reaches the file system and the
        // environment exactly as the table has it.
        const QByteArray config = QFile::encodeName(home.path()) + "/" + name.Bytes;
        ASSERT_TRUE(MakeNativeFolder(config));
        qputenv("XDG_CONFIG_HOME", config);
        const size_t shown = Messages().size();
        Refresh();
        ASSERT_EQ(Messages().size(), shown + 1);
        // The box holds the path in the program's own form, so it is turned into display text
        // before it is compared with the decoded folder name.
        const QString text = ModelPathToDisplay(Boxes().Shown.back().Text);
        EXPECT_TRUE(text.startsWith(QStringLiteral("用紙情報の配布サーバーが設定されていない"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QFile::decodeName(config) + QStringLiteral("/VARNEK/"))) << text.toStdString();
    }
    qputenv("XDG_CONFIG_HOME", saved);
}

} // namespace
