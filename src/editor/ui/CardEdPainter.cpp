/*
 * Draws the face in layers from back to front, with Paint setting the order: plane colour, card
 * background, guide lines, objects, outline. PaintGuides is called in the middle of that and
 * checks the editor again for itself, since it can also be called alone. Without an editor nothing
 * is drawn, and without a card only the plane colour is.
 */
#include "editor/ui/CardEdPainter.h"

#include "document/CardObject.h"
#include "document/SheetObject.h"
#include "editor/ui/CardEditor.h"
#include "platform/Canvas.h"

void TCardEdPainter::Paint(TCanvas& canvas, const TRect& updateRect, TDrawingContext& context)
{
    TCardEditor* editor = Editor();
    if (!editor)
        return;
    canvas.Pen.Style = psClear;
    canvas.Brush = {editor->Colors().Plane, bsSolid};
    canvas.FillRect(updateRect);
    TCardObject* card = editor->GetCard();
    if (!card)
        return;
    const TCoordSystem& system = editor->CoordSystem();
    const TRect label{system.OriginX, system.OriginY, system.OriginX + system.PixelsX, system.OriginY + system.PixelsY};
    card->PaintBackground(system, canvas, label, {}, false, &updateRect, editor->Colors().Plane);
    PaintGuides(canvas);
    card->PaintObjects(system, canvas, label, {}, false, &updateRect, context);
    card->DrawOutline(system, canvas, label, {}, false, &updateRect);
}

void TCardEdPainter::PaintGuides(TCanvas& canvas)
{
    TCardEditor* editor = Editor();
    TSheetObject* sheet = editor ? editor->GetSheet() : nullptr;
    if (!sheet)
        return;
    const TCoordSystem& system = editor->CoordSystem();
    canvas.Pen = {clRed, 1, psSolid, pmCopy};
    canvas.Brush.Style = bsClear;
    for (int i = 0; i < sheet->VerticalGuides.Count(); ++i) {
        // The device position counts from the face's origin, so the origin is added, while the
        // line runs over the editor's full height.
        const int32_t x = sheet->VerticalGuides.GetItem(i).ToDeviceX(system) + system.OriginX;
        canvas.MoveTo(x, 0);
        canvas.LineTo(x, editor->height());
    }
    for (int i = 0; i < sheet->HorizontalGuides.Count(); ++i) {
        const int32_t y = sheet->HorizontalGuides.GetItem(i).ToDeviceY(system) + system.OriginY;
        canvas.MoveTo(0, y);
        canvas.LineTo(editor->width(), y);
    }
}

void TCardEdPainter::PaintFrame(TCanvas& canvas)
{
    // The qualified name calls the base version directly, past any override.
    if (TCardEditor* editor = Editor())
        editor->TDrawingEditor::PaintPlaneFrame(canvas);
}
