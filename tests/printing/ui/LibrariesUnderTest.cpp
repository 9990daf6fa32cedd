#include "support/LibrariesUnderTest.h"

#include "printing/ui/PrintingUiLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallPrintingUiLibrary();
}
