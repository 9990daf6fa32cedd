#pragma once
// TFanShapedCharDrawing writes the lines of arc text along concentric ellipses inscribed in a
// box, the first line outermost, each character turned to follow the curve. Lengths are
// millimetres until a character is placed; angles are tenths of a degree, clockwise from the
// top of the ellipse.

#include "document/text/CharDevice.h"
#include "document/text/CharShift.h"
#include "foundation/Coordinate.h"
#include "platform/AnsiString.h"
#include "platform/Color.h"
#include "platform/Types.h"

#include <cstdint>
#include <vector>

class TCanvas;

// One character as it stands on its ellipse.
struct TPlacedChar {
    AnsiString Text;
    TPoint Point;           // device pixels: the middle of the character's baseline
    int32_t Escapement = 0; // tenths of a degree, counter-clockwise

    friend bool operator==(const TPlacedChar&, const TPlacedChar&) = default;
};

class TFanShapedCharDrawing {
public:
    AnsiString FontName;
    TColor FontColor = clBlack;
    long double CharWidth = 0;  // mm; 0 = the font's own proportions
    long double CharHeight = 0; // mm; negative = em height, positive = cell height
    long double CharInterval = 0;
    long double LineInterval = 0;
    TCharShift CharShift = csCenter;
    bool Bold = false;
    bool Italic = false;
    int32_t BaseAngle = 0;
    bool Reverse = false;
    TStrings Lines;

    // Where every character stands when the lines are laid out in box (device pixels) at
    // resolution (dots per inch per axis). Empty when nothing is drawn; never raises.
    std::vector<TPlacedChar> Layout(const TFloatPoint& resolution, I_CharMeasurer& measurer, const TRect& box) const;

    // The layout drawn one character at a time, each clipped to clip.
    void Draw(const TFloatPoint& resolution, I_CharMeasurer& measurer, I_CharDevice& device, const TRect& clip,
              const TRect& box) const;
    // On a canvas, measuring on the program's measuring context.
    void Draw(const TFloatPoint& resolution, TCanvas& canvas, const TRect& clip, const TRect& box) const;

    // How far the lines reach in from the outermost ellipse, in mm: the heights of the lines
    // the layout takes off the radii and the line intervals between them. Negative when the
    // lines cannot be measured.
    long double LinesDepth(I_CharMeasurer& measurer) const;
    // The smallest radius of the outermost ellipse, in mm, that holds the lines: their depth,
    // and with several lines so much more that the innermost keeps that depth free inside it
    // and every line inside the first runs within half a turn. Negative when the lines cannot
    // be measured.
    long double HoldingRadius(I_CharMeasurer& measurer) const;

    // The drawing font without its escapement; false when it is too small to draw.
    bool DrawingFont(const TFloatPoint& resolution, TCharFont& font) const;
};
