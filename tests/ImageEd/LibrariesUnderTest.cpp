/*
 * Implements the install hook by installing the image editor's library alone.
 */
#include "support/LibrariesUnderTest.h"

#include "ImageEd/ImageEdLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallImageEdLibrary();
}
