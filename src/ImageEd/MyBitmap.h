#pragma once
// The image editor's pixel buffers: platform bitmaps whose pixels the editor's passes read
// and write row by row. TBitmap1 is a 1-bit mask (index 0 black, 1 white, most significant
// bit first); the 8-bit grey map and the 32-bit colour image have headers of their own.

#include "platform/image/Bitmap.h"

#include <QImage>
#include <cstdint>
#include <memory>

class TMyBitmap : public TBitmap {
public:
    int32_t Width() const { return m_image.width(); }
    int32_t Height() const { return m_image.height(); }
    TRect Bounds() const { return {0, 0, Width(), Height()}; }
    // Bytes from one row to the next.
    qsizetype Stride() const { return m_image.bytesPerLine(); }

protected:
    TMyBitmap() = default;
    // Takes pixels of the class's own format; a size the platform cannot hold raises
    // EInvalidGraphic before anything is allocated.
    void TakePixels(QImage pixels, TPixelFormat format);
    // A new image of that size and format, or EInvalidGraphic.
    static QImage NewPixels(int32_t width, int32_t height, QImage::Format format);
};

// Copies are made on purpose (AssignInverted, Part, the classes' Copy), never implicitly:
// the platform graphic is not copyable.

class TBitmap1 : public TMyBitmap {
public:
    // All white (bit 1) or all black.
    TBitmap1(int32_t width, int32_t height, bool white = true);
    // Reduced to black and white: a pixel of grey level 128 or more is white. Transparent
    // pixels count as white.
    static std::unique_ptr<TBitmap1> FromImage(const QImage& image);

    // Bytes of a row that hold pixels: (width + 7) div 8.
    int32_t RowBytes() const { return (Width() + 7) / 8; }
    uint8_t* Row(int32_t y) { return m_image.scanLine(y); }
    const uint8_t* Row(int32_t y) const { return m_image.constScanLine(y); }
    bool Bit(int32_t x, int32_t y) const { return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1; }
    void SetBit(int32_t x, int32_t y, bool white);

    // Takes the source's size and every byte of its rows inverted; the source may be this
    // bitmap itself.
    void AssignInverted(const TBitmap1& source);
    // The part of rect (inside this bitmap) as a new mask.
    std::unique_ptr<TBitmap1> Part(const TRect& rect) const;
    // Every bit ORed with the bit of other at the same place (other of the same size).
    void OrWith(const TBitmap1& other);

private:
    static QImage BlankPixels(int32_t width, int32_t height, bool white);
};
