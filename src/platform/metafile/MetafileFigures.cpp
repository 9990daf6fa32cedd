/*
 * Draws the vector figures of a metafile and builds the Qt pens and brushes for them. Figures are
 * shaped as paths, mapped by playback.Total() into painter coordinates, and then either added to
 * the open path bracket or filled and stroked, in that order so that the outline lies on top.
 * FillPath and StrokePath take the raster operation from the device context through ApplyRop2 and
 * set the painter back to normal composition afterwards. Both drop paths with coordinates that are
 * not finite.
 */
#include "platform/metafile/MetafileFigures.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Sets the composition for the context's raster operation; false: draw nothing.
bool ApplyRop2(TMetafilePlayback& playback, QColor& color)
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // Black and White need only a colour, so they also work on a device without raster operations.
    // The other modes read the destination or invert the source and fall back to plain painting
    // there.
    switch (playback.Dc().Rop2) {
    case TRop2::Black: color = Qt::black; break;
    case TRop2::White: color = Qt::white; break;
    case TRop2::Nop: return false;
    case TRop2::Not: mode = QPainter::RasterOp_NotDestination; break;
    case TRop2::XorPen: mode = QPainter::RasterOp_SourceXorDestination; break;
    case TRop2::MaskPen: mode = QPainter::RasterOp_SourceAndDestination; break;
    case TRop2::MergePen: mode = QPainter::RasterOp_SourceOrDestination; break;
    case TRop2::NotCopyPen: mode = QPainter::RasterOp_NotSource; break;
    // Operations without a case of their own paint like a plain copy.
    default: break;
    }
    playback.Painter().setCompositionMode(playback.RasterOps() ? mode : QPainter::CompositionMode_SourceOver);
    return true;
}

// Thin pens dash in device pixels, as GDI's cosmetic pens do.
void SetCosmeticDashes(QPen& pen, uint32_t kind)
{
    // Round or square caps would lengthen each dash and close the short gaps. This overrides the
    // cap from SetCapAndJoin, so it has to run after it.
    pen.setCapStyle(Qt::FlatCap);
    // Qt alternates dash and gap: Dash is 18 on and 6 off. Kinds without a case, user styles among
    // them, stay solid.
    switch (kind) {
    case penstyle::Dash: pen.setDashPattern({18, 6}); break;
    case penstyle::Dot: pen.setDashPattern({3, 3}); break;
    case penstyle::DashDot: pen.setDashPattern({9, 6, 3, 6}); break;
    case penstyle::DashDotDot: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
    case penstyle::Alternate: pen.setDashPattern({1, 1}); break;
    default: break;
    }
}

// Wide pens dash in multiples of their width; user styles give their lengths in logical units.
void SetGeometricDashes(QPen& pen, const TGdiPen& p)
{
    switch (p.Style & penstyle::KindMask) {
    case penstyle::Dash: pen.setStyle(Qt::DashLine); break;
    case penstyle::Dot: pen.setStyle(Qt::DotLine); break;
    case penstyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
    case penstyle::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    case penstyle::UserStyle:
        // Without lengths or a positive width there is nothing to divide, and the pen stays solid.
        if (!p.Dashes.empty() && p.Width > 0) {
            QList<qreal> pattern;
            // Qt measures dashes in pen widths, so a dash of 20 with a width of 5 becomes 4. Both
            // are logical, so the mapping's scale cancels out. The lower bound keeps zero lengths
            // from adding up to an empty period.
            for (double d : p.Dashes)
                pattern.push_back(std::max(0.01, d / p.Width));
            // Qt wants dash and gap in pairs, so an odd list repeats its last length: 4, 2, 1
            // becomes 4, 2, 1, 1.
            if (pattern.size() % 2)
                pattern.push_back(pattern.back());
            pen.setDashPattern(pattern);
        }
        break;
    default: break;
    }
}

