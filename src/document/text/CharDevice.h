#pragma once
// What the text layout needs from fonts: a measuring context that answers text extents in
// logical units, and a drawing target that writes glyph runs at device points. The layout
// arithmetic only talks to these two, so tests can lay text out with exact fake metrics.

#include "platform/AnsiString.h"
#include "platform/Color.h"
#include "platform/Exceptions.h"
#include "platform/Types.h"

#include <cstdint>

// One failed step of a layout. The fitting loops react to it (halving the measuring
// resolution), so it never leaves the text drawing.
RM_DECLARE_EXCEPTION(ECharDrawingError, Exception);

// A logical font as the layout asks for it.
struct TCharFont {
    AnsiString FaceName;    // Shift-JIS; a leading "@" asks for vertical forms
    int32_t Height = 0;     // negative: em height; positive: cell height
    int32_t Width = 0;      // average character width; 0 = the font's own proportions
    int32_t Escapement = 0; // tenths of a degree, counter-clockwise
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool NumberText = false; // a number format's text: its 0x5C is the yen sign

    friend bool operator==(const TCharFont&, const TCharFont&) = default;
};

struct TTextExtent {
    int32_t Cx = 0; // advance of the run
    int32_t Cy = 0; // cell height
};

// The measuring context (logical units, independent of the target device).
class I_CharMeasurer {
public:
    virtual ~I_CharMeasurer() = default;
    // Raises ECharDrawingError "CreateFontIndirect Error" when no font can be made.
    virtual void SelectFont(const TCharFont& font) = 0;
    // False when the extent cannot be measured. An extent too large for the context is
    // answered as 32767. Below that, extents add up: a text measures as the sum of its
    // characters, so the layout measures each character once and adds.
    virtual bool GetTextExtent(const AnsiString& text, TTextExtent& extent) = 0;
};

// The drawing target (device units). Text is placed by the top-left corner of its cell in
// the font's own rotated frame and clipped to the clip rectangle.
class I_CharDevice {
public:
    virtual ~I_CharDevice() = default;
    virtual void SelectFont(const TCharFont& font, TColor color) = 0;
    // Width of one space of the selected font.
    virtual int32_t SpaceWidth() = 0;
    virtual void TextOut(int32_t x, int32_t y, const AnsiString& text, const TRect& clip) = 0;
    // Text placed by the middle of its baseline instead, turned about that point.
    virtual void TextOutBaselineCentre(int32_t x, int32_t y, const AnsiString& text, const TRect& clip) = 0;
};
