/*
 * Creates barcode objects on a card, either from a rectangle the user drags or straight into the
 * visible part of the editor. The dragged path runs through TBarcodeCreator::CreateObject, where
 * the subclasses supply the object and the dialog that confirms it. The direct path sizes the
 * object in InsertCentred and asks for no confirmation. On both paths the frame is enlarged for
 * the symbol before the card takes ownership.
 */
#include "barcode/ui/BarcodeCreators.h"

#include "barcode/BarcodeDispatcher.h"
#include "barcode/DrawBarcode.h"
#include "barcode/DrawPutinBarcode.h"
#include "barcode/ui/CreateNumberingBarCodeDlg.h"
#include "document/CardObject.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/DrawScrollBox.h"

#include <QScrollBar>
#include <algorithm>

void GrowToHoldSymbol(TDrawRectShape& object, const TCardObject& card)
{
    auto* barcode = dynamic_cast<TDrawBarcode_Base*>(&object);
    // Shapes that are no barcode keep the frame they have.
    if (!barcode)
        return;
    const TLabelGeometry g = card.GetGeometry();
    barcode->Frame() = barcode->FrameHoldingSymbol(barcode->Barcode(), {g.Width, g.Height});
}

TBarcodeCreator::TBarcodeCreator(I_ObjectGestureSite& site, TConfirm confirm)
    : TDrawRectShapeCreator(site), m_confirm(std::move(confirm))
{
}

void TBarcodeCreator::CreateObject()
{
    TCardObject* card = Site.GetCard();
    if (!card || IsTooSmall())
        return;
    std::unique_ptr<TDrawRectShape> object = MakeObject();
    // The frame is set before the dialog runs, so the dialog is handed an object that already has
    // its place.
    object->Frame().SetPoints(StartPoint().Document, CurrentPoint().Document);
    // On a refusal the object is destroyed here and the card stays untouched.
    if (!m_confirm(*object))
        return;
    // Runs after the dialog, which may have changed the barcode and so the room it needs, and
    // before the move, which empties object.
    GrowToHoldSymbol(*object, *card);
    card->AddObject(std::move(object));
}

TDrawNumberingBarcodeCreator::TDrawNumberingBarcodeCreator(I_ObjectGestureSite& site, TCreateBarcodeDialog dialog)
    : TBarcodeCreator(site, [dialog = std::move(dialog)](TDrawRectShape& object) {
          // The cast is unchecked and relies on MakeObject of this class; a change of type there
          // has to be made here too.
          auto& barcode = static_cast<TDrawNumberingBarcode&>(object);
          if (dialog)
              return dialog(barcode.Barcode(), barcode.RectProp());
          return ExecuteCreateBarcodeDlg(barcode.Barcode(), barcode.RectProp());
      })
{
}

std::unique_ptr<TDrawRectShape> TDrawNumberingBarcodeCreator::MakeObject() const
{
    return CreateDrawObjectOf<TDrawNumberingBarcode>();
}

TDrawPutinBarcodeCreator::TDrawPutinBarcodeCreator(I_ObjectGestureSite& site, TPropertyDialog dialog)
    : TBarcodeCreator(site, [dialog = std::move(dialog)](TDrawRectShape& object) {
          // Without a dialog passed in, the object's own property editing decides whether it is
          // kept.
          return dialog ? dialog(object) : object.EditProperties();
      })
{
}

std::unique_ptr<TDrawRectShape> TDrawPutinBarcodeCreator::MakeObject() const
{
    return CreateDrawObjectOf<TDrawPutinBarcode>();
}

namespace {

// The document point in the middle of the part of the face editor the scroll box shows.
TPoint VisibleCentre(TCardEditor& editor)
{
    const QWidget* viewport = editor.ScrollBox()->viewport();
    // The viewport's corner is mapped into editor coordinates and cut to the editor, so an editor
    // smaller than the viewport is centred on itself.
    const QRect visible = editor.rect() & QRect(editor.mapFrom(viewport, QPoint(0, 0)), viewport->size());
    TPoint centre;
    editor.GetCoordSystem().FromDevice({visible.center().x(), visible.center().y()}, true, centre);
    return centre;
}

// Adds the object a third by a quarter of the face's smaller side, or larger where its symbol
// needs it (its sample, or the value it shows now), centred on the view.
TDrawObject* InsertCentred(TCardEditor& editor, std::unique_ptr<TDrawBarcode_Base> object,
                           const AnsiString& value = AnsiString())
{
    TCardObject* card = editor.GetCard();
    if (!card)
        return nullptr;
    const TPoint page = editor.GetPageSize();
    const int32_t side = std::min(page.X, page.Y);
    const TBarcodeRecord& record = object->Barcode().BarcodeRecord;
    const TPoint sample = BarcodeSymbolSize(record, object->SizingText(object->Barcode()));
    const TPoint shown = value.empty() ? TPoint{} : BarcodeSymbolSize(record, value);
    // On a 900 by 600 page the side is 600, which gives 200 by 150; a sample symbol 260 wide
    // raises the width to 260 and leaves the height alone.
    const int32_t width = std::max({side / 3, sample.X, shown.X});
    const int32_t height = std::max({side / 4, sample.Y, shown.Y});
    const TPoint centre = VisibleCentre(editor);
    const int32_t left = centre.X - width / 2;
    const int32_t top = centre.Y - height / 2;
    object->Frame() = TCoordRect(left, top, left + width, top + height);
    // The raw pointer is taken before the move; from then on the card owns the object and the
    // caller just borrows it.
    TDrawObject* added = object.get();
    card->AddObject(std::move(object));
    added->NotifyChanged();
    return added;
}

} // namespace

TDrawObject* InsertNumberingBarcode(TCardEditor& editor)
{
    return InsertCentred(editor, CreateDrawObjectOf<TDrawNumberingBarcode>());
}

TDrawObject* InsertPutinBarcode(TCardEditor& editor, const AnsiString& fieldName)
{
    auto object = CreateDrawObjectOf<TDrawPutinBarcode>();
    // The field name must be set before the value is asked for below.
    object->Putin().FieldName = fieldName;
    // The record the face shows: a 13-digit value in a JAN-8 barcode draws a JAN-13 symbol.
    AnsiString value;
    // If value is left empty, the size rests on the sample and the share of the page.
    object->LabelValue(editor.GetDrawingContext(), value);
    return InsertCentred(editor, std::move(object), value);
}
