/*
 * Installs the paper library as the one library under test.
 */
#include "support/LibrariesUnderTest.h"

#include "paper/PaperLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallPaperLibrary();
}
