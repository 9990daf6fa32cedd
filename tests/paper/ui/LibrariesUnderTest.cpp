#include "support/LibrariesUnderTest.h"

#include "document/DocumentLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallDocumentLibrary();
}
