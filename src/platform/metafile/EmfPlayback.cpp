/*
 * Plays one EMF record at a time: PlayEmfRecord looks the type up in the Handlers table, and the
 * handler decodes the record and acts on the playback. State records change the device context,
 * object records fill the object table or select from it, and drawing records use whatever is
 * current, so records must be played in file order. While the path bracket is open, figures are
 * collected in its path, and a later record fills, strokes or clips with it. The current position
 * stays in logical units, while the bracket's path holds mapped points.
 */
#include "platform/metafile/EmfPlayback.h"

#include "platform/metafile/EmfRecords.h"
#include "platform/metafile/MetafileBitmaps.h"
#include "platform/metafile/MetafileCharset.h"
#include "platform/metafile/MetafileClip.h"
#include "platform/metafile/MetafileFigures.h"
#include "platform/metafile/MetafileGradients.h"
#include "platform/metafile/MetafileText.h"
#include "platform/metafile/RecordHandlers.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

using namespace emf;
using TPlayback = TMetafilePlayback;
using TRecord = TRecordView;

// --- figures -----------------------------------------------------------------------------

void PolyBezier(TPlayback& p, const TRecord& r) { DrawPoly(p, TPolyRecord::Read(r, false).Points, false, true); }
// In this group the flag given to Read picks the 16-bit form of the record. The first flag of
// DrawPoly closes the figure, and the second takes the points as Bezier curves.
void Polygon(TPlayback& p, const TRecord& r) { DrawPoly(p, TPolyRecord::Read(r, false).Points, true); }
void Polyline(TPlayback& p, const TRecord& r) { DrawPoly(p, TPolyRecord::Read(r, false).Points, false); }
// The "To" records go through DrawPolyTo, which continues from the current position; its flag
// chooses curves over straight lines.
void PolyBezierTo(TPlayback& p, const TRecord& r) { DrawPolyTo(p, TPolyRecord::Read(r, false).Points, true); }
void PolylineTo(TPlayback& p, const TRecord& r) { DrawPolyTo(p, TPolyRecord::Read(r, false).Points, false); }
void PolyBezier16(TPlayback& p, const TRecord& r) { DrawPoly(p, TPolyRecord::Read(r, true).Points, false, true); }
void Polygon16(TPlayback& p, const TRecord& r) { DrawPoly(p, TPolyRecord::Read(r, true).Points, true); }
void Polyline16(TPlayback& p, const TRecord& r) { DrawPoly(p, TPolyRecord::Read(r, true).Points, false); }
void PolyBezierTo16(TPlayback& p, const TRecord& r) { DrawPolyTo(p, TPolyRecord::Read(r, true).Points, true); }
void PolylineTo16(TPlayback& p, const TRecord& r) { DrawPolyTo(p, TPolyRecord::Read(r, true).Points, false); }
// One record carries several figures here, and the last flag tells closed polygons from open
// polylines.
void PolyPolyline(TPlayback& p, const TRecord& r) { DrawPolyPoly(p, TPolyPolyRecord::Read(r, false).Polys, false); }
void PolyPolygon(TPlayback& p, const TRecord& r) { DrawPolyPoly(p, TPolyPolyRecord::Read(r, false).Polys, true); }
void PolyPolyline16(TPlayback& p, const TRecord& r) { DrawPolyPoly(p, TPolyPolyRecord::Read(r, true).Polys, false); }
void PolyPolygon16(TPlayback& p, const TRecord& r) { DrawPolyPoly(p, TPolyPolyRecord::Read(r, true).Polys, true); }

// PT_MOVETO, PT_LINETO and PT_BEZIERTO points from the current position.
void DrawPolyDraw(TPlayback& p, const TPolyDrawRecord& record)
{
    // The mask drops the lowest bit of a type, so 2 and 3 both draw a line, and 4 and 5 both begin
    // a curve. Types must hold an entry for each point.
    constexpr uint8_t KindMask = 6, LineTo = 2, BezierTo = 4, MoveTo = 6;
    const std::vector<QPointF>& pts = record.Points;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t kind = record.Types[i] & KindMask;
        if (kind == MoveTo) {
            p.Dc().Current = pts[i];
        } else if (kind == LineTo) {
            DrawPolyTo(p, {pts[i]}, false);
        } else if (kind == BezierTo && i + 2 < n) {
            // A curve takes three points: two controls and the end. The i + 2 < n test keeps a
            // curve cut short at the end of the record from reading past the points; its leftover
            // points are passed over one by one. After a whole curve, i skips the two points
            // already used.
            DrawPolyTo(p, {pts[i], pts[i + 1], pts[i + 2]}, true);
            i += 2;
        }
    }
}
void PolyDraw(TPlayback& p, const TRecord& r)
{
    // Read gives nothing for a record it can't accept, and then nothing is drawn.
    if (const auto record = TPolyDrawRecord::Read(r, false))
        DrawPolyDraw(p, *record);
}
void PolyDraw16(TPlayback& p, const TRecord& r)
{
    if (const auto record = TPolyDrawRecord::Read(r, true))
        DrawPolyDraw(p, *record);
}

