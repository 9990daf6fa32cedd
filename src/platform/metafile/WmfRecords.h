#pragma once
// Field layouts of the WMF records the player draws, one per record kind. A record is its
// size (4 bytes), its function (2 bytes), then 16-bit parameters from offset 6, most of them
// in reverse order of the call they record. Fields that do not fit the record read as zero.

#include "platform/metafile/RecordFields.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <optional>
#include <span>
#include <string>

namespace wmf {

// The i-th 16-bit parameter, signed.
inline double Param(const TRecordView& r, int i)
{
    return r.I16(6 + size_t(i) * 2);
}

// One 16-bit value: modes, object indices (SETBKMODE, SELECTOBJECT, DELETEOBJECT, ...).
struct TValueRecord {
    uint16_t Value;
    static TValueRecord Read(const TRecordView& r) { return {r.U16(6)}; }
};

// One COLORREF: SETBKCOLOR, SETTEXTCOLOR.
struct TColorRecord {
    uint32_t Color;
    static TColorRecord Read(const TRecordView& r) { return {r.U32(6)}; }
};

// y, x: window origin and extent, offsets, MOVETO, LINETO, OFFSETCLIPRGN.
struct TPointRecord {
    QPointF Point;
    static TPointRecord Read(const TRecordView& r) { return {QPointF(Param(r, 1), Param(r, 0))}; }
};

// SCALEWINDOWEXT: yDenom, yNum, xDenom, xNum.
struct TScaleRecord {
    double XNum, XDenom, YNum, YDenom;
    static TScaleRecord Read(const TRecordView& r) { return {Param(r, 3), Param(r, 2), Param(r, 1), Param(r, 0)}; }
};

// bottom, right, top, left: RECTANGLE, ELLIPSE, EXCLUDECLIPRECT, INTERSECTCLIPRECT.
struct TBoxRecord {
    QRectF Box;
    static TBoxRecord Read(const TRecordView& r)
    {
        return {Corners(Param(r, 3), Param(r, 2), Param(r, 1), Param(r, 0))};
    }
};

// ROUNDRECT: corner height and width, then the box.
struct TRoundRectRecord {
    QRectF Box;
    double CornerWidth, CornerHeight;
    static TRoundRectRecord Read(const TRecordView& r)
    {
        return {Corners(Param(r, 5), Param(r, 4), Param(r, 3), Param(r, 2)), Param(r, 1), Param(r, 0)};
    }
};

// ARC, PIE, CHORD: end point, start point, then the box.
struct TArcRecord {
    QRectF Box;
    QPointF Start, End;
    static TArcRecord Read(const TRecordView& r)
    {
        return {Corners(Param(r, 7), Param(r, 6), Param(r, 5), Param(r, 4)), QPointF(Param(r, 3), Param(r, 2)),
                QPointF(Param(r, 1), Param(r, 0))};
    }
};

// PATBLT: raster operation, height, width, y, x.
struct TPatBltRecord {
    uint32_t Rop;
    QRectF Dest;
    static TPatBltRecord Read(const TRecordView& r)
    {
        return {r.U32(6), QRectF(Param(r, 5), Param(r, 4), Param(r, 3), Param(r, 2))};
    }
};

// SETPIXEL: colour, y, x.
struct TSetPixelRecord {
    uint32_t Color;
    QPointF Point;
    static TSetPixelRecord Read(const TRecordView& r) { return {r.U32(6), QPointF(Param(r, 3), Param(r, 2))}; }
};

// POLYGON, POLYLINE: count, points.
struct TPolyRecord {
    std::vector<QPointF> Points;
    static TPolyRecord Read(const TRecordView& r) { return {Points16(r, 8, r.U16(6))}; }
};

// POLYPOLYGON: polygon count, the polygons' counts, then all points; nothing when they do
// not fit.
struct TPolyPolygonRecord {
    std::vector<std::vector<QPointF>> Polys;
    static std::optional<TPolyPolygonRecord> Read(const TRecordView& r);
};

// CREATEPENINDIRECT: LOGPEN16 (style, width as a point, colour).
struct TCreatePenRecord {
    uint16_t Style;
    int16_t Width;
    uint32_t Color;
    static TCreatePenRecord Read(const TRecordView& r) { return {r.U16(6), r.I16(8), r.U32(12)}; }
};

// CREATEBRUSHINDIRECT: LOGBRUSH16 (style, colour, hatch).
struct TCreateBrushRecord {
    uint16_t Style;
    uint32_t Color;
    uint16_t Hatch;
    static TCreateBrushRecord Read(const TRecordView& r) { return {r.U16(6), r.U32(8), r.U16(12)}; }
};

// CREATEFONTINDIRECT: LOGFONT16 with its face name in the font's own bytes at 24.
struct TCreateFontRecord {
    int16_t Height, Width, Escapement, Weight;
    uint8_t Italic, Underline, StrikeOut, Charset;
    std::string Face;
    static TCreateFontRecord Read(const TRecordView& r);
};

// CREATEPALETTE: start, count, then PALETTEENTRY colours (none when they do not fit).
struct TCreatePaletteRecord {
    QList<QRgb> Colors;
    static TCreatePaletteRecord Read(const TRecordView& r);
};

// DIBCREATEPATTERNBRUSH: style, colour usage, a packed DIB.
struct TDibPatternBrushRecord {
    uint16_t Usage;
    std::span<const uint8_t> Dib; // empty when the record holds none
    static TDibPatternBrushRecord Read(const TRecordView& r)
    {
        return {r.U16(8), r.Size() > 10 ? r.Bytes(10, r.Size() - 10) : std::span<const uint8_t>()};
    }
};

// CREATEREGION: a region of scans, each a band of rectangles between two heights.
struct TCreateRegionRecord {
    QPainterPath Path;
    static TCreateRegionRecord Read(const TRecordView& r);
};

// FILLREGION (region, brush), FRAMEREGION (region, brush, height, width), PAINTREGION (region).
struct TRegionPaintRecord {
    uint16_t Region, Brush;
    double Width, Height;
    static TRegionPaintRecord Read(const TRecordView& r) { return {r.U16(6), r.U16(8), Param(r, 3), Param(r, 2)}; }
};

// TEXTOUT: length, the string padded to a word, y, x.
struct TTextOutRecord {
    std::span<const uint8_t> Text;
    QPointF Reference;
    static std::optional<TTextOutRecord> Read(const TRecordView& r);
};

// EXTTEXTOUT: y, x, length, options, the rectangle (when the options name it), the string
// padded to a word, and a spacing per byte.
struct TExtTextOutRecord {
    QPointF Reference;
    uint16_t Options;
    std::optional<QRectF> Rectangle;
    std::span<const uint8_t> Text;
    std::vector<double> Dx;
    static std::optional<TExtTextOutRecord> Read(const TRecordView& r);
};

// DIBBITBLT, DIBSTRETCHBLT: raster operation, the source size (stretch only), source position,
// destination, then the packed DIB. Without a bitmap the record holds a reserved word in its
// place and only fills its destination.
struct TDibBlitRecord {
    uint32_t Rop;
    bool HasBitmap;
    QRectF Dest, Source;
    std::span<const uint8_t> Dib;
    static std::optional<TDibBlitRecord> Read(const TRecordView& r, bool stretch);
};

// STRETCHDIB: raster operation, usage, source rectangle, destination, packed DIB.
// SETDIBTODEV: usage, scan count, start scan, source position, size, destination, packed DIB.
struct TDibRecord {
    uint32_t Rop;
    uint16_t Usage;
    double XSrc, YSrc, Width, Height; // source rectangle (y from the bottom row)
    QRectF Dest;
    std::span<const uint8_t> Dib;
    static std::optional<TDibRecord> ReadStretchDib(const TRecordView& r);
    static std::optional<TDibRecord> ReadSetDibToDev(const TRecordView& r);
};

} // namespace wmf
