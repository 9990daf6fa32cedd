// The design file dialog's thumbnail page over a folder of 12 designs of 200 rectangles each:
// listing the folder and drawing the page (every design read and its first face rendered),
// then turning to the large view and back.

#include "app/AppLibrary.h"
#include "app/ui/FileOpenForm.h"
#include "document/SheetObject.h"
#include "document/shape/DrawRectangle.h"
#include "foundation/ui/FolderView.h"
#include "paper/PaperType.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

// Nanoseconds keep the fraction that a count of whole milliseconds would drop: 1,500,000 ns gives
// 1.5.
double Milliseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Puts every rectangle on the sheet's first face. A failed save ends the program, so nothing is
// timed over a folder that lacks a design.
void SaveDesign(const QString& path, int objects)
{
    auto paper = std::make_unique<TFixedPaperType>();
    paper->Size = TCoordPoint(21000, 29700);
    paper->Margin = TCoordPoint(1860, 2160);
    paper->LabelSize = TCoordPoint(8640, 4230);
    paper->Columns = 2;
    paper->Rows = 6;
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), {});
    std::vector<std::unique_ptr<TDrawObject>> shapes;
    for (int i = 0; i < objects; ++i) {
        auto shape = std::make_unique<TDrawRectangle>();
        // Twenty rectangles to a row, all inside the label of 8640 x 4230: the last of 200 has i =
        // 199, so x = 100 + 19 * 420 = 8080 and y = 100 + 9 * 410 = 3790, and it ends at 8430,
        // 4090.
        const int32_t x = 100 + (i % 20) * 420;
        const int32_t y = 100 + (i / 20) * 410;
        shape->Frame() = TCoordRect(x, y, x + 350, y + 300);
        shapes.push_back(std::move(shape));
    }
    sheet->FrontCards().GetItem(0)->AddObjects(std::move(shapes));
    if (!sheet->SaveAs(QStringToSjis(path)))
        std::abort();
}

void ThumbnailPage(benchmark::State& state)
{
    QTemporaryDir folder;
    for (int i = 0; i < 12; ++i)
        SaveDesign(folder.filePath(QStringLiteral("d%1.PMD").arg(i, 2, 10, QLatin1Char('0'))), 200);
    // Each pass overwrites both, so the counters show the last pass, not an average.
    double page = 0, large = 0;
    for (auto _ : state) {
        TFileOpenForm form(TFileOpenMode::Open, {}, nullptr);
        form.show();
        // Handles the events queued by showing the form before the clock starts, so they stay out
        // of the page's time.
        QApplication::processEvents();
        form.FolderTree()->SetRootPath(folder.path());
        QElapsedTimer timer;
        timer.start();
        form.ListDesignFiles();
        // repaint() draws before it returns; update() would only queue the drawing and leave it
        // unmeasured.
        form.repaint();
        page = Milliseconds(timer);
        if (!form.findChild<QWidget*>(QStringLiteral("TreePanel11"))->isVisible())
            state.SkipWithError("the twelfth design shows no thumbnail");
        timer.restart();
        form.ShowPage(TFileOpenForm::TPage::Large);
        form.repaint();
        large = Milliseconds(timer);
        if (form.Files().size() != 12)
            state.SkipWithError("the folder was not listed");
    }
    state.counters["thumbnail_page_ms"] = page;
    state.counters["large_view_ms"] = large;
}
// The time per iteration also covers building and showing the form, which the two counters leave
// out.
BENCHMARK(ThumbnailPage)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallAppLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
