/*
 * Connects the printing windows to the printing library, once per process even when threads call
 * together.
 */
#include "printing/ui/PrintingUiLibrary.h"

#include "printing/PrinterControl.h"
#include "printing/PrintingLibrary.h"
#include "printing/ui/PaperTestPrinter.h"
#include "printing/ui/PrinterSetupDialog.h"

#include <mutex>

void InstallPrintingUiLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallPrintingLibrary();
        SetPrinterSetupDialog([] { ShowPrinterSetupDialog(); });
        // Static, because its address is handed over and must outlive this call.
        static TPaperTestPrinter paperPrinter;
        SetPaperPrinter(&paperPrinter);
    });
}
