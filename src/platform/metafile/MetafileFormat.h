/*
 * Names the record numbers, header constants and raster operations of both metafile kinds, and
 * turns record bytes into numbers and back. The reading side wraps one record in a view whose
 * getters build each value from single bytes, so neither the host's byte order nor the alignment
 * of the data matters. An overrun shows only in the view's flag, not in the value, so a reader
 * fetches its fields first and tests the flag before using them. The writing side appends to a
 * growing buffer and can overwrite fields already in it.
 */
#pragma once
// Record numbers and little-endian field access of Windows metafiles. Every read is checked
// against the record's own bytes, so a short or lying record can never read past its end.

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

using TByteBuffer = std::vector<uint8_t>;

namespace emf {
// Fixed at 32 bits, the width of an EMF record's type field, so the numbers compare with it
// without a sign change.
enum : uint32_t {
    EMR_HEADER = 1, EMR_POLYBEZIER = 2, EMR_POLYGON = 3, EMR_POLYLINE = 4, EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6, EMR_POLYPOLYLINE = 7, EMR_POLYPOLYGON = 8, EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10, EMR_SETVIEWPORTEXTEX = 11, EMR_SETVIEWPORTORGEX = 12,
    EMR_SETBRUSHORGEX = 13, EMR_EOF = 14, EMR_SETPIXELV = 15, EMR_SETMAPPERFLAGS = 16,
    EMR_SETMAPMODE = 17, EMR_SETBKMODE = 18, EMR_SETPOLYFILLMODE = 19, EMR_SETROP2 = 20,
    EMR_SETSTRETCHBLTMODE = 21, EMR_SETTEXTALIGN = 22, EMR_SETCOLORADJUSTMENT = 23,
    EMR_SETTEXTCOLOR = 24, EMR_SETBKCOLOR = 25, EMR_OFFSETCLIPRGN = 26, EMR_MOVETOEX = 27,
    EMR_SETMETARGN = 28, EMR_EXCLUDECLIPRECT = 29, EMR_INTERSECTCLIPRECT = 30,
    EMR_SCALEVIEWPORTEXTEX = 31, EMR_SCALEWINDOWEXTEX = 32, EMR_SAVEDC = 33, EMR_RESTOREDC = 34,
    EMR_SETWORLDTRANSFORM = 35, EMR_MODIFYWORLDTRANSFORM = 36, EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38, EMR_CREATEBRUSHINDIRECT = 39, EMR_DELETEOBJECT = 40, EMR_ANGLEARC = 41,
    EMR_ELLIPSE = 42, EMR_RECTANGLE = 43, EMR_ROUNDRECT = 44, EMR_ARC = 45, EMR_CHORD = 46,
    EMR_PIE = 47, EMR_SELECTPALETTE = 48, EMR_CREATEPALETTE = 49, EMR_SETPALETTEENTRIES = 50,
    EMR_RESIZEPALETTE = 51, EMR_REALIZEPALETTE = 52, EMR_EXTFLOODFILL = 53, EMR_LINETO = 54,
    EMR_ARCTO = 55, EMR_POLYDRAW = 56, EMR_SETARCDIRECTION = 57, EMR_SETMITERLIMIT = 58,
    EMR_BEGINPATH = 59, EMR_ENDPATH = 60, EMR_CLOSEFIGURE = 61, EMR_FILLPATH = 62,
    EMR_STROKEANDFILLPATH = 63, EMR_STROKEPATH = 64, EMR_FLATTENPATH = 65, EMR_WIDENPATH = 66,
    EMR_SELECTCLIPPATH = 67, EMR_ABORTPATH = 68, EMR_GDICOMMENT = 70, EMR_FILLRGN = 71,
    EMR_FRAMERGN = 72, EMR_INVERTRGN = 73, EMR_PAINTRGN = 74, EMR_EXTSELECTCLIPRGN = 75,
    EMR_BITBLT = 76, EMR_STRETCHBLT = 77, EMR_MASKBLT = 78, EMR_PLGBLT = 79,
    EMR_SETDIBITSTODEVICE = 80, EMR_STRETCHDIBITS = 81, EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTA = 83, EMR_EXTTEXTOUTW = 84, EMR_POLYBEZIER16 = 85, EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87, EMR_POLYBEZIERTO16 = 88, EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90, EMR_POLYPOLYGON16 = 91, EMR_POLYDRAW16 = 92,
    EMR_CREATEMONOBRUSH = 93, EMR_CREATEDIBPATTERNBRUSHPT = 94, EMR_EXTCREATEPEN = 95,
    EMR_POLYTEXTOUTA = 96, EMR_POLYTEXTOUTW = 97, EMR_SMALLTEXTOUT = 108, EMR_ALPHABLEND = 114,
    EMR_TRANSPARENTBLT = 116, EMR_GRADIENTFILL = 118,
};
// Read with U32, the bytes 20 45 4D 46 give this value, since the first byte lands in the lowest
// bits.
constexpr uint32_t Signature = 0x464D4520; // " EMF"
// A handle with this top bit set names one of GDI's stock objects instead of an entry in the
// file's handle table.
constexpr uint32_t StockObjectFlag = 0x80000000u;
} // namespace emf

