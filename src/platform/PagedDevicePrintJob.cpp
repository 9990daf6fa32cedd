#include "platform/PagedDevicePrintJob.h"

#include "platform/Exceptions.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <algorithm>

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

// The delivered file replaces an older one only when all of it reached the disk.
bool CopyInto(QFile& from, const QString& target)
{
    TCheckedSaveFile to(target);
    if (!to.open(QIODevice::WriteOnly))
        return false;
    while (!from.atEnd()) {
        const QByteArray block = from.read(CopyBlock);
        if (block.isEmpty() || to.write(block) != block.size())
            return false;
    }
    try {
        to.CommitChecked();
        return true;
    } catch (const Exception&) {
        return false;
    }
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
    const bool ended = m_painter.isActive() && m_painter.end();
    if (!m_spool)
        return ended;
    // A fresh handle: the device wrote through a file of its own.
    QFile written(m_spool->fileName());
    const bool delivered =
        ended && written.open(QIODevice::ReadOnly) && IsWholePdf(written) && m_deliver && m_deliver(written);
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
