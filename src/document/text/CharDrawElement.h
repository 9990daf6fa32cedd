#pragma once
// The graphics element a text-like object adds when it prints: its rectangle, the layout
// box inside the text margins, and the text drawing it owns.

#include "document/text/CharDrawing.h"
#include "foundation/GraphicsElement.h"

#include <memory>

class TDrawCharElement : public TRectGraphicsElement {
public:
    // rect is the object's rectangle (the drawing box and the clip), layoutBox the rectangle
    // the lines are laid out in, both in millimetres.
    TDrawCharElement(const TFloatRect& rect, const TFloatRect& layoutBox, std::unique_ptr<TCharDrawing> drawing);

    void drawOn(I_GraphicsContext& context) override;

    const TFloatRect& LayoutBox() const { return m_layoutBox; }
    TCharDrawing& Drawing() const { return *m_drawing; }

private:
    TFloatRect m_layoutBox;
    std::unique_ptr<TCharDrawing> m_drawing;
};
