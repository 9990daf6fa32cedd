#include "mergedata/dao/DAOReaderProcess.h"

#include "mergedata/ReadProgress.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {

// The longest silence of a working reader: the libraries say nothing while they open a file,
// some for seconds on a busy machine.
constexpr std::chrono::milliseconds kDefaultPatience{15000};
// Each open, its progress and its rows included, ends by this time: progress reports that never
// end do not hold the program. A table of 10 MB reads in a few seconds.
constexpr std::chrono::milliseconds kDefaultOpenDeadline{60000};
// A killed process is gone within this time.
constexpr int kEndingMilliseconds = 1000;
constexpr const char* kReaderName = "permaro3-dao-reader";

std::chrono::milliseconds g_patience = kDefaultPatience;
std::chrono::milliseconds g_openDeadline = kDefaultOpenDeadline;
QString g_standIn;

// Named before main by the build's programs (a static initialiser of theirs).
QString& BuiltDAOReader()
{
    static QString program;
    return program;
}

AnsiString OpenError(const AnsiString& name)
{
    return name + Sjis(" - データベースをオープンできません");
}

void EndProcess(QProcess& process)
{
    // The process only reads: nothing of it needs to end in order.
    if (process.state() == QProcess::NotRunning)
        return;
    process.kill();
    process.waitForFinished(kEndingMilliseconds);
}

std::unique_ptr<QProcess> StartReader(const QString& program)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QIODevice::ReadWrite);
    return process;
}

// Loading the libraries takes a reader longer than most opens, so the next open's reader is
// started once a read is answered (at the event loop's next turn when the read runs in it)
// and waits for its request; a reader that is done with is killed and collected at a later
// open. The caller waits for neither. Only the application's thread keeps them, and they go
// with the application.
class TReaderAhead {
public:
    // A started reader of the program, the one waiting when it is still there.
    static std::unique_ptr<QProcess> Take(const QString& program);
    // Starts the next open's reader unless one of the program waits; within the event loop
    // at the loop's next turn.
    static void Prepare(const QString& program);
    // Ends a reader taken before.
    static void End(std::unique_ptr<QProcess> process);

private:
    static bool Keeps();
    static bool Ready(QProcess& waiting, const QString& program);
    static void StartWaiting(const QString& program);
    static void EndWithApplication();
    static void Collect();
    static void EndAll();

    static std::unique_ptr<QProcess> s_waiting;
    static std::vector<std::unique_ptr<QProcess>> s_ending;
    static bool s_endsWithApplication;
};

std::unique_ptr<QProcess> TReaderAhead::s_waiting;
std::vector<std::unique_ptr<QProcess>> TReaderAhead::s_ending;
bool TReaderAhead::s_endsWithApplication = false;

bool TReaderAhead::Keeps()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

bool TReaderAhead::Ready(QProcess& waiting, const QString& program)
{
    // One that ended while it waited is seen ending here.
    return waiting.program() == program && waiting.state() != QProcess::NotRunning && !waiting.waitForFinished(0);
}

void TReaderAhead::EndWithApplication()
{
    if (!s_endsWithApplication) {
        qAddPostRoutine(EndAll);
        s_endsWithApplication = true;
    }
}

void TReaderAhead::Collect()
{
    std::erase_if(s_ending, [](const std::unique_ptr<QProcess>& process) {
        return process->state() == QProcess::NotRunning || process->waitForFinished(0);
    });
}

void TReaderAhead::EndAll()
{
    if (s_waiting)
        s_ending.push_back(std::move(s_waiting));
    for (const std::unique_ptr<QProcess>& process : s_ending)
        process->kill();
    for (const std::unique_ptr<QProcess>& process : s_ending)
        process->waitForFinished(kEndingMilliseconds);
    s_ending.clear();
    s_endsWithApplication = false;
}

std::unique_ptr<QProcess> TReaderAhead::Take(const QString& program)
{
    if (!Keeps())
        return StartReader(program);
    Collect();
    std::unique_ptr<QProcess> taken = std::move(s_waiting);
    if (taken && !Ready(*taken, program))
        End(std::move(taken));
    if (!taken)
        taken = StartReader(program);
    return taken;
}

void TReaderAhead::Prepare(const QString& program)
{
    if (!Keeps())
        return;
    if (QThread::currentThread()->loopLevel() > 0)
        QTimer::singleShot(0, QCoreApplication::instance(), [program] { StartWaiting(program); });
    else
        StartWaiting(program);
}

void TReaderAhead::StartWaiting(const QString& program)
{
    if (s_waiting && Ready(*s_waiting, program))
        return;
    if (s_waiting)
        End(std::move(s_waiting));
    EndWithApplication();
    s_waiting = StartReader(program);
}

void TReaderAhead::End(std::unique_ptr<QProcess> process)
{
    if (!Keeps()) {
        EndProcess(*process);
        return;
    }
    if (process->state() == QProcess::NotRunning)
        return;
    process->kill();
    EndWithApplication();
    s_ending.push_back(std::move(process));
}

