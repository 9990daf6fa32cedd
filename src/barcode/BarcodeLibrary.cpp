/*
 * Hooks the barcode objects into the application's shared registries: their object kinds, the hint
 * for the field menus, the earlier design format and two sources of print notices. The
 * installation runs once per process, however often it is asked for.
 */
#include "barcode/BarcodeLibrary.h"

#include "barcode/BarcodeFitCheck.h"
#include "barcode/DrawBarcode.h"
#include "barcode/DrawPutinBarcode.h"
#include "barcode/MergeBarcodeCheck.h"
#include "barcode/BarcodeTables.h"
#include "barcode/OldDesignFormat.h"
#include "mergefields/MergeFieldsLibrary.h"
#include "mergefields/PutinPlugins.h"
#include "printing/PrintJobNotices.h"

#include <mutex>

namespace {

// The data grid's field menus cannot build UCC/EAN-128 or customer-barcode data: their hints
// explain the barcode's own page instead.
AnsiString MergeBarcodeSelectionHint(const TDrawObject& object)
{
    // An object that is not a merge barcode, or has another symbology, gets an empty hint.
    const auto* barcode = dynamic_cast<const TDrawPutinBarcode*>(&object);
    if (!barcode)
        return AnsiString();
    switch (static_cast<TBarcodeType>(barcode->Barcode().BarcodeRecord.BarType)) {
    case TBarcodeType::UccEan128:
        return "HINT_BARCODE_EAN_SELECT";
    case TBarcodeType::CustomerBarcode:
        return "HINT_BARCODE_JPC_SELECT";
    default:
        return AnsiString();
    }
}

} // namespace

void RegisterBarcodeObjectKinds(TDrawObjManager& registry)
{
    registry.RegisterClass(TDrawObjClassId::NumberingBarcode, TDrawNumberingBarcode::StaticClass());
    registry.RegisterClass(TDrawObjClassId::PutinBarcode, TDrawPutinBarcode::StaticClass());
}

void InstallBarcodeLibrary()
{
    static std::once_flag once;
    // Concurrent callers wait until the first has finished. If a step throws, the flag stays unset
    // and the next call runs the whole list again, including steps that had already succeeded.
    std::call_once(once, [] {
        InstallMergeFieldsLibrary();
        RegisterBarcodeObjectKinds(DrawObjManager());
        DrawPutinPlugins().SelectionHint = &MergeBarcodeSelectionHint;
        InstallOldDesignFormat();
        AddPrintNoticeSource(&CutBarcodeNotices);
        AddPrintNoticeSource(&CrossedBarcodeNotices);
    });
}
