// Moving the selection of the face editor by an arrow key: a face of 200 objects (texts and
// boxes, as designs of many small labels hold them), the given number of them selected. One
// iteration is one press and the paint it asks for, as the window shows it; the figure for
// one selected object is the floor a press of many is measured beside.

#include "document/CardObject.h"
#include "document/SheetObject.h"
#include "document/character/DrawCharacter.h"
#include "document/shape/DrawRectangle.h"
#include "editor/EditorLibrary.h"
#include "editor/ui/CardEditor.h"
#include "paper/PaperType.h"
#include "WidgetBench.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>

namespace {

constexpr int kObjects = 200;

// One 86.4 x 42.4 mm label of 20 x 10 small objects, every other one a text.
std::unique_ptr<TSheetObject> FaceOfManyObjects()
{
    auto paper = std::make_unique<TFixedPaperType>();
    paper->Size = TCoordPoint(8640, 4240);
    paper->LabelSize = TCoordPoint(8640, 4240);
    paper->Columns = 1;
    paper->Rows = 1;
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(std::move(paper), TSheetLayout());
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    std::vector<std::unique_ptr<TDrawObject>> objects;
    for (int i = 0; i < kObjects; ++i) {
        const int32_t x = 200 + (i % 20) * 410;
        const int32_t y = 200 + (i / 20) * 390;
        const TCoordRect frame(x, y, x + 360, y + 330);
        if (i % 2 == 0) {
            auto text = std::make_unique<TDrawCharacter>();
            text->Frame() = frame;
            text->Char().FontName = Sjis("ＭＳ ゴシック");
            text->Char().FontSize = 6;
            text->Text().Lines = {Sjis("品") + std::to_string(i)};
            objects.push_back(std::move(text));
        } else {
            auto box = std::make_unique<TDrawRectangle>();
            box->Frame() = frame;
            objects.push_back(std::move(box));
        }
    }
    face.AddObjects(std::move(objects));
    face.Performer().Clear();
    return sheet;
}

void PressArrowKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void MoveSelectionByArrowKey(benchmark::State& state)
{
    const auto selected = static_cast<int>(state.range(0));
    const std::unique_ptr<TSheetObject> sheet = FaceOfManyObjects();
    TCardObject* face = sheet->FrontCards().GetItem(0);
    QWidget window;
    window.resize(760, 480);
    auto* editor = new TCardEditor(&window);
    editor->OuterPanel()->setGeometry(window.rect());
    editor->SetCard(face);
    window.show();
    TPaintCounter paints;
    editor->installEventFilter(&paints);
    while (paints.Paints == 0)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    for (int i = 0; i < selected; ++i)
        editor->AddSelection(face->Objects[i]);
    QApplication::processEvents();
    editor->setFocus();
    // Right and left in turn: the selection stays where it started.
    int press = 0;
    paints.Paints = 0;
    const TRect first = face->Objects[0]->GetCoordBox();
    for (auto _ : state) {
        PressArrowKey(editor, press++ % 2 == 0 ? Qt::Key_Right : Qt::Key_Left);
        QApplication::processEvents();
    }
    if (press % 2 == 0 && !(face->Objects[0]->GetCoordBox() == first))
        state.SkipWithError("the presses did not move the selection back and forth");
    if (paints.Paints < press)
        state.SkipWithError("a press was not painted");
    state.counters["paints/press"] = static_cast<double>(paints.Paints) / std::max(press, 1);
    editor->SetCard(nullptr);
}
BENCHMARK(MoveSelectionByArrowKey)->ArgName("selected")->Arg(1)->Arg(5)->Arg(kObjects)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, InstallEditorLibrary);
}
