/*
 * Counts the records of a print run in which a merge barcode would print the cross, and words one
 * notice from the count and the reasons. The sheet's barcodes are gathered first; the open binding
 * is then walked label by label with the print selection switched on, and each barcode's value is
 * tested through a shared drawing context.
 */
#include "barcode/MergeBarcodeCheck.h"

#include "barcode/BarcodeDispatcher.h"
#include "barcode/BarcodeTables.h"
#include "barcode/DrawPutinBarcode.h"
#include "document/DrawingContext.h"
#include "mergedata/PutinContext.h"
#include "mergedata/PutinInfo.h"
#include "mergedata/SheetPutinExt.h"
#include "mergefields/PutinMacroCheck.h"

#include <QScopeGuard>


#include <string>

namespace {

// Why the first of the barcodes that crosses the context's label does; false when none does.
bool LabelCrosses(const std::vector<const TDrawPutinBarcode*>& barcodes, TDrawingContext& context, AnsiString& reason)
{
    // The first crossing barcode ends the search, so a record adds one reason to the tally however
    // many of its barcodes cross.
    for (const TDrawPutinBarcode* barcode : barcodes) {
        AnsiString value;
        if (barcode->LabelValue(context, value) &&
            BarcodePrintsCross(barcode->Barcode().BarcodeRecord, value, reason))
            return true;
    }
    return false;
}

// JPC makes customer-barcode data of digits, "-" and letters, which the customer barcode
// always takes: its values need no walk (and no postal-code lookup per record).
bool NeverCrosses(const TDrawPutinBarcode& barcode)
{
    const TPutinProperty& putin = barcode.Putin();
    return barcode.Barcode().BarcodeRecord.BarType == static_cast<uint8_t>(TBarcodeType::CustomerBarcode) &&
           putin.Macro && MacroLastFunction(putin.MacroLines) == "JPC";
}

} // namespace

TCrossedBarcodeRecords FindCrossedBarcodeRecords(TSheetObject& sheet, const TStepProgress& progress)
{
    TCrossedBarcodeRecords found;
    const auto* ext = sheet.FindExtension<TSheetPutinExt>();
    TPutinInfo* binding = ext ? ext->PutinInfo() : nullptr;
    if (!binding || !binding->IsOpen())
        return found;
    std::vector<const TDrawPutinBarcode*> barcodes;
    ForEachFaceObject(sheet, [&barcodes](const TDrawObject& object) {
        if (const auto* barcode = dynamic_cast<const TDrawPutinBarcode*>(&object); barcode && !NeverCrosses(*barcode))
            barcodes.push_back(barcode);
    });
    if (barcodes.empty())
        return found;
    // The labels of the print run; a record's copies follow each other and read alike.
    const auto restore = qScopeGuard([binding, used = binding->UsePrintSelection] { binding->UsePrintSelection = used; });
    // Set before the labels are counted. The guard above has already captured the old value and
    // puts it back on every return, a cancelled walk included.
    binding->UsePrintSelection = true;
    TDrawingContext context;
    UsePutinContext(context, binding);
    // Starts at -1 so that record 0 is not taken for a repeat.
    int32_t lastRecord = -1;
    const int32_t labels = binding->DataCount();
    TStepReporter reporter(progress, labels);
    for (int32_t label = 0; label < labels; ++label) {
        // A cancelled walk drops what was found so far, so a partial count never reaches the
        // notice.
        if (!reporter.Done(label))
            return {};
        const int32_t record = binding->RecordOfLabel(label);
        // Compares with the previous label alone: records 4, 4, 5 are tested at labels 0 and 2.
        if (record == lastRecord)
            continue;
        lastRecord = record;
        context.ItemNumber = label;
        // Fresh for each record, so an earlier reason cannot be counted again.
        AnsiString reason;
        if (!LabelCrosses(barcodes, context, reason))
            continue;
        ++found.Records;
        found.Reasons.Count(reason.empty() ? Sjis("バーコードにできない値です") : reason);
    }
    return found;
}

std::vector<AnsiString> CrossedBarcodeNotices(TSheetObject& sheet, const TStepProgress& progress)
{
    const TCrossedBarcodeRecords found = FindCrossedBarcodeRecords(sheet, progress);
    if (found.Records == 0)
        return {};
    return {Sjis("差込バーコードの値が正しくない差込データが ") + std::to_string(found.Records) + Sjis(" 件あります（") +
            found.Reasons.Text() + Sjis("）。そのラベルのバーコードは×印で印刷され、読み取れません。")};
}
