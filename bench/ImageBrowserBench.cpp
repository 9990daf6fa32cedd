// The image browser's list over a folder of 1,000 photographs of 4,000 x 3,000 (hard links to
// ten files): the time to the first filled item (listing included), the longest single step,
// and all items filled, in the large view with and without smoothing.

#include "images/ImageFileList.h"
#include "images/ImagesLibrary.h"
#include "platform/image/JpegCodec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

QImage Photo(int seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 7 + seed * 20) & 0xFF, (y / 5) & 0xFF, ((x * y) >> 12) & 0xFF);
    }
    return image;
}

QString Folder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        for (int i = 0; i < 10; ++i) {
            const std::vector<uint8_t> jpeg = EncodeJpeg(Photo(i), 90);
            QFile file(dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'))));
            file.open(QIODevice::WriteOnly);
            file.write(reinterpret_cast<const char*>(jpeg.data()), qint64(jpeg.size()));
        }
        for (int i = 10; i < 1000; ++i) {
            const QString source = dir.filePath(QStringLiteral("photo%1.jpg").arg(i % 10, 4, 10, QLatin1Char('0')));
            const QString target = dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
            if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
                return false;
        }
        return true;
    }();
    if (!made)
        std::abort();
    return dir.path();
}

void FillFolder(benchmark::State& state)
{
    SetImageViewMode(TImageViewMode::Large);
    SetImageSmoothMode(state.range(0) != 0);
    const int height = ImageItemHeight(TImageViewMode::Large, 14);
    const QString folder = Folder();
    double first = 0, longest = 0, all = 0;
    for (auto _ : state) {
        QElapsedTimer total;
        total.start();
        TImageFileList list(ListImageFiles(folder));
        longest = 0;
        for (bool firstStep = true;; firstStep = false) {
            QElapsedTimer step;
            step.start();
            if (!list.FillNext(height))
                break;
            const double ms = double(step.nsecsElapsed()) / 1e6;
            longest = std::max(longest, ms);
            if (firstStep)
                first = double(total.nsecsElapsed()) / 1e6;
        }
        all = double(total.nsecsElapsed()) / 1e6;
        if (list.FilledCount() != 1000)
            state.SkipWithError("not every item was filled");
    }
    state.counters["first_item_ms"] = first;
    state.counters["longest_step_ms"] = longest;
    state.counters["all_items_s"] = all / 1000;
}
BENCHMARK(FillFolder)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    InstallImagesLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
