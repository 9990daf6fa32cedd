#include "platform/PagedDevicePrintJob.h"

#include <QFile>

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

bool TPagedDevicePrintJob::Finish()
{
    m_done = true;
    return m_painter.isActive() && m_painter.end();
}

void TPagedDevicePrintJob::Abort()
{
    m_done = true;
    // Before the painter ends: ending it sends the job.
    if (m_abort)
        m_abort(*m_device);
    if (m_painter.isActive())
        m_painter.end();
    if (!m_outputFile.isEmpty())
        QFile::remove(m_outputFile);
}
