#pragma once
// Clipping and regions of a metafile: clip rectangles, paths and regions combined into the
// device context's clip, which is kept in painter coordinates.

#include "platform/metafile/MetafilePlayback.h"

#include <optional>

class TRecordView;

// How a new clip combines with the current one (RGN_*).
enum class TClipMode { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

// The mode a record stores; nothing for a number that names none.
std::optional<TClipMode> ClipModeOf(uint32_t stored);

// Combines a painter-coordinate path into the clip.
void CombineClip(TMetafilePlayback& playback, const QPainterPath& target, TClipMode mode);
void OffsetClip(TMetafilePlayback& playback, double dx, double dy);
void ResetClip(TMetafilePlayback& playback);

// A rectangle between logical corners, in painter coordinates.
QPainterPath LogicalRectPath(const TMetafilePlayback& playback, const QRectF& corners);

// Paints the border of a region: what is left of it when it is shrunk by the logical width and height.
void FrameRegion(TMetafilePlayback& playback, const QPainterPath& path, double width, double height,
                 const TGdiBrush& brush);

// RGNDATA (header and rectangles) at offset as a path in the given mapping; nothing when it
// does not fit the record.
std::optional<QPainterPath> RegionDataPath(const TRecordView& r, size_t offset, uint32_t size, const QTransform& map);
