#include "support/LibrariesUnderTest.h"

#include "mergefields/MergeFieldsLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallMergeFieldsLibrary();
}
