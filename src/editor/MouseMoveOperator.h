#pragma once
// Selecting and moving objects: a press on an object selects it (Ctrl toggles it, Shift adds
// it, a plain press replaces the selection unless the object is selected already) and moving
// the pointer moves the unlocked selected objects. With a drag runner the move is a drag, so
// the same gesture can drop the objects into another window; the moves that reach the
// editor's own drop target meanwhile come back here and only move the ghost.
//
// The move is the pointer's own: a drag of n pixels moves the objects by n pixels' length
// (snapped when the sheet snaps), and the ghost shows exactly where they land.

#include "editor/MouseOperator.h"

class TMouseMoveOperator : public TMouseOperator {
public:
    explicit TMouseMoveOperator(I_CardEditorSite& site);

    // Refuses a press on no object.
    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    // Moves the objects as one undoable step, unless the offset is nothing.
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void Cancel() override;
    // The ghost of each unlocked selected object at the offset.
    void DrawGhost(TCanvas& canvas) const override;
    std::optional<TRect> GhostBounds() const override;

    // The move the ghost shows, 1/100 mm.
    const TPoint& Offset() const { return m_offset; }
    // This gesture moves nothing (no object or only locked ones under it, or Ctrl deselected).
    bool Inactive() const { return m_inactive; }
    bool Dragging() const { return m_dragging; }

private:
    void SelectHit(TDrawObject* hit, TShiftState shift);
    // The unlocked selected objects; false when there are none.
    bool TakeBoxes();
    TDrawObjList MovedObjects() const;
    // The ghost's pixel move: where the document box lands minus where it is.
    TPoint GhostDelta() const;
    void SetGhostShown(bool shown);
    void StartDrag();

    bool m_inactive = false;
    bool m_dragging = false;
    bool m_ghostShown = false;
    TRect m_documentBox; // 1/100 mm
    TRect m_pixelBox;    // the document box in client pixels
    TPoint m_offset;
};
