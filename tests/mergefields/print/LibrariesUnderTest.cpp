/*
 * Installs the merge field and platform printer libraries for the print tests.
 */
#include "support/LibrariesUnderTest.h"

#include "mergefields/MergeFieldsLibrary.h"
#include "platform/printers/PlatformPrintersLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallMergeFieldsLibrary();
    InstallPlatformPrintersLibrary();
}
