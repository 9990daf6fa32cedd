#pragma once
// Text on an arc: its lines follow ellipses inscribed in its frame, each character turned with
// the curve. The template carries what the arc text and the merge arc text share: the text
// template's properties, on which the frame, fill and corners draw, and the arc settings the
// lines draw from (the margins and character settings are kept but not used for the lines).
// Record of the arc text: Flag, Rect, Line, Fill, Round, Margin, Char, FanShapedChar, StrList.

#include "document/character/CharProperties.h"
#include "document/character/DrawCharacter.h"
#include "document/character/FanShapedCharProperty.h"
#include "document/text/FanShapedCharDrawing.h"
#include "foundation/GraphicsElement.h"

#include <memory>

class TDrawFanShapedCharElement : public TRectGraphicsElement {
public:
    // rect is the object's rectangle (drawing box and clip), layoutBox the box the ellipses
    // are inscribed in, both in millimetres.
    TDrawFanShapedCharElement(const TFloatRect& rect, const TFloatRect& layoutBox,
                              std::unique_ptr<TFanShapedCharDrawing> drawing);

    void drawOn(I_GraphicsContext& context) override;

    const TFloatRect& LayoutBox() const { return m_layoutBox; }
    TFanShapedCharDrawing& Drawing() const { return *m_drawing; }

private:
    TFloatRect m_layoutBox;
    std::unique_ptr<TFanShapedCharDrawing> m_drawing;
};

// The layout of lines with the arc settings arc: a point size as an em height, otherwise the
// character width and height; lengths in mm.
std::unique_ptr<TFanShapedCharDrawing> MakeFanShapedCharDrawing(const TFanShapedCharProperty& arc,
                                                                const TStrings& lines, bool withReverse);

// Where frame (1/100 mm) is too small for the lines' holding radius (TFanShapedCharDrawing::
// HoldingRadius) and ArcInnermostRoom more, the frame grown about its centre until it holds
// them; else frame.
inline constexpr int32_t ArcInnermostRoom = 100;
TCoordRect FrameHoldingArcLines(const TCoordRect& frame, const TFanShapedCharProperty& arc, const TStrings& lines);

class TDrawFanShapedChar_Template : public TDrawCharacter_Template {
public:
    TDrawFanShapedChar_Template();
    ~TDrawFanShapedChar_Template() override;

    TFanShapedCharProperty& FanShapedChar() { return *FanShapedCharProperty; }
    const TFanShapedCharProperty& FanShapedChar() const { return *FanShapedCharProperty; }

    // The rectangle template's targets; the font colour (target 2) is the arc settings'.
    std::unique_ptr<TColorUndoInfo> SetFillColor(TColor color, TGradientKind gradient, TFillTarget target) override;
    void RestoreFillColor(TColorUndoInfo* info, TFillTarget target) override;

    // The layout of lines with the arc settings: a point size as an em height, otherwise the
    // character width and height; lengths in mm.
    std::unique_ptr<TFanShapedCharDrawing> CreateFanShapedCharDrawing(const TStrings& lines, bool withReverse) const;

protected:
    void ListProperties(TPropertyList& list) const override;
    // The lines on the ellipses of the whole frame (the margins are not used).
    void PrintLines(I_GraphicsCanvas& canvas, const TFloatPoint& origin, const TStrings& lines,
                    bool withReverse) const;

private:
    std::unique_ptr<TFanShapedCharProperty> FanShapedCharProperty;
};

class TDrawFanShapedChar : public TDrawFanShapedChar_Template {
    RM_DRAW_OBJECT_CLASS(TDrawFanShapedChar)
public:
    TDrawFanShapedChar();
    ~TDrawFanShapedChar() override;

    TStrListProperty& Text() { return *StrListProperty; }
    const TStrListProperty& Text() const { return *StrListProperty; }

    // The frame and fill, then the lines on their ellipses.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TStrListProperty> StrListProperty;
};
