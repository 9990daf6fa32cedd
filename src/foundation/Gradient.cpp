/*
 * Paints two-colour gradients as bands of solid colour, clipped to a region, and draws the shape's
 * outline over them. The public functions lead to FillGradientShape, which maps the shape to
 * device pixels, builds its region and hands both region and fill to a TGradPainter. Paint sets
 * the canvas and bounds that the band routines share, so those routines work only while it runs.
 * BandWidth sets the step and ColorAt the colour of each band. Exceptions during the gradient are
 * logged, and pen, brush and transform are put back before the outline is drawn.
 */
#include "foundation/Gradient.h"

#include "platform/Rounding.h"

#include <QDebug>
#include <QPainterPath>
#include <cmath>

// Takes ownership and replaces an earlier region. Paint leaves the region in place, so a painter
// can paint again.
void TGradPainter::SetRegion(std::unique_ptr<TRegion> region)
{
    m_region = std::move(region);
}

int TGradPainter::BandWidth(int extent) const
{
    if (Fill.FixedStep)
        return 10;
    // The minimum of 1 matters for extents below 20, where the division gives 0 and the band loops
    // would not advance. An extent of 199 gives 9.
    return std::max(1, extent / 20);
}

// Expects p in 0..e, which keeps each channel between its two ends. The band loops pass a band's
// starting edge, so the end colour itself is not reached: from 0 to 255 over 200 pixels in bands
// of 10, the last band has p = 190 and value 242.
TColor TGradPainter::ColorAt(int p, int e) const
{
    // Resolves the colour first, then keeps its three channel bytes.
    const TColor start = ColorToRGB(Fill.StartColor) & 0xFFFFFF;
    if (e == 0)
        return start;
    const TColor end = ColorToRGB(Fill.EndColor) & 0xFFFFFF;
    const auto channel = [&](int s, int t) {
        // The product is taken in 64 bits because p can be large. The division truncates toward
        // zero, so the halfway value is 127 going from 0 to 255 but 128 going from 255 to 0.
        return static_cast<int>(s + static_cast<int64_t>(p) * (t - s) / e);
    };
    return RGBColor(channel(GetRValue(start), GetRValue(end)), channel(GetGValue(start), GetGValue(end)),
                    channel(GetBValue(start), GetBValue(end)));
}

void TGradPainter::Paint(TCanvas& canvas)
{
    if (!m_region || !m_region->HasData())
        return;
    // Copies of the caller's pen and brush, put back on the way out even when painting fails,
    // because the band routines change both.
    const TPen pen = canvas.Pen;
    const TBrush brush = canvas.Brush;
    m_canvas = &canvas;
    try {
        m_region->getBounds(m_bounds);
        // Lives inside the try block, so the clip is released before the catch or the restoring
        // lines run.
        TCanvasClipper clipper(canvas);
        // An empty clip means that no pixel could show, so the bands are skipped.
        if (clipper.pushClipRgn(m_region.get()) != RegionEmpty) {
            canvas.Pen.Mode = pmCopy;
            switch (Fill.Kind) {
            case TGradientKind::TopToBottom:
                PaintVertical();
                break;
            case TGradientKind::LeftToRight:
                PaintHorizontal();
                break;
            case TGradientKind::FromBottomLeft:
                PaintDiagonal(true);
                break;
            case TGradientKind::FromTopLeft:
                PaintDiagonal(false);
                break;
            case TGradientKind::ConcentricRectangles:
                PaintConcentric(m_bounds, [&](const TRect& r) { canvas.FillRect(r); });
                break;
            case TGradientKind::ConcentricEllipses: {
                // An elliptical shape uses its bounds as the outermost ring. Other shapes need a
                // larger ellipse, or their corners would stay bare.
                TRect r = m_bounds;
                if (!IsEllipse) {
                    // Grow the ellipse so that its first ring covers the corners.
                    const int32_t cx = (m_bounds.Left + m_bounds.Right) / 2;
                    const int32_t cy = (m_bounds.Top + m_bounds.Bottom) / 2;
                    // Half axes multiplied by the square root of 2 give the ellipse through the
                    // corners. For bounds 0..100 on both axes the centre is 50 and hx is 71, so r
                    // runs from -21 to 121; the clip cuts off the excess.
                    const auto hx = static_cast<int32_t>(Round(std::sqrt(2.0) * (m_bounds.Right - cx)));
                    const auto hy = static_cast<int32_t>(Round(std::sqrt(2.0) * (m_bounds.Bottom - cy)));
                    r = {cx - hx, cy - hy, cx + hx, cy + hy};
                    // The corners lie on that ellipse's edge; give them the start colour
                    // rather than leave single pixels unpainted.
                    canvas.Brush.Style = bsSolid;
                    // Position 0 of a nonzero extent is exactly the start colour.
                    canvas.Brush.Color = ColorAt(0, 1);
                    canvas.FillRect(m_bounds);
                }
                PaintConcentric(r, [&](const TRect& e) { canvas.Ellipse(e); });
                break;
            }
            default:
                break;
            }
        }
    } catch (const std::exception& e) {
        qWarning("gradient not painted: %s", e.what());
    }
    canvas.Pen = pen;
    canvas.Brush = brush;
    // The pointer is borrowed from the caller and must not outlast this call.
    m_canvas = nullptr;
}

