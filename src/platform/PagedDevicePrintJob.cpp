#include "platform/PagedDevicePrintJob.h"

#include "platform/Exceptions.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 CopyBlock = 1 << 20;

// The PDF engine does not say when its file could not be written; a spool cut short by a full
// disk lacks the trailer.
bool IsWholePdf(QFile& file)
{
    constexpr qint64 TailBytes = 32;
    const bool whole = file.seek(std::max<qint64>(0, file.size() - TailBytes)) &&
                       file.read(TailBytes).trimmed().endsWith("%%EOF");
    return file.seek(0) && whole;
}

// Why the engine's spool was cut short. The engine keeps no error code, so the system is
// asked again by a write of our own where the engine's writes stopped.
AnsiString ShortSpoolReason(const QString& spool)
{
    const int fd = ::open(QFile::encodeName(spool).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return WriteFailureReason(errno);
    static const char probe[64 * 1024] = {};
    int error = 0;
    for (size_t done = 0; done < sizeof probe && error == 0;) {
        const ssize_t n = ::write(fd, probe + done, sizeof probe - done);
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += static_cast<size_t>(n);
    }
    ::close(fd);
    return WriteFailureReason(error);
}

// The delivered file replaces an older one only when all of it reached the disk; raises
// EWriteError with the system's reason when it did not.
bool CopyInto(QFile& from, const QString& target)
{
    TCheckedSaveFile to(target);
    errno = 0;
    if (!to.open(QIODevice::WriteOnly))
        throw EWriteError(WriteFailureReason(errno));
    while (!from.atEnd()) {
        const QByteArray block = from.read(CopyBlock);
        if (block.isEmpty())
            return false;
        if (to.write(block) != block.size())
            throw EWriteError(to.FailureReason());
    }
    to.CommitChecked();
    return true;
}

} // namespace

TPagedDevicePrintJob::TPagedDevicePrintJob(std::unique_ptr<QPagedPaintDevice> device, int resolution,
                                           std::function<void(QPagedPaintDevice&)> abort)
    : m_device(std::move(device)), m_resolution(resolution), m_abort(std::move(abort))
{
    m_painter.begin(m_device.get());
}

TPagedDevicePrintJob::~TPagedDevicePrintJob()
{
    if (!m_done)
        Abort();
}

void TPagedDevicePrintJob::DeliverTo(std::unique_ptr<QTemporaryFile> spool, TDelivery deliver)
{
    m_spool = std::move(spool);
    m_deliver = std::move(deliver);
}

TPagedDevicePrintJob::TDelivery TPagedDevicePrintJob::CopyTo(const QString& target)
{
    return [target](QFile& written) { return CopyInto(written, target); };
}

bool TPagedDevicePrintJob::Finish()
{
    m_done = true;
    m_failure.clear();
    const bool ended = m_painter.isActive() && m_painter.end();
    if (!m_spool)
        return ended;
    // A fresh handle: the device wrote through a file of its own.
    QFile written(m_spool->fileName());
    bool delivered = false;
    if (ended && written.open(QIODevice::ReadOnly)) {
        if (!IsWholePdf(written)) {
            m_failure = ShortSpoolReason(written.fileName());
        } else if (m_deliver) {
            try {
                delivered = m_deliver(written);
            } catch (const EWriteError& e) {
                m_failure = e.Message();
            }
        }
    }
    m_spool.reset();
    return delivered;
}

void TPagedDevicePrintJob::Abort()
{
    m_done = true;
    // Before the painter ends: ending it sends the job.
    if (m_abort)
        m_abort(*m_device);
    if (m_painter.isActive())
        m_painter.end();
    m_spool.reset();
}
