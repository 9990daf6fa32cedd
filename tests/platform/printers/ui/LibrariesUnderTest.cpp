/*
 * InstallLibrariesUnderTest() here sets up only the platform printers library.
 */
#include "support/LibrariesUnderTest.h"

#include "platform/printers/PlatformPrintersLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallPlatformPrintersLibrary();
}