void MoveToEx(TPlayback& p, const TRecord& r)
{
    // The current position is stored unmapped, but the bracket's path needs the mapped point. An
    // open bracket starts a new subpath here, so later lines don't join on to the previous figure.
    p.Dc().Current = TPointRecord::Read(r).Point;
    if (p.Bracket().Open)
        p.Bracket().Path.moveTo(p.Map(p.Dc().Current));
}
void LineTo(TPlayback& p, const TRecord& r) { DrawPolyTo(p, {TPointRecord::Read(r).Point}, false); }

void SetPixelV(TPlayback& p, const TRecord& r)
{
    // A single pixel has no outline to add to a path, so it is left out while a bracket is open.
    if (p.Bracket().Open)
        return;
    const TSetPixelRecord record = TSetPixelRecord::Read(r);
    const QPointF at = p.Map(record.Point);
    // Fills the unit square that contains the mapped point: (10.7, 3.2) paints the square from
    // (10, 3) to (11, 4). Without the rounding down, the pixel would be spread over its
    // neighbours.
    p.Painter().fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), p.Dc().Color(record.Color));
}

void AngleArc(TPlayback& p, const TRecord& r)
{
    const TAngleArcRecord record = TAngleArcRecord::Read(r);
    // Huge radii and angles that are not finite are refused before they reach the path arithmetic.
    if (record.Radius > 1e7 || !std::isfinite(record.Start) || !std::isfinite(record.Sweep))
        return;
    const QPointF c = record.Center;
    const double radius = record.Radius;
    const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.moveTo(p.Dc().Current);
    // arcTo first draws a line from the current position to the start of the arc. The sweep is
    // held to ten turns either way, which bounds the number of curve segments a record can ask
    // for.
    path.arcTo(box, record.Start, std::clamp(record.Sweep, -3600.0, 3600.0));
    StrokeOrRecord(p, p.Total().map(path));
    // Taken from the unmapped path, because the current position is kept in logical units.
    p.Dc().Current = path.currentPosition();
}

void Ellipse(TPlayback& p, const TRecord& r) { DrawEllipse(p, TBoxRecord::Read(r).Box); }
void Rectangle(TPlayback& p, const TRecord& r) { DrawRectangle(p, TBoxRecord::Read(r).Box); }

// The corner ellipse is given in logical units; on an axis-aligned mapping it is drawn in
// painter units.
void RoundRect(TPlayback& p, const TRecord& r)
{
    const TRoundRectRecord record = TRoundRectRecord::Read(r);
    const QTransform T = p.Total();
    // On an axis-aligned mapping m21 and m12 are zero, so the sums are just the horizontal and
    // vertical scale, without sign.
    const double sx = std::abs(T.m11()) + std::abs(T.m21()), sy = std::abs(T.m22()) + std::abs(T.m12());
    const bool device = T.type() <= QTransform::TxScale;
    // The record gives the full width of the corner ellipse, and the radius is half of it. A
    // corner width of 20 at scale 3 gives 20 / 2 * 3 = 30 painter units; on a rotated or sheared
    // mapping it stays 10, in logical units.
    const double rx = std::abs(record.CornerWidth) / 2 * (device ? sx : 1);
    const double ry = std::abs(record.CornerHeight) / 2 * (device ? sy : 1);
    DrawBox(p, record.Box, [&](const QRectF& b) {
        QPainterPath path;
        path.addRoundedRect(b, rx, ry);
        return path;
    });
}

// The kind is a template argument because table entries are plain functions with no room for a
// parameter; the table instantiates this for arcs, chords and pies.
template <TMetafileArcKind Kind> void ArcRecord(TPlayback& p, const TRecord& r)
{
    const TArcRecord a = TArcRecord::Read(r);
    DrawArc(p, a.Box, a.Start, a.End, Kind);
}

// A line from the current position to the arc's start, then the arc.
void ArcTo(TPlayback& p, const TRecord& r)
{
    const TArcRecord a = TArcRecord::Read(r);
    const QPainterPath arc = ArcPath(p, a.Box, a.Start, a.End, TMetafileArcKind::Open);
    // An empty arc has no first element to draw the line to, so the record is dropped and the
    // current position stays.
    if (arc.isEmpty())
        return;
    QPainterPath path;
    path.moveTo(p.Dc().Current);
    path.lineTo(arc.elementAt(0).x, arc.elementAt(0).y);
    // connectPath continues the figure, where addPath would begin a new subpath and separate the
    // line from the arc.
    path.connectPath(arc);
    const QPainterPath target = p.Total().map(path);
    // In an open bracket the result joins the figure being collected; otherwise it is stroked at
    // once.
    if (p.Bracket().Open)
        p.Bracket().Path.connectPath(target);
    else
        StrokePath(p, target);
    // The arc was built in logical units and only its copy was mapped, so its end can serve as the
    // current position directly.
    p.Dc().Current = arc.currentPosition();
}

// --- paths -------------------------------------------------------------------------------

