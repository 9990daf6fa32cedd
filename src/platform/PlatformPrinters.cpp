#include "platform/PlatformPrinters.h"

namespace {

// Until the printer library is installed: no printers.
class TNoPrinters : public I_PlatformPrinters {
public:
    QStringList PrinterNames() override { return {}; }
    QString CurrentPrinterName() override { return {}; }
    void SelectPrinter(const QString&) override {}
    std::optional<TPrinterDeviceCaps> CurrentPrinterCaps() override { return std::nullopt; }
};

std::unique_ptr<I_PlatformPrinters>& Instance()
{
    static std::unique_ptr<I_PlatformPrinters> instance;
    return instance;
}

} // namespace

I_PlatformPrinters& PlatformPrinters()
{
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<TNoPrinters>();
    return *instance;
}

void SetPlatformPrinters(std::unique_ptr<I_PlatformPrinters> printers)
{
    Instance() = std::move(printers);
}
