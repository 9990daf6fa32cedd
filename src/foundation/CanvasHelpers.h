#pragma once
// Drawing helpers shared by the viewers, the editor and the image code: the nesting wait
// cursor, saved canvas states, the 215-colour palette and bitmap scaling.

#include "platform/Canvas.h"
#include "platform/image/Bitmap.h"

#include <memory>

// Nesting counter of the wait cursor; the cursor changes only at 0 <-> 1.
extern int WaitCursorCount;
void BeginWaitCursor();
// An unpaired call (count already 0) does nothing.
void EndWaitCursor();

// The wait cursor for one scope, however it is left.
class TWaitCursorGuard {
public:
    TWaitCursorGuard() { BeginWaitCursor(); }
    ~TWaitCursorGuard() { EndWaitCursor(); }
    TWaitCursorGuard(const TWaitCursorGuard&) = delete;
    TWaitCursorGuard& operator=(const TWaitCursorGuard&) = delete;
};

// One saved canvas state. The clip is not part of it: the clip stack of the region code
// restores clips, and the two must not undo each other's work.
struct TCanvasStack {
    TFont Font;
    TPen Pen;
    TBrush Brush;
    TCopyMode CopyMode = cmSrcCopy;
    TPoint PenPos;
    std::unique_ptr<TCanvasStack> Next; // the state saved before this one
};

// Saves the canvas's font, pen, brush, copy mode and pen position.
void PushCanvasState(TCanvas& canvas);
// Gives the canvas the last saved state back and drops it; nothing when none is saved.
void PopCanvasState(TCanvas& canvas);
// Number of saved states (for checks of pairing).
int CanvasStateDepth();

// Push on construction, pop on destruction.
class TCanvasStateGuard {
public:
    explicit TCanvasStateGuard(TCanvas& canvas) : m_canvas(canvas) { PushCanvasState(canvas); }
    ~TCanvasStateGuard() { PopCanvasState(m_canvas); }
    TCanvasStateGuard(const TCanvasStateGuard&) = delete;
    TCanvasStateGuard& operator=(const TCanvasStateGuard&) = delete;

private:
    TCanvas& m_canvas;
};

// The shared palette for 8-bit pictures: 210 colours of red 0..255 in 6 levels x green in
// 7 x blue in 5 (entry i*35 + j*5 + k), then maroon, olive, purple, silver and grey. Colours
// as 0xAARRGGBB with alpha 255.
const TPalette& GetSharedPalette();

// x + 0.5 truncated for x >= 0, x - 0.5 truncated otherwise.
int32_t RoundHalfAway(long double x);

// Shrinks source into the whole of dest (dest keeps its size) by averaging blocks of
// source pixels; when dest is larger than source in either direction, source is simply
// stretched. Both bitmaps are used as 24 or 32 bits per pixel (others are converted).
void ReduceBitmap(TBitmap& dest, const TBitmap& source);
// Draws source over the whole of dest with smooth (interpolated) scaling.
void SmoothStretchBitmap(TBitmap& dest, const TBitmap& source);
// The size of an image fitted into a square box, keeping its aspect (Round halves to
// even); an empty image gives 0 x 0.
void FitToSquare(int32_t& width, int32_t& height, int32_t box, int32_t imageWidth, int32_t imageHeight);
// 1, 4, 8 or 24 for those formats, else defaultBits.
int PixelFormatBits(TPixelFormat format, int defaultBits);
// Draws the whole bitmap into rect with the raster operation: nearest-pixel stretching
// when the device has more than 8 bits per pixel or the bitmap at most 8, else smooth.
void StretchBitmapToDC(TCanvas& canvas, const TBitmap& bitmap, const TRect& rect, TCopyMode rop);
// There is no such system here.
constexpr bool IsWindowsVista()
{
    return false;
}
