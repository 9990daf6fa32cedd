#pragma once
// Gives a rectangle an image's aspect while keeping its area, for images that replace the
// one an object showed.

#include "foundation/Coordinate.h"

// The rectangle (1/100 mm) with the aspect of an image of width x height pixels, about the
// same area (at most 1 m on a side) and centre, kept inside -50000 .. 50000 on each axis.
// An image without pixels leaves the rectangle as it is.
TCoordRect FitRectToImage(const TCoordRect& rect, int32_t width, int32_t height);
