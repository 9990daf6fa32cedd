#pragma once
// PNG, for the program's own pictures only (designs never hold PNG images): decoded by
// Qt, with the same size limits as every other picture.

#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>

// Raises EInvalidGraphic "PNGファイルが不正です" or "画像が大きすぎます".
QImage DecodePng(const uint8_t* data, size_t size);
QImage LoadPngFile(const QString& path);
