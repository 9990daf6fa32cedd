// Repainting a whole A4 sheet view: a drawing editor whose page is the paper, with one plane
// per label painting its face (background, objects, outline and the label's dotted frame) as
// the sheet view does, 12 faces of 50 objects each. One iteration paints the whole window once,
// rulers and desk included (rendered into an image, so the figure is the painting alone).

#include "document/DrawRectShape.h"
#include "editor/EditorLibrary.h"
#include "editor/ui/DrawingEditor.h"
#include "paper/PaperType.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <QApplication>
#include <QStyleFactory>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// One label of the sheet: its face drawn into the plane's own coordinate system.
class TBenchPlane : public TDrawingPlane {
public:
    TBenchPlane(QWidget* parent, TCardObject* card, TDrawingContext& context)
        : TDrawingPlane(parent), m_card(card), m_context(context)
    {
    }

    TPoint Offset;

protected:
    void Paint(TCanvas& canvas, const TRect& update) override
    {
        const TRect client{0, 0, width(), height()};
        canvas.Pen.Style = psClear;
        canvas.Brush = {0xFFF3F0, bsSolid};
        canvas.FillRect(client);
        m_card->PaintBackground(CoordSystem(), canvas, client, Offset, true, &update, 0xFFF3F0);
        m_card->PaintObjects(CoordSystem(), canvas, client, Offset, true, nullptr, m_context);
        m_card->DrawOutline(CoordSystem(), canvas, client, Offset, true, &update);
        canvas.Brush.Style = bsClear;
        canvas.Pen = {clSilver, 1, psDot, pmCopy};
        canvas.Rectangle(client);
    }

private:
    TCardObject* m_card;
    TDrawingContext& m_context;
};

class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// The paper as the page, its virtual extent the paper itself.
class TBenchSheetView : public TDrawingEditor {
public:
    TBenchSheetView(QWidget* owner, TSheetObject& sheet)
        : TDrawingEditor(owner, {sheet.GetPaperType()->Size.X.Value, sheet.GetPaperType()->Size.Y.Value}),
          m_sheet(sheet)
    {
        m_context.AddExtension(std::make_unique<TObjFrameContext>(true));
        for (int i = sheet.FrontCards().Count() - 1; i >= 0; --i)
            m_planes.insert(m_planes.begin(), new TBenchPlane(this, sheet.FrontCards().GetItem(i), m_context));
    }

    void FrameResize() override
    {
        TDrawingEditor::FrameResize();
        const long double fx = static_cast<long double>(width()) / VirtualExtent().X;
        const long double fy = static_cast<long double>(height()) / VirtualExtent().Y;
        const auto px = [](long double v) { return ClampToInt32(Round(v)); };
        for (size_t i = 0; i < m_planes.size(); ++i) {
            TLabelGeometry g;
            m_sheet.GetCardObjectGeometry(*m_sheet.FrontCards().GetItem(static_cast<int>(i)), g);
            TBenchPlane* plane = m_planes[i];
            plane->setGeometry(px((g.X + g.InsetLeft) * fx), px((g.Y + g.InsetTop) * fy),
                               px((g.Width - g.InsetLeft - g.InsetRight) * fx),
                               px((g.Height - g.InsetTop - g.InsetBottom) * fy));
            plane->Offset = {-px(g.InsetLeft * fx), -px(g.InsetTop * fy)};
            plane->CoordSystem() = {g.Width, g.Height, px(g.Width * fx), px(g.Height * fy), 0, 0};
        }
    }

    void Changed() override {}
    TPoint GetPageSize() const override { return VirtualExtent(); }
    TPoint GetPageOrigin() const override { return {}; }
    TPoint GetStoredViewCenter() const override { return m_sheet.ViewCenter; }
    void StoreViewCenter(const TPoint& centre) override { m_sheet.ViewCenter = centre; }
    int32_t GetStoredZoom(int32_t) const override { return m_sheet.Zoom; }
    void StoreZoom(int32_t zoom) override { m_sheet.Zoom = zoom; }

protected:
    void Paint(TCanvas& canvas, const TRect& update) override
    {
        canvas.Brush = {0xE0E0E0, bsSolid};
        canvas.FillRect(update);
    }

private:
    TSheetObject& m_sheet;
    TDrawingContext m_context;
    std::vector<TBenchPlane*> m_planes;
};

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
    auto* view = new TBenchSheetView(&window, *sheet);
    view->OuterPanel()->setGeometry(window.rect());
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    InstallEditorLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
