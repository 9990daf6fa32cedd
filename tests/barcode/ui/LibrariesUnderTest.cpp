/*
 * Makes the barcode library the one installed for these tests.
 */
#include "support/LibrariesUnderTest.h"

#include "barcode/BarcodeLibrary.h"

void InstallLibrariesUnderTest()
{
    InstallBarcodeLibrary();
}
