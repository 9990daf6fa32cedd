#pragma once
// Drawing a ruled table on a device: the cell fills, then the rules (solid wide rules as
// bands of exact thickness, joined where they meet), clipped to the rounded outline, then
// the outer frame on top. A length of x mm is Trunc(x * dpi / 25.3999 + 0.5) pixels, each
// sum of sizes converted whole so that rounding never accumulates; horizontal lengths use
// the horizontal resolution and vertical ones the vertical.

#include "document/frameline/FrameLineProperty.h"
#include "foundation/GraphicsElement.h"

// A copy of the table made for one drawing.
class TFrameLineDrawing {
public:
    explicit TFrameLineDrawing(const TFrameLineProperty& table) : m_table(table) {}
    TFrameLineDrawing(const TFrameLineDrawing& other) : m_table(other.m_table) {}

    const TFrameLineProperty& Table() const { return m_table; }
    // Draws the table over the layout rectangle (mm) on the context's canvas, whose state
    // it gives back.
    void DrawFrameLine(I_GraphicsContext& context, const TFloatRect& layout) const;

private:
    TFrameLineProperty m_table;
};

class TDrawFrameLineElement : public TRectGraphicsElement {
public:
    // rect: the object's rectangle on the page (mm), as drawing box and as the table's layout.
    TDrawFrameLineElement(const TFloatRect& rect, TFrameLineDrawing drawing);
    void drawOn(I_GraphicsContext& context) override;

    const TFloatRect& Layout() const { return m_layout; }
    const TFrameLineDrawing& Drawing() const { return m_drawing; }

private:
    TFloatRect m_layout;
    TFrameLineDrawing m_drawing;
};

// w div 2 + 1: how far a rule runs on into a crossing rule of w pixels.
int32_t HalfPlus(int32_t w);
