/*
 * Decodes the EMF records whose layout varies with a count, a flag or the record type, or that
 * have many fields, into plain structs. Each reader takes its fields at fixed offsets from the
 * record's start and, where arrays follow, checks that they fit before copying them. A bad array
 * gives nullopt, an empty list of polygons or a pen without dashes, depending on the record. The
 * readers share no state and can run in any order.
 */
#include "platform/metafile/EmfRecords.h"

namespace emf {

TPolyPolyRecord TPolyPolyRecord::Read(const TRecordView& r, bool small)
{
    TPolyPolyRecord record;
    const uint32_t n = r.U32(24), total = r.U32(28);
    // Bounding n by the record size first keeps the loops and the size product small even when the
    // count is garbage.
    if (n > r.Size() / 4 || !r.Has(32, size_t(n) * 4))
        return record;
    size_t offset = 32 + size_t(n) * 4;
    // Summed in 64 bits so that huge counts cannot wrap round and match the 32-bit total.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < n; ++i)
        sum += r.U32(32 + i * 4);
    const size_t pointSize = small ? 4 : 8;
    if (sum != total || !r.Has(offset, size_t(sum) * pointSize))
        return record;
    // The polygons' points lie back to back. With 16-bit points and counts 3 and 4, the first
    // polygon starts at 40 and the second at 52.
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t count = r.U32(32 + i * 4);
        record.Polys.push_back(small ? Points16(r, offset, count) : Points32(r, offset, count));
        offset += size_t(count) * pointSize;
    }
    return record;
}

std::optional<TPolyDrawRecord> TPolyDrawRecord::Read(const TRecordView& r, bool small)
{
    const uint32_t n = r.U32(24);
    TPolyDrawRecord record{small ? Points16(r, 28, n) : Points32(r, 28, n), {}};
    const size_t typesAt = 28 + size_t(n) * (small ? 4 : 8);
    if (record.Points.size() != n || !r.Has(typesAt, n))
        return std::nullopt;
    // Types is a span that owns nothing, so the record's bytes must outlive the result.
    record.Types = r.Bytes(typesAt, n);
    return record;
}

TExtCreatePenRecord TExtCreatePenRecord::Read(const TRecordView& r)
{
    TExtCreatePenRecord record{r.U32(8), r.U32(28), r.I32(32), r.U32(36), r.U32(40), {}};
    const uint32_t n = r.U32(48);
    // More than 16 dashes, or dashes that do not fit, leave the list empty; the pen's other fields
    // are still returned.
    if (n <= 16 && r.Has(52, size_t(n) * 4))
        for (uint32_t i = 0; i < n; ++i)
            record.Dashes.push_back(r.U32(52 + i * 4));
    return record;
}

TCreateFontRecord TCreateFontRecord::Read(const TRecordView& r)
{
    TCreateFontRecord record{r.U32(8), {}};
    TGdiFont& font = record.Font;
    font.Height = r.I32(12);
    font.Width = r.I32(16);
    font.Escapement = r.I32(20);
    font.Weight = r.I32(28);
    font.Italic = r.U8(32);
    font.Underline = r.U8(33);
    font.StrikeOut = r.U8(34);
    font.Charset = r.U8(35);
    // The name ends at the first zero unit, or after 32 units with no terminator.
    for (int i = 0; i < 32; ++i) {
        const char16_t c = r.U16(40 + i * 2);
        if (c == 0)
            break;
        font.Face.append(QChar(c));
    }
    return record;
}

TRegionPaintRecord TRegionPaintRecord::Read(const TRecordView& r, uint32_t type)
{
    // Brush, Width and Height are read whatever the type. For PAINTRGN all three overlap the
    // region data that starts at 28, and for FILLRGN the last two do, so use them only for types
    // that have them.
    const size_t at = type == EMR_FILLRGN ? 32 : type == EMR_FRAMERGN ? 40 : 28;
    return {r.U32(24), r.U32(28), r.I32(32), r.I32(36), at};
}

TBlitRecord TBlitRecord::Read(const TRecordView& r)
{
    // The rectangle is built from position and size, not from two corners as in RectL.
    return {QRectF(r.I32(24), r.I32(28), r.I32(32), r.I32(36)),
            r.U32(40),
            double(r.I32(44)),
            double(r.I32(48)),
            XForm(r, 52),
            r.U32(80),
            r.U32(84),
            r.U32(88),
            r.U32(92),
            r.U32(96),
            double(r.I32(100)),
            double(r.I32(104))};
}

TDibitsRecord TDibitsRecord::Read(const TRecordView& r)
{
    return {double(r.I32(24)), double(r.I32(28)), double(r.I32(32)), double(r.I32(36)), double(r.I32(40)),
            double(r.I32(44)), r.U32(48),         r.U32(52),         r.U32(56),         r.U32(60),
            r.U32(64),         r.U32(68),         double(r.I32(72)), double(r.I32(76))};
}

std::optional<TSmallTextOutRecord> TSmallTextOutRecord::Read(const TRecordView& r)
{
    TSmallTextOutRecord record{PointL(r, 8), r.U32(20), std::nullopt, {}};
    const uint32_t n = r.U32(16);
    size_t at = 36;
    if (!(record.Options & NoRect)) {
        record.Rectangle = RectL(r, 36);
        at = 52;
    }
    const bool small = record.Options & SmallChars;
    if (n > r.Size() || !r.Has(at, size_t(n) * (small ? 1 : 2)))
        return std::nullopt;
    for (uint32_t i = 0; i < n; ++i)
        record.Text.append(QChar(small ? char16_t(r.U8(at + i)) : char16_t(r.U16(at + size_t(i) * 2))));
    return record;
}

std::optional<TGradientFillRecord> TGradientFillRecord::Read(const TRecordView& r)
{
    const uint32_t vertices = r.U32(24), shapes = r.U32(28), mode = r.U32(32);
    // Checked before the cast, so Mode holds one of the three enumerators.
    if (mode > uint32_t(TMode::Triangles))
        return std::nullopt;
    TGradientFillRecord record{TMode(mode), {}, {}};
    const size_t corners = record.Mode == TMode::Triangles ? 3 : 2;
    const size_t shapesAt = 36 + size_t(vertices) * 16;
    if (vertices > r.Size() / 16 || shapes > r.Size() / 8 || !r.Has(36, size_t(vertices) * 16) ||
        !r.Has(shapesAt, size_t(shapes) * corners * 4))
        return std::nullopt;
    for (uint32_t i = 0; i < vertices; ++i) {
        // The high byte of each little-endian channel is kept: red 0x8000 becomes 128.
        const size_t at = 36 + size_t(i) * 16;
        // Channels are 16-bit; the alpha of a vertex does not take part in the fill.
        record.Vertices.push_back({PointL(r, at), qRgb(r.U8(at + 9), r.U8(at + 11), r.U8(at + 13))});
    }
    for (uint32_t i = 0; i < shapes; ++i) {
        // Zero-filled, so a rectangle's unused third index is 0.
        std::array<uint32_t, 3> shape{};
        for (size_t k = 0; k < corners; ++k)
            shape[k] = r.U32(shapesAt + (size_t(i) * corners + k) * 4);
        record.Shapes.push_back(shape);
    }
    return record;
}

} // namespace emf
