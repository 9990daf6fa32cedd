/*
 * Runs the mouse drag that inserts a rectangle-framed object. Each move updates the tracked point,
 * squares it if Shift is down and redraws the ghost; the release turns the last tracked points
 * into a new object on the card. Sizes are judged in pixels, while the frame is set in document
 * coordinates.
 */
#include "document/DrawObjCreator.h"

#include "document/CardObject.h"
#include "document/DrawRectShape.h"
#include "platform/MessageService.h"
#include "platform/Rounding.h"

#include <cstdlib>

bool TDrawRectShapeCreator::MouseDown(const TGesturePoint& point, bool shift)
{
    TDrawObjCreator::MouseDown(point, shift);
    ShowGhost();
    return true;
}

bool TDrawRectShapeCreator::MouseMove(const TGesturePoint& point, bool shift)
{
    // The base call comes first because MakeSquare corrects the current point it has tracked.
    TDrawObjCreator::MouseMove(point, shift);
    if (shift)
        MakeSquare();
    Site.ShowRulerMarkers(CurrentPoint().Document, rmBoth);
    ShowGhost();
    return true;
}

bool TDrawRectShapeCreator::MouseUp(const TGesturePoint&, bool)
{
    CreateObject();
    HideGhost();
    return false;
}

// The longer side is cut to the shorter: a drag from (0, 0) to (30, -12) becomes (12, -12).
// Differences are taken in 64 bits, as two int32 coordinates can lie further apart than int32
// holds.
void TDrawRectShapeCreator::MakeSquare()
{
    const TPoint start = StartPoint().Document;
    TPoint current = CurrentPoint().Document;
    const int64_t dx = std::llabs(static_cast<int64_t>(current.X) - start.X);
    const int64_t dy = std::llabs(static_cast<int64_t>(current.Y) - start.Y);
    if (dx < dy)
        current.Y = ClampToInt32(current.Y < start.Y ? start.Y - dx : start.Y + dx);
    else
        current.X = ClampToInt32(current.X < start.X ? start.X - dy : start.X + dy);
    SetCurrentPoint(AtDocument(current));
}

void TDrawRectShapeCreator::DrawGhost(TCanvas& canvas) const
{
    const TRect r = RectFromPoints(StartPoint().Pixel, CurrentPoint().Pixel);
    SelectGhostPen(canvas, clBlack);
    canvas.Rectangle(r);
}

bool TDrawRectShapeCreator::IsTooSmall() const
{
    const int64_t dx = std::llabs(static_cast<int64_t>(CurrentPoint().Pixel.X) - StartPoint().Pixel.X);
    const int64_t dy = std::llabs(static_cast<int64_t>(CurrentPoint().Pixel.Y) - StartPoint().Pixel.Y);
    // Both axes must exceed the limit: 10 by 10 passes, 9 by 50 does not.
    if (dx > MinDragPixels && dy > MinDragPixels)
        return false;
    MessageService().Show(Sjis("オブジェクトの範囲が小さすぎます。"), TMsgIcon::None, TMsgButtons::Ok);
    return true;
}

void TDrawRectShapeCreator::CreateObject()
{
    TCardObject* card = Site.GetCard();
    // Without a card the drag ends silently; the size check, which shows a message, is not
    // reached.
    if (!card || IsTooSmall())
        return;
    std::unique_ptr<TDrawRectShape> object = MakeObject();
    object->Frame().SetPoints(StartPoint().Document, CurrentPoint().Document);
    card->AddObject(std::move(object));
}
