/*
 * Installs the app library first, then the ImageEd UI library.
 */
#include "support/LibrariesUnderTest.h"

#include "ImageEd/ui/ImageEdUiLibrary.h"
#include "app/AppLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallAppLibrary();
    InstallImageEdUiLibrary();
}
