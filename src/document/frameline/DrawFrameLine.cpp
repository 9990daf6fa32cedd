/*
 * Joins the ruled table to the rectangle shape: its property is listed after the inherited ones,
 * and drawing and dragging are passed to an element and a modifier.
 */
#include "document/frameline/DrawFrameLine.h"

#include "document/frameline/FrameLineModifier.h"
#include "foundation/GraphicsContext.h"

RM_DRAW_OBJECT_CLASS_IMPL(TDrawFrameLine)

TDrawFrameLine::TDrawFrameLine() : FrameLineProperty(std::make_unique<TFrameLineProperty>()) {}

TDrawFrameLine::~TDrawFrameLine() = default;

void TDrawFrameLine::ListProperties(TPropertyList& list) const
{
    TDrawRectShape::ListProperties(list);
    list.push_back(FrameLineProperty.get());
}

void TDrawFrameLine::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext&)
{
    // The element owns its copy, so later edits of the table do not reach it.
    canvas.drawElement(std::make_unique<TDrawFrameLineElement>(FrameOnPage(origin), MakeDrawing()));
}

const TDrawObjModifierClass* TDrawFrameLine::ModifierClass() const
{
    return &TFrameLineRectShapeModifier::ClassInfo();
}
