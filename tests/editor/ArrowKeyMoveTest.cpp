// The arrow keys' moves: to the next multiple of the step on the key's side, counted from the
// face's corner on both sides of it, and never past the virtual area.

#include "editor/ArrowKeyMove.h"

#include <gtest/gtest.h>

namespace {

// A unit is 1/100 mm, so the area reaches 500 mm from the corner on each side.
const TRect kLimit{-50000, -50000, 50000, 50000};

// The box is given as left, top, right, bottom. The delta is the move itself, not the new
// position.
struct Case {
    const char* why;
    TRect box;
    TArrowKey key;
    int32_t step;
    TPoint delta;
};

// Rounding goes in the key's direction, not towards zero: a left edge at -250 goes to -300, a
// delta of -50. A bottom edge at 1234 with a step of 10 goes to 1240, a delta of 6. At a limit the
// delta shrinks to the room left, and a box already beyond it gets 0 and is not pulled back.
const Case kCases[] = {
    {"left edge 250 goes to 200", {250, 0, 400, 100}, TArrowKey::Left, ArrowStep, {-50, 0}},
    {"with Shift to 240", {250, 0, 400, 100}, TArrowKey::Left, ArrowFineStep, {-10, 0}},
    {"an edge on a multiple moves a whole step", {300, 0, 400, 100}, TArrowKey::Left, ArrowStep, {-100, 0}},
    {"multiples count on both sides of the corner", {-250, 0, 0, 100}, TArrowKey::Left, ArrowStep, {-50, 0}},
    {"right edge -250 goes to -200", {-400, 0, -250, 100}, TArrowKey::Right, ArrowStep, {50, 0}},
    {"right edge on a multiple", {0, 0, 300, 100}, TArrowKey::Right, ArrowStep, {100, 0}},
    {"up moves the top edge", {0, 250, 100, 400}, TArrowKey::Up, ArrowStep, {0, -50}},
    {"down moves the bottom edge", {0, 0, 100, 1234}, TArrowKey::Down, ArrowFineStep, {0, 6}},
    {"a box at the left limit stays", {-50000, 0, 0, 100}, TArrowKey::Left, ArrowStep, {0, 0}},
    {"30 from the right limit moves 30", {0, 0, 49970, 100}, TArrowKey::Right, ArrowStep, {30, 0}},
    {"30 from the bottom limit with a 0.1 mm step moves 10", {0, 0, 100, 49970}, TArrowKey::Down, ArrowFineStep,
     {0, 10}},
    {"a box past the top limit does not move further", {0, -50100, 100, 0}, TArrowKey::Up, ArrowStep, {0, 0}},
};

TEST(ArrowKeyMove, Cases)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ArrowKeyDelta(c.box, kLimit, c.key, c.step), c.delta);
    }
}

} // namespace
