#include "barcode/BarcodeLibrary.h"

#include "barcode/DrawBarcode.h"
#include "mergefields/MergeFieldsLibrary.h"

#include <mutex>

void InstallBarcodeLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallMergeFieldsLibrary();
        DrawObjManager().RegisterClass(TDrawObjClassId::NumberingBarcode, TDrawNumberingBarcode::StaticClass());
    });
}
