#pragma once
// Two-colour gradient fills of a rectangle, a rounded rectangle or an ellipse, clipped to
// the shape. The routines never raise: a failure leaves the gradient unpainted, the outline
// drawn.

#include "foundation/Region.h"
#include "platform/Canvas.h"
#include "platform/Color.h"

#include <cstdint>
#include <functional>
#include <memory>

// The number is the one fill records store; a stored number outside these paints nothing.
enum class TGradientKind : uint8_t {
    TopToBottom = 0,
    LeftToRight = 1,
    FromBottomLeft = 2, // diagonal from the bottom-left corner
    FromTopLeft = 3,    // diagonal from the top-left corner
    ConcentricRectangles = 4,
    ConcentricEllipses = 5, // start colour outside, end colour in the middle
};

struct TGradientFill {
    TGradientKind Kind = TGradientKind::TopToBottom;
    TColor StartColor = clBlack;
    TColor EndColor = clWhite;
    // Bands of 10 pixels instead of a twentieth of the extent.
    bool FixedStep = false;
};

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

    TGradientFill Fill;
    bool IsEllipse = false;

private:
    void PaintVertical();
    void PaintHorizontal();
    void PaintDiagonal(bool fromBottomLeft);
    void PaintConcentric(const TRect& r, const std::function<void(const TRect&)>& fill);

    std::unique_ptr<TRegion> m_region;
    TCanvas* m_canvas = nullptr;
    TRect m_bounds;
};

// Pixels a gradient may span on either axis (an A3 sheet at 1200 dpi fits; regions end
// below 65536); a larger shape gets its outline only.
constexpr int64_t MaxGradientExtent = int64_t{1} << 15;

// The canvas's pen draws the outline over the gradient; a clear brush draws the outline only.
void FillGradientRect(TCanvas& canvas, const TRect& rect, const TGradientFill& fill);
// corner: width and height of the corner ellipse.
void FillGradientRoundRect(TCanvas& canvas, const TRect& rect, const TPoint& corner, const TGradientFill& fill);
void FillGradientEllipse(TCanvas& canvas, const TRect& rect, const TGradientFill& fill);
