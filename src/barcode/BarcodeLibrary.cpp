#include "barcode/BarcodeLibrary.h"

#include "barcode/DrawBarcode.h"
#include "barcode/DrawPutinBarcode.h"
#include "mergefields/MergeFieldsLibrary.h"

#include <mutex>

void RegisterBarcodeObjectKinds(TDrawObjManager& registry)
{
    registry.RegisterClass(TDrawObjClassId::NumberingBarcode, TDrawNumberingBarcode::StaticClass());
    registry.RegisterClass(TDrawObjClassId::PutinBarcode, TDrawPutinBarcode::StaticClass());
}

void InstallBarcodeLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        InstallMergeFieldsLibrary();
        RegisterBarcodeObjectKinds(DrawObjManager());
    });
}
