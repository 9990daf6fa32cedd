/*
 * Registers the document library and the paper dialog library for these tests.
 */
#include "support/LibrariesUnderTest.h"

#include "document/DocumentLibrary.h"
#include "paper/ui/PaperUiLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallDocumentLibrary();
    InstallPaperUiLibrary();
}
