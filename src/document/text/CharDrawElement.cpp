/*
 * Converts a text's layout box and clip to device pixels at print time and passes them to its
 * drawing.
 */
#include "document/text/CharDrawElement.h"

#include "platform/Canvas.h"

TDrawCharElement::TDrawCharElement(const TFloatRect& rect, const TFloatRect& layoutBox,
                                   std::unique_ptr<TCharDrawing> drawing)
    : TRectGraphicsElement(rect), m_layoutBox(layoutBox), m_drawing(std::move(drawing))
{
}

void TDrawCharElement::drawOn(I_GraphicsContext& context)
{
    if (!m_drawing)
        return;
    TRect box = context.toDeviceRect(m_layoutBox);
    // Unrounded millimetres, set before Draw; the layout derives its size from the pixel box
    // unless both are positive.
    m_drawing->BoxSize = {m_layoutBox.Right - m_layoutBox.Left, m_layoutBox.Bottom - m_layoutBox.Top};
    TRect clip = context.toDeviceRect(Box);
    m_drawing->Draw(context.getResolution(), context.getCanvas(), clip, box);
}
