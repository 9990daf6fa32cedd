// Repainting a whole A4 sheet view: the sheet view with one plane per label painting its face
// (background, objects, outline and the label's dotted frame), 12 faces of 50 objects each. One iteration paints the whole window once,
// rulers and desk included (rendered into an image, so the figure is the painting alone).

#include "document/DrawRectShape.h"
#include "document/DrawingContext.h"
#include "editor/EditorLibrary.h"
#include "editor/ui/SheetEditor.h"
#include "paper/PaperType.h"
#include "WidgetBench.h"

#include <QApplication>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// A4, 2 x 6 labels of 86.4 x 42.3 mm, every label its own face of objects.
std::unique_ptr<TSheetObject> Sheet(int objectsPerFace)
{
    auto paper = std::make_unique<TFixedPaperType>();
    paper->Size = TCoordPoint(21000, 29700);
    paper->Margin = TCoordPoint(1860, 2160);
    paper->LabelSize = TCoordPoint(8640, 4230);
    paper->Columns = 2;
    paper->Rows = 6;
    TSheetLayout layout;
    layout.PerLabelDesigns = 1;
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), layout);
    for (const auto& face : sheet->FrontCards()) {
        face->Background->SetColor(0xF0FFFF);
        std::vector<std::unique_ptr<TDrawObject>> objects;
        for (int i = 0; i < objectsPerFace; ++i) {
            auto shape = std::make_unique<TDrawRectShape>();
            const int32_t x = 100 + (i % 10) * 840;
            const int32_t y = 100 + (i / 10) * 820;
            shape->Frame() = TCoordRect(x, y, x + 700, y + 600);
            objects.push_back(std::move(shape));
        }
        face->AddObjects(std::move(objects));
    }
    sheet->Zoom = 100;
    sheet->ViewCenter = {10500, 14850};
    return sheet;
}

void RepaintSheetView(benchmark::State& state)
{
    const std::unique_ptr<TSheetObject> sheet = Sheet(static_cast<int>(state.range(0)));
    QWidget window;
    window.resize(760, 1040);
    auto* view = new TSheetEditor(&window);
    view->OuterPanel()->setGeometry(window.rect());
    view->GetDrawingContext().AddExtension(std::make_unique<TObjFrameContext>(true));
    view->SetSheet(sheet.get());
    TPaintCounter planes;
    for (TDrawingPlane* plane : view->findChildren<TDrawingPlane*>())
        plane->installEventFilter(&planes);
    // Shown once every label has painted.
    window.show();
    while (planes.Paints < sheet->FrontCards().Count())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    planes.Paints = 0;
    QImage target(window.size(), QImage::Format_RGB32);
    for (auto _ : state)
        window.render(&target);
    // Every label painted on every repaint, or the figure measures nothing.
    state.counters["plane paints"] = benchmark::Counter(planes.Paints, benchmark::Counter::kAvgIterations);
    if (!qEnvironmentVariableIsEmpty("RM_BENCH_SHOT"))
        target.save(qEnvironmentVariable("RM_BENCH_SHOT"));
}
BENCHMARK(RepaintSheetView)->Arg(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, InstallEditorLibrary);
}
