#pragma once
// The rulers' maths: the steps between ticks, the ticks of one ruler with their lengths,
// pens and millimetre labels, the white band over the page and the ruler font size. Pure
// functions; the drawing editor paints what they answer.

#include "platform/Types.h"

#include <cstdint>
#include <vector>

// The width of both ruler bands (and of the corner square between them), in pixels.
constexpr int32_t RulerBand = 26;

// One ruler's geometry, lengths in 1/100 mm.
struct TRulerAxis {
    int32_t Start = 0;        // the plane's edge in the outer panel, pixels
    int32_t Extent = 0;       // the plane's size along the ruler, pixels
    int32_t Page = 0;         // the page's length
    int32_t Origin = 0;       // where counting starts, from the page's edge
    int32_t Virtual = 0;      // the length the plane's size stands for
    int32_t SystemOrigin = 0; // the plane's coordinate-system origin on this axis, pixels
};

struct TRulerTick {
    int32_t Position = 0; // in the outer panel, pixels
    int32_t Length = 0;   // from the band's inner edge outwards
    int32_t PenWidth = 1;
    bool Labelled = false;
    int32_t Millimetres = 0; // the label's value
};

// The first of 10, 100, 1000, ... that spans at least 20 pixels; 0 for an empty axis.
int64_t RulerMajorStep(int32_t extent, int32_t virtualLength);
// The first of major div 10, div 5, div 2 and major that spans at least 5 pixels.
int64_t RulerMinorStep(int64_t major, int32_t extent, int32_t virtualLength);

// The base font size of the labels: Trunc(2 x plane width / (page width x 100)) + 1.
int32_t RulerFontSize(int32_t planeWidth, int32_t pageWidth);
// The labels' own size: the base size limited to 7 .. 9.
int32_t RulerLabelSize(int32_t fontSize);

// The ticks from the origin to as far before the page's far edge, those beyond the corner
// square (Position > RulerBand) and not past visibleEnd, in order.
std::vector<TRulerTick> RulerTicks(const TRulerAxis& axis, int32_t fontSize, int32_t visibleEnd);

// The white band over the page between its origins, [first, last) in outer panel pixels.
void RulerBandSpan(const TRulerAxis& axis, int32_t& first, int32_t& last);
