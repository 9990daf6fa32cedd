#pragma once
// Text objects. The template carries what every text-like object shares (the rectangle
// template's frame line, fill and corners, the margins and the character settings); the text
// object adds its lines. Record: Flag, Rect, Line, Fill, Round, Margin, Char, StrList.

#include "document/character/CharProperties.h"
#include "document/shape/DrawRectangle.h"
#include "document/text/CharDrawing.h"

#include <memory>

class TDrawCharacter_Template : public TDrawRectangle_Template {
public:
    // No frame line.
    TDrawCharacter_Template();
    ~TDrawCharacter_Template() override;

    TMarginProperty& Margin() { return *MarginProperty; }
    const TMarginProperty& Margin() const { return *MarginProperty; }
    TCharProperty& Char() { return *CharProperty; }
    const TCharProperty& Char() const { return *CharProperty; }

    // The frame moves by the deltas; sizes and intervals scale by the factor unless the text
    // fits its frame.
    void ResizeBy(int32_t left, int32_t top, int32_t right, int32_t bottom, long double factor) override;
    // The rectangle template's targets and the font colour (target 2).
    std::unique_ptr<TColorUndoInfo> SetFillColor(TColor color, TGradientKind gradient, TFillTarget target) override;
    void RestoreFillColor(TColorUndoInfo* info, TFillTarget target) override;

    // The layout of lines with these settings: a point size as an em height, otherwise the
    // character width and height; lengths in mm.
    std::unique_ptr<TCharDrawing> CreateCharDrawing(const TStrings& lines) const;
    // The frame less the margins, in mm on the page.
    TFloatRect LayoutBoxOnPage(const TFloatPoint& origin) const;

    // Millimetres per point as the layout takes a point size.
    static constexpr long double MillimetersPerFontPoint = 0.3527763888888889L;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TMarginProperty> MarginProperty;
    std::unique_ptr<TCharProperty> CharProperty;
};

// The lines a text transfer carries.
class TStringsFlavorObject : public TFlavorObject {
public:
    TStrings Lines;
};

class TDrawCharacter : public TDrawCharacter_Template {
    RM_DRAW_OBJECT_CLASS(TDrawCharacter)
public:
    TDrawCharacter();
    ~TDrawCharacter() override;

    TStrListProperty& Text() { return *StrListProperty; }
    const TStrListProperty& Text() const { return *StrListProperty; }

    // The frame and fill, then the lines inside the margins; without lines a placeholder
    // on screen and nothing in print.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
    // The text flavour, once the transfer manager has named it.
    void GetDataFlavors(TDataFlavorList& flavors) const override;
    // The text flavour takes the lines of a TStringsFlavorObject.
    void SetFlavorObject(const TDataFlavor& flavor, std::unique_ptr<TFlavorObject>& object) override;
    // The text flavour answers a copy of the lines (the caller frees it).
    TFlavorObject* GetFlavorObject(const TDataFlavor& flavor, bool& owned) override;

    // The text flavour of the transfer manager; set where that flavour is made.
    static inline const TDataFlavor* TextFlavor = nullptr;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TStrListProperty> StrListProperty;
};