void SetCapAndJoin(QPen& pen, const TGdiPen& p)
{
    // Pens that are not extended are round at ends and corners; their style bits are not consulted
    // for it.
    if (!p.Extended) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return;
    }
    const uint32_t cap = p.Style & penstyle::CapMask, join = p.Style & penstyle::JoinMask;
    pen.setCapStyle(cap == penstyle::CapSquare ? Qt::SquareCap : cap == penstyle::CapFlat ? Qt::FlatCap : Qt::RoundCap);
    pen.setJoinStyle(join == penstyle::JoinBevel ? Qt::BevelJoin
                     : join == penstyle::JoinMiter ? Qt::MiterJoin
                                                   : Qt::RoundJoin);
}

// The brush as Qt paints it; background gets the hatch gaps when opaque.
QBrush MetafileBrush(const TMetafilePlayback& playback, const TGdiBrush& b, std::optional<QColor>& background)
{
    switch (b.Style) {
    case brushstyle::Null: return QBrush(Qt::NoBrush);
    case brushstyle::Hatched: {
        // The order matters, as b.Hatch is the index into this array. Numbers from 6 up fall back
        // to a solid fill.
        static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                 Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // The caller has to paint this colour before the hatch lines, since Qt leaves the gaps of
        // a hatch brush transparent.
        if (playback.Dc().OpaqueBackground)
            background = playback.Dc().BkColor;
        return QBrush(b.Color, b.Hatch < 6 ? hatches[b.Hatch] : Qt::SolidPattern);
    }
    case brushstyle::Pattern:
    case brushstyle::DibPattern:
    case brushstyle::DibPatternPt:
        // A pattern that could not be loaded leaves a null image, and the brush then fills with
        // its plain colour.
        if (!b.Pattern.isNull())
            return QBrush(b.Pattern);
        return QBrush(b.Color);
    default: return QBrush(b.Color);
    }
}

// The length of the path's control polygon: never shorter than the path itself, and cheap
// where Qt's measure of a curve with huge coordinates splits it for minutes.
double ControlPolygonLength(const QPainterPath& path)
{
    double length = 0;
    // Curve control points are elements of the path too, so they are measured like corners. Steps
    // that end in a move draw nothing and are left out.
    for (int i = 1; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i), before = path.elementAt(i - 1);
        if (!e.isMoveTo())
            length += std::hypot(e.x - before.x, e.y - before.y);
    }
    return length;
}

// Qt cuts a dashed outline into a polygon per dash, even far off the device, and flattens
// every curve of it finely: a path of more dashes than any page holds, or one reaching far
// beyond the page, is drawn (or widened) solid rather than keep the player busy for seconds.
// Dash lengths are in units of the width.
bool TooManyDashes(const TMetafilePlayback& playback, const QList<qreal>& pattern, double width,
                   const QPainterPath& target)
{
    double period = 0;
    for (qreal d : pattern)
        period += d;
    // Converts the period to painter units: the pattern 4, 2 at width 3 repeats every 18 units, so
    // a path longer than 180000 counts as too many.
    period *= std::max<qreal>(1, width);
    constexpr double MaxDashes = 10000;
    const double length = ControlPolygonLength(target);
    const QRectF page = playback.Everything().boundingRect(), reach = target.controlPointRect();
    const bool beyond = reach.left() < page.left() || reach.right() > page.right() || reach.top() < page.top() ||
                        reach.bottom() > page.bottom(); // (QRectF::contains fails a line's empty rectangle)
    // Written as a negation so that a NaN period, like a zero one, also ends in a solid line
    // instead of a division.
    return !(period > 0) || !std::isfinite(length) || length / period > MaxDashes || beyond;
}

// Thin pens are dashed by the raster engine itself, on the device only.
void LimitDashes(const TMetafilePlayback& playback, QPen& pen, const QPainterPath& target)
{
    if (pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen || pen.isCosmetic())
        return;
    if (TooManyDashes(playback, pen.dashPattern(), pen.widthF(), target))
        pen.setStyle(Qt::SolidLine);
}

// A figure in painter coordinates: fill path and outline path.
void Figure(TMetafilePlayback& playback, const QPainterPath& fill, const QPainterPath& outline, bool filled)
{
    // Only the fill path is recorded. The outline may be inset by half a pixel for stroking, which
    // would distort a recorded path.
    if (playback.Bracket().Open) {
        playback.Bracket().Path.addPath(fill);
        return;
    }
    if (filled)
        FillPath(playback, fill, playback.Dc().Brush);
    StrokePath(playback, outline);
}

