#pragma once
// Device-independent bitmaps as metafile records carry them: a BITMAPINFO (core or info
// header, masks, colour table) and the pixel bits, checked against their sizes.

#include "platform/image/Bitmap.h"
#include "platform/metafile/MetafileFormat.h"

#include <QImage>
#include <span>

// Pixel count above which a bitmap is refused: the same as for any picture the program reads.
constexpr int64_t MaxDibPixels = MaxBitmapPixels;

// Decodes a DIB; a null image when the header or the bits do not add up. With alpha the
// 32-bit form keeps its fourth byte as (premultiplied) alpha, as AlphaBlend reads it.
// palette, when given, resolves DIB_PAL_COLORS indices.
QImage DibToImage(std::span<const uint8_t> info, std::span<const uint8_t> bits, bool alpha = false,
                  const QList<QRgb>* palette = nullptr, uint32_t usage = 0);

// Encodes an image as a bottom-up 24-bit DIB, or 32-bit premultiplied with alpha.
struct TDibParts {
    TByteBuffer Info;
    TByteBuffer Bits;
};
TDibParts ImageToDib(const QImage& image, bool alpha);
