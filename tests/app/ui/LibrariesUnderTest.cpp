#include "support/LibrariesUnderTest.h"

#include "app/AppLibrary.h"
#include "mergedata/MergeDataLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallAppLibrary();
    InstallMergeDataLibrary();
}
