/*
 * Translates between stored device settings and Qt's printer classes. PapersOf turns page sizes
 * into papers with unique ids, and PageSizeOf goes the other way, from settings back to a page
 * size. MakePrinter builds the QPrinter, applies the settings to it and leaves the further CUPS
 * options as a property on its print engine; QueueJobOptions reads them back from there when a job
 * is made ready for a queue. Lengths in settings and papers are tenths of a millimetre.
 */
#include "platform/printers/PrinterSetup.h"

#include "platform/Rounding.h"
#include "platform/printers/BuiltInPdfPrinter.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <set>

namespace {

// CUPS options of a job: Qt's CUPS engine takes them as name/value pairs under this key.
const auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// DMPAPER_USER and up: ids of our own for sizes Windows has no id for.
constexpr uint16_t FirstCustomPaperId = 256;
constexpr uint16_t CustomPaperIds = 0x7E00;

// An FNV-1a hash of the key, which gives the same value in every run, as a stored id requires. The
// remainder is 0 to 32255, so the ids lie between 256 and 32511.
uint16_t CustomPaperId(const QString& key)
{
    uint32_t hash = 2166136261u;
    for (const char c : key.toUtf8()) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<uint16_t>(FirstCustomPaperId + hash % CustomPaperIds);
}

int32_t TenthsOfMillimetre(qreal millimetres)
{
    // A width of 215.9 mm becomes 2159.
    return static_cast<int32_t>(Round(static_cast<long double>(millimetres) * 10));
}

// A paper of the user's own size ("Custom.100x148mm"), which a queue with custom page sizes
// takes as it is.
bool IsOwnSize(const TDeviceSettings& settings)
{
    return IsOwnPaperSizeKey(settings.PaperKey) && settings.PaperWidth > 0 && settings.PaperLength > 0;
}

QStringList CupsOptionsOf(const TDeviceSettings& settings)
{
    QStringList options;
    // The page size's own name may be a standard one the queue lacks (100 x 148 mm is
    // "Postcard"): the queue is told the size itself.
    if (IsOwnSize(settings))
        options << QStringLiteral("media") << settings.PaperKey;
    if (settings.Has(DeviceField::DefaultSource) && !settings.SourceKeyword.isEmpty())
        options << QStringLiteral("media-source") << settings.SourceKeyword;
    // Later pairs win in SubmitToQueue, so an option of the same name here replaces the media or
    // source above.
    for (const auto& [name, value] : settings.Options)
        options << name << value;
    return options;
}

QPrinter::DuplexMode DuplexOf(TDuplexMode mode)
{
    switch (mode) {
    case TDuplexMode::LongEdge:
        return QPrinter::DuplexLongSide;
    case TDuplexMode::ShortEdge:
        return QPrinter::DuplexShortSide;
    case TDuplexMode::Simplex:
        break;
    }
    return QPrinter::DuplexNone;
}

} // namespace

TPrinterPaper PaperOf(const QPageSize& size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    TPrinterPaper paper;
    paper.Width = TenthsOfMillimetre(mm.width());
    paper.Length = TenthsOfMillimetre(mm.height());
    paper.Name = size.name();
    paper.Key = size.key();
    const int windowsId = size.windowsId();
    // An id of 256 or more would fall into the range of the made ids, so it is replaced by a made
    // one, just as a missing id is.
    paper.Id = windowsId > 0 && windowsId < FirstCustomPaperId ? static_cast<uint16_t>(windowsId) : CustomPaperId(paper.Key);
    return paper;
}

std::vector<TPrinterPaper> PapersOf(const QList<QPageSize>& sizes)
{
    std::vector<TPrinterPaper> papers;
    // The result keeps the order and length of sizes; PageSizeOf and ListedPaperOf use one index
    // for both. A second size with id 9 becomes 10, and a later one whose own id is 10 moves on to
    // 11, so the ids depend on the order of the list.
    std::set<uint16_t> used;
    for (const QPageSize& size : sizes) {
        TPrinterPaper paper = PaperOf(size);
        // Two sizes of one Windows id (A4 and "A4 small") or of one made id: the later one
        // takes the next free id, so every id names one paper.
        while (!used.insert(paper.Id).second)
            paper.Id = paper.Id + 1 >= FirstCustomPaperId + CustomPaperIds ? FirstCustomPaperId : paper.Id + 1;
        papers.push_back(paper);
    }
    return papers;
}

