#pragma once
// The ruled table ("表枠"): a box divided into rows and columns, each cell with its own right
// and bottom rule and a fill, in an outer frame. Its record holds the flag, rectangle and
// table property records, in that order; resizing moves the last column's and row's
// boundaries only.

#include "document/DrawRectShape.h"
#include "document/frameline/FrameLineElement.h"
#include "document/frameline/FrameLineProperty.h"

class TDrawFrameLine : public TDrawRectShape {
    RM_DRAW_OBJECT_CLASS(TDrawFrameLine)
public:
    TDrawFrameLine();
    ~TDrawFrameLine() override;

    TFrameLineProperty& FrameLine() { return *FrameLineProperty; }
    const TFrameLineProperty& FrameLine() const { return *FrameLineProperty; }

    // A copy of the table for one drawing.
    TFrameLineDrawing MakeDrawing() const { return TFrameLineDrawing(*FrameLineProperty); }
    // One table element with a copy of the table; an empty table shows its outer frame.
    void PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext& context) override;
    // TFrameLineRectShapeModifier.
    const TDrawObjModifierClass* ModifierClass() const override;

protected:
    void ListProperties(TPropertyList& list) const override;

private:
    std::unique_ptr<TFrameLineProperty> FrameLineProperty;
};
