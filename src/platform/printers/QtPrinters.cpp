/*
 * Answers the program's questions about printers and starts its jobs, treating the built-in PDF
 * printer apart from the CUPS queues. DefaultSettings fills settings from Qt and CUPS; DeviceCaps,
 * EditProperties and StartJob each build a fresh QPrinter from such settings through MakePrinter,
 * so the backend keeps no printer between calls. A job is drawn into a temporary file, which a
 * delivery step prepared by StartJob then copies to the output file or submits to the queue.
 */
#include "platform/printers/QtPrinters.h"

#include "platform/printers/BuiltInPdfPrinter.h"
#include "platform/printers/CupsDestinations.h"
#include "platform/PagedDevicePrintJob.h"
#include "platform/printers/PrinterSetup.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Duplex and DefaultSource are not among these because DefaultSettings adds them only for a queue
// that offers them.
constexpr uint32_t AlwaysKnownFields = DeviceField::Orientation | DeviceField::PaperSize |
                                       DeviceField::PaperLength | DeviceField::PaperWidth |
                                       DeviceField::Copies | DeviceField::Collate |
                                       DeviceField::PrintQuality | DeviceField::YResolution;

void SetPaper(TDeviceSettings& settings, const TPrinterPaper& paper)
{
    settings.PaperSize = paper.Id;
    settings.PaperWidth = paper.Width;
    settings.PaperLength = paper.Length;
    settings.PaperKey = paper.Key;
}

// The printer's own paper of a size, so that its id is the one the printer's list gives.
TPrinterPaper ListedPaperOf(const QPageSize& size, const QList<QPageSize>& supported)
{
    const std::vector<TPrinterPaper> papers = PapersOf(supported);
    for (size_t i = 0; i < papers.size(); ++i)
        if (supported[static_cast<qsizetype>(i)].key() == size.key())
            return papers[i];
    // A size the printer does not list still gets its dimensions and key, with the id PaperOf
    // makes.
    return PaperOf(size);
}

// The queue's paper sources and resolution; the default resolution is the one the queue
// names, which QPrinter's high resolution (always 1200 on CUPS) is not.
void SetQueueDefaults(TDeviceSettings& settings, const QString& printer)
{
    const TCupsQueueInfo queue = CupsQueueInfo(printer);
    // The horizontal value must be set first, as the vertical one falls back on it: a queue that
    // tells only 1200 for X gets 1200 for both, and one that tells nothing gets 600.
    settings.PrintQuality = static_cast<int16_t>(queue.DefaultResolutionX > 0 ? queue.DefaultResolutionX : 600);
    settings.YResolution = static_cast<int16_t>(queue.DefaultResolutionY > 0 ? queue.DefaultResolutionY : settings.PrintQuality);
    if (queue.Bins.empty())
        return;
    // The field is set even if no bin matches the default; SourceKeyword then stays empty and
    // CupsOptionsOf names no source.
    settings.Fields |= DeviceField::DefaultSource;
    for (const TPrinterBin& bin : queue.Bins)
        if (bin.Keyword == queue.DefaultSource) {
            settings.DefaultSource = bin.Id;
            settings.SourceKeyword = bin.Keyword;
        }
}

TDuplexMode DuplexModeOf(QPrinter::DuplexMode mode)
{
    switch (mode) {
    case QPrinter::DuplexLongSide:
        return TDuplexMode::LongEdge;
    case QPrinter::DuplexShortSide:
        return TDuplexMode::ShortEdge;
    default:
        return TDuplexMode::Simplex;
    }
}

} // namespace

std::vector<TPrinterEntry> TQtPrinters::Printers()
{
    std::vector<TPrinterEntry> entries = CupsPrinterEntries();
    entries.push_back(BuiltInPdfPrinterEntry());
    return entries;
}

std::optional<TDeviceSettings> TQtPrinters::DefaultSettings(const QString& printer)
{
    if (IsBuiltInPdfPrinter(printer))
        return BuiltInPdfDefaults();
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return std::nullopt;
    TDeviceSettings settings;
    settings.DeviceName = printer;
    settings.DriverName = info.makeAndModel();
    settings.Fields = AlwaysKnownFields;
    // Without a valid default size the paper fields keep their initial values.
    if (info.defaultPageSize().isValid())
        SetPaper(settings, ListedPaperOf(info.defaultPageSize(), info.supportedPageSizes()));
    // A single mode leaves nothing to choose; without the field, ApplyDeviceSettings does not
    // touch the printer's duplex mode.
    if (info.supportedDuplexModes().size() > 1) {
        settings.Fields |= DeviceField::Duplex;
        settings.Duplex = DuplexModeOf(info.defaultDuplexMode());
    }
    SetQueueDefaults(settings, printer);
    return settings;
}

