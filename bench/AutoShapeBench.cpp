// Drawing one registered shape of 40 x 40 mm on a screen page at 96 dpi and on a printed page
// at 600 dpi: the picture is recoloured at every drawing, and a gradient goes through bitmaps of
// the picture's size. The picture is a star of 200 x 200 pixels made by the EMF writer.

#include "document/DocumentLibrary.h"
#include "document/DrawingContext.h"
#include "document/autoshape/DrawAutoShape.h"
#include "foundation/GraphicsContext.h"
#include "platform/metafile/EmfWriter.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::shared_ptr<I_Illust> Star()
{
    TEmfPaintDevice device(200, 200);
    {
        QPainter painter(&device);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::blue);
        painter.drawPolygon(QPolygon({QPoint(100, 0), QPoint(130, 70), QPoint(200, 80), QPoint(140, 130),
                                      QPoint(160, 200), QPoint(100, 160), QPoint(40, 200), QPoint(60, 130),
                                      QPoint(0, 80), QPoint(70, 70)}));
    }
    const TByteBuffer bytes = device.Bytes();
    auto picture = NewIllust();
    TMemoryStream s(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    picture->LoadFromStream(s);
    return picture;
}

void DrawRegisteredShape(benchmark::State& state)
{
    const bool gradient = state.range(0) != 0;
    const int dpi = static_cast<int>(state.range(1));
    auto shape = CreateDrawObjectOf<TDrawAutoShape>();
    shape->Frame() = TCoordRect(500, 500, 4500, 4500);
    shape->Illust().SetIllust(Star());
    if (gradient) {
        shape->Fill().FillMode = TFillMode::Gradient;
        shape->Fill().Color = clRed;
        shape->Fill().Color2 = clYellow;
    }
    const int side = 50 * dpi * 100 / 2540;
    QImage page(side, side, QImage::Format_RGB32);
    TDrawingContext context;
    for (auto _ : state) {
        page.fill(Qt::white);
        TCanvas canvas(&page);
        TCanvasWrapper wrapper(canvas, {0, 0}, FloatPoint(static_cast<float>(dpi), static_cast<float>(dpi)));
        shape->PrintOn(wrapper, FloatPoint(0, 0), context);
        benchmark::DoNotOptimize(page.constBits());
    }
}

} // namespace

BENCHMARK(DrawRegisteredShape)
    ->ArgNames({"gradient", "dpi"})
    ->Args({0, 96})
    ->Args({1, 96})
    ->Args({0, 600})
    ->Args({1, 600})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallDocumentLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
