#pragma once
// Bitmaps of a metafile: DIBs as records carry them, drawn into logical rectangles with
// their raster operation, and the pattern blits that fill a rectangle without a bitmap.

#include "platform/metafile/MetafilePlayback.h"

#include <QImage>
#include <span>

class TRecordView;

// Draws source (top-down pixels of image) into the logical destination with a raster op.
void BlitImage(TMetafilePlayback& playback, QRectF dest, QImage image, QRectF source, uint32_t ropCode,
               double opacity = 1.0);
// Fills a logical rectangle by a raster operation of brush and destination alone.
void PatternBlit(TMetafilePlayback& playback, QRectF dest, uint32_t ropCode);

// The image with every pixel of the key colour made transparent.
QImage KeyOut(const QImage& image, QRgb key);
// A DIB whose header and bits lie at the record's offsets; null when they do not fit.
QImage RecordDib(const TMetafilePlayback& playback, const TRecordView& r, uint32_t offInfo, uint32_t cbInfo,
                 uint32_t offBits, uint32_t cbBits, uint32_t usage, bool alpha = false);
// A BITMAPINFO followed by its bits, as WMF records and pattern brushes hold them.
QImage PackedDib(const TMetafilePlayback& playback, std::span<const uint8_t> packed, uint32_t usage);
// Source rectangle of a DIB given bottom-up: y counted from the bottom row.
QRectF DibSource(const QImage& image, std::span<const uint8_t> info, double x, double y, double w, double h);
// A monochrome pattern in the context's text and background colours.
QImage MonochromePattern(const TMetafilePlayback& playback, const QImage& pattern);
