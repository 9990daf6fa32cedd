// The reader process of the Access, Excel and Paradox readers: the stream it writes and the
// program reads back, a process that crashes, hangs, ends or sends garbage, its memory limit,
// and the damaged files kept from the fuzz runs that fault inside the libraries.

#include "CSVFixtures.h"
#include "DAOFixtures.h"
#include "foundation/PathUtils.h"
#include "mergedata/DAODataSet.h"
#include "mergedata/PutinDatabase.h"
#include "mergedata/ReadProgress.h"
#include "mergedata/dao/DAOReaderProcess.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using namespace std::chrono_literals;

std::string TableBytes()
{
    TRowTable rows({{Sjis("氏名"), ftUnknown, 20}, {"N", ftUnknown, 0}, {"X", ftUnknown, 0}, {"B", ftUnknown, 0},
                    {"M", ftUnknown, 0}, {"Z", ftUnknown, 0}});
    rows.AddRow({Sjis("山田"), int64_t(-42), 1.5, true, TBlobData{0, 1, 255}, TDataValue()});
    rows.AddRow({AnsiString(), int64_t(1) << 40, -0.25, false, TBlobData{}, Sjis("メモ")});
    TStoredTableReader table({{Sjis("氏名"), dbText, 20, true, 0}, {"N", dbLong, 0, false, dbAutoIncrField},
                              {"X", dbDouble}, {"B", dbBoolean}, {"M", dbLongBinary}, {"Z", dbMemo}},
                             std::move(rows));
    std::string bytes;
    AppendTableFrames(table, bytes, [](std::string&) {});
    return bytes;
}

std::unique_ptr<TDAOTableReader> ReadBack(const std::string& bytes)
{
    TDAOFrameStream stream;
    stream.Append(bytes);
    auto table = ReadTableReplies([&] {
        std::optional<TDAOFrame> frame = stream.Next();
        if (!frame)
            throw EDAOFrameError("cut short");
        return std::move(*frame);
    });
    EXPECT_TRUE(stream.Empty());
    return table;
}

TEST(DAOReaderFrames, ATableOfEveryKindOfValueComesBackAsItWasSent)
{
    auto table = ReadBack(TableBytes());
    ASSERT_EQ(table->Fields().size(), 6u);
    const TDAOField& name = table->Fields()[0];
    EXPECT_EQ(name.Name, Sjis("氏名"));
    EXPECT_EQ(name.Type, dbText);
    EXPECT_EQ(name.Size, 20);
    EXPECT_TRUE(name.Required);
    EXPECT_EQ(table->Fields()[1].Attributes, dbAutoIncrField);
    ASSERT_EQ(table->RecordCount(), 2);
    std::vector<TDataValue> values;
    table->ReadRecord(0, values);
    EXPECT_EQ(values, (std::vector<TDataValue>{Sjis("山田"), int64_t(-42), 1.5, true, TBlobData{0, 1, 255}, TDataValue()}));
    table->ReadRecord(1, values);
    EXPECT_EQ(values, (std::vector<TDataValue>{AnsiString(), int64_t(1) << 40, -0.25, false, TBlobData{}, Sjis("メモ")}));
}

