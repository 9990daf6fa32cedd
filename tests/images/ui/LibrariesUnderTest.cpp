/*
 * Installs the images dialogs as the library these tests run against.
 */
#include "support/LibrariesUnderTest.h"

#include "images/ui/ImagesUiLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallImagesUiLibrary();
}
