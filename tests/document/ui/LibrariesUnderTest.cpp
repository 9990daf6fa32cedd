#include "support/LibrariesUnderTest.h"

#include "document/DocumentLibrary.h"
#include "platform/printers/PlatformPrintersLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallDocumentLibrary();
    InstallPlatformPrintersLibrary();
}
