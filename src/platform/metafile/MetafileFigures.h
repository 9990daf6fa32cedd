#pragma once
// Figures of a metafile drawn with the device context's pen and brush: filled and stroked
// paths, boxes, arcs and polylines, or added to the open path between BeginPath and EndPath.
// Logical coordinates in, painter coordinates out.

#include "platform/metafile/MetafilePlayback.h"

#include <QPen>
#include <functional>
#include <vector>

enum class TMetafileArcKind { Open, Chord, Pie };

// Whether every point is finite (a bounding rectangle passes over NaN points).
bool FinitePath(const QPainterPath& path);

// The selected pen as Qt draws it at the current mapping.
QPen MetafilePen(const TMetafilePlayback& playback);
// Fills a painter-coordinate path with a brush, under the context's fill rule and raster op.
void FillPath(TMetafilePlayback& playback, const QPainterPath& target, const TGdiBrush& brush);
// Strokes a painter-coordinate path with the selected pen.
void StrokePath(TMetafilePlayback& playback, const QPainterPath& target);
// Adds a painter-coordinate outline to the open path, or strokes it.
void StrokeOrRecord(TMetafilePlayback& playback, const QPainterPath& target);
// The open path replaced by the outline its pen would draw.
void WidenPath(TMetafilePlayback& playback);

// A box figure between logical corners, its path made by make(rect) (GDI draws the outline
// half a pixel inside the box).
void DrawBox(TMetafilePlayback& playback, const QRectF& corners, const std::function<QPainterPath(const QRectF&)>& make);
void DrawEllipse(TMetafilePlayback& playback, const QRectF& corners);
void DrawRectangle(TMetafilePlayback& playback, const QRectF& corners);

// The arc of the ellipse in the box between the radials through start and end, in logical
// units, drawn in the context's arc direction.
QPainterPath ArcPath(const TMetafilePlayback& playback, const QRectF& corners, QPointF start, QPointF end, TMetafileArcKind kind);
void DrawArc(TMetafilePlayback& playback, const QRectF& corners, QPointF start, QPointF end, TMetafileArcKind kind);

// Polylines and polygons (filled when closed), Bézier chains with bezier.
void DrawPoly(TMetafilePlayback& playback, const std::vector<QPointF>& points, bool closed, bool bezier = false);
// Lines or Béziers from the current position, which moves to their end.
void DrawPolyTo(TMetafilePlayback& playback, const std::vector<QPointF>& points, bool bezier);
void DrawPolyPoly(TMetafilePlayback& playback, const std::vector<std::vector<QPointF>>& polys, bool closed);
