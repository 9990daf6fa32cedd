/*
 * InstallLibrariesUnderTest() here sets up only the base platform library.
 */
#include "support/LibrariesUnderTest.h"

#include "platform/PlatformLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallPlatformLibrary();
}
