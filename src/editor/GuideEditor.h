#pragma once
// Dragging a guide bar: out of a ruler for a new one, or by its handle for one picked up
// from the sheet. The guide follows the pointer as a line across the editor and is added
// where it is released over the face's trim box; released elsewhere it is gone. A gesture
// that is cancelled (Escape, another button, the window losing the mouse) puts a picked-up
// guide back.

#include "editor/MouseOperator.h"

#include <optional>

class TGuideEditor : public TMouseOperator {
public:
    explicit TGuideEditor(I_CardEditorSite& site);

    // The next gesture drags a vertical guide (an X position) or a horizontal one.
    void SetVertical(bool vertical);
    bool Vertical() const { return m_vertical; }
    // The next gesture drags a guide taken off the sheet from this position, which a
    // cancelled gesture restores.
    void PickUp(bool vertical, int32_t position);

    bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    bool MouseMove(TShiftState shift, int32_t x, int32_t y) override;
    // Adds the guide when it lies over the trim box, and finishes.
    bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) override;
    void Cancel() override;
    // A red line across the client area, inverting what it crosses; none out of range.
    void DrawGhost(TCanvas& canvas) const override;
    std::optional<TRect> GhostBounds() const override;

    // A guide is being dragged: auto-scroll waits.
    bool Dragging() const { return m_dragging; }
    void SetDragging(bool dragging) { m_dragging = dragging; }
    // The guide would be kept if released now.
    bool InRange() const { return m_inRange; }
    // 1/100 mm from the face's corner.
    int32_t Position() const { return m_position; }

private:
    // The pointer's coordinate along the axis the guide moves on.
    int32_t Along(int32_t x, int32_t y) const { return m_vertical ? x : y; }
    void Follow(int32_t along);
    void ShowMarker();
    void SetGhostShown(bool shown);

    bool m_vertical = true;
    bool m_inRange = false;
    bool m_dragging = false;
    bool m_ghostShown = false;
    bool m_moved = false;
    int32_t m_position = 0;
    int32_t m_ghost = 0;
    std::optional<int32_t> m_pickedUp;
};
