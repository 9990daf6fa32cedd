/*
 * Creates, converts and copies 32-bit images, reads and writes single pixels, and hands turning
 * over to rotate_detail. Each way to a new image here ends in TakePixels, and those through the
 * private constructor are first checked for a null QImage. SetPixelColor and RotateInto call
 * Changed() once their bytes are written; code that writes through Row() gets no such call from
 * it.
 */
#include "ImageEd/Bitmap32.h"

#include "ImageEd/ImageEdAssert.h"
#include "ImageEd/RotateBilinear.h"

namespace {

// The components are taken apart and put together again because TColor keeps red in its lowest
// byte and QRgb keeps blue there. qRgb sets alpha to 255.
QRgb OpaqueRgb(TColor colour)
{
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace

TBitmap32::TBitmap32(int32_t width, int32_t height, TColor colour)
{
    QImage pixels = NewPixels(width, height, QImage::Format_RGB32);
    pixels.fill(OpaqueRgb(colour));
    TakePixels(std::move(pixels), TPixelFormat::pf32bit);
}

TBitmap32::TBitmap32(TTakePixels, QImage pixels)
{
    if (pixels.isNull())
        throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
    TakePixels(std::move(pixels), TPixelFormat::pf32bit);
}

std::unique_ptr<TBitmap32> TBitmap32::FromImage(const QImage& image)
{
    CheckBitmapSize(image.width(), image.height());
    // A picture with alpha gives its colour bytes as stored; the fourth byte becomes opaque.
    // Pixels shared with the picture are copied on the first write.
    return std::unique_ptr<TBitmap32>(new TBitmap32(TTakePixels{}, image.convertToFormat(QImage::Format_RGB32)));
}

std::unique_ptr<TBitmap32> TBitmap32::Unfilled(int32_t width, int32_t height)
{
    return std::unique_ptr<TBitmap32>(new TBitmap32(TTakePixels{}, NewPixels(width, height, QImage::Format_RGB32)));
}

std::unique_ptr<TBitmap32> TBitmap32::Copy() const
{
    return Part(Bounds());
}

std::unique_ptr<TBitmap32> TBitmap32::Part(const TRect& rect) const
{
    // QImage::copy takes a null rectangle for the whole image and fills what lies outside with
    // zeros, so both cases are ruled out first.
    IMAGEED_ASSERT(!rect.IsEmpty() && IsRectInBitmap(*this, rect));
    return std::unique_ptr<TBitmap32>(new TBitmap32(TTakePixels{}, m_image.copy(rect.ToQRect())));
}

TColor TBitmap32::PixelColor(int32_t x, int32_t y) const
{
    // x is not checked against the width.
    const uint8_t* p = Row(y) + size_t(x) * 4;
    return RGBColor(p[2], p[1], p[0]);
}

void TBitmap32::SetPixelColor(int32_t x, int32_t y, TColor colour)
{
    uint8_t* p = Row(y) + size_t(x) * 4;
    p[0] = static_cast<uint8_t>(GetBValue(colour));
    p[1] = static_cast<uint8_t>(GetGValue(colour));
    p[2] = static_cast<uint8_t>(GetRValue(colour));
    Changed();
}

TRect TBitmap32::RotateInto(const TPoint& centre, const TBitmap32& source, const TRect& sourceRect,
                            const TPoint& origin, long double angle)
{
    // Pixels are 4 bytes apart and 3 of them are turned.
    const TRect drawn = rotate_detail::RotatePixels<4, 3>(*this, centre, source, sourceRect, origin, angle);
    Changed();
    return drawn;
}

std::unique_ptr<TBitmap32> TBitmap32::RotateToNew(const TBitmap32& source, const TRect& sourceRect, TColor fill,
                                                  long double angle)
{
    return rotate_detail::TurnedCopy(source, sourceRect, fill, angle);
}
