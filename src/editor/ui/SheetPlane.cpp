/*
 * Passes mouse input on one label to the sheet editor and turns the attached card's notifications
 * into repaints. The constructor wires the mouse callbacks, SetCard moves the one adapter from
 * card to card, and the adapter asks for a full or a partial redraw. The painter and the
 * drag-dropper are fetched from the editor at each use and may be absent: a plain fill then stands
 * in for the painter, and drops are refused.
 */
#include "editor/ui/SheetPlane.h"

#include "editor/ui/SheetEdModules.h"
#include "editor/ui/SheetEditor.h"

void TSheetPlane_CardAdapter::CardChanged()
{
    m_plane.update();
}

void TSheetPlane_CardAdapter::ObjectChanged(TDrawObject* object)
{
    TRect box = object->GetRedrawBox(m_plane.CoordSystem());
    // The box is relative to the label's full box, so the offset moves it into plane pixels. With
    // an offset of (-4, -3), a box of (10, 10, 30, 20) becomes (6, 7, 26, 17).
    const TPoint offset = m_plane.OffsetRect.TopLeft();
    box = {box.Left + offset.X, box.Top + offset.Y, box.Right + offset.X, box.Bottom + offset.Y};
    m_plane.InvalidateArea(box);
}

TSheetPlane::TSheetPlane(TSheetEditor* editor) : TDrawingPlane(editor), m_editor(editor)
{
    OnMouseDown = [editor](TDrawingPlane* sender, TMouseButton button, TShiftState, int32_t x, int32_t y) {
        editor->PlaneMouseDown(static_cast<TSheetPlane*>(sender), button, x, y);
    };
    OnMouseMove = [editor](TDrawingPlane*, TShiftState, int32_t x, int32_t y) { editor->GrabMouseMove(x, y); };
    OnMouseUp = [editor](TDrawingPlane*, TMouseButton button, TShiftState, int32_t, int32_t) {
        editor->GrabMouseUp(button);
    };
    OnDblClick = [editor](TDrawingPlane* sender, int32_t, int32_t) {
        editor->PlaneDblClick(static_cast<TSheetPlane*>(sender));
    };
}

TSheetPlane::~TSheetPlane()
{
    // The adapter is a member of this plane, so the card must drop its pointer to it before the
    // plane goes.
    SetCard(nullptr);
}

void TSheetPlane::SetCard(TCardObject* card)
{
    // Removal comes first, so passing the card already shown leaves the adapter registered once,
    // not twice.
    if (m_card)
        m_card->RemoveListener(&m_adapter);
    m_card = card;
    if (m_card)
        m_card->AddListener(&m_adapter);
}

void TSheetPlane::ToggleDropFeedback()
{
    m_dropFeedback = !m_dropFeedback;
    update();
}

bool TSheetPlane::ControlDragOver(QWidget* source, const QPoint&, TDragState state)
{
    bool accept = false;
    if (TSheetEdDragDropper* dropper = m_editor->DragDropper())
        dropper->DragOver(this, source, state, accept);
    return accept;
}

void TSheetPlane::ControlDragDrop(QWidget* source, const QPoint&)
{
    if (TSheetEdDragDropper* dropper = m_editor->DragDropper())
        dropper->DragDrop(this, source);
}

void TSheetPlane::Paint(TCanvas& canvas, const TRect& updateRect)
{
    if (TSheetEdPainter* painter = m_editor->Painter()) {
        painter->PaintPlane(this, canvas, updateRect, m_editor->GetDrawingContext());
    } else {
        canvas.Brush = {m_editor->Colors().Plane, bsSolid};
        canvas.FillRect(updateRect);
    }
    if (m_dropFeedback)
        PaintDropFeedback(canvas);
}

void TSheetPlane::PaintDropFeedback(TCanvas& canvas)
{
    canvas.Brush = {clBlack, bsDiagCross};
    canvas.Pen = {clBlack, 1, psClear, pmNot};
    // Without a pen the figure stops a pixel short of its right and bottom edges.
    canvas.Rectangle(0, 0, width() + 1, height() + 1);
    // Later drawing on this canvas would otherwise go on inverting; the clear pen style and the
    // hatch brush stay set.
    canvas.Pen.Mode = pmCopy;
}
