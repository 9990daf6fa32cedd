#pragma once
// Our own BMP reader and writer. The reader takes Windows and OS/2 headers, 1/4/8/16/24/32
// bits, RLE4, RLE8 and bit-field masks, bottom-up and top-down rows; every size is checked
// against the bytes there before anything is allocated. The writer writes the form the
// platform bitmap saves in: a 14-byte file header, a 40-byte information header, the
// colour table and bottom-up rows.

#include "platform/image/Bitmap.h"

#include <span>
#include <vector>

struct TDecodedBitmap {
    QImage Image;
    TPixelFormat Format = TPixelFormat::pf24bit;
};

// Reads the BMP file that starts at the stream's position and leaves the stream just after
// it. Raises EInvalidGraphic "ビットマップが不正です" for bad or truncated data.
TDecodedBitmap ReadBmp(TStream& stream);
// The same on bytes in memory; consumed answers the file's length.
TDecodedBitmap ReadBmp(const uint8_t* data, size_t size, size_t* consumed = nullptr);

// Expands RLE8 or RLE4 data into one index per pixel, rows bottom-up as stored, in out (sized
// here). Runs and deltas that leave the picture are clipped; pixels never written stay 0; a
// delta cut short ends the picture. False when an absolute run runs past the data.
bool DecodeRle(std::span<const uint8_t> src, int width, int height, bool four, std::vector<uint8_t>& out);

// Writes image as a BMP file in format (pf15bit, pf16bit, pf32bit, pfDevice and pfCustom
// are written as 24 bits).
void WriteBmp(TStream& stream, const QImage& image, TPixelFormat format);

// The bits per pixel WriteBmp uses for a format.
int BmpBitCountFor(TPixelFormat format);
