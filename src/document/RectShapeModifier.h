#pragma once
// The eight grab handles of one rectangle-framed object. Dragging a handle moves the edges it
// names in a working rectangle; with Shift the box stays square. The release gives the
// object the normalised rectangle as one undoable step.

#include "document/ObjectModifier.h"
#include "foundation/Coordinate.h"

#include <memory>
#include <vector>

class TDrawRectShape;

class TRectShapeModifier : public TObjectModifier {
    RM_OBJECT_MODIFIER_CLASS(TRectShapeModifier)
public:
    TRectShapeModifier(I_ObjectGestureSite& site, TDrawRectShape& object);

    TDrawRectShape& Shape() const;
    // The frame while it is being dragged (1/100 mm).
    const TCoordRect& WorkingRect() const { return m_working; }

    void UpdateHandles() override;
    void HandleEntered() override;
    bool MouseDown(const TGesturePoint& point, bool shift) override;
    bool MouseMove(const TGesturePoint& point, bool shift) override;
    bool MouseUp(const TGesturePoint& point, bool shift) override;
    // A red dotted rectangle of the working rectangle.
    void DrawGhost(TCanvas& canvas) const override;

    void TakeScaledGeometry(const TBoxScale& scale) override;
    // The working rectangle normalised, and a changed aspect flag of an image.
    void CollectChanges(TPropertyChanges& changes) const override;

protected:
    // The drag step of the handle to the document point.
    virtual void DragHandle(const TPoint& point, bool shift);
    // What the release gives the object as one undoable step: the normalised working
    // rectangle.
    virtual std::vector<std::unique_ptr<TObjProperty>> DraggedProperties() const;
    // Moves the edges the current handle names to the point.
    void MoveEdges(const TPoint& point);
    // Keeps the box square while the current handle is dragged to the point.
    void SquareResize(const TPoint& point);
    // The width and height the moving edges would give at the point (signed: negative past
    // the fixed edge); the present size's magnitude on an axis that does not move.
    void DraggedSize(const TPoint& point, int64_t& width, int64_t& height) const;
    // Places the moving edges from the fixed ones.
    void PlaceEdges(int64_t width, int64_t height);

    TCoordRect m_working;
};
