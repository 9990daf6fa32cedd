#pragma once
// TIFF through libtiff, read from memory: the first directory as 24-bit pixels (pictures
// with transparency are laid on white).

#include "platform/image/BmpCodec.h"

// Raises EInvalidGraphic carrying libtiff's own error text for data it refuses.
TDecodedBitmap DecodeTiff(const uint8_t* data, size_t size);
