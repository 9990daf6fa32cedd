#pragma once
// A mouse controller that writes down what reaches its operations, one line:
// "down L 10,10 #8 up L 10,10 dbl 10,10 " (# the shift state when it is not empty).

#include "editor/MouseController.h"

#include <string>

inline const char* ButtonName(TMouseButton b)
{
    switch (b) {
    case TMouseButton::mbLeft:
        return "L";
    case TMouseButton::mbRight:
        return "R";
    case TMouseButton::mbMiddle:
        return "M";
    }
    return "?";
}

class TRecordingController : public TMouseController {
public:
    std::string Log;

protected:
    void DoMouseDown(TMouseButton b, TShiftState s, int32_t x, int32_t y) override { Add("down", b, s, x, y); }
    void DoMouseMove(TShiftState, int32_t x, int32_t y) override
    {
        Log += "move " + std::to_string(x) + "," + std::to_string(y) + " ";
    }
    void DoMouseUp(TMouseButton b, TShiftState s, int32_t x, int32_t y) override { Add("up", b, s, x, y); }
    void DoDblClick(int32_t x, int32_t y) override
    {
        Log += "dbl " + std::to_string(x) + "," + std::to_string(y) + " ";
    }

private:
    void Add(const char* what, TMouseButton b, TShiftState s, int32_t x, int32_t y)
    {
        Log += std::string(what) + " " + ButtonName(b) + " " + std::to_string(x) + "," + std::to_string(y);
        if (s)
            Log += " #" + std::to_string(s);
        Log += " ";
    }
};

