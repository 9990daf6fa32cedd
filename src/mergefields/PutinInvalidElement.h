#pragma once
// What a merge object without value shows on screen: a dotted orange frame with its caption
// clipped inside, or with both diagonals when the caption is empty.

#include "document/text/CharDrawing.h"
#include "foundation/GraphicsElement.h"

#include <memory>

class TPutinInvalidElement : public TRectGraphicsElement {
public:
    TPutinInvalidElement(const TFloatRect& box, std::unique_ptr<TCharDrawing> caption)
        : TRectGraphicsElement(box), Caption(std::move(caption)) {}

    void drawOn(I_GraphicsContext& context) override;

    std::unique_ptr<TCharDrawing> Caption;

    static constexpr TColor PenColor = 0x2672FD; // red 253, green 114, blue 38
};