void BeginPath(TPlayback& p, const TRecord&)
{
    // Opening a bracket discards any path left from an earlier one.
    p.Bracket().Open = true;
    p.Bracket().Path = QPainterPath();
}
// Only the flag changes: the path stays for a later fill, stroke, widen or clip record, which uses
// it up or alters it.
void EndPath(TPlayback& p, const TRecord&) { p.Bracket().Open = false; }
void AbortPath(TPlayback& p, const TRecord&)
{
    p.Bracket().Open = false;
    p.Bracket().Path = QPainterPath();
}
void CloseFigure(TPlayback& p, const TRecord&)
{
    // An empty path has no figure to close.
    if (p.Bracket().Path.elementCount() > 0)
        p.Bracket().Path.closeSubpath();
}

// Paints the closed path and discards it; nothing while it is still open.
void PaintRecordedPath(TPlayback& p, bool fill, bool stroke)
{
    if (p.Bracket().Open)
        return;
    // The fill comes before the stroke so that the outline lies on top of it.
    if (fill)
        FillPath(p, p.Bracket().Path, p.Dc().Brush);
    if (stroke)
        StrokePath(p, p.Bracket().Path);
    // The path is used up by painting, so a second paint record without a new bracket finds it
    // empty.
    p.Bracket().Path = QPainterPath();
}
void FillPathRecord(TPlayback& p, const TRecord&) { PaintRecordedPath(p, true, false); }
void StrokeAndFillPath(TPlayback& p, const TRecord&) { PaintRecordedPath(p, true, true); }
void StrokePathRecord(TPlayback& p, const TRecord&) { PaintRecordedPath(p, false, true); }
void WidenPathRecord(TPlayback& p, const TRecord&) { WidenPath(p); }

// --- clipping ----------------------------------------------------------------------------

void OffsetClipRgn(TPlayback& p, const TRecord& r)
{
    const QPointF d = TPointRecord::Read(r).Point;
    OffsetClip(p, d.x(), d.y());
}
void ExcludeClipRect(TPlayback& p, const TRecord& r)
{
    // Diff cuts the rectangle out of the clip, while the And in the next handler keeps only what
    // lies inside it. LogicalRectPath takes the corners in logical units.
    CombineClip(p, LogicalRectPath(p, TBoxRecord::Read(r).Box), TClipMode::Diff);
}
void IntersectClipRect(TPlayback& p, const TRecord& r)
{
    CombineClip(p, LogicalRectPath(p, TBoxRecord::Read(r).Box), TClipMode::And);
}

void SelectClipPath(TPlayback& p, const TRecord& r)
{
    // Works on a copy and gives it the fill rule in force now, since the rule belongs to the
    // device context and may have changed after the path was recorded.
    QPainterPath path = p.Bracket().Path;
    path.setFillRule(p.Dc().FillRule);
    if (const auto mode = ClipModeOf(TValueRecord::Read(r).Value))
        CombineClip(p, path, *mode);
    // The path is discarded even when the mode is unknown and the clip was left alone.
    p.Bracket().Path = QPainterPath();
}

void ExtSelectClipRgn(TPlayback& p, const TRecord& r)
{
    const TClipRegionRecord record = TClipRegionRecord::Read(r);
    const std::optional<TClipMode> mode = ClipModeOf(record.Mode);
    // A record without region data removes the clip in copy mode and has no effect in the other
    // modes. An unknown mode is an empty optional, which never equals Copy.
    if (record.Size == 0) {
        if (mode == TClipMode::Copy)
            ResetClip(p);
        return;
    }
    // Region data goes through DeviceToTarget rather than Total, as regions are given in device
    // units and the world and window mapping must not apply to them.
    const auto path = RegionDataPath(r, TClipRegionRecord::DataAt, record.Size, p.DeviceToTarget());
    if (path && mode)
        CombineClip(p, *path, *mode);
}

// The brush a region record names: a stock brush or one of the table (a stock index that
// names no brush leaves the selected one).
std::optional<TGdiBrush> RegionBrush(TPlayback& p, uint32_t index)
{
    if (index & StockObjectFlag)
        return StockBrush(index & ~StockObjectFlag).value_or(p.Dc().Brush);
    TGdiObject* o = p.Objects().Find(index);
    if (o && std::holds_alternative<TGdiBrush>(*o))
        return std::get<TGdiBrush>(*o);
    // An empty slot or an object of another kind gives no brush, and PaintRegion then draws
    // nothing.
    return std::nullopt;
}

void PaintRegion(TPlayback& p, const TRecord& r, uint32_t type)
{
    // The three region records share this body. The type tells Read which layout to expect,
    // because the fields before the region data differ between them.
    const TRegionPaintRecord record = TRegionPaintRecord::Read(r, type);
    const auto path = RegionDataPath(r, record.DataAt, record.Size, p.DeviceToTarget());
    if (!path || p.Bracket().Open)
        return;
    // A paint record names no brush and uses the selected one; the fill and frame records carry an
    // index of their own.
    const std::optional<TGdiBrush> brush = type == EMR_PAINTRGN ? p.Dc().Brush : RegionBrush(p, record.Brush);
    if (!brush)
        return;
    if (type == EMR_FRAMERGN)
        FrameRegion(p, *path, record.Width, record.Height, *brush);
    else
        FillPath(p, *path, *brush);
}
void FillRgn(TPlayback& p, const TRecord& r) { PaintRegion(p, r, EMR_FILLRGN); }
void FrameRgn(TPlayback& p, const TRecord& r) { PaintRegion(p, r, EMR_FRAMERGN); }
void PaintRgn(TPlayback& p, const TRecord& r) { PaintRegion(p, r, EMR_PAINTRGN); }

