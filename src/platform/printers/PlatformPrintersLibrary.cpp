/*
 * Runs both installations under one once_flag, so concurrent callers wait until the platform and
 * the printer backend are set.
 */
#include "platform/printers/PlatformPrintersLibrary.h"

#include "platform/PlatformLibrary.h"
#include "platform/printers/QtPrinters.h"

#include <mutex>

void InstallPlatformPrintersLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallPlatformLibrary();
        SetPrinterBackend(std::make_unique<TQtPrinters>());
    });
}
