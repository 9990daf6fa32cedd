/*
 * Resizes a whole selection through one handle of the leader. Each move derives one scaling per
 * axis from the pointer, the leader's box and the selection's box, and hands the same scaling to
 * every selected modifier, whose ghosts together form the feedback. The boxes are read from the
 * objects themselves, not from the ghosts, so a move does not build on the scaling of the move
 * before. The release gathers the modifiers' changes into a single TPropertyChanges.
 */
#include "document/MultiModifier.h"

#include "document/DrawObject.h"
#include "platform/Rounding.h"

TMultiModifier::TMultiModifier(I_ObjectGestureSite& site, std::vector<TObjectModifier*> selection,
                               TObjectModifier& leader)
    : TObjectGesture(site), m_selection(std::move(selection)), m_leader(leader)
{
}

TRect TMultiModifier::SelectionBox() const
{
    TDrawObjList objects;
    for (const TObjectModifier* modifier : m_selection)
        objects.Add(&modifier->Object());
    return objects.GetCoordBox();
}

bool TMultiModifier::MouseDown(const TGesturePoint& point, bool shift)
{
    // The locks are checked before the base records the point, so a refused press leaves neither
    // points nor a ghost.
    for (const TObjectModifier* modifier : m_selection) {
        if (modifier->Object().Flags().Locked)
            return false;
    }
    TObjectGesture::MouseDown(point, shift);
    ShowGhost();
    return true;
}

bool TMultiModifier::MouseMove(const TGesturePoint& point, bool shift)
{
    TObjectGesture::MouseMove(point, shift);
    const TBoxScale scale = ScaleFor(point.Document, shift);
    for (TObjectModifier* modifier : m_selection)
        modifier->TakeScaledGeometry(scale);
    ShowGhost();
    return true;
}

bool TMultiModifier::MouseUp(const TGesturePoint& point, bool shift)
{
    TObjectGesture::MouseUp(point, shift);
    HideGhost();
    TPropertyChanges changes;
    // The release point is only recorded, not scaled: what is collected is what the modifiers hold
    // after the last move.
    for (const TObjectModifier* modifier : m_selection)
        modifier->CollectChanges(changes);
    changes.Perform();
    return false;
}

void TMultiModifier::DrawGhost(TCanvas& canvas) const
{
    for (const TObjectModifier* modifier : m_selection)
        modifier->DrawGhost(canvas);
}

namespace {

// Shift on a corner: the pointer's Y is put on the line through the selection's fixed corner
// and the leader's dragged corner, so the selection keeps its proportions. A leader whose
// dragged side lies on the fixed side leaves the pointer as it is.
TPoint OnProportionalLine(TPoint p, int edges, const TRect& u, const TRect& leader)
{
    long double t = 0;
    int64_t run = 0;
    if (edges & ebLeft) {
        // t is the pointer's distance from the fixed side and run the leader's. With the selection
        // at (0,0)-(100,50), the leader's corner at (100,50) and the pointer at X 200, t is 200,
        // run is 100 and Y becomes 100.
        t = static_cast<long double>(u.Right) - p.X;
        run = static_cast<int64_t>(u.Right) - leader.Left;
    } else {
        t = static_cast<long double>(p.X) - u.Left;
        run = static_cast<int64_t>(leader.Right) - u.Left;
    }
    if (run == 0)
        return p;
    if (edges & ebTop)
        p.Y = ClampToInt32(Round(u.Bottom - t * (static_cast<int64_t>(u.Bottom) - leader.Top) / run));
    else
        p.Y = ClampToInt32(Round(u.Top - t * (static_cast<int64_t>(u.Top) - leader.Bottom) / run));
    return p;
}

} // namespace

TBoxScale TMultiModifier::ScaleFor(const TPoint& point, bool shift) const
{
    const TRect u = SelectionBox();
    const TRect leader = m_leader.Object().GetCoordBox();
    const int edges = m_leader.DraggedEdges(u);
    const bool horizontal = (edges & (ebLeft | ebRight)) != 0;
    const bool vertical = (edges & (ebTop | ebBottom)) != 0;
    TPoint p = point;
    if (shift) {
        if (!horizontal || !vertical)
            return {};
        p = OnProportionalLine(p, edges, u, leader);
    }
    TBoxScale scale;
    // The values are anchor, edge and target. With the selection starting at 0, the leader's right
    // edge at 50 and the pointer at 75, all X values grow by 1.5, so a right edge at 100 goes to
    // 150.
    if (edges & ebLeft)
        scale.X = {true, u.Right, leader.Left, p.X};
    else if (edges & ebRight)
        scale.X = {true, u.Left, leader.Right, p.X};
    if (edges & ebTop)
        scale.Y = {true, u.Bottom, leader.Top, p.Y};
    else if (edges & ebBottom)
        scale.Y = {true, u.Top, leader.Bottom, p.Y};
    return scale;
}
