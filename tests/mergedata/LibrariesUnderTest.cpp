#include "support/LibrariesUnderTest.h"

#include "OdbcFixtures.h"
#include "mergedata/MergeDataLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallMergeDataLibrary();
    // The driver manager keeps the first configuration it reads: the tests' data sources
    // are in place before any test can reach it.
    UseOdbcFixture();
}
