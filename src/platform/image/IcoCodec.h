#pragma once
// Icon files: the directory, then one picture (a DIB with its AND mask, or a PNG). The
// picture shown is the 32 x 32 one of the most colours, else the largest, else the first;
// it is laid on white, as an icon drawn on a new white bitmap shows.

#include "platform/image/BmpCodec.h"

// Raises EInvalidGraphic "アイコンが不正です" for bad data, and EImageTooLarge for a picture,
// DIB or PNG, beyond the bitmap limits. consumed answers the end of the furthest picture data
// the directory names.
TDecodedBitmap DecodeIco(const uint8_t* data, size_t size, size_t* consumed = nullptr);
