// Pictures at the size limit and beyond it, in every format a design reads, as a picture
// placed in a design or named by a merge field reads them: the same limit, and the same
// message beyond it.

#include "document/illust/Illust.h"
#include "platform/image/Bitmap.h"
#include "platform/image/ImageFixtures.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace fixtures;

namespace {

constexpr int Side = MaxBitmapSide;
// The squarest picture of exactly MaxBitmapPixels.
constexpr int Square = 8192;
static_assert(int64_t(Square) * Square == MaxBitmapPixels);

enum class TKind { Bmp, Tiff, Jpeg, IcoWithPng, Png };

const char* NameOf(TKind kind)
{
    switch (kind) {
    case TKind::Bmp: return "BMP";
    case TKind::Tiff: return "TIFF";
    case TKind::Jpeg: return "JPEG";
    case TKind::IcoWithPng: return "ICO holding a PNG";
    case TKind::Png: return "PNG";
    }
    return "?";
}

QImage Blank(int w, int h)
{
    QImage image(w, h, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(1);
    return image;
}

Bytes PngOf(int w, int h)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Blank(w, h).save(&buffer, "PNG");
    return Bytes(png.begin(), png.end());
}

// A white picture of w x h in the kind's own file form. JPEG cannot be wider than 65500: the
// rows beyond that claim their size in a small picture's frame header.
Bytes FileOf(TKind kind, int w, int h)
{
    switch (kind) {
    case TKind::Bmp:
        return Bmp(Blank(w, h), TPixelFormat::pf1bit);
    case TKind::Tiff:
        return BilevelTiff(uint32_t(w), uint32_t(h), COMPRESSION_CCITTFAX4);
    case TKind::Jpeg:
        if (int64_t(w) * h <= MaxBitmapPixels)
            return Jpeg(Blank(w, h).convertToFormat(QImage::Format_Grayscale8));
        return WithJpegSize(Jpeg(Blank(16, 16).convertToFormat(QImage::Format_Grayscale8)), uint16_t(w), uint16_t(h));
    case TKind::IcoWithPng:
        return IcoOf({{256, 256, 32, PngOf(w, h)}});
    case TKind::Png:
        return PngOf(w, h);
    }
    return {};
}

struct TRow {
    TKind Kind;
    int Width, Height;
    const char* Error; // nullptr: the picture reads at its size
};

const char* const TooLarge = "画像が大きすぎます";

// Every reader asks BitmapSizeFits; a whole picture of exactly the pixel limit is read in BMP
// only, as decoding one as TIFF or JPEG takes seconds.
const TRow Rows[] = {
    {TKind::Bmp, Side, 1, nullptr},
    {TKind::Bmp, Side + 1, 1, TooLarge},
    {TKind::Bmp, 1, Side + 1, TooLarge},
    {TKind::Bmp, Square, Square, nullptr},
    {TKind::Bmp, Square + 1, Square, TooLarge},
    {TKind::Tiff, Side, 1, nullptr},
    {TKind::Tiff, Side + 1, 1, TooLarge},
    {TKind::Tiff, 1, Side + 1, TooLarge},
    {TKind::Tiff, Square, Square + 1, TooLarge},
    {TKind::Jpeg, 65500, 1, nullptr},
    {TKind::Jpeg, Square + 1, Square, TooLarge},
    {TKind::Jpeg, Square, Square + 1, TooLarge},
    {TKind::IcoWithPng, Side, 1, nullptr},
    {TKind::IcoWithPng, Side + 1, 1, TooLarge},
    {TKind::IcoWithPng, 1, Side + 1, TooLarge},
    {TKind::IcoWithPng, Square + 1, Square, TooLarge},
    // A design holds no PNG picture of any size.
    {TKind::Png, 16, 16, "サポートされていない画像形式です"},
    {TKind::Png, Square + 1, Square, "サポートされていない画像形式です"},
};

TEST(PictureSizeLimit, EveryFormatReadsUpToTheLimitAndSaysTheSameBeyondIt)
{
    for (const TRow& row : Rows) {
        const std::string what = std::string(NameOf(row.Kind)) + " " + std::to_string(row.Width) + " x " +
                                 std::to_string(row.Height);
        TMemoryStream file(FileOf(row.Kind, row.Width, row.Height));
        ASSERT_GT(file.GetSize(), 0) << what;
        auto illust = NewIllust();
        if (row.Error) {
            EXPECT_EQ(Utf8MessageOf([&] { illust->LoadFromStream(file); }), row.Error) << what;
            continue;
        }
        illust->LoadFromStream(file);
        EXPECT_EQ(illust->GetWidth(), row.Width) << what;
        EXPECT_EQ(illust->GetHeight(), row.Height) << what;
    }
}

} // namespace