// One reader process: requests written to it, replies read back under the watchdog. Any
// failure of the process ends it and raises EDatabaseError with the failure message.
class TDAOReaderProcess {
public:
    explicit TDAOReaderProcess(AnsiString failureMessage) : m_failureMessage(std::move(failureMessage)) {}
    ~TDAOReaderProcess() { Stop(); }
    TDAOReaderProcess(const TDAOReaderProcess&) = delete;
    TDAOReaderProcess& operator=(const TDAOReaderProcess&) = delete;

    bool Running() const { return m_process && m_process->state() != QProcess::NotRunning; }
    void Start();
    void Send(TDAOFrameKind kind, const TDAOFrameWriter& request);
    // The next reply that is no progress report.
    TDAOFrame Receive();
    // A table's replies (Fields, Rows, End) as a table; an Error reply raises its message.
    // The read shows as the named one's; a stop by the user ends the process.
    std::unique_ptr<TDAOTableReader> ReceiveTable(const AnsiString& name);
    // The reader's message of an Error reply.
    [[noreturn]] void RaiseReaderError(const TDAOFrame& error);
    // Ends the process and raises the failure message.
    [[noreturn]] void Fail();

private:
    void Stop();
    // Waits for more bytes until the deadline; false when none came.
    bool ReadMore(std::chrono::steady_clock::time_point deadline);
    // The patience from now, cut at the open's deadline.
    std::chrono::steady_clock::time_point NextDeadline() const;

    AnsiString m_failureMessage;
    std::unique_ptr<QProcess> m_process;
    TDAOFrameStream m_stream;
    std::chrono::steady_clock::time_point m_openEnds;
    TReadProgressScope* m_progress = nullptr; // while a table is received
};

void TDAOReaderProcess::Start()
{
    m_stream = TDAOFrameStream();
    const QString program = DAOReaderProgram();
    if (program.isEmpty())
        Fail();
    m_process = TReaderAhead::Take(program);
    if (!m_process->waitForStarted(static_cast<int>(g_patience.count())))
        Fail();
}

