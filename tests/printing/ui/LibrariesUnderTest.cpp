/*
 * Installs the printing dialogs' and barcode libraries for the tests.
 */
#include "support/LibrariesUnderTest.h"

#include "barcode/BarcodeLibrary.h"
#include "printing/ui/PrintingUiLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallPrintingUiLibrary();
    InstallBarcodeLibrary();
}
