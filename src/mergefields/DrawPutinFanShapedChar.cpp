/*
 * Draws text along an arc with lines read from the merge binding while drawing. PrintOn runs the
 * template's drawing, then SelectPutinLabel and GetText; it ends in PrintLines when both succeed
 * and otherwise in PrintInvalid, unless the canvas is recording.
 */
#include "mergefields/DrawPutinFanShapedChar.h"

#include "foundation/GraphicsContext.h"
#include "mergefields/PutinLabel.h"

RM_DRAW_OBJECT_CLASS_IMPL(TDrawPutinFanShapedChar)

TDrawPutinFanShapedChar::TDrawPutinFanShapedChar() : PutinProperty(std::make_unique<TPutinProperty>())
{
    PutinProperty->AcceptedCategories = TPutinProperty::TextCategories;
}

TDrawPutinFanShapedChar::~TDrawPutinFanShapedChar() = default;

void TDrawPutinFanShapedChar::ListProperties(TPropertyList& list) const
{
    TDrawFanShapedChar_Template::ListProperties(list);
    list.push_back(PutinProperty.get());
}

void TDrawPutinFanShapedChar::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    TDrawFanShapedChar_Template::PrintOn(canvas, origin, context);
    TStrings lines;
    TPutinInfo* binding = SelectPutinLabel(context);
    if (binding && PutinProperty->GetText(binding, lines)) {
        PrintLines(canvas, origin, lines, false);
        return;
    }
    // Reached without a binding as well as when GetText returns false.
    if (!canvas.isRecording())
        PrintInvalid(canvas, origin, PutinProperty->Macro ? Sjis("マクロ定義") : PutinProperty->FieldName);
}
