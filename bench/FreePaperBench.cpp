// The free-layout paper editor with a sheet full of labels: one iteration repaints its preview
// surface (sheet, every label's outline, the selected one's handles) and works out the status
// text, whose overlap check compares every pair of labels.

#include "foundation/ui/BasicForm.h"
#include "foundation/ui/ModalDialog.h"
#include "paper/PaperType.h"
#include "paper/ui/FreePaperDlg.h"
#include "paper/ui/PaperUiLibrary.h"
#include "WidgetBench.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A4 with count labels of 6 x 6 mm in rows of 27, none overlapping.
std::unique_ptr<TFreePaperType> FullSheet(int count)
{
    auto paper = std::make_unique<TFreePaperType>();
    paper->Size = TCoordPoint(21000, 29700);
    for (int i = 0; i < count; ++i) {
        auto label = std::make_unique<TLabelType>();
        label->Position = TCoordPoint(100 + (i % 27) * 770, 100 + (i / 27) * 790);
        label->Size = TCoordPoint(600, 600);
        paper->AddLabel(std::move(label));
    }
    return paper;
}

void PaintFreeEditorSurface(benchmark::State& state)
{
    const std::unique_ptr<TFreePaperType> paper = FullSheet(static_cast<int>(state.range(0)));
    bool fits = false;
    SetModalHandler([&](QDialog& dialog) {
        auto& editor = static_cast<TFreePaperDlg&>(dialog);
        editor.resize(900, 760);
        QApplication::processEvents();
        TPaintablePanel* surface = editor.PreviewBox();
        QImage target(surface->size(), QImage::Format_RGB32);
        for (auto _ : state) {
            surface->render(&target);
            fits = editor.StatusText().isEmpty();
            benchmark::DoNotOptimize(fits);
        }
        state.counters["surface px"] = surface->width() * surface->height();
    });
    ExecutePaperEditor<TFreePaperDlg>(*paper, "bench", false);
    SetModalHandler({});
    if (!fits)
        state.SkipWithError("the labels were taken as overlapping or beyond the sheet");
}
BENCHMARK(PaintFreeEditorSurface)->Arg(999)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, InstallPaperUiLibrary);
}
