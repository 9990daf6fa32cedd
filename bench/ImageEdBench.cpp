// The image editor's stages on a 4,000 x 3,000 picture: the colour step (halftone with a
// monotone colour), the distance and fade maps of a disc with a fade of 20, and the turned
// result at 30 degrees from a cached adjusted image.

#include "ImageEd/ImageProcessor.h"
#include "ImageEd/PixelPasses.h"

#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int Width = 4000;
constexpr int Height = 3000;

const TBitmap& Photo()
{
    static const std::unique_ptr<TBitmap> photo = [] {
        QImage image(Width, Height, QImage::Format_RGB32);
        for (int y = 0; y < Height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < Width; ++x)
                line[x] = qRgb(x * 255 / Width, y * 255 / Height, (x ^ y) & 0xFF);
        }
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->SetImage(image);
        return bitmap;
    }();
    return *photo;
}

// White inside a disc: the part the trimming keeps.
std::unique_ptr<TBitmap1> Disc()
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(200, 100, Width - 400, Height - 200));
    painter.end();
    return TBitmap1::FromImage(image);
}

void HalftoneAndMonotone(benchmark::State& state)
{
    TImageProcessor processor;
    processor.SetSource(Photo());
    int level = 64;
    for (auto _ : state) {
        processor.SetHalftone(level ^= 1);
        processor.SetMonotoneColor(RGBColor(200, 120, 40));
        benchmark::DoNotOptimize(processor.GetAdjusted());
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
}
BENCHMARK(HalftoneAndMonotone)->Unit(benchmark::kMillisecond);

void LevelsPassAlone(benchmark::State& state)
{
    auto image = TBitmap32::FromImage(Photo().Image());
    for (auto _ : state)
        AdjustLevels(*image, image->Bounds(), *image, 64, 0.75, {0, 0});
    state.SetItemsProcessed(state.iterations() * Width * Height);
}
BENCHMARK(LevelsPassAlone)->Unit(benchmark::kMillisecond);

void DistanceAndFadeMaps(benchmark::State& state)
{
    const std::unique_ptr<TBitmap1> disc = Disc();
    TImageTrimmer trimmer;
    trimmer.SetSize(Width, Height);
    trimmer.SetFadeWidth(20);
    for (auto _ : state) {
        trimmer.SetMask(disc.get()); // drops both maps
        trimmer.BuildFadeMask();
        benchmark::DoNotOptimize(trimmer.FadeMask());
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
}
BENCHMARK(DistanceAndFadeMaps)->Unit(benchmark::kMillisecond);

void ResultTurnedBy30Degrees(benchmark::State& state)
{
    TImageProcessor processor;
    processor.SetSource(Photo());
    processor.SetRotation(-30);
    processor.GetResult(); // the adjusted image and the fade mask are cached from here on
    int degrees = -30;
    for (auto _ : state) {
        // Only the result stage is dropped: the adjusted image and the fade mask stay.
        processor.SetRotation(degrees = -degrees);
        benchmark::DoNotOptimize(processor.GetResult());
    }
    state.SetItemsProcessed(state.iterations() * Width * Height);
}
BENCHMARK(ResultTurnedBy30Degrees)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
