#pragma once
// The label-face editor as its mouse operators see it: the geometry of its client area, the
// selection, snapping, the ruler markers, the drag of a move and the guide bars. The face
// editor implements it; the operators change the face only through it and through the face's
// undoable operations.

#include "document/ObjectGesture.h"
#include "editor/MouseController.h"
#include "platform/Types.h"

#include <cstdint>

class I_DragRunner;
class I_ObjectTransfer;
class TDrawObject;
class TDrawObjList;

// Which objects the rubber band selects: those it meets, or those it holds whole.
enum class TRubberBandMode : uint8_t { Intersect = 0, Include = 1 };

class I_CardEditorSite : public I_ObjectGestureSite {
public:
    // The client area's size, pixels.
    virtual TPoint GetClientSize() const = 0;
    // The lengths (1/100 mm) the client area's width and height stand for.
    virtual TPoint GetVirtualExtent() const = 0;
    // The face's size, bleed included, and its bleed; (0, 0) without a face.
    virtual TPoint GetPageSize() const = 0;
    virtual TPoint GetPageOrigin() const = 0;

    // The selected objects, the one selected last at index 0.
    virtual const TDrawObjList& GetSelection() const = 0;
    // Selecting an object already selected changes nothing; each tells the views.
    virtual void AddSelection(TDrawObject* object) = 0;
    virtual void RemoveSelection(TDrawObject* object) = 0;
    virtual void ClearSelection() = 0;
    // Empties the selection without telling the views.
    virtual void ResetSelection() = 0;

    // A client pixel snapped to the grid, guides and face edges (raw: only converted).
    virtual void SnapPoint(const TPoint& pixel, bool raw, TPoint& document, TPoint& snappedPixel) = 0;
    // The move (1/100 mm) that brings a box of documentBox, moved to movedPixelBox by
    // rawOffset, onto the grid, a guide or a face edge.
    virtual TPoint SnapRect(const TRect& documentBox, const TRect& movedPixelBox, const TPoint& rawOffset) = 0;
    virtual bool GetGridSnap() const = 0;
    virtual bool GetGuideSnap() const = 0;

    virtual void HideMousePosition() = 0;
    virtual TRubberBandMode GetRubberBandMode() const = 0;

    // The runner of a move's drag; none keeps the move inside the editor.
    virtual I_DragRunner* GetDragRunner() const = 0;
    // The formats objects travel in; none: drags carry no objects and foreign data is refused.
    virtual I_ObjectTransfer* GetObjectTransfer() const = 0;
    // Aborts the gesture under way.
    virtual void CancelOperation() = 0;
    // Deletes the selection as one undoable step.
    virtual void Clear() = 0;

    // A new guide bar (vertical: at an X position) on the face's sheet.
    virtual void AddGuide(bool vertical, int32_t position) = 0;
};
