#include "support/LibrariesUnderTest.h"

#include "printing/PrintingLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallPrintingLibrary();
}
