/*
 * Makes InstallLibrariesUnderTest install the images library for these tests.
 */
#include "support/LibrariesUnderTest.h"

#include "images/ImagesLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallImagesLibrary();
}
