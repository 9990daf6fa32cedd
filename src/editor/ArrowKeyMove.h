#pragma once
// Moving the selection with the arrow keys: each press brings the selection's box edge on
// the side of the key to the next multiple of the step (counted from the face's corner, on
// both sides of it), never beyond the virtual area.

#include "platform/Types.h"

#include <cstdint>

enum class TArrowKey : uint8_t { Left, Up, Right, Down };

// 1 mm a press, 0.1 mm with Shift, in 1/100 mm.
constexpr int32_t ArrowStep = 100;
constexpr int32_t ArrowFineStep = 10;

// The move of the box (1/100 mm) for one press; (0, 0) when its edge already touches the
// limit on that side.
TPoint ArrowKeyDelta(const TRect& box, const TRect& limit, TArrowKey key, int32_t step);
