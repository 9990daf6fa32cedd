#include "platform/printers/QtPrinters.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

QStringList TQtPrinters::PrinterNames()
{
    return QPrinterInfo::availablePrinterNames();
}

QString TQtPrinters::CurrentPrinterName()
{
    const QStringList names = PrinterNames();
    if (names.isEmpty())
        return {};
    if (!m_selected.isEmpty() && names.contains(m_selected))
        return m_selected;
    // CUPS often names no default printer; the first one stands in then.
    const QString def = QPrinterInfo::defaultPrinterName();
    return def.isEmpty() ? names.first() : def;
}

std::optional<TPrinterDeviceCaps> TQtPrinters::CurrentPrinterCaps()
{
    const QString name = CurrentPrinterName();
    if (name.isEmpty())
        return std::nullopt;
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    TPrinterDeviceCaps caps;
    caps.ResolutionX = printer.logicalDpiX();
    caps.ResolutionY = printer.logicalDpiY();
    if (caps.ResolutionX <= 0 || caps.ResolutionY <= 0)
        return std::nullopt;
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    caps.OffsetX = paint.left();
    caps.OffsetY = paint.top();
    return caps;
}
