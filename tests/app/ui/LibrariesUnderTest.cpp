/*
 * Installs the application and merge data libraries for the tests, then selects the build's DAO
 * reader.
 */
#include "support/LibrariesUnderTest.h"

#include "app/AppLibrary.h"
#include "mergedata/MergeDataLibrary.h"
#include "mergedata/tools/BuiltDAOReader.h"

void InstallLibrariesUnderTest()
{
    InstallAppLibrary();
    InstallMergeDataLibrary();
    UseTheBuildsDAOReader();
}
