// permaro3-dao-reader: the reader process of the DAO engine. libmdb, pxlib and the Excel
// workbook reader run here, apart from the program, under a memory limit, since they fault
// or never return on some damaged files. Requests come on standard input; replies go out on the standard output
// the process was started with, which nothing else writes to: what the libraries print goes
// to standard error. The process ends when its input ends or the program goes.

#include "mergedata/dao/AccessSource.h"
#include "mergedata/dao/DAOFrames.h"
#include "mergedata/dao/ExcelSource.h"
#include "mergedata/dao/ParadoxTable.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr rlim_t kMemoryLimit = rlim_t(1) << 30;
constexpr auto kProgressInterval = std::chrono::milliseconds(250);
// A table of some thousand rows goes through the pipe without waiting for the program to
// take each few pages of it.
constexpr int kPipeSize = 1 << 20;
// What the readers take for a workbook of some ten thousand rows.
constexpr size_t kWarmHeap = size_t(16) << 20;
// What the heap takes between two looks at the input.
constexpr size_t kWarmStep = size_t(512) << 10;

int g_out = -1;

// The program is gone when a reply cannot be written.
void WriteAll(std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(g_out, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            _exit(0);
        done += static_cast<size_t>(n);
    }
    bytes.clear();
}

void Reply(TDAOFrameKind kind, const TDAOFrameWriter& frame = TDAOFrameWriter())
{
    std::string bytes;
    frame.AppendTo(kind, bytes);
    WriteAll(bytes);
}

void ReportProgress()
{
    static auto last = std::chrono::steady_clock::now();
    static unsigned calls = 0;
    if (++calls % 256 != 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last < kProgressInterval)
        return;
    last = now;
    Reply(TDAOFrameKind::Progress);
}

// Sanitizers reserve their shadow memory as address space, far beyond any limit.
#if defined(__SANITIZE_ADDRESS__)
#define RM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RM_ADDRESS_SANITIZER 1
#endif
#endif

void LimitProcess()
{
#ifndef RM_ADDRESS_SANITIZER
    const rlimit memory{kMemoryLimit, kMemoryLimit};
    setrlimit(RLIMIT_AS, &memory);
#endif
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    signal(SIGPIPE, SIG_IGN);
    // The replies keep the standard output; whatever else is printed goes to standard error.
    g_out = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // Beyond the system's limit the pipe keeps its size.
    fcntl(g_out, F_SETPIPE_SZ, kPipeSize);
}

// The input has a request or has ended.
bool RequestWaiting()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, 0) != 0;
}

// A new process pays for each page of memory it first touches, on some machines dearly. The
// reader is started before its request comes, so it loads its text converters and touches its
// heap's pages while it waits, a few at a time: a request that comes meanwhile is served at
// once, with the pages taken so far. The process writes them itself: on a virtual machine
// that shadows page tables, a page the kernel filled in (MADV_POPULATE_WRITE) still costs a
// trap at the process's first touch, five times what the whole read costs.
void PrepareMemory()
{
    (void)SjisToQString(Sjis("データベース"));
    // Large blocks come from the heap, which keeps what is freed.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * kWarmHeap));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kWarmHeap));
    void* block = malloc(kWarmHeap);
    if (!block)
        return;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + kWarmHeap) & ~(page - 1);
    for (uintptr_t step = first; step < end && !RequestWaiting(); step += kWarmStep)
        for (uintptr_t at = step; at < std::min(step + kWarmStep, end); at += page)
            *reinterpret_cast<volatile char*>(at) = 0;
    free(block);
}

void SendTable(TDAOTableReader& table)
{
    std::string out;
    AppendTableFrames(table, out, WriteAll);
    WriteAll(out);
}

class TReaderSession {
public:
    void Serve(const TDAOFrame& request);

private:
    void OpenSource(TDAOFrameReader& request);
    void OpenTable(TDAOFrameReader& request);
    static void OpenParadox(TDAOFrameReader& request);

    std::unique_ptr<TDAOSource> m_source;
};

void TReaderSession::Serve(const TDAOFrame& request)
{
    TDAOFrameReader reader(request.Payload);
    try {
        switch (request.Kind) {
        case TDAOFrameKind::OpenSource:
            OpenSource(reader);
            break;
        case TDAOFrameKind::OpenTable:
            OpenTable(reader);
            break;
        case TDAOFrameKind::OpenParadox:
            OpenParadox(reader);
            break;
        default:
            _exit(2);
        }
    } catch (const EDAOFrameError&) {
        _exit(2);
    } catch (const Exception& e) {
        Reply(TDAOFrameKind::Error, TDAOFrameWriter().Text(e.Message()));
    } catch (const std::exception&) {
        // The memory limit reached: the program sees the process end.
        _exit(3);
    }
}

void TReaderSession::OpenSource(TDAOFrameReader& request)
{
    const auto kind = static_cast<TDAOSourceKind>(request.U8());
    const AnsiString path = request.Text();
    request.CheckEnd();
    int version = 0;
    m_source = kind == TDAOSourceKind::Access ? OpenAccessDatabase(path)
               : kind == TDAOSourceKind::Excel ? OpenExcelWorkbook(path, version)
                                               : nullptr;
    if (!m_source) {
        Reply(TDAOFrameKind::Refused);
        return;
    }
    Reply(TDAOFrameKind::Opened, TDAOFrameWriter().I32(version).TableDefs(m_source->TableDefs()));
}

void TReaderSession::OpenTable(TDAOFrameReader& request)
{
    const AnsiString name = request.Text();
    request.CheckEnd();
    if (!m_source)
        _exit(2);
    SendTable(*m_source->OpenTable(name));
}

void TReaderSession::OpenParadox(TDAOFrameReader& request)
{
    const QString path = QString::fromStdString(request.Text());
    const QString blobPath = QString::fromStdString(request.Text());
    const AnsiString name = request.Text();
    request.CheckEnd();
    TParadoxTable table(path, blobPath, name);
    SendTable(table);
}

} // namespace

int main()
{
    LimitProcess();
    PrepareMemory();
    PrepareAccessReader();
    SetDAOReadProgressHandler(ReportProgress);
    TReaderSession session;
    TDAOFrameStream requests;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        requests.Append(std::string_view(buffer, static_cast<size_t>(n)));
        try {
            while (std::optional<TDAOFrame> request = requests.Next())
                session.Serve(*request);
        } catch (const EDAOFrameError&) {
            return 2;
        }
    }
}
