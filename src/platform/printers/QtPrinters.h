#pragma once
// The printers of the system as Qt PrintSupport (CUPS) offers them.

#include "platform/PlatformPrinters.h"

class TQtPrinters : public I_PlatformPrinters {
public:
    QStringList PrinterNames() override;
    QString CurrentPrinterName() override;
    void SelectPrinter(const QString& name) override { m_selected = name; }
    std::optional<TPrinterDeviceCaps> CurrentPrinterCaps() override;

private:
    QString m_selected;
};
