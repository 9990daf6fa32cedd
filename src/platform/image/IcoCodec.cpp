/*
 * Turns icon file bytes into one opaque 24-bit picture. DecodeIco reads the directory into
 * entries, ranks them with PreferredOrder and tries DecodeEntry on each until one succeeds. A
 * picture is either PNG data or a DIB; the DIB is rewrapped as a BMP file in memory for ReadBmp,
 * then gets its transparency from its own alpha bytes or from the mask. OnWhite blends that
 * transparency away at the end, so callers receive no alpha.
 */
#include "platform/image/IcoCodec.h"

#include "platform/image/PngCodec.h"
#include "platform/image/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <tuple>
#include <vector>

namespace {

[[noreturn]] void InvalidIcon()
{
    throw EInvalidGraphic(Sjis("アイコンが不正です"));
}

void Set32(uint8_t* p, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<uint8_t>(v >> (8 * k));
}

// One directory record, already decoded; Offset counts from the start of the icon data, not from
// the record.
struct TEntry {
    int Width = 0;
    int Height = 0;
    int BitCount = 0;
    uint32_t Size = 0;
    uint32_t Offset = 0;
};

// Blends each channel with white by its alpha; adding 127 before dividing by 255 rounds to
// nearest. Black at alpha 128 gives (0 + 255 * 127 + 127) / 255 = 127.
QImage OnWhite(const QImage& image)
{
    QImage out(image.size(), QImage::Format_RGB888);
    out.fill(Qt::white);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(src[x]);
            dst[3 * x] = static_cast<uchar>((qRed(src[x]) * a + 255 * (255 - a) + 127) / 255);
            dst[3 * x + 1] = static_cast<uchar>((qGreen(src[x]) * a + 255 * (255 - a) + 127) / 255);
            dst[3 * x + 2] = static_cast<uchar>((qBlue(src[x]) * a + 255 * (255 - a) + 127) / 255);
        }
    }
    return out;
}

// A DIB picture: the information header claims twice the height (colours, then the mask).
QImage DecodeDibPicture(const uint8_t* p, size_t n)
{
    // The fields read below reach up to byte 36, so this check has to come before them.
    if (n < 40)
        InvalidIcon();
    const uint32_t headerSize = LittleEndian32(p);
    if (headerSize < 40 || headerSize > n)
        InvalidIcon();
    const int32_t width = static_cast<int32_t>(LittleEndian32(p + 4));
    const int32_t doubled = static_cast<int32_t>(LittleEndian32(p + 8));
    const int bitCount = LittleEndian16(p + 14);
    const uint32_t compression = LittleEndian32(p + 16);
    const uint32_t clrUsed = LittleEndian32(p + 32);
    if (width <= 0 || doubled <= 0 || compression != 0)
        InvalidIcon();
    const int height = doubled / 2;
    CheckBitmapSize(width, height);
    size_t table = 0;
    // A count of 0 means the full table, and a larger count is cut to it: 4 bits with clrUsed 0
    // give 16 entries, 64 bytes. Above 8 bits the table stays 0.
    if (bitCount <= 8)
        table = 4 * static_cast<size_t>(clrUsed ? std::min<uint32_t>(clrUsed, 1u << bitCount) : (1u << bitCount));
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 16 bytes.
    const size_t xorStride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    const size_t andStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    const size_t xorBytes = xorStride * height;
    if (headerSize + table + xorBytes > n)
        InvalidIcon();
    // Missing colour rows are an error, but a missing or cut mask is not: the picture is then
    // shown without it.
    const bool hasMask = headerSize + table + xorBytes + andStride * height <= n;

    // The colour part as a BMP file, read by our BMP reader.
    std::vector<uint8_t> bmp(14 + headerSize + table + xorBytes);
    bmp[0] = 'B';
    bmp[1] = 'M';
    Set32(bmp.data() + 2, static_cast<uint32_t>(bmp.size()));
    Set32(bmp.data() + 10, static_cast<uint32_t>(14 + headerSize + table));
    std::memcpy(bmp.data() + 14, p, headerSize + table + xorBytes);
    // The copied header still claims both halves, so its height is replaced by that of the colours
    // alone. The image size field is zeroed because it may count the mask too; zero is valid for
    // uncompressed data.
    Set32(bmp.data() + 14 + 8, static_cast<uint32_t>(height));
    Set32(bmp.data() + 14 + 20, 0);
    QImage colours;
    try {
        colours = ReadBmp(bmp.data(), bmp.size()).Image;
    } catch (const EInvalidGraphic&) {
        InvalidIcon();
    }
    QImage argb = colours.convertToFormat(QImage::Format_ARGB32);
    bool anyAlpha = false;
    if (bitCount == 32) {
        // 32-bit icons carry alpha in the fourth byte; a zero alpha plane means "use the mask".
        for (int y = 0; y < height && !anyAlpha; ++y) {
            // Alpha is read from the source bytes, not from the decoded image. Rows are stored
            // bottom-up, so picture row 0 is stored row height - 1. No table offset is needed, as
            // table is 0 at 32 bits.
            const uint8_t* row = p + headerSize + xorStride * (height - 1 - y);
            for (int x = 0; x < width; ++x)
                if (row[4 * x + 3]) {
                    anyAlpha = true;
                    break;
                }
        }
        if (anyAlpha)
            for (int y = 0; y < height; ++y) {
                const uint8_t* row = p + headerSize + xorStride * (height - 1 - y);
                QRgb* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
                for (int x = 0; x < width; ++x)
                    line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), row[4 * x + 3]);
            }
    }
    if (hasMask && !anyAlpha) {
        const uint8_t* mask = p + headerSize + table + xorBytes;
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = mask + andStride * (height - 1 - y);
            QRgb* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
            // The leftmost pixel is the highest bit: x = 10 tests bit 5 of row[1]. A set bit makes
            // the pixel fully transparent, whatever its colour, and OnWhite then shows it as
            // white.
            for (int x = 0; x < width; ++x)
                if ((row[x >> 3] >> (7 - (x & 7))) & 1)
                    line[x] = qRgba(255, 255, 255, 0);
        }
    }
    return argb;
}

