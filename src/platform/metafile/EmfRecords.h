#pragma once
// Field layouts of the EMF records the player draws, one per record kind. Every record starts
// with its type and size (8 bytes); offsets below count from the record's start. Fields that
// do not fit the record read as zero.

#include "platform/metafile/GdiObjects.h"
#include "platform/metafile/RecordFields.h"

#include <QRgb>
#include <QString>
#include <QTransform>
#include <array>
#include <optional>
#include <span>

namespace emf {

inline QPointF PointL(const TRecordView& r, size_t at)
{
    return QPointF(r.I32(at), r.I32(at + 4));
}
inline QRectF RectL(const TRecordView& r, size_t at)
{
    return Corners(r.I32(at), r.I32(at + 4), r.I32(at + 8), r.I32(at + 12));
}
inline QTransform XForm(const TRecordView& r, size_t at)
{
    return QTransform(r.F32(at), r.F32(at + 4), r.F32(at + 8), r.F32(at + 12), r.F32(at + 16), r.F32(at + 20));
}

// One 32-bit value: modes, colours, object indices (SETMAPMODE, SELECTOBJECT, RESTOREDC, ...).
struct TValueRecord {
    uint32_t Value;
    static TValueRecord Read(const TRecordView& r) { return {r.U32(8)}; }
};

// One point or size: window and viewport origins and extents, MOVETOEX, LINETO, OFFSETCLIPRGN.
struct TPointRecord {
    QPointF Point;
    static TPointRecord Read(const TRecordView& r) { return {PointL(r, 8)}; }
};

// SCALEVIEWPORTEXTEX, SCALEWINDOWEXTEX.
struct TScaleExtRecord {
    int32_t XNum, XDenom, YNum, YDenom;
    static TScaleExtRecord Read(const TRecordView& r) { return {r.I32(8), r.I32(12), r.I32(16), r.I32(20)}; }
};

// SETPIXELV.
struct TSetPixelRecord {
    QPointF Point;
    uint32_t Color;
    static TSetPixelRecord Read(const TRecordView& r) { return {PointL(r, 8), r.U32(16)}; }
};

// A box: EXCLUDECLIPRECT, INTERSECTCLIPRECT, ELLIPSE, RECTANGLE.
struct TBoxRecord {
    QRectF Box;
    static TBoxRecord Read(const TRecordView& r) { return {RectL(r, 8)}; }
};

// ROUNDRECT: box and the corner ellipse's size.
struct TRoundRectRecord {
    QRectF Box;
    double CornerWidth, CornerHeight;
    static TRoundRectRecord Read(const TRecordView& r) { return {RectL(r, 8), double(r.I32(24)), double(r.I32(28))}; }
};

// ARC, CHORD, PIE, ARCTO: box and the points the start and end radials pass through.
struct TArcRecord {
    QRectF Box;
    QPointF Start, End;
    static TArcRecord Read(const TRecordView& r) { return {RectL(r, 8), PointL(r, 24), PointL(r, 32)}; }
};

// ANGLEARC: centre, radius, start and sweep angles in degrees.
struct TAngleArcRecord {
    QPointF Center;
    double Radius, Start, Sweep;
    static TAngleArcRecord Read(const TRecordView& r)
    {
        return {PointL(r, 8), double(r.U32(16)), double(r.F32(20)), double(r.F32(24))};
    }
};

// POLYGON, POLYLINE, POLYBEZIER, POLYBEZIERTO, POLYLINETO and their 16-bit forms: bounds,
// count, points.
struct TPolyRecord {
    std::vector<QPointF> Points;
    static TPolyRecord Read(const TRecordView& r, bool small)
    {
        const uint32_t n = r.U32(24);
        return {small ? Points16(r, 28, n) : Points32(r, 28, n)};
    }
};

// POLYPOLYLINE, POLYPOLYGON and their 16-bit forms: bounds, polygon count, point total, the
// polygons' counts, then all points. Empty when the counts do not add up to the total.
struct TPolyPolyRecord {
    std::vector<std::vector<QPointF>> Polys;
    static TPolyPolyRecord Read(const TRecordView& r, bool small);
};

// POLYDRAW and POLYDRAW16: bounds, count, points, then a PT_* type byte per point.
struct TPolyDrawRecord {
    std::vector<QPointF> Points;
    std::span<const uint8_t> Types;
    static std::optional<TPolyDrawRecord> Read(const TRecordView& r, bool small);
};

// SETWORLDTRANSFORM (transform only) and MODIFYWORLDTRANSFORM.
struct TWorldTransformRecord {
    QTransform Transform;
    uint32_t Mode;
    static TWorldTransformRecord Read(const TRecordView& r) { return {XForm(r, 8), r.U32(32)}; }
};

// CREATEPEN: index, LOGPEN (style, width as a point, colour).
struct TCreatePenRecord {
    uint32_t Index, Style;
    int32_t Width;
    uint32_t Color;
    static TCreatePenRecord Read(const TRecordView& r) { return {r.U32(8), r.U32(12), r.I32(16), r.U32(24)}; }
};

// EXTCREATEPEN: index, bitmap offsets, EXTLOGPEN (style, width, brush style, colour, hatch,
// user dash lengths).
struct TExtCreatePenRecord {
    uint32_t Index, Style;
    int32_t Width;
    uint32_t BrushStyle, Color;
    std::vector<double> Dashes;
    static TExtCreatePenRecord Read(const TRecordView& r);
};

// CREATEBRUSHINDIRECT: index, LOGBRUSH.
struct TCreateBrushRecord {
    uint32_t Index, Style, Color, Hatch;
    static TCreateBrushRecord Read(const TRecordView& r) { return {r.U32(8), r.U32(12), r.U32(16), r.U32(20)}; }
};

// CREATEMONOBRUSH, CREATEDIBPATTERNBRUSHPT: index, colour usage, the DIB's offsets and sizes.
struct TPatternBrushRecord {
    uint32_t Index, Usage, OffInfo, CbInfo, OffBits, CbBits;
    static TPatternBrushRecord Read(const TRecordView& r)
    {
        return {r.U32(8), r.U32(12), r.U32(16), r.U32(20), r.U32(24), r.U32(28)};
    }
};

// EXTCREATEFONTINDIRECTW: index, LOGFONTW (the face name in UTF-16 at 40).
struct TCreateFontRecord {
    uint32_t Index;
    TGdiFont Font;
    static TCreateFontRecord Read(const TRecordView& r);
};

// CREATEPALETTE (index, version, count, entries) and SETPALETTEENTRIES (index, start, count,
// entries); entries are PALETTEENTRY (red, green, blue, flags).
struct TPaletteRecord {
    uint32_t Index, Start, Count;
    size_t EntriesAt;
    static TPaletteRecord ReadCreate(const TRecordView& r) { return {r.U32(8), 0, r.U16(14), 16}; }
    static TPaletteRecord ReadSetEntries(const TRecordView& r) { return {r.U32(8), r.U32(12), r.U32(16), 20}; }
};

// EXTSELECTCLIPRGN: region data size, mode, RGNDATA at 16.
struct TClipRegionRecord {
    uint32_t Size, Mode;
    static constexpr size_t DataAt = 16;
    static TClipRegionRecord Read(const TRecordView& r) { return {r.U32(8), r.U32(12)}; }
};

// FILLRGN, FRAMERGN, PAINTRGN: bounds, region data size, brush (not for PAINTRGN), frame
// width and height (FRAMERGN), RGNDATA.
struct TRegionPaintRecord {
    uint32_t Size, Brush;
    int32_t Width, Height;
    size_t DataAt;
    static TRegionPaintRecord Read(const TRecordView& r, uint32_t type);
};

// BITBLT, STRETCHBLT, ALPHABLEND, TRANSPARENTBLT: bounds, destination, raster operation (or
// blend function, or transparent colour), source position and transform, the DIB's usage,
// offsets and sizes, and the source size (not for BITBLT).
struct TBlitRecord {
    QRectF Dest;
    uint32_t Rop;
    double XSrc, YSrc;
    QTransform SourceTransform;
    uint32_t Usage, OffInfo, CbInfo, OffBits, CbBits;
    double CxSrc, CySrc;
    static TBlitRecord Read(const TRecordView& r);
};

// STRETCHDIBITS and SETDIBITSTODEVICE: bounds, destination position, source rectangle, the
// DIB's offsets, sizes and usage, then the raster operation and the destination size
// (STRETCHDIBITS only).
struct TDibitsRecord {
    double XDest, YDest, XSrc, YSrc, CxSrc, CySrc;
    uint32_t OffInfo, CbInfo, OffBits, CbBits, Usage, Rop;
    double CxDest, CyDest;
    static TDibitsRecord Read(const TRecordView& r);
};

// EXTTEXTOUTA, EXTTEXTOUTW: bounds, graphics mode, scales, then EMRTEXT (reference point,
// character count, string offset, options, rectangle, spacing offset).
struct TExtTextOutRecord {
    QPointF Reference;
    uint32_t Count, OffString, Options, OffDx;
    QRectF Rectangle;
    static TExtTextOutRecord Read(const TRecordView& r)
    {
        return {PointL(r, 36), r.U32(44), r.U32(48), r.U32(52), r.U32(72), RectL(r, 56)};
    }
};

// SMALLTEXTOUT: reference point, character count, options, graphics mode, scales, the
// rectangle (unless ETO_NO_RECT), then the characters: bytes standing for the low byte of
// UTF-16 units under ETO_SMALL_CHARS, else UTF-16. Nothing when the text does not fit.
struct TSmallTextOutRecord {
    static constexpr uint32_t NoRect = 0x100, SmallChars = 0x200;
    QPointF Reference;
    uint32_t Options;
    std::optional<QRectF> Rectangle;
    QString Text;
    static std::optional<TSmallTextOutRecord> Read(const TRecordView& r);
};

// GRADIENTFILL: bounds, vertex count, shape count, mode, the TRIVERTEX vertices (point and
// 16-bit channels), then the shapes: two vertex indices per rectangle, three per triangle.
// Nothing when they do not fit the record.
struct TGradientFillRecord {
    enum class TMode { HorizontalRects = 0, VerticalRects = 1, Triangles = 2 };
    struct TVertex {
        QPointF Point;
        QRgb Color;
    };
    TMode Mode;
    std::vector<TVertex> Vertices;
    std::vector<std::array<uint32_t, 3>> Shapes; // rectangles use the first two
    static std::optional<TGradientFillRecord> Read(const TRecordView& r);
};

} // namespace emf
