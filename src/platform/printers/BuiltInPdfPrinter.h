#pragma once
// The printer that is always there: it writes the job into a PDF file, so printing works on a
// machine without any printer installed. It follows the system's queues in the list, so it
// is the default only where there is no queue.

#include "platform/PlatformPrinters.h"

#include <QList>
#include <QPageSize>

// A name no CUPS queue can have (queue names hold no spaces).
QString BuiltInPdfPrinterName();
bool IsBuiltInPdfPrinter(const QString& printer);

TPrinterEntry BuiltInPdfPrinterEntry();
// Every standard size.
QList<QPageSize> BuiltInPdfPageSizes();
// A4 portrait at 600 dpi, the whole page printable.
TDeviceSettings BuiltInPdfDefaults();
