#pragma once
// A print job over one of Qt's paged devices (a printer, a PDF writer): the painter begun on
// it, pages started with the device's own page break.

#include "platform/PlatformPrinters.h"

#include <QFile>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTemporaryFile>
#include <functional>
#include <memory>

class TPagedDevicePrintJob : public I_PrintJob {
public:
    // Begins the painter on device; Started() tells whether the device took it. abort tells
    // the device to drop what it holds, while the painter is still active.
    TPagedDevicePrintJob(std::unique_ptr<QPagedPaintDevice> device, int resolution,
                         std::function<void(QPagedPaintDevice&)> abort);
    ~TPagedDevicePrintJob() override;

    // Hands on the whole file a finished job wrote; false when it could not. May raise
    // EWriteError naming why.
    using TDelivery = std::function<bool(QFile& written)>;
    // The device writes into spool; only a job that finishes well hands the file on, so
    // nothing of a dropped or failed job reaches its printer or file.
    void DeliverTo(std::unique_ptr<QTemporaryFile> spool, TDelivery deliver);
    // The delivery into a file: target is replaced in one step, or left as it was.
    static TDelivery CopyTo(const QString& target);
    bool Started() const { return m_painter.isActive(); }
    QPainter& Painter() override { return m_painter; }
    int Resolution() const override { return m_resolution; }
    bool NewPage() override { return m_device->newPage(); }
    bool Finish() override;
    AnsiString FailureReason() const override { return m_failure; }
    void Abort() override;

private:
    std::unique_ptr<QPagedPaintDevice> m_device;
    int m_resolution;
    std::function<void(QPagedPaintDevice&)> m_abort;
    QPainter m_painter;
    std::unique_ptr<QTemporaryFile> m_spool;
    TDelivery m_deliver;
    bool m_done = false;
    AnsiString m_failure;
};
