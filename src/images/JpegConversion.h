#pragma once
// Images turned into JPEG at the program's quality (foundation/JpegQuality.h), and the
// size a bitmap's file would have.

#include "document/illust/Illust.h"

#include <memory>

struct TJpegCompression {
    std::shared_ptr<I_Illust> Image; // a new image holder of the JPEG file
    int64_t Size = 0;                // bytes of the JPEG file
};

// The bitmap as a JPEG file of that quality (1..100), read back into a new image holder.
TJpegCompression CompressJpeg(const TBitmap& bitmap, int quality);
// CompressJpeg at the program's JPEG quality, under the wait cursor.
std::shared_ptr<I_Illust> BitmapToJpegIllust(const TBitmap& bitmap);
// Bytes of the BMP file the bitmap saves as.
int64_t BitmapFileSize(TBitmap& bitmap);
