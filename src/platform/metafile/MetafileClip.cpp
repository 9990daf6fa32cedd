/*
 * Keeps the device context's clip, an optional path in painter coordinates where an empty optional
 * means that nothing is clipped. LogicalRectPath and RegionDataPath produce paths that can be
 * combined into it, and each function that changes the clip ends with ApplyPainterState so that
 * the painter follows. FrameRegion leaves the clip alone and paints a region's border through
 * FillPath.
 */
#include "platform/metafile/MetafileClip.h"

#include "platform/metafile/MetafileFigures.h"
#include "platform/metafile/MetafileFormat.h"

#include <cmath>

std::optional<TClipMode> ClipModeOf(uint32_t stored)
{
    // The number comes from a record, so it is checked before the cast: 0 and 6 give nothing, 1 to
    // 5 a mode.
    if (stored < uint32_t(TClipMode::And) || stored > uint32_t(TClipMode::Copy))
        return std::nullopt;
    return TClipMode(stored);
}

// A clip from a degenerate mapping (NaN or infinite coordinates) is ignored: Qt's path
// clipper crashes on it.
void CombineClip(TMetafilePlayback& playback, const QPainterPath& target, TClipMode mode)
{
    std::optional<QPainterPath>& clip = playback.Dc().Clip;
    // Without a clip the whole drawable area stands in, so that Diff and Xor have something to cut
    // from.
    const QPainterPath current = clip ? *clip : playback.Everything();
    if (!FinitePath(target) || !FinitePath(current))
        return;
    switch (mode) {
    case TClipMode::And: clip = current.intersected(target); break;
    case TClipMode::Or: clip = current.united(target); break;
    // The parts that lie in exactly one of the two paths.
    case TClipMode::Xor: clip = current.subtracted(target).united(target.subtracted(current)); break;
    case TClipMode::Diff: clip = current.subtracted(target); break;
    case TClipMode::Copy: clip = target; break;
    }
    playback.ApplyPainterState();
}

void OffsetClip(TMetafilePlayback& playback, double dx, double dy)
{
    const QTransform T = playback.Total();
    // Subtracting the mapped origin removes the translation, leaving a pure distance. With a scale
    // of 2 and a shift of 100, dx = 5 gives 110 - 100 = 10.
    const QPointF d = T.map(QPointF(dx, dy)) - T.map(QPointF(0, 0));
    std::optional<QPainterPath>& clip = playback.Dc().Clip;
    // An absent clip covers everything, so moving it changes nothing and it stays absent.
    if (!clip || !std::isfinite(d.x()) || !std::isfinite(d.y()))
        return;
    clip = clip->translated(d);
    playback.ApplyPainterState();
}

void ResetClip(TMetafilePlayback& playback)
{
    playback.Dc().Clip.reset();
    playback.ApplyPainterState();
}

QPainterPath LogicalRectPath(const TMetafilePlayback& playback, const QRectF& corners)
{
    QPainterPath p;
    // The path is mapped rather than the rectangle, so a rotated mapping yields the true slanted
    // outline.
    p.addRect(corners.normalized());
    return playback.Total().map(p);
}

void FrameRegion(TMetafilePlayback& playback, const QPainterPath& path, double width, double height,
                 const TGdiBrush& brush)
{
    const QTransform T = playback.Total();
    // A mapping may flip an axis; the border's thickness stays positive.
    const double w = std::abs(width * T.m11()), h = std::abs(height * T.m22());
    if (!FinitePath(path) || !std::isfinite(w) || !std::isfinite(h))
        return;
    // A point is inside the border if it is still in the region after a shift by w or h either
    // way. For a rectangle 100 by 50 with w = h = 2 that leaves 2 to 98 by 2 to 48.
    QPainterPath inner = path.translated(w, 0).intersected(path.translated(-w, 0));
    inner = inner.intersected(path.translated(0, h)).intersected(path.translated(0, -h));
    FillPath(playback, path.subtracted(inner), brush);
}

std::optional<QPainterPath> RegionDataPath(const TRecordView& r, size_t offset, uint32_t size, const QTransform& map)
{
    if (!r.Has(offset, size) || size < 32)
        return std::nullopt;
    const uint32_t headerSize = r.U32(offset);
    const uint32_t count = r.U32(offset + 8);
    // Dividing the room instead of multiplying the count avoids overflow. A size of 64 with a
    // 32-byte header allows two rectangles; a count of zero gives an empty path, not a failure.
    if (headerSize < 32 || headerSize > size || count > (size - headerSize) / 16)
        return std::nullopt;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // overlapping rectangles still count once
    for (uint32_t i = 0; i < count; ++i) {
        const size_t o = offset + headerSize + size_t(i) * 16;
        QPainterPath one;
        one.addRect(QRectF(QPointF(r.I32(o), r.I32(o + 4)), QPointF(r.I32(o + 8), r.I32(o + 12))).normalized());
        path.addPath(map.map(one));
    }
    return path;
}
