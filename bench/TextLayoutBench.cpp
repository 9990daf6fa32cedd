// Laying out and drawing one 20-character line with the installed fonts, straight and on an
// arc.

#include "document/text/CharDrawing.h"
#include "document/text/FanShapedCharDrawing.h"
#include "platform/Canvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// Measures only: the drawing target throws the glyphs away.
class TNullDevice : public I_CharDevice {
public:
    void SelectFont(const TCharFont&, TColor) override {}
    int32_t SpaceWidth() override { return 10; }
    void TextOut(int32_t, int32_t, const AnsiString&, const TRect&) override {}
    void TextOutBaselineCentre(int32_t, int32_t, const AnsiString&, const TRect&) override {}
};

const char* const TwentyCharacters = "株式会社ラベル印刷　東京都千代田区１２３";

TCharDrawing Line(bool vertical)
{
    TCharDrawing d;
    d.FontName = Sjis("ＭＳ ゴシック");
    d.CharHeight = -4;
    d.Vertical = vertical;
    d.Lines = {Sjis(TwentyCharacters)};
    return d;
}

// Centred on the top of a 50 mm circle (at 600 dpi), or spread over it.
TFanShapedCharDrawing ArcLine(bool spread)
{
    TFanShapedCharDrawing d;
    d.FontName = Sjis("ＭＳ ゴシック");
    d.CharHeight = -4;
    d.CharShift = spread ? csInterval : csCenter;
    d.Lines = {Sjis(TwentyCharacters)};
    return d;
}

void LayoutLine(benchmark::State& state)
{
    TNullDevice device;
    for (auto _ : state) {
        TCharDrawing d = Line(state.range(0) != 0);
        d.Draw(TFloatPoint{600, 600}, ScreenCharMeasurer(), device, Rect(0, 0, 3000, 3000), Rect(0, 0, 3000, 3000));
    }
}
BENCHMARK(LayoutLine)->Arg(0)->Arg(1);

void DrawLine(benchmark::State& state)
{
    QImage image(1200, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    for (auto _ : state) {
        TCharDrawing d = Line(state.range(0) != 0);
        d.Draw(TFloatPoint{300, 300}, painter, Rect(0, 0, 1200, 1200), Rect(0, 0, 1200, 1200));
    }
}
BENCHMARK(DrawLine)->Arg(0)->Arg(1);

void LayoutArcLine(benchmark::State& state)
{
    TNullDevice device;
    const TRect box = Rect(0, 0, 1181, 1181);
    for (auto _ : state) {
        const TFanShapedCharDrawing d = ArcLine(state.range(0) != 0);
        d.Draw(TFloatPoint{600, 600}, ScreenCharMeasurer(), device, box, box);
    }
}
BENCHMARK(LayoutArcLine)->Arg(0)->Arg(1);

void DrawArcLine(benchmark::State& state)
{
    QImage image(1200, 1200, QImage::Format_RGB32);
    QPainter painter(&image);
    const TRect box = Rect(0, 0, 1181, 1181);
    for (auto _ : state) {
        const TFanShapedCharDrawing d = ArcLine(state.range(0) != 0);
        TCanvas canvas(&painter);
        d.Draw(TFloatPoint{600, 600}, canvas, box, box);
    }
}
BENCHMARK(DrawArcLine)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
