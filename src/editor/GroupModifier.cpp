/*
 * Turns a drag on one of eight handles into a new box, and that box into property changes for the
 * objects inside. m_working carries the box through the gesture: the press loads it from the
 * group, moves shift its dragged edges, and the release compares it with the group's still
 * unchanged box to get m_scale. CollectChanges reads just the group and m_scale, so MouseUp or
 * TakeScaledGeometry has to set the scale first. The objects stay untouched until the collected
 * changes are performed.
 */
#include "editor/GroupModifier.h"

#include "document/DrawGroup.h"
#include "document/line/LineProperties.h"
#include "document/shape/DrawImage.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <cstdlib>

RM_OBJECT_MODIFIER_CLASS_IMPL(TGroupModifier, TDrawGroup)

TGroupModifier::TGroupModifier(I_ObjectGestureSite& site, TDrawGroup& group) : TObjectModifier(site, group, 8)
{
    SetEightHandleCursors();
    // Within a constructor this runs the class's own UpdateHandles, even for a subclass that
    // overrides it. Group() already works here because the base was built first.
    UpdateHandles();
}

TDrawGroup& TGroupModifier::Group() const
{
    // The cast holds because the constructor accepts only a TDrawGroup.
    return static_cast<TDrawGroup&>(Object());
}

void TGroupModifier::UpdateHandles()
{
    TObjectModifier::UpdateHandles();
    PlaceEightHandles(Group().GetBoundingBox(Site.GetCoordSystem()));
}

void TGroupModifier::HandleEntered()
{
    const TRect box = Group().GetCoordBox();
    m_working = TCoordRect(box.Left, box.Top, box.Right, box.Bottom);
    ShowEightHandleMarkers(m_working);
}

bool TGroupModifier::MouseDown(const TGesturePoint& point, bool shift)
{
    // Reloaded at the press, since m_working may still hold the result of an earlier drag.
    const TRect box = Group().GetCoordBox();
    m_working = TCoordRect(box.Left, box.Top, box.Right, box.Bottom);
    TObjectModifier::MouseDown(point, shift);
    ShowGhost();
    return true;
}

namespace {

// A signOf of zero counts as positive, so a pointer exactly on the fixed edge does not mirror the
// box.
int64_t WithSign(int64_t magnitude, int64_t signOf)
{
    return signOf < 0 ? -magnitude : magnitude;
}

// The integer part of v + 0.5 for a size that is not negative.
int64_t HalfUp(long double v)
{
    return Trunc(v + 0.5L);
}

} // namespace

TRect TGroupModifier::KeepAspectBox(const TRect& box, int edges, const TPoint& point)
{
    int64_t w0 = std::llabs(int64_t{box.Right} - box.Left);
    int64_t h0 = std::llabs(int64_t{box.Bottom} - box.Top);
    if (w0 == 0 && h0 == 0)
        w0 = h0 = 100;
    // f and g are the new width and height measured from the fixed edge, negative once the pointer
    // has crossed it: with Left at 0 and the right edge dragged to -50, f is -50. An axis without
    // a dragged edge keeps its old size.
    int64_t f = (edges & ebLeft) ? int64_t{box.Right} - point.X : (edges & ebRight) ? int64_t{point.X} - box.Left : w0;
    int64_t g = (edges & ebTop) ? int64_t{box.Bottom} - point.Y : (edges & ebBottom) ? int64_t{point.Y} - box.Top : h0;
    const bool horizontal = (edges & (ebLeft | ebRight)) != 0;
    const bool vertical = (edges & (ebTop | ebBottom)) != 0;
    const auto fromWidth = [&] {
        if (w0 != 0)
            g = WithSign(HalfUp(static_cast<long double>(std::llabs(f)) * h0 / w0), g);
    };
    const auto fromHeight = [&] {
        if (h0 != 0)
            f = WithSign(HalfUp(static_cast<long double>(std::llabs(g)) * w0 / h0), f);
    };
    // For a middle handle the idle axis leads, which gives the dragged one its old size back. At a
    // corner the cross products compare |f| / w0 with |g| / h0 without dividing: 200 x 100 dragged
    // to 100 x 80 compares 10000 with 16000, so the width leads and the result is 100 x 50.
    if (!horizontal)
        fromWidth();
    else if (!vertical)
        fromHeight();
    else if (std::llabs(f) * h0 >= std::llabs(g) * w0)
        fromHeight();
    else
        fromWidth();
    // Just the dragged edges are rewritten, so r can come out with Left beyond Right; that is how
    // a mirrored box is expressed.
    TRect r = box;
    if (edges & ebLeft)
        r.Left = ClampToInt32(int64_t{box.Right} - f);
    else if (edges & ebRight)
        r.Right = ClampToInt32(int64_t{box.Left} + f);
    if (edges & ebTop)
        r.Top = ClampToInt32(int64_t{box.Bottom} - g);
    else if (edges & ebBottom)
        r.Bottom = ClampToInt32(int64_t{box.Top} + g);
    return r;
}

