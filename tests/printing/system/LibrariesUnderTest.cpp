/*
 * Installs the printing library, then the platform's printers, for the system tests.
 */
#include "support/LibrariesUnderTest.h"

#include "platform/printers/PlatformPrintersLibrary.h"
#include "printing/PrintingLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallPrintingLibrary();
    InstallPlatformPrintersLibrary();
}
