/*
 * Reads picture files for thumbnails and draws them at a wanted size. LoadScaledPicture chooses by
 * the first four bytes: a JPEG is decoded into Reduced, another kind is loaded into Illust.
 * MakeThumbnail fits the picture's own size into the square, and RenderScaledPicture draws from
 * whichever of the two is filled. The side and smoothing given at loading decide how much detail a
 * JPEG has left for drawing, so both steps should get the same values.
 */
#include "images/ScaledPicture.h"

#include "document/illust/HyperGraphic.h"
#include "foundation/CanvasHelpers.h"
#include "images/ImageResize.h"
#include "platform/Canvas.h"
#include "platform/RegularFile.h"
#include "platform/image/Bitmap.h"
#include "platform/image/JpegCodec.h"

#include <QFile>
#include <algorithm>

namespace {

// The largest of 8, 4, 2 that still leaves both sides at least as large as wanted.
int ReductionFor(int32_t width, int32_t height, int32_t wantedWidth, int32_t wantedHeight)
{
    // Sizes round up, so 1001 / 8 counts as 126. For 1600 x 1200 wanted at 280 x 210, 8 leaves 200
    // x 150, which is too small, and 4 leaves 400 x 300, so 4 is the answer.
    for (int denominator : {8, 4, 2}) {
        const int32_t w = (width + denominator - 1) / denominator;
        const int32_t h = (height + denominator - 1) / denominator;
        if (w >= wantedWidth && h >= wantedHeight)
            return denominator;
    }
    return 1;
}

void LoadJpeg(const QByteArray& bytes, int32_t side, bool smooth, TScaledPicture& picture)
{
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    int width = 0;
    int height = 0;
    // Returning here leaves the width at 0, which the caller turns into an empty result.
    if (!ReadJpegSize(data, size_t(bytes.size()), width, height) || width <= 0 || height <= 0)
        return;
    int32_t fittedWidth = 0;
    int32_t fittedHeight = 0;
    // Smooth drawing goes through a canvas four times as large, so the decoder has to keep enough
    // pixels for that: side 70 is fitted into 280.
    FitToSquare(fittedWidth, fittedHeight, side * (smooth ? 4 : 1), width, height);
    TDecodedBitmap decoded =
        DecodeJpeg(data, size_t(bytes.size()), ReductionFor(width, height, fittedWidth, fittedHeight));
    picture.Reduced = std::move(decoded.Image);
    picture.FormatCode = ImageFormatJPEG;
    // The size from the file's header is kept, not that of Reduced, because fitting and the choice
    // to smooth go by the picture's own size.
    picture.Width = width;
    picture.Height = height;
}

void LoadWhole(const QByteArray& bytes, TScaledPicture& picture)
{
    TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    std::shared_ptr<I_Illust> illust = NewIllust();
    illust->LoadFromStream(stream);
    if (illust->GetWidth() <= 0 || illust->GetHeight() <= 0)
        return;
    picture.FormatCode = illust->GetFormatCode();
    picture.Width = illust->GetWidth();
    picture.Height = illust->GetHeight();
    picture.Illust = std::move(illust);
}

QImage DrawOnWhite(const TScaledPicture& picture, int32_t width, int32_t height)
{
    if (picture.Illust)
        return DrawIllustOnWhite(*picture.Illust, width, height, {0, 0, width, height});
    CheckBitmapSize(width, height);
    QImage pixels(width, height, QImage::Format_RGB32);
    pixels.fill(Qt::white);
    TCanvas canvas(&pixels);
    canvas.StretchDraw({0, 0, width, height}, picture.Reduced);
    return pixels;
}

} // namespace

TScaledPicture LoadScaledPicture(const QString& path, int32_t side, bool smooth)
{
    TScaledPicture picture;
    int errorCode = 0;
    const std::unique_ptr<QFile> file = OpenRegularQFile(path, errorCode);
    if (!file)
        return picture;
    const QByteArray bytes = file->readAll();
    // The format is told from four bytes, so a shorter file has no head to look at.
    if (bytes.size() < 4)
        return picture;
    const TImageHead head = {uint8_t(bytes[0]), uint8_t(bytes[1]), uint8_t(bytes[2]), uint8_t(bytes[3])};
    try {
        if (ImageFormatOfHead(head) == ImageFormatJPEG)
            LoadJpeg(bytes, std::max<int32_t>(side, 1), smooth, picture);
        else
            LoadWhole(bytes, picture);
    } catch (const std::exception&) {
        // A file that does not read is listed without picture.
        return TScaledPicture{};
    }
    // A fresh value also clears a format code or size that was set before the picture turned out
    // to be missing.
    return picture.HasPicture() ? picture : TScaledPicture{};
}

QImage RenderScaledPicture(const TScaledPicture& picture, int32_t width, int32_t height, bool smooth)
{
    // Smoothing pays only when at least one side shrinks. A target too large to be held at four
    // times its size is drawn directly instead.
    const bool reduce = smooth && (picture.Width > width || picture.Height > height) && width >= 1 &&
                        height >= 1 && BitmapSizeFits(int64_t(width) * 4, int64_t(height) * 4);
    if (!reduce)
        return DrawOnWhite(picture, width, height);
    TBitmap large;
    large.SetImage(DrawOnWhite(picture, width * 4, height * 4), TPixelFormat::pf24bit);
    TBitmap result(width, height, TPixelFormat::pf24bit);
    SmoothStretchBitmap(result, large);
    // Converted so that both paths answer the same pixel format as DrawOnWhite.
    return result.Image().convertToFormat(QImage::Format_RGB32);
}

QImage MakeThumbnail(const TScaledPicture& picture, int32_t side, bool smooth)
{
    if (!picture.HasPicture() || side <= 0)
        return {};
    int32_t width = 0;
    int32_t height = 0;
    FitToSquare(width, height, side, picture.Width, picture.Height);
    // A thin picture still shows as a line.
    width = std::max(width, 1);
    height = std::max(height, 1);
    try {
        // A drawing error ends as a null image, the same answer as for no picture, so one bad file
        // does not stop a list being filled.
        return RenderScaledPicture(picture, width, height, smooth);
    } catch (const std::exception&) {
        return {};
    }
}