// A figure in logical units: added to the open path, or filled (when closed) and stroked.
void DrawLogicalFigure(TMetafilePlayback& playback, const QPainterPath& logical, bool closed)
{
    // Mapped before the bracket test because recorded paths are kept in painter coordinates, so a
    // later change of mapping does not move them.
    const QPainterPath target = playback.Total().map(logical);
    if (playback.Bracket().Open) {
        playback.Bracket().Path.addPath(target);
        return;
    }
    if (closed)
        FillPath(playback, target, playback.Dc().Brush);
    StrokePath(playback, target);
}

void AppendTo(QPainterPath& p, const std::vector<QPointF>& pts, bool bezier, const QTransform& T)
{
    // Continues from the path's current position, which the caller must have set. Curves take
    // three points each, and one or two left over are ignored.
    if (bezier) {
        for (size_t i = 0; i + 2 < pts.size(); i += 3)
            p.cubicTo(T.map(pts[i]), T.map(pts[i + 1]), T.map(pts[i + 2]));
    } else {
        for (const QPointF& q : pts)
            p.lineTo(T.map(q));
    }
}

} // namespace

bool FinitePath(const QPainterPath& path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (!std::isfinite(e.x) || !std::isfinite(e.y))
            return false;
    }
    // Finite points can still span an infinite size: from -1e308 to 1e308 the width overflows.
    const QRectF r = path.boundingRect();
    return std::isfinite(r.width()) && std::isfinite(r.height());
}

QPen MetafilePen(const TMetafilePlayback& playback)
{
    const TGdiPen& p = playback.Dc().Pen;
    const uint32_t kind = p.Style & penstyle::KindMask;
    if (kind == penstyle::Null)
        return QPen(Qt::NoPen);
    const bool geometric = (p.Style & penstyle::Geometric) != 0;
    // The pen's width is logical; from here on it is in painter units.
    double width = p.Width * playback.Scale();
    // A width that a degenerate mapping made NaN or infinite draws thin.
    if ((!geometric && p.Width <= 1) || !std::isfinite(width))
        width = 0;
    QPen pen(p.Color);
    // Anything up to one unit wide becomes a one-pixel line, so a wide pen under a strong
    // reduction stays visible: width 10 at scale 0.05 is 0.5.
    const bool cosmetic = width <= 1.0;
    pen.setWidthF(cosmetic ? 0 : width);
    pen.setCosmetic(cosmetic);
    // Comes before the dashes, because SetCosmeticDashes replaces the cap chosen here.
    SetCapAndJoin(pen, p);
    if (cosmetic)
        SetCosmeticDashes(pen, kind);
    else
        SetGeometricDashes(pen, p);
    return pen;
}

