/*
 * Tracks a drag as a ghost line and turns it into a line object on release. The base class keeps
 * the start and current points, each in document units and in pixels: the ghost uses the pixels,
 * the new object the document values.
 */
#include "document/line/LineCreator.h"

#include "document/CardObject.h"
#include "document/line/DrawLine.h"
#include "document/line/LineProperties.h"

bool TDrawLineCreator::MouseDown(const TGesturePoint& point, bool shift)
{
    TDrawObjCreator::MouseDown(point, shift);
    ShowGhost();
    return true;
}

bool TDrawLineCreator::MouseMove(const TGesturePoint& point, bool shift)
{
    TDrawObjCreator::MouseMove(point, shift);
    // Must follow the base call, which is given the unconstrained pointer position; the
    // constrained point then replaces it.
    if (shift)
        SetCurrentPoint(AtDocument(ConstrainLineEnd(StartPoint().Document, point.Document)));
    Site.ShowRulerMarkers(CurrentPoint().Document, rmBoth);
    ShowGhost();
    return true;
}

bool TDrawLineCreator::MouseUp(const TGesturePoint&, bool)
{
    HideGhost();
    if (TCardObject* card = Site.GetCard()) {
        std::unique_ptr<TDrawLine> line = CreateDrawObjectOf<TDrawLine>();
        const TPoint start = StartPoint().Document;
        // The release position is ignored in favour of the last tracked point, so a Shift
        // constraint survives the release. Without a card no object is made.
        const TPoint end = CurrentPoint().Document;
        line->Ends().Start = TCoordPoint(start.X, start.Y);
        line->Ends().End = TCoordPoint(end.X, end.Y);
        card->AddObject(std::move(line));
    }
    return false;
}

void TDrawLineCreator::DrawGhost(TCanvas& canvas) const
{
    SelectGhostPen(canvas, clBlack);
    canvas.MoveTo(StartPoint().Pixel.X, StartPoint().Pixel.Y);
    canvas.LineTo(CurrentPoint().Pixel.X, CurrentPoint().Pixel.Y);
}
