/*
 * Lets the user drag either end of a line, or scale it with a selection, without touching the
 * object until the change is committed. Two working points are copied from the object, changed by
 * the gesture and drawn as the ghost. WorkingEnds packs them into a property, which goes to the
 * card on release or into a collected set of changes. The handles follow the object's stored
 * points, not the working ones.
 */
#include "document/line/LineModifier.h"

#include "document/CardObject.h"
#include "document/line/DrawLine.h"

RM_OBJECT_MODIFIER_CLASS_IMPL(TLineModifier, TDrawLine)

TLineModifier::TLineModifier(I_ObjectGestureSite& site, TDrawLine& line) : TObjectModifier(site, line, 2)
{
    RememberPoints();
    UpdateHandles();
}

TDrawLine& TLineModifier::Line() const
{
    // The cast holds because the constructor accepts only a TDrawLine.
    return static_cast<TDrawLine&>(Object());
}

void TLineModifier::RememberPoints()
{
    m_start = Line().Ends().Start.AsPoint();
    m_end = Line().Ends().End.AsPoint();
}

void TLineModifier::UpdateHandles()
{
    TObjectModifier::UpdateHandles();
    const TCoordSystem& system = Site.GetCoordSystem();
    // Replaces the positions left by the base class, so each handle sits on its end point.
    SetHandleCenter(0, PointOnDevice(system, Line().Ends().Start.AsPoint()));
    SetHandleCenter(1, PointOnDevice(system, Line().Ends().End.AsPoint()));
}

void TLineModifier::ShowMovingPoint()
{
    Site.ShowRulerMarkers(DraggingStart() ? m_start : m_end, rmBoth);
}

void TLineModifier::HandleEntered()
{
    RememberPoints();
    ShowMovingPoint();
}

bool TLineModifier::MouseDown(const TGesturePoint& point, bool shift)
{
    // The working points are refreshed before the ghost is shown, because DrawGhost reads them and
    // they may be left over from an earlier drag.
    RememberPoints();
    ShowGhost();
    TObjectModifier::MouseDown(point, shift);
    return true;
}

bool TLineModifier::MouseMove(const TGesturePoint& point, bool shift)
{
    TObjectModifier::MouseMove(point, shift);
    // A reference, so the assignment below changes the working point itself; the other end stays
    // put and anchors the Shift constraint.
    TPoint& moving = DraggingStart() ? m_start : m_end;
    const TPoint& fixed = DraggingStart() ? m_end : m_start;
    moving = shift ? ConstrainLineEnd(fixed, point.Document) : point.Document;
    ShowMovingPoint();
    ShowGhost();
    return true;
}

bool TLineModifier::MouseUp(const TGesturePoint& point, bool shift)
{
    HideGhost();
    TObjectModifier::MouseUp(point, shift);
    if (TCardObject* card = Line().GetCard()) {
        // The property is owned here and must live through the call, which gets only a raw
        // pointer. A line without a card keeps its old ends.
        const std::unique_ptr<TStEdProperty> ends = WorkingEnds();
        card->ChangeProperties(&Line(), {ends.get()});
    }
    return false;
}

void TLineModifier::DrawGhost(TCanvas& canvas) const
{
    const TCoordSystem& system = Site.GetCoordSystem();
    const TPoint a = PointOnDevice(system, m_start);
    const TPoint b = PointOnDevice(system, m_end);
    SelectGhostPen(canvas, clRed);
    canvas.MoveTo(a.X, a.Y);
    canvas.LineTo(b.X, b.Y);
}

int TLineModifier::DraggedEdges(const TRect& selectionBox) const
{
    const TPoint dragged = DraggingStart() ? Line().Ends().Start.AsPoint() : Line().Ends().End.AsPoint();
    const TPoint other = DraggingStart() ? Line().Ends().End.AsPoint() : Line().Ends().Start.AsPoint();
    // Centres doubled, so that a half is not lost.
    const int64_t cx2 = static_cast<int64_t>(selectionBox.Left) + selectionBox.Right;
    const int64_t cy2 = static_cast<int64_t>(selectionBox.Top) + selectionBox.Bottom;
    int edges = 0;
    if (dragged.X < other.X)
        edges |= ebLeft;
    else if (dragged.X > other.X)
        edges |= ebRight;
    else if (2 * static_cast<int64_t>(dragged.X) < cx2)
        edges |= ebLeft;
    else if (2 * static_cast<int64_t>(dragged.X) > cx2)
        edges |= ebRight;
    if (dragged.Y < other.Y)
        edges |= ebTop;
    else if (dragged.Y > other.Y)
        edges |= ebBottom;
    else
        edges |= 2 * static_cast<int64_t>(dragged.Y) > cy2 ? ebBottom : ebTop;
    return edges;
}

void TLineModifier::TakeScaledGeometry(const TBoxScale& scale)
{
    // Maps from the object's stored points, not the working ones, so repeated calls during a drag
    // do not add up.
    m_start = scale.Map(Line().Ends().Start.AsPoint());
    m_end = scale.Map(Line().Ends().End.AsPoint());
}

void TLineModifier::CollectChanges(TPropertyChanges& changes) const
{
    changes.Add(Line(), WorkingEnds());
}

std::unique_ptr<TStEdProperty> TLineModifier::WorkingEnds() const
{
    auto ends = std::make_unique<TStEdProperty>();
    ends->Start = TCoordPoint(m_start.X, m_start.Y);
    ends->End = TCoordPoint(m_end.X, m_end.Y);
    return ends;
}