namespace wmf {
// META_EOF is 0, the same answer that an overrun read gives, so only the overrun flag can tell the
// two apart.
enum : uint16_t {
    META_EOF = 0x0000, META_SAVEDC = 0x001E, META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037, META_CREATEPALETTE = 0x00F7, META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103, META_SETROP2 = 0x0104, META_SETRELABS = 0x0105,
    META_SETPOLYFILLMODE = 0x0106, META_SETSTRETCHBLTMODE = 0x0107,
    META_SETTEXTCHAREXTRA = 0x0108, META_RESTOREDC = 0x0127, META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B, META_SELECTCLIPREGION = 0x012C, META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E, META_RESIZEPALETTE = 0x0139, META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_SETLAYOUT = 0x0149, META_DELETEOBJECT = 0x01F0, META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201, META_SETTEXTCOLOR = 0x0209, META_SETTEXTJUSTIFICATION = 0x020A,
    META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C, META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E, META_OFFSETWINDOWORG = 0x020F, META_OFFSETVIEWPORTORG = 0x0211,
    META_LINETO = 0x0213, META_MOVETO = 0x0214, META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228, META_SETMAPPERFLAGS = 0x0231, META_SELECTPALETTE = 0x0234,
    META_CREATEPENINDIRECT = 0x02FA, META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC, META_POLYGON = 0x0324, META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410, META_SCALEVIEWPORTEXT = 0x0412, META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416, META_ELLIPSE = 0x0418, META_FLOODFILL = 0x0419,
    META_RECTANGLE = 0x041B, META_SETPIXEL = 0x041F, META_FRAMEREGION = 0x0429,
    META_ANIMATEPALETTE = 0x0436, META_TEXTOUT = 0x0521, META_POLYPOLYGON = 0x0538,
    META_EXTFLOODFILL = 0x0548, META_ROUNDRECT = 0x061C, META_PATBLT = 0x061D,
    META_ESCAPE = 0x0626, META_CREATEREGION = 0x06FF, META_ARC = 0x0817, META_PIE = 0x081A,
    META_CHORD = 0x0830, META_BITBLT = 0x0922, META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32, META_STRETCHBLT = 0x0B23, META_DIBSTRETCHBLT = 0x0B41,
    META_SETDIBTODEV = 0x0D33, META_STRETCHDIB = 0x0F43,
};
constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
// The placeable header comes before the standard one, so the first record of a placeable file
// starts at byte 22 + 18 = 40.
constexpr int PlaceableHeaderSize = 22;
constexpr int HeaderSize = 18;
} // namespace wmf

