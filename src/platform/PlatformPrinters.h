#pragma once
// The printers of the system, behind a back end: CUPS through Qt PrintSupport and libcups in
// the printer library (platform/printers, the only one linking PrintSupport), a fake in tests.
// Until the printer library installs its back end there are no printers.
//
// The process's printer (PlatformPrinter) is what jobs print on and what the lower subsystems
// ask for resolution and printing offset; the printing subsystem's printer control chooses it.

#include "platform/AnsiString.h"
#include "platform/DeviceSettings.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct TPrinterEntry {
    QString Name;
    // Make and model.
    QString Driver;
    QString Location;
    QString Description;
    // The one the system names as its default (lpoptions, LPDEST, the server's default).
    bool IsDefault = false;
    // Each job goes into a file the user names (the built-in PDF printer), not to a device.
    bool WritesFile = false;

    friend bool operator==(const TPrinterEntry&, const TPrinterEntry&) = default;
};

struct TPrinterPaper {
    // Windows paper id; 256 and above for sizes Windows has no id for.
    uint16_t Id = 0;
    // Tenths of a millimetre.
    int32_t Width = 0;
    int32_t Length = 0;
    QString Name;
    // The system's name of the size.
    QString Key;
};

// The smallest and largest paper a printer takes in any size (CUPS: a custom page size), in
// tenths of a millimetre.
struct TCustomPaperRange {
    int32_t MinWidth = 0;
    int32_t MinLength = 0;
    int32_t MaxWidth = 0;
    int32_t MaxLength = 0;

    bool Holds(int32_t width, int32_t length) const
    {
        return width >= MinWidth && width <= MaxWidth && length >= MinLength && length <= MaxLength;
    }
};

// A paper of the user's own size (tenths of a millimetre) as CUPS and the page sizes name it:
// "Custom.100x148mm".
QString OwnPaperSizeKey(int32_t width, int32_t length);
bool IsOwnPaperSizeKey(const QString& key);

struct TPrinterBin {
    // Windows bin id; 256 and above for sources Windows has no id for.
    uint16_t Id = 0;
    QString Name;
    // CUPS media-source keyword.
    QString Keyword;
};

struct TPrinterDeviceCaps {
    int ResolutionX = 0; // dots per inch
    int ResolutionY = 0;
    // Printing offset in device pixels (physical margin); absent when the device cannot tell.
    std::optional<int> OffsetX;
    std::optional<int> OffsetY;
    // The printable part of the page in device pixels.
    int PrintableWidth = 0;
    int PrintableHeight = 0;

    friend bool operator==(const TPrinterDeviceCaps&, const TPrinterDeviceCaps&) = default;
};

class QPainter;

// What a job asks of the printer beyond its settings.
struct TPrintJobRequest {
    // The spooler's document name.
    QString Title;
    int Copies = 1;
    bool Collate = false;
    // Where a printer that writes files puts the job.
    QString OutputFile;
};

// A print job on one printer, its pages drawn one at a time and sent when the job finishes.
class I_PrintJob {
public:
    virtual ~I_PrintJob() = default;
    // Draws in device pixels at Resolution(), (0, 0) at the printable area's corner.
    virtual QPainter& Painter() = 0;
    virtual int Resolution() const = 0;
    // False when the device could not start another page.
    virtual bool NewPage() = 0;
    // Sends the job; false when it could not be sent.
    virtual bool Finish() = 0;
    // After a Finish that failed: why, in the system's words (a full disk, say); empty when
    // the device gave no reason.
    virtual AnsiString FailureReason() const = 0;
    // Drops the job: nothing of it reaches the printer.
    virtual void Abort() = 0;
};

class I_PrinterBackend {
public:
    virtual ~I_PrinterBackend() = default;
    virtual std::vector<TPrinterEntry> Printers() = 0;
    // The driver's default settings; none when the printer cannot be opened.
    virtual std::optional<TDeviceSettings> DefaultSettings(const QString& printer) = 0;
    virtual std::vector<TPrinterPaper> Papers(const QString& printer) = 0;
    // None when the printer takes only the papers it lists.
    virtual std::optional<TCustomPaperRange> CustomPapers(const QString&) { return std::nullopt; }
    virtual std::vector<TPrinterBin> Bins(const QString& printer) = 0;
    // Resolution, printing offset and printable area of the printer set up with settings.
    virtual std::optional<TPrinterDeviceCaps> DeviceCaps(const QString& printer, const TDeviceSettings& settings) = 0;
    // The printer's own settings dialog over settings; false (settings unchanged) unless
    // the user accepts it.
    virtual bool EditProperties(const QString& printer, TDeviceSettings& settings) = 0;
    // A job on the printer set up with settings, its painter begun; none when the printer
    // cannot take one.
    virtual std::unique_ptr<I_PrintJob> StartJob(const QString& printer, const TDeviceSettings& settings,
                                                 const TPrintJobRequest& request) = 0;
};

I_PrinterBackend& PrinterBackend();
// Replaces the process-wide back end (nullptr: back to no printers) and forgets the
// process's printer.
void SetPrinterBackend(std::unique_ptr<I_PrinterBackend> backend);

// The index of the default printer: the one the system names, else the first, since CUPS
// often names none and printing must work all the same; -1 without printers.
int DefaultPrinterIndex(const std::vector<TPrinterEntry>& printers);

// The process's printer. Until one is chosen it is the default printer with its driver's
// settings. What each printer's device tells under given settings is kept until the system's
// printers change, so drawing code may ask on every paint and switching designs between
// printers asks no device again.
class TPlatformPrinter {
public:
    // Empty without printers.
    QString Name();
    const TDeviceSettings& Settings();
    void SetPrinter(const QString& name, const TDeviceSettings& settings);
    TPaperOrientation Orientation();
    void SetOrientation(TPaperOrientation orientation);
    // Whether its jobs go into files (false without printers).
    bool WritesFile();
    // Whether it makes the copies a job asks for: a printer writing files writes each page
    // it is given once, so the job itself has to give it every copy.
    bool MakesCopies() { return !WritesFile(); }
    // None without printers or when the device cannot tell.
    std::optional<TPrinterDeviceCaps> Caps();

    // The system's printers changed: ask the devices again.
    void InvalidateCaps() { m_knownCaps.clear(); }
    // Back to the default printer, chosen again on next use.
    void Reset();

private:
    struct TKnownCaps {
        QString Printer;
        TDeviceSettings Settings;
        std::optional<TPrinterDeviceCaps> Caps;
    };

    void Resolve();

    bool m_resolved = false;
    QString m_name;
    TDeviceSettings m_settings;
    // The printers and settings of the open designs, a few at most.
    std::vector<TKnownCaps> m_knownCaps;
};

TPlatformPrinter& PlatformPrinter();
