#include "support/LibrariesUnderTest.h"

#include "app/AppLibrary.h"
#include "mergefields/MergeFieldsLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallAppLibrary();
    InstallMergeFieldsLibrary();
}