void FillPath(TMetafilePlayback& playback, const QPainterPath& target, const TGdiBrush& brush)
{
    std::optional<QColor> background;
    QBrush qb = MetafileBrush(playback, brush, background);
    // Tested before ApplyRop2, so that an early return leaves the painter's composition mode
    // unchanged.
    if (qb.style() == Qt::NoBrush || !FinitePath(target))
        return;
    QColor c = qb.color();
    if (!ApplyRop2(playback, c))
        return;
    // ApplyRop2 may have replaced the colour, as Black and White do. A texture paints its own
    // pixels and has no colour to replace.
    if (qb.style() != Qt::TexturePattern)
        qb.setColor(c);
    QPainterPath path = target;
    // The context's fill rule wins over whatever rule the path was built with; the copy keeps the
    // caller's path unchanged.
    path.setFillRule(playback.Dc().FillRule);
    QPainter& painter = playback.Painter();
    painter.setPen(Qt::NoPen);
    // The gap colour goes down first, under the same raster operation, and the hatch lines on top
    // of it.
    if (background)
        painter.fillPath(path, *background);
    painter.fillPath(path, qb);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Paths from a degenerate mapping (NaN or infinite points) are not drawn: Qt's stroker
// warns for every join of them, millions of times.
void StrokePath(TMetafilePlayback& playback, const QPainterPath& target)
{
    QPen pen = MetafilePen(playback);
    if (pen.style() == Qt::NoPen || !FinitePath(target))
        return;
    QColor c = pen.color();
    if (!ApplyRop2(playback, c))
        return;
    pen.setColor(c);
    // Decided per path, as the same pen may dash a short line and draw a very long one solid.
    LimitDashes(playback, pen, target);
    QPainter& painter = playback.Painter();
    painter.setPen(pen);
    // drawPath also fills with the painter's current brush, so a leftover one would flood the
    // figure.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(target);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void StrokeOrRecord(TMetafilePlayback& playback, const QPainterPath& target)
{
    if (playback.Bracket().Open)
        playback.Bracket().Path.addPath(target);
    else
        StrokePath(playback, target);
}

// The stroker dashes every pen, thin ones included, in units of the widening width.
void WidenPath(TMetafilePlayback& playback)
{
    // The stroker takes cap, join and dashes from the current pen, but a thin pen has width 0, so
    // the width is computed again with a minimum of 1.
    QPainterPathStroker stroker(MetafilePen(playback));
    const double width = std::max(1.0, playback.Dc().Pen.Width * playback.Scale());
    stroker.setWidth(width);
    QPainterPath& path = playback.Bracket().Path;
    if (!stroker.dashPattern().isEmpty() && TooManyDashes(playback, stroker.dashPattern(), width, path))
        stroker.setDashPattern(Qt::SolidLine);
    // Replaces the recorded path by the outline of its stroke and paints nothing; whatever uses
    // the path next sees the widened shape.
    path = stroker.createStroke(path);
}

// The function make gets a rectangle in painter coordinates for upright mappings and in logical
// units otherwise, so it must build its shape from that rectangle alone.
void DrawBox(TMetafilePlayback& playback, const QRectF& corners, const std::function<QPainterPath(const QRectF&)>& make)
{
    const QRectF logical = corners.normalized();
    const QTransform T = playback.Total();
    if (T.type() <= QTransform::TxScale) {
        const QRectF box = T.mapRect(logical);
        // Half a unit inward puts a one-pixel outline inside the box: for a box from 10 to 20 the
        // line runs from 10.5 to 19.5 and covers 10 to 20.
        QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
        // A box under one unit wide or high would turn inside out, so it is outlined as it is.
        if (inner.width() < 0 || inner.height() < 0)
            inner = box;
        Figure(playback, make(box), make(inner), true);
    } else {
        // Rotated or sheared, the shape is built first and then mapped, and one path serves for
        // both fill and outline.
        const QPainterPath p = T.map(make(logical));
        Figure(playback, p, p, true);
    }
}

void DrawEllipse(TMetafilePlayback& playback, const QRectF& corners)
{
    DrawBox(playback, corners, [](const QRectF& b) {
        QPainterPath p;
        p.addEllipse(b);
        return p;
    });
}

void DrawRectangle(TMetafilePlayback& playback, const QRectF& corners)
{
    DrawBox(playback, corners, [](const QRectF& b) {
        QPainterPath p;
        p.addRect(b);
        return p;
    });
}

// Returns the arc in logical units, still to be mapped. The start and end points give directions
// from the centre and need not lie on the ellipse.
QPainterPath ArcPath(const TMetafilePlayback& playback, const QRectF& corners, QPointF start, QPointF end, TMetafileArcKind kind)
{
    const QRectF box = corners.normalized();
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    QPainterPath path;
    // A box without width or height has no angles, and the divisions below would fail; the result
    // is an empty path.
    if (rx <= 0 || ry <= 0)
        return path;
    // Dividing by the radii gives the angle on the unit circle, which is what arcTo expects, and y
    // is negated because Qt counts counter-clockwise with y pointing down. In a box 200 by 100 at
    // the origin, the point (100, 0) is at 90 degrees.
    auto angle = [&](QPointF p) { return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180 / Pi; };
    const double a0 = angle(start), a1 = angle(end);
    // Counter-clockwise as seen on the device, unless the arc direction says otherwise.
    bool ccw = !playback.Dc().Clockwise;
    // A mapping that mirrors one axis reverses the sense of rotation, so the logical direction is
    // reversed to look right on the device.
    if (playback.Total().determinant() < 0)
        ccw = !ccw;
    double sweep = ccw ? a1 - a0 : a0 - a1;
    // Brings the sweep above 0 and up to 360: counter-clockwise from 90 to 0 gives -90, which
    // becomes 270.
    while (sweep <= 0)
        sweep += 360;
    while (sweep > 360)
        sweep -= 360;
    // Start and end at the same point mean the whole ellipse; without this a tiny rounding
    // difference could leave a sliver.
    if (std::abs(start.x() - end.x()) < 1e-9 && std::abs(start.y() - end.y()) < 1e-9)
        sweep = 360;
    // arcTo runs clockwise for a negative sweep.
    if (!ccw)
        sweep = -sweep;
    if (kind == TMetafileArcKind::Pie) {
        // From the centre, arcTo first adds the line to the arc's start, and closing adds the one
        // back.
        path.moveTo(c);
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
    } else {
        // Moves to the arc's start first, as arcTo would otherwise draw a line there from the
        // path's origin.
        path.arcMoveTo(box, a0);
        path.arcTo(box, a0, sweep);
        if (kind == TMetafileArcKind::Chord)
            path.closeSubpath();
    }
    return path;
}

void DrawArc(TMetafilePlayback& playback, const QRectF& corners, QPointF start, QPointF end, TMetafileArcKind kind)
{
    const QPainterPath target = playback.Total().map(ArcPath(playback, corners, start, end, kind));
    if (playback.Bracket().Open) {
        playback.Bracket().Path.addPath(target);
        return;
    }
    // An open arc encloses nothing and is only stroked; pies and chords are filled first.
    if (kind != TMetafileArcKind::Open)
        FillPath(playback, target, playback.Dc().Brush);
    StrokePath(playback, target);
}

void DrawPoly(TMetafilePlayback& playback, const std::vector<QPointF>& pts, bool closed, bool bezier)
{
    if (pts.empty())
        return;
    QPainterPath p;
    p.moveTo(pts[0]);
    if (bezier) {
        // The first point starts the curve and each further three add a segment, so 7 points give
        // two. Adding to i rather than subtracting from size() avoids unsigned wraparound on short
        // lists.
        for (size_t i = 1; i + 2 < pts.size(); i += 3)
            p.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    } else {
        for (size_t i = 1; i < pts.size(); ++i)
            p.lineTo(pts[i]);
    }
    if (closed)
        p.closeSubpath();
    DrawLogicalFigure(playback, p, closed);
}

void DrawPolyTo(TMetafilePlayback& playback, const std::vector<QPointF>& pts, bool bezier)
{
    if (pts.empty())
        return;
    const QTransform T = playback.Total();
    TDeviceContext& dc = playback.Dc();
    TPathBracket& bracket = playback.Bracket();
    if (bracket.Open) {
        const QPointF from = T.map(dc.Current);
        // If the path already ends at the current position the segments join it; otherwise a new
        // subpath starts, as a needless move would break the figure in two.
        if (bracket.Path.elementCount() == 0 || bracket.Path.currentPosition() != from)
            bracket.Path.moveTo(from);
        AppendTo(bracket.Path, pts, bezier, T);
    } else {
        QPainterPath p;
        p.moveTo(T.map(dc.Current));
        AppendTo(p, pts, bezier, T);
        StrokePath(playback, p);
    }
    // The current position becomes the end of what was drawn, in logical units. Five Bezier points
    // make one curve, so it moves to the third; with fewer than three it stays.
    const size_t whole = (pts.size() / 3) * 3;
    if (!bezier)
        dc.Current = pts.back();
    else if (whole > 0)
        dc.Current = pts[whole - 1];
}

void DrawPolyPoly(TMetafilePlayback& playback, const std::vector<std::vector<QPointF>>& polys, bool closed)
{
    // All polygons share one path so that the fill rule works across them; filled one by one, an
    // inner polygon could not cut a hole in an outer one.
    QPainterPath p;
    for (const auto& poly : polys) {
        if (poly.empty())
            continue;
        p.moveTo(poly[0]);
        for (size_t i = 1; i < poly.size(); ++i)
            p.lineTo(poly[i]);
        if (closed)
            p.closeSubpath();
    }
    DrawLogicalFigure(playback, p, closed);
}
