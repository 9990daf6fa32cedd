#pragma once
// A printer back end of the tests' own making: printers with their papers, bins, driver
// defaults and device figures, which a test may change while the program runs (a printer
// removed, a driver replaced), and counters of what was asked.

#include "platform/PlatformPrinters.h"

#include <QByteArray>
#include <functional>
#include <string>

// A job the fake printers were sent: its PDF, written at the printer's resolution with the
// printing offset as the page's margins.
struct TFakePrintedJob {
    TPrintJobRequest Request;
    QByteArray Pdf;
    int Pages = 0;
};

struct TFakePrinter {
    TPrinterEntry Entry;
    std::vector<TPrinterPaper> Papers;
    std::vector<TPrinterBin> Bins;
    // Driver defaults; DeviceName and DriverName follow Entry.
    TDeviceSettings Defaults;
    // Figures of a portrait page; landscape swaps them.
    TPrinterDeviceCaps Caps;
    // False: the printer cannot be opened (no defaults, no figures).
    bool Opens = true;
    // The sizes of the user's it takes besides its papers; none by default.
    std::optional<TCustomPaperRange> CustomPapers;
};

// A4 (portrait default), B5 and a 100 x 148 mm postcard, bins "自動" (7) and "手差し" (4),
// 600 dpi, printing offset 50 x 60 pixels.
TFakePrinter FakePrinter(const QString& name, const QString& driver = QStringLiteral("Fake Laser 1000"));

class TFakePrinterBackend : public I_PrinterBackend {
public:
    explicit TFakePrinterBackend(std::vector<TFakePrinter> printers = {}) : Devices(std::move(printers)) {}

    std::vector<TPrinterEntry> Printers() override;
    std::optional<TDeviceSettings> DefaultSettings(const QString& printer) override;
    std::vector<TPrinterPaper> Papers(const QString& printer) override;
    std::optional<TCustomPaperRange> CustomPapers(const QString& printer) override;
    std::vector<TPrinterBin> Bins(const QString& printer) override;
    std::optional<TPrinterDeviceCaps> DeviceCaps(const QString& printer, const TDeviceSettings& settings) override;
    bool EditProperties(const QString& printer, TDeviceSettings& settings) override;
    // Jobs end up in Jobs (and in the request's output file); JobLog tells "B" for a job
    // begun, "P" for each page after the first, "E" for a job sent and "A" for one dropped.
    std::unique_ptr<I_PrintJob> StartJob(const QString& printer, const TDeviceSettings& settings,
                                         const TPrintJobRequest& request) override;

    TFakePrinter* Find(const QString& name);
    void Remove(const QString& name);

    std::vector<TFakePrinter> Devices;
    // Plays the printer's own dialog: changes the settings and answers OK or cancel.
    std::function<bool(TDeviceSettings&)> PropertiesDialog;
    int PrintersCalls = 0;
    int DeviceCapsCalls = 0;
    std::vector<TFakePrintedJob> Jobs;
    std::string JobLog;
    // False: every job fails to start.
    bool TakesJobs = true;
};

// Installs a fake back end with these printers as the process's printers and answers it,
// to change it later; SetPrinterBackend(nullptr) removes it.
TFakePrinterBackend& InstallFakePrinters(std::vector<TFakePrinter> printers);
