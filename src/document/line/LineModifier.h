#pragma once
// The two grab handles of a line, handle 0 on Start and 1 on End: the dragged end follows the
// pointer (with Shift kept to the horizontal, the vertical or a diagonal from the other end);
// the release is one undoable step.

#include "document/ObjectModifier.h"
#include "document/line/LineProperties.h"
#include "foundation/Coordinate.h"

class TDrawLine;

class TLineModifier : public TObjectModifier {
    RM_OBJECT_MODIFIER_CLASS(TLineModifier)
public:
    TLineModifier(I_ObjectGestureSite& site, TDrawLine& line);

    TDrawLine& Line() const;
    // The two points while an end is dragged (1/100 mm).
    const TPoint& WorkingStart() const { return m_start; }
    const TPoint& WorkingEnd() const { return m_end; }

    void UpdateHandles() override;
    void HandleEntered() override;
    bool MouseDown(const TGesturePoint& point, bool shift) override;
    bool MouseMove(const TGesturePoint& point, bool shift) override;
    bool MouseUp(const TGesturePoint& point, bool shift) override;
    // A red dotted line between the working points.
    void DrawGhost(TCanvas& canvas) const override;

    // From the dragged end: left or right of the other end, above or below it; an end level
    // with the other goes by the side of the selection's centre it lies on.
    int DraggedEdges(const TRect& selectionBox) const override;
    void TakeScaledGeometry(const TBoxScale& scale) override;
    void CollectChanges(TPropertyChanges& changes) const override;

private:
    void RememberPoints();
    bool DraggingStart() const { return CurrentHandle() == 0; }
    void ShowMovingPoint();
    std::unique_ptr<TStEdProperty> WorkingEnds() const;

    TPoint m_start;
    TPoint m_end;
};
