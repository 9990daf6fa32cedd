#pragma once
// The editor's colour image: 32 bits a pixel, bytes blue, green, red and a fourth byte the
// passes never write (it stays opaque).

#include "ImageEd/MyBitmap.h"
#include "platform/Color.h"

class TBitmap32 : public TMyBitmap {
public:
    // Filled with colour.
    TBitmap32(int32_t width, int32_t height, TColor colour = clWhite);
    // The picture's pixels, transparent ones as they are stored.
    static std::unique_ptr<TBitmap32> FromImage(const QImage& image);
    // Pixels left as the allocation gives them, for a pass to fill every one of.
    static std::unique_ptr<TBitmap32> Unfilled(int32_t width, int32_t height);
    std::unique_ptr<TBitmap32> Copy() const;
    // The part of rect (inside this image) as a new image.
    std::unique_ptr<TBitmap32> Part(const TRect& rect) const;

    uint8_t* Row(int32_t y) { return m_image.scanLine(y); }
    const uint8_t* Row(int32_t y) const { return m_image.constScanLine(y); }
    TColor PixelColor(int32_t x, int32_t y) const;
    void SetPixelColor(int32_t x, int32_t y, TColor colour);

    // As TGrayScaleMap::RotateInto, for the three colour bytes.
    TRect RotateInto(const TPoint& centre, const TBitmap32& source, const TRect& sourceRect, const TPoint& origin,
                     long double angle);
    static std::unique_ptr<TBitmap32> RotateToNew(const TBitmap32& source, const TRect& sourceRect, TColor fill,
                                                  long double angle);

private:
    struct TTakePixels {};
    TBitmap32(TTakePixels, QImage pixels);
};
