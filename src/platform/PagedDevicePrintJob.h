#pragma once
// A print job over one of Qt's paged devices (a printer, a PDF writer): the painter begun on
// it, pages started with the device's own page break.

#include "platform/PlatformPrinters.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <functional>
#include <memory>

class TPagedDevicePrintJob : public I_PrintJob {
public:
    // Begins the painter on device; Started() tells whether the device took it. abort tells
    // the device to drop what it holds, while the painter is still active.
    TPagedDevicePrintJob(std::unique_ptr<QPagedPaintDevice> device, int resolution,
                         std::function<void(QPagedPaintDevice&)> abort);
    ~TPagedDevicePrintJob() override;

    // A file the device writes, removed when the job is dropped.
    void RemoveOnAbort(const QString& path) { m_outputFile = path; }
    bool Started() const { return m_painter.isActive(); }
    QPainter& Painter() override { return m_painter; }
    int Resolution() const override { return m_resolution; }
    bool NewPage() override { return m_device->newPage(); }
    bool Finish() override;
    void Abort() override;

private:
    std::unique_ptr<QPagedPaintDevice> m_device;
    int m_resolution;
    std::function<void(QPagedPaintDevice&)> m_abort;
    QPainter m_painter;
    QString m_outputFile;
    bool m_done = false;
};
