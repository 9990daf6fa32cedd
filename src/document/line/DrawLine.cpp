/*
 * Keeps a line as two end points in 1/100 mm and answers geometry questions about it in device
 * pixels. Bounding box, hit test, rectangle test and ghost start from DevicePoints, which converts
 * both ends through PointOnDevice. Barb ends are worked out in 1/100 mm from the arrow property
 * and converted only for the redraw box. Printing takes another path: it hands the properties to a
 * TLineElement, which does its own geometry in millimetres. Moving and resizing change the stored
 * end points directly.
 */
#include "document/line/DrawLine.h"

#include "document/line/LineElement.h"
#include "document/line/LineModifier.h"
#include "foundation/GraphicsContext.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

RM_DRAW_OBJECT_CLASS_IMPL(TDrawLine)

TDrawLine::TDrawLine()
    : StEdProperty(std::make_unique<TStEdProperty>()), LineProperty(std::make_unique<TLineProperty>()),
      ArrowProperty(std::make_unique<TArrowProperty>())
{
}

TDrawLine::~TDrawLine() = default;

void TDrawLine::ListProperties(TPropertyList& list) const
{
    // The base class lists its property first, which gives the record order named in the header:
    // Flag, StEd, Line, Arrow.
    TDrawObject::ListProperties(list);
    list.push_back(StEdProperty.get());
    list.push_back(LineProperty.get());
    list.push_back(ArrowProperty.get());
}

TPoint PointOnDevice(const TCoordSystem& system, const TPoint& point)
{
    const TCoordPoint p(point.X, point.Y);
    // The origin is added in 64 bits and the sum clamped, so a far-off point lands on the edge of
    // the int32 range instead of wrapping round.
    return {ClampToInt32(static_cast<int64_t>(p.ToDeviceX(system)) + system.OriginX),
            ClampToInt32(static_cast<int64_t>(p.ToDeviceY(system)) + system.OriginY)};
}

void TDrawLine::DevicePoints(const TCoordSystem& system, TPoint& a, TPoint& b) const
{
    a = PointOnDevice(system, StEdProperty->Start.AsPoint());
    b = PointOnDevice(system, StEdProperty->End.AsPoint());
}

TRect TDrawLine::GetBoundingBox(const TCoordSystem& system) const
{
    TPoint a, b;
    DevicePoints(system, a, b);
    return RectFromPoints(a, b);
}

std::vector<TPoint> TDrawLine::BarbEnds() const
{
    std::vector<TPoint> ends;
    auto addHead = [&](const TCoordPoint& tip, const TCoordPoint& other) {
        TBarbOffsets barbs;
        // The direction runs from the tip back towards the other end, so the barbs open along the
        // shaft. The differences are taken in long double because two distant int32 values can
        // differ by more than an int32 holds.
        const long double dx = static_cast<long double>(other.X.Value) - tip.X.Value;
        const long double dy = static_cast<long double>(other.Y.Value) - tip.Y.Value;
        // A line of no length has no direction, so it gets no barbs even when a head is switched
        // on.
        if (!ArrowBarbOffsets(dx, dy, ArrowProperty->ArrowSize.Value, ArrowProperty->ArrowAngle, barbs))
            return;
        // The half is added before truncating toward 0, so the two signs round differently: 2.6
        // becomes 3, while -2.6 becomes -2.1 and then -2.
        for (int i = 0; i < 2; ++i)
            ends.push_back({ClampToInt32(tip.X.Value + Trunc(barbs.X[i] + 0.5L)),
                            ClampToInt32(tip.Y.Value + Trunc(barbs.Y[i] + 0.5L))});
    };
    if (ArrowProperty->HeadAtStart())
        addHead(StEdProperty->Start, StEdProperty->End);
    if (ArrowProperty->HeadAtEnd())
        addHead(StEdProperty->End, StEdProperty->Start);
    return ends;
}

