/*
 * Paints in device coordinates, the contents first and the dotted frame last, so that the frame
 * stays visible over the caption.
 */
#include "mergefields/PutinInvalidElement.h"

#include "foundation/GraphicsContext.h"
#include "platform/Canvas.h"

void TPutinInvalidElement::drawOn(I_GraphicsContext& context)
{
    const TRect r = context.toDeviceRect(Box);
    TCanvas& canvas = context.getCanvas();
    canvas.Pen = TPen{PenColor, 1, psDot, pmCopy};
    canvas.Brush.Style = bsClear;
    if (!Caption || Caption->Lines.empty()) {
        canvas.MoveTo(r.Left, r.Top);
        canvas.LineTo(r.Right - 1, r.Bottom - 1);
        canvas.MoveTo(r.Right - 1, r.Top);
        canvas.LineTo(r.Left, r.Bottom - 1);
    } else {
        // The clip lasts only for this block, so the frame below is drawn outside it.
        TClipRegionGuard clip(context, QRegion(r.ToQRect()));
        Caption->Draw(context.getResolution(), canvas, r, r);
    }
    // Set again because the caption was drawn on the same canvas; a filled brush would make
    // Rectangle cover the contents.
    canvas.Brush.Style = bsClear;
    canvas.Pen = TPen{PenColor, 1, psDot, pmCopy};
    canvas.Rectangle(r);
}
