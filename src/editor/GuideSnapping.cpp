/*
 * Converts between pixels and document values on one axis and picks the nearest candidate for a
 * point or a box. With the grid on, candidates compete in document units and SnapAxis reports a
 * snap every time; with guides alone, they compete in pixels and the point may stay free.
 * SnapEdges runs SnapAxis on both edges of a box and turns the better result into a single offset,
 * so the box keeps its size.
 */
#include "editor/GuideSnapping.h"

#include "document/SheetObject.h"
#include "platform/Rounding.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

int64_t Distance(int64_t a, int64_t b)
{
    return std::llabs(a - b);
}

// The grid point nearest to d: the trim edge plus a whole number of steps, a half step away
// from the trim edge.
int64_t NearestGridPoint(int64_t d, int64_t origin, int64_t step)
{
    // With origin 300 and step 500, d = 1049 gives 749 + 250 = 999, cut to 500, so the result is
    // 800; d = 1050 reaches 1000 and gives 1300. Working on the magnitude makes the other side
    // symmetrical: d = 50 gives -200.
    const int64_t t = d - origin;
    int64_t m = std::llabs(t) + step / 2;
    m -= m % step;
    return origin + (t < 0 ? -m : m);
}

// The grid point, or a face edge line strictly nearer, or a guide strictly nearer still.
int64_t GridSnapped(const TSnapAxis& axis, const TSnapSwitches& switches, int64_t d)
{
    const int64_t step = std::max(switches.GridStep, MinGridStep);
    const int64_t half = axis.Virtual / 2;
    int64_t best = std::clamp(NearestGridPoint(d, axis.PageOrigin, step), -half, half);
    // The near trim edge is missing from this list because it is a grid point itself. Strict
    // comparisons let the earlier candidate win a tie.
    for (const int64_t edge : {int64_t{0}, int64_t{axis.PageSize} - axis.PageOrigin, int64_t{axis.PageSize}}) {
        if (Distance(d, edge) < Distance(d, best))
            best = edge;
    }
    if (switches.Guides) {
        for (const int32_t guide : axis.Guides) {
            if (Distance(d, guide) < Distance(d, best))
                best = guide;
        }
    }
    return best;
}

} // namespace

int32_t AxisDocument(const TSnapAxis& axis, int32_t pixel)
{
    if (axis.Pixels <= 0)
        return 0;
    return ClampToInt32(Round(static_cast<long double>(pixel - int64_t{axis.Origin}) * axis.Virtual / axis.Pixels));
}

int32_t AxisPixel(const TSnapAxis& axis, int32_t document)
{
    if (axis.Virtual <= 0)
        return axis.Origin;
    return ClampToInt32(Round(static_cast<long double>(document) * axis.Pixels / axis.Virtual) + axis.Origin);
}

TAxisSnap SnapAxis(const TSnapAxis& axis, const TSnapSwitches& switches, int32_t pixel)
{
    const int32_t d = AxisDocument(axis, pixel);
    if (switches.Grid) {
        const int32_t snapped = ClampToInt32(GridSnapped(axis, switches, d));
        return {snapped, AxisPixel(axis, snapped), true};
    }
    TAxisSnap result{d, pixel, false};
    if (!switches.Guides)
        return result;
    int64_t best = std::numeric_limits<int32_t>::max();
    for (const int32_t guide : axis.Guides) {
        const int32_t q = AxisPixel(axis, guide);
        const int64_t distance = Distance(q, pixel);
        // A guide 19 pixels away is caught, one at 20 is not; of two equally near guides the first
        // in the list wins. The result takes the guide's own document value, not one recomputed
        // from the pixel.
        if (distance < GuideCatchPixels && distance < Distance(best, pixel)) {
            result = {guide, q, true};
            best = q;
        }
    }
    return result;
}

int32_t EdgeCatch(const TSnapAxis& axis, int32_t pixel)
{
    const int32_t d = AxisDocument(axis, pixel);
    int64_t best = 0;
    for (const int64_t edge : {int64_t{axis.PageOrigin}, int64_t{axis.PageSize} - axis.PageOrigin, int64_t{axis.PageSize}}) {
        if (Distance(d, edge) < Distance(d, best))
            best = edge;
    }
    return ClampToInt32(best);
}

int32_t SnapEdges(const TSnapAxis& axis, const TSnapSwitches& switches, int32_t pixel1, int32_t pixel2,
                  int32_t before1, int32_t before2, int32_t rawOffset)
{
    TAxisSnap first = SnapAxis(axis, switches, pixel1);
    TAxisSnap second = SnapAxis(axis, switches, pixel2);
    // EdgeCatch returns a line however far away it is, so the comparison of corrections below has
    // to keep a distant one from winning. The 0 is a filler, as just Document is read from here
    // on.
    if (first.Snapped != second.Snapped && switches.Guides && !switches.Grid) {
        // A guide caught one edge: the other may still come to rest on an edge line.
        if (first.Snapped)
            second = {EdgeCatch(axis, pixel2), 0, true};
        else
            first = {EdgeCatch(axis, pixel1), 0, true};
    }
    const int64_t raw1 = int64_t{before1} + rawOffset;
    const int64_t raw2 = int64_t{before2} + rawOffset;
    if (first.Snapped && second.Snapped) {
        // Edges at 1000 and 3000 with a raw offset of 100 lie at 1100 and 3100. If they snap to
        // 1150 and 3120, the corrections are 50 and 20, so the second edge decides and the move is
        // 120.
        if (Distance(raw1, first.Document) >= Distance(raw2, second.Document))
            return ClampToInt32(int64_t{second.Document} - before2);
        return ClampToInt32(int64_t{first.Document} - before1);
    }
    if (first.Snapped)
        return ClampToInt32(int64_t{first.Document} - before1);
    if (second.Snapped)
        return ClampToInt32(int64_t{second.Document} - before2);
    return rawOffset;
}
