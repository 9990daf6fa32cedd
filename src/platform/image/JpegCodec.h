#pragma once
// JPEG through libjpeg-turbo: decoding at full size or scaled down by 2, 4 or 8 while
// decoding, and encoding with a quality. The EXIF orientation is not applied: pictures
// show as stored, as the platform's JPEG image does.

#include "platform/image/BmpCodec.h"

#include <vector>

// Grey pictures decode to pf8bit with a grey colour table, all others to pf24bit.
// Raises EInvalidGraphic with libjpeg's message for bad data, EImageTooLarge beyond the
// bitmap limits. consumed answers how many bytes the decoder read.
TDecodedBitmap DecodeJpeg(const uint8_t* data, size_t size, int scaleDenominator = 1, size_t* consumed = nullptr);
TDecodedBitmap DecodeJpeg(TStream& stream, int scaleDenominator = 1);

// The picture's size from its header, without decoding; false for no readable header.
bool ReadJpegSize(const uint8_t* data, size_t size, int& width, int& height);

// A baseline JPEG file of the image at quality 1 to 100.
std::vector<uint8_t> EncodeJpeg(const QImage& image, int quality);
