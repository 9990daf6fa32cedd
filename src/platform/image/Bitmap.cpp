/*
 * Keeps a bitmap as a QImage together with the pixel format it is saved in, and holds the two in
 * step. Changes of picture, format or size pass through Converted or the BMP reader, so the
 * QImage's storage suits m_format, and end in Changed. The size checks at the top bound what may
 * be allocated, both here and for decoders. The transparent colour is either fixed or worked out
 * from the current pixels on request.
 */
#include "platform/image/Bitmap.h"

#include "platform/Stream.h"
#include "platform/image/BmpCodec.h"

bool BitmapSizeFits(int64_t width, int64_t height)
{
    // For positive sizes the side limits, tested first, keep the product within 64 bits. A picture
    // of 8192 by 8192 is exactly at the pixel limit.
    return width <= MaxBitmapSide && height <= MaxBitmapSide && width * height <= MaxBitmapPixels;
}

EImageTooLarge::EImageTooLarge() : EInvalidGraphic(Sjis("画像が大きすぎます")) {}

void CheckBitmapSize(int64_t width, int64_t height)
{
    if (width < 1 || height < 1)
        throw EInvalidGraphic(Sjis("画像のサイズが不正です"));
    if (!BitmapSizeFits(width, height))
        throw EImageTooLarge();
}

bool CompressedDataJustifies(uint64_t pixels, uint64_t dataBytes)
{
    constexpr uint64_t MaxPixelsPerCompressedByte = 8192;
    // Only pixels beyond the unquestioned ones need data, rounded up to whole bytes: 8193 pixels
    // more need 2 bytes. The first test also keeps the unsigned subtraction from wrapping.
    return pixels <= UnquestionedPixels ||
           (pixels - UnquestionedPixels + MaxPixelsPerCompressedByte - 1) / MaxPixelsPerCompressedByte <= dataBytes;
}

QImage::Format ImageFormatFor(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::pf1bit: return QImage::Format_Mono;
    case TPixelFormat::pf4bit:
    case TPixelFormat::pf8bit: return QImage::Format_Indexed8;
    case TPixelFormat::pf24bit: return QImage::Format_RGB888;
    // The 15-, 16- and 32-bit formats, pfDevice and pfCustom share this storage, so the QImage
    // alone cannot tell them apart and m_format has to be kept beside it.
    default: return QImage::Format_RGB32;
    }
}

TPixelFormat PixelFormatOf(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return TPixelFormat::pf1bit;
    case QImage::Format_Indexed8: return image.colorCount() <= 16 ? TPixelFormat::pf4bit : TPixelFormat::pf8bit;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888: return TPixelFormat::pf24bit;
    case QImage::Format_RGB555: return TPixelFormat::pf15bit;
    case QImage::Format_RGB16: return TPixelFormat::pf16bit;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied: return TPixelFormat::pf32bit;
    default: return TPixelFormat::pfCustom;
    }
}

namespace {

// A fixed 16-colour table (the platform's standard colours) for 4-bit conversions.
QVector<QRgb> StandardColors16()
{
    static const QRgb table[16] = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
        qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return QVector<QRgb>(std::begin(table), std::end(table));
}

QImage Converted(const QImage& image, TPixelFormat format)
{
    if (image.isNull())
        return image;
    switch (format) {
    case TPixelFormat::pf1bit:
        return image.format() == QImage::Format_Mono
                   ? image
                   : image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    case TPixelFormat::pf4bit:
        if (image.format() == QImage::Format_Indexed8 && image.colorCount() <= 16)
            return image;
        // Each pixel takes the nearest of the sixteen fixed colours, without dithering; a picture
        // already within 16 colours keeps its own table above.
        return image.convertToFormat(QImage::Format_Indexed8, StandardColors16(), Qt::ThresholdDither);
    case TPixelFormat::pf8bit:
        return image.format() == QImage::Format_Indexed8 ? image
                                                         : image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    default:
        return image.format() == ImageFormatFor(format) ? image : image.convertToFormat(ImageFormatFor(format));
    }
}

} // namespace

// m_format has to be set before SetSize, which converts the new picture to it.
TBitmap::TBitmap(int32_t width, int32_t height, TPixelFormat format) : m_format(format)
{
    SetSize(width, height);
}

void TBitmap::SetImage(const QImage& image, TPixelFormat format)
{
    m_format = format;
    m_image = Converted(image, format);
    m_dormant = false;
    Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == m_format)
        return;
    m_format = format;
    m_image = Converted(m_image, format);
    Changed();
}

void TBitmap::SetSize(int32_t width, int32_t height)
{
    // A size of zero or less empties the bitmap instead of raising an error.
    if (width <= 0 || height <= 0) {
        m_image = QImage();
    } else {
        CheckBitmapSize(width, height);
        // Painted white in 32 bits and then converted, so that the indexed formats get a colour
        // table along with matching indices.
        QImage image(width, height, QImage::Format_RGB32);
        if (image.isNull())
            throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
        image.fill(Qt::white);
        m_image = Converted(image, m_format);
    }
    Changed();
}

void TBitmap::LoadFromStream(TStream& stream)
{
    // Decoding into a local first means that an exception leaves the old picture and format in
    // place.
    TDecodedBitmap decoded = ReadBmp(stream);
    m_image = std::move(decoded.Image);
    m_format = decoded.Format;
    m_dormant = false;
    Changed();
}

void TBitmap::SaveToStream(TStream& stream)
{
    WriteBmp(stream, m_image, m_format);
}

void TBitmap::Assign(const TGraphic& source)
{
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(&source)) {
        // QImage shares its pixels until one side writes, so no picture data is copied here.
        m_image = bitmap->m_image;
        m_format = bitmap->m_format;
        m_transparentMode = bitmap->m_transparentMode;
        m_transparentColor = bitmap->m_transparentColor;
        m_transparent = bitmap->m_transparent;
        m_dormant = false;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

bool TBitmap::AssignTo(TGraphic& dest) const
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(&dest)) {
        // Both sides are TBitmap here, so Assign takes its first branch and does not come back to
        // AssignTo.
        bitmap->Assign(*this);
        return true;
    }
    return false;
}

TColor TBitmap::GetTransparentColor() const
{
    if (m_transparentMode == TTransparentMode::tmFixed)
        return m_transparentColor;
    if (m_image.isNull())
        return clDefault;
    if (GetMonochrome())
        return clWhite;
    return GetPixel(0, m_image.height() - 1);
}

void TBitmap::SetTransparentColor(TColor color)
{
    m_transparentColor = color;
    // clDefault is not stored as a fixed key but switches back to the colour worked out from the
    // picture.
    m_transparentMode = color == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
}

TColor TBitmap::GetPixel(int32_t x, int32_t y) const
{
    if (!m_image.valid(x, y))
        return clNone;
    const QRgb c = m_image.pixel(x, y);
    return RGBColor(qRed(c), qGreen(c), qBlue(c));
}

