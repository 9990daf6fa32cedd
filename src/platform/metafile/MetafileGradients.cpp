/*
 * Paints gradient rectangles and triangles straight onto the painter, and does nothing while a
 * path is being recorded. A rectangle is left to Qt's linear gradient, defined in logical units
 * and carried along by the playback's transform. A triangle is mapped down to device pixels and
 * shaded into an image of its own, provided that the playback's shared pixel budget still covers
 * its box.
 */
#include "platform/metafile/MetafileGradients.h"

#include "platform/metafile/MetafileFigures.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Averages each channel with integer division, which rounds down: reds of 255, 255 and 0 give 170.
QRgb MeanColor(const TShadedCorner (&c)[3])
{
    return qRgb((qRed(c[0].Color) + qRed(c[1].Color) + qRed(c[2].Color)) / 3,
                (qGreen(c[0].Color) + qGreen(c[1].Color) + qGreen(c[2].Color)) / 3,
                (qBlue(c[0].Color) + qBlue(c[1].Color) + qBlue(c[2].Color)) / 3);
}

// The triangle's pixels (centres inside or on an edge) shaded by their barycentric weights,
// transparent elsewhere; box is in device pixels, p in device coordinates.
QImage ShadedTriangle(const QRect& box, const QPointF (&p)[3], const TShadedCorner (&c)[3])
{
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Twice the signed area. Dividing by it makes the weights positive inside the triangle
    // whichever way its corners run; the caller must rule out zero.
    const double area = (p[1].x() - p[0].x()) * (p[2].y() - p[0].y()) - (p[2].x() - p[0].x()) * (p[1].y() - p[0].y());
    for (int y = 0; y < box.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double py = box.top() + y + 0.5;
        for (int x = 0; x < box.width(); ++x) {
            const double px = box.left() + x + 0.5;
            double w[3];
            for (int k = 0; k < 3; ++k) {
                const QPointF& a = p[(k + 1) % 3];
                const QPointF& b = p[(k + 2) % 3];
                // Each weight belongs to the corner opposite the edge from a to b. For corners
                // (0,0), (4,0) and (0,4), the centre (1.5,1.5) gets 4/16, 6/16 and 6/16, which add
                // up to 1.
                w[k] = ((b.x() - a.x()) * (py - a.y()) - (px - a.x()) * (b.y() - a.y())) / area;
            }
            if (w[0] < 0 || w[1] < 0 || w[2] < 0)
                continue;
            const auto mix = [&](int (*channel)(QRgb)) {
                return std::clamp(int(std::lround(w[0] * channel(c[0].Color) + w[1] * channel(c[1].Color) +
                                                  w[2] * channel(c[2].Color))),
                                  0, 255);
            };
            // The pixel is opaque, so its plain colour is also its premultiplied one.
            line[x] = qRgb(mix(qRed), mix(qGreen), mix(qBlue));
        }
    }
    return image;
}

} // namespace

void FillGradientRect(TMetafilePlayback& playback, QPointF first, QRgb firstColor, QPointF second, QRgb secondColor,
                      bool vertical)
{
    if (playback.Bracket().Open)
        return;
    QPainterPath logical;
    // The corners may come in any order. Only the box is normalized; the gradient keeps the given
    // order, so the first colour stays at the first corner.
    logical.addRect(QRectF(first, second).normalized());
    const QPainterPath target = playback.Total().map(logical);
    if (!FinitePath(target))
        return;
    // The axis runs along one side only. From (10,20) to (110,70) across, it ends at (110,20), and
    // x = 60 gets an even mix.
    QLinearGradient gradient(first, vertical ? QPointF(first.x(), second.y()) : QPointF(second.x(), first.y()));
    gradient.setColorAt(0, QColor(firstColor));
    gradient.setColorAt(1, QColor(secondColor));
    QBrush brush(gradient);
    // The path is already in painter coordinates but the gradient's points are logical, so the
    // brush needs the mapping too.
    brush.setTransform(playback.Total());
    playback.Painter().fillPath(target, brush);
}

void FillGradientTriangle(TMetafilePlayback& playback, const TShadedCorner (&corners)[3])
{
    if (playback.Bracket().Open)
        return;
    // Base is included because the drawing below happens with the painter's transform reset.
    const QTransform toDevice = playback.Total() * playback.Base();
    QPointF p[3];
    QPainterPath outline;
    for (int k = 0; k < 3; ++k) {
        p[k] = toDevice.map(corners[k].Point);
        if (!std::isfinite(p[k].x()) || !std::isfinite(p[k].y()))
            return;
    }
    outline.moveTo(p[0]);
    outline.lineTo(p[1]);
    outline.lineTo(p[2]);
    outline.closeSubpath();
    QPainter& painter = playback.Painter();
    const QPaintDevice* device = painter.device();
    // Cutting the box to the device keeps the image, and the budget it costs, to pixels that can
    // show.
    const QRect box = outline.boundingRect().toAlignedRect() & QRect(0, 0, device->width(), device->height());
    const double area = std::abs((p[1].x() - p[0].x()) * (p[2].y() - p[0].y()) - (p[2].x() - p[0].x()) * (p[1].y() - p[0].y()));
    if (box.isEmpty() || area == 0)
        return;
    painter.save();
    painter.resetTransform();
    if (!playback.SpendShadingPixels(int64_t(box.width()) * box.height()))
        painter.fillPath(outline, QColor(MeanColor(corners)));
    else
        painter.drawImage(box.topLeft(), ShadedTriangle(box, p, corners));
    painter.restore();
}