std::vector<TPrinterPaper> TQtPrinters::Papers(const QString& printer)
{
    return PapersOf(PageSizesOf(printer));
}

std::optional<TCustomPaperRange> TQtPrinters::CustomPapers(const QString& printer)
{
    if (IsBuiltInPdfPrinter(printer))
        return std::nullopt;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull() || !info.supportsCustomPageSizes())
        return std::nullopt;
    const TPrinterPaper smallest = PaperOf(info.minimumPhysicalPageSize());
    const TPrinterPaper largest = PaperOf(info.maximumPhysicalPageSize());
    return TCustomPaperRange{smallest.Width, smallest.Length, largest.Width, largest.Length};
}

std::vector<TPrinterBin> TQtPrinters::Bins(const QString& printer)
{
    if (IsBuiltInPdfPrinter(printer))
        return {};
    return CupsQueueInfo(printer).Bins;
}

std::optional<TPrinterDeviceCaps> TQtPrinters::DeviceCaps(const QString& printer, const TDeviceSettings& settings)
{
    const std::unique_ptr<QPrinter> device = MakePrinter(printer, settings);
    if (!device)
        return std::nullopt;
    const int dpi = device->resolution();
    if (dpi <= 0)
        return std::nullopt;
    // The rectangle is counted in dots from the page corner: a left margin of a quarter inch at
    // 600 dpi gives an OffsetX of 150. The built-in printer is set up without margins, so its
    // offsets are 0.
    const QRect paint = device->pageLayout().paintRectPixels(dpi);
    TPrinterDeviceCaps caps;
    // One value serves both, because ApplyDeviceSettings passes on PrintQuality alone and QPrinter
    // has a single resolution.
    caps.ResolutionX = caps.ResolutionY = dpi;
    caps.OffsetX = paint.left();
    caps.OffsetY = paint.top();
    caps.PrintableWidth = paint.width();
    caps.PrintableHeight = paint.height();
    return caps;
}

bool TQtPrinters::EditProperties(const QString& printer, TDeviceSettings& settings)
{
    // The dialog is a widget, which a QCoreApplication or QGuiApplication cannot carry.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const std::unique_ptr<QPrinter> device = MakePrinter(printer, settings);
    if (!device)
        return false;
    QPageSetupDialog dialog(device.get(), QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog works on the temporary printer, so a cancelled one leaves settings untouched;
    // after acceptance only paper and orientation are copied back.
    const QPageLayout layout = device->pageLayout();
    SetPaper(settings, ListedPaperOf(layout.pageSize(), PageSizesOf(printer)));
    settings.Orientation = layout.orientation() == QPageLayout::Landscape ? TPaperOrientation::Landscape
                                                                         : TPaperOrientation::Portrait;
    return true;
}

std::unique_ptr<I_PrintJob> TQtPrinters::StartJob(const QString& printer, const TDeviceSettings& settings,
                                                  const TPrintJobRequest& request)
{
    // Copies and collation come from the request and go into a copy, so the caller's settings stay
    // as they are.
    TDeviceSettings jobSettings = settings;
    jobSettings.Copies = static_cast<int16_t>(std::max(1, request.Copies));
    jobSettings.Collate = request.Collate;
    std::unique_ptr<QPrinter> device = MakePrinter(printer, jobSettings);
    if (!device)
        return nullptr;
    device->setDocName(request.Title);
    const bool toFile = IsBuiltInPdfPrinter(printer);
    if (toFile && request.OutputFile.isEmpty())
        return nullptr;
    // A queue's job too is written into a spool first and handed to the queue only when it
    // ends well: a cancelled job never reaches the printer.
    auto spool = std::make_unique<QTemporaryFile>();
    // The temporary file gets its name only on opening, and the name is needed below.
    if (!spool->open())
        return nullptr;
    // Built while device is still here, since it moves into the job below; the lambda holds copies
    // of what it needs because the job runs it later.
    TPagedDevicePrintJob::TDelivery deliver =
        toFile ? TPagedDevicePrintJob::CopyTo(request.OutputFile)
               : [printer, title = request.Title, options = QueueJobOptions(*device)](QFile& written) {
                     return SubmitToQueue(printer, written.fileName(), title, options);
                 };
    device->setOutputFileName(spool->fileName());
    // Read ahead of the next call, which moves device away.
    const int dpi = device->resolution();
    auto job = std::make_unique<TPagedDevicePrintJob>(std::move(device), dpi, nullptr);
    if (!job->Started())
        return nullptr;
    // The spool goes to the job together with the delivery that reads it, so the file outlives
    // this method.
    job->DeliverTo(std::move(spool), std::move(deliver));
    return job;
}
