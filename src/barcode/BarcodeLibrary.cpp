#include "barcode/BarcodeLibrary.h"

#include "foundation/FoundationLibrary.h"

void InstallBarcodeLibrary()
{
    InstallFoundationLibrary();
}
