/*
 * Holds the registered browser in a function-local static and wraps it in the selector plug-in. A
 * selector keeps the browser it was made with, so a newly registered one takes effect at the next
 * InstallIllustSelection.
 */
#include "app/ui/LBLIllustSelection.h"

namespace {

std::shared_ptr<I_ImageFileBrowser>& BrowserSlot()
{
    static std::shared_ptr<I_ImageFileBrowser> browser;
    return browser;
}

} // namespace

void SetImageFileBrowser(std::shared_ptr<I_ImageFileBrowser> browser)
{
    BrowserSlot() = std::move(browser);
}

const std::shared_ptr<I_ImageFileBrowser>& ImageFileBrowser()
{
    return BrowserSlot();
}

void InstallIllustSelection()
{
    if (const std::shared_ptr<I_ImageFileBrowser>& browser = ImageFileBrowser())
        DrawIllustPlugins().Selector = std::make_shared<TLBLIllustSelection>(browser);
}
