// Drawing of platform bitmaps through the canvas.

#include "platform/Canvas.h"
#include "platform/image/Bitmap.h"

namespace {

// Works on a converted copy, so the bitmap's own pixels stay as they are; pixels matching the key
// become zero, which is fully transparent.
QImage WithKeyTransparent(const QImage& image, TColor key)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const TColor rgb = ColorToRGB(key);
    // The alpha byte is masked off here and below, so that colours alone are compared.
    const QRgb keyRgb = qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)) & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == keyRgb)
                line[x] = 0;
    }
    return out;
}

} // namespace

void TBitmap::Draw(TCanvas& canvas, const TRect& rect)
{
    if (m_image.isNull())
        return;
    canvas.StretchDraw(rect, m_transparent ? WithKeyTransparent(m_image, GetTransparentColor()) : m_image);
}

