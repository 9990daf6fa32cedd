/*
 * Recolours thumbnails pixel by pixel into opaque images, greyed for a disabled grid or blended
 * over a cell's colour.
 */
#include "images/ThumbPixels.h"

#include <algorithm>

namespace {

template <class F>
QImage MapPixels(const QImage& source, F map)
{
    // ARGB32 holds colours not yet multiplied by alpha, as both formulas expect; premultiplied
    // ones would have alpha applied twice in the blend.
    const QImage straight = source.convertToFormat(QImage::Format_ARGB32);
    QImage result(straight.size(), QImage::Format_RGB32);
    for (int y = 0; y < straight.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < straight.width(); ++x)
            out[x] = map(in[x]);
    }
    return result;
}

} // namespace

QImage GreyThumbnail(const QImage& thumbnail)
{
    if (thumbnail.isNull())
        return thumbnail;
    const bool alpha = thumbnail.hasAlphaChannel();
    return MapPixels(thumbnail, [alpha](QRgb p) {
        const int sum = qRed(p) + qGreen(p) + qBlue(p);
        // No lower bound is needed: black at alpha 255 still gives 0 - 255 + 275 = 20.
        const int grey = std::min(255, alpha ? sum / 3 - qAlpha(p) + 275 : sum / 6 + 150);
        return qRgb(grey, grey, grey);
    });
}

QImage BlendThumbnail(const QImage& thumbnail, QRgb background)
{
    if (thumbnail.isNull() || !thumbnail.hasAlphaChannel())
        return thumbnail;
    return MapPixels(thumbnail, [background](QRgb p) {
        const int a = qAlpha(p);
        // Each division rounds down: alpha 128 with 200 over 100 gives 100 + 49 = 149.
        const auto channel = [a](int source, int back) { return a * source / 255 + back * (255 - a) / 255; };
        return qRgb(channel(qRed(p), qRed(background)), channel(qGreen(p), qGreen(background)),
                    channel(qBlue(p), qBlue(background)));
    });
}