TRect TDrawLine::GetRedrawBox(const TCoordSystem& system) const
{
    TRect box = GetBoundingBox(system);
    for (const TPoint& end : BarbEnds()) {
        // Barbs can reach outside the box of the two end points, so each one extends it as an
        // empty rectangle at its pixel.
        const TPoint p = PointOnDevice(system, end);
        ExtendRect(box, {p.X, p.Y, p.X, p.Y});
    }
    // Half the pen lies on each side of the segment, and the extra pixel makes up for the integer
    // division: a pen of 5 pixels widens by 2 + 1 = 3.
    const int32_t widen = system.ToDeviceLength(LineProperty->Width.Value) / 2 + 1;
    return {box.Left - widen, box.Top - widen, box.Right + widen, box.Bottom + widen};
}

void TDrawLine::PrintOn(I_GraphicsCanvas& canvas, const TFloatPoint& origin, TDrawingContext&)
{
    canvas.drawElement(std::make_unique<TLineElement>(origin, *LineProperty, *ArrowProperty, *StEdProperty));
}

namespace {

// Whether p lies within t of the segment a-b along the minor axis, the major axis running
// from a to b (x here; the caller swaps the axes for mostly vertical lines).
bool NearAlongMajorAxis(TPoint a, TPoint b, const TPoint& p, int64_t t)
{
    // The ends are ordered so that dx below is positive. The inequalities are multiplied by dx,
    // and a negative one would reverse them.
    if (b.X < a.X)
        std::swap(a, b);
    // The hit area reaches t pixels past both ends along the major axis.
    if (p.X < a.X - t || p.X > b.X + t)
        return false;
    const int64_t dx = static_cast<int64_t>(b.X) - a.X;
    const int64_t dy = static_cast<int64_t>(b.Y) - a.Y;
    const int64_t across = (static_cast<int64_t>(p.X) - a.X) * dy;
    // Compares p with the line's height at p.X without dividing. For a (0,0), b (100,50), t 10 and
    // p (40,25), across is 2000, between 1500 and 3500, so p hits; p (40,35) gives a lower limit
    // of 2500 and misses.
    return (p.Y + t - a.Y) * dx >= across && across >= (p.Y - t - a.Y) * dx;
}

TPoint Swapped(const TPoint& p)
{
    return {p.Y, p.X};
}

} // namespace

bool TDrawLine::ContainsPoint(const TCoordSystem& system, const TPoint& point) const
{
    TPoint a, b;
    DevicePoints(system, a, b);
    // Thin lines keep a reach of 10 pixels so that they can still be picked; a pen of 30 pixels
    // raises it to 15.
    const int64_t t = std::max<int64_t>(10, system.ToDeviceLength(LineProperty->Width.Value) / 2);
    const int64_t dx = std::llabs(static_cast<int64_t>(b.X) - a.X);
    const int64_t dy = std::llabs(static_cast<int64_t>(b.Y) - a.Y);
    // A line of no length has no direction: only points near it hit it.
    if (dx == 0 && dy == 0)
        return std::llabs(static_cast<int64_t>(point.X) - a.X) <= t && std::llabs(static_cast<int64_t>(point.Y) - a.Y) <= t;
    if (dy < dx)
        return NearAlongMajorAxis(a, b, point, t);
    // Mostly vertical lines, and exact diagonals, are tested with x and y exchanged. The major
    // axis then has a length above 0, because the case of no length was answered above.
    return NearAlongMajorAxis(Swapped(a), Swapped(b), Swapped(point), t);
}

