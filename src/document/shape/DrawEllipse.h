#pragma once
// Ellipses: an outline and an interior inside the frame. Record: Flag, Rect, Line, Fill.

#include "document/DrawRectShape.h"
#include "document/shape/ShapeProperties.h"

class TDrawEllipse : public TDrawRectShape {
    RM_DRAW_OBJECT_CLASS(TDrawEllipse)
public:
    TDrawEllipse();
    ~TDrawEllipse() override;

    TLineProperty& Line() { return *LineProperty; }
    const TLineProperty& Line() const { return *LineProperty; }
    TFillProperty& Fill() { return *FillProperty; }
    const TFillProperty& Fill() const { return *FillProperty; }

    // The ellipse alone (no object frame).
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
    std::unique_ptr<TColorUndoInfo> SetFillColor(TColor color, TGradientKind gradient, TFillTarget target) override;
    void RestoreFillColor(TColorUndoInfo* info, TFillTarget target) override;
    // TEllipseModifier.
    const TDrawObjModifierClass* ModifierClass() const override;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TLineProperty> LineProperty;
    std::unique_ptr<TFillProperty> FillProperty;
};
