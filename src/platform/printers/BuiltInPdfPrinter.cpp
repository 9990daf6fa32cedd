/*
 * Describes a printer that exists without any queue: callers ask IsBuiltInPdfPrinter first and, on
 * a match, take page sizes and default settings from here instead of from CUPS.
 */
#include "platform/printers/BuiltInPdfPrinter.h"

#include "platform/printers/PrinterSetup.h"

namespace {

constexpr int16_t PdfResolution = 600;

} // namespace

QString BuiltInPdfPrinterName()
{
    return QStringLiteral("PDF ファイル");
}

bool IsBuiltInPdfPrinter(const QString& printer)
{
    return printer == BuiltInPdfPrinterName();
}

TPrinterEntry BuiltInPdfPrinterEntry()
{
    TPrinterEntry entry{BuiltInPdfPrinterName(), QStringLiteral("PDF"), QString(), QStringLiteral("PDF ファイルに出力します")};
    entry.WritesFile = true;
    return entry;
}

QList<QPageSize> BuiltInPdfPageSizes()
{
    QList<QPageSize> sizes;
    // Custom is left out because it names no fixed size that a paper could be made of.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id)
        if (id != QPageSize::Custom)
            sizes << QPageSize(static_cast<QPageSize::PageSizeId>(id));
    return sizes;
}

TDeviceSettings BuiltInPdfDefaults()
{
    TDeviceSettings settings;
    settings.DeviceName = BuiltInPdfPrinterName();
    settings.DriverName = BuiltInPdfPrinterEntry().Driver;
    settings.Fields = DeviceField::Orientation | DeviceField::PaperSize | DeviceField::PaperLength |
                      DeviceField::PaperWidth | DeviceField::Copies | DeviceField::Collate |
                      DeviceField::PrintQuality | DeviceField::YResolution;
    // PaperOf gives A4 as 2100 x 2970 tenths of a millimetre with Windows id 9; key, id and size
    // are all stored because PageSizeOf tries them in turn.
    const TPrinterPaper a4 = PaperOf(QPageSize(QPageSize::A4));
    settings.PaperSize = a4.Id;
    settings.PaperWidth = a4.Width;
    settings.PaperLength = a4.Length;
    settings.PaperKey = a4.Key;
    settings.PrintQuality = settings.YResolution = PdfResolution;
    return settings;
}
