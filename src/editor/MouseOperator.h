#pragma once
// Mouse operators: each gesture on the face editor (a press, its moves and its release) is
// carried out by one operator, which answers at each step whether it takes part or is done.
// The editor's controller keeps the operator current and ends the operation on its answer.
// An operator keeps its feedback (a ghost, a band) as state; the editor's paint event draws
// it last, and the operator tells the editor when it changes.
//
// Points are pixels of the editor's client area; the tracked points are also held as lengths
// (1/100 mm) in the editor's coordinate system.

#include "editor/CardEditorSite.h"

#include <optional>

class TCanvas;

class TMouseOperator {
public:
    explicit TMouseOperator(I_CardEditorSite& site) : Site(site) {}
    virtual ~TMouseOperator() = default;
    TMouseOperator(const TMouseOperator&) = delete;
    TMouseOperator& operator=(const TMouseOperator&) = delete;

    // True: the operator takes the gesture. The base tracks the start point.
    virtual bool MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    // False ends the gesture. The base tracks the point and shows it on the rulers.
    virtual bool MouseMove(TShiftState shift, int32_t x, int32_t y);
    // False: finished; true keeps the operator current for further clicks. The base tracks the
    // end point and finishes.
    virtual bool MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
    // Aborts the gesture: nothing changes, the feedback goes.
    virtual void Cancel() {}
    // Draws the feedback of the present state; nothing when none is shown.
    virtual void DrawGhost(TCanvas& canvas) const = 0;
    // The client pixels the feedback covers now: empty when none shows, none when the operator
    // cannot say (the editor then repaints its whole client area).
    virtual std::optional<TRect> GhostBounds() const { return std::nullopt; }

    const TGesturePoint& StartPoint() const { return m_start; }
    const TGesturePoint& CurrentPoint() const { return m_current; }
    I_CardEditorSite& GetSite() const { return Site; }

    // Tracked points snap to the grid and the guides.
    bool Snapping = true;

protected:
    // Clamps the point into the client area (both ends included), snaps it unless snapping is
    // off and keeps it as the current point.
    void TrackPoint(int32_t x, int32_t y);
    // Tracks the point, which becomes the start point too.
    void TrackStart(int32_t x, int32_t y);
    // Tracks the point and shows it on both rulers.
    void TrackMove(int32_t x, int32_t y);

    I_CardEditorSite& Site;

private:
    TGesturePoint m_start;
    TGesturePoint m_current;
};

// Current while foreign data is dragged over the editor, so that the editor scrolls when the
// pointer nears its edges; the drop target ends it.
class TMouseTargetOperator : public TMouseOperator {
public:
    using TMouseOperator::TMouseOperator;
    bool MouseDown(TMouseButton, TShiftState, int32_t, int32_t) override { return true; }
    bool MouseMove(TShiftState, int32_t, int32_t) override { return true; }
    bool MouseUp(TMouseButton, TShiftState, int32_t, int32_t) override { return false; }
    void DrawGhost(TCanvas&) const override {}
    std::optional<TRect> GhostBounds() const override { return TRect{}; }
};

// Shift state helpers.
inline bool HasShift(TShiftState shift)
{
    return (shift & ssShift) != 0;
}
inline bool HasCtrl(TShiftState shift)
{
    return (shift & ssCtrl) != 0;
}
