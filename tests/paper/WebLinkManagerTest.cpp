// The catalogue refresh against a web server of the test's own on 127.0.0.1: which catalogue
// counts as newer, what a download must be before it counts, which files a folder
// synchronisation fetches and writes, the proxy of the environment, and the time kept.

#include "PaperTestSupport.h"
#include "foundation/LBLEnviron.h"
#include "paper/EnvPaperExt.h"
#include "paper/PaperList.h"
#include "paper/WebLinkManager.h"
#include "platform/Stream.h"
#include "platform/TempConfigHome.h"
#include "support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray PaperFolder = "/stationery/pelmaro/3/paper/";
const QByteArray InfoFolder = "/stationery/pelmaro/3/vrinfo/";

QDateTime Day(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0));
}

// A catalogue of papers grid papers, as this program writes it.
QByteArray CatalogueBytes(int papers, uint16_t version = 400)
{
    TPaperList list;
    for (int i = 0; i < papers; ++i) {
        auto grid = MakeGrid(2, 5, TCoordPoint(8636, 5080), {}, TCoordPoint(1000, 1000));
        grid->Name = "P" + std::to_string(i);
        grid->Group = Sjis("ダウンロード");
        list.FindOrAddGroup(grid->Group).Add(std::move(grid));
    }
    TMemoryStream stream;
    list.SaveToStream(stream, TPaperHeader{"VRK-PP", version});
    return QByteArray(reinterpret_cast<const char*>(stream.Memory()), static_cast<qsizetype>(stream.Bytes().size()));
}

class WebLinkManagerTest : public ::testing::Test {
protected:
    WebLinkManagerTest() : m_tmp("TMPDIR")
    {
        qputenv("TMPDIR", m_temp.path().toUtf8());
        qunsetenv("http_proxy");
        qunsetenv("HTTP_PROXY");
        auto environ = std::make_unique<TLBLEnviron>();
        auto paper = std::make_unique<TEnvPaperExt>();
        m_settings = paper.get();
        m_settings->WebServer = QStringToSjis(Server.Url().toString());
        environ->AddExtension(std::move(paper));
        AppEnviron = std::move(environ);
    }
    ~WebLinkManagerTest() override
    {
        AppEnviron.reset();
        m_tmp.Restore();
    }

