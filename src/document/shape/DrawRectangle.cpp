/*
 * Gives rectangles and text-like kinds their shared outline, interior and corners, all owned by
 * the template. Printing goes through AddShapeElement, which snapshots the three properties into
 * one graphics element. The template then lets the base print too, while TDrawRectangle stops
 * after the shape.
 */
#include "document/shape/DrawRectangle.h"

#include "document/shape/ShapeElements.h"
#include "foundation/GraphicsContext.h"

TDrawRectangle_Template::TDrawRectangle_Template()
    : LineProperty(std::make_unique<TLineProperty>()), FillProperty(std::make_unique<TFillProperty>()),
      RoundProperty(std::make_unique<TRoundProperty>())
{
}

TDrawRectangle_Template::~TDrawRectangle_Template() = default;

void TDrawRectangle_Template::ListProperties(TPropertyList& list) const
{
    // Base properties come first, then Line, Fill and Round, the order in which the record holds
    // them.
    TDrawRectShape::ListProperties(list);
    list.push_back(LineProperty.get());
    list.push_back(FillProperty.get());
    list.push_back(RoundProperty.get());
}

void TDrawRectangle_Template::AddShapeElement(I_GraphicsCanvas& canvas, const TFloatPoint& origin) const
{
    const TCoordPoint& radius = RoundProperty->Radius;
    // The radius is stored in 1/100 mm but the element takes mm: 250 by 100 becomes a corner of
    // 2.5 by 1.
    const TFloatPoint corner = FloatPoint(static_cast<float>(radius.X.AsMillimeters()),
                                          static_cast<float>(radius.Y.AsMillimeters()));
    canvas.drawElement(std::make_unique<TRectangleElement>(FrameOnPage(origin), *LineProperty, *FillProperty, corner,
                                                           canvas.isRecording()));
}

void TDrawRectangle_Template::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context)
{
    // The shape goes to the canvas before the base prints, so the object frame follows it and is
    // not covered by the interior.
    AddShapeElement(canvas, origin);
    TDrawRectShape::PrintOn(canvas, origin, context);
}

std::unique_ptr<TColorUndoInfo> TDrawRectangle_Template::SetFillColor(TColor color, TGradientKind gradient,
                                                                      TFillTarget target)
{
    return SetShapeColor(LineProperty.get(), FillProperty.get(), color, gradient, target);
}

void TDrawRectangle_Template::RestoreFillColor(TColorUndoInfo* info, TFillTarget target)
{
    RestoreShapeColor(LineProperty.get(), FillProperty.get(), info, target);
}

// --- TDrawRectangle

RM_DRAW_OBJECT_CLASS_IMPL(TDrawRectangle)

void TDrawRectangle::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext&)
{
    AddShapeElement(canvas, origin);
}
