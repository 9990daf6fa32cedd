#pragma once
// The merge barcode: the numbering barcode's settings with a merge binding (any text field);
// it prints the current label's value. Without a value it prints nothing, and the face editor
// shows a grey sample of the symbology under the binding's caption.
// Record: the numbering barcode's, then the binding.

#include "barcode/DrawBarcode.h"
#include "mergefields/PutinProperty.h"

class TDrawPutinBarcode : public TDrawBarCode {
    RM_DRAW_OBJECT_CLASS(TDrawPutinBarcode)
public:
    static constexpr TColor SampleColor = 0xC0C0C0;

    TDrawPutinBarcode();
    ~TDrawPutinBarcode() override;

    TPutinProperty& Putin() { return *PutinProperty; }
    const TPutinProperty& Putin() const { return *PutinProperty; }

    // The label's value from the context's binding; no object frame.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
    // "【field】", or the captions of a macro's format items joined by "+".
    AnsiString PlaceholderCaption() const;
    // The value of the context's label; false where the label has none.
    bool LabelValue(TDrawingContext& context, AnsiString& value) const;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    void AddMergeBarcodePlaceholder(I_GraphicsCanvas& canvas, const TFloatPoint& origin) const;

    std::unique_ptr<TPutinProperty> PutinProperty;
};
