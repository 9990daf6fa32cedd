/*
 * Paints rectangles and ellipses from an element's own copies of the outline and interior. Each
 * drawOn first calls Prepare, which sets the pen and brush and yields the inset device rectangle,
 * and gives up if it answers false. Gradients then go to the gradient helpers, brush fills to the
 * canvas.
 */
#include "document/shape/ShapeElements.h"

#include "foundation/Gradient.h"
#include "foundation/GraphicsContext.h"

TShapeElement::TShapeElement(const TFloatRect& rect, const TLineProperty& line, const TFillProperty& fill,
                             bool recording)
    : TRectGraphicsElement(rect), m_recording(recording)
{
    m_line.Assign(line);
    m_fill.Assign(fill);
}

bool TShapeElement::Prepare(I_GraphicsContext& context, TRect& device) const
{
    TCanvas& canvas = context.getCanvas();
    canvas.Pen = m_line.DevicePen(context);
    canvas.Brush = m_fill.DeviceBrush();
    // The outline lies inside the object's rectangle whatever its style.
    const float inset = static_cast<float>(m_line.Width.AsMillimeters() / 2);
    // A pen is centred on the edge it draws, so each side moves in by half its width: a 1 mm line
    // on a box from 10 to 30 mm runs from 10.5 to 29.5.
    device = context.toDeviceRect(FloatRect(Box.Left + inset, Box.Top + inset, Box.Right - inset, Box.Bottom - inset));
    // GradientFill carries no brush style, so a gradient counts as something to draw even with a
    // clear brush and no line.
    if (m_fill.FillMode == TFillMode::Gradient)
        return true;
    return !(m_line.PenStyle == psClear && m_fill.BrushStyle == bsClear);
}

TGradientFill TShapeElement::GradientFill() const
{
    return {m_fill.GradientType, m_fill.Color, m_fill.Color2, m_recording};
}

TRectangleElement::TRectangleElement(const TFloatRect& rect, const TLineProperty& line, const TFillProperty& fill,
                                     const TFloatPoint& corner, bool recording)
    : TShapeElement(rect, line, fill, recording), m_corner(corner)
{
}

void TRectangleElement::drawOn(I_GraphicsContext& context)
{
    TRect r;
    if (!Prepare(context, r))
        return;
    // The choice below uses device pixels, so a small radius that comes to zero both ways draws a
    // plain rectangle.
    const int32_t cw = context.toDeviceWidth(m_corner.X);
    const int32_t ch = context.toDeviceHeight(m_corner.Y);
    TCanvas& canvas = context.getCanvas();
    if (m_fill.FillMode == TFillMode::Gradient)
        FillGradientRoundRect(canvas, r, {cw, ch}, GradientFill());
    else if (cw == 0 && ch == 0)
        canvas.Rectangle(r);
    else
        canvas.RoundRect(r.Left, r.Top, r.Right, r.Bottom, cw, ch);
}

void TEllipseElement::drawOn(I_GraphicsContext& context)
{
    TRect r;
    if (!Prepare(context, r))
        return;
    TCanvas& canvas = context.getCanvas();
    if (m_fill.FillMode == TFillMode::Gradient)
        FillGradientEllipse(canvas, r, GradientFill());
    else
        canvas.Ellipse(r);
}