namespace {

// Whether the segment a-b, not parallel to the y axis, crosses a vertical edge at x within
// top..bottom; an edge outside the segment's x range does not count.
bool CrossesVerticalEdge(const TPoint& a, const TPoint& b, int32_t x, int32_t top, int32_t bottom)
{
    if (x < std::min(a.X, b.X) || x > std::max(a.X, b.X))
        return false;
    // Interpolates the segment's y at x: from (0,0) to (10,20), an edge at x 5 is met at y 10. The
    // division needs a.X and b.X to differ, which the caller checks first.
    const long double y = a.Y + static_cast<long double>(x - static_cast<int64_t>(a.X)) *
                                    (static_cast<int64_t>(b.Y) - a.Y) / (static_cast<int64_t>(b.X) - a.X);
    return y >= top && y <= bottom;
}

// The segment's crossing of the rectangle's left or right edge (axes as given).
bool CrossesEitherVerticalEdge(const TPoint& a, const TPoint& b, const TRect& r)
{
    // A vertical segment is left to the pass with swapped axes; this test also keeps the division
    // by zero out of CrossesVerticalEdge.
    if (a.X == b.X)
        return false;
    if (r.Right < std::min(a.X, b.X) || r.Left > std::max(a.X, b.X))
        return false;
    return CrossesVerticalEdge(a, b, r.Left, r.Top, r.Bottom) || CrossesVerticalEdge(a, b, r.Right, r.Top, r.Bottom);
}

} // namespace

bool TDrawLine::IntersectsRect(const TCoordSystem& system, const TRect& rect) const
{
    TPoint a, b;
    DevicePoints(system, a, b);
    if (CrossesEitherVerticalEdge(a, b, rect))
        return true;
    // Exchanging the axes turns the top and bottom edges into left and right ones, so the same
    // test covers them. A line of no length fails both passes and so intersects no rectangle.
    const TRect swapped{rect.Top, rect.Left, rect.Bottom, rect.Right};
    return CrossesEitherVerticalEdge(Swapped(a), Swapped(b), swapped);
}

TRect TDrawLine::GetCoordBox() const
{
    return RectFromPoints(StEdProperty->Start.AsPoint(), StEdProperty->End.AsPoint());
}

void TDrawLine::DrawGhost(const TCoordSystem& system, TCanvas& canvas, const TPoint& offset)
{
    TPoint a, b;
    DevicePoints(system, a, b);
    // The offset is in pixels and is added after conversion; the pen is whatever the canvas
    // already has.
    canvas.MoveTo(a.X + offset.X, a.Y + offset.Y);
    canvas.LineTo(b.X + offset.X, b.Y + offset.Y);
}

void TDrawLine::MoveBy(const TPoint& delta)
{
    StEdProperty->Start.Offset(delta);
    StEdProperty->End.Offset(delta);
}

void TDrawLine::ResizeBy(int32_t left, int32_t top, int32_t right, int32_t bottom, long double)
{
    // Each delta goes to the end on that edge of the box, so the line follows its box
    // whichever way it runs.
    TCoordPoint& start = StEdProperty->Start;
    TCoordPoint& end = StEdProperty->End;
    // Both sides are settled before either end moves, since start and end refer to the live
    // points. With Start (100,50) and End (20,80), Start takes the right and top deltas and End
    // the left and bottom ones. Equal coordinates count Start as left or top.
    const bool startLeft = start.X.Value <= end.X.Value;
    const bool startTop = start.Y.Value <= end.Y.Value;
    start.Offset({startLeft ? left : right, startTop ? top : bottom});
    end.Offset({startLeft ? right : left, startTop ? bottom : top});
}

std::unique_ptr<TColorUndoInfo> TDrawLine::SetFillColor(TColor color, TGradientKind gradient,
                                                        TFillTarget target)
{
    // Other targets change nothing, and the null answer means there is nothing to undo.
    if (target != TFillTarget::LineColor)
        return nullptr;
    return SetShapeColor(LineProperty.get(), nullptr, color, gradient, target);
}

void TDrawLine::RestoreFillColor(TColorUndoInfo* info, TFillTarget target)
{
    RestoreShapeColor(LineProperty.get(), nullptr, info, target);
}

const TDrawObjModifierClass* TDrawLine::ModifierClass() const
{
    return &TLineModifier::ClassInfo();
}
