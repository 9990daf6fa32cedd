/*
 * Holds the process-wide printer back end and the printer chosen on top of it. The back end is a
 * lazily filled slot that falls back to one without printers, so callers get a usable object at
 * any time. The chosen printer is worked out on first use from the back end's list and defaults,
 * then kept until SetPrinter or Reset. Replacing the back end resets it, because its name,
 * settings and device answers came from the old one.
 */
#include "platform/PlatformPrinters.h"

namespace {

constexpr size_t MaxKnownCaps = 8;

// Until the printer library is installed: no printers.
class TNoPrinters : public I_PrinterBackend {
public:
    std::vector<TPrinterEntry> Printers() override { return {}; }
    std::optional<TDeviceSettings> DefaultSettings(const QString&) override { return std::nullopt; }
    std::vector<TPrinterPaper> Papers(const QString&) override { return {}; }
    std::vector<TPrinterBin> Bins(const QString&) override { return {}; }
    std::optional<TPrinterDeviceCaps> DeviceCaps(const QString&, const TDeviceSettings&) override
    {
        return std::nullopt;
    }
    bool EditProperties(const QString&, TDeviceSettings&) override { return false; }
    std::unique_ptr<I_PrintJob> StartJob(const QString&, const TDeviceSettings&, const TPrintJobRequest&) override
    {
        return nullptr;
    }
};

// A function's static is built on first use, so the slot is ready even for a call made during
// static initialisation.
std::unique_ptr<I_PrinterBackend>& InstalledBackend()
{
    static std::unique_ptr<I_PrinterBackend> instance;
    return instance;
}

} // namespace

I_PrinterBackend& PrinterBackend()
{
    auto& instance = InstalledBackend();
    if (!instance)
        instance = std::make_unique<TNoPrinters>();
    return *instance;
}

void SetPrinterBackend(std::unique_ptr<I_PrinterBackend> backend)
{
    InstalledBackend() = std::move(backend);
    // Comes after the swap, so that the next Resolve asks the new back end.
    PlatformPrinter().Reset();
}

QString OwnPaperSizeKey(int32_t width, int32_t length)
{
    // Tenths become millimetres, with a fraction only where there is one: 1000 by 1480 gives
    // Custom.100x148mm, 2105 gives 210.5.
    return QStringLiteral("Custom.%1x%2mm").arg(QString::number(width / 10.0), QString::number(length / 10.0));
}

bool IsOwnPaperSizeKey(const QString& key)
{
    return key.startsWith(QLatin1String("Custom."));
}

int DefaultPrinterIndex(const std::vector<TPrinterEntry>& printers)
{
    if (printers.empty())
        return -1;
    for (size_t i = 0; i < printers.size(); ++i)
        if (printers[i].IsDefault)
            return static_cast<int>(i);
    return 0;
}

// --- TPlatformPrinter

void TPlatformPrinter::Resolve()
{
    if (m_resolved)
        return;
    // An empty printer list counts as resolved too, so it is not asked for again until Reset.
    m_resolved = true;
    const std::vector<TPrinterEntry> printers = PrinterBackend().Printers();
    const int index = DefaultPrinterIndex(printers);
    m_name = index < 0 ? QString() : printers[static_cast<size_t>(index)].Name;
    m_settings = {};
    if (!m_name.isEmpty())
        m_settings = PrinterBackend().DefaultSettings(m_name).value_or(TDeviceSettings{});
}

QString TPlatformPrinter::Name()
{
    Resolve();
    return m_name;
}

const TDeviceSettings& TPlatformPrinter::Settings()
{
    Resolve();
    return m_settings;
}

void TPlatformPrinter::SetPrinter(const QString& name, const TDeviceSettings& settings)
{
    // Marks the choice as resolved, or the next Resolve would overwrite it with the default
    // printer.
    m_resolved = true;
    m_name = name;
    m_settings = settings;
}

TPaperOrientation TPlatformPrinter::Orientation()
{
    return Settings().Orientation;
}

void TPlatformPrinter::SetOrientation(TPaperOrientation orientation)
{
    // Must come first: resolving later would replace the settings and lose the orientation.
    Resolve();
    m_settings.Orientation = orientation;
}

bool TPlatformPrinter::WritesFile()
{
    const QString name = Name();
    for (const TPrinterEntry& entry : PrinterBackend().Printers())
        if (entry.Name == name)
            return entry.WritesFile;
    return false;
}

std::optional<TPrinterDeviceCaps> TPlatformPrinter::Caps()
{
    Resolve();
    if (m_name.isEmpty())
        return std::nullopt;
    for (const TKnownCaps& known : m_knownCaps)
        if (known.Printer == m_name && known.Settings == m_settings)
            return known.Caps;
    // The oldest goes: settings edited one after another would otherwise pile up.
    if (m_knownCaps.size() >= MaxKnownCaps)
        m_knownCaps.erase(m_knownCaps.begin());
    // An answer of none is kept as well, so a device that cannot tell is asked only once for these
    // settings.
    m_knownCaps.push_back({m_name, m_settings, PrinterBackend().DeviceCaps(m_name, m_settings)});
    return m_knownCaps.back().Caps;
}

void TPlatformPrinter::Reset()
{
    m_resolved = false;
    m_knownCaps.clear();
    m_name.clear();
    m_settings = {};
}

TPlatformPrinter& PlatformPrinter()
{
    static TPlatformPrinter printer;
    return printer;
}
