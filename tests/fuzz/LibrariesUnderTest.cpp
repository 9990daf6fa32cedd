/*
 * Hands the whole installation over to InstallFuzzedLibraries and adds nothing itself.
 */
#include "support/LibrariesUnderTest.h"

#include "FuzzTarget.h"

void InstallLibrariesUnderTest()
{
    InstallFuzzedLibraries();
}
