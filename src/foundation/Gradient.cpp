#include "foundation/Gradient.h"

#include "platform/Rounding.h"

#include <QDebug>
#include <QPainterPath>
#include <cmath>

void TGradPainter::SetRegion(std::unique_ptr<TRegion> region)
{
    m_region = std::move(region);
}

int TGradPainter::BandWidth(int extent) const
{
    if (FixedStep)
        return 10;
    return std::max(1, extent / 20);
}

TColor TGradPainter::ColorAt(int p, int e) const
{
    const TColor start = ColorToRGB(StartColor) & 0xFFFFFF;
    if (e == 0)
        return start;
    const TColor end = ColorToRGB(EndColor) & 0xFFFFFF;
    const auto channel = [&](int s, int t) {
        return static_cast<int>(s + static_cast<int64_t>(p) * (t - s) / e);
    };
    return RGBColor(channel(GetRValue(start), GetRValue(end)), channel(GetGValue(start), GetGValue(end)),
                    channel(GetBValue(start), GetBValue(end)));
}

void TGradPainter::Paint(TCanvas& canvas)
{
    if (!m_region || !m_region->HasData())
        return;
    const TPen pen = canvas.Pen;
    const TBrush brush = canvas.Brush;
    m_canvas = &canvas;
    try {
        m_region->getBounds(m_bounds);
        TCanvasClipper clipper(canvas);
        if (clipper.pushClipRgn(m_region.get()) != RegionEmpty) {
            canvas.Pen.Mode = pmCopy;
            switch (Kind) {
            case 0:
                PaintVertical();
                break;
            case 1:
                PaintHorizontal();
                break;
            case 2:
                PaintDiagonal(true);
                break;
            case 3:
                PaintDiagonal(false);
                break;
            case 4:
                PaintConcentric(m_bounds, [&](const TRect& r) { canvas.FillRect(r); });
                break;
            case 5: {
                TRect r = m_bounds;
                if (!IsEllipse) {
                    // Grow the ellipse so that its first ring covers the corners.
                    const int32_t cx = (m_bounds.Left + m_bounds.Right) / 2;
                    const int32_t cy = (m_bounds.Top + m_bounds.Bottom) / 2;
                    const auto hx = static_cast<int32_t>(Round(std::sqrt(2.0) * (m_bounds.Right - cx)));
                    const auto hy = static_cast<int32_t>(Round(std::sqrt(2.0) * (m_bounds.Bottom - cy)));
                    r = {cx - hx, cy - hy, cx + hx, cy + hy};
                    // The corners lie on that ellipse's edge; give them the start colour
                    // rather than leave single pixels unpainted.
                    canvas.Brush.Style = bsSolid;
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
    m_canvas = nullptr;
}

void TGradPainter::PaintVertical()
{
    TCanvas& canvas = *m_canvas;
    const int e = m_bounds.Bottom - m_bounds.Top;
    const int band = BandWidth(e);
    canvas.Brush.Style = bsSolid;
    for (int64_t y = m_bounds.Top; y < m_bounds.Bottom; y += band) {
        canvas.Brush.Color = ColorAt(static_cast<int>(y - m_bounds.Top), e);
        canvas.FillRect({m_bounds.Left, static_cast<int32_t>(y), m_bounds.Right, static_cast<int32_t>(y + band)});
    }
}

void TGradPainter::PaintHorizontal()
{
    TCanvas& canvas = *m_canvas;
    const int e = m_bounds.Right - m_bounds.Left;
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
    if (!painter || !painter->isActive())
        return;
    const int d = (m_bounds.Bottom - m_bounds.Top) + (m_bounds.Right - m_bounds.Left);
    const int band = BandWidth(d);
    const double top = m_bounds.Top - 2.0, bottom = m_bounds.Bottom + 2.0;
    const double left = m_bounds.Left, height = m_bounds.Bottom;
    painter->setPen(Qt::NoPen);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int p = 0; p < d; p += band) {
        // Stripe between p and p + band; pixel centres sample u at p, or p + 1 from the top.
        const double shift = fromBottomLeft ? -0.5 : 0.5;
        const double u0 = p + shift, u1 = std::min(p + band, d + 2) + shift;
        QPolygonF stripe;
        if (fromBottomLeft) {
            // u = (X - Left) + (Bottom - Y)  =>  X = u + Left - Bottom + Y
            const auto x = [&](double u, double y) { return u + left - height + y; };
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
    painter->setBrush(Qt::NoBrush);
}

void TGradPainter::PaintConcentric(const TRect& r, const std::function<void(const TRect&)>& fill)
{
    TCanvas& canvas = *m_canvas;
    const int hx = (r.Right - r.Left) / 2;
    const int hy = (r.Bottom - r.Top) / 2;
    canvas.Pen.Style = psClear;
    canvas.Brush.Style = bsSolid;
    if (hy < hx) {
        const int band = BandWidth(m_bounds.Right - m_bounds.Left);
        for (int b = 0; b < hx; b += band) {
            const int c = static_cast<int>(static_cast<int64_t>(b) * hy / hx);
            const TRect ring{r.Left + b, r.Top + c, r.Right - b, r.Bottom - c};
            if (ring.Right < ring.Left || ring.Bottom < ring.Top)
                break;
            canvas.Brush.Color = ColorAt(b, hx);
            fill(ring);
        }
    } else {
        const int band = BandWidth(m_bounds.Bottom - m_bounds.Top);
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

enum TGradShape { gsRect, gsRoundRect, gsEllipse };

void DrawOutline(TGradShape shape, TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                 int32_t y3)
{
    switch (shape) {
    case gsRect:
        canvas.Rectangle(x1, y1, x2, y2);
        break;
    case gsRoundRect:
        canvas.RoundRect(x1, y1, x2, y2, x3, y3);
        break;
    case gsEllipse:
        canvas.Ellipse(x1, y1, x2, y2);
        break;
    }
}

void FillGradientShape(TGradShape shape, uint8_t kind, TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2,
                       int32_t y2, int32_t cornerWidth, int32_t cornerHeight, TColor startColor, TColor endColor,
                       bool fixedStep)
{
    int32_t x3 = cornerWidth, y3 = cornerHeight;
    if (canvas.Brush.Style == bsClear) {
        DrawOutline(shape, canvas, x1, y1, x2, y2, x3, y3);
        return;
    }
    const TBrush brush = canvas.Brush;
    const TPen pen = canvas.Pen;
    // Regions are device pixels: under a world transform the gradient is laid out on the
    // mapped shape, and only the outline is drawn through the transform.
    const QTransform world = canvas.WorldTransform();
    try {
        TGradPainter painter;
        painter.FixedStep = fixedStep;
        TRect r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        if (!world.isIdentity()) {
            const QRect mapped = world.mapRect(QRectF(QPointF(r.Left, r.Top), QPointF(r.Right, r.Bottom))).toRect();
            r = {mapped.left(), mapped.top(), mapped.left() + mapped.width(), mapped.top() + mapped.height()};
            x3 = static_cast<int32_t>(std::lround(x3 * std::abs(world.m11())));
            y3 = static_cast<int32_t>(std::lround(y3 * std::abs(world.m22())));
            canvas.SetWorldTransform(QTransform());
        }
        switch (shape) {
        case gsRect:
            painter.SetRegion(std::make_unique<TRegion>(TRegion::CreateRect(r)));
            break;
        case gsRoundRect:
            painter.SetRegion(std::make_unique<TRegion>(TRegion::CreateRoundRect(r, {x3, y3})));
            break;
        case gsEllipse:
            painter.SetRegion(std::make_unique<TRegion>(TRegion::CreateEllipse(r)));
            painter.IsEllipse = true;
            break;
        }
        painter.StartColor = startColor;
        painter.EndColor = endColor;
        painter.Kind = kind;
        painter.Paint(canvas);
    } catch (const std::exception& e) {
        qWarning("gradient not painted: %s", e.what());
    }
    canvas.SetWorldTransform(world);
    canvas.Pen = pen;
    if (pen.Style != psClear && pen.Width != 0) {
        canvas.Brush.Style = bsClear;
        DrawOutline(shape, canvas, x1, y1, x2, y2, cornerWidth, cornerHeight);
    }
    canvas.Brush = brush;
}

} // namespace

void FillGradientRect(uint8_t kind, TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      TColor startColor, TColor endColor, bool fixedStep)
{
    FillGradientShape(gsRect, kind, canvas, x1, y1, x2, y2, 0, 0, startColor, endColor, fixedStep);
}

void FillGradientRoundRect(uint8_t kind, TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                           int32_t x3, int32_t y3, TColor startColor, TColor endColor, bool fixedStep)
{
    FillGradientShape(gsRoundRect, kind, canvas, x1, y1, x2, y2, x3, y3, startColor, endColor, fixedStep);
}

void FillGradientEllipse(uint8_t kind, TCanvas& canvas, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         TColor startColor, TColor endColor, bool fixedStep)
{
    FillGradientShape(gsEllipse, kind, canvas, x1, y1, x2, y2, 0, 0, startColor, endColor, fixedStep);
}