TEST(DAOReaderFrames, RepliesThatDoNotParseAreRefused)
{
    const std::string good = TableBytes();
    const size_t firstRow = 5 + static_cast<uint8_t>(good[1]) + (static_cast<uint8_t>(good[2]) << 8);
    const auto with = [&](size_t at, std::string_view bytes) { return std::string(good).replace(at, bytes.size(), bytes); };
    const struct {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"an unknown frame", with(0, "?")},
        {"a length beyond the limit", with(1, "\xFF\xFF\xFF\x7F")},
        {"more fields than the frame holds", with(5, "\xFF\xFF\x00\x00")},
        {"more records counted than sent", with(firstRow - 4, "\x03")},
        {"fewer records counted than sent", with(firstRow - 4, "\x01")},
        {"a record count beyond any table", with(firstRow - 4, "\xFF\xFF\xFF\xFF")},
        {"a row of fewer values than fields", with(firstRow + 5, "\x05")},
        {"an unknown value", with(firstRow + 9, "\x09")},
        {"a table without its fields", good.substr(firstRow)},
        {"an end with bytes in it", good.substr(0, good.size() - 5) + std::string("e\x01\0\0\0x", 6)},
        {"the end missing", good.substr(0, good.size() - 5)},
        {"cut inside a row", good.substr(0, firstRow + 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_THROW(ReadBack(c.bytes), EDAOFrameError);
    }
    std::string error;
    TDAOFrameWriter().Text(Sjis("テーブル「x」がありません")).AppendTo(TDAOFrameKind::Error, error);
    EXPECT_EQ(MessageOf([&] { ReadBack(error); }), Sjis("テーブル「x」がありません"));
}

// The frames the program takes at each wake: what each flush writes, then the rest.
std::vector<std::vector<TDAOFrameKind>> WritesOf(TDAOTableReader& table)
{
    std::vector<std::vector<TDAOFrameKind>> writes;
    const auto kinds = [&](std::string& bytes) {
        TDAOFrameStream stream;
        stream.Append(bytes);
        bytes.clear();
        writes.emplace_back();
        while (std::optional<TDAOFrame> frame = stream.Next())
            writes.back().push_back(frame->Kind);
    };
    std::string out;
    AppendTableFrames(table, out, kinds);
    kinds(out);
    return writes;
}

// However many rows fill the pipe's first writes, the End reply never goes alone.
TEST(DAOReaderFrames, TheLastRowsGoWithTheEndReply)
{
    using enum TDAOFrameKind;
    for (const size_t rowBytes : {size_t(10), size_t(70000)}) {
        SCOPED_TRACE(rowBytes);
        TRowTable rows({{"T", ftUnknown, 0}});
        rows.AddRow({AnsiString(rowBytes, 'a')});
        TStoredTableReader table({{"T", dbMemo}}, std::move(rows));
        EXPECT_EQ(WritesOf(table), (std::vector<std::vector<TDAOFrameKind>>{{Fields, Row, End}}));
    }
    TRowTable rows({{"T", ftUnknown, 0}});
    for (int n = 0; n < 3; ++n)
        rows.AddRow({AnsiString(40000, 'a')});
    TStoredTableReader table({{"T", dbMemo}}, std::move(rows));
    EXPECT_EQ(WritesOf(table), (std::vector<std::vector<TDAOFrameKind>>{{Fields, Row, Row}, {Row, End}}));
}

// The six fields of TableBytes: a million records are within the bound, one more than its
// share is not, refused at the Fields reply before any row comes.
TEST(DAOReaderFrames, ATableOfMoreCellsThanTheBoundIsRefusedWithAMessage)
{
    const std::string good = TableBytes();
    const size_t firstRow = 5 + static_cast<uint8_t>(good[1]) + (static_cast<uint8_t>(good[2]) << 8);
    const auto counting = [&](uint32_t records) {
        std::string bytes = good.substr(0, firstRow);
        for (int i = 0; i < 4; ++i)
            bytes[firstRow - 4 + i] = static_cast<char>(records >> (8 * i));
        return bytes;
    };
    const uint32_t most = static_cast<uint32_t>(kDAOTableCellLimit / 6);
    EXPECT_THROW(ReadBack(counting(most)), EDAOFrameError) << "within the bound: its rows are missing";
    EXPECT_THROW(ReadBack(counting(most + 1)), EDAOTableTooLarge);
    EXPECT_EQ(MessageOf([&] { ReadBack(counting(most + 1)); }),
              Sjis("テーブルが大きすぎます（レコード数×項目数が5000000を超えています）"));
}

// Few cells that each hold a long text (one string that a workbook's cells share, sent once
// a cell): the row whose values pass the byte bound is refused before it is kept.
TEST(DAOReaderFrames, ATableOfMoreBytesThanTheBoundIsRefusedWithAMessage)
{
    const std::string text(1 << 20, 'x');
    const auto records = static_cast<uint32_t>((kDAOTableByteLimit >> 20) + 8);
    uint32_t sent = 0;
    const auto next = [&] {
        std::string bytes;
        if (sent++ == 0)
            TDAOFrameWriter().Fields({{"S", dbMemo}}).U32(records).AppendTo(TDAOFrameKind::Fields, bytes);
        else
            TDAOFrameWriter().U32(1).Value(AnsiString(text)).AppendTo(TDAOFrameKind::Row, bytes);
        TDAOFrameStream stream;
        stream.Append(bytes);
        return std::move(*stream.Next());
    };
    EXPECT_EQ(MessageOf([&] { ReadTableReplies(next); }), Sjis("テーブルが大きすぎます（値が合わせて128MBを超えています）"));
    EXPECT_EQ(sent, (kDAOTableByteLimit >> 20) + 2) << "the Fields reply, the rows within the bound and the one beyond";
}

// Stand-ins for the reader program, each failing in its own way.
class DAOReaderProcess : public testing::Test {
protected:
    void SetUp() override { SetDAOReaderPatience(1000ms); }
    void TearDown() override
    {
        SetDAOReaderPatience(m_patience);
        SetDAOReaderOpenDeadline(m_openDeadline);
        SetDAOReaderProgram(QString());
    }

    QString StandIn(const char* name, const std::string& script) const
    {
        const AnsiString path = m_folder.Write(name, "#!/bin/sh\n" + script + "\n");
        QFile::setPermissions(SjisToQString(path), QFile::ReadOwner | QFile::ExeOwner);
        return SjisToQString(path);
    }

    // Opens the workbook, then the folder's table px, each expecting the open error and the
    // reason after it; answers how long each took, in milliseconds.
    std::pair<qint64, qint64> OpenBothExpectingTheOpenError(const AnsiString& book, const TCSVFolder& paradox,
                                                           const AnsiString& reason = {})
    {
        QElapsedTimer timer;
        timer.start();
        TDAODatabase workbook;
        workbook.SetDBType(dtExcel);
        workbook.SetDBName(book);
        EXPECT_EQ(MessageOf([&] { workbook.Open(); }), book + Sjis(" - データベースをオープンできません") + reason);
        EXPECT_FALSE(workbook.Connected());
        const qint64 workbookTime = timer.restart();

        TDAODatabase folder;
        folder.SetDBType(dtParadox);
        folder.SetDBName(paradox.Path());
        folder.Open();
        TDAOTable table;
        table.SetDatabase(&folder);
        table.SetTableName("px");
        EXPECT_EQ(MessageOf([&] { table.Open(); }), Sjis("px - データベースをオープンできません") + reason);
        EXPECT_FALSE(table.Active());
        return {workbookTime, timer.elapsed()};
    }

    TCSVFolder m_folder;
    std::chrono::milliseconds m_patience = DAOReaderPatience();
    std::chrono::milliseconds m_openDeadline = DAOReaderOpenDeadline();
};

// A crash says the reader stopped; a process ended here for its silence or garbage does not.
TEST_F(DAOReaderProcess, AReaderThatCrashesHangsEndsOrSendsGarbageGivesTheOpenError)
{
    const AnsiString book = m_folder.Write("book.xls", "not read here");
    TCSVFolder paradox;
    paradox.Write("px.DB", "not read here");
    const AnsiString crashed = Sjis("\r読み込み処理が異常終了しました");
    const struct {
        const char* why;
        QString program;
        AnsiString reason; // after the open error
    } cases[] = {
        {"a crash", StandIn("crash", "kill -SEGV $$"), crashed},
        {"a crash while it reads", StandIn("crash-reading", "printf 'p\\000\\000\\000\\000'; sleep 0.1; kill -ABRT $$"),
         crashed},
        {"a hang", StandIn("hang", "exec sleep 60"), {}},
        {"an end without a reply", StandIn("end", "exit 0"), {}},
        {"garbage", StandIn("garbage", "printf 'garbage and more'; exec sleep 60"), {}},
        {"a reply of the wrong kind", StandIn("wrong", "printf 'f\\000\\000\\000\\000'; exec sleep 60"), {}},
        {"a missing program", SjisToQString(m_folder.Path()) + QStringLiteral("/gone"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        SetDAOReaderProgram(c.program);
        const auto [workbook, table] = OpenBothExpectingTheOpenError(book, paradox, c.reason);
        EXPECT_LT(workbook + table, 2 * 1000 + 2000) << "two opens, each ended by the watchdog at the latest";
    }
}

TEST_F(DAOReaderProcess, ProgressWithoutEndDoesNotHoldAnOpenPastItsDeadline)
{
    EXPECT_GE(DAOReaderOpenDeadline(), 30000ms) << "a table of 10 MB reads in seconds: the deadline leaves it many";
    SetDAOReaderOpenDeadline(2000ms);
    // A progress report every 100 ms, for half a minute.
    SetDAOReaderProgram(StandIn("progress", "i=0; while [ $i -lt 300 ]; do printf 'p\\000\\000\\000\\000'; "
                                            "sleep 0.1; i=$((i+1)); done; exec sleep 60"));
    const AnsiString book = m_folder.Write("book.xls", "not read here");
    TCSVFolder paradox;
    paradox.Write("px.DB", "not read here");
    const auto [workbook, table] = OpenBothExpectingTheOpenError(book, paradox);
    EXPECT_LT(workbook, 2000 + 1500);
    EXPECT_LT(table, 2000 + 1500);
}

TEST_F(DAOReaderProcess, TheReaderRunsUnderAMemoryLimitAndEndsWithItsInput)
{
    QProcess reader;
    reader.start(DAOReaderProgram(), {});
    ASSERT_TRUE(reader.waitForStarted());
    QFile limits(QStringLiteral("/proc/%1/limits").arg(reader.processId()));
    QByteArray text;
    for (int tries = 0; tries < 50 && !text.contains("1073741824"); ++tries) {
        QThread::msleep(20);
        ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
        text = limits.readAll();
        limits.close();
    }
    EXPECT_TRUE(text.contains("Max address space         1073741824           1073741824")) << text.toStdString();
    reader.closeWriteChannel();
    ASSERT_TRUE(reader.waitForFinished(5000));
    EXPECT_EQ(reader.exitCode(), 0);
}

// The reader's own memory (heap and written pages), in KiB.
long AnonymousKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A waiting reader takes its heap's pages ahead of its request; one whose request is there
// when it starts serves it at once and takes no more than the request needs.
TEST_F(DAOReaderProcess, AReaderTakesItsHeapWhileItWaitsAndNotWhenItsRequestIsThere)
{
    constexpr long kWarmHeapKiB = 16 * 1024;
    const QString fifo = SjisToQString(PathCombine(m_folder.Path(), "requests"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Held open for writing, so that the reader's input neither blocks at its start nor ends.
    const int requests = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(requests, 0);
    std::string request;
    TDAOFrameWriter().U8(static_cast<uint8_t>(TDAOSourceKind::Access)).Text(PathCombine(m_folder.Path(), "none.mdb"))
        .AppendTo(TDAOFrameKind::OpenSource, request);
    ASSERT_EQ(::write(requests, request.data(), request.size()), static_cast<ssize_t>(request.size()));

    QProcess served;
    served.setStandardInputFile(fifo);
    served.start(DAOReaderProgram(), {});
    ASSERT_TRUE(served.waitForStarted());
    ASSERT_TRUE(served.waitForReadyRead(5000)) << "the request is answered";
    EXPECT_LT(AnonymousKiB(served.processId()), kWarmHeapKiB / 2);

    QProcess waiting;
    waiting.start(DAOReaderProgram(), {});
    ASSERT_TRUE(waiting.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    while (AnonymousKiB(waiting.processId()) < kWarmHeapKiB && timer.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_GE(AnonymousKiB(waiting.processId()), kWarmHeapKiB);

    ::close(requests);
    waiting.closeWriteChannel();
    EXPECT_TRUE(served.waitForFinished(5000));
    EXPECT_TRUE(waiting.waitForFinished(5000));
}

// A progress window that turns the event loop at each report, as the program's does. At the
// first report it lets the stand-in go on (the file go) and turns the loop until the stand-in
// has written every reply (the file written): the read then goes on from bytes that have all
// come, taken in by the loop.
class TLoopTurningProgress final : public I_ReadProgressWindow {
public:
    TLoopTurningProgress(QString go, QString written) : m_go(std::move(go)), m_written(std::move(written))
    {
        SetReadProgressWindow(this);
    }
    ~TLoopTurningProgress() { SetReadProgressWindow(nullptr); }
    TLoopTurningProgress(const TLoopTurningProgress&) = delete;
    TLoopTurningProgress& operator=(const TLoopTurningProgress&) = delete;

    void BeginRead(const AnsiString&, uint64_t) override {}
    bool ShowRead(uint64_t) override
    {
        if (!QFile::exists(m_go)) {
            QFile(m_go).open(QIODevice::WriteOnly);
            QEventLoop loop;
            QTimer look;
            QObject::connect(&look, &QTimer::timeout, &loop, [&] {
                if (QFile::exists(m_written))
                    loop.quit();
            });
            look.start(5);
            loop.exec();
        }
        QCoreApplication::processEvents();
        return true;
    }
    void EndRead() override {}

private:
    QString m_go;
    QString m_written;
};

// A table of that many fields and one record, whose first value is a text of that many bytes,
// as the reader writes it.
std::string OneTextTable(size_t fields, size_t bytes)
{
    std::vector<TRowColumn> columns;
    std::vector<TDAOField> defs;
    for (size_t i = 0; i < fields; ++i) {
        columns.push_back({"F" + std::to_string(i), ftUnknown, 0});
        defs.push_back({"F" + std::to_string(i), dbMemo});
    }
    TRowTable rows(std::move(columns));
    std::vector<TDataValue> values(fields);
    values[0] = AnsiString(bytes, 'v');
    rows.AddRow(std::move(values));
    TStoredTableReader table(std::move(defs), std::move(rows));
    std::string out;
    AppendTableFrames(table, out, [](std::string&) {});
    return out;
}

// Every size of reply, around the pipe's 64 KiB, the program's 16 KiB reads, the reader's
// flushes and its 1 MiB pipe, up to 8 MiB; and a workbook's 16,384 fields. A progress report
// (a frame of no payload) comes first, the rest once the event loop turns: the read ends on the
// bytes that came, without waiting the watchdog's patience for more.
TEST_F(DAOReaderProcess, RepliesOfEverySizeAreReadThoughTheEventLoopTookThemIn)
{
    SetDAOReaderPatience(10000ms);
    const struct {
        size_t fields;
        size_t rowFrame; // bytes of the Row frame, its head included
    } cases[] = {
        {1, 14},           {1, 15},           {1, 4095},         {1, 4096},        {1, 4097},
        {1, 16383},        {1, 16384},        {1, 16385},        {1, 65535},       {1, 65536},
        {1, 65537},        {1, 65536 + 15},   {1, 131072},       {1, (1u << 20) - 1}, {1, 1u << 20},
        {1, (1u << 20) + 1}, {1, 8u << 20},   {16384, 16431},
    };
    std::string progress;
    TDAOFrameWriter().AppendTo(TDAOFrameKind::Progress, progress);
    m_folder.Write("progress", progress);
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fields << " fields, a row frame of " << c.rowFrame << " bytes");
        // Each read has files of its own: the next read's reader starts as this one ends.
        const std::string table = "table" + std::to_string(n), go = "go" + std::to_string(n),
                          written = "written" + std::to_string(n);
        // The head, the count, the text's tag and length, a null tag for every other field.
        const size_t text = c.rowFrame - 5 - 4 - 5 - (c.fields - 1);
        m_folder.Write(table, OneTextTable(c.fields, text));
        SetDAOReaderProgram(StandIn(("replies" + std::to_string(n++)).c_str(),
                                    // The next read's reader outlives the folder: it says nothing.
                                    "exec 2>/dev/null; cd \"$(dirname \"$0\")\"; cat progress; while [ ! -e " + go +
                                        " ]; do sleep 0.01; done; cat " + table + " && : > " + written +
                                        "; exec sleep 60"));
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<TDAOTableReader> read;
        {
            TLoopTurningProgress window(SjisToQString(PathCombine(m_folder.Path(), go)),
                                        SjisToQString(PathCombine(m_folder.Path(), written)));
            read = ReadParadoxTableApart(SjisToQString(m_folder.Path()), QString(), "t");
        }
        EXPECT_LT(timer.elapsed(), DAOReaderPatience().count()) << "the read waited its patience out for bytes it had";
        ASSERT_EQ(read->Fields().size(), c.fields);
        ASSERT_EQ(read->RecordCount(), 1);
        std::vector<TDataValue> values;
        read->ReadRecord(0, values);
        EXPECT_EQ(values[0], TDataValue(AnsiString(text, 'v')));
    }
}

// The reader processes this process started that have not ended yet.
std::vector<pid_t> WaitingReaders()
{
    std::vector<pid_t> readers;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...
        const QByteArray text = stat.readAll();
        const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (text.contains("(permaro3-dao-re)") && rest.size() > 1 && rest[0] != "Z" && rest[1].toInt() == getpid())
            readers.push_back(entry.toInt());
    }
    return readers;
}

// The records of the table 名簿 of an Access database, read through its reader.
int AccessRecordCount(const AnsiString& path)
{
    TDAODatabase database;
    database.SetDBType(dtAccess);
    database.SetDBName(path);
    database.Open();
    TDAOTable table;
    table.SetDatabase(&database);
    table.SetTableName(Sjis("名簿"));
    table.Open();
    return table.RecordCount();
}

// Waits until the readers that were ended are gone; false when more than `left` stay.
bool ReadersComeDownTo(size_t left)
{
    QElapsedTimer timer;
    timer.start();
    while (WaitingReaders().size() > left && timer.elapsed() < 5000)
        QThread::msleep(10);
    return WaitingReaders().size() <= left;
}

// After the folder's Access databases are built and one is read, the next open's reader waits
// alone: that database, its records and that reader.
struct TOneReaderWaiting {
    AnsiString Path;
    int Count = 0;
    std::vector<pid_t> Reader;
};

void ReadOnceLeavingOneReaderWaiting(const TCSVFolder& folder, TOneReaderWaiting& waiting)
{
    ASSERT_TRUE(BuildAccessDatabases(folder));
    waiting.Path = PathCombine(folder.Path(), "jet4.mdb");
    waiting.Count = AccessRecordCount(waiting.Path);
    ASSERT_TRUE(ReadersComeDownTo(1)) << "the next open's reader waits alone";
    waiting.Reader = WaitingReaders();
    ASSERT_EQ(waiting.Reader.size(), 1u);
}

TEST_F(DAOReaderProcess, AReaderThatEndedWhileItWaitedForItsOpenIsPassedOver)
{
    ASSERT_TRUE(BuildAccessDatabases(m_folder));
    const AnsiString path = PathCombine(m_folder.Path(), "jet4.mdb");
    const int count = AccessRecordCount(path);
    ASSERT_GT(count, 0);
    const std::vector<pid_t> waiting = WaitingReaders();
    ASSERT_FALSE(waiting.empty()) << "the next open's reader waits";
    for (const pid_t pid : waiting)
        ::kill(pid, SIGKILL);
    ASSERT_TRUE(ReadersComeDownTo(0));
    EXPECT_EQ(AccessRecordCount(path), count);
}

// The readers there are as each read of a table begins, while it is installed.
struct TReadersAtEachRead final : I_ReadProgressWindow {
    TReadersAtEachRead() { SetReadProgressWindow(this); }
    ~TReadersAtEachRead() { SetReadProgressWindow(nullptr); }
    void BeginRead(const AnsiString&, uint64_t) override { Seen.push_back(WaitingReaders()); }
    bool ShowRead(uint64_t) override { return true; }
    void EndRead() override {}

    std::vector<std::vector<pid_t>> Seen;
};

// The next open's reader does not start beside a read: it starts once the rows are in.
TEST_F(DAOReaderProcess, TheNextOpensReaderStartsOnceTheReadIsAnswered)
{
    TOneReaderWaiting waiting;
    ASSERT_NO_FATAL_FAILURE(ReadOnceLeavingOneReaderWaiting(m_folder, waiting));

    std::vector<std::vector<pid_t>> seen;
    {
        TReadersAtEachRead readers;
        EXPECT_EQ(AccessRecordCount(waiting.Path), waiting.Count);
        seen = readers.Seen;
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], waiting.Reader) << "the waiting reader reads, and no other runs beside it";
    ASSERT_TRUE(ReadersComeDownTo(1));
    const std::vector<pid_t> after = WaitingReaders();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after, waiting.Reader) << "a new reader waits for the next open";
}

// A read made in the event loop has its rows before the next open's reader starts: that one
// starts at the loop's next turn.
TEST_F(DAOReaderProcess, InTheEventLoopTheNextOpensReaderStartsAtTheLoopsNextTurn)
{
    TOneReaderWaiting waiting;
    ASSERT_NO_FATAL_FAILURE(ReadOnceLeavingOneReaderWaiting(m_folder, waiting));

    QEventLoop loop;
    int again = 0;
    std::vector<pid_t> afterTheRead;
    QTimer::singleShot(0, &loop, [&] {
        // Nothing is thrown through the event loop.
        try {
            again = AccessRecordCount(waiting.Path);
        } catch (const std::exception&) {
            again = -1;
        }
        afterTheRead = WaitingReaders();
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
    EXPECT_EQ(again, waiting.Count);
    for (const pid_t pid : afterTheRead)
        EXPECT_EQ(pid, waiting.Reader[0]) << "only the reader that read, ending";
    ASSERT_TRUE(ReadersComeDownTo(1));
    const std::vector<pid_t> after = WaitingReaders();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after, waiting.Reader) << "a new reader waits for the next open";
}

// The inputs on which libmdb and pxlib fault, through the program's open path.
TEST(DAOReaderFindings, EachKeptLibraryFindingGivesTheOpenErrorWithinTheWatchdogAndTheProgramGoesOn)
{
    const struct {
        const char* folder;
        int kind;
        const char* name;
    } findings[] = {
        {"access_database", dkAccess, "finding.mdb"},
        {"paradox_table", dkParadox, "FINDING.DB"},
    };
    for (const auto& finding : findings) {
        const QDir dir(QStringLiteral(RM_LIBRARY_FINDINGS_DIR "/") + QLatin1String(finding.folder));
        const QStringList inputs = dir.entryList(QDir::Files);
        ASSERT_FALSE(inputs.isEmpty()) << finding.folder;
        for (const QString& input : inputs) {
            SCOPED_TRACE(input.toStdString());
            TCSVFolder folder;
            const AnsiString path = PathCombine(folder.Path(), finding.name);
            ASSERT_TRUE(QFile::copy(dir.filePath(input), SjisToQString(path)));
            const AnsiString opened = finding.kind == dkParadox ? folder.Path() : path;
            QElapsedTimer timer;
            timer.start();
            const AnsiString message = MessageOf([&] {
                auto database = OpenPutinDatabase(finding.kind, opened);
                for (const AnsiString& name : database->TableNames) {
                    TPutinTableRef table = database->CreateTable();
                    table->SetTableName(name);
                    table->GetDataSet().Open();
                }
            });
            EXPECT_NE(message.find(Sjis(" - データベースをオープンできません")), std::string::npos) << SjisToUtf8(message);
            EXPECT_LT(timer.elapsed(), DAOReaderPatience().count() + 3000);
        }
    }
}

} // namespace
