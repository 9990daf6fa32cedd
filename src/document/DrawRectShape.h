#pragma once
// Objects framed by a rectangle: the base of every object kind except lines.

#include "document/DrawObject.h"

class TDrawRectShape : public TDrawObject {
    RM_DRAW_OBJECT_CLASS(TDrawRectShape)
public:
    TDrawRectShape();
    ~TDrawRectShape() override;

    TRectProperty& RectProp() { return *RectProperty; }
    const TRectProperty& RectProp() const { return *RectProperty; }
    TCoordRect& Frame() { return RectProperty->Rect; }
    const TCoordRect& Frame() const { return RectProperty->Rect; }

    // The frame in pixels moved by the device origin, left and top one pixel further out.
    TRect GetBoundingBox(const TCoordSystem& system) const override;
    // Adds the on-screen frame when the context asks for frames; subclasses call it first.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
    TRect GetCoordBox() const override;
    // Draws the bounding box moved by offset with the canvas's current pen and brush.
    void DrawGhost(const TCoordSystem& system, TCanvas& canvas, const TPoint& offset) override;
    void MoveBy(const TPoint& delta) override;
    // Moves the corners; what the factor means is left to subclasses.
    void ResizeBy(int32_t left, int32_t top, int32_t right, int32_t bottom, long double factor) override;
    // TRectShapeModifier.
    const TDrawObjModifierClass* ModifierClass() const override;
    // Whether resizing keeps a natural aspect, and that natural size.
    virtual bool KeepsAspect(TPoint& naturalSize) const;

    // The frame in mm on the page of a label whose top-left corner is at origin.
    TFloatRect FrameOnPage(const TFloatPoint& origin) const;
    // Marks the frame as content that cannot be drawn (with an optional message).
    void PrintInvalid(I_GraphicsCanvas& canvas, const TFloatPoint& origin, const AnsiString& message);

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TRectProperty> RectProperty;
};