// --- mapping and state -------------------------------------------------------------------

void SetWindowExtEx(TPlayback& p, const TRecord& r) { p.Dc().WinExt = TPointRecord::Read(r).Point; }
// The origins and extents are only stored. They are not checked here, so zero extents can reach
// the code that computes the mapping.
void SetWindowOrgEx(TPlayback& p, const TRecord& r) { p.Dc().WinOrg = TPointRecord::Read(r).Point; }
void SetViewportExtEx(TPlayback& p, const TRecord& r) { p.Dc().VpExt = TPointRecord::Read(r).Point; }
void SetViewportOrgEx(TPlayback& p, const TRecord& r) { p.Dc().VpOrg = TPointRecord::Read(r).Point; }

void ScaleExtent(QPointF& ext, const TScaleExtRecord& s)
{
    // A zero in either denominator leaves both axes as they were, which avoids a division by zero
    // and a half-applied scale.
    if (s.XDenom == 0 || s.YDenom == 0)
        return;
    // Calculated in floating point, so nothing is cut off: an extent of 5 scaled by 3 / 2 becomes
    // 7.5.
    ext = QPointF(ext.x() * s.XNum / s.XDenom, ext.y() * s.YNum / s.YDenom);
}
void ScaleViewportExtEx(TPlayback& p, const TRecord& r) { ScaleExtent(p.Dc().VpExt, TScaleExtRecord::Read(r)); }
void ScaleWindowExtEx(TPlayback& p, const TRecord& r) { ScaleExtent(p.Dc().WinExt, TScaleExtRecord::Read(r)); }

uint32_t Value(const TRecord& r) { return TValueRecord::Read(r).Value; }
// The value is cast without a check, so MapMode may hold a number that names no enumerator; code
// that switches on it needs a default. The same goes for Rop2 below.
void SetMapMode(TPlayback& p, const TRecord& r) { p.Dc().MapMode = TMapMode(Value(r)); }
// Only 2 means opaque; other values count as transparent.
void SetBkMode(TPlayback& p, const TRecord& r) { p.Dc().OpaqueBackground = Value(r) == 2; }
void SetPolyFillMode(TPlayback& p, const TRecord& r)
{
    p.Dc().FillRule = Value(r) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
}
void SetRop2(TPlayback& p, const TRecord& r) { p.Dc().Rop2 = TRop2(Value(r)); }
void SetStretchBltMode(TPlayback& p, const TRecord& r) { p.Dc().Halftone = Value(r) == 4; }
void SetTextAlign(TPlayback& p, const TRecord& r) { p.Dc().TextAlign = Value(r); }
// The colour is resolved through the palette selected now. Selecting another palette later doesn't
// change it, and the background colour behaves the same way.
void SetTextColor(TPlayback& p, const TRecord& r) { p.Dc().TextColor = p.Dc().Color(Value(r)); }
void SetBkColor(TPlayback& p, const TRecord& r) { p.Dc().BkColor = p.Dc().Color(Value(r)); }
void SetArcDirection(TPlayback& p, const TRecord& r) { p.Dc().Clockwise = Value(r) == 2; }
void SaveDC(TPlayback& p, const TRecord&) { p.SaveDc(); }
// The cast brings back the sign: a negative value counts levels back, and a positive one names a
// save by its number.
void RestoreDC(TPlayback& p, const TRecord& r) { p.RestoreDc(int32_t(Value(r))); }

void SetWorldTransform(TPlayback& p, const TRecord& r) { p.Dc().World = TWorldTransformRecord::Read(r).Transform; }
void ModifyWorldTransform(TPlayback& p, const TRecord& r)
{
    // QTransform applies the left factor first. With a world that moves by 10 and a record that
    // scales by 2, LeftMultiply takes x = 1 to 1 * 2 + 10 = 12, and RightMultiply takes it to (1 +
    // 10) * 2 = 22. An unknown mode leaves the world transform unchanged.
    constexpr uint32_t Identity = 1, LeftMultiply = 2, RightMultiply = 3, Set = 4;
    const TWorldTransformRecord record = TWorldTransformRecord::Read(r);
    QTransform& world = p.Dc().World;
    switch (record.Mode) {
    case Identity: world = QTransform(); break;
    case LeftMultiply: world = record.Transform * world; break;
    case RightMultiply: world = world * record.Transform; break;
    case Set: world = record.Transform; break;
    default: break;
    }
}

// --- objects -----------------------------------------------------------------------------

void SelectObject(TPlayback& p, const TRecord& r)
{
    const uint32_t index = Value(r);
    // The flag separates stock objects from table entries and must be removed before the stock
    // lookup, which works on the bare number. An index with no object behind it leaves the
    // selection as it is.
    if (index & StockObjectFlag)
        p.Dc().SelectStock(index & ~StockObjectFlag);
    else if (TGdiObject* o = p.Objects().Find(index))
        p.Select(*o);
}
// The device context holds selected objects by value, so a pen or brush deleted while selected
// goes on drawing.
void DeleteObject(TPlayback& p, const TRecord& r) { p.Objects().Delete(Value(r)); }

