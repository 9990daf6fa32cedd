#pragma once
// Two-colour gradient fills of a rectangle, a rounded rectangle or an ellipse, clipped to
// the shape. Kinds: 0 top to bottom, 1 left to right, 2 diagonal from the bottom-left
// corner, 3 diagonal from the top-left corner, 4 concentric rectangles, 5 concentric
// ellipses (start colour outside, end colour in the middle). Other kinds paint nothing.
// The routines never raise: a failure leaves the gradient unpainted, the outline drawn.

#include "foundation/Region.h"
#include "platform/Canvas.h"
#include "platform/Color.h"

#include <cstdint>
#include <functional>
#include <memory>

class TGradPainter {
public:
    TGradPainter() = default;

    void SetRegion(std::unique_ptr<TRegion> region);
    // Fills the region's bounds by kind, clipped to the region; restores the canvas clip.
    void Paint(TCanvas& canvas);

    // Band width for an extent: 10 with the fixed step, else extent / 20, at least 1.
    int BandWidth(int extent) const;
    // Colour at position p of extent e, channel by channel, truncating.
    TColor ColorAt(int p, int e) const;

    TColor StartColor = clBlack;
    TColor EndColor = clWhite;
    bool IsEllipse = false;
    uint8_t Kind = 0;
    bool FixedStep = false;

private:
    void PaintVertical();
    void PaintHorizontal();
    void PaintDiagonal(bool fromBottomLeft);
    void PaintConcentric(const TRect& r, const std::function<void(const TRect&)>& fill);

    std::unique_ptr<TRegion> m_region;
    TCanvas* m_canvas = nullptr;
    TRect m_bounds;
};

void FillGradientRect(uint8_t kind, TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      TColor startColor, TColor endColor, bool fixedStep);
// x3, y3: width and height of the corner ellipse.
void FillGradientRoundRect(uint8_t kind, TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t x3, int32_t y3, TColor startColor, TColor endColor, bool fixedStep);
void FillGradientEllipse(uint8_t kind, TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         TColor startColor, TColor endColor, bool fixedStep);
