#pragma once
// The merge arc text: text on an arc whose lines are its binding's value for the label being
// drawn. A stored Reverse is kept but not drawn. Record: Flag, Rect, Line, Fill, Round, Margin,
// Char, FanShapedChar, Putin.

#include "document/character/DrawFanShapedChar.h"
#include "mergefields/PutinProperty.h"

class TDrawPutinFanShapedChar : public TDrawFanShapedChar_Template {
    RM_DRAW_OBJECT_CLASS(TDrawPutinFanShapedChar)
public:
    // Binds no field yet and accepts the text-like field categories.
    TDrawPutinFanShapedChar();
    ~TDrawPutinFanShapedChar() override;

    TPutinProperty& Putin() { return *PutinProperty; }
    const TPutinProperty& Putin() const { return *PutinProperty; }

    // The frame and fill, then the value's lines on their ellipses. Without value nothing
    // more in print; on screen the field name, or "マクロ定義" for a macro, in the
    // invalid-object frame.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TPutinProperty> PutinProperty;
};
