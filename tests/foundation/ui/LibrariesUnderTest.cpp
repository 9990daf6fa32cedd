/*
 * Sets up the foundation library as the one these tests run against.
 */
#include "support/LibrariesUnderTest.h"

#include "foundation/FoundationLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallFoundationLibrary();
}
