/*
 * Records the press in one state shared by all controllers and filters moves against it before
 * calling the overridable handlers.
 */
#include "editor/MouseController.h"

#include <cstdlib>

namespace {

struct TGestureState {
    bool ButtonDown = false;
    int32_t DownX = 0;
    int32_t DownY = 0;
};

TGestureState& Gesture()
{
    static TGestureState state;
    return state;
}

} // namespace

void TMouseController::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    TGestureState& g = Gesture();
    g.DownX = x;
    g.DownY = y;
    // Set before the handler runs, so a ResetDrag inside it holds.
    g.ButtonDown = true;
    DoMouseDown(button, shift, x, y);
}

void TMouseController::MouseMove(TShiftState shift, int32_t x, int32_t y)
{
    const TGestureState& g = Gesture();
    // After a press at (100, 100), a move to (104, 104) is dropped and one to (105, 100) passes.
    if (g.ButtonDown && std::abs(x - g.DownX) < DeadZone && std::abs(y - g.DownY) < DeadZone)
        return;
    DoMouseMove(shift, x, y);
}

void TMouseController::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y)
{
    DoMouseUp(button, shift, x, y);
    // Cleared last, so IsButtonDown is still true inside DoMouseUp.
    Gesture().ButtonDown = false;
}

void TMouseController::DblClick(int32_t x, int32_t y)
{
    DoDblClick(x, y);
}

void TMouseController::ResetDrag()
{
    Gesture().ButtonDown = false;
}

bool TMouseController::IsButtonDown()
{
    return Gesture().ButtonDown;
}
