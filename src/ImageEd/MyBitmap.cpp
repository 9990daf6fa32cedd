/*
 * Allocates the editor's pixel buffers and implements the 1-bit mask on top of them. New pixels
 * pass through NewPixels, which checks the size and the allocation, and TakePixels then puts image
 * and format in place together and reports the change. The mask operations work on whole bytes
 * where both sides share the same bit alignment, and bit by bit where they may not.
 */
#include "ImageEd/MyBitmap.h"

#include "ImageEd/ImageEdAssert.h"

void TMyBitmap::TakePixels(QImage pixels, TPixelFormat format)
{
    m_image = std::move(pixels);
    m_format = format;
    Changed();
}

QImage TMyBitmap::NewPixels(int32_t width, int32_t height, QImage::Format format)
{
    CheckBitmapSize(width, height);
    QImage pixels(width, height, format);
    // QImage reports a failed allocation by being null, not by throwing, so it is turned into an
    // exception here.
    if (pixels.isNull())
        throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
    return pixels;
}

QImage TBitmap1::BlankPixels(int32_t width, int32_t height, bool white)
{
    QImage pixels = NewPixels(width, height, QImage::Format_Mono);
    pixels.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    pixels.fill(white ? 1u : 0u);
    return pixels;
}

TBitmap1::TBitmap1(int32_t width, int32_t height, bool white)
{
    TakePixels(BlankPixels(width, height, white), TPixelFormat::pf1bit);
}

std::unique_ptr<TBitmap1> TBitmap1::FromImage(const QImage& image)
{
    auto mask = std::make_unique<TBitmap1>(image.width(), image.height(), false);
    // One common format lets every row be read as QRgb, whatever the depth of the input.
    const QImage colours = image.convertToFormat(QImage::Format_ARGB32);
    for (int32_t y = 0; y < mask->Height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int32_t x = 0; x < mask->Width(); ++x)
            if (qAlpha(line[x]) < 128 || qGray(line[x]) >= 128)
                mask->SetBit(x, y, true);
    }
    return mask;
}

void TBitmap1::SetBit(int32_t x, int32_t y, bool white)
{
    // The leftmost pixel sits in the highest bit: x = 10 is byte 1, mask 0x80 >> 2 = 0x20.
    const uint8_t bit = static_cast<uint8_t>(0x80u >> (x & 7));
    uint8_t& byte = Row(y)[x >> 3];
    byte = white ? (byte | bit) : (byte & ~bit);
}

void TBitmap1::AssignInverted(const TBitmap1& source)
{
    // When the source is this bitmap, fresh pixels would wipe it before it is read; it is inverted
    // in place instead.
    if (&source != this)
        TakePixels(BlankPixels(source.Width(), source.Height(), true), TPixelFormat::pf1bit);
    // Stops at the bytes that hold pixels and leaves the row's alignment padding alone. Spare bits
    // in the last byte are flipped too: at width 10, six of them.
    const int32_t bytes = RowBytes();
    for (int32_t y = 0; y < Height(); ++y) {
        const uint8_t* from = source.Row(y);
        uint8_t* to = Row(y);
        for (int32_t i = 0; i < bytes; ++i)
            to[i] = static_cast<uint8_t>(~from[i]);
    }
    Changed();
}

std::unique_ptr<TBitmap1> TBitmap1::Part(const TRect& rect) const
{
    IMAGEED_ASSERT(rect.Left >= 0 && rect.Top >= 0 && rect.Right <= Width() && rect.Bottom <= Height());
    auto part = std::make_unique<TBitmap1>(rect.Width(), rect.Height());
    // Bit by bit, since rect.Left need not fall on a byte boundary.
    for (int32_t y = 0; y < part->Height(); ++y)
        for (int32_t x = 0; x < part->Width(); ++x)
            part->SetBit(x, y, Bit(rect.Left + x, rect.Top + y));
    return part;
}

void TBitmap1::OrWith(const TBitmap1& other)
{
    IMAGEED_ASSERT(other.Width() == Width() && other.Height() == Height());
    const int32_t bytes = RowBytes();
    for (int32_t y = 0; y < Height(); ++y) {
        const uint8_t* from = other.Row(y);
        uint8_t* to = Row(y);
        for (int32_t i = 0; i < bytes; ++i)
            to[i] |= from[i];
    }
    Changed();
}
