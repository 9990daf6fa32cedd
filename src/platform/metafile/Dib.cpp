/*
 * Converts between the DIB form of metafile records and QImage. Decoding reads the header, then
 * the colour masks or the colour table, and checks that the bits can carry the picture before it
 * allocates one; a failed check gives a null image. Run-length data is expanded to colour indices
 * first, while other data is read row by row straight from the bits. Encoding writes a plain
 * 40-byte header and bottom-up rows without a colour table.
 */
#include "platform/metafile/Dib.h"

#include "platform/image/BmpCodec.h"

#include <algorithm>
#include <cstdlib>

namespace {

int MaskShift(uint32_t mask)
{
    int s = 0;
    // Counts the zero bits below the lowest set bit; the test for a zero mask keeps the loop from
    // running forever.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

int MaskBits(uint32_t mask)
{
    mask >>= MaskShift(mask);
    int n = 0;
    // Counts only the unbroken run of ones from the lowest set bit, so 0x03E0 gives 5.
    while (mask & 1) {
        mask >>= 1;
        ++n;
    }
    return n;
}

uint8_t Channel(uint32_t pixel, uint32_t mask)
{
    if (!mask)
        return 0;
    const int bits = MaskBits(mask);
    uint32_t v = (pixel & mask) >> MaskShift(mask);
    // Wide channels keep their top 8 bits. Narrow ones are scaled so that full stays full: with 5
    // bits, 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131. The divisor can't be zero, as a
    // nonzero mask has at least one bit.
    if (bits >= 8)
        return uint8_t(v >> (bits - 8));
    const uint32_t max = (1u << bits) - 1;
    return uint8_t(v * 255 / max);
}

} // namespace

QImage DibToImage(std::span<const uint8_t> info, std::span<const uint8_t> bits, bool alpha,
                  const QList<QRgb>* palette, uint32_t usage)
{
    TRecordView h(info.data(), info.size());
    const uint32_t headerSize = h.U32(0);
    if (headerSize < 12 || headerSize > info.size())
        return {};
    int64_t width, height;
    int bpp, planes;
    uint32_t compression = 0, used = 0;
    // Headers shorter than 40 bytes are read in the core layout, with 16-bit sizes, no compression
    // field and three-byte colour entries.
    const bool core = headerSize < 40;
    if (core) {
        width = h.U16(4);
        height = h.I16(6);
        planes = h.U16(8);
        bpp = h.U16(10);
    } else {
        width = h.I32(4);
        height = h.I32(8);
        planes = h.U16(12);
        bpp = h.U16(14);
        compression = h.U32(16);
        used = h.U32(32);
    }
    (void)planes;
    // A negative height means the top row is stored first. The sign must be noted before it is
    // removed on the next line.
    const bool topDown = height < 0;
    height = std::llabs(height);
    // Both sides are 64-bit, so the product of two 32-bit sizes can't overflow before it is
    // compared.
    if (width <= 0 || height <= 0 || width * height > MaxDibPixels)
        return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return {};

    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    size_t tableOffset = headerSize;
    if (compression == 3 || compression == 6) {
        // Headers of 52 bytes or more hold the masks themselves; after shorter ones the masks
        // follow the header.
        if (headerSize >= 52) {
            rMask = h.U32(40), gMask = h.U32(44), bMask = h.U32(48);
            aMask = headerSize >= 56 ? h.U32(52) : 0;
        } else {
            rMask = h.U32(headerSize), gMask = h.U32(headerSize + 4), bMask = h.U32(headerSize + 8);
            tableOffset += compression == 6 ? 16 : 12;
        }
        if (h.Overrun() || (bpp != 16 && bpp != 32))
            return {};
    } else if (compression == 0 || compression == 1 || compression == 2) {
        // 16-bit pixels without masks are five bits per channel. For 24 and 32 bits the masks stay
        // zero and the bytes are taken as they stand.
        if (bpp == 16)
            rMask = 0x7C00, gMask = 0x03E0, bMask = 0x001F;
        if ((compression == 1 && bpp != 8) || (compression == 2 && bpp != 4))
            return {};
    } else {
        return {}; // JPEG or PNG inside a DIB: not used by metafiles we draw
    }

    QList<QRgb> colors;
    if (bpp <= 8) {
        // A count of zero means a full table. A larger count than the depth can address is cut
        // down, so 300 entries at 8 bits become 256.
        const uint32_t entries = used ? std::min<uint32_t>(used, 1u << bpp) : (1u << bpp);
        const int entrySize = core ? 3 : 4;
        if (usage == 1) {
            // DIB_PAL_COLORS: 16-bit indices into the selected palette.
            for (uint32_t i = 0; i < entries; ++i) {
                const uint16_t index = h.U16(tableOffset + i * 2);
                colors.push_back(palette && index < palette->size() ? palette->at(index)
                                                                    : qRgb(index, index, index));
            }
        } else {
            for (uint32_t i = 0; i < entries; ++i) {
                const size_t o = tableOffset + i * entrySize;
                colors.push_back(qRgb(h.U8(o + 2), h.U8(o + 1), h.U8(o)));
            }
        }
        if (h.Overrun())
            return {};
        // Fills a short table up with black, so that an index read from the bits at this depth has
        // an entry: 16 colours at 8 bits are padded to 256.
        while (colors.size() < (1 << bpp))
            colors.push_back(qRgb(0, 0, 0));
    }

    // The bits must be able to carry the picture before it is allocated.
    const bool rle = compression == 1 || compression == 2;
    // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, which makes a stride of 16
    // bytes.
    const int64_t stride = ((width * bpp + 31) / 32) * 4;
    // The length of run-length data can't be worked out from the size, so it is only held to a
    // ratio; other data must be there in full, since the loops below read it without further
    // checks.
    if (rle ? !CompressedDataJustifies(uint64_t(width * height), bits.size()) : stride * height > int64_t(bits.size()))
        return {};
    QImage image(int(width), int(height),
                 alpha && bpp == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return {};

    if (rle) {
        std::vector<uint8_t> indices;
        if (!DecodeRle(bits, int(width), int(height), compression == 2, indices))
            return {};
        for (int y = 0; y < height; ++y) {
            // QImage has its top row first, so rows stored bottom-up are written from the last
            // line upwards.
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(topDown ? y : int(height) - 1 - y));
            for (int x = 0; x < width; ++x)
                line[x] = colors[indices[size_t(y) * width + x]];
        }
        return image;
    }

    // AlphaBlend takes the bits the colour masks leave as alpha when no alpha mask is given.
    const uint32_t alphaMask = aMask ? aMask : alpha ? ~(rMask | gMask | bMask) : 0;
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* row = bits.data() + y * stride;
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(int(topDown ? y : height - 1 - y)));
        for (int64_t x = 0; x < width; ++x) {
            QRgb c;
            switch (bpp) {
            // The leftmost pixel sits in the highest bits. At 4 bits, pixel 5 is the low half of
            // byte 2 and pixel 4 the high half.
            case 1: c = colors[(row[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: c = colors[(row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F]; break;
            case 8: c = colors[row[x]]; break;
            case 16: {
                const uint32_t p = row[x * 2] | (row[x * 2 + 1] << 8);
                c = qRgb(Channel(p, rMask), Channel(p, gMask), Channel(p, bMask));
                break;
            }
            case 24: c = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
            default: {
                const uint8_t* p = row + x * 4;
                const uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
                // With masks 0xFF0000, 0xFF00 and 0xFF, alpha wanted and no alpha mask given, the
                // remaining 0xFF000000 serves as alpha.
                if (rMask)
                    c = qRgba(Channel(v, rMask), Channel(v, gMask), Channel(v, bMask),
                              alphaMask ? Channel(v, alphaMask) : 255);
                else
                    c = qRgba(p[2], p[1], p[0], p[3]);
                if (!alpha)
                    c |= 0xFF000000u;
                else {
                    // Keep the premultiplied form valid whatever the file says.
                    const int a = qAlpha(c);
                    // No colour may exceed alpha in premultiplied form: (200, 50, 10) with alpha
                    // 100 becomes (100, 50, 10).
                    c = qRgba(std::min(qRed(c), a), std::min(qGreen(c), a), std::min(qBlue(c), a), a);
                }
                break;
            }
            }
            line[x] = c;
        }
    }
    return image;
}

TDibParts ImageToDib(const QImage& source, bool alpha)
{
    TDibParts out;
    // Both target formats hold a pixel as one QRgb, which the loop below relies on when it casts
    // the scan lines.
    const QImage image = source.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied
                                                      : QImage::Format_RGB32);
    const int width = image.width(), height = image.height();
    const int bpp = alpha ? 32 : 24;
    const int stride = ((width * bpp + 31) / 32) * 4;
    PutU32(out.Info, 40);
    PutI32(out.Info, width);
    // A positive height declares the rows bottom-up, which is why the loop below starts from the
    // image's last line.
    PutI32(out.Info, height);
    PutU16(out.Info, 1);
    PutU16(out.Info, uint16_t(bpp));
    PutU32(out.Info, 0);
    PutU32(out.Info, uint32_t(stride * height));
    PutI32(out.Info, 3780);
    PutI32(out.Info, 3780);
    PutU32(out.Info, 0);
    PutU32(out.Info, 0);
    // Zero filling also sets the padding bytes at the end of each row, which the loop never
    // writes.
    out.Bits.assign(size_t(stride) * height, 0);
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(height - 1 - y));
        uint8_t* row = out.Bits.data() + size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + x * (bpp / 8);
            p[0] = uint8_t(qBlue(line[x]));
            p[1] = uint8_t(qGreen(line[x]));
            p[2] = uint8_t(qRed(line[x]));
            if (alpha)
                p[3] = uint8_t(qAlpha(line[x]));
        }
    }
    return out;
}
