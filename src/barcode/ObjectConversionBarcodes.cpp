/*
 * Tells the two conversion barcode classes apart, creates them and moves their data text, all
 * through the drawing base class.
 */
#include "barcode/ObjectConversionBarcodes.h"

#include "barcode/DrawBarcode.h"
#include "barcode/DrawPutinBarcode.h"

// The cast also accepts classes derived from TDrawNumberingBarcode.
bool IsNumberingBarcodeObject(const TDrawObject& object)
{
    return dynamic_cast<const TDrawNumberingBarcode*>(&object) != nullptr;
}

bool IsPutinBarcodeObject(const TDrawObject& object)
{
    return dynamic_cast<const TDrawPutinBarcode*>(&object) != nullptr;
}

std::unique_ptr<TDrawObject> NewConversionBarcode(bool merge)
{
    if (merge)
        return CreateDrawObjectOf<TDrawPutinBarcode>();
    return CreateDrawObjectOf<TDrawNumberingBarcode>();
}

AnsiString BarcodeDataOf(const TDrawObject& object)
{
    // One cast to the common base covers both kinds of barcode.
    const auto* barcode = dynamic_cast<const TDrawBarcode_Base*>(&object);
    return barcode ? barcode->Barcode().Text : AnsiString();
}

void SetBarcodeData(TDrawObject& object, const AnsiString& data)
{
    if (auto* barcode = dynamic_cast<TDrawBarcode_Base*>(&object))
        barcode->Barcode().Text = data;
}
