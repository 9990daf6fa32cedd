#pragma once
// TCharDrawing lays out and draws the lines of a text-like object inside a box: horizontal
// or vertical writing, four rotations, pitch, alignment, distribution, wrapping with
// line-start punctuation, shrinking to fit, fit-to-frame sizing and upright digit groups.
// Lengths are millimetres until a font is made or a glyph is placed.

#include "document/text/CharDevice.h"
#include "document/text/CharShift.h"
#include "foundation/Coordinate.h"
#include "platform/AnsiString.h"
#include "platform/Color.h"
#include "platform/Types.h"

#include <cstdint>

class QPainter;
class TCanvas;

// Measuring starts at this many logical units per millimetre and halves on failure.
constexpr int32_t MeasuringUnitsPerMM = 100;
// A measured extent at or past this (in logical units) is taken for a failed measurement.
constexpr int32_t ExtentLimit = 32767;

class TCharDrawing {
public:
    TCharDrawing() = default;

    AnsiString FontName;
    TColor FontColor = clBlack;
    long double CharWidth = 0;  // mm; 0 = the font's own proportions
    long double CharHeight = 0; // mm; negative = em height, positive = cell height
    long double CharInterval = 0;
    long double LineInterval = 0;
    uint8_t CharShift = csLeft;
    uint8_t CharVShift = csTop;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Vertical = false;
    bool WrapMode = false;
    bool ForceRatio = false;
    TStrings Lines;
    int32_t Rotation = 0;
    bool FixedFrame = false;
    bool AutoReduction = false;
    bool VertInHorz = false;
    bool FixedFrameAutoSize = false;
    // The lines are a number format's text, whose 0x5C draws as the yen sign.
    bool NumberText = false;
    // The layout box's size in millimetres before it is rounded to the device, where the
    // caller knows it (zero: taken from the device box). Lines are broken and fitted against
    // it, so that every device breaks and sizes them alike.
    TFloatPoint BoxSize{0, 0};

    // Draws on a painter (a screen, printer, PDF or image), measuring on the shared screen
    // measuring context. Resolution in dots per inch per axis; clip and box in device pixels.
    // Never throws a layout failure: a text that cannot be laid out draws nothing.
    void Draw(const TFloatPoint& resolution, QPainter& painter, const TRect& clip, const TRect& box);
    void Draw(const TFloatPoint& resolution, TCanvas& canvas, const TRect& clip, const TRect& box);

    // The same layout over any measuring context and drawing target.
    void Draw(const TFloatPoint& resolution, I_CharMeasurer& measurer, I_CharDevice& device,
              const TRect& clip, const TRect& box);
};

// The measuring context the program draws with: logical fonts over the installed font files.
I_CharMeasurer& ScreenCharMeasurer();
