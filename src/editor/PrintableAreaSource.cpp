/*
 * Holds the process-wide printable area source in a function-local static.
 */
#include "editor/PrintableAreaSource.h"

namespace {

class TBuiltInPrinterArea : public I_PrintableAreaSource {
public:
    std::optional<TFloatRect> GetPrintableArea() override { return BuiltInPrintableArea; }
};

std::unique_ptr<I_PrintableAreaSource>& Instance()
{
    static std::unique_ptr<I_PrintableAreaSource> instance;
    return instance;
}

} // namespace

I_PrintableAreaSource& PrintableAreaSource()
{
    auto& instance = Instance();
    // Checked on each call, so installing nullptr brings the built-in page back at the next
    // request.
    if (!instance)
        instance = std::make_unique<TBuiltInPrinterArea>();
    return *instance;
}

void SetPrintableAreaSource(std::unique_ptr<I_PrintableAreaSource> source)
{
    // The old source is destroyed here, so references to it obtained earlier become invalid.
    Instance() = std::move(source);
}
