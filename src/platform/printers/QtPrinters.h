#pragma once
// The system's printers: CUPS queues through Qt PrintSupport, with libcups for the queue list
// and paper sources.

#include "platform/PlatformPrinters.h"

class TQtPrinters : public I_PrinterBackend {
public:
    std::vector<TPrinterEntry> Printers() override;
    std::optional<TDeviceSettings> DefaultSettings(const QString& printer) override;
    std::vector<TPrinterPaper> Papers(const QString& printer) override;
    std::optional<TCustomPaperRange> CustomPapers(const QString& printer) override;
    std::vector<TPrinterBin> Bins(const QString& printer) override;
    std::optional<TPrinterDeviceCaps> DeviceCaps(const QString& printer, const TDeviceSettings& settings) override;
    // Qt's page set-up dialog (paper and orientation); needs a QApplication.
    bool EditProperties(const QString& printer, TDeviceSettings& settings) override;
    std::unique_ptr<I_PrintJob> StartJob(const QString& printer, const TDeviceSettings& settings,
                                         const TPrintJobRequest& request) override;
};
