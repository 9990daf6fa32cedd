#pragma once
// TDrawingEditor: the view machinery both design views share. The editor is itself the
// plane (the page); it owns three further widgets, made with the owner it is given:
//   outer panel  - the view's background; its two 26-pixel bands at the top and the left
//                  are the rulers, the corner square between them shows nothing;
//   scroll box   - at (26, 26) in the outer panel, scrolling the desk;
//   desk panel   - the surface around the plane, which draws the plane's frame.
// It lays itself out for a zoom, keeps the view centre, draws ruler markers at the mouse
// position and leaves everything about the document to its subclasses (the page size and
// origin, the stored zoom and view centre, the change notification).
//
// Painting happens in paint events only: the markers are state that the rulers' paint draws
// last, with an inverting pen.

#include "document/ObjectGesture.h"
#include "editor/DrawingLayout.h"
#include "editor/EditingUnit.h"
#include "editor/ui/DrawScrollBox.h"
#include "editor/ui/DrawingPlane.h"
#include "platform/Color.h"

#include <QPointer>
#include <functional>

class QWheelEvent;

struct TDrawingEditorColors {
    TColor Outer = 0xF2DCC8;
    TColor Desk = 0xF5F5F5;
    TColor Plane = 0xFFF3F0;
};

class TDrawingEditor : public TDrawingPlane, public I_EditorView {
    Q_OBJECT
public:
    // The outer panel becomes a child of owner (the owner places it); the panels and the
    // scroll box belong to the owner, as the editor belongs to the desk.
    TDrawingEditor(QWidget* owner, const TPoint& virtualExtent, const TDrawingEditorColors& colors = {});
    ~TDrawingEditor() override;

    QWidget* OuterPanel() const { return m_outer; }
    TDrawScrollBox* ScrollBox() const { return m_scrollBox; }
    QWidget* DeskPanel() const { return m_desk; }
    const TPoint& VirtualExtent() const { return m_virtualExtent; }
    const TDrawingEditorColors& Colors() const { return m_colors; }

    // Whether the zoom can be shown; false while there is no page.
    bool CanZoom(int32_t zoom) const;

    // Shows the markers at a document point (1/100 mm, plane coordinates) on the rulers
    // the flags name; none hides them. OnMousePosition is told either way.
    void ShowMousePosition(const TPoint& point, TRulerMarkers markers);
    void HideMousePosition();
    // The marker point from the page origin, in 1/100 mm.
    TPoint GetMousePosition() const;
    TRulerMarkers GetMarkers() const { return m_markers; }

    // The outer panel's visibility: the whole view.
    bool GetVisible() const override;
    void SetVisible(bool visible) override;

    std::function<void(TDrawingEditor*)> OnMousePosition;
    std::function<void(TDrawingEditor*)> OnFocusEnter;
    std::function<void(TDrawingEditor*)> OnFocusExit;

    // The frame of the plane, on the desk panel's canvas.
    virtual void PaintPlaneFrame(TCanvas& canvas);
    virtual void InvalidateRulers();
    // The view or its document changed.
    virtual void Changed() = 0;
    // Lays the view out for the stored zoom and view centre. A zoom below -2 raises
    // Exception "TDrawingEditor.FrameResize".
    virtual void FrameResize();
    // The rulers, on the outer panel's canvas; stores the view centre first.
    virtual void PaintRulers(TCanvas& canvas);
    // 1/100 mm; (0, 0) when there is no page.
    virtual TPoint GetPageSize() const = 0;
    // From the page's top-left corner to the point the rulers and the mouse position count
    // from, 1/100 mm.
    virtual TPoint GetPageOrigin() const = 0;
    // In virtual-extent units from the plane's top-left corner.
    virtual TPoint GetStoredViewCenter() const = 0;
    virtual void StoreViewCenter(const TPoint& centre) = 0;
    virtual int32_t GetStoredZoom(int32_t defaultZoom) const = 0;
    virtual void StoreZoom(int32_t zoom) = 0;
    // Vertical scroll position += n scroll-bar steps.
    virtual void ScrollLines(int32_t n);

    // Takes the zoom so that the document point under the pointer (client coordinates of
    // the scroll box) stays under it, and reports the change. Nothing without a page or for
    // a zoom that cannot be shown.
    void ZoomAtPoint(int32_t zoom, const QPoint& pointer);

protected:
    void SetVirtualExtent(const TPoint& extent) { m_virtualExtent = extent; }
    // The input of the layout maths for the view as it is now.
    virtual TPlaneLayoutInput LayoutInput(int32_t zoom) const;

    // Fills the update rectangle with the plane colour.
    void Paint(TCanvas& canvas, const TRect& updateRect) override;
    // Draws the markers of the current state with an inverting pen.
    void DrawMousePosition(TCanvas& canvas);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ApplyLayout(const TPlaneLayout& layout);
    QPoint PlaneInOuter() const;
    QPoint ScrollPositions() const;
    // The outer-panel pixels of one marker line; empty when that marker is not shown.
    QRect MarkerRect(TRulerMarkers marker) const;
    void UpdateMarkers();
    void PaintRulerTicks(TCanvas& canvas, const TPoint& page, const TPoint& origin);
    void PaintOuter();
    void PaintDesk();
    // A turn of the wheel with the pointer at a client point of the scroll box: scrolling,
    // or zooming with Ctrl held.
    void WheelTurned(QWheelEvent* event, const QPoint& pointer);

    TDrawingEditorColors m_colors;
    TPoint m_virtualExtent;
    QPointer<QWidget> m_outer;
    QPointer<TDrawScrollBox> m_scrollBox;
    QPointer<QWidget> m_desk;
    TRulerMarkers m_markers = rmNone;
    TPoint m_markerPoint;
    int m_wheelRemainder = 0;
};
