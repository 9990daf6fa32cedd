/*
 * Installs the application and merge field libraries, then selects the build's own DAO reader.
 */
#include "support/LibrariesUnderTest.h"

#include "app/AppLibrary.h"
#include "mergedata/tools/BuiltDAOReader.h"
#include "mergefields/MergeFieldsLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallAppLibrary();
    InstallMergeFieldsLibrary();
    UseTheBuildsDAOReader();
}
