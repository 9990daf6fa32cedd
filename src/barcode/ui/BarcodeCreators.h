#pragma once
// The two barcode insert tools of the face editor (drag the frame) and the insertion from the
// main window's tool buttons (no dialog; a frame in the middle of the view).

#include "document/DrawObjCreator.h"

#include "platform/AnsiString.h"

#include <functional>
#include <memory>

class TBarcodeProperty;
class TCardEditor;
class TDrawObject;
class TRectProperty;

// The creation dialog as the creator runs it: true when the user confirmed.
using TCreateBarcodeDialog = std::function<bool(TBarcodeProperty& barcode, TRectProperty& rect)>;

// A new numbering barcode from the dragged frame, added to the face only when the creation
// dialog is confirmed.
class TDrawNumberingBarcodeCreator : public TDrawRectShapeCreator {
public:
    // No dialog given: "バーコード新規作成".
    explicit TDrawNumberingBarcodeCreator(I_ObjectGestureSite& site, TCreateBarcodeDialog dialog = {});

    void CreateObject() override;

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;

private:
    TCreateBarcodeDialog m_dialog;
};

// A new merge barcode from the dragged frame, added to the face only when its property dialog
// is confirmed.
class TDrawPutinBarcodeCreator : public TDrawRectShapeCreator {
public:
    using TPropertyDialog = std::function<bool(TDrawObject& object)>;
    // No dialog given: the object's property dialog.
    explicit TDrawPutinBarcodeCreator(I_ObjectGestureSite& site, TPropertyDialog dialog = {});

    void CreateObject() override;

protected:
    std::unique_ptr<TDrawRectShape> MakeObject() const override;

private:
    TPropertyDialog m_dialog;
};

// A numbering barcode of the class defaults, s / 3 wide and s / 4 high for the smaller side s
// of the face, centred on the view; undoable. The object, or none without a face.
TDrawObject* InsertNumberingBarcode(TCardEditor& editor);
// The same with a merge barcode bound to the field.
TDrawObject* InsertPutinBarcode(TCardEditor& editor, const AnsiString& fieldName);
