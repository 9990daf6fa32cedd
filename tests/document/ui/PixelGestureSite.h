#pragma once
// A gesture site over a face where one pixel is a tenth of a millimetre, for driving the
// insert tools' drags without an editor window.

#include "document/CardObject.h"
#include "document/ObjectGesture.h"

class TPixelSite : public I_ObjectGestureSite {
public:
    explicit TPixelSite(TCardObject* card) : Card(card) {}
    const TCoordSystem& GetCoordSystem() const override { return System; }
    TCardObject* GetCard() const override { return Card; }
    void ShowRulerMarkers(const TPoint&, TRulerMarkers) override {}
    void GhostChanged() override {}
    TGesturePoint At(int32_t x, int32_t y) const { return {{x, y}, {x * 10, y * 10}}; }

    TCoordSystem System{10, 10, 1, 1, 0, 0};
    TCardObject* Card;
};
