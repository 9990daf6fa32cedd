// Image bytes from designs, clipboards, databases and files: each raster decoder on its own.

#include "../FuzzSupport.h"
#include "platform/image/BmpCodec.h"
#include "platform/image/IcoCodec.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PngCodec.h"
#include "platform/image/TiffCodec.h"

#include <QBuffer>
#include <QImage>

namespace {

// Gives the BMP, ICO, JPEG, TIFF and PNG decoders raw bytes one at a time, without the format
// detection that would normally choose between them. The decoded pictures are dropped. BMP, JPEG
// and PNG seeds are encoded from one small sample picture, while the ICO and TIFF seeds are put
// together byte by byte, so their offsets and lengths must be kept in step by hand.
QImage SeedPicture()
{
    // Seven pixels never fill a BMP row evenly: at 24 bits a row is 21 bytes padded to 24, and at
    // 8 bits it is 7 padded to 8.
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 30, y * 50, 90));
    return image;
}

TFuzzInput BmpSeed(TPixelFormat format)
{
    return WrittenBy([&](TStream& s) { WriteBmp(s, SeedPicture(), format); });
}

TFuzzInput PngSeed()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes into the byte array it was given, and it must be open for writing before
    // save is called.
    buffer.open(QIODevice::WriteOnly);
    SeedPicture().save(&buffer, "PNG");
    return TFuzzInput(bytes.begin(), bytes.end());
}

// An icon directory with one 2 x 2 picture: a 32-bit DIB followed by its AND mask.
TFuzzInput IcoSeed()
{
    // The height field says 4 for a picture of 2 rows, since an icon's DIB counts colour and mask
    // rows together. The image size of 24 is 16 bytes of pixels plus 8 of mask.
    TFuzzInput dib = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 32, 0, 0, 0, 0, 0,
                      24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        dib.insert(dib.end(), {0x10, 0x80, 0xF0, 0xFF});
    dib.insert(dib.end(), 8, 0); // mask rows, 4 bytes each
    TFuzzInput ico = {0, 0, 1, 0, 1, 0, 2, 2, 0, 0, 1, 0, 32, 0};
    const auto size = static_cast<uint32_t>(dib.size());
    for (int i = 0; i < 4; ++i)
        ico.push_back(static_cast<uint8_t>(size >> (8 * i)));
    // The picture starts at 22, after 6 bytes of directory header and one 16-byte entry.
    ico.insert(ico.end(), {22, 0, 0, 0});
    ico.insert(ico.end(), dib.begin(), dib.end());
    return ico;
}

// A little-endian baseline TIFF: 2 x 2 RGB, uncompressed, one strip.
TFuzzInput TiffSeed()
{
    TFuzzInput t = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const uint16_t entries = 9;
    // Pixel data follows the 8-byte header, the 2-byte entry count, nine 12-byte entries and the
    // 4-byte link: 8 + 2 + 108 + 4 = 122. The count of 9 must match the entry calls below.
    const uint32_t dataOffset = 8 + 2 + entries * 12 + 4;
    auto put16 = [&](uint16_t v) { t.insert(t.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}); };
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            t.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    // The value is written as 32 bits even for 16-bit fields; in little-endian order a small value
    // then lies in the first two bytes, where TIFF expects it. Tags have to be given in ascending
    // order.
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
        put16(tag);
        put16(type);
        put32(count);
        put32(value);
    };
    put16(entries);
    entry(256, 3, 1, 2);              // width
    entry(257, 3, 1, 2);              // height
    entry(258, 3, 1, 8);              // bits per sample (one value shared by the samples)
    entry(259, 3, 1, 1);              // no compression
    entry(262, 3, 1, 2);              // RGB
    entry(273, 4, 1, dataOffset);     // strip offset
    entry(277, 3, 1, 3);              // samples per pixel
    entry(278, 3, 1, 2);              // rows per strip
    entry(279, 4, 1, 12);             // strip byte count
    // A zero link says that no further directory follows.
    put32(0);
    // Two by two pixels of three samples make 12 bytes, matching the strip byte count, and the
    // highest, 11 * 20 = 220, fits a byte.
    for (int i = 0; i < 12; ++i)
        t.push_back(static_cast<uint8_t>(i * 20));
    return t;
}

TFuzzInput JpegSeed()
{
    return EncodeJpeg(SeedPicture(), 75);
}

void RunBmp(const uint8_t* data, size_t size)
{
    FuzzGuard([&] { ReadBmp(data, size); });
}

std::vector<TFuzzInput> BmpSeeds()
{
    return {BmpSeed(TPixelFormat::pf1bit), BmpSeed(TPixelFormat::pf4bit), BmpSeed(TPixelFormat::pf8bit),
            BmpSeed(TPixelFormat::pf24bit)};
}

void RunIco(const uint8_t* data, size_t size)
{
    FuzzGuard([&] { DecodeIco(data, size); });
}

void RunJpeg(const uint8_t* data, size_t size)
{
    FuzzGuard([&] {
        // If this call throws, the second one with 4 is not reached for that input.
        DecodeJpeg(data, size, 1);
        DecodeJpeg(data, size, 4);
    });
}

void RunTiff(const uint8_t* data, size_t size)
{
    FuzzGuard([&] { DecodeTiff(data, size); });
}

void RunPng(const uint8_t* data, size_t size)
{
    FuzzGuard([&] { DecodePng(data, size); });
}

std::vector<TFuzzInput> IcoSeeds() { return {IcoSeed()}; }
std::vector<TFuzzInput> JpegSeeds() { return {JpegSeed()}; }
std::vector<TFuzzInput> TiffSeeds() { return {TiffSeed()}; }
std::vector<TFuzzInput> PngSeeds() { return {PngSeed()}; }

} // namespace

RM_FUZZ_TARGET(bmp_decoder, RunBmp, BmpSeeds);
RM_FUZZ_TARGET(ico_decoder, RunIco, IcoSeeds);
RM_FUZZ_TARGET(jpeg_decoder, RunJpeg, JpegSeeds);
RM_FUZZ_TARGET(tiff_decoder, RunTiff, TiffSeeds);
RM_FUZZ_TARGET(png_decoder, RunPng, PngSeeds);
