// Ruled tables: drawing a table of 100 x 50 mm with 10 x 10 ruled, filled cells on a screen
// page at 96 dpi and on a printed page at 600 dpi, square and with rounded corners; and
// reading and writing the record of a table of 30 x 30 cells.

#include "document/DocumentLibrary.h"
#include "document/DrawingContext.h"
#include "document/frameline/DrawFrameLine.h"
#include "foundation/GraphicsContext.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

std::unique_ptr<TDrawFrameLine> Table(int32_t cells, int32_t radius)
{
    auto table = CreateDrawObjectOf<TDrawFrameLine>();
    table->Frame() = TCoordRect(500, 500, 10500, 5500);
    table->FrameLine().OuterWidth.Value = 50;
    table->FrameLine().Radius.Value = radius;
    // The size repeats the frame's, in hundredths of a millimetre: 10500 - 500 = 10000 across and
    // 5500 - 500 = 5000 down.
    table->FrameLine().Divide(cells, cells, 10000, 5000,
                              TFrameCells::MakeCell(30, psSolid, clBlack, 30, psSolid, clBlack, clYellow));
    return table;
}

void DrawTable(benchmark::State& state)
{
    const int32_t radius = static_cast<int32_t>(state.range(0));
    const int dpi = static_cast<int>(state.range(1));
    const auto table = Table(10, radius);
    // A page of 110 x 60 mm holds the whole table, which ends at 105 x 55 mm. Multiplying before
    // the integer division loses less than a pixel: 110 * 96 * 100 / 2540 gives 415 pixels across
    // at 96 dpi, and 2598 at 600 dpi.
    QImage page(110 * dpi * 100 / 2540, 60 * dpi * 100 / 2540, QImage::Format_RGB32);
    TDrawingContext context;
    for (auto _ : state) {
        // Gives every pass the same white ground; the clearing is part of the measured time.
        page.fill(Qt::white);
        TCanvas canvas(&page);
        TCanvasWrapper wrapper(canvas, {0, 0}, FloatPoint(static_cast<float>(dpi), static_cast<float>(dpi)));
        table->PrintOn(wrapper, FloatPoint(0, 0), context);
        benchmark::DoNotOptimize(page.constBits());
    }
}

void TableRecord(benchmark::State& state)
{
    const auto table = Table(30, 0);
    TRecordSharedList shared;
    TMemoryStream written;
    // This copy is written ahead of the loop for its size, which the byte rate below uses.
    table->SaveToStream(written, shared);
    for (auto _ : state) {
        TMemoryStream out;
        table->SaveToStream(out, shared);
        TMemoryStream in(out.Bytes());
        benchmark::DoNotOptimize(ReadDrawObject(in, shared));
    }
    // Counts the record's bytes once per pass, though a pass both writes and reads them.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written.Bytes().size()));
}

} // namespace

BENCHMARK(DrawTable)
    ->ArgNames({"radius", "dpi"})
    ->Args({0, 96})
    ->Args({300, 96})
    ->Args({0, 600})
    ->Args({300, 600})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(TableRecord)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Has to be set before the QGuiApplication is made, which chooses its platform then; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallDocumentLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
