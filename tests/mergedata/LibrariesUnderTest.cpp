#include "support/LibrariesUnderTest.h"

#include "OdbcFixtures.h"
#include "mergedata/MergeDataLibrary.h"
#include "mergedata/tools/BuiltDAOReader.h"

void InstallLibrariesUnderTest()
{
    InstallMergeDataLibrary();
    UseTheBuildsDAOReader();
    // The driver manager keeps the first configuration it reads: the tests' data sources
    // are in place before any test can reach it.
    UseOdbcFixture();
}
