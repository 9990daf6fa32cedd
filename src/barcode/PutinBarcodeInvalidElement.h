#pragma once
// What a merge barcode without data shows on screen over its grey sample: an orange dotted
// frame with the binding's caption, turned with the barcode, its cell half as high as the
// barcode is across.

#include "foundation/GraphicsElement.h"
#include "platform/AnsiString.h"

#include <cstdint>

class TPutinBarcodeInvalidElement : public TRectGraphicsElement {
public:
    static constexpr TColor FrameColor = 0x2672FD; // orange

    // rotate: the barcode's quarter turns.
    TPutinBarcodeInvalidElement(const TFloatRect& rect, const AnsiString& caption, int32_t rotate);

    void drawOn(I_GraphicsContext& context) override;

    AnsiString Caption;
    int32_t Rotate = 0;
};
