#pragma once
// How the face viewer fits a face into its panel: inside a margin of 5 pixels, aspect kept,
// centred. Pure arithmetic in extended precision, halves rounded to even.

#include "foundation/Coordinate.h"
#include "platform/Types.h"

#include <cstdint>

struct TCardViewerLayout {
    // Where the face lies in the panel.
    TRect LabelRect;
    // The face's 1/100 mm onto LabelRect, its top-left corner at the rectangle's.
    TCoordSystem System;

    friend bool operator==(const TCardViewerLayout&, const TCardViewerLayout&) = default;
};

// False (out untouched) when there is nothing to fit: a face without width or height, or a
// panel no larger than its margins on an axis.
bool FitCardIntoPanel(int32_t panelWidth, int32_t panelHeight, int32_t faceWidth, int32_t faceHeight,
                      TCardViewerLayout& out);
