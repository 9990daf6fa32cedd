/*
 * Answers printer queries from a list held in memory and turns print jobs into PDFs held there
 * too. Each query looks its printer up by name again, so a change to Devices shows in the next
 * answer. StartJob lays out a PDF writer from the settings and the device figures and hands it to
 * a job object, which counts the pages and on Finish puts the PDF into Jobs. Jobs write to the
 * back end's log through a reference, so the back end must outlive them.
 */
#include "support/FakePrinterBackend.h"

#include "platform/PagedDevicePrintJob.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <algorithm>

namespace {

class TFakePrintJob : public TPagedDevicePrintJob {
public:
    // The callback captures the parameter, not m_backend, because the base is constructed before
    // the members. The captured reference names the back end itself and stays good after the
    // constructor returns.
    TFakePrintJob(TFakePrinterBackend& backend, std::unique_ptr<QPdfWriter> writer, int dpi,
                  const TPrintJobRequest& request, QBuffer* buffer)
        : TPagedDevicePrintJob(std::move(writer), dpi, [&backend](QPagedPaintDevice&) { backend.JobLog += "A"; }),
          m_backend(backend), m_request(request), m_buffer(buffer)
    {
        // Logged on construction, so a job that StartJob then gives up because it did not start
        // has still left its B.
        m_backend.JobLog += "B";
    }
    bool NewPage() override
    {
        m_backend.JobLog += "P";
        ++m_pages;
        return TPagedDevicePrintJob::NewPage();
    }
    bool Finish() override
    {
        // The base finishes first: a PDF is complete only once painting on it has ended, and its
        // bytes are copied just below.
        const bool sent = TPagedDevicePrintJob::Finish();
        m_backend.JobLog += "E";
        TFakePrintedJob job{m_request, m_buffer->data(), m_pages};
        if (!m_request.OutputFile.isEmpty()) {
            QFile file(m_request.OutputFile);
            if (file.open(QIODevice::WriteOnly))
                file.write(job.Pdf);
        }
        // The job is moved from here, so the output file has to be written before this.
        m_backend.Jobs.push_back(std::move(job));
        return sent;
    }

private:
    TFakePrinterBackend& m_backend;
    TPrintJobRequest m_request;
    // The writer's child, so that it outlives the writer's last output.
    QBuffer* m_buffer;
    // The first page needs no NewPage call, so two calls make three pages.
    int m_pages = 1;
};

} // namespace

TFakePrinter FakePrinter(const QString& name, const QString& driver)
{
    TFakePrinter p;
    p.Entry = {name, driver, QStringLiteral("2F"), name + QStringLiteral(" on the second floor"), false};
    // Sizes are in tenths of a millimetre: 2100 by 2970 is A4. The defaults below repeat the
    // number, size and key of the first paper and the number and keyword of the first bin, so they
    // change together.
    p.Papers = {{9, 2100, 2970, QStringLiteral("A4"), QStringLiteral("A4")},
                {13, 1820, 2570, QStringLiteral("B5 (JIS)"), QStringLiteral("B5")},
                {256, 1000, 1480, QStringLiteral("Postcard"), QStringLiteral("Postcard")}};
    p.Bins = {{7, QStringLiteral("自動"), QStringLiteral("auto")}, {4, QStringLiteral("手差し"), QStringLiteral("manual")}};
    TDeviceSettings& d = p.Defaults;
    d.Fields = DeviceField::Orientation | DeviceField::PaperSize | DeviceField::PaperLength |
               DeviceField::PaperWidth | DeviceField::Copies | DeviceField::DefaultSource |
               DeviceField::PrintQuality | DeviceField::YResolution | DeviceField::Collate;
    d.PaperSize = 9;
    d.PaperLength = 2970;
    d.PaperWidth = 2100;
    d.PaperKey = QStringLiteral("A4");
    d.DefaultSource = 7;
    d.SourceKeyword = QStringLiteral("auto");
    d.PrintQuality = 600;
    d.YResolution = 600;
    p.Caps = {600, 600, 50, 60, 4760, 6894};
    return p;
}

std::vector<TPrinterEntry> TFakePrinterBackend::Printers()
{
    ++PrintersCalls;
    std::vector<TPrinterEntry> entries;
    for (const TFakePrinter& p : Devices)
        entries.push_back(p.Entry);
    return entries;
}

TFakePrinter* TFakePrinterBackend::Find(const QString& name)
{
    // The pointer leads into Devices and is good until that vector changes. Of two printers with
    // one name the first is found.
    const auto at = std::find_if(Devices.begin(), Devices.end(), [&](const TFakePrinter& p) { return p.Entry.Name == name; });
    return at == Devices.end() ? nullptr : &*at;
}

void TFakePrinterBackend::Remove(const QString& name)
{
    std::erase_if(Devices, [&](const TFakePrinter& p) { return p.Entry.Name == name; });
}