void TGradPainter::PaintVertical()
{
    TCanvas& canvas = *m_canvas;
    const int e = m_bounds.Height();
    const int band = BandWidth(e);
    canvas.Brush.Style = bsSolid;
    // The 64-bit counter cannot wrap when Bottom is near the 32-bit limit. The last band may pass
    // the edge and relies on the clip: a height of 45 gives bands of 2, the last covering rows 44
    // to 46.
    for (int64_t y = m_bounds.Top; y < m_bounds.Bottom; y += band) {
        canvas.Brush.Color = ColorAt(static_cast<int>(y - m_bounds.Top), e);
        canvas.FillRect({m_bounds.Left, static_cast<int32_t>(y), m_bounds.Right, static_cast<int32_t>(y + band)});
    }
}

// The same scheme as PaintVertical, with columns for rows: bands run left to right and the clip
// trims the last one.
void TGradPainter::PaintHorizontal()
{
    TCanvas& canvas = *m_canvas;
    const int e = m_bounds.Width();
    const int band = BandWidth(e);
    canvas.Brush.Style = bsSolid;
    for (int64_t x = m_bounds.Left; x < m_bounds.Right; x += band) {
        canvas.Brush.Color = ColorAt(static_cast<int>(x - m_bounds.Left), e);
        canvas.FillRect({static_cast<int32_t>(x), m_bounds.Top, static_cast<int32_t>(x + band), m_bounds.Bottom});
    }
}

// Each pixel takes the colour of its band along the diagonal: p = (x - Left) + (y - Top)
// from the top-left corner, or (x - Left) + (Bottom - y) from the bottom-left one. The
// bands are drawn as stripes so that vector devices get shapes, not pixels.
void TGradPainter::PaintDiagonal(bool fromBottomLeft)
{
    TCanvas& canvas = *m_canvas;
    QPainter* painter = canvas.Painter();
    // The stripes go directly to the QPainter, so without an active one the gradient stays
    // unpainted.
    if (!painter || !painter->isActive())
        return;
    // The diagonal measure p runs from 0 at the starting corner to width plus height at the
    // opposite one.
    const int d = ClampToInt32(int64_t(m_bounds.Height()) + m_bounds.Width());
    const int band = BandWidth(d);
    // Two spare pixels above and below keep the slanted ends of the stripes outside the bounds.
    const double top = m_bounds.Top - 2.0, bottom = m_bounds.Bottom + 2.0;
    // Here height holds the Bottom coordinate, as the bottom-left formula needs, and not an
    // extent.
    const double left = m_bounds.Left, height = m_bounds.Bottom;
    painter->setPen(Qt::NoPen);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int p = 0; p < d; p += band) {
        // Stripe between p and p + band; pixel centres sample u at p, or p + 1 from the top.
        const double shift = fromBottomLeft ? -0.5 : 0.5;
        // The half-pixel shift puts stripe edges between pixel centres, so no centre lies on an
        // edge shared by two stripes. From the top with bands of 10, the first edge is at 10.5:
        // pixel p = 9 samples 10 and stays in the first stripe, p = 10 samples 11 and falls in the
        // second.
        const double u0 = p + shift, u1 = std::min(p + band, d + 2) + shift;
        QPolygonF stripe;
        if (fromBottomLeft) {
            // u = (X - Left) + (Bottom - Y)  =>  X = u + Left - Bottom + Y
            const auto x = [&](double u, double y) { return u + left - height + y; };
            // The points go round the parallelogram, so 0 and 3 are the two ends of its leading
            // edge. The widening of the first stripe below depends on this order.
            stripe << QPointF(x(u0, top), top) << QPointF(x(u1, top), top) << QPointF(x(u1, bottom), bottom)
                   << QPointF(x(u0, bottom), bottom);
        } else {
            // u = (X - Left) + (Y - Top)  =>  X = u + Left + Top - Y
            const auto x = [&](double u, double y) { return u + left + m_bounds.Top - y; };
            stripe << QPointF(x(u0, top), top) << QPointF(x(u1, top), top) << QPointF(x(u1, bottom), bottom)
                   << QPointF(x(u0, bottom), bottom);
        }
        if (p == 0) {
            // The first stripe also covers everything before it.
            stripe[0].rx() -= 4;
            stripe[3].rx() -= 4;
        }
        painter->setBrush(CanvasColor(ColorAt(p, d)));
        painter->drawPolygon(stripe);
    }
    // Paint restores the canvas's own pen and brush afterwards; this clears only the brush set
    // directly on the painter.
    painter->setBrush(Qt::NoBrush);
}