bool TGroupModifier::MouseMove(const TGesturePoint& point, bool shift)
{
    TObjectModifier::MouseMove(point, shift);
    const int edges = EightHandleEdges(CurrentHandle());
    // Each move builds on the previous working box, so Shift keeps the proportions the box has at
    // that moment, not those it had at the press.
    TRect r = m_working.AsRect();
    if (shift) {
        r = KeepAspectBox(r, edges, point.Document);
    } else {
        if (edges & ebLeft)
            r.Left = point.Document.X;
        if (edges & ebRight)
            r.Right = point.Document.X;
        if (edges & ebTop)
            r.Top = point.Document.Y;
        if (edges & ebBottom)
            r.Bottom = point.Document.Y;
    }
    m_working = TCoordRect(r.Left, r.Top, r.Right, r.Bottom);
    ShowEightHandleMarkers(m_working);
    ShowGhost();
    return true;
}

TBoxScale TGroupModifier::ScaleBetween(const TRect& from, const TRect& to, int edges)
{
    TBoxScale scale;
    // An entry holds the fixed edge, then the dragged edge's old and new positions: a right edge
    // taken from 200 to 300 in a box starting at 0 gives {true, 0, 200, 300}. An axis with no
    // named edge keeps its default.
    if (edges & ebLeft)
        scale.X = {true, from.Right, from.Left, to.Left};
    else if (edges & ebRight)
        scale.X = {true, from.Left, from.Right, to.Right};
    if (edges & ebTop)
        scale.Y = {true, from.Bottom, from.Top, to.Top};
    else if (edges & ebBottom)
        scale.Y = {true, from.Top, from.Bottom, to.Bottom};
    return scale;
}

bool TGroupModifier::MouseUp(const TGesturePoint& point, bool shift)
{
    HideGhost();
    TObjectModifier::MouseUp(point, shift);
    m_scale = ScaleBetween(Group().GetCoordBox(), m_working.AsRect(), EightHandleEdges(CurrentHandle()));
    TPropertyChanges changes;
    CollectChanges(changes);
    changes.Perform();
    return false;
}

void TGroupModifier::TakeScaledGeometry(const TBoxScale& scale)
{
    // Stands in for a drag when the scale is decided elsewhere: it prepares m_scale and the
    // ghost's box but changes no object.
    m_scale = scale;
    const TRect box = Group().GetCoordBox();
    const TPoint a = scale.Map(box.TopLeft());
    const TPoint b = scale.Map(box.BottomRight());
    m_working = TCoordRect(a.X, a.Y, b.X, b.Y);
}

namespace {

void CollectScaled(const TDrawGroup& group, const TBoxScale& scale, TPropertyChanges& changes)
{
    for (TDrawObject* child : group.Children()) {
        // The scale is passed down unchanged, as nested objects are mapped directly and not
        // relative to their parent group.
        if (const auto* inner = dynamic_cast<const TDrawGroup*>(child))
            CollectScaled(*inner, scale, changes);
        if (const auto* frame = GetProperty<TRectProperty>(*child)) {
            auto scaled = std::make_unique<TRectProperty>();
            scaled->Rect.SetPoints(scale.Map(frame->Rect.TopLeft.AsPoint()), scale.Map(frame->Rect.BottomRight.AsPoint()));
            // Copied before the move below empties scaled; the image check still needs the new
            // frame.
            const TCoordRect rect = scaled->Rect;
            changes.Add(*child, std::move(scaled));
            if (const auto* image = dynamic_cast<const TDrawImage*>(child))
                if (std::unique_ptr<TObjProperty> aspect = image->AspectFlagChangeFor(rect))
                    changes.Add(*child, std::move(aspect));
        }
        if (const auto* ends = GetProperty<TStEdProperty>(*child)) {
            auto scaled = std::make_unique<TStEdProperty>();
            const TPoint start = scale.Map(ends->Start.AsPoint());
            const TPoint end = scale.Map(ends->End.AsPoint());
            scaled->Start = TCoordPoint(start.X, start.Y);
            scaled->End = TCoordPoint(end.X, end.Y);
            changes.Add(*child, std::move(scaled));
        }
    }
}

} // namespace

void TGroupModifier::CollectChanges(TPropertyChanges& changes) const
{
    CollectScaled(Group(), m_scale, changes);
}

void TGroupModifier::DrawGhost(TCanvas& canvas) const
{
    const TCoordSystem& system = Site.GetCoordSystem();
    const TRect r = m_working.ToDeviceRect(system);
    SelectGhostPen(canvas, clRed);
    canvas.Rectangle(r.Left + system.OriginX, r.Top + system.OriginY, r.Right + system.OriginX,
                     r.Bottom + system.OriginY);
}
