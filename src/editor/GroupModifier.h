#pragma once
// The grab handles of a group: eight handles on its box; dragging one moves the edges it
// names in a working box, with Shift keeping the box's proportions, and the release scales
// every object of the group (nested groups included) from the group's box into the working
// box as one undoable step. A drag past the opposite edge mirrors the children: their frames
// are normalised, a line keeps its direction.

#include "document/ObjectModifier.h"
#include "foundation/Coordinate.h"

class TDrawGroup;

class TGroupModifier : public TObjectModifier {
    RM_OBJECT_MODIFIER_CLASS(TGroupModifier)
public:
    TGroupModifier(I_ObjectGestureSite& site, TDrawGroup& group);

    TDrawGroup& Group() const;
    // 1/100 mm.
    const TCoordRect& WorkingBox() const { return m_working; }

    void UpdateHandles() override;
    void HandleEntered() override;
    bool MouseDown(const TGesturePoint& point, bool shift) override;
    bool MouseMove(const TGesturePoint& point, bool shift) override;
    bool MouseUp(const TGesturePoint& point, bool shift) override;
    // The working box, dotted red.
    void DrawGhost(TCanvas& canvas) const override;

    void TakeScaledGeometry(const TBoxScale& scale) override;
    // The scaled frames and end points of every object in the group.
    void CollectChanges(TPropertyChanges& changes) const override;

    // The box the edges name move to with the pointer at point, keeping the proportions of
    // box (Shift): a corner follows the smaller relative size, so the box never passes the
    // pointer; a middle handle keeps the size and flips only across the fixed edge. A box of
    // no size counts as 100 x 100; a step whose divisor would be 0 is left out.
    static TRect KeepAspectBox(const TRect& box, int edges, const TPoint& point);
    // The scaling from box from into box to on the axes the edges name, about the fixed edge.
    static TBoxScale ScaleBetween(const TRect& from, const TRect& to, int edges);

private:
    TCoordRect m_working;
    TBoxScale m_scale;
};
