#include "barcode/MergeBarcodeCheck.h"

#include "barcode/BarcodeDispatcher.h"
#include "barcode/DrawPutinBarcode.h"
#include "document/DrawGroup.h"
#include "document/DrawingContext.h"
#include "mergedata/PutinContext.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"

#include <string>

namespace {

void AddMergeBarcodes(const TDrawObjList& objects, std::vector<const TDrawPutinBarcode*>& found)
{
    for (int i = 0; i < objects.Count(); ++i) {
        if (const auto* group = dynamic_cast<const TDrawGroup*>(objects[i]))
            AddMergeBarcodes(group->Children(), found);
        if (const auto* barcode = dynamic_cast<const TDrawPutinBarcode*>(objects[i]))
            found.push_back(barcode);
    }
}

// Why the first of the barcodes that crosses the context's label does; false when none does.
bool LabelCrosses(const std::vector<const TDrawPutinBarcode*>& barcodes, TDrawingContext& context, AnsiString& reason)
{
    for (const TDrawPutinBarcode* barcode : barcodes) {
        AnsiString value;
        if (barcode->LabelValue(context, value) &&
            BarcodePrintsCross(barcode->Barcode().BarcodeRecord, value, reason))
            return true;
    }
    return false;
}

} // namespace

TCrossedBarcodeRecords FindCrossedBarcodeRecords(TSheetObject& sheet)
{
    TCrossedBarcodeRecords found;
    const auto* ext = sheet.FindExtension<TSheetPutinExt>();
    TPutinInfo* binding = ext ? ext->PutinInfo() : nullptr;
    if (!binding || !binding->IsOpen())
        return found;
    std::vector<const TDrawPutinBarcode*> barcodes;
    for (const TCardObjList* faces : {&sheet.FrontCards(), &sheet.BackCards()})
        for (const auto& face : *faces)
            AddMergeBarcodes(face->Objects, barcodes);
    if (barcodes.empty())
        return found;
    // The labels of the print run; a record's copies follow each other and read alike.
    const bool used = binding->UsePrintSelection;
    binding->UsePrintSelection = true;
    TDrawingContext context;
    UsePutinContext(context, binding);
    int32_t lastRecord = -1;
    for (int32_t label = 0; label < binding->DataCount(); ++label) {
        const int32_t record = binding->RecordOfLabel(label);
        if (record == lastRecord)
            continue;
        lastRecord = record;
        context.ItemNumber = label;
        AnsiString reason;
        if (!LabelCrosses(barcodes, context, reason))
            continue;
        ++found.Records;
        found.Reasons.Count(reason.empty() ? Sjis("バーコードにできない値です") : reason);
    }
    binding->UsePrintSelection = used;
    return found;
}

std::vector<AnsiString> CrossedBarcodeNotices(TSheetObject& sheet)
{
    const TCrossedBarcodeRecords found = FindCrossedBarcodeRecords(sheet);
    if (found.Records == 0)
        return {};
    return {Sjis("差込バーコードの値が正しくない差込データが ") + std::to_string(found.Records) + Sjis(" 件あります（") +
            found.Reasons.Text() + Sjis("）。そのラベルのバーコードは×印で印刷され、読み取れません。")};
}
