/*
 * Turns a handle drag into new edges for picture objects, either free or at a fixed aspect.
 * DragHandle asks AspectToKeep for a ratio; with one, AspectResize corrects the dragged size
 * before placing the edges, otherwise the edges simply move. Ellipses keep the base behaviour.
 */
#include "document/shape/ShapeModifiers.h"

#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawImage.h"
#include "platform/Rounding.h"

#include <cstdlib>

RM_OBJECT_MODIFIER_CLASS_IMPL(TEllipseModifier, TDrawEllipse)
RM_OBJECT_MODIFIER_CLASS_IMPL(TImageModifier, TDrawRectShape)

TEllipseModifier::TEllipseModifier(I_ObjectGestureSite& site, TDrawEllipse& ellipse)
    : TRectShapeModifier(site, ellipse)
{
}

TImageModifier::TImageModifier(I_ObjectGestureSite& site, TDrawRectShape& object) : TRectShapeModifier(site, object)
{
}

bool TImageModifier::AspectToKeep(bool shift, int64_t& naturalWidth, int64_t& naturalHeight) const
{
    TPoint natural;
    const bool picture = Shape().KeepsAspect(natural);
    const auto* image = dynamic_cast<const TDrawImage*>(&Shape());
    // The modifier accepts any rectangular shape, so the flag is only asked of a TDrawImage, and
    // it counts only with a usable natural size.
    const bool kept = image && image->KeepAspectFlag() && natural.X != 0 && natural.Y != 0;
    if (!shift && !kept)
        return false;
    if (!picture || natural.X == 0 || natural.Y == 0)
        natural = {100, 100};
    naturalWidth = std::llabs(static_cast<int64_t>(natural.X));
    naturalHeight = std::llabs(static_cast<int64_t>(natural.Y));
    return true;
}

void TImageModifier::DragHandle(const TPoint& point, bool shift)
{
    int64_t nw = 0, nh = 0;
    if (AspectToKeep(shift, nw, nh))
        AspectResize(point, nw, nh);
    else
        MoveEdges(point);
}

namespace {

// The integer part of value + 0.5 for a non-negative value, with the sign of signOf.
int64_t HalfUp(long double value, int64_t signOf)
{
    // Rounds the magnitude and then puts the sign back, so a box dragged past its opposite side
    // stays flipped: 2.5 gives 3, or -3 when signOf is negative.
    const int64_t magnitude = Trunc(value + 0.5L);
    return signOf < 0 ? -magnitude : magnitude;
}

} // namespace

void TImageModifier::AspectResize(const TPoint& point, int64_t nw, int64_t nh)
{
    const int edges = EightHandleEdges(CurrentHandle());
    const bool horizontal = (edges & (ebLeft | ebRight)) != 0;
    const bool vertical = (edges & (ebTop | ebBottom)) != 0;
    int64_t w = 0, h = 0;
    DraggedSize(point, w, h);
    const long double aw = static_cast<long double>(std::llabs(w));
    const long double ah = static_cast<long double>(std::llabs(h));
    if (vertical && !horizontal) {
        h = HalfUp(aw * nh / nw, h);
    } else if (horizontal && !vertical) {
        w = HalfUp(ah * nw / nh, w);
    } else if (aw * nh < ah * nw) {
        // Here the width is the limit. With a natural size of 200 x 100 and a drag of 100 x 80,
        // 10000 is less than 16000, so the height becomes 50.
        h = HalfUp(aw * nh / nw, h);
    } else {
        w = HalfUp(ah * nw / nh, w);
    }
    PlaceEdges(w, h);
}
