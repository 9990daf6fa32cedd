/*
 * Decodes the WMF records whose fields vary in number or position; offsets count from the record's
 * start, with parameters from 6. Readers for drawing records return nullopt when the data does not
 * fit, while the font, palette and region readers return a partial or empty result, because their
 * handlers must still fill an object slot. Text and Dib are spans that own nothing, so the bytes
 * behind them must outlive the struct.
 */
#include "platform/metafile/WmfRecords.h"

namespace wmf {

namespace {

// Rounds up to an even byte count: 5 becomes 6, and 6 stays 6.
size_t PaddedToWord(size_t n)
{
    return (n + 1) & ~size_t(1);
}

} // namespace

std::optional<TPolyPolygonRecord> TPolyPolygonRecord::Read(const TRecordView& r)
{
    const uint16_t n = r.U16(6);
    if (!r.Has(8, size_t(n) * 2))
        return std::nullopt;
    // Points start right after the count array. With counts 3 and 4 they begin at 12, and the
    // second polygon at 24.
    size_t offset = 8 + size_t(n) * 2;
    TPolyPolygonRecord record;
    for (uint16_t i = 0; i < n; ++i) {
        const uint16_t count = r.U16(8 + size_t(i) * 2);
        if (!r.Has(offset, size_t(count) * 4))
            return std::nullopt;
        record.Polys.push_back(Points16(r, offset, count));
        offset += size_t(count) * 4;
    }
    return record;
}

TCreateFontRecord TCreateFontRecord::Read(const TRecordView& r)
{
    TCreateFontRecord record{r.I16(6), r.I16(8), r.I16(10), r.I16(14), r.U8(16), r.U8(17), r.U8(18), r.U8(19), {}};
    // The face name ends at its first zero byte, after 32 bytes or at the record's end, so it
    // needs no terminator.
    for (size_t i = 24; i < 56 && r.Has(i, 1) && r.U8(i) != 0; ++i)
        record.Face.push_back(char(r.U8(i)));
    return record;
}

TCreatePaletteRecord TCreatePaletteRecord::Read(const TRecordView& r)
{
    const uint16_t n = r.U16(8);
    TCreatePaletteRecord record;
    // All or nothing: one missing entry leaves the palette empty. The fourth byte of each entry,
    // its flags, is skipped.
    if (r.Has(10, size_t(n) * 4))
        for (uint16_t i = 0; i < n; ++i)
            record.Colors.push_back(qRgb(r.U8(10 + i * 4), r.U8(11 + i * 4), r.U8(12 + i * 4)));
    return record;
}

TCreateRegionRecord TCreateRegionRecord::Read(const TRecordView& r)
{
    TCreateRegionRecord record;
    const int16_t scans = r.I16(16);
    size_t at = 28;
    // A negative scan count gives an empty region, and a scan that does not fit ends the walk but
    // keeps the rectangles before it.
    for (int16_t s = 0; s < scans && r.Has(at, 6); ++s) {
        const uint16_t count = r.U16(at);
        const double top = r.I16(at + 2), bottom = r.I16(at + 4);
        if (!r.Has(at + 6, size_t(count) * 2 + 2))
            break;
        // Count is the number of x values, taken in left and right pairs; an odd last one is
        // ignored.
        for (uint16_t k = 0; k + 1 < count; k += 2) {
            const double left = r.I16(at + 6 + size_t(k) * 2), right = r.I16(at + 8 + size_t(k) * 2);
            record.Path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        }
        // Steps over count, top, bottom, the x values and a trailing word: 16 bytes for a count of
        // 4.
        at += 6 + size_t(count) * 2 + 2;
    }
    // With winding fill, overlapping rectangles add up instead of cancelling out.
    record.Path.setFillRule(Qt::WindingFill);
    return record;
}

std::optional<TTextOutRecord> TTextOutRecord::Read(const TRecordView& r)
{
    const uint16_t n = r.U16(6);
    const size_t padded = PaddedToWord(n);
    const auto bytes = r.Bytes(8, n);
    // The position follows the padded text, y first: 5 bytes of text put y at 14 and x at 16.
    if (bytes.size() != n || !r.Has(8 + padded, 4))
        return std::nullopt;
    return TTextOutRecord{bytes, QPointF(r.I16(8 + padded + 2), r.I16(8 + padded))};
}

std::optional<TExtTextOutRecord> TExtTextOutRecord::Read(const TRecordView& r)
{
    TExtTextOutRecord record{QPointF(Param(r, 1), Param(r, 0)), r.U16(12), std::nullopt, {}, {}};
    const uint16_t n = r.U16(10);
    size_t at = 14;
    // Bits 2 (opaque) and 4 (clipped) each mean a rectangle is present, which moves the text from
    // 14 to 22.
    if (record.Options & 6) {
        record.Rectangle = QRectF(QPointF(r.I16(14), r.I16(16)), QPointF(r.I16(18), r.I16(20)));
        at = 22;
    }
    record.Text = r.Bytes(at, n);
    if (record.Text.size() != n)
        return std::nullopt;
    const size_t dxAt = at + PaddedToWord(n);
    // Spacing is optional; if it does not fit in full, Dx stays empty and the text is still
    // returned.
    if (r.Has(dxAt, size_t(n) * 2))
        for (uint16_t i = 0; i < n; ++i)
            record.Dx.push_back(r.I16(dxAt + i * 2));
    return record;
}

std::optional<TDibBlitRecord> TDibBlitRecord::Read(const TRecordView& r, bool stretch)
{
    // Whole record length in 16-bit words, header and reserved word included; any other length is
    // taken to hold a bitmap.
    const size_t wordsWithoutBitmap = stretch ? 14 : 12;
    TDibBlitRecord record{r.U32(6), r.Size() / 2 != wordsWithoutBitmap, {}, {}, {}};
    if (!record.HasBitmap) {
        // Index of the last source field; the reserved word follows it, so the destination starts
        // at d + 2.
        const int d = stretch ? 5 : 3;
        record.Dest = QRectF(Param(r, d + 5), Param(r, d + 4), Param(r, d + 3), Param(r, d + 2));
        return record;
    }
    // rop (2 words), [srcH, srcW,] ySrc, xSrc, destH, destW, yDst, xDst, DIB
    const int s = stretch ? 2 : 0;
    const double srcH = stretch ? Param(r, 2) : 0, srcW = stretch ? Param(r, 3) : 0;
    const double ySrc = Param(r, 2 + s), xSrc = Param(r, 3 + s);
    const double h = Param(r, 4 + s), w = Param(r, 5 + s), y = Param(r, 6 + s), x = Param(r, 7 + s);
    const size_t dibAt = 6 + size_t(8 + s) * 2;
    if (r.Size() <= dibAt)
        return std::nullopt;
    record.Dest = QRectF(x, y, w, h);
    // DIBBITBLT does not scale, so its source takes the destination's size.
    record.Source = QRectF(xSrc, ySrc, stretch ? srcW : w, stretch ? srcH : h);
    record.Dib = r.Bytes(dibAt, r.Size() - dibAt);
    return record;
}

std::optional<TDibRecord> TDibRecord::ReadStretchDib(const TRecordView& r)
{
    constexpr size_t DibAt = 28;
    if (r.Size() <= DibAt)
        return std::nullopt;
    return TDibRecord{r.U32(6),
                      r.U16(10),
                      Param(r, 6),
                      Param(r, 5),
                      Param(r, 4),
                      Param(r, 3),
                      QRectF(Param(r, 10), Param(r, 9), Param(r, 8), Param(r, 7)),
                      r.Bytes(DibAt, r.Size() - DibAt)};
}

std::optional<TDibRecord> TDibRecord::ReadSetDibToDev(const TRecordView& r)
{
    constexpr size_t DibAt = 24;
    constexpr uint32_t SrcCopy = rop::SRCCOPY;
    if (r.Size() <= DibAt)
        return std::nullopt;
    // SETDIBTODEV has no raster operation and one size, so parameters 5 and 6 serve both source
    // and destination.
    return TDibRecord{SrcCopy,
                      r.U16(6),
                      Param(r, 4),
                      Param(r, 3),
                      Param(r, 6),
                      Param(r, 5),
                      QRectF(Param(r, 8), Param(r, 7), Param(r, 6), Param(r, 5)),
                      r.Bytes(DibAt, r.Size() - DibAt)};
}

} // namespace wmf
