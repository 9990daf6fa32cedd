/*
 * Reads BMP data into a QImage with its pixel format, and writes a QImage back as an uncompressed
 * BMP. Reading from a stream gathers the bytes and hands them to the memory reader, which goes
 * through header, masks, colour table and pixels in file order, with pos marking the end of what
 * has been taken so far. Sizes are checked against the data before pixels are read or allocated,
 * and failures raise EInvalidGraphic. Writing builds the whole file in memory and sends it to the
 * stream in one call.
 */
#include "platform/image/BmpCodec.h"

#include "platform/Stream.h"
#include "platform/image/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace {

[[noreturn]] void InvalidBitmap()
{
    throw EInvalidGraphic(Sjis("ビットマップが不正です"));
}


// Low byte first, as BMP stores its numbers: 0x1234 goes out as 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

enum : uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6 };

// One colour channel of a bit-field pixel, scaled to 8 bits.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;

    // Splits the mask into position and width: 0x7C00 gives a shift of 10 and 5 bits.
    explicit TChannel(uint32_t mask = 0) : Mask(mask)
    {
        if (mask) {
            Shift = std::countr_zero(mask);
            Bits = std::popcount(mask >> Shift);
        }
    }
    int Value(uint32_t pixel) const
    {
        // A channel without a mask reads as 0; leaving here also keeps max from being zero in the
        // division below.
        if (!Mask)
            return 0;
        const uint32_t v = (pixel & Mask) >> Shift;
        if (Bits >= 8)
            return static_cast<int>(v >> (Bits - 8));
        const uint32_t max = (1u << Bits) - 1;
        // Half the maximum is added to round to the nearest: with 5 bits, 31 gives 255 and 16
        // gives (4080 + 15) / 31 = 132.
        return static_cast<int>((v * 255 + max / 2) / max);
    }
};

} // namespace

// Fills out with one index per pixel, in stored row order, which is bottom row first. Pixels the
// data skips stay at index 0. Data that stops early still succeeds with what was decoded; false
// comes back only when an absolute run reaches past the end.
bool DecodeRle(std::span<const uint8_t> src, int width, int height, bool four, std::vector<uint8_t>& out)
{
    out.assign(size_t(width) * size_t(height), 0);
    int x = 0, y = 0;
    size_t i = 0;
    // Pixels beyond the right edge are dropped while x still advances, so an overlong run neither
    // spills into the next row nor writes outside out.
    auto put = [&](uint8_t v) {
        if (x < width && y < height)
            out[size_t(y) * width + x] = v;
        ++x;
    };
    while (i + 1 < src.size() && y < height) {
        const uint8_t count = src[i], value = src[i + 1];
        i += 2;
        if (count > 0) {
            // In the 4-bit form the two nibbles alternate, high one first: count 3 with value 0xAB
            // puts A, B, A.
            for (int k = 0; k < count; ++k)
                put(four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value);
        } else if (value == 0) { // end of line
            x = 0;
            ++y;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // delta
            if (i + 1 >= src.size())
                break;
            x += src[i];
            y += src[i + 1];
            i += 2;
        } else { // absolute run of `value` pixels, padded to a word
            // Five 4-bit pixels take 3 bytes, and the padding below makes that 4.
            const size_t bytes = four ? (value + 1u) / 2 : value;
            if (i + bytes > src.size())
                return false;
            for (int k = 0; k < value; ++k)
                put(four ? ((k & 1) ? (src[i + k / 2] & 0x0F) : (src[i + k / 2] >> 4)) : src[i + k]);
            i += bytes + (bytes & 1);
        }
    }
    return true;
}

