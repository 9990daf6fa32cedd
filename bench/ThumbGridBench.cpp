// The thumbnail grid over a folder of 1,000 photographs of 4,000 x 3,000 (hard links to ten
// files) in a selector of 300 x 450 at zoom 2: SetFolder and the paint of the first screen
// (its thumbnails made), then each scroll by one row and its paint, the new row's thumbnails
// made.

#include "PhotoFolder.h"

#include "images/ui/ImageGridSelector.h"
#include "images/ui/ImagesUiLibrary.h"
#include "images/ui/ThumbDrawGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

double Milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void FirstScreenAndScrolling(benchmark::State& state)
{
    const QString folder = bench_photos::PhotoFolder();
    constexpr int Scrolls = 20;
    double first = 0, longestRow = 0, meanRow = 0;
    for (auto _ : state) {
        TThumbGridSpec spec;
        spec.Kind = TThumbGridKind::Images;
        spec.Name = QStringLiteral("Bench");
        TImageGridSelector selector(spec, {});
        selector.resize(300, 450);
        selector.show();
        QApplication::processEvents();
        TThumbDrawGrid& grid = *selector.Grid();
        QElapsedTimer timer;
        timer.start();
        selector.SetFolder(folder);
        grid.viewport()->repaint();
        first = Milliseconds(timer);
        longestRow = 0;
        double rows = 0;
        for (int i = 1; i <= Scrolls; ++i) {
            timer.restart();
            grid.SetTopRow(i);
            grid.viewport()->repaint();
            const double ms = Milliseconds(timer);
            longestRow = std::max(longestRow, ms);
            rows += ms;
        }
        meanRow = rows / Scrolls;
        if (selector.List().Count() != 1000 || grid.TopRow() != Scrolls)
            state.SkipWithError("the grid did not list or scroll the folder");
    }
    state.counters["first_screen_ms"] = first;
    state.counters["longest_row_ms"] = longestRow;
    state.counters["mean_row_ms"] = meanRow;
}
BENCHMARK(FirstScreenAndScrolling)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallImagesUiLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