std::optional<TDeviceSettings> TFakePrinterBackend::DefaultSettings(const QString& printer)
{
    const TFakePrinter* p = Find(printer);
    // An unknown printer and one that does not open give the same empty answer.
    if (!p || !p->Opens)
        return std::nullopt;
    TDeviceSettings settings = p->Defaults;
    // Taken from Entry on each call, so a printer renamed by a test needs no change to its
    // Defaults.
    settings.DeviceName = p->Entry.Name;
    settings.DriverName = p->Entry.Driver;
    return settings;
}

std::optional<TCustomPaperRange> TFakePrinterBackend::CustomPapers(const QString& printer)
{
    const TFakePrinter* p = Find(printer);
    return p ? p->CustomPapers : std::nullopt;
}

std::vector<TPrinterPaper> TFakePrinterBackend::Papers(const QString& printer)
{
    const TFakePrinter* p = Find(printer);
    // Opens is not asked here, nor for bins and custom sizes: a printer that cannot be opened
    // still lists them.
    return p ? p->Papers : std::vector<TPrinterPaper>{};
}

std::vector<TPrinterBin> TFakePrinterBackend::Bins(const QString& printer)
{
    const TFakePrinter* p = Find(printer);
    return p ? p->Bins : std::vector<TPrinterBin>{};
}

std::optional<TPrinterDeviceCaps> TFakePrinterBackend::DeviceCaps(const QString& printer, const TDeviceSettings& settings)
{
    // Counted before the lookup, so failed queries count, and so does the one StartJob makes.
    ++DeviceCapsCalls;
    const TFakePrinter* p = Find(printer);
    if (!p || !p->Opens)
        return std::nullopt;
    TPrinterDeviceCaps caps = p->Caps;
    // A positive quality is taken as dots per inch: 300 with no vertical value gives 300 by 300.
    // Zero or a negative value leaves the printer's own resolution.
    if (settings.PrintQuality > 0) {
        caps.ResolutionX = settings.PrintQuality;
        caps.ResolutionY = settings.YResolution > 0 ? settings.YResolution : settings.PrintQuality;
    }
    if (settings.Orientation == TPaperOrientation::Landscape) {
        // Offsets of 50 by 60 become 60 by 50 on a landscape page, and the printable size turns
        // likewise.
        std::swap(caps.OffsetX, caps.OffsetY);
        std::swap(caps.PrintableWidth, caps.PrintableHeight);
    }
    return caps;
}

bool TFakePrinterBackend::EditProperties(const QString& printer, TDeviceSettings& settings)
{
    return Find(printer) && PropertiesDialog && PropertiesDialog(settings);
}

std::unique_ptr<I_PrintJob> TFakePrinterBackend::StartJob(const QString& printer, const TDeviceSettings& settings,
                                                          const TPrintJobRequest& request)
{
    const std::optional<TPrinterDeviceCaps> caps = DeviceCaps(printer, settings);
    if (!TakesJobs || !caps)
        return nullptr;
    auto* buffer = new QBuffer;
    buffer->open(QIODevice::WriteOnly);
    auto writer = std::make_unique<QPdfWriter>(buffer);
    // The writer does not own the device it is given. As its child the buffer is deleted with it,
    // after the writer's own destructor has run.
    buffer->setParent(writer.get());
    writer->setTitle(request.Title);
    writer->setResolution(caps->ResolutionX);
    QSizeF size(settings.PaperWidth / 10.0, settings.PaperLength / 10.0);
    if (settings.Orientation == TPaperOrientation::Landscape)
        size.transpose();
    // At 600 dpi a dot is about 0.042 mm, so offsets of 50 and 60 dots become margins of about
    // 2.12 and 2.54 mm.
    const double mmPerDot = 25.4 / caps->ResolutionX;
    const QMarginsF margins(caps->OffsetX.value_or(0) * mmPerDot, caps->OffsetY.value_or(0) * mmPerDot, 0, 0);
    // The size has already been turned for landscape, so the layout stays Portrait; Landscape here
    // would turn it a second time.
    writer->setPageLayout(QPageLayout(QPageSize(size, QPageSize::Millimeter), QPageLayout::Portrait, margins,
                                      QPageLayout::Millimeter, QMarginsF()));
    auto job = std::make_unique<TFakePrintJob>(*this, std::move(writer), caps->ResolutionX, request, buffer);
    if (!job->Started())
        return nullptr;
    return job;
}

TFakePrinterBackend& InstallFakePrinters(std::vector<TFakePrinter> printers)
{
    auto backend = std::make_unique<TFakePrinterBackend>(std::move(printers));
    // Taken before the move, which leaves the local pointer empty. The reference lasts as long as
    // the installed back end does.
    TFakePrinterBackend& ref = *backend;
    SetPrinterBackend(std::move(backend));
    return ref;
}