TDecodedBitmap ReadBmp(const uint8_t* data, size_t size, size_t* consumed)
{
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M')
        InvalidBitmap();
    const uint32_t fileSize = LittleEndian32(data + 2);
    const uint32_t offBits = LittleEndian32(data + 10);
    const uint8_t* info = data + 14;
    const uint32_t infoSize = LittleEndian32(info);
    // The first test made size at least 26, so size - 14 cannot wrap, whereas adding 14 to a huge
    // infoSize could.
    if (infoSize < 12 || infoSize > size - 14)
        InvalidBitmap();

    int64_t width = 0, height = 0;
    int bitCount = 0;
    uint32_t compression = BI_RGB, clrUsed = 0, imageSize = 0;
    uint32_t masks[4] = {0, 0, 0, 0};
    // Headers below 16 bytes use the short layout, with unsigned 16-bit sides and colour entries
    // of three bytes instead of four.
    bool core = infoSize < 16;
    size_t pos = 14 + infoSize;
    if (core) {
        width = LittleEndian16(info + 4);
        height = LittleEndian16(info + 6);
        bitCount = LittleEndian16(info + 10);
    } else {
        // In this zeroed copy, fields beyond the end of a short header read as 0. Its 56 bytes
        // reach to the end of the four masks, 40 + 16.
        uint8_t h[56] = {};
        std::memcpy(h, info, std::min<size_t>(infoSize, sizeof h));
        width = static_cast<int32_t>(LittleEndian32(h + 4));
        height = static_cast<int32_t>(LittleEndian32(h + 8));
        bitCount = LittleEndian16(h + 14);
        compression = LittleEndian32(h + 16);
        clrUsed = LittleEndian32(h + 32);
        imageSize = LittleEndian32(h + 20);
        if (compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
            const size_t wanted = compression == BI_BITFIELDS ? 12 : 16;
            if (infoSize >= 40 + wanted) {
                std::memcpy(h, info, std::min<size_t>(infoSize, sizeof h));
            } else if (infoSize == 40) {
                // After a 40-byte header the masks follow as separate data, so pos has to move
                // past them to reach what comes next.
                if (pos + wanted > size)
                    InvalidBitmap();
                std::memcpy(h + 40, data + pos, wanted);
                pos += wanted;
            } else {
                InvalidBitmap();
            }
            for (int k = 0; k < 4; ++k)
                masks[k] = LittleEndian32(h + 40 + 4 * k);
            if (compression == BI_BITFIELDS)
                masks[3] = 0;
        }
    }

    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    // Must come before the casts to int and the size products below, which rely on bounded sides.
    CheckBitmapSize(width, height);
    switch (bitCount) {
    case 1: case 4: case 8: case 24:
        if (compression != BI_RGB && !(compression == BI_RLE8 && bitCount == 8) &&
            !(compression == BI_RLE4 && bitCount == 4))
            InvalidBitmap();
        break;
    case 16: case 32:
        if (compression != BI_RGB && compression != BI_BITFIELDS && compression != BI_ALPHABITFIELDS)
            InvalidBitmap();
        break;
    default:
        InvalidBitmap();
    }
    // Run-length pictures must be stored bottom row first; index below counts on it.
    if (topDown && compression != BI_RGB && compression != BI_BITFIELDS && compression != BI_ALPHABITFIELDS)
        InvalidBitmap();
    if (compression == BI_RGB && bitCount == 16) {
        masks[0] = 0x7C00; masks[1] = 0x03E0; masks[2] = 0x001F;
    } else if (compression == BI_RGB && bitCount == 32) {
        masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF;
    }

    // Colour table.
    QVector<QRgb> colors;
    if (bitCount <= 8) {
        const uint32_t maxColors = 1u << bitCount;
        uint32_t count = clrUsed == 0 ? maxColors : std::min(clrUsed, maxColors);
        const size_t entry = core ? 3 : 4;
        if (pos + count * entry > size)
            InvalidBitmap();
        for (uint32_t k = 0; k < count; ++k) {
            const uint8_t* c = data + pos + k * entry;
            colors.push_back(qRgb(c[2], c[1], c[0]));
        }
        // A table longer than the pixels can index is still skipped whole: 20 entries at 4 bits
        // load 16 colours but move pos by 80 bytes.
        pos += (clrUsed > maxColors ? clrUsed : count) * entry;
        // Keeps size - bits below from wrapping round.
        if (pos > size)
            InvalidBitmap();
    }

    // Pixel data: at the file header's offset when that points past the tables.
    size_t bits = pos;
    if (offBits >= pos && offBits < size)
        bits = offBits;
    const int w = static_cast<int>(width), hgt = static_cast<int>(height);
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
    const size_t stride = ((static_cast<size_t>(w) * bitCount + 31) / 32) * 4;
    size_t end = 0;

    TDecodedBitmap result;
    std::vector<uint8_t> rle;
    if (compression == BI_RLE8 || compression == BI_RLE4) {
        // DecodeRle allocates one byte for each pixel, so the claimed size has to be justified
        // first.
        if (!CompressedDataJustifies(uint64_t(w) * uint64_t(hgt), size - bits))
            InvalidBitmap();
        if (!DecodeRle({data + bits, size - bits}, w, hgt, compression == BI_RLE4, rle))
            InvalidBitmap();
        // Unless the header gives an image size that fits, the run-length data counts as reaching
        // the end of the buffer.
        end = size;
        if (imageSize && imageSize <= size - bits)
            end = bits + imageSize;
    } else {
        // Keeps the rows that row() points to within data, and refuses a false size before the
        // QImage is allocated.
        if (stride * static_cast<size_t>(hgt) > size - bits)
            InvalidBitmap();
        end = bits + stride * static_cast<size_t>(hgt);
    }
    auto row = [&](int y) { // stored row for picture row y
        const int stored = topDown ? y : hgt - 1 - y;
        return data + bits + stride * static_cast<size_t>(stored);
    };
    auto index = [&](int x, int y) -> uint8_t {
        // rle is filled only for the run-length forms, and then never empty, since both sides are
        // at least 1.
        if (!rle.empty())
            return rle[static_cast<size_t>(hgt - 1 - y) * w + x];
        const uint8_t* r = row(y);
        switch (bitCount) {
        case 1: return (r[x >> 3] >> (7 - (x & 7))) & 1;
        case 4: return (x & 1) ? (r[x >> 1] & 0x0F) : (r[x >> 1] >> 4);
        default: return r[x];
        }
    };

    if (bitCount <= 8) {
        const int count = static_cast<int>(colors.size());
        if (bitCount == 1) {
            result.Format = TPixelFormat::pf1bit;
            result.Image = QImage(w, hgt, QImage::Format_Mono);
            // A one-bit pixel can be 0 or 1, so the table needs two entries even when the file
            // gives just one.
            while (colors.size() < 2)
                colors.push_back(qRgb(0, 0, 0));
        } else {
            result.Format = bitCount == 4 ? TPixelFormat::pf4bit : TPixelFormat::pf8bit;
            result.Image = QImage(w, hgt, QImage::Format_Indexed8);
            if (colors.isEmpty())
                colors.push_back(qRgb(0, 0, 0));
        }
        if (result.Image.isNull())
            throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
        result.Image.setColorTable(colors);
        for (int y = 0; y < hgt; ++y) {
            uchar* line = result.Image.scanLine(y);
            if (bitCount == 1) {
                // QImage's Mono format has the leftmost pixel in the top bit, as BMP does, so
                // whole bytes can be copied.
                std::memcpy(line, row(y), (static_cast<size_t>(w) + 7) / 8);
                continue;
            }
            for (int x = 0; x < w; ++x) {
                const uint8_t v = index(x, y);
                line[x] = v < count ? v : 0; // indices beyond the table show its first colour
            }
        }
    } else if (bitCount == 24) {
        result.Format = TPixelFormat::pf24bit;
        result.Image = QImage(w, hgt, QImage::Format_RGB888);
        if (result.Image.isNull())
            throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
        for (int y = 0; y < hgt; ++y) {
            const uint8_t* r = row(y);
            uchar* line = result.Image.scanLine(y);
            for (int x = 0; x < w; ++x) {
                // BMP stores blue first, RGB888 red first.
                line[3 * x] = r[3 * x + 2];
                line[3 * x + 1] = r[3 * x + 1];
                line[3 * x + 2] = r[3 * x];
            }
        }
    } else {
        const TChannel red(masks[0]), green(masks[1]), blue(masks[2]);
        result.Format = bitCount == 32 ? TPixelFormat::pf32bit
                        : (masks[0] == 0x7C00 && masks[1] == 0x03E0 && masks[2] == 0x1F) ? TPixelFormat::pf15bit
                                                                                          : TPixelFormat::pf16bit;
        result.Image = QImage(w, hgt, QImage::Format_RGB32);
        if (result.Image.isNull())
            throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
        for (int y = 0; y < hgt; ++y) {
            const uint8_t* r = row(y);
            QRgb* line = reinterpret_cast<QRgb*>(result.Image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const uint32_t px = bitCount == 16 ? LittleEndian16(r + 2 * x) : LittleEndian32(r + 4 * x);
                line[x] = qRgb(red.Value(px), green.Value(px), blue.Value(px));
            }
        }
    }

    // The file ends where its header says, when that is plausible.
    if (fileSize >= end && fileSize <= size)
        end = fileSize;
    if (consumed)
        *consumed = end;
    return result;
}