    AnsiString Local(const char* name) const { return QStringToSjis(m_folder.filePath(QString::fromUtf8(name))); }
    void WriteLocal(const char* name, const QByteArray& bytes, const QDateTime& date)
    {
        QFile file(m_folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.flush(); // else closing would write and date it now
        ASSERT_TRUE(file.setFileTime(date, QFileDevice::FileModificationTime));
    }
    QByteArray LocalBytes(const char* name) const
    {
        QFile file(m_folder.filePath(QString::fromUtf8(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // No temporary file is left behind.
    bool TempFolderEmpty() const { return QDir(m_temp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
    QString Folder() const { return m_folder.path(); }
    QString FolderFile(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }

    TLoopbackHttpServer Server;
    TEnvPaperExt* m_settings = nullptr;

private:
    struct TSavedVariable {
        explicit TSavedVariable(const char* name) : Name(name), WasSet(qEnvironmentVariableIsSet(name)), Value(qgetenv(name)) {}
        void Restore() const
        {
            if (WasSet)
                qputenv(Name, Value);
            else
                qunsetenv(Name);
        }
        const char* Name;
        bool WasSet;
        QByteArray Value;
    };
    TempConfigHome m_config;
    QTemporaryDir m_folder;
    QTemporaryDir m_temp;
    TSavedVariable m_tmp;
};

struct CheckCase {
    const char* why;
    bool served;
    QDateTime serverDate;
    int serverSize;
    bool localThere;
    QDateTime localDate;
    int localSize;
    bool newer;
    int reason;
};

const CheckCase CheckCases[] = {
    {"a later day and another size", true, Day(2024, 5, 2), 120, true, Day(2024, 5, 1), 100, true, 2},
    {"the same day with another size", true, Day(2024, 5, 1), 120, true, Day(2024, 5, 1), 100, false, 0},
    {"a later day with the same size", true, Day(2024, 5, 2), 100, true, Day(2024, 5, 1), 100, false, 0},
    {"no catalogue on the server", false, {}, 0, true, Day(2024, 5, 1), 100, false, 2},
    {"no date from the server", true, {}, 120, true, Day(2024, 5, 1), 100, false, 2},
    {"no local catalogue", true, Day(2024, 5, 2), 120, false, {}, 0, false, 2},
};

TEST_F(WebLinkManagerTest, NewerCatalogueByDayAndSizeWithItsReasons)
{
    for (const CheckCase& c : CheckCases) {
        SCOPED_TRACE(c.why);
        QFile::remove(FolderFile("LABELP.PPR"));
        if (c.localThere)
            WriteLocal("LABELP.PPR", QByteArray(c.localSize, 'x'), c.localDate);
        TLoopbackHttpServer::TReply reply;
        reply.Status = c.served ? 200 : 404;
        reply.Body = QByteArray(c.serverSize, 'y');
        reply.LastModified = c.serverDate;
        Server.Serve(PaperFolder + "LABELP.PPR", reply);
        TWebLinkManager manager;
        int reason = -1;
        EXPECT_EQ(manager.CheckNewerCatalogue(Local("LABELP.PPR"), reason), c.newer);
        if (!c.newer) {
            EXPECT_EQ(reason, c.reason);
        }
    }
    ASSERT_FALSE(Server.Requests.empty());
    EXPECT_EQ(Server.Requests.back().Method, "HEAD");
    EXPECT_EQ(Server.Requests.back().Headers.value("user-agent"), "PM3S_Application_Access_Agent");
    EXPECT_EQ(Server.Requests.back().Headers.value("accept-encoding"), "identity");
}

TEST_F(WebLinkManagerTest, WithoutAServerNothingIsAsked)
{
    m_settings->WebServer.clear();
    TWebLinkManager manager;
    int reason = -1;
    EXPECT_FALSE(manager.CheckNewerCatalogue(Local("LABELP.PPR"), reason));
    EXPECT_EQ(reason, 1);
    AnsiString why;
    EXPECT_EQ(manager.DownloadCatalogue(why), nullptr);
    EXPECT_EQ(manager.SyncFolder(TWebLinkManager::PaperFolderUrl(), QStringToSjis(Folder()), {}, "*.*"), 0);
    EXPECT_TRUE(Server.Requests.empty());
}

TEST_F(WebLinkManagerTest, ADownloadedCatalogueCountsWhenItArrivedWholeAndReads)
{
    const QByteArray catalogue = CatalogueBytes(2);
    Server.ServeFile(PaperFolder + "LABELP.PPR", catalogue, Day(2024, 6, 1));
    TWebLinkManager manager;
    AnsiString why;
    std::unique_ptr<QTemporaryFile> file = manager.DownloadCatalogue(why);
    ASSERT_NE(file, nullptr) << SjisToUtf8(why);
    EXPECT_TRUE(QFileInfo(file->fileName()).fileName().startsWith(QLatin1Char('~')));
    QFile copy(file->fileName());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), catalogue);
    EXPECT_EQ(QFileInfo(file->fileName()).lastModified(), Day(2024, 6, 1)) << "dated as on the server";
    file.reset();
    EXPECT_TRUE(TempFolderEmpty());
}

struct DownloadCase {
    const char* why;
    int status;
    QByteArray body;
    qint64 announced; // -1: the body's size
    const char* reason;
};

const QByteArray Html = "<html><body>Please log in</body></html>";

TEST_F(WebLinkManagerTest, ABadDownloadLeavesNothingAndSaysWhy)
{
    const QByteArray good = CatalogueBytes(1);
    const DownloadCase cases[] = {
        {"not found", 404, Html, -1, "サーバーの用紙情報ファイルの日付がわかりません"},
        {"an HTML page", 200, Html, -1, "用紙情報ファイルではありません"},
        {"a short body", 200, good.left(good.size() / 2), good.size(), "ファイルを最後まで受信できませんでした"},
        {"no length announced", 200, good, -2, "ファイルを最後まで受信できませんでした"},
        {"a newer version", 200, CatalogueBytes(1, 401), -1, "用紙情報ファイルのバージョンが違います"},
        {"no papers", 200, CatalogueBytes(0), -1, "用紙情報ファイルに用紙がありません"},
        {"a broken body", 200, good.left(good.size() - 3), -1, "データファイルが不正です"},
        {"bytes after the catalogue", 200, good + "junk", -1, "ファイル構造が異常です"},
    };
    for (const DownloadCase& c : cases) {
        SCOPED_TRACE(c.why);
        TLoopbackHttpServer::TReply reply;
        reply.Status = c.status;
        reply.Body = c.body;
        reply.AnnouncedLength = c.announced;
        reply.LastModified = Day(2024, 6, 1);
        Server.Serve(PaperFolder + "LABELP.PPR", reply);
        TWebLinkManager manager;
        AnsiString why;
        EXPECT_EQ(manager.DownloadCatalogue(why), nullptr);
        EXPECT_EQ(SjisToUtf8(why), c.reason);
        EXPECT_TRUE(TempFolderEmpty());
    }
}

TEST_F(WebLinkManagerTest, AGetWithoutAnswerIsRaised)
{
    TLoopbackHttpServer::TReply reply;
    reply.Body = CatalogueBytes(1);
    reply.LastModified = Day(2024, 6, 1);
    reply.DropGet = true;
    Server.Serve(PaperFolder + "LABELP.PPR", reply);
    TWebLinkManager manager;
    AnsiString why;
    try {
        manager.DownloadCatalogue(why);
        ADD_FAILURE() << "no exception";
    } catch (const EHttpException& e) {
        EXPECT_EQ(SjisToUtf8(e.Message()).rfind("サーバーと通信できませんでした\r", 0), 0u) << SjisToUtf8(e.Message());
    }
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(WebLinkManagerTest, SyncFolderFetchesNewerFilesAndWritesOnlyPlainNamesInside)
{
    WriteLocal("old.png", "old", Day(2024, 1, 1));
    WriteLocal("same.png", "same", Day(2024, 1, 1));
    WriteLocal("LABELP.PPR", "catalogue", Day(2024, 1, 1));
    Server.ServeFile(PaperFolder + "old.png", "new picture", Day(2024, 2, 1));
    Server.ServeFile(PaperFolder + "same.png", "same, later", Day(2024, 1, 1));
    Server.ServeFile(PaperFolder + "new.png", "listed only", Day(2024, 2, 3));
    Server.ServeFile(PaperFolder + "LABELP.PPR", CatalogueBytes(1), Day(2024, 3, 1));
    Server.ServeFile(PaperFolder + "addedlst.txt", "new.png\r\n../escaped.png\r\na/b\r\n.x\r\nLABELP.PPR\r\n", Day(2024, 2, 3));
    const QByteArray forbidden[] = {"../escaped.png", "a/b", ".x"};
    for (const QByteArray& name : forbidden)
        Server.ServeFile(PaperFolder + QUrl::toPercentEncoding(QString::fromLatin1(name)), "evil", Day(2030, 1, 1));

    TWebLinkManager manager;
    EXPECT_EQ(manager.SyncFolder(TWebLinkManager::PaperFolderUrl(), QStringToSjis(Folder()), "LABELP.PPR", "*.*"), 2);
    EXPECT_EQ(LocalBytes("old.png"), "new picture");
    EXPECT_EQ(QFileInfo(FolderFile("old.png")).lastModified(), Day(2024, 2, 1));
    EXPECT_EQ(LocalBytes("new.png"), "listed only");
    EXPECT_EQ(LocalBytes("same.png"), "same") << "the same day is not newer";
    EXPECT_EQ(LocalBytes("LABELP.PPR"), "catalogue");
    EXPECT_FALSE(Server.Requested(PaperFolder + "LABELP.PPR")) << "the excluded name, also when listed";
    for (const QByteArray& name : forbidden) {
        SCOPED_TRACE(name.constData());
        EXPECT_FALSE(Server.Requested(PaperFolder + QUrl::toPercentEncoding(QString::fromLatin1(name))));
    }
    EXPECT_FALSE(QFileInfo::exists(FolderFile("../escaped.png")));
    EXPECT_FALSE(QFileInfo::exists(FolderFile(".x")));
    EXPECT_EQ(Server.CountOf("GET", PaperFolder + "same.png"), 0);
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(WebLinkManagerTest, ABadFileOrListChangesNothing)
{
    WriteLocal("a.png", "kept", Day(2024, 1, 1));
    TLoopbackHttpServer::TReply shortBody;
    shortBody.Body = "cut";
    shortBody.AnnouncedLength = 10;
    shortBody.LastModified = Day(2024, 2, 1);
    Server.Serve(PaperFolder + "a.png", shortBody);
    Server.ServeFile(PaperFolder + "addedlst.txt", QByteArray(70 * 1024, 'n'), Day(2024, 2, 1));
    TWebLinkManager manager;
    EXPECT_EQ(manager.SyncFolder(TWebLinkManager::PaperFolderUrl(), QStringToSjis(Folder()), {}, "*.*"), 0);
    EXPECT_EQ(LocalBytes("a.png"), "kept");
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.png")}) << "the long list is dropped";
    EXPECT_TRUE(TempFolderEmpty());
}

TEST_F(WebLinkManagerTest, RequestsGoThroughTheProxyOfTheEnvironment)
{
    TLoopbackHttpServer proxy;
    proxy.ServeFile(PaperFolder + "LABELP.PPR", QByteArray(120, 'y'), Day(2024, 5, 2));
    m_settings->WebServer = "http://catalogue.invalid";
    qputenv("http_proxy", ("http://127.0.0.1:" + QByteArray::number(proxy.Port()) + "/").constData());
    WriteLocal("LABELP.PPR", QByteArray(100, 'x'), Day(2024, 5, 1));
    TWebLinkManager manager;
    int reason = -1;
    const bool newer = manager.CheckNewerCatalogue(Local("LABELP.PPR"), reason);
    qunsetenv("http_proxy");
    EXPECT_TRUE(newer) << reason;
    ASSERT_EQ(proxy.Requests.size(), 1u);
    EXPECT_EQ(proxy.Requests[0].Target, "http://catalogue.invalid" + PaperFolder + "LABELP.PPR");

    TProxyAddress address;
    qputenv("http_proxy", "http://127.0.0.1:3128");
    qputenv("no_proxy", "localhost,.invalid");
    EXPECT_FALSE(ReadProxySettings(QStringLiteral("catalogue.invalid"), address)) << "no_proxy names the server";
    EXPECT_TRUE(ReadProxySettings(QStringLiteral("www.maker.example"), address));
    EXPECT_EQ(address, (TProxyAddress{"127.0.0.1", 3128}));
    qunsetenv("http_proxy");
    qunsetenv("no_proxy");
}

TEST_F(WebLinkManagerTest, InformationFolderKeepsTheTimeOfItsSynchronisation)
{
    Server.ServeFile(InfoFolder + "addedlst.txt", "index.html\n", Day(2024, 4, 1));
    Server.ServeFile(InfoFolder + "index.html", "<p>news</p>", Day(2024, 4, 1));
    const TDateTime before = Now();
    TWebLinkManager manager;
    EXPECT_TRUE(manager.UpdateInfoFolder(QStringToSjis(Folder())));
    EXPECT_EQ(LocalBytes("index.html"), "<p>news</p>");
    EXPECT_FALSE(manager.UpdateInfoFolder(QStringToSjis(Folder()))) << "nothing newer the second time";

    TLBLEnviron stored;
    stored.Load();
    EXPECT_GE(stored.EtcSetting().WebLastAccess, before);
    EXPECT_LE(stored.EtcSetting().WebLastAccess, Now());
}

} // namespace
