#pragma once
// The insert tool of lines: drag from the start to the end point; with Shift the line keeps
// to the horizontal, the vertical or a diagonal. There is no minimum length.

#include "document/DrawObjCreator.h"

class TDrawLineCreator : public TDrawObjCreator {
public:
    using TDrawObjCreator::TDrawObjCreator;

    bool MouseDown(const TGesturePoint& point, bool shift) override;
    bool MouseMove(const TGesturePoint& point, bool shift) override;
    // Adds the line from the start to the last tracked point.
    bool MouseUp(const TGesturePoint& point, bool shift) override;
    // A dotted line from the start to the current pixel point.
    void DrawGhost(TCanvas& canvas) const override;
};