void CreatePen(TPlayback& p, const TRecord& r)
{
    const TCreatePenRecord record = TCreatePenRecord::Read(r);
    // LogPen resolves the colour through the current palette, so the stored pen carries a final
    // colour.
    p.Objects().Put(record.Index, p.Dc().LogPen(record.Style, record.Width, record.Color));
}

void ExtCreatePen(TPlayback& p, const TRecord& r)
{
    const TExtCreatePenRecord record = TExtCreatePenRecord::Read(r);
    // Starts from the same pen as a plain CreatePen, then adds what only the extended form has:
    // the dash lengths and the style of the pen's brush.
    TGdiPen pen = p.Dc().LogPen(record.Style, record.Width, record.Color);
    pen.Extended = true;
    pen.Dashes = record.Dashes;
    if (record.BrushStyle == brushstyle::Null)
        pen.Style = penstyle::Null; // a hollow pen brush draws nothing
    p.Objects().Put(record.Index, pen);
}

void CreateBrushIndirect(TPlayback& p, const TRecord& r)
{
    const TCreateBrushRecord record = TCreateBrushRecord::Read(r);
    p.Objects().Put(record.Index, p.Dc().LogBrush(record.Style, record.Color, record.Hatch));
}

TGdiBrush PatternBrush(TPlayback& p, const TRecord& r, const TPatternBrushRecord& record)
{
    TGdiBrush brush{brushstyle::DibPattern, Qt::black, 0, {}};
    // The pattern is a null image when the bitmap can't be decoded. The brush is still put in the
    // table by the callers, so that later records that name its index find a brush.
    brush.Pattern = RecordDib(p, r, record.OffInfo, record.CbInfo, record.OffBits, record.CbBits, record.Usage);
    return brush;
}
// Monochrome patterns paint in the text and background colours.
void CreateMonoBrush(TPlayback& p, const TRecord& r)
{
    const TPatternBrushRecord record = TPatternBrushRecord::Read(r);
    TGdiBrush brush = PatternBrush(p, r, record);
    // The text and background colours are applied when the brush is made, so changing them
    // afterwards doesn't recolour it. A null pattern has no pixels to recolour and is stored as it
    // is.
    if (!brush.Pattern.isNull())
        brush.Pattern = MonochromePattern(p, brush.Pattern);
    p.Objects().Put(record.Index, brush);
}
void CreateDibPatternBrushPt(TPlayback& p, const TRecord& r)
{
    const TPatternBrushRecord record = TPatternBrushRecord::Read(r);
    p.Objects().Put(record.Index, PatternBrush(p, r, record));
}

void ExtCreateFontIndirectW(TPlayback& p, const TRecord& r)
{
    TCreateFontRecord record = TCreateFontRecord::Read(r);
    p.Objects().Put(record.Index, std::move(record.Font));
}

// Palette entries into a palette slot, extending it as needed; a new palette starts empty.
void StorePaletteEntries(TPlayback& p, const TRecord& r, const TPaletteRecord& record, bool create)
{
    TGdiObject* slot = p.Objects().Slot(record.Index);
    if (!slot)
        return;
    // The limits keep Start + Count at 8192 or less, so the sum can't wrap around and the palette
    // stays small. Has then makes sure that all the entries, four bytes each, lie inside the
    // record before any of them is read.
    if (record.Count > 4096 || record.Start > 4096 || !r.Has(record.EntriesAt, size_t(record.Count) * 4))
        return;
    // Works on a copy that replaces the slot at the end. A slot that held another kind of object,
    // or nothing, starts from an empty palette.
    TGdiPalette palette;
    if (auto* old = std::get_if<TGdiPalette>(slot))
        palette = *old;
    if (create)
        palette.Colors.clear();
    // Fills the gap with black: with 4 colours, Start 10 and Count 2, the palette grows to 12, and
    // entries 4 to 9 stay black.
    while (palette.Colors.size() < qsizetype(record.Start + record.Count))
        palette.Colors.push_back(qRgb(0, 0, 0));
    for (uint32_t i = 0; i < record.Count; ++i) {
        const size_t at = record.EntriesAt + i * 4;
        // An entry is red, green, blue and a fourth byte, which is not used.
        palette.Colors[record.Start + i] = qRgb(r.U8(at), r.U8(at + 1), r.U8(at + 2));
    }
    *slot = palette;
}
void CreatePalette(TPlayback& p, const TRecord& r) { StorePaletteEntries(p, r, TPaletteRecord::ReadCreate(r), true); }
void SetPaletteEntries(TPlayback& p, const TRecord& r)
{
    StorePaletteEntries(p, r, TPaletteRecord::ReadSetEntries(r), false);
}

void SelectPalette(TPlayback& p, const TRecord& r)
{
    const uint32_t index = Value(r);
    // A stock index gives the empty default palette whatever its number. Otherwise the object must
    // really be a palette; pens, brushes and fonts are ignored here, unlike in SelectObject.
    if (index & StockObjectFlag)
        p.Dc().Palette = TGdiPalette{};
    else if (TGdiObject* o = p.Objects().Find(index); o && std::holds_alternative<TGdiPalette>(*o))
        p.Dc().Palette = std::get<TGdiPalette>(*o);
}

