// How long the data grid under the editor takes to show a CSV of 1,000,000 rows: the refresh
// of a design bound to the file (the grid's own dataset opened, the binding's labels rebuilt
// from the copies) and its first paint; then a jump to the last row and its paint. Counters
// give the records the grid's dataset read and moved over, to show it paged.

#include "app/AppLibrary.h"
#include "app/MainControl.h"
#include "mergedata/RMSheetObject.h"
#include "mergefields/DataGridModel.h"
#include "mergefields/MergeBindingChange.h"
#include "mergefields/MergeFieldsLibrary.h"
#include "mergefields/ui/DataGridManager.h"
#include "mergefields/ui/DataGridView.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 1000000;

// The window services answered by nothing.
class TBenchMainControl : public TMainControl {
public:
    void EnterCardEditorState() override {}
    void EnterSheetEditorState() override {}
    void UpdateMainWindow(int) override {}
    void CurrentSheetChanged(TSheetObject*) override {}
    void CloseMainWindow() override {}
    void BringMainWindowToFront() override {}
    void RestoreMainWindow() override {}
    void SetMainWindowOpaque() override {}
    void SetMainWindowAlpha(int) override {}
    bool IsModalDialogUp() const override { return false; }
    void ActivateModalDialog() override {}
    void PostToMainWindow(std::function<void()> step) override { step(); }
    void AcceptFileDrops() override {}
    void FocusCardEditorKeepingScroll() override {}
    void ScrollCardEditor(int32_t) override {}
    void StoreWindowPlacement() override {}
};

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

void WriteCsv()
{
    static bool written = false;
    if (written)
        return;
    QFile file(Folder().filePath(QStringLiteral("list.csv")));
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    std::string block = Sjis("番号,氏名,住所,枚数") + "\r\n";
    const AnsiString name = Sjis("山田太郎");
    const AnsiString town = Sjis("東京都千代田区丸の内");
    for (int i = 1; i <= kRows; ++i) {
        block += std::to_string(i) + "," + name + std::to_string(i) + ",\"" + town + std::to_string(i % 100) + "\"," +
                 std::to_string(1 + i % 3) + "\r\n";
        if (block.size() > (1 << 20)) {
            file.write(block.data(), static_cast<qint64>(block.size()));
            block.clear();
        }
    }
    file.write(block.data(), static_cast<qint64>(block.size()));
    written = true;
}

struct TBoundGrid {
    explicit TBoundGrid(const AnsiString& quantityField)
    {
        WriteCsv();
        control.SetOpenSheetList(std::make_unique<TOpenSheetList>());
        control.OpenSheetList()->AddSheet(SheetManager().NewSheet());
        sheet = control.GetCurrentSheet();
        TMergeBindingCopy copy;
        copy.Kind = dkText;
        copy.Path = QStringToSjis(Folder().path());
        copy.Table = "list.csv";
        copy.QuantityField = quantityField;
        if (ApplyMergeBinding(*sheet, copy) != TApplyResult::Applied)
            std::abort();
        window.resize(900, 300);
        grid = std::make_unique<TDataGridManager>(control, nullptr, &window);
        grid->Panel()->setGeometry(window.rect());
        window.show();
        grid->SetSheet(sheet);
        grid->SetGridVisible(true);
    }
    ~TBoundGrid()
    {
        grid.reset();
        control.OpenSheetList()->CloseAll(true);
    }

    TBenchMainControl control;
    TSheetObject* sheet = nullptr;
    QWidget window;
    std::unique_ptr<TDataGridManager> grid;
};

void Report(benchmark::State& state, TDataGridManager& grid)
{
    auto* source = dynamic_cast<TDatabaseGridSource*>(grid.Model()->Source());
    if (!source)
        return;
    state.counters["records read"] = static_cast<double>(source->RecordsRead());
    state.counters["records moved"] = static_cast<double>(source->RecordsMoved());
}

// Refresh with reset and the first paint of the grid.
void ShowGrid(benchmark::State& state)
{
    TBoundGrid bound(state.range(0) ? Sjis("枚数") : AnsiString());
    QImage target(bound.window.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        bound.grid->Refresh(true);
        bound.window.render(&target);
    }
    Report(state, *bound.grid);
}
BENCHMARK(ShowGrid)->ArgName("quantity field")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the top to the last row and back, each painted.
void ScrollToEndAndBack(benchmark::State& state)
{
    TBoundGrid bound({});
    bound.grid->Refresh(true);
    QImage target(bound.window.size(), QImage::Format_RGB32);
    bound.window.render(&target);
    for (auto _ : state) {
        bound.grid->Grid()->scrollToBottom();
        bound.window.render(&target);
        bound.grid->Grid()->scrollToTop();
        bound.window.render(&target);
    }
    Report(state, *bound.grid);
}
BENCHMARK(ScrollToEndAndBack)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    InstallAppLibrary();
    InstallMergeFieldsLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
