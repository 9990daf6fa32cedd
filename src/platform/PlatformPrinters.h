#pragma once
// The printers the system offers, as the lower subsystems need them before the printing
// subsystem's own printer control exists. The printer library (platform/printers, the only
// one linking Qt PrintSupport) installs the system's printers; until then there are none.
// Tests may install another implementation.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct TPrinterDeviceCaps {
    int ResolutionX = 0;  // dots per inch
    int ResolutionY = 0;
    // Printing offset in device pixels (physical margin); absent when the device cannot tell.
    std::optional<int> OffsetX;
    std::optional<int> OffsetY;
};

class I_PlatformPrinters {
public:
    virtual ~I_PlatformPrinters() = default;
    virtual QStringList PrinterNames() = 0;
    // The current printer: the one selected, else the system default, else the first.
    virtual QString CurrentPrinterName() = 0;
    virtual void SelectPrinter(const QString& name) = 0;
    virtual std::optional<TPrinterDeviceCaps> CurrentPrinterCaps() = 0;
};

I_PlatformPrinters& PlatformPrinters();
// Replaces the process-wide implementation (nullptr: back to no printers).
void SetPlatformPrinters(std::unique_ptr<I_PlatformPrinters> printers);
