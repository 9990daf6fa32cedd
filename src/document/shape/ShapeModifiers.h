#pragma once
// The grab-handle modifiers of ellipses and of the picture kinds.

#include "document/RectShapeModifier.h"

class TDrawEllipse;
class TDrawImage;

class TEllipseModifier : public TRectShapeModifier {
    RM_OBJECT_MODIFIER_CLASS(TEllipseModifier)
public:
    TEllipseModifier(I_ObjectGestureSite& site, TDrawEllipse& ellipse);
};

// Resizes keeping the picture's natural aspect while Shift is held or the object keeps its
// aspect: at a corner the box is the largest one of that aspect inside the dragged box; at an
// edge handle the moving edge follows the other side's length, not the mouse.
class TImageModifier : public TRectShapeModifier {
    RM_OBJECT_MODIFIER_CLASS(TImageModifier)
public:
    TImageModifier(I_ObjectGestureSite& site, TDrawRectShape& object);

protected:
    void DragHandle(const TPoint& point, bool shift) override;

private:
    // The natural size to keep, or false for a free resize. A size with a zero side counts as
    // 100 x 100.
    bool AspectToKeep(bool shift, int64_t& naturalWidth, int64_t& naturalHeight) const;
    void AspectResize(const TPoint& point, int64_t naturalWidth, int64_t naturalHeight);
};