// Reads from the stream's current position, which need not be its start, so a BMP embedded in
// other data works too.
TDecodedBitmap ReadBmp(TStream& stream)
{
    const int64_t start = stream.GetPosition();
    const int64_t left = stream.Remaining();
    if (left < 14)
        InvalidBitmap();
    uint8_t head[14];
    stream.ReadBuffer(head, 14);
    const uint32_t fileSize = LittleEndian32(head + 2);
    // Read what the header claims, or the rest of the stream when it claims nonsense.
    int64_t n = left;
    if (fileSize >= 14 + 12 && fileSize <= left)
        n = fileSize;
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    std::memcpy(bytes.data(), head, 14);
    stream.ReadBuffer(bytes.data() + 14, n - 14);
    size_t consumed = 0;
    TDecodedBitmap result = ReadBmp(bytes.data(), bytes.size(), &consumed);
    // The buffer may hold more than the picture, up to the end of the stream, so the position is
    // set to just after the bytes consumed.
    stream.SetPosition(start + static_cast<int64_t>(consumed));
    return result;
}

int BmpBitCountFor(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::pf1bit: return 1;
    case TPixelFormat::pf4bit: return 4;
    case TPixelFormat::pf8bit: return 8;
    default: return 24;
    }
}

// Converts the picture to the storage its bit count needs, then writes a 40-byte info header, the
// colour table and the padded rows. Formats other than 1, 4 and 8 bits go out as 24 bits. Nothing
// reaches the stream if an exception is raised while the file is being built.
void WriteBmp(TStream& stream, const QImage& source, TPixelFormat format)
{
    if (source.isNull())
        throw EInvalidGraphic(Sjis("ビットマップが空です"));
    const int bitCount = BmpBitCountFor(format);
    QImage image;
    if (bitCount == 1)
        image = source.format() == QImage::Format_Mono ? source : source.convertToFormat(QImage::Format_Mono);
    else if (bitCount <= 8)
        image = source.format() == QImage::Format_Indexed8 ? source : source.convertToFormat(QImage::Format_Indexed8);
    else
        image = source.format() == QImage::Format_RGB888 ? source : source.convertToFormat(QImage::Format_RGB888);
    const int w = image.width(), h = image.height();
    QVector<QRgb> colors = image.colorTable();
    const int maxColors = bitCount <= 8 ? (1 << bitCount) : 0;
    // At 24 bits maxColors is 0, so no table is written.
    if (colors.size() > maxColors)
        colors.resize(maxColors);
    const size_t stride = ((static_cast<size_t>(w) * bitCount + 31) / 32) * 4;
    const uint32_t tableBytes = static_cast<uint32_t>(colors.size()) * 4;
    // With 16 colours the pixels begin at 14 + 40 + 64 = 118.
    const uint32_t offBits = 14 + 40 + tableBytes;
    const uint64_t imageSize = stride * static_cast<uint64_t>(h);
    // Must precede the 32-bit casts below, which would otherwise cut off large sizes.
    if (offBits + imageSize > 0x7FFFFFFF)
        throw EInvalidGraphic(Sjis("画像が大きすぎます"));

    std::vector<uint8_t> out;
    out.reserve(offBits + imageSize);
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(offBits + imageSize));
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(w));
    Put32(out, static_cast<uint32_t>(h));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bitCount));
    Put32(out, BI_RGB);
    Put32(out, static_cast<uint32_t>(imageSize));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(colors.size()));
    Put32(out, 0);
    for (QRgb c : colors) {
        out.push_back(static_cast<uint8_t>(qBlue(c)));
        out.push_back(static_cast<uint8_t>(qGreen(c)));
        out.push_back(static_cast<uint8_t>(qRed(c)));
        out.push_back(0);
    }
    std::vector<uint8_t> line(stride);
    // The height is written as a positive number, which means bottom row first.
    for (int y = h - 1; y >= 0; --y) {
        // Zeroes the padding, and also the previous row's nibbles, which the 4-bit case would
        // otherwise merge into with its |=.
        std::fill(line.begin(), line.end(), 0);
        const uchar* src = image.constScanLine(y);
        switch (bitCount) {
        case 1:
            std::memcpy(line.data(), src, (static_cast<size_t>(w) + 7) / 8);
            // For w = 10 the mask is 0xC0, which keeps the two pixels of the second byte.
            if (w % 8) // clear the bits beyond the last pixel
                line[w / 8] &= static_cast<uint8_t>(0xFF << (8 - w % 8));
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                line[x >> 1] |= static_cast<uint8_t>((src[x] & 0x0F) << ((x & 1) ? 0 : 4));
            break;
        case 8:
            std::memcpy(line.data(), src, static_cast<size_t>(w));
            break;
        default:
            for (int x = 0; x < w; ++x) {
                line[3 * x] = src[3 * x + 2];
                line[3 * x + 1] = src[3 * x + 1];
                line[3 * x + 2] = src[3 * x];
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    stream.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}