// The pictures in the order they are preferred: 32 x 32 of the most colours, then the largest.
std::vector<const TEntry*> PreferredOrder(const std::vector<TEntry>& entries)
{
    std::vector<const TEntry*> order;
    for (const TEntry& e : entries)
        order.push_back(&e);
    // Tuples compare from left to right, and the bit count is zeroed for other sizes so that only
    // area ranks them. 32 x 32 at 8 bits comes before 32 x 32 at 4 bits, then 48 x 48, then 16 x
    // 16. Equal ranks keep their directory order.
    const auto rank = [](const TEntry* e) {
        const bool standard = e->Width == 32 && e->Height == 32;
        return std::make_tuple(standard, standard ? e->BitCount : 0, int64_t(e->Width) * e->Height);
    };
    std::stable_sort(order.begin(), order.end(), [&](const TEntry* a, const TEntry* b) { return rank(a) > rank(b); });
    return order;
}

QImage DecodeEntry(const uint8_t* data, const TEntry& entry)
{
    const uint8_t* picture = data + entry.Offset;
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The bytes decide between PNG and DIB, not the directory; the length test keeps memcmp inside
    // the picture.
    if (entry.Size >= 8 && std::memcmp(picture, pngSignature, 8) == 0) {
        try {
            return DecodePng(picture, entry.Size);
        } catch (const EImageTooLarge&) {
            // Passed on unchanged, so the caller can tell an oversized picture from a broken one.
            throw;
        } catch (const EInvalidGraphic&) {
            InvalidIcon();
        }
    }
    return DecodeDibPicture(picture, entry.Size);
}

} // namespace

TDecodedBitmap DecodeIco(const uint8_t* data, size_t size, size_t* consumed)
{
    if (size < 6 || LittleEndian16(data) != 0 || LittleEndian16(data + 2) > 1)
        InvalidIcon();
    const int count = LittleEndian16(data + 4);
    if (count == 0 || 6 + 16 * static_cast<size_t>(count) > size)
        InvalidIcon();
    std::vector<TEntry> entries;
    size_t end = 6 + 16 * static_cast<size_t>(count);
    for (int k = 0; k < count; ++k) {
        const uint8_t* e = data + 6 + 16 * k;
        TEntry entry;
        // The size is stored in one byte, where 0 stands for 256.
        entry.Width = e[0] ? e[0] : 256;
        entry.Height = e[1] ? e[1] : 256;
        entry.BitCount = LittleEndian16(e + 6);
        entry.Size = LittleEndian32(e + 8);
        entry.Offset = LittleEndian32(e + 12);
        // Testing Offset first keeps size - Offset from wrapping, and the subtraction avoids an
        // overflowing sum.
        if (entry.Offset > size || entry.Size > size - entry.Offset)
            continue; // a picture beyond the file is never chosen
        // Counts each picture that lies within the data, including those not chosen, so consumed
        // covers them all.
        end = std::max<size_t>(end, size_t(entry.Offset) + entry.Size);
        entries.push_back(entry);
    }
    if (entries.empty())
        InvalidIcon();
    // The first picture of the preferred order that can be read; the preferred one's error
    // when none can.
    QImage image;
    std::exception_ptr firstError;
    for (const TEntry* entry : PreferredOrder(entries)) {
        try {
            image = DecodeEntry(data, *entry);
            // Clears the error of an earlier, more preferred picture, which would otherwise be
            // rethrown below.
            firstError = nullptr;
            break;
        } catch (const EInvalidGraphic&) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
    TDecodedBitmap result;
    result.Image = OnWhite(image);
    result.Format = TPixelFormat::pf24bit;
    if (consumed)
        *consumed = end;
    return result;
}
