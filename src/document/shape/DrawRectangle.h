#pragma once
// Rectangles and rounded rectangles. The template carries the outline, interior and corners
// that every text-like object shares; its record holds Flag, Rect, Line, Fill, Round.

#include "document/DrawRectShape.h"
#include "document/shape/ShapeProperties.h"

class TDrawRectangle_Template : public TDrawRectShape {
public:
    TDrawRectangle_Template();
    ~TDrawRectangle_Template() override;

    TLineProperty& Line() { return *LineProperty; }
    const TLineProperty& Line() const { return *LineProperty; }
    TFillProperty& Fill() { return *FillProperty; }
    const TFillProperty& Fill() const { return *FillProperty; }
    TRoundProperty& Round() { return *RoundProperty; }
    const TRoundProperty& Round() const { return *RoundProperty; }

    // The shape, then the on-screen object frame (text-like kinds).
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
    // Fill colour, line colour, gradient start and end (TShapeColorTarget).
    std::unique_ptr<TColorUndoInfo> SetFillColor(TColor color, TGradientKind gradient, TFillTarget target) override;
    void RestoreFillColor(TColorUndoInfo* info, TFillTarget target) override;

protected:
    void ListProperties(TPropertyList& list) const override;
    void AddShapeElement(I_GraphicsCanvas& canvas, const TFloatPoint& origin) const;

private:
    std::unique_ptr<TLineProperty> LineProperty;
    std::unique_ptr<TFillProperty> FillProperty;
    std::unique_ptr<TRoundProperty> RoundProperty;
};

class TDrawRectangle : public TDrawRectangle_Template {
    RM_DRAW_OBJECT_CLASS(TDrawRectangle)
public:
    // The shape alone: a rectangle shows no object frame.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
};
