/*
 * Turns WMF records into changes and drawing calls on a TMetafilePlayback. PlayWmfRecord looks the
 * function number up in a table built from Handlers, and the handler found there reads its fields
 * through a wmf record struct before acting. The handlers keep no state of their own, so records
 * must be played in file order: a create record fills an object slot, a later record names that
 * slot, and figures and text use the mapping, brush and font in force at that moment. Where a
 * reader returns an optional, an empty result means the record was too short and nothing is drawn.
 */
#include "platform/metafile/WmfPlayback.h"

#include "platform/metafile/MetafileBitmaps.h"
#include "platform/metafile/MetafileCharset.h"
#include "platform/metafile/MetafileClip.h"
#include "platform/metafile/MetafileFigures.h"
#include "platform/metafile/MetafileText.h"
#include "platform/metafile/RecordHandlers.h"
#include "platform/metafile/WmfRecords.h"

#include <QPainter>
#include <cmath>

namespace {

using namespace wmf;
using TPlayback = TMetafilePlayback;
using TRecord = TRecordView;

// Unsigned, so object indices keep their full 16-bit range. A record too short for the word gives
// 0.
uint16_t Value(const TRecord& r) { return TValueRecord::Read(r).Value; }
QPointF Point(const TRecord& r) { return TPointRecord::Read(r).Point; }

// --- state and mapping -------------------------------------------------------------------

void SetBkColor(TPlayback& p, const TRecord& r) { p.Dc().BkColor = p.Dc().Color(TColorRecord::Read(r).Color); }
void SetTextColor(TPlayback& p, const TRecord& r) { p.Dc().TextColor = p.Dc().Color(TColorRecord::Read(r).Color); }
// Only 2, GDI's OPAQUE, turns the background on; any other value, including the 0 of a short
// record, means transparent.
void SetBkMode(TPlayback& p, const TRecord& r) { p.Dc().OpaqueBackground = Value(r) == 2; }
void SetRop2(TPlayback& p, const TRecord& r) { p.Dc().Rop2 = TRop2(Value(r)); }
void SetPolyFillMode(TPlayback& p, const TRecord& r)
{
    p.Dc().FillRule = Value(r) == 2 ? Qt::WindingFill : Qt::OddEvenFill;
}
void SetStretchBltMode(TPlayback& p, const TRecord& r) { p.Dc().Halftone = Value(r) == 4; }
void SetTextAlign(TPlayback& p, const TRecord& r) { p.Dc().TextAlign = Value(r); }
void SaveDC(TPlayback& p, const TRecord&) { p.SaveDc(); }
// Read through Param because the level is signed: as in GDI, a negative level counts back from the
// newest saved state, so -1 undoes the last SaveDC. Value would deliver it as 65535.
void RestoreDC(TPlayback& p, const TRecord& r) { p.RestoreDc(int32_t(Param(r, 0))); }

void SetWindowOrg(TPlayback& p, const TRecord& r) { p.Dc().WinOrg = Point(r); }
void OffsetWindowOrg(TPlayback& p, const TRecord& r) { p.Dc().WinOrg += Point(r); }
void SetWindowExt(TPlayback& p, const TRecord& r)
{
    const QPointF ext = Point(r);
    // A zero on either axis leaves the whole old extent in force, since the window extent is the
    // divisor of the logical-to-device scale.
    if (ext.x() != 0 && ext.y() != 0)
        p.Dc().WinExt = ext;
}
void ScaleWindowExt(TPlayback& p, const TRecord& r)
{
    const TScaleRecord s = TScaleRecord::Read(r);
    // A zero denominator would divide by zero, and a zero numerator would produce the zero extent
    // that SetWindowExt refuses.
    if (s.YDenom == 0 || s.XDenom == 0 || s.YNum == 0 || s.XNum == 0)
        return;
    QPointF& ext = p.Dc().WinExt;
    // Stays in floating point, so repeated scaling loses no fractions: an extent of 1000 by 500
    // scaled by 1/2 in x and 3/2 in y becomes 500 by 750.
    ext = QPointF(ext.x() * s.XNum / s.XDenom, ext.y() * s.YNum / s.YDenom);
}

// --- figures -----------------------------------------------------------------------------

void MoveTo(TPlayback& p, const TRecord& r) { p.Dc().Current = Point(r); }
// The record holds only the end point; the start has to come from playback state, such as the
// Current that MoveTo sets.
void LineTo(TPlayback& p, const TRecord& r) { DrawPolyTo(p, {Point(r)}, false); }

// The kind is a template argument so that each instantiation has the plain handler signature the
// table stores.
template <TMetafileArcKind Kind> void ArcRecord(TPlayback& p, const TRecord& r)
{
    const TArcRecord a = TArcRecord::Read(r);
    DrawArc(p, a.Box, a.Start, a.End, Kind);
}
void Ellipse(TPlayback& p, const TRecord& r) { DrawEllipse(p, TBoxRecord::Read(r).Box); }
void Rectangle(TPlayback& p, const TRecord& r) { DrawRectangle(p, TBoxRecord::Read(r).Box); }

void RoundRect(TPlayback& p, const TRecord& r)
{
    const TRoundRectRecord record = TRoundRectRecord::Read(r);
    const QTransform T = p.Total();
    // The record gives the full width and height of the corner ellipse in logical units, while
    // addRoundedRect wants radii, hence the scaling and the halving. A mirrored axis has a
    // negative scale, hence abs: a width of 20 with m11 of -0.5 gives a radius of 5.
    const double cw = std::abs(record.CornerWidth * T.m11()) / 2, ch = std::abs(record.CornerHeight * T.m22()) / 2;
    DrawBox(p, record.Box, [&](const QRectF& b) {
        QPainterPath path;
        path.addRoundedRect(b, cw, ch);
        return path;
    });
}

void SetPixel(TPlayback& p, const TRecord& r)
{
    const TSetPixelRecord record = TSetPixelRecord::Read(r);
    const QPointF at = p.Map(record.Point);
    // Fills one whole unit square, however large a logical unit is after mapping. floor rather
    // than a cast keeps negative positions on the right cell: 10.7 goes to 10 and -0.5 to -1,
    // where a cast would give 0.
    p.Painter().fillRect(QRectF(std::floor(at.x()), std::floor(at.y()), 1, 1), p.Dc().Color(record.Color));
}

// Polygon and Polyline share one layout and differ only in the closing flag.
void Polygon(TPlayback& p, const TRecord& r) { DrawPoly(p, TPolyRecord::Read(r).Points, true); }
void Polyline(TPlayback& p, const TRecord& r) { DrawPoly(p, TPolyRecord::Read(r).Points, false); }
void PolyPolygon(TPlayback& p, const TRecord& r)
{
    if (const auto record = TPolyPolygonRecord::Read(r))
        DrawPolyPoly(p, record->Polys, true);
}

// --- clipping and regions ----------------------------------------------------------------

void ExcludeClipRect(TPlayback& p, const TRecord& r)
{
    CombineClip(p, LogicalRectPath(p, TBoxRecord::Read(r).Box), TClipMode::Diff);
}
void IntersectClipRect(TPlayback& p, const TRecord& r)
{
    CombineClip(p, LogicalRectPath(p, TBoxRecord::Read(r).Box), TClipMode::And);
}
void OffsetClipRgn(TPlayback& p, const TRecord& r)
{
    // The offset is passed on in logical units; it is not mapped here.
    const QPointF d = Point(r);
    OffsetClip(p, d.x(), d.y());
}

// A region that is not one resets the clip.
void SelectClipRegion(TPlayback& p, const TRecord& r)
{
    TGdiObject* o = p.Objects().Find(Value(r));
    // Takes the same route as SelectObject, which also hands a region to Select. An index that
    // finds a pen, a brush or nothing falls through to the reset.
    if (o && std::holds_alternative<TGdiRegion>(*o))
        p.Select(*o);
    else
        ResetClip(p);
}

// The region, in painter coordinates, and the brush a region record names.
void PaintRegion(TPlayback& p, const TRecord& r, uint16_t function)
{
    const TRegionPaintRecord record = TRegionPaintRecord::Read(r);
    TGdiObject* region = p.Objects().Find(record.Region);
    // The index comes from the file and may name an empty slot or another kind of object; std::get
    // would throw on the wrong kind, so the record is skipped.
    if (!region || !std::holds_alternative<TGdiRegion>(*region))
        return;
    // Regions are stored in logical units and mapped only here, so one created under an earlier
    // window origin or extent is painted with the current mapping.
    const QPainterPath path = p.Total().map(std::get<TGdiRegion>(*region).Path);
    TGdiBrush brush = p.Dc().Brush;
    // PAINTREGION carries no brush index and keeps the current brush. The other two name their own
    // brush, which is used for this record only and is not selected.
    if (function != META_PAINTREGION) {
        TGdiObject* b = p.Objects().Find(record.Brush);
        if (!b || !std::holds_alternative<TGdiBrush>(*b))
            return;
        brush = std::get<TGdiBrush>(*b);
    }
    // The path is already mapped, but the frame's width and height are passed as recorded.
    if (function == META_FRAMEREGION)
        FrameRegion(p, path, record.Width, record.Height, brush);
    else
        FillPath(p, path, brush);
}
void FillRegion(TPlayback& p, const TRecord& r) { PaintRegion(p, r, META_FILLREGION); }
void FrameRegionRecord(TPlayback& p, const TRecord& r) { PaintRegion(p, r, META_FRAMEREGION); }
void PaintRegionRecord(TPlayback& p, const TRecord& r) { PaintRegion(p, r, META_PAINTREGION); }

// --- objects -----------------------------------------------------------------------------

void SelectObject(TPlayback& p, const TRecord& r)
{
    // Also serves META_SELECTPALETTE, whose record likewise holds one index. An index with no
    // object leaves the current selection alone.
    if (TGdiObject* o = p.Objects().Find(Value(r)))
        p.Select(*o);
}
void DeleteObject(TPlayback& p, const TRecord& r) { p.Objects().Delete(Value(r)); }

// WMF create records do not store an index: the new object takes the lowest free slot, and later
// records count on that numbering. Each create handler must therefore store something even when
// its data is poor, or the following objects would shift. With slots 0 to 2 taken and 1 deleted,
// the next object gets 1.
void CreatePenIndirect(TPlayback& p, const TRecord& r)
{
    const TCreatePenRecord record = TCreatePenRecord::Read(r);
    p.Objects().PutInLowestFree(p.Dc().LogPen(record.Style, record.Width, record.Color));
}
void CreateBrushIndirect(TPlayback& p, const TRecord& r)
{
    const TCreateBrushRecord record = TCreateBrushRecord::Read(r);
    p.Objects().PutInLowestFree(p.Dc().LogBrush(record.Style, record.Color, record.Hatch));
}

void CreateFontIndirect(TPlayback& p, const TRecord& r)
{
    // The charset is kept with the font because TextOut and ExtTextOut hold raw bytes and decode
    // them by the charset of the font selected when they play.
    const TCreateFontRecord record = TCreateFontRecord::Read(r);
    TGdiFont font;
    font.Height = record.Height;
    font.Width = record.Width;
    font.Escapement = record.Escapement;
    font.Weight = record.Weight;
    font.Italic = record.Italic;
    font.Underline = record.Underline;
    font.StrikeOut = record.StrikeOut;
    font.Charset = record.Charset;
    // Face names are kept in the design's own Shift-JIS, whatever the font's set.
    font.Face = DecodeCharsetText(std::span(reinterpret_cast<const uint8_t*>(record.Face.data()), record.Face.size()),
                                  charset::ShiftJis);
    p.Objects().PutInLowestFree(font);
}

void CreatePalette(TPlayback& p, const TRecord& r)
{
    // A palette whose entries did not fit is stored with no colours, so its slot is still taken.
    p.Objects().PutInLowestFree(TGdiPalette{TCreatePaletteRecord::Read(r).Colors});
}

void DibCreatePatternBrush(TPlayback& p, const TRecord& r)
{
    const TDibPatternBrushRecord record = TDibPatternBrushRecord::Read(r);
    // The record's own style field is not used. Without a DIB the brush keeps an empty pattern but
    // still fills its slot.
    TGdiBrush brush{brushstyle::DibPattern, Qt::black, 0, {}};
    if (!record.Dib.empty())
        brush.Pattern = PackedDib(p, record.Dib, record.Usage);
    p.Objects().PutInLowestFree(brush);
}
// Old device-dependent pattern brushes paint a middle grey.
void CreatePatternBrush(TPlayback& p, const TRecord&)
{
    p.Objects().PutInLowestFree(TGdiBrush{brushstyle::Solid, QColor(0x80, 0x80, 0x80), 0, {}});
}
void CreateRegion(TPlayback& p, const TRecord& r)
{
    p.Objects().PutInLowestFree(TGdiRegion{TCreateRegionRecord::Read(r).Path});
}

// --- text --------------------------------------------------------------------------------

void TextOut(TPlayback& p, const TRecord& r)
{
    // TEXTOUT has no spacing, options or rectangle, so an empty spacing list, 0 and nullopt stand
    // in for what ExtTextOut reads from its record.
    if (const auto record = TTextOutRecord::Read(r))
        DrawMetafileText(p, record->Reference, AnsiGlyphRuns(record->Text, {}, p.Dc().Font.Charset), 0, std::nullopt);
}
void ExtTextOut(TPlayback& p, const TRecord& r)
{
    if (const auto record = TExtTextOutRecord::Read(r))
        DrawMetafileText(p, record->Reference, AnsiGlyphRuns(record->Text, record->Dx, p.Dc().Font.Charset),
                         record->Options, record->Rectangle);
}

// --- bitmaps -----------------------------------------------------------------------------

void PatBlt(TPlayback& p, const TRecord& r)
{
    const TPatBltRecord record = TPatBltRecord::Read(r);
    PatternBlit(p, record.Dest, record.Rop);
}

void DibBlit(TPlayback& p, const TRecord& r, bool stretch)
{
    const auto record = TDibBlitRecord::Read(r, stretch);
    if (!record)
        return;
    // Without a bitmap the raster operation can only combine brush and destination, as in PatBlt.
    // With one, usage 0 (DIB_RGB_COLORS) is passed because these records have no usage field.
    if (!record->HasBitmap)
        PatternBlit(p, record->Dest, record->Rop);
    else
        BlitImage(p, record->Dest, PackedDib(p, record->Dib, 0), record->Source, record->Rop);
}
void DibBitBlt(TPlayback& p, const TRecord& r) { DibBlit(p, r, false); }
void DibStretchBlt(TPlayback& p, const TRecord& r) { DibBlit(p, r, true); }

// Shared by STRETCHDIB and SETDIBTODEV, whose readers bring two different layouts into one
// TDibRecord.
void DrawDib(TPlayback& p, const std::optional<TDibRecord>& record)
{
    if (!record)
        return;
    const QImage image = PackedDib(p, record->Dib, record->Usage);
    // An undecodable DIB stops here, before DibSource works out a rectangle from the image.
    if (image.isNull())
        return;
    // The recorded source y counts from the bottom row, so the rectangle is converted first;
    // DibBlit passes its source rectangle on as recorded.
    const QRectF source = DibSource(image, record->Dib, record->XSrc, record->YSrc, record->Width, record->Height);
    BlitImage(p, record->Dest, image, source, record->Rop);
}
void StretchDib(TPlayback& p, const TRecord& r) { DrawDib(p, TDibRecord::ReadStretchDib(r)); }
void SetDibToDev(TPlayback& p, const TRecord& r) { DrawDib(p, TDibRecord::ReadSetDibToDev(r)); }

// Escapes, palette animation, flood fills and old device bitmaps have no handler.
constexpr TRecordHandlerEntry Handlers[] = {
    {META_SAVEDC, SaveDC},
    {META_SETBKMODE, SetBkMode},
    {META_SETROP2, SetRop2},
    {META_SETPOLYFILLMODE, SetPolyFillMode},
    {META_SETSTRETCHBLTMODE, SetStretchBltMode},
    {META_RESTOREDC, RestoreDC},
    {META_PAINTREGION, PaintRegionRecord},
    {META_SELECTCLIPREGION, SelectClipRegion},
    {META_SELECTOBJECT, SelectObject},
    {META_SETTEXTALIGN, SetTextAlign},
    {META_DIBCREATEPATTERNBRUSH, DibCreatePatternBrush},
    {META_DELETEOBJECT, DeleteObject},
    {META_CREATEPATTERNBRUSH, CreatePatternBrush},
    {META_SETBKCOLOR, SetBkColor},
    {META_SETTEXTCOLOR, SetTextColor},
    {META_SETWINDOWORG, SetWindowOrg},
    {META_SETWINDOWEXT, SetWindowExt},
    {META_OFFSETWINDOWORG, OffsetWindowOrg},
    {META_LINETO, LineTo},
    {META_MOVETO, MoveTo},
    {META_OFFSETCLIPRGN, OffsetClipRgn},
    {META_FILLREGION, FillRegion},
    {META_SELECTPALETTE, SelectObject},
    {META_CREATEPENINDIRECT, CreatePenIndirect},
    {META_CREATEFONTINDIRECT, CreateFontIndirect},
    {META_CREATEBRUSHINDIRECT, CreateBrushIndirect},
    {META_POLYGON, Polygon},
    {META_POLYLINE, Polyline},
    {META_SCALEWINDOWEXT, ScaleWindowExt},
    {META_EXCLUDECLIPRECT, ExcludeClipRect},
    {META_INTERSECTCLIPRECT, IntersectClipRect},
    {META_ELLIPSE, Ellipse},
    {META_RECTANGLE, Rectangle},
    {META_SETPIXEL, SetPixel},
    {META_FRAMEREGION, FrameRegionRecord},
    {META_TEXTOUT, TextOut},
    {META_POLYPOLYGON, PolyPolygon},
    {META_ROUNDRECT, RoundRect},
    {META_PATBLT, PatBlt},
    {META_CREATEREGION, CreateRegion},
    {META_ARC, ArcRecord<TMetafileArcKind::Open>},
    {META_PIE, ArcRecord<TMetafileArcKind::Pie>},
    {META_CHORD, ArcRecord<TMetafileArcKind::Chord>},
    {META_DIBBITBLT, DibBitBlt},
    {META_EXTTEXTOUT, ExtTextOut},
    {META_DIBSTRETCHBLT, DibStretchBlt},
    {META_SETDIBTODEV, SetDibToDev},
    {META_STRETCHDIB, StretchDib},
    {META_CREATEPALETTE, CreatePalette},
};

} // namespace

bool PlayWmfRecord(TMetafilePlayback& playback, uint16_t function, const TRecordView& record)
{
    // Static, so the table is built from Handlers once, on the first call, and not for each
    // record.
    static const TRecordHandlerTable<0x1000> table(Handlers);
    return table.Play(playback, function, record);
}
