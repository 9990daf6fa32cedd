#include "support/LibrariesUnderTest.h"

#include "mergedata/MergeDataLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallMergeDataLibrary();
}