// --- bitmaps -----------------------------------------------------------------------------

struct TBlitSource {
    QImage Image;
    // The part to draw, after the record's source transform has been applied.
    QRectF Source;
};

// The record's bitmap and the part of it to draw (sized: the source size is the record's own,
// else the destination's).
std::optional<TBlitSource> BlitSource(TPlayback& p, const TRecord& r, const TBlitRecord& b, bool sized, bool alpha)
{
    QImage image = RecordDib(p, r, b.OffInfo, b.CbInfo, b.OffBits, b.CbBits, b.Usage, alpha);
    if (image.isNull())
        return std::nullopt;
    const QTransform& x = b.SourceTransform;
    double sx = b.XSrc, sy = b.YSrc;
    // Plain BitBlt records have no source size of their own, so the part taken is as large as the
    // destination.
    double sw = sized ? b.CxSrc : b.Dest.width(), sh = sized ? b.CySrc : b.Dest.height();
    // A matrix with a zero on its diagonal would flatten the source to nothing, so it is ignored,
    // as is one with non-finite scales. Otherwise the rectangle is mapped: XSrc 10 under a scale
    // of 2 starts at 20.
    if (x.m11() != 0 && x.m22() != 0 && std::isfinite(x.m11()) && std::isfinite(x.m22())) {
        const QRectF s = x.mapRect(QRectF(sx, sy, sw, sh));
        sx = s.left(), sy = s.top(), sw = s.width(), sh = s.height();
    }
    return TBlitSource{std::move(image), QRectF(sx, sy, sw, sh)};
}

// A blit without a bitmap paints by its raster operation alone.
void RopBlit(TPlayback& p, const TRecord& r, bool sized)
{
    const TBlitRecord record = TBlitRecord::Read(r);
    // No bitmap header means there is no source at all, as with a plain pattern fill. That differs
    // from a bitmap that can't be decoded, for which nothing is drawn.
    if (record.CbInfo == 0) {
        PatternBlit(p, record.Dest, record.Rop);
        return;
    }
    if (auto source = BlitSource(p, r, record, sized, false))
        BlitImage(p, record.Dest, std::move(source->Image), source->Source, record.Rop);
}
void BitBlt(TPlayback& p, const TRecord& r) { RopBlit(p, r, false); }
void StretchBlt(TPlayback& p, const TRecord& r) { RopBlit(p, r, true); }

// The blend function's source constant alpha and AC_SRC_ALPHA take the raster operation's place.
void AlphaBlend(TPlayback& p, const TRecord& r)
{
    const TBlitRecord record = TBlitRecord::Read(r);
    if (record.CbInfo == 0)
        return;
    // The highest byte says whether the bitmap has its own alpha, and the one below it is the
    // overall opacity. 0x01800000 means source alpha with an opacity of 128 / 255, about 0.5. The
    // decoder needs the flag too, since without it the fourth byte of each pixel is dropped.
    const bool sourceAlpha = (record.Rop >> 24) & 1;
    if (auto source = BlitSource(p, r, record, true, sourceAlpha))
        BlitImage(p, record.Dest, std::move(source->Image), source->Source, rop::SRCCOPY,
                  ((record.Rop >> 16) & 0xFF) / 255.0);
}

// The transparent colour takes the raster operation's place.
void TransparentBlt(TPlayback& p, const TRecord& r)
{
    const TBlitRecord record = TBlitRecord::Read(r);
    if (record.CbInfo == 0)
        return;
    // Color resolves the key in the same way as other colour values, so it may also be a palette
    // index. KeyOut has to run before the blit, because scaling would mix the key colour into its
    // neighbours.
    if (auto source = BlitSource(p, r, record, true, false))
        BlitImage(p, record.Dest, KeyOut(source->Image, p.Dc().Color(record.Rop).rgb()), source->Source, rop::SRCCOPY);
}

void DrawDibits(TPlayback& p, const TRecord& r, bool stretch)
{
    const TDibitsRecord d = TDibitsRecord::Read(r);
    const QImage image = RecordDib(p, r, d.OffInfo, d.CbInfo, d.OffBits, d.CbBits, d.Usage);
    if (image.isNull())
        return;
    // SetDIBitsToDevice draws unscaled and has no raster operation: its destination takes the
    // source size, and the copy operation is used below.
    const QRectF dest(d.XDest, d.YDest, stretch ? d.CxDest : d.CxSrc, stretch ? d.CyDest : d.CySrc);
    const QRectF source = DibSource(image, r.Bytes(d.OffInfo, d.CbInfo), d.XSrc, d.YSrc, d.CxSrc, d.CySrc);
    BlitImage(p, dest, image, source, stretch ? d.Rop : rop::SRCCOPY);
}
void StretchDIBits(TPlayback& p, const TRecord& r) { DrawDibits(p, r, true); }
void SetDIBitsToDevice(TPlayback& p, const TRecord& r) { DrawDibits(p, r, false); }

// --- text --------------------------------------------------------------------------------

