/*
 * Draws a dotted frame and a centred caption over the box of a barcode that has no data. The
 * caption is sized from the document box but placed in the device rectangle, with the resolution
 * handed to Draw to connect the two.
 */
#include "barcode/PutinBarcodeInvalidElement.h"

#include "document/text/CharDrawing.h"

TPutinBarcodeInvalidElement::TPutinBarcodeInvalidElement(const TFloatRect& rect, const AnsiString& caption, int32_t rotate)
    : TRectGraphicsElement(rect), Caption(caption), Rotate(rotate)
{
}

void TPutinBarcodeInvalidElement::drawOn(I_GraphicsContext& context)
{
    const TRect r = context.toDeviceRect(Box);
    TCanvas& canvas = context.getCanvas();
    // An odd quarter turn lays the text along the box's height, so the character height comes from
    // the width instead: a box 40 wide and 90 high gives 20, not 45.
    const bool across = Rotate % 2 == 1;
    TCharDrawing caption;
    caption.FontName = Sjis("ＭＳ ゴシック");
    caption.FontColor = clBlack;
    caption.CharHeight = (across ? Box.Right - Box.Left : Box.Bottom - Box.Top) / 2.0L;
    caption.CharShift = csCenter;
    caption.CharVShift = csMiddle;
    caption.ForceRatio = true;
    caption.AutoReduction = true;
    caption.Rotation = Rotate & 3;
    caption.Lines = {Caption};
    caption.Draw(context.getResolution(), canvas, r, r);
    canvas.Pen = TPen{FrameColor, 1, psDot, pmCopy};
    // The clear brush keeps Rectangle from filling over the caption drawn just before.
    canvas.Brush = TBrush{clWhite, bsClear};
    canvas.Rectangle(r);
}
