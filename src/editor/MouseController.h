#pragma once
// The router of a plane's mouse events. It ignores small moves while a button is held (the
// dead zone is measured from the press) and hands the rest to overridable operations; the
// face editor's controller overrides them.
//
// Qt reports a double click as press, release, double click, release: there is no second
// press to drop, so a double click only goes to DoDblClick and the next press is the user's.

#include <cstdint>

enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// Keys and buttons held during a mouse event.
using TShiftState = uint8_t;
enum : TShiftState {
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
};

class TMouseController {
public:
    virtual ~TMouseController() = default;

    // A move closer than this to the press on both axes is dropped while the button is held.
    static constexpr int32_t DeadZone = 5;

    void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void MouseMove(TShiftState shift, int32_t x, int32_t y);
    void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    void DblClick(int32_t x, int32_t y);

    // Forgets the press under way. The state is process-wide: one gesture at a time in the
    // whole program.
    static void ResetDrag();
    static bool IsButtonDown();

protected:
    virtual void DoMouseDown(TMouseButton, TShiftState, int32_t, int32_t) {}
    virtual void DoMouseMove(TShiftState, int32_t, int32_t) {}
    virtual void DoMouseUp(TMouseButton, TShiftState, int32_t, int32_t) {}
    virtual void DoDblClick(int32_t, int32_t) {}
};