void ExtTextOut(TPlayback& p, const TRecord& r, bool wide)
{
    const TExtTextOutRecord record = TExtTextOutRecord::Read(r);
    const uint32_t n = record.Count;
    // A character takes at least one byte, so a count above the record's size can't be true.
    // Testing it first also bounds the lengths calculated from it below.
    if (n > r.Size() || (record.Options & textout::GlyphIndex)) // glyph indices have no characters to draw
        return;
    const size_t length = size_t(n) * (wide ? 2 : 1);
    const auto bytes = r.Bytes(record.OffString, length);
    // Bytes must deliver the whole string; text that runs past the record is dropped rather than
    // drawn in part.
    if (bytes.size() != length)
        return;
    std::vector<double> dx;
    // Character advances are optional. When they are absent or don't fit in the record, dx stays
    // empty and the text is still drawn.
    if (record.OffDx != 0 && r.Has(record.OffDx, size_t(n) * 4))
        for (uint32_t i = 0; i < n; ++i)
            dx.push_back(r.I32(record.OffDx + i * 4));
    std::optional<QRectF> rect;
    if (record.Options & textout::RectangleMask)
        rect = record.Rectangle;
    if (wide) {
        QString text;
        // Joins byte pairs, low byte first: 0x41 0x30 is the character 0x3041.
        for (uint32_t i = 0; i < n; ++i)
            text.append(QChar(char16_t(bytes[i * 2] | (bytes[i * 2 + 1] << 8))));
        // Symbol fonts need their characters remapped before the text is split into glyph runs.
        if (p.Dc().Font.Charset == charset::Symbol)
            text = MapSymbolText(text);
        DrawMetafileText(p, record.Reference, WideGlyphRuns(text, dx), record.Options, rect);
    } else {
        // Single-byte text is turned into characters by the charset of the selected font, so the
        // font record must have been played before it.
        DrawMetafileText(p, record.Reference, AnsiGlyphRuns(bytes, dx, p.Dc().Font.Charset), record.Options, rect);
    }
}
void ExtTextOutA(TPlayback& p, const TRecord& r) { ExtTextOut(p, r, false); }

void SmallTextOut(TPlayback& p, const TRecord& r)
{
    std::optional<TSmallTextOutRecord> record = TSmallTextOutRecord::Read(r);
    if (!record || (record->Options & textout::GlyphIndex))
        return;
    if (p.Dc().Font.Charset == charset::Symbol)
        record->Text = MapSymbolText(record->Text);
    // The rectangle counts only when the options ask for it. This record has no advances, hence
    // the empty list in the call below.
    const std::optional<QRectF> rect = record->Options & textout::RectangleMask ? record->Rectangle : std::nullopt;
    DrawMetafileText(p, record->Reference, WideGlyphRuns(record->Text, {}), record->Options, rect);
}

// --- gradients ---------------------------------------------------------------------------

void GradientFill(TPlayback& p, const TRecord& r)
{
    using TMode = TGradientFillRecord::TMode;
    const std::optional<TGradientFillRecord> record = TGradientFillRecord::Read(r);
    if (!record)
        return;
    const auto& v = record->Vertices;
    for (const std::array<uint32_t, 3>& shape : record->Shapes) {
        // A rectangle uses two vertices, so the third index of its shape carries no meaning and
        // must not be checked.
        const size_t corners = record->Mode == TMode::Triangles ? 3 : 2;
        // An index outside the vertex list drops only that shape, and the rest are still drawn.
        // With 4 vertices, a triangle of 1, 2 and 4 is skipped.
        if (std::any_of(shape.begin(), shape.begin() + corners, [&](uint32_t i) { return i >= v.size(); }))
            continue;
        if (record->Mode == TMode::Triangles) {
            const TShadedCorner triangle[3] = {{v[shape[0]].Point, v[shape[0]].Color},
                                               {v[shape[1]].Point, v[shape[1]].Color},
                                               {v[shape[2]].Point, v[shape[2]].Color}};
            FillGradientTriangle(p, triangle);
        } else {
            // The two vertices are opposite corners with their colours, and the flag makes the
            // colour change from top to bottom instead of from left to right.
            FillGradientRect(p, v[shape[0]].Point, v[shape[0]].Color, v[shape[1]].Point, v[shape[1]].Color,
                             record->Mode == TMode::VerticalRects);
        }
    }
}
void ExtTextOutW(TPlayback& p, const TRecord& r) { ExtTextOut(p, r, true); }

