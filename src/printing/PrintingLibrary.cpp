#include "printing/PrintingLibrary.h"

#include "document/DocumentLibrary.h"
#include "document/SheetObject.h"
#include "printing/PrintingInfo.h"

#include <mutex>

void InstallPrintingLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallDocumentLibrary();
        SheetManager().PrintSettingsFactory = [] { return PrInfoManager().Create(); };
    });
}
