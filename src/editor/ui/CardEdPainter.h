#pragma once
// Paints the face editor: the plane colour, the face's background with its grid and trim
// frame, the guide bars, the objects and the face's outline, and the frame of the plane on
// the desk.

#include "editor/ui/CardEdModule.h"
#include "platform/Types.h"

class TCanvas;
class TDrawingContext;

class TCardEdPainter : public TCardEdModule {
public:
    // The update rectangle in the editor's client pixels.
    virtual void Paint(TCanvas& canvas, const TRect& updateRect, TDrawingContext& context);
    // Red one-pixel lines across the editor, over the background and under the objects.
    virtual void PaintGuides(TCanvas& canvas);
    // On the desk's canvas: a black rectangle one pixel outside the plane.
    virtual void PaintFrame(TCanvas& canvas);
};