// Comments, colour management, flood fills and the like have no handler.
constexpr TRecordHandlerEntry Handlers[] = {
    {EMR_POLYBEZIER, PolyBezier},
    {EMR_POLYGON, Polygon},
    {EMR_POLYLINE, Polyline},
    {EMR_POLYBEZIERTO, PolyBezierTo},
    {EMR_POLYLINETO, PolylineTo},
    {EMR_POLYPOLYLINE, PolyPolyline},
    {EMR_POLYPOLYGON, PolyPolygon},
    {EMR_SETWINDOWEXTEX, SetWindowExtEx},
    {EMR_SETWINDOWORGEX, SetWindowOrgEx},
    {EMR_SETVIEWPORTEXTEX, SetViewportExtEx},
    {EMR_SETVIEWPORTORGEX, SetViewportOrgEx},
    {EMR_SETPIXELV, SetPixelV},
    {EMR_SETMAPMODE, SetMapMode},
    {EMR_SETBKMODE, SetBkMode},
    {EMR_SETPOLYFILLMODE, SetPolyFillMode},
    {EMR_SETROP2, SetRop2},
    {EMR_SETSTRETCHBLTMODE, SetStretchBltMode},
    {EMR_SETTEXTALIGN, SetTextAlign},
    {EMR_SETTEXTCOLOR, SetTextColor},
    {EMR_SETBKCOLOR, SetBkColor},
    {EMR_OFFSETCLIPRGN, OffsetClipRgn},
    {EMR_MOVETOEX, MoveToEx},
    {EMR_EXCLUDECLIPRECT, ExcludeClipRect},
    {EMR_INTERSECTCLIPRECT, IntersectClipRect},
    {EMR_SCALEVIEWPORTEXTEX, ScaleViewportExtEx},
    {EMR_SCALEWINDOWEXTEX, ScaleWindowExtEx},
    {EMR_SAVEDC, SaveDC},
    {EMR_RESTOREDC, RestoreDC},
    {EMR_SETWORLDTRANSFORM, SetWorldTransform},
    {EMR_MODIFYWORLDTRANSFORM, ModifyWorldTransform},
    {EMR_SELECTOBJECT, SelectObject},
    {EMR_CREATEPEN, CreatePen},
    {EMR_CREATEBRUSHINDIRECT, CreateBrushIndirect},
    {EMR_DELETEOBJECT, DeleteObject},
    {EMR_ANGLEARC, AngleArc},
    {EMR_ELLIPSE, Ellipse},
    {EMR_RECTANGLE, Rectangle},
    {EMR_ROUNDRECT, RoundRect},
    {EMR_ARC, ArcRecord<TMetafileArcKind::Open>},
    {EMR_CHORD, ArcRecord<TMetafileArcKind::Chord>},
    {EMR_PIE, ArcRecord<TMetafileArcKind::Pie>},
    {EMR_SELECTPALETTE, SelectPalette},
    {EMR_CREATEPALETTE, CreatePalette},
    {EMR_SETPALETTEENTRIES, SetPaletteEntries},
    {EMR_LINETO, LineTo},
    {EMR_ARCTO, ArcTo},
    {EMR_POLYDRAW, PolyDraw},
    {EMR_SETARCDIRECTION, SetArcDirection},
    {EMR_BEGINPATH, BeginPath},
    {EMR_ENDPATH, EndPath},
    {EMR_CLOSEFIGURE, CloseFigure},
    {EMR_FILLPATH, FillPathRecord},
    {EMR_STROKEANDFILLPATH, StrokeAndFillPath},
    {EMR_STROKEPATH, StrokePathRecord},
    {EMR_WIDENPATH, WidenPathRecord},
    {EMR_SELECTCLIPPATH, SelectClipPath},
    {EMR_ABORTPATH, AbortPath},
    {EMR_FILLRGN, FillRgn},
    {EMR_FRAMERGN, FrameRgn},
    {EMR_PAINTRGN, PaintRgn},
    {EMR_EXTSELECTCLIPRGN, ExtSelectClipRgn},
    {EMR_BITBLT, BitBlt},
    {EMR_STRETCHBLT, StretchBlt},
    {EMR_SETDIBITSTODEVICE, SetDIBitsToDevice},
    {EMR_STRETCHDIBITS, StretchDIBits},
    {EMR_EXTCREATEFONTINDIRECTW, ExtCreateFontIndirectW},
    {EMR_EXTTEXTOUTA, ExtTextOutA},
    {EMR_EXTTEXTOUTW, ExtTextOutW},
    {EMR_POLYBEZIER16, PolyBezier16},
    {EMR_POLYGON16, Polygon16},
    {EMR_POLYLINE16, Polyline16},
    {EMR_POLYBEZIERTO16, PolyBezierTo16},
    {EMR_POLYLINETO16, PolylineTo16},
    {EMR_POLYPOLYLINE16, PolyPolyline16},
    {EMR_POLYPOLYGON16, PolyPolygon16},
    {EMR_POLYDRAW16, PolyDraw16},
    {EMR_CREATEMONOBRUSH, CreateMonoBrush},
    {EMR_CREATEDIBPATTERNBRUSHPT, CreateDibPatternBrushPt},
    {EMR_EXTCREATEPEN, ExtCreatePen},
    {EMR_SMALLTEXTOUT, SmallTextOut},
    {EMR_ALPHABLEND, AlphaBlend},
    {EMR_TRANSPARENTBLT, TransparentBlt},
    {EMR_GRADIENTFILL, GradientFill},
};

} // namespace

bool PlayEmfRecord(TMetafilePlayback& playback, uint32_t type, const TRecordView& record)
{
    // Built once, on the first call, and shared by all playbacks. That works because handlers keep
    // no state of their own and reach everything through the playback they are given.
    static const TRecordHandlerTable<128> table(Handlers);
    return table.Play(playback, type, record);
}
