#pragma once
// The graphics elements of rectangles, rounded rectangles and ellipses. Each keeps copies of
// the outline and interior it was made with, so a recording replays as it was made.

#include "document/shape/ShapeProperties.h"
#include "foundation/GraphicsElement.h"

// What both elements share: the object's rectangle on the page (mm; the drawing box), the
// outline and interior, and whether the target was recording (gradients then step in fixed
// bands).
class TShapeElement : public TRectGraphicsElement {
public:
    TShapeElement(const TFloatRect& rect, const TLineProperty& line, const TFillProperty& fill, bool recording);

    const TLineProperty& Line() const { return m_line; }
    const TFillProperty& Fill() const { return m_fill; }

protected:
    // Selects the pen and brush and answers the rectangle inset by half the line width, in
    // device pixels; false when there is nothing to draw.
    bool Prepare(I_GraphicsContext& context, TRect& device) const;
    // The interior's gradient; a recording steps in fixed bands.
    TGradientFill GradientFill() const;

    TLineProperty m_line;
    TFillProperty m_fill;
    bool m_recording = false;
};

class TRectangleElement : public TShapeElement {
public:
    // corner: the width and height of the corner ellipse in mm (0: square corners).
    TRectangleElement(const TFloatRect& rect, const TLineProperty& line, const TFillProperty& fill,
                      const TFloatPoint& corner, bool recording);
    void drawOn(I_GraphicsContext& context) override;

private:
    TFloatPoint m_corner;
};

class TEllipseElement : public TShapeElement {
public:
    using TShapeElement::TShapeElement;
    void drawOn(I_GraphicsContext& context) override;
};
