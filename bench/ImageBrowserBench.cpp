// The image browser's list over a folder of 1,000 photographs of 4,000 x 3,000 (hard links to
// ten files): the time to the first filled item (listing included), the longest single step,
// and all items filled, in the large view with and without smoothing.

#include "PhotoFolder.h"

#include "images/ImageFileList.h"
#include "images/ImagesLibrary.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

void FillFolder(benchmark::State& state)
{
    SetImageViewMode(TImageViewMode::Large);
    SetImageSmoothMode(state.range(0) != 0);
    const int height = ImageItemHeight(TImageViewMode::Large, 14);
    const QString folder = bench_photos::PhotoFolder();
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
