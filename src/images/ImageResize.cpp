/*
 * Draws an image onto white at another pixel size and shrinks pictures that reach a size limit.
 * AutoResizeImage works out the new size, RenderIllust draws it through DrawIllustOnWhite, and
 * BitmapToJpegIllust compresses the outcome into a new image.
 */
#include "images/ImageResize.h"

#include "foundation/CanvasHelpers.h"
#include "images/JpegConversion.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

QImage DrawIllustOnWhite(I_Illust& image, int32_t width, int32_t height, const TRect& dest)
{
    CheckBitmapSize(width, height);
    QImage pixels(width, height, QImage::Format_RGB32);
    if (pixels.isNull())
        throw EInvalidGraphic(Sjis("画像のメモリを確保できません"));
    // A new QImage holds undefined pixels, so whatever the image leaves uncovered is white only
    // because of this fill.
    pixels.fill(Qt::white);
    {
        TCanvas canvas(&pixels);
        image.Draw(canvas, dest, nullptr, 0, TRect{0, 0, width, height});
    }
    return pixels;
}

std::unique_ptr<TBitmap> RenderIllust(I_Illust& image, int32_t width, int32_t height, bool smooth)
{
    CheckBitmapSize(width, height);
    auto result = std::make_unique<TBitmap>();
    // The products are taken in 64 bits so that a large side cannot overflow before it is checked.
    // A 300 x 200 target is drawn at 1200 x 800 first.
    if (smooth && BitmapSizeFits(int64_t(width) * 4, int64_t(height) * 4)) {
        TBitmap large;
        large.SetImage(DrawIllustOnWhite(image, width * 4, height * 4, {0, 0, width * 4, height * 4}),
                       TPixelFormat::pf24bit);
        result->SetSize(width, height);
        SmoothStretchBitmap(*result, large);
    } else {
        result->SetImage(DrawIllustOnWhite(image, width, height, {0, 0, width, height}), TPixelFormat::pf24bit);
    }
    result->SetPixelFormat(TPixelFormat::pf24bit);
    return result;
}

std::shared_ptr<I_Illust> AutoResizeImage(const std::shared_ptr<I_Illust>& image, int32_t sizeIndex)
{
    if (!image || sizeIndex < 0 || sizeIndex > 2)
        return image;
    const int32_t limit = AutoResizeLimits[sizeIndex];
    const int32_t width = image->GetWidth();
    const int32_t height = image->GetHeight();
    // A side exactly at the limit does not return here: 1200 x 800 at index 0 is redrawn at the
    // same size and compressed again.
    if (width < limit && height < limit)
        return image;
    int32_t newWidth = limit;
    int32_t newHeight = limit;
    // For 1600 x 1200 at index 1, 1200 / 1600 * 700 = 525 gives 700 x 525. A square takes the else
    // branch and gets the limit on both sides.
    if (width > height)
        newHeight = ClampToInt32(Round(static_cast<long double>(height) / width * limit));
    else
        newWidth = ClampToInt32(Round(static_cast<long double>(width) / height * limit));
    const std::unique_ptr<TBitmap> resized = RenderIllust(*image, newWidth, newHeight, false);
    return BitmapToJpegIllust(*resized);
}
