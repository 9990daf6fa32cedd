#pragma once
// The platform bitmap: pixels in a QImage plus the pixel format the bitmap saves in, so a
// 4-bit or 8-bit picture with its palette writes back in its own form.

#include "platform/Color.h"
#include "platform/image/Graphic.h"

#include <QImage>

enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum class TTransparentMode { tmAuto, tmFixed };

// Pictures larger than this many pixels, or wider or higher than MaxBitmapSide, are refused
// before anything is allocated.
constexpr int64_t MaxBitmapPixels = int64_t(64) * 1024 * 1024;
constexpr int32_t MaxBitmapSide = 65535;
// Whether a picture of this size is within the limits above.
bool BitmapSizeFits(int64_t width, int64_t height);

// "画像が大きすぎます": a picture beyond the limits above. A reader that words its own
// errors lets this one pass, so that the user hears the same of every format.
class EImageTooLarge : public EInvalidGraphic {
public:
    EImageTooLarge();
};

// Raises EImageTooLarge for sizes beyond the limits above, and EInvalidGraphic
// "画像のサイズが不正です" for sizes below 1.
void CheckBitmapSize(int64_t width, int64_t height);

// Below this many pixels a picture's claimed size is never questioned: it decodes quickly.
constexpr uint64_t UnquestionedPixels = uint64_t(2) * 1024 * 1024;
// Whether compressed picture data of this many bytes can carry a picture of this many pixels.
// Allows 8192 pixels per byte, generous for a near-blank bilevel page under CCITT or Deflate,
// so that a few bytes can no longer make a decoder allocate and paint tens of millions of pixels.
bool CompressedDataJustifies(uint64_t pixels, uint64_t dataBytes);

// The QImage format that stores a pixel format (pf4bit shares Indexed8 with pf8bit).
QImage::Format ImageFormatFor(TPixelFormat format);
// The pixel format a QImage of this format saves in by default.
TPixelFormat PixelFormatOf(const QImage& image);

class TBitmap : public TGraphic {
public:
    TBitmap() = default;
    // A bitmap of the given size, filled white.
    TBitmap(int32_t width, int32_t height, TPixelFormat format = TPixelFormat::pf24bit);

    const char* ClassName() const override { return "TBitmap"; }

    void Draw(TCanvas& canvas, const TRect& rect) override;
    bool GetEmpty() const override { return m_image.isNull(); }
    int32_t GetWidth() const override { return m_image.width(); }
    int32_t GetHeight() const override { return m_image.height(); }

    // Reads a BMP file (see BmpCodec.h); the stream is left after the file.
    void LoadFromStream(TStream& stream) override;
    // Writes the bitmap's own BMP form: 1, 4, 8 and 24 bits as they are, others as 24 bits.
    void SaveToStream(TStream& stream) override;

    void Assign(const TGraphic& source) override;
    bool AssignTo(TGraphic& dest) const override;

    const QImage& Image() const { return m_image; }
    // Replaces the pixels. A pf4bit image is an Indexed8 image of at most 16 colours.
    void SetImage(const QImage& image, TPixelFormat format);
    void SetImage(const QImage& image) { SetImage(image, PixelFormatOf(image)); }

    TPixelFormat GetPixelFormat() const { return m_format; }
    // Converts the pixels (pf4bit and pf8bit take a colour table of their own).
    void SetPixelFormat(TPixelFormat format);
    // New size; the pixels become white.
    void SetSize(int32_t width, int32_t height);
    bool GetMonochrome() const { return m_format == TPixelFormat::pf1bit; }

    // The fixed transparent colour, or else the bottom-left pixel's colour (white for a
    // monochrome bitmap, as the platform answers).
    TColor GetTransparentColor() const;
    void SetTransparentColor(TColor color);
    TTransparentMode GetTransparentMode() const { return m_transparentMode; }
    void SetTransparentMode(TTransparentMode mode) { m_transparentMode = mode; }

    TPalette GetPalette() const override { return m_image.colorTable(); }

    // Drops what a system would hold for drawing; the pixels stay.
    void Dormant() { m_dormant = true; }
    bool IsDormant() const { return m_dormant; }
    // Undoes Dormant (the pixels are about to be drawn).
    void HandleNeeded() { m_dormant = false; }

    TColor GetPixel(int32_t x, int32_t y) const;

protected:
    QImage m_image;
    TPixelFormat m_format = TPixelFormat::pf24bit;
    TTransparentMode m_transparentMode = TTransparentMode::tmAuto;
    TColor m_transparentColor = clNone;
    bool m_dormant = false;
};
