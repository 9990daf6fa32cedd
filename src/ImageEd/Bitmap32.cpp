#include "ImageEd/Bitmap32.h"

#include "ImageEd/ImageEdAssert.h"
#include "ImageEd/RotateBilinear.h"

#include <cstring>

namespace {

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

std::unique_ptr<TBitmap32> TBitmap32::FromImage(const QImage& image)
{
    auto copy = std::make_unique<TBitmap32>(image.width(), image.height());
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    for (int32_t y = 0; y < copy->Height(); ++y)
        std::memcpy(copy->Row(y), pixels.constScanLine(y), size_t(copy->Width()) * 4);
    copy->Changed();
    return copy;
}

std::unique_ptr<TBitmap32> TBitmap32::Copy() const
{
    return Part(Bounds());
}

std::unique_ptr<TBitmap32> TBitmap32::Part(const TRect& rect) const
{
    IMAGEED_ASSERT(!rect.IsEmpty() && IsRectInBitmap(*this, rect));
    auto part = std::make_unique<TBitmap32>(rect.Width(), rect.Height());
    for (int32_t y = 0; y < part->Height(); ++y)
        std::memcpy(part->Row(y), Row(rect.Top + y) + size_t(rect.Left) * 4, size_t(part->Width()) * 4);
    return part;
}

TColor TBitmap32::PixelColor(int32_t x, int32_t y) const
{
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

void TBitmap32::Fill(TColor colour)
{
    m_image.fill(OpaqueRgb(colour));
    Changed();
}

TRect TBitmap32::RotateInto(const TPoint& centre, const TBitmap32& source, const TRect& sourceRect,
                            const TPoint& origin, long double angle)
{
    const TRect drawn = rotate_detail::RotatePixels<4, 3>(*this, centre, source, sourceRect, origin, angle);
    Changed();
    return drawn;
}

std::unique_ptr<TBitmap32> TBitmap32::RotateToNew(const TBitmap32& source, const TRect& sourceRect, TColor fill,
                                                  long double angle)
{
    const TRect bounds = RotatedBounds({0, 0}, sourceRect, {0, 0}, angle);
    auto turned = std::make_unique<TBitmap32>(bounds.Width(), bounds.Height(), fill);
    turned->RotateInto(NegatedTopLeft(bounds), source, sourceRect, {0, 0}, angle);
    return turned;
}
