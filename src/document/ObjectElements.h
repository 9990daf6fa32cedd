#pragma once
// The graphics elements the object framework adds to drawings: the placeholder of objects with
// nothing to show, the on-screen object frame, and the marker of content that cannot be drawn.

#include "foundation/GraphicsElement.h"
#include "platform/AnsiString.h"

#include <vector>

// A grey cross-hatched box with a caption fitted inside (a numbering object without a format,
// an image object without an image). Vertical captions stand one character per line.
class TDrawEmptyObjElement : public TRectGraphicsElement {
public:
    TDrawEmptyObjElement(const TFloatRect& box, AnsiString caption, bool vertical)
        : TRectGraphicsElement(box), Caption(std::move(caption)), Vertical(vertical) {}

    void drawOn(I_GraphicsContext& context) override;

    AnsiString Caption;
    bool Vertical = false;

    // Caption sizes tried, largest first, in points; below MinBoldPoints the style is normal.
    static constexpr int MaxPoints = 12;
    static constexpr int MinPoints = 3;
    static constexpr int MinBoldPoints = 5;
};

// A one-pixel silver frame around an object (on screen only).
class TDrawObjFrameElement : public TRectGraphicsElement {
public:
    explicit TDrawObjFrameElement(const TFloatRect& box) : TRectGraphicsElement(box) {}
    void drawOn(I_GraphicsContext& context) override;
};

// Marks an object whose content cannot be drawn (a barcode whose data does not encode): a red
// frame with the message in red italics, or with both diagonals when there is no message.
class TInvalidElement : public TRectGraphicsElement {
public:
    TInvalidElement(const TFloatRect& box, AnsiString message)
        : TRectGraphicsElement(box), Message(std::move(message)) {}
    void drawOn(I_GraphicsContext& context) override;

    AnsiString Message;
    // The message is never taller than this, in device pixels.
    static constexpr int MaxMessageHeight = 20;
};

// Splits Shift-JIS text into its characters (one or two bytes each).
std::vector<AnsiString> SplitSjisCharacters(const AnsiString& text);
