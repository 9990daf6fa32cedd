#pragma once
// A print job over one of Qt's paged devices (a printer, a PDF writer): the painter begun on
// it, pages started with the device's own page break.

#include "platform/PlatformPrinters.h"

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

    // The device writes into spool; a job that finishes well replaces target with it in one
    // step, so a dropped or failed job leaves target as it was.
    void DeliverTo(std::unique_ptr<QTemporaryFile> spool, const QString& target);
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
    std::unique_ptr<QTemporaryFile> m_spool;
    QString m_target;
    bool m_done = false;
};
