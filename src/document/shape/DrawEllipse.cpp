/*
 * Draws an ellipse by handing the canvas a graphics element built from the frame and the two
 * properties the object owns. Colour changes go through SetShapeColor, and RestoreFillColor needs
 * the undo record it returned together with the same target.
 */
#include "document/shape/DrawEllipse.h"

#include "document/shape/ShapeElements.h"
#include "document/shape/ShapeModifiers.h"
#include "foundation/GraphicsContext.h"

RM_DRAW_OBJECT_CLASS_IMPL(TDrawEllipse)

TDrawEllipse::TDrawEllipse()
    : LineProperty(std::make_unique<TLineProperty>()), FillProperty(std::make_unique<TFillProperty>())
{
}

TDrawEllipse::~TDrawEllipse() = default;

void TDrawEllipse::ListProperties(TPropertyList& list) const
{
    // The base's properties go first, which matches the order of the record. The list gets bare
    // pointers, so the object stays their owner.
    TDrawRectShape::ListProperties(list);
    list.push_back(LineProperty.get());
    list.push_back(FillProperty.get());
}

void TDrawEllipse::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext&)
{
    canvas.drawElement(
        std::make_unique<TEllipseElement>(FrameOnPage(origin), *LineProperty, *FillProperty, canvas.isRecording()));
}

std::unique_ptr<TColorUndoInfo> TDrawEllipse::SetFillColor(TColor color, TGradientKind gradient,
                                                           TFillTarget target)
{
    return SetShapeColor(LineProperty.get(), FillProperty.get(), color, gradient, target);
}

void TDrawEllipse::RestoreFillColor(TColorUndoInfo* info, TFillTarget target)
{
    RestoreShapeColor(LineProperty.get(), FillProperty.get(), info, target);
}

const TDrawObjModifierClass* TDrawEllipse::ModifierClass() const
{
    return &TEllipseModifier::ClassInfo();
}