// Works from the outside inward, each ring a full shape painted over the middle of the one before,
// so the order cannot be reversed. The fill callback decides between rectangles and ellipses.
void TGradPainter::PaintConcentric(const TRect& r, const std::function<void(const TRect&)>& fill)
{
    TCanvas& canvas = *m_canvas;
    const int hx = r.Width() / 2;
    const int hy = r.Height() / 2;
    // Without a clear pen each ring would get an edge line of its own.
    canvas.Pen.Style = psClear;
    canvas.Brush.Style = bsSolid;
    // Steps along the longer half axis and scales the inset of the shorter one, so both reach the
    // centre together. This also keeps the divisor above zero whenever a loop body runs.
    if (hy < hx) {
        // The band comes from the shape's bounds, not from r, which may be the enlarged ellipse.
        // Enlarging therefore adds rings instead of widening them.
        const int band = BandWidth(m_bounds.Width());
        for (int b = 0; b < hx; b += band) {
            // For a 200 by 100 rectangle hx is 100 and hy 50, so the ring at b = 10 is inset by 10
            // at the sides and 5 at top and bottom.
            const int c = static_cast<int>(static_cast<int64_t>(b) * hy / hx);
            const TRect ring{r.Left + b, r.Top + c, r.Right - b, r.Bottom - c};
            if (ring.Right < ring.Left || ring.Bottom < ring.Top)
                break;
            canvas.Brush.Color = ColorAt(b, hx);
            fill(ring);
        }
    } else {
        const int band = BandWidth(m_bounds.Height());
        for (int b = 0; b < hy; b += band) {
            const int c = static_cast<int>(static_cast<int64_t>(b) * hx / hy);
            const TRect ring{r.Left + c, r.Top + b, r.Right - c, r.Bottom - b};
            if (ring.Right < ring.Left || ring.Bottom < ring.Top)
                break;
            canvas.Brush.Color = ColorAt(b, hy);
            fill(ring);
        }
    }
}

// ---------------------------------------------------------------------------------------

namespace {

enum class TGradShape { Rect, RoundRect, Ellipse };

// Draws with the canvas's current pen and brush, so the brush must already be clear if the inside
// is to survive. The corner counts only for rounded rectangles.
void DrawOutline(TGradShape shape, TCanvas& canvas, const TRect& rect, const TPoint& corner)
{
    switch (shape) {
    case TGradShape::Rect:
        canvas.Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
        break;
    case TGradShape::RoundRect:
        canvas.RoundRect(rect.Left, rect.Top, rect.Right, rect.Bottom, corner.X, corner.Y);
        break;
    case TGradShape::Ellipse:
        canvas.Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom);
        break;
    }
}

