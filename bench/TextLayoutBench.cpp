// Laying out and drawing one 20-character line with the installed fonts, straight and on an
// arc; one long line of an address list pasted into one text object, whose time per
// character stays the same at any length; and many short lines sized to fill their frame.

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

// Addresses of mixed kanji, kana, digits and Latin letters, one after the other on one line at
// 10 pt, as many characters as asked.
TCharDrawing LongLine(size_t characters)
{
    static const char* const addresses[] = {"東京都千代田区丸の内１－２－３ ", "Osaka-shi Kita-ku 4-5-6, ",
                                            "名古屋市中区栄三丁目１５番３３号、", "Sapporo 060-0001. "};
    QString text;
    for (size_t k = 0; static_cast<size_t>(text.size()) < characters; ++k)
        text += QString::fromUtf8(addresses[k % 4]);
    TCharDrawing d;
    d.FontName = Sjis("ＭＳ ゴシック");
    d.CharHeight = -10 * 0.3527763888888889L;
    d.Lines = {QStringToSjis(text.left(static_cast<qsizetype>(characters)))};
    return d;
}

void SetPerCharacter(benchmark::State& state, size_t characters)
{
    state.counters["per_character"] = benchmark::Counter(
        static_cast<double>(characters), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A 60 x 10 mm text object at 600 dpi.
void LayoutLongLine(benchmark::State& state)
{
    const auto characters = static_cast<size_t>(state.range(0));
    const TCharDrawing line = LongLine(characters);
    const TRect box = Rect(0, 0, 1417, 236);
    TNullDevice device;
    for (auto _ : state) {
        TCharDrawing d = line;
        d.Draw(TFloatPoint{600, 600}, ScreenCharMeasurer(), device, box, box);
    }
    SetPerCharacter(state, characters);
}
BENCHMARK(LayoutLongLine)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The same object drawn on a screen page at 96 dpi: the characters beyond the frame are clipped.
void DrawLongLine(benchmark::State& state)
{
    const auto characters = static_cast<size_t>(state.range(0));
    const TCharDrawing line = LongLine(characters);
    QImage image(400, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    const TRect box = Rect(0, 0, 227, 38);
    for (auto _ : state) {
        TCharDrawing d = line;
        d.Draw(TFloatPoint{96, 96}, painter, box, box);
    }
    SetPerCharacter(state, characters);
}
BENCHMARK(DrawLongLine)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

// Lines of one character each sized to fill a 60 x 100 mm frame (fit-to-frame auto size, at
// 600 dpi): the time per line stays the same at any count.
void AutoSizeLines(benchmark::State& state)
{
    const auto lines = static_cast<size_t>(state.range(0));
    TCharDrawing text;
    text.FontName = Sjis("ＭＳ ゴシック");
    text.CharHeight = -4;
    text.FixedFrame = true;
    text.FixedFrameAutoSize = true;
    text.Lines.assign(lines, Sjis("あ"));
    const TRect box = Rect(0, 0, 1417, 2362);
    TNullDevice device;
    for (auto _ : state) {
        TCharDrawing d = text;
        d.Draw(TFloatPoint{600, 600}, ScreenCharMeasurer(), device, box, box);
    }
    state.counters["per_line"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(AutoSizeLines)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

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
