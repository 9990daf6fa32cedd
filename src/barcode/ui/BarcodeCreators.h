#pragma once
// The two barcode insert tools of the face editor (drag the frame) and the insertion from the
// main window's tool buttons (no dialog; a frame in the middle of the view).

#include "document/DrawObjCreator.h"

#include "platform/AnsiString.h"

#include <functional>
#include <memory>

class TBarcodeProperty;
class TCardEditor;
class TCardObject;
class TDrawObject;
class TRectProperty;

// A new barcode's frame grown to hold its whole symbol on the card's face; other objects stay.
void GrowToHoldSymbol(TDrawRectShape& object, const TCardObject& card);

// The creation dialog as the creator runs it: true when the user confirmed.
using TCreateBarcodeDialog = std::function<bool(TBarcodeProperty& barcode, TRectProperty& rect)>;

// Unless the drag is too small, a new barcode gets the dragged frame (normalised) and is
// added to the face only when its dialog is confirmed.
class TBarcodeCreator : public TDrawRectShapeCreator {
public:
    using TConfirm = std::function<bool(TDrawRectShape& object)>;

    void CreateObject() override;

protected:
    TBarcodeCreator(I_ObjectGestureSite& site, TConfirm confirm);

private:
    TConfirm m_confirm;
};

// Numbering barcodes, confirmed in "バーコード新規作成" unless another dialog is given.
class TDrawNumberingBarcodeCreator : public TBarcodeCreator {
public:
    explicit TDrawNumberingBarcodeCreator(I_ObjectGestureSite& site, TCreateBarcodeDialog dialog = {});

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;
};

// Merge barcodes, confirmed in the object's property dialog unless another one is given.
class TDrawPutinBarcodeCreator : public TBarcodeCreator {
public:
    using TPropertyDialog = std::function<bool(TDrawObject& object)>;
    explicit TDrawPutinBarcodeCreator(I_ObjectGestureSite& site, TPropertyDialog dialog = {});

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;
};

// A numbering barcode of the class defaults, s / 3 wide and s / 4 high for the smaller side s
// of the face, centred on the view; undoable. The object, or none without a face.
TDrawObject* InsertNumberingBarcode(TCardEditor& editor);
// The same with a merge barcode bound to the field.
TDrawObject* InsertPutinBarcode(TCardEditor& editor, const AnsiString& fieldName);
