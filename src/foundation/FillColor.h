#pragma once
// A colour with its fill: a single colour, a gradient to a second colour, or a hatch.

#include "platform/Color.h"

#include <cstdint>

enum class TFillColorStyle : uint8_t { csSingleColor, csGradColor, csHatchColor };

struct TFillColor {
    TColor Color = clBlack;
    TFillColorStyle Style = TFillColorStyle::csSingleColor;
    TColor SecondColor = clWhite;
    int GradStyleIndex = 0;  // gradient kind 0..5
    int HatchStyleIndex = 0; // brush style ordinal 0..7
    friend bool operator==(const TFillColor&, const TFillColor&) = default;
};
