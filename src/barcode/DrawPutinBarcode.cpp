/*
 * Prints the merge value of the current label as a barcode and, on a canvas that is not recording,
 * falls back to a sample with a caption. PrintOn first asks LabelValue, and its false result, not
 * an empty text, selects the fallback. LabelValue moves the binding found through the context to
 * the label's item and leaves it there.
 */
#include "barcode/DrawPutinBarcode.h"

#include "barcode/PutinBarcodeInvalidElement.h"
#include "mergedata/PutinContext.h"
#include "mergedata/PutinInfo.h"
#include "foundation/GraphicsContext.h"

#include <QtGlobal>

RM_DRAW_OBJECT_CLASS_IMPL(TDrawPutinBarcode)

TDrawPutinBarcode::TDrawPutinBarcode() : PutinProperty(std::make_unique<TPutinProperty>())
{
    PutinProperty->AcceptedCategories = TPutinProperty::TextCategories;
}

TDrawPutinBarcode::~TDrawPutinBarcode() = default;

void TDrawPutinBarcode::ListProperties(TPropertyList& list) const
{
    TDrawBarCode::ListProperties(list);
    list.push_back(PutinProperty.get());
}

bool TDrawPutinBarcode::LabelValue(TDrawingContext& context, AnsiString& value) const
{
    const auto* merge = context.FindExtension<TPutinContext>();
    TPutinInfo* binding = merge ? merge->Binding : nullptr;
    if (!binding || context.ItemNumber < 0 || context.ItemNumber >= binding->DataCount())
        return false;
    try {
        // The index has to be set before GetText reads through the binding; the range test above
        // keeps it within the data.
        binding->SetDataIndex(context.ItemNumber);
        TStrings lines;
        if (!PutinProperty->GetText(binding, lines))
            return false;
        // Only the first line is encoded. Having no lines still counts as a value, an empty one.
        value = lines.empty() ? AnsiString() : lines.front();
        return true;
    } catch (const std::exception& error) {
        qDebug("merge barcode without value: %s", error.what());
        return false;
    }
}

void TDrawPutinBarcode::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    AnsiString value;
    if (LabelValue(context, value)) {
        AddBarcodeElements(canvas, origin, value, Barcode().BarcodeRecord);
        return;
    }
    if (canvas.isRecording())
        return; // printing and previews show nothing where a label has no value
    // The colour is changed in a copy, so the object's own settings keep theirs.
    TBarcodeRecord sample = Barcode().BarcodeRecord;
    sample.BarColor = SampleColor;
    AddBarcodeElements(canvas, origin, AnsiString(), sample);
    AddMergeBarcodePlaceholder(canvas, origin);
}

AnsiString TDrawPutinBarcode::PlaceholderCaption() const
{
    return PutinProperty->PlaceholderCaption();
}

void TDrawPutinBarcode::AddMergeBarcodePlaceholder(I_GraphicsCanvas& canvas, const TFloatPoint& origin) const
{
    canvas.drawElement(
        std::make_unique<TPutinBarcodeInvalidElement>(FrameOnPage(origin), PlaceholderCaption(), Barcode().BarcodeRecord.Rotate));
}
