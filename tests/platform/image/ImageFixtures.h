#pragma once
// Small image files made by the tests themselves: every format the image classes read.

#include "platform/Stream.h"
#include "platform/image/BmpCodec.h"
#include "platform/image/JpegCodec.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QTemporaryDir>
#include <QFile>
#include <cstdint>
#include <functional>
#include <tiffio.h>
#include <vector>

namespace fixtures {

// The tests' own byte vectors, so that a file reading both names one type.
using ::Bytes;

// A picture whose every pixel differs: red by column, green by row, blue fixed.
inline QImage Pattern(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 40) & 0xFF, (y * 40) & 0xFF, 0x80));
    return image;
}

// Four flat quadrants (red, green, blue, white): survives JPEG well enough to check.
inline QImage Quadrants(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            image.setPixel(x, y, !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                                         : (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255)));
        }
    return image;
}

inline Bytes Bmp(const QImage& image, TPixelFormat format)
{
    TMemoryStream s;
    WriteBmp(s, image, format);
    return s.Bytes();
}

inline Bytes Jpeg(const QImage& image, int quality = 95)
{
    return EncodeJpeg(image, quality);
}

// The JPEG file with its SOF0 frame claiming another size.
inline Bytes WithJpegSize(Bytes file, uint16_t width, uint16_t height)
{
    for (size_t i = 0; i + 8 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xC0) { // SOF0: length, precision, height, width
            file[i + 5] = uint8_t(height >> 8);
            file[i + 6] = uint8_t(height);
            file[i + 7] = uint8_t(width >> 8);
            file[i + 8] = uint8_t(width);
            break;
        }
    return file;
}

inline void Put16(Bytes& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A BMP with a 40-byte header and the given fields, pixel bytes and colour table.
inline Bytes BmpWith(int32_t w, int32_t h, int bitCount, uint32_t compression, const Bytes& table,
                     const Bytes& pixels, const Bytes& masks = {})
{
    Bytes b;
    const uint32_t off = 14 + 40 + static_cast<uint32_t>(masks.size() + table.size());
    b.push_back('B');
    b.push_back('M');
    Put32(b, off + static_cast<uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, off);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(w));
    Put32(b, static_cast<uint32_t>(h));
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(bitCount));
    Put32(b, compression);
    Put32(b, static_cast<uint32_t>(pixels.size()));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, static_cast<uint32_t>(table.size() / 4));
    Put32(b, 0);
    b.insert(b.end(), masks.begin(), masks.end());
    b.insert(b.end(), table.begin(), table.end());
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

inline void Set32At(Bytes& b, size_t at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// The DIB of an icon picture: 2 x 2, 24 bits, the top-right pixel masked out.
inline Bytes IcoDib()
{
    Bytes dib;
    Put32(dib, 40);
    Put32(dib, 2);
    Put32(dib, 4); // twice the height: colours and mask
    Put16(dib, 1);
    Put16(dib, 24);
    for (int k = 0; k < 6; ++k)
        Put32(dib, 0);
    // rows bottom-up, 8 bytes each (6 + 2 padding): bottom row blue, red; top row green, green
    const uint8_t rows[16] = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    dib.insert(dib.end(), rows, rows + 16);
    // AND mask rows bottom-up, 4 bytes each: top row's right pixel transparent
    const uint8_t mask[8] = {0x00, 0, 0, 0, 0x40, 0, 0, 0};
    dib.insert(dib.end(), mask, mask + 8);
    return dib;
}

// One picture of an icon file: the size and colour depth its directory entry gives, and its bytes.
struct TIcoPicture {
    int Width, Height, BitCount;
    Bytes Data;
};

// An icon file of the pictures in order.
inline Bytes IcoOf(const std::vector<TIcoPicture>& pictures)
{
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(pictures.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * pictures.size());
    for (const TIcoPicture& p : pictures) {
        b.push_back(static_cast<uint8_t>(p.Width & 0xFF));
        b.push_back(static_cast<uint8_t>(p.Height & 0xFF));
        b.push_back(0);
        b.push_back(0);
        Put16(b, 1);
        Put16(b, static_cast<uint32_t>(p.BitCount));
        Put32(b, static_cast<uint32_t>(p.Data.size()));
        Put32(b, offset);
        offset += static_cast<uint32_t>(p.Data.size());
    }
    for (const TIcoPicture& p : pictures)
        b.insert(b.end(), p.Data.begin(), p.Data.end());
    return b;
}

// A one-picture icon of IcoDib().
inline Bytes Ico()
{
    return IcoOf({{2, 2, 24, IcoDib()}});
}

// The bytes of a TIFF that write() makes through libtiff (mode "wl" or "wb").
inline Bytes WrittenTiff(const char* mode, const std::function<void(TIFF*)>& write)
{
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("t.tif").toLocal8Bit();
    TIFF* t = TIFFOpen(path.constData(), mode);
    if (!t)
        return {};
    write(t);
    TIFFClose(t);
    QFile f(QString::fromLocal8Bit(path));
    f.open(QIODevice::ReadOnly);
    const QByteArray data = f.readAll();
    return Bytes(data.begin(), data.end());
}

// An RGB TIFF written by libtiff, little- or big-endian.
inline Bytes Tiff(const QImage& source, bool bigEndian)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    return WrittenTiff(bigEndian ? "wb" : "wl", [&](TIFF* t) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width()));
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height()));
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(image.height()));
        for (int y = 0; y < image.height(); ++y)
            TIFFWriteScanline(t, const_cast<uchar*>(image.constScanLine(y)), static_cast<uint32_t>(y), 0);
    });
}

// A blank (white) bilevel page written by libtiff with the given compression, one strip.
inline Bytes BilevelTiff(uint32_t width, uint32_t height, uint16_t compression)
{
    return WrittenTiff("wl", [&](TIFF* t) {
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
        std::vector<uint8_t> row((width + 7) / 8, 0);
        for (uint32_t y = 0; y < height; ++y)
            TIFFWriteScanline(t, row.data(), y, 0);
    });
}

// A classic little-endian TIFF with one tag of its first directory set to a 16- or 32-bit value.
inline Bytes WithTiffTag(Bytes file, uint16_t tag, uint32_t value)
{
    const auto u16 = [&](size_t at) { return uint32_t(file[at] | (file[at + 1] << 8)); };
    const auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    const size_t ifd = u32(4);
    for (uint32_t i = 0; i < u16(ifd); ++i) {
        const size_t entry = ifd + 2 + size_t(i) * 12;
        if (u16(entry) != tag)
            continue;
        const bool isShort = u16(entry + 2) == 3;
        for (size_t k = 0; k < (isShort ? 2u : 4u); ++k)
            file[entry + 8 + k] = uint8_t(value >> (8 * k));
    }
    return file;
}

inline bool SameRgb(QRgb a, QRgb b, int tolerance = 0)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

inline bool SamePixels(const QImage& a, const QImage& b, int tolerance = 0)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!SameRgb(a.pixel(x, y), b.pixel(x, y), tolerance))
                return false;
    return true;
}

} // namespace fixtures
