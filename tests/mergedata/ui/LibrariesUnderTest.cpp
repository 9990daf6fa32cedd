/*
 * Installs the merge data library, then selects the build's DAO reader.
 */
#include "support/LibrariesUnderTest.h"

#include "mergedata/MergeDataLibrary.h"
#include "mergedata/tools/BuiltDAOReader.h"

void InstallLibrariesUnderTest()
{
    InstallMergeDataLibrary();
    UseTheBuildsDAOReader();
}
