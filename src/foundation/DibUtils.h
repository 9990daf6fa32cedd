#pragma once
// Bitmaps from packed DIBs (an information header, a colour table and the pixels without a
// file header), as the clipboard of other programs hands them over.

#include "platform/image/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Loads the packed DIB into bitmap. The header is checked against the bytes there (header
// size, colour table, bit masks) before the file header is put in front with the real
// pixel offset. Raises Exception "Could not get DIB memory" when there are no bytes and
// EInvalidGraphic "ビットマップが不正です" when the DIB is malformed.
void LoadBitmapFromDIB(TBitmap& bitmap, const uint8_t* dib, size_t size);
// The BMP file LoadBitmapFromDIB decodes: the checked DIB behind a file header whose pixel
// offset points past the header, bit masks and colour table. Raises as LoadBitmapFromDIB.
std::vector<uint8_t> BmpFileFromPackedDIB(const uint8_t* dib, size_t size);
