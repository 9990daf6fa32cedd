/*
 * Calls the installers of the two libraries that these tests need.
 */
#include "support/LibrariesUnderTest.h"

#include "document/ui/DocumentUiLibrary.h"
#include "platform/printers/PlatformPrintersLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallDocumentUiLibrary();
    InstallPlatformPrintersLibrary();
}
