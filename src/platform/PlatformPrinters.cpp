#include "platform/PlatformPrinters.h"

namespace {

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
};

std::unique_ptr<I_PrinterBackend>& Instance()
{
    static std::unique_ptr<I_PrinterBackend> instance;
    return instance;
}

} // namespace

I_PrinterBackend& PrinterBackend()
{
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<TNoPrinters>();
    return *instance;
}

void SetPrinterBackend(std::unique_ptr<I_PrinterBackend> backend)
{
    Instance() = std::move(backend);
    PlatformPrinter().Reset();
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
    m_resolved = true;
    m_capsKnown = false;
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
    m_resolved = true;
    m_name = name;
    m_settings = settings;
    m_capsKnown = false;
}

TPaperOrientation TPlatformPrinter::Orientation()
{
    return Settings().Orientation;
}

void TPlatformPrinter::SetOrientation(TPaperOrientation orientation)
{
    Resolve();
    if (m_settings.Orientation == orientation)
        return;
    m_settings.Orientation = orientation;
    m_capsKnown = false;
}

std::optional<TPrinterDeviceCaps> TPlatformPrinter::Caps()
{
    Resolve();
    if (!m_capsKnown) {
        m_caps = m_name.isEmpty() ? std::nullopt : PrinterBackend().DeviceCaps(m_name, m_settings);
        m_capsKnown = true;
    }
    return m_caps;
}

void TPlatformPrinter::Reset()
{
    m_resolved = false;
    m_capsKnown = false;
    m_name.clear();
    m_settings = {};
}

TPlatformPrinter& PlatformPrinter()
{
    static TPlatformPrinter printer;
    return printer;
}
