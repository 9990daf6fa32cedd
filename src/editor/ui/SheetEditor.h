#pragma once
// The sheet view: the whole paper at a zoom, with one plane per label showing the face
// printed there and a transparent overlay hatching what the current printer cannot print.
// A click on a label picks its face, a double click opens it in the face editor, and, when
// every label has a face of its own, dragging one label onto another copies its design.
// Rulers, scrolling, zoom and the middle-button grab scroll come from the drawing editor,
// whose page and virtual extent here are the paper itself (turned with the layout).
//
// Painting the planes and the rules of dragging are modules the program replaces by its
// product ones. TInterfacedSheetEditor is the form the main window keeps: it listens to the
// editing unit, which tells it the current sheet and face.

#include "editor/EditingUnit.h"
#include "editor/ui/DrawingEditor.h"
#include "editor/ui/GrabScroller.h"
#include "editor/ui/SheetEdModules.h"

#include <functional>
#include <memory>
#include <vector>

class TDrawingPrnMargin;
class TSheetPlane;

class TSheetEditor : public TDrawingEditor {
    Q_OBJECT
public:
    // Between the labels the view shows this.
    static constexpr TColor BetweenLabelsColor = 0xE0E0E0;

    // The view's outer panel becomes a child of owner, as for every drawing editor.
    explicit TSheetEditor(QWidget* owner);
    ~TSheetEditor() override;

    // The editor takes the module (none: no painting of faces, or no dragging).
    void SetPainter(std::unique_ptr<TSheetEdPainter> painter);
    void SetDragDropper(std::unique_ptr<TSheetEdDragDropper> dragDropper);
    TSheetEdPainter* Painter() const { return m_painter.get(); }
    TSheetEdDragDropper* DragDropper() const { return m_dragDropper.get(); }

    // Builds the planes for the sheet (nothing for the sheet already shown) and lays them out.
    void SetSheet(TSheetObject* sheet);
    TSheetObject* Sheet() const { return m_sheet; }
    // The current face, always one of the sheet's front faces: another sheet's face, or none,
    // makes it none. The planes of the old and the new face repaint.
    void SetCurrentCard(TCardObject* card);
    TCardObject* CurrentCard() const { return m_currentCard; }
    // Frees the planes and the overlay.
    void ClearPlanes();
    // The first plane showing the face, or none.
    TSheetPlane* FindPlane(const TCardObject* card) const;
    // The painter's pick of the plane's face.
    void SelectPlane(TSheetPlane* plane);
    // In label order of the paper's positions.
    const std::vector<TSheetPlane*>& Planes() const { return m_planes; }
    void InvalidatePlanesOf(const TCardObject* card);
    TDrawingPrnMargin* Overlay() const { return m_overlay; }

    TEditingUnit* EditingUnit() const { return m_editingUnit; }
    // The editing unit's, or the view's own while it has none.
    TDrawingContext& GetDrawingContext();
    // While a middle-button grab scroll runs.
    TGrabScroller* GrabScroller() const { return m_grabScroller.get(); }

    // After a double click on a label (the main window switches its tools there).
    std::function<void(TSheetEditor*)> OnPlaneDblClick;

    void Changed() override;
    void FrameResize() override;
    TPoint GetPageSize() const override;
    TPoint GetPageOrigin() const override { return {}; }
    TPoint GetStoredViewCenter() const override;
    // On an axis where the paper fits the view, its middle.
    void StoreViewCenter(const TPoint& centre) override;
    int32_t GetStoredZoom(int32_t defaultZoom) const override;
    void StoreZoom(int32_t zoom) override;
    void ScrollLines(int32_t n) override;

    // The mouse on a plane: a left press picks and may start a drag, a double click opens the
    // face; the rest is the view's.
    void PlaneMouseDown(TSheetPlane* plane, TMouseButton button, int32_t x, int32_t y);
    void PlaneDblClick(TSheetPlane* plane);
    // Grab scrolling, for the view's own mouse events and the planes' (sender: where x and y
    // count from).
    void GrabMouseDown(QWidget* sender, TMouseButton button, int32_t x, int32_t y);
    void GrabMouseMove(int32_t x, int32_t y);
    void GrabMouseUp(TMouseButton button);

protected:
    // The fit modes centre on the paper, which is the whole virtual extent.
    TPlaneLayoutInput LayoutInput(int32_t zoom) const override;
    // The paper between the labels.
    void Paint(TCanvas& canvas, const TRect& updateRect) override;

    void SetEditingUnitField(TEditingUnit* unit) { m_editingUnit = unit; }

private:
    void CreatePlanes();
    void LayOutPlanes();

    TEditingUnit* m_editingUnit = nullptr;
    std::vector<TSheetPlane*> m_planes;
    TSheetObject* m_sheet = nullptr;
    TCardObject* m_currentCard = nullptr;
    std::unique_ptr<TGrabScroller> m_grabScroller;
    std::unique_ptr<TSheetEdPainter> m_painter;
    std::unique_ptr<TSheetEdDragDropper> m_dragDropper;
    TDrawingPrnMargin* m_overlay = nullptr;
    // For painting without an editing unit.
    std::unique_ptr<TDrawingContext> m_ownContext;
};

// The sheet view as the main window keeps it: the editing unit's listener and the unit's
// sheet editor. It leaves its unit when destroyed. (The platform's reference count is Qt's
// ownership here: the view belongs to the widget that owns its outer panel.)
class TInterfacedSheetEditor : public TSheetEditor, public I_SheetEditor, private I_EditingUnitListener {
    Q_OBJECT
public:
    explicit TInterfacedSheetEditor(QWidget* owner);
    ~TInterfacedSheetEditor() override;

    // Leaves the old unit's listeners and joins the new one's.
    void SetEditingUnit(TEditingUnit* unit) override;
    TEditingUnit* GetEditingUnit() const override { return EditingUnit(); }

    bool GetVisible() const override { return TSheetEditor::GetVisible(); }
    void SetVisible(bool visible) override { TSheetEditor::SetVisible(visible); }
    // The view and every plane repaint.
    void Invalidate() override;
    void ScrollLines(int32_t n) override { TSheetEditor::ScrollLines(n); }
    int32_t GetZoom(int32_t defaultZoom) const override { return GetStoredZoom(defaultZoom); }
    // With a sheet: stored in it, laid out anew and reported.
    void SetZoom(int32_t zoom) override;
    void SetFocus() override { setFocus(); }
    // The view and every plane repaint at once.
    void Refresh() override;

private:
    void UnitDestroyed() override;
    void SheetChanged(TSheetObject* sheet) override { SetSheet(sheet); }
    void CardChanged(TCardObject* card) override;
    void ContextChanged() override { Invalidate(); }
};