// Raster operations that the player and writer name.
namespace rop {
// Bits 16 to 23 of each code are the truth table of the result, with pattern 0xF0, source 0xCC and
// destination 0xAA. SRCAND is 0xCC & 0xAA = 0x88, and PATINVERT is 0xF0 ^ 0xAA = 0x5A.
constexpr uint32_t SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                   SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
                   NOTSRCERASE = 0x001100A6, MERGEPAINT = 0x00BB0226, PATCOPY = 0x00F00021,
                   PATINVERT = 0x005A0049, DSTINVERT = 0x00550009, BLACKNESS = 0x00000042,
                   WHITENESS = 0x00FF0062, MERGECOPY = 0x00C000CA;
}

// Bounded view over one record's bytes. Reads past the end answer zero and set the
// overrun flag, which the player checks before it acts on a record.
class TRecordView {
public:
    TRecordView() = default;
    // The view borrows the bytes, which must outlive it and stay where they are.
    TRecordView(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    size_t Size() const { return m_size; }
    const uint8_t* Data() const { return m_data; }
    // Subtracts instead of adding offset and count, because a huge count from a file could wrap
    // the sum. With 10 bytes, offset 8 and count 4, the test is 4 <= 2 and fails.
    bool Has(size_t offset, size_t count) const { return offset <= m_size && count <= m_size - offset; }
    // Once set, the flag stays set for the life of the view, so one test after several reads
    // covers them all.
    bool Overrun() const { return m_overrun; }

    uint8_t U8(size_t offset) const { return Has(offset, 1) ? m_data[offset] : Fail<uint8_t>(); }
    uint16_t U16(size_t offset) const
    {
        return Has(offset, 2) ? uint16_t(m_data[offset] | (m_data[offset + 1] << 8)) : Fail<uint16_t>();
    }
    // The cast keeps the bits: FE FF is read as 0xFFFE and becomes -2.
    int16_t I16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
    uint32_t U32(size_t offset) const
    {
        if (!Has(offset, 4))
            return Fail<uint32_t>();
        // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as an
        // int would run into the sign bit.
        return uint32_t(m_data[offset]) | (uint32_t(m_data[offset + 1]) << 8) |
               (uint32_t(m_data[offset + 2]) << 16) | (uint32_t(m_data[offset + 3]) << 24);
    }
    int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
    float F32(size_t offset) const
    {
        uint32_t bits = U32(offset);
        // Copying the bits avoids reading an integer through a float pointer. The result can be
        // NaN or infinite without setting the overrun flag, so callers must test for that
        // themselves.
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // A sub-range of the record, empty (and overrun) when it does not fit.
    std::span<const uint8_t> Bytes(size_t offset, size_t count) const
    {
        // A count of zero exactly at the end of the record still fits and gives an empty span
        // without an overrun, so an empty span alone is no sign of failure.
        if (!Has(offset, count)) {
            m_overrun = true;
            return {};
        }
        return {m_data + offset, count};
    }

private:
    template <typename T> T Fail() const
    {
        m_overrun = true;
        return T(0);
    }
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    // Mutable so that the const getters can record a failed read. Each copy of a view carries its
    // own flag.
    mutable bool m_overrun = false;
};

// Little-endian appends for the writers.
inline void PutU16(TByteBuffer& out, uint16_t v)
{
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
}
inline void PutU32(TByteBuffer& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t((v >> (8 * i)) & 0xFF));
}
// The conversion to unsigned keeps the two's complement bits, so -2 is written as FE FF FF FF and
// I32 reads it back as -2.
inline void PutI32(TByteBuffer& out, int32_t v) { PutU32(out, static_cast<uint32_t>(v)); }
inline void PutF32(TByteBuffer& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutU32(out, bits);
}
// Overwrites four bytes already in the buffer and never grows it, so offset + 4 must not exceed
// out.size().
inline void SetU32(TByteBuffer& out, size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = uint8_t((v >> (8 * i)) & 0xFF);
}
inline void SetU16(TByteBuffer& out, size_t offset, uint16_t v)
{
    out[offset] = uint8_t(v & 0xFF);
    out[offset + 1] = uint8_t(v >> 8);
}
