#include "platform/PlatformPrinters.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

class TQtPrinters : public I_PlatformPrinters {
public:
    QStringList PrinterNames() override { return QPrinterInfo::availablePrinterNames(); }

    QString CurrentPrinterName() override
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

    void SelectPrinter(const QString& name) override { m_selected = name; }

    std::optional<TPrinterDeviceCaps> CurrentPrinterCaps() override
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

private:
    QString m_selected;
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
        instance = std::make_unique<TQtPrinters>();
    return *instance;
}

void SetPlatformPrinters(std::unique_ptr<I_PlatformPrinters> printers)
{
    Instance() = std::move(printers);
}
