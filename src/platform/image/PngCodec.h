#pragma once
// PNG, for the program's own pictures only (designs never hold PNG images): decoded by
// Qt, with the same size limits as every other picture.

#include "platform/AnsiString.h"

#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>

// Raises EInvalidGraphic "PNGファイルが不正です", or EImageTooLarge beyond the bitmap limits.
QImage DecodePng(const uint8_t* data, size_t size);
QImage LoadPngFile(const QString& path);
// The same for a model path, opened by its exact bytes.
QImage LoadPngFile(const AnsiString& path);