QPageSize PageSizeOf(const TDeviceSettings& settings, const QList<QPageSize>& supported)
{
    if (IsOwnSize(settings))
        return QPageSize(QSizeF(settings.PaperWidth / 10.0, settings.PaperLength / 10.0), QPageSize::Millimeter);
    if (!settings.PaperKey.isEmpty())
        for (const QPageSize& size : supported)
            if (size.key() == settings.PaperKey)
                return size;
    // The id is looked up among those of the whole list, not with PaperOf for each size, because
    // PapersOf may have moved a duplicate to another id.
    const std::vector<TPrinterPaper> papers = PapersOf(supported);
    for (size_t i = 0; i < papers.size(); ++i)
        if (papers[i].Id == settings.PaperSize)
            return supported[static_cast<qsizetype>(i)];
    if (settings.PaperWidth > 0 && settings.PaperLength > 0)
        return QPageSize(QSizeF(settings.PaperWidth / 10.0, settings.PaperLength / 10.0), QPageSize::Millimeter);
    // An invalid size; ApplyDeviceSettings then leaves the printer's page size as it is.
    return {};
}

QList<QPageSize> PageSizesOf(const QString& printer)
{
    return IsBuiltInPdfPrinter(printer) ? BuiltInPdfPageSizes() : QPrinterInfo::printerInfo(printer).supportedPageSizes();
}

namespace {

void ApplyDeviceSettings(QPrinter& printer, const TDeviceSettings& settings, const QList<QPageSize>& supported)
{
    // The orientation first: setting the size takes the queue's margins for the turned page.
    printer.setPageOrientation(settings.Orientation == TPaperOrientation::Landscape ? QPageLayout::Landscape
                                                                                     : QPageLayout::Portrait);
    const QPageSize size = PageSizeOf(settings, supported);
    if (size.isValid())
        printer.setPageSize(size);
    // A zero or negative quality keeps the resolution the printer was created with.
    if (settings.PrintQuality > 0)
        printer.setResolution(settings.PrintQuality);
    printer.setCopyCount(std::max<int>(1, settings.Copies));
    printer.setCollateCopies(settings.Collate);
    // Without the field, the duplex mode the printer started with stays.
    if (settings.Has(DeviceField::Duplex))
        printer.setDuplex(DuplexOf(settings.Duplex));
}

} // namespace

std::unique_ptr<QPrinter> MakePrinter(const QString& printer, const TDeviceSettings& settings)
{
    std::unique_ptr<QPrinter> device;
    if (IsBuiltInPdfPrinter(printer)) {
        device = std::make_unique<QPrinter>(QPrinter::HighResolution);
        device->setOutputFormat(QPrinter::PdfFormat);
        device->setPageMargins(QMarginsF(0, 0, 0, 0));
    } else {
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
        if (info.isNull())
            return nullptr;
        device = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    ApplyDeviceSettings(*device, settings, PageSizesOf(printer));
    const QStringList options = CupsOptionsOf(settings);
    // Only a printer in native format has the CUPS engine that knows this property; the built-in
    // one writes PDF.
    if (!options.isEmpty() && device->outputFormat() == QPrinter::NativeFormat)
        device->printEngine()->setProperty(CupsOptionsKey, options);
    return device;
}

namespace {

const char* SidesOf(const QPrinter& device)
{
    switch (device.duplex()) {
    case QPrinter::DuplexLongSide:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    case QPrinter::DuplexAuto:
        return device.pageLayout().orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                           : "two-sided-short-edge";
    case QPrinter::DuplexNone:
        break;
    }
    return "one-sided";
}

} // namespace

QStringList QueueJobOptions(QPrinter& device)
{
    QStringList options{QStringLiteral("media"), device.pageLayout().pageSize().key()};
    const int copies = device.copyCount();
    if (copies > 1)
        options << QStringLiteral("copies") << QString::number(copies);
    if (copies > 1 && device.collateCopies())
        options << QStringLiteral("Collate") << QStringLiteral("True");
    // Given for one-sided jobs too, so that it replaces a two-sided default of the queue.
    options << QStringLiteral("sides") << QString::fromLatin1(SidesOf(device));
    // The option is a mere flag; the second entry keeps names and values in turn, since
    // SubmitToQueue reads the list two by two.
    if (device.pageLayout().orientation() == QPageLayout::Landscape)
        options << QStringLiteral("landscape") << QString();
    // These come last so that they win over the ones above: for an own size of 100 x 148 mm the
    // media Postcard is replaced by Custom.100x148mm.
    options << device.printEngine()->property(CupsOptionsKey).toStringList();
    return options;
}