// Builds the region that clips the gradient, from a rectangle in device pixels with ordered
// corners. It must stay matched to DrawOutline, or colour would show outside the outline.
std::unique_ptr<TRegion> ShapeRegion(TGradShape shape, const TRect& r, const TPoint& corner)
{
    switch (shape) {
    case TGradShape::RoundRect:
        return std::make_unique<TRegion>(TRegion::CreateRoundRect(r, {corner.X, corner.Y}));
    case TGradShape::Ellipse:
        return std::make_unique<TRegion>(TRegion::CreateEllipse(r));
    case TGradShape::Rect:
        break;
    }
    return std::make_unique<TRegion>(TRegion::CreateRect(r));
}

// rect as given (corners in any order); corner only for rounded rectangles.
void FillGradientShape(TGradShape shape, TCanvas& canvas, const TRect& rect, const TPoint& corner,
                       const TGradientFill& fill)
{
    // A clear brush means no filling at all, so the gradient settings are ignored and nothing
    // needs saving.
    if (canvas.Brush.Style == bsClear) {
        DrawOutline(shape, canvas, rect, corner);
        return;
    }
    const TBrush brush = canvas.Brush;
    const TPen pen = canvas.Pen;
    // Regions are device pixels: under a world transform the gradient is laid out on the
    // mapped shape, and only the outline is drawn through the transform.
    const QTransform world = canvas.WorldTransform();
    try {
        // Ordered corners are needed for the extents and the region; the outline still uses rect
        // as given.
        TRect r{std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom), std::max(rect.Left, rect.Right),
                std::max(rect.Top, rect.Bottom)};
        TPoint mappedCorner = corner;
        if (!world.isIdentity()) {
            const QRect mapped = world.mapRect(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom))).toRect();
            // QRect::right() is left + width - 1, so the exclusive right and bottom edges are
            // built from the sizes instead.
            r = {mapped.left(), mapped.top(), mapped.left() + mapped.width(), mapped.top() + mapped.height()};
            // The corner ellipse scales with the shape: a width of 20 under a horizontal scale of
            // 1.5 becomes 30. The absolute value keeps a mirrored transform from making it
            // negative.
            mappedCorner.X = static_cast<int32_t>(std::lround(corner.X * std::abs(world.m11())));
            mappedCorner.Y = static_cast<int32_t>(std::lround(corner.Y * std::abs(world.m22())));
            // The shape is now in device pixels, and leaving the transform on would apply it to
            // the bands a second time.
            canvas.SetWorldTransform(QTransform());
        }
        // A shape no device can show (a design file can say so) would need a region of
        // millions of rows and as many bands: it is left unpainted.
        if (static_cast<int64_t>(r.Right) - r.Left > MaxGradientExtent ||
            static_cast<int64_t>(r.Bottom) - r.Top > MaxGradientExtent)
            throw ERegionException(AnsiString("gradient larger than any device"));
        TGradPainter painter;
        painter.SetRegion(ShapeRegion(shape, r, mappedCorner));
        painter.IsEllipse = shape == TGradShape::Ellipse;
        painter.Fill = fill;
        painter.Paint(canvas);
    } catch (const std::exception& e) {
        qWarning("gradient not painted: %s", e.what());
    }
    // Put back before the outline, which is drawn from the untransformed rect, and also reached
    // after a failed gradient.
    canvas.SetWorldTransform(world);
    canvas.Pen = pen;
    if (pen.Style != psClear && pen.Width != 0) {
        // The outline calls would otherwise fill the inside with the brush and cover the gradient.
        canvas.Brush.Style = bsClear;
        DrawOutline(shape, canvas, rect, corner);
    }
    canvas.Brush = brush;
}

} // namespace

void FillGradientRect(TCanvas& canvas, const TRect& rect, const TGradientFill& fill)
{
    FillGradientShape(TGradShape::Rect, canvas, rect, {}, fill);
}

void FillGradientRoundRect(TCanvas& canvas, const TRect& rect, const TPoint& corner, const TGradientFill& fill)
{
    FillGradientShape(TGradShape::RoundRect, canvas, rect, corner, fill);
}

void FillGradientEllipse(TCanvas& canvas, const TRect& rect, const TGradientFill& fill)
{
    FillGradientShape(TGradShape::Ellipse, canvas, rect, {}, fill);
}
