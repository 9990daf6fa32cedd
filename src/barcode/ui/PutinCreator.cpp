/*
 * Turns a finished drag into a merge object. CreateObject edits fresh properties in the modal
 * chooser, makes an object of the class it answers, copies the properties in, sizes the object and
 * hands it to the face. Until that last call the object belongs to this code alone, so an earlier
 * return adds nothing to the face.
 */
#include "barcode/ui/PutinCreator.h"

#include "barcode/BarcodeProperty.h"
#include "barcode/ui/BarcodeCreators.h"
#include "barcode/ui/PutinSelectDlg.h"
#include "document/CardObject.h"
#include "document/DrawRectShape.h"
#include "document/character/FanShapedCharProperty.h"
#include "mergefields/PutinPlugins.h"
#include "mergefields/PutinProperty.h"

namespace {

// The chooser's properties into the new object, as far as its class has them: every merge
// object its binding, the merge barcode its barcode settings and the merge arc text its arc
// settings too.
void TakeProperties(TDrawObject& object, const TPutinProperty& putin, const TBarcodeProperty& barcode,
                    const TFanShapedCharProperty& arcText)
{
    // GetProperty answers null for a property the class lacks, and that one is skipped.
    if (auto* binding = GetProperty<TPutinProperty>(object))
        binding->Assign(putin);
    if (auto* settings = GetProperty<TBarcodeProperty>(object))
        settings->Assign(barcode);
    if (auto* arc = GetProperty<TFanShapedCharProperty>(object))
        arc->Assign(arcText);
}

} // namespace

TDrawPutinCreator::TDrawPutinCreator(I_ObjectGestureSite& site, AnsiString presetField)
    : TDrawRectShapeCreator(site), m_presetField(std::move(presetField))
{
}

std::unique_ptr<TDrawRectShape> TDrawPutinCreator::MakeObject() const
{
    // The cast below is unchecked, so PutinClass must name a class derived from TDrawRectShape.
    std::unique_ptr<TDrawObject> object = CreateDrawObject(*DrawPutinPlugins().PutinClass);
    return std::unique_ptr<TDrawRectShape>(static_cast<TDrawRectShape*>(object.release()));
}

void TDrawPutinCreator::CreateObject()
{
    TCardObject* card = Site.GetCard();
    if (!card || IsTooSmall())
        return;
    TPutinProperty putin;
    putin.FieldName = m_presetField;
    TBarcodeProperty barcode;
    TFanShapedCharProperty arcText;
    const TDrawObjClass* chosen = ExecutePutinSelectDlg(putin, barcode, &arcText, *card);
    if (!chosen)
        return;
    std::unique_ptr<TDrawObject> made = CreateDrawObject(*chosen);
    // The chosen class varies, so the cast is checked here; an object that is no rectangle shape
    // is dropped.
    auto* object = dynamic_cast<TDrawRectShape*>(made.get());
    if (!object)
        return;
    TakeProperties(*object, putin, barcode, arcText);
    object->Frame().SetPoints(StartPoint().Document, CurrentPoint().Document);
    // Growing needs the frame set above, and it comes before AddObject so that the undoable step
    // holds the final size.
    GrowToHoldSymbol(*object, *card);
    card->AddObject(std::move(made));
}
