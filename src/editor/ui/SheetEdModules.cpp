/*
 * Paints the planes of a sheet view and handles picking and dragging them, reaching all shared
 * state through the Editor pointer. A pick goes from the plane's face to the editor, then to the
 * editing unit. A paint is either deferred to a running grab scroll or drawn in layers from the
 * background up to the frames. A drop copies one face into another and then picks the target.
 */
#include "editor/ui/SheetEdModules.h"

#include "editor/ui/SheetEditor.h"
#include "editor/ui/SheetPlane.h"

// --- painter

void TSheetEdPainter::SelectCard(TSheetPlane* plane)
{
    TCardObject* card = plane->Card();
    if (card == Editor->CurrentCard())
        return;
    // The view is updated before the unit, so a CardChanged coming back from the unit finds the
    // face already current and stops there.
    Editor->SetCurrentCard(card);
    if (TEditingUnit* unit = Editor->EditingUnit())
        unit->SetCard(card);
    Editor->Changed();
}

void TSheetEdPainter::FillPlane(TSheetPlane* plane, TCanvas& canvas)
{
    canvas.Pen.Style = psClear;
    canvas.Brush = {Editor->Colors().Plane, bsSolid};
    canvas.FillRect({0, 0, plane->width(), plane->height()});
}

bool TSheetEdPainter::PaintPutOff(TSheetPlane* plane, const TRect& updateRect)
{
    TGrabScroller* scroller = Editor->GrabScroller();
    return scroller && scroller->DeferPaint(plane, updateRect.ToQRect());
}

void TSheetEdPainter::PaintPlane(TSheetPlane* plane, TCanvas& canvas, const TRect& updateRect,
                                 TDrawingContext& context)
{
    if (!PaintPutOff(plane, updateRect))
        PaintLabel(plane, canvas, updateRect, context);
}

void TSheetEdPainter::PaintLabel(TSheetPlane* plane, TCanvas& canvas, const TRect& updateRect,
                                 TDrawingContext& context)
{
    // Filled before the face is looked up, so a plane without one still shows the plane colour.
    FillPlane(plane, canvas);
    TCardObject* card = plane->Card();
    if (!card)
        return;
    const TRect client{0, 0, plane->width(), plane->height()};
    const TPoint offset = plane->OffsetRect.TopLeft();
    const TCoordSystem& system = plane->CoordSystem();
    const TColor planeColor = Editor->Colors().Plane;
    card->PaintBackground(system, canvas, client, offset, true, &updateRect, planeColor);
    card->PaintObjects(system, canvas, client, offset, true, nullptr, context);
    card->DrawOutline(system, canvas, client, offset, true, &updateRect);
    canvas.Brush.Style = bsClear;
    canvas.Pen = {clSilver, 1, psDot, pmCopy};
    canvas.Rectangle(client);
    const TSheetObject* sheet = Editor->Sheet();
    // Without a face per label, several planes can show the current face and the red frame would
    // not single one out.
    if (card == Editor->CurrentCard() && sheet && sheet->Layout.PerLabelDesigns) {
        // Two pixels of red round the label being edited.
        canvas.Pen = {clRed, 1, psSolid, pmCopy};
        // On a 100 by 50 plane the outer rectangle runs from 0, 0 to 100, 50 and the inner from 1,
        // 1 to 99, 49.
        canvas.Rectangle(client);
        canvas.Rectangle(1, 1, client.Right - 1, client.Bottom - 1);
    }
}

// --- drag-dropper

bool TSheetEdDragDropper::CanDrag(TSheetPlane*)
{
    return Editor->Sheet() && Editor->Sheet()->Layout.PerLabelDesigns;
}

void TSheetEdDragDropper::DragOver(TSheetPlane* target, QWidget* source, TDragState state, bool& accept)
{
    auto* plane = dynamic_cast<TSheetPlane*>(source);
    accept = plane && plane != target;
    // The feedback is a toggle, so it flips on the states other than Move; flipping on each Move
    // would make it flicker.
    if (accept && state != TDragState::Move)
        DrawDropFeedback(target);
}

void TSheetEdDragDropper::DragDrop(TSheetPlane* target, QWidget* source)
{
    auto* plane = dynamic_cast<TSheetPlane*>(source);
    if (plane && plane->Card() && target->Card())
        target->Card()->CopyObjectsFrom(*plane->Card(), nullptr);
    // The target is picked even when nothing was copied.
    Editor->SelectPlane(target);
}

void TSheetEdDragDropper::DrawDropFeedback(TSheetPlane* plane)
{
    plane->ToggleDropFeedback();
}
