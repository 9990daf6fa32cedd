#pragma once
// The largest rectangle of an image's proportions centred in a frame, in single precision as
// merge images are laid out.

#include "foundation/Coordinate.h"

#include <cstdint>

// The frame itself for an image without a size.
TFloatRect FitImageAspect(const TFloatRect& frame, int32_t width, int32_t height);
