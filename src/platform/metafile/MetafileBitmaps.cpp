/*
 * Draws bitmaps and brush-only fills into logical rectangles of the playback, and turns DIB bytes
 * into images for them. RecordDib and PackedDib locate header and bits and hand them to
 * DibToImage; DibSource converts a bottom-up source rectangle to the top-down one BlitImage
 * expects. BlitImage mirrors the image if needed, lets BlitComposition choose the painter mode,
 * possibly replacing the image, and then draws. PatternBlit goes through FillPath or the painter
 * directly. Both blits draw nothing while a path bracket is open.
 */
#include "platform/metafile/MetafileBitmaps.h"

#include "platform/metafile/Dib.h"
#include "platform/metafile/MetafileClip.h"
#include "platform/metafile/MetafileFigures.h"
#include "platform/metafile/MetafileFormat.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The composition of a ternary raster operation with the source; where the device cannot
// compose raster operations, the image is keyed out so that SRCAND and SRCPAINT pairs still
// show the picture over its mask.
QPainter::CompositionMode BlitComposition(bool rasterOps, uint32_t ropCode, QImage& image)
{
    switch (ropCode) {
    // White leaves the destination unchanged under AND, so without raster operations white pixels
    // become transparent and the rest is painted over.
    case rop::SRCAND:
        if (rasterOps)
            return QPainter::RasterOp_SourceAndDestination;
        image = KeyOut(image, qRgb(255, 255, 255));
        break;
    // Black is the neutral source for both OR and XOR, hence the same key for the two when the
    // device cannot combine pixels.
    case rop::SRCPAINT:
    case rop::SRCINVERT:
        if (rasterOps)
            return ropCode == rop::SRCPAINT ? QPainter::RasterOp_SourceOrDestination
                                            : QPainter::RasterOp_SourceXorDestination;
        image = KeyOut(image, qRgb(0, 0, 0));
        break;
    // The result depends on the source alone, so inverting the image and painting it normally
    // works on every device.
    case rop::NOTSRCCOPY: image.invertPixels(); break;
    case rop::SRCERASE:
        if (rasterOps)
            return QPainter::RasterOp_SourceAndNotDestination;
        break;
    case rop::NOTSRCERASE:
        if (rasterOps)
            return QPainter::RasterOp_NotSourceAndNotDestination;
        break;
    case rop::MERGEPAINT:
        if (rasterOps)
            return QPainter::RasterOp_NotSourceOrDestination;
        break;
    default: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

} // namespace

void BlitImage(TMetafilePlayback& playback, QRectF dest, QImage image, QRectF source, uint32_t ropCode, double opacity)
{
    if (image.isNull() || playback.Bracket().Open)
        return;
    source = source.intersected(QRectF(image.rect()));
    if (source.isEmpty() || dest.width() == 0 || dest.height() == 0)
        return;
    const QTransform T = playback.Total();
    const QPointF p0 = T.map(dest.topLeft()), p1 = T.map(dest.bottomRight());
    // Up to a plain scale the two mapped corners decide the flip, whether it comes from a negative
    // extent or from the mapping. With an identity mapping, left 100 and width -40 give p0.x = 100
    // and p1.x = 60, so the image is mirrored in x.
    const bool mirrorX = T.type() <= QTransform::TxScale && p1.x() < p0.x();
    const bool mirrorY = T.type() <= QTransform::TxScale && p1.y() < p0.y();
    if (mirrorX || mirrorY) {
        // The source rectangle has to be reflected along with the pixels, or another part of the
        // image would show. In an image 100 wide, a source from 10 to 30 moves to 70 to 90.
        image = image.mirrored(mirrorX, mirrorY);
        if (mirrorX)
            source.moveLeft(image.width() - source.right());
        if (mirrorY)
            source.moveTop(image.height() - source.bottom());
    }
    // This may replace image by a keyed or inverted copy, so it has to run before the image is
    // drawn.
    const QPainter::CompositionMode mode = BlitComposition(playback.RasterOps(), ropCode, image);
    QPainter& painter = playback.Painter();
    // Transform, mode, opacity and smoothing are changed for this one image; the restore below
    // keeps them from reaching later records.
    painter.save();
    painter.setWorldTransform(T * playback.Base());
    painter.setCompositionMode(mode);
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, playback.Dc().Halftone);
    // Under rotation or shear the target is no upright rectangle, so the painter's transform does
    // the whole mapping.
    if (T.type() > QTransform::TxScale) {
        painter.drawImage(dest.normalized(), image, source);
    } else {
        // Draw in target pixels so that mirroring and the clip stay exact.
        painter.setWorldTransform(playback.Base());
        // The flip is already in the pixels, so the corners are put in ascending order here;
        // keeping them reversed would ask for a second flip.
        painter.drawImage(QRectF(QPointF(std::min(p0.x(), p1.x()), std::min(p0.y(), p1.y())),
                                 QPointF(std::max(p0.x(), p1.x()), std::max(p0.y(), p1.y()))),
                          image, source);
    }
    painter.restore();
}

QImage KeyOut(const QImage& image, QRgb key)
{
    // In this format each pixel is one QRgb with an alpha channel, which the scan line cast below
    // relies on.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // Alpha is masked off on both sides, so a pixel matches by colour alone. Zero is fully
        // transparent.
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                line[x] = 0;
    }
    return out;
}

