#pragma once
// The gestures of the object tools as model code: creating an object by dragging, resizing
// one or several objects through a grab handle. A gesture receives the points of one mouse
// gesture from the face editor (already clamped and snapped there, in pixels and in
// 1/100 mm), changes the face only through its undoable operations, and keeps the feedback
// it shows (a rubber rectangle or line) as state that the editor's paint event draws. The
// face editor's mouse operators run these gestures and place the grab handles a modifier
// describes.

#include "platform/Canvas.h"
#include "platform/Types.h"

#include <memory>
#include <vector>

class TCardObject;
class TCoordSystem;
class TDrawObject;
class TDrawObjList;
class TObjProperty;

// One tracked point of a gesture.
struct TGesturePoint {
    TPoint Pixel;    // the editor's client area
    TPoint Document; // 1/100 mm in the editor's coordinate system
    friend bool operator==(const TGesturePoint&, const TGesturePoint&) = default;
};

// Which ruler markers follow a gesture.
enum TRulerMarkers : int { rmNone = 0, rmX = 1, rmY = 2, rmBoth = 3 };

// What a gesture needs of the face editor that runs it.
class I_ObjectGestureSite {
public:
    virtual ~I_ObjectGestureSite() = default;
    // Document units to the editor's pixels, with its origin.
    virtual const TCoordSystem& GetCoordSystem() const = 0;
    // The face being edited; none between faces.
    virtual TCardObject* GetCard() const = 0;
    // The rulers mark the document point on the axes the flags name.
    virtual void ShowRulerMarkers(const TPoint& point, TRulerMarkers markers) = 0;
    // The feedback changed or was hidden: the editor paints it again.
    virtual void GhostChanged() = 0;
};

class TObjectGesture {
public:
    explicit TObjectGesture(I_ObjectGestureSite& site) : Site(site) {}
    virtual ~TObjectGesture() = default;
    TObjectGesture(const TObjectGesture&) = delete;
    TObjectGesture& operator=(const TObjectGesture&) = delete;

    // The answers of the editor's mouse operators: MouseDown true takes the gesture,
    // MouseMove false ends it, MouseUp false finishes it. The base keeps the points.
    virtual bool MouseDown(const TGesturePoint& point, bool shift);
    virtual bool MouseMove(const TGesturePoint& point, bool shift);
    virtual bool MouseUp(const TGesturePoint& point, bool shift);
    // Aborts the gesture: nothing changes, the feedback goes.
    virtual void Cancel();
    // Draws the feedback of the present state (the editor's paint event calls it while
    // GhostShown answers true).
    virtual void DrawGhost(TCanvas& canvas) const = 0;

    bool GhostShown() const { return m_ghostShown; }
    const TGesturePoint& StartPoint() const { return m_start; }
    const TGesturePoint& CurrentPoint() const { return m_current; }
    I_ObjectGestureSite& GetSite() const { return Site; }

    // Whether the editor snaps the points it tracks for this gesture.
    bool Snapping = true;

protected:
    void ShowGhost();
    void HideGhost();
    void SetCurrentPoint(const TGesturePoint& point) { m_current = point; }
    // The document point with its pixel point recomputed (with the system's origin).
    TGesturePoint AtDocument(const TPoint& document) const;

    I_ObjectGestureSite& Site;

private:
    TGesturePoint m_start;
    TGesturePoint m_current;
    bool m_ghostShown = false;
};

// The pens of the feedback: a dotted one-pixel pen that inverts what it crosses (so it
// shows on any colour), with a clear brush.
void SelectGhostPen(TCanvas& canvas, TColor color);