void TDAOReaderProcess::Send(TDAOFrameKind kind, const TDAOFrameWriter& request)
{
    m_openEnds = std::chrono::steady_clock::now() + g_openDeadline;
    std::string bytes;
    request.AppendTo(kind, bytes);
    if (m_process->write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        Fail();
    m_process->waitForBytesWritten(static_cast<int>(g_patience.count()));
}

bool TDAOReaderProcess::ReadMore(std::chrono::steady_clock::time_point deadline)
{
    // The event loop turned meanwhile (the read's progress window keeps the windows painted)
    // takes the reader's bytes into the process's buffer, and a wait then waits for bytes that
    // already came: those are read first.
    if (m_process->bytesAvailable() == 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        m_process->waitForReadyRead(static_cast<int>(left.count()));
    }
    // What a process that ended wrote last is still there to read.
    const QByteArray bytes = m_process->readAllStandardOutput();
    m_stream.Append(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (bytes.isEmpty() && Running()) {
        // A process that closed its output has nothing more to say until it ends.
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        m_process->waitForFinished(static_cast<int>(std::max<int64_t>(rest.count(), 1)));
    }
    return !bytes.isEmpty();
}

std::chrono::steady_clock::time_point TDAOReaderProcess::NextDeadline() const
{
    return std::min(std::chrono::steady_clock::now() + g_patience, m_openEnds);
}

TDAOFrame TDAOReaderProcess::Receive()
{
    auto deadline = NextDeadline();
    for (;;) {
        std::optional<TDAOFrame> frame;
        try {
            frame = m_stream.Next();
        } catch (const EDAOFrameError&) {
            Fail();
        }
        if (frame && m_progress)
            m_progress->Report(0);
        if (frame && frame->Kind != TDAOFrameKind::Progress)
            return std::move(*frame);
        if (frame) {
            deadline = NextDeadline();
            continue;
        }
        if (!ReadMore(deadline) && (!Running() || std::chrono::steady_clock::now() >= deadline))
            Fail();
    }
}

std::unique_ptr<TDAOTableReader> TDAOReaderProcess::ReceiveTable(const AnsiString& name)
{
    TReadProgressScope progress(name, 0);
    m_progress = &progress;
    struct TForget {
        TReadProgressScope*& Progress;
        ~TForget() { Progress = nullptr; }
    } forget{m_progress};
    try {
        std::unique_ptr<TDAOTableReader> table = ReadTableReplies([this] { return Receive(); });
        // The rows are in: the next open's reader starts behind this read.
        TReaderAhead::Prepare(m_process->program());
        return table;
    } catch (const EDAOFrameError&) {
        Fail();
    } catch (const EReadStopped&) {
        Stop();
        throw;
    } catch (const EDAOTableTooLarge&) {
        // The rows it is still sending are not taken.
        Stop();
        throw;
    }
}

void TDAOReaderProcess::RaiseReaderError(const TDAOFrame& error)
{
    AnsiString message;
    try {
        message = ReadErrorReply(error);
    } catch (const EDAOFrameError&) {
        Fail();
    }
    throw EDatabaseError(message);
}

void TDAOReaderProcess::Fail()
{
    // Seen before the process is ended here: a process this side kills has not crashed.
    const bool crashed =
        m_process && m_process->state() == QProcess::NotRunning && m_process->exitStatus() == QProcess::CrashExit;
    Stop();
    throw EDatabaseError(crashed ? m_failureMessage + ReaderCrashedLine() : m_failureMessage);
}

void TDAOReaderProcess::Stop()
{
    if (m_process)
        TReaderAhead::End(std::move(m_process));
}

// An Access database or Excel workbook open in its reader process. A process that failed
// on one table is started again for the next.
class TDAOReaderSource : public TDAOSource {
public:
    TDAOReaderSource(TDAOSourceKind kind, const AnsiString& path)
        : m_kind(kind), m_path(path), m_process(OpenError(path))
    {
    }

    // False when the reader does not take the file.
    bool Open(int& version);
    std::vector<TDAOTableDef> TableDefs() override { return m_defs; }
    std::unique_ptr<TDAOTableReader> OpenTable(const AnsiString& name) override;

private:
    TDAOSourceKind m_kind;
    AnsiString m_path;
    TDAOReaderProcess m_process;
    std::vector<TDAOTableDef> m_defs;
};

bool TDAOReaderSource::Open(int& version)
{
    m_process.Start();
    m_process.Send(TDAOFrameKind::OpenSource, TDAOFrameWriter().U8(static_cast<uint8_t>(m_kind)).Text(m_path));
    const TDAOFrame reply = m_process.Receive();
    if (reply.Kind == TDAOFrameKind::Refused)
        return false;
    if (reply.Kind == TDAOFrameKind::Error)
        m_process.RaiseReaderError(reply);
    try {
        ReadOpenedReply(reply, version, m_defs);
    } catch (const EDAOFrameError&) {
        m_process.Fail();
    }
    return true;
}

std::unique_ptr<TDAOTableReader> TDAOReaderSource::OpenTable(const AnsiString& name)
{
    if (!m_process.Running()) {
        int version = 0;
        if (!Open(version))
            throw EDatabaseError(OpenError(m_path));
    }
    m_process.Send(TDAOFrameKind::OpenTable, TDAOFrameWriter().Text(name));
    return m_process.ReceiveTable(name);
}

} // namespace

AnsiString ReaderCrashedLine()
{
    return Sjis("\r読み込み処理が異常終了しました");
}

std::chrono::milliseconds DAOReaderPatience()
{
    return g_patience;
}

void SetDAOReaderPatience(std::chrono::milliseconds patience)
{
    g_patience = patience;
}

std::chrono::milliseconds DAOReaderOpenDeadline()
{
    return g_openDeadline;
}

void SetDAOReaderOpenDeadline(std::chrono::milliseconds deadline)
{
    g_openDeadline = deadline;
}

void SetDAOReaderProgram(const QString& program)
{
    g_standIn = program;
}

void UseBuiltDAOReader(const QString& program)
{
    BuiltDAOReader() = program;
}

QString DAOReaderProgram()
{
    if (!g_standIn.isEmpty())
        return g_standIn;
    if (QCoreApplication::instance()) {
        // Beside the program in the build tree; an installed program keeps it in its private
        // lib/permaro3 folder.
        const QDir program(QCoreApplication::applicationDirPath());
        for (const QString& place : {QString::fromLatin1(kReaderName),
                                     QStringLiteral("../lib/permaro3/") + QLatin1String(kReaderName)}) {
            const QFileInfo reader(program.filePath(place));
            if (reader.isFile() && reader.isExecutable())
                return QDir::cleanPath(reader.filePath());
        }
    }
    const QFileInfo built(BuiltDAOReader());
    return !BuiltDAOReader().isEmpty() && built.isFile() && built.isExecutable() ? built.filePath() : QString();
}

std::unique_ptr<TDAOSource> OpenDAOReaderSource(TDAOSourceKind kind, const AnsiString& path, int& version)
{
    auto source = std::make_unique<TDAOReaderSource>(kind, path);
    if (!source->Open(version))
        return nullptr;
    return source;
}

std::unique_ptr<TDAOTableReader> ReadParadoxTableApart(const QString& path, const QString& blobPath,
                                                      const AnsiString& name)
{
    TDAOReaderProcess process(OpenError(name));
    process.Start();
    process.Send(TDAOFrameKind::OpenParadox,
                 TDAOFrameWriter().Text(path.toStdString()).Text(blobPath.toStdString()).Text(name));
    return process.ReceiveTable(name);
}