void PatternBlit(TMetafilePlayback& playback, QRectF dest, uint32_t ropCode)
{
    if (playback.Bracket().Open)
        return;
    const QPainterPath target = LogicalRectPath(playback, QRectF(QPointF(dest.left(), dest.top()),
                                                                 QPointF(dest.right(), dest.bottom())));
    QPainter& painter = playback.Painter();
    TDeviceContext& dc = playback.Dc();
    switch (ropCode) {
    case rop::PATCOPY: {
        // FillPath obeys the context's binary raster operation, but PATCOPY replaces the
        // destination whatever that is. The operation is switched for this fill and put back, as
        // later figures still need it.
        const TRop2 saved = dc.Rop2;
        dc.Rop2 = TRop2::CopyPen;
        FillPath(playback, target, dc.Brush);
        dc.Rop2 = saved;
        break;
    }
    case rop::BLACKNESS: painter.fillPath(target, Qt::black); break;
    case rop::WHITENESS: painter.fillPath(target, Qt::white); break;
    case rop::DSTINVERT:
    case rop::PATINVERT:
        // Inversion needs the destination's pixels, so a device without raster operations is left
        // untouched.
        if (playback.RasterOps()) {
            painter.save();
            painter.setCompositionMode(ropCode == rop::DSTINVERT ? QPainter::RasterOp_NotDestination
                                                                 : QPainter::RasterOp_SourceXorDestination);
            // RasterOp_NotDestination ignores the source, so white is only a filler there; the XOR
            // does use the brush colour.
            painter.fillPath(target, ropCode == rop::DSTINVERT ? QColor(Qt::white) : dc.Brush.Color);
            painter.restore();
        }
        break;
    default: break;
    }
}

QImage RecordDib(const TMetafilePlayback& playback, const TRecordView& r, uint32_t offInfo, uint32_t cbInfo,
                 uint32_t offBits, uint32_t cbBits, uint32_t usage, bool alpha)
{
    // Both ranges are checked against the record before either is read.
    if (!r.Has(offInfo, cbInfo) || !r.Has(offBits, cbBits) || cbInfo == 0)
        return {};
    return DibToImage(r.Bytes(offInfo, cbInfo), r.Bytes(offBits, cbBits), alpha, &playback.Dc().Palette.Colors, usage);
}

QImage PackedDib(const TMetafilePlayback& playback, std::span<const uint8_t> packed, uint32_t usage)
{
    TRecordView v(packed.data(), packed.size());
    const uint32_t headerSize = v.U32(0);
    if (headerSize < 12 || headerSize > packed.size())
        return {};
    // Headers under 40 bytes are read in the short layout, with the bit count at offset 10 instead
    // of 14 and no compression or colour count fields.
    const bool core = headerSize < 40;
    const int bpp = core ? v.U16(10) : v.U16(14);
    const uint32_t compression = core ? 0 : v.U32(16);
    uint32_t colors = core ? 0 : v.U32(32);
    // Up to 8 bits per pixel, a count of zero or one too large means the full table: 16 entries at
    // 4 bits, 256 at 8.
    if (bpp <= 8 && (colors == 0 || colors > (1u << bpp)))
        colors = 1u << bpp;
    if (bpp > 8)
        colors = core ? 0 : std::min<uint32_t>(colors, 256);
    // An entry takes 2 bytes when usage is 1, else 3 with a short header and 4 with a long one. A
    // 40-byte header at 8 bits with count 0 and usage 0 has a table of 1024 bytes, so its bits
    // start at 1064.
    size_t table = size_t(colors) * (usage == 1 ? 2 : core ? 3 : 4);
    // These bytes lie between a 40-byte header and the bits; leaving them out would shift the
    // whole picture.
    if ((compression == 3 || compression == 6) && headerSize == 40)
        table += compression == 6 ? 16 : 12;
    const size_t infoSize = headerSize + table;
    // The sum must fit before the span is split, since subspan does not check its offset.
    if (infoSize > packed.size())
        return {};
    return DibToImage(packed.subspan(0, infoSize), packed.subspan(infoSize), false, &playback.Dc().Palette.Colors,
                      usage);
}

QRectF DibSource(const QImage& image, std::span<const uint8_t> info, double x, double y, double w, double h)
{
    TRecordView v(info.data(), info.size());
    // A negative height in a header of at least 40 bytes marks rows stored from the top, where y
    // already counts the right way.
    const bool topDown = v.U32(0) >= 40 && v.I32(8) < 0;
    // In an image 100 high, y = 10 with h = 20 counted from the bottom becomes 70 from the top.
    if (!topDown)
        y = image.height() - y - h;
    return QRectF(x, y, w, h);
}

QImage MonochromePattern(const TMetafilePlayback& playback, const QImage& pattern)
{
    QImage p = pattern.convertToFormat(QImage::Format_RGB32);
    const QRgb text = playback.Dc().TextColor.rgb(), background = playback.Dc().BkColor.rgb();
    // The pattern's own colours serve only to tell dark from light: grey below 128 takes the text
    // colour, 128 and above the background.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, qGray(p.pixel(x, y)) < 128 ? text : background);
    return p;
}
