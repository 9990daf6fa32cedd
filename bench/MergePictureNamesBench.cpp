// Finding merge pictures in a folder of 1,000 files: cells naming them in plain Shift-JIS
// (found by their names) and cells of a Unicode list naming pictures beyond Shift-JIS
// (found by the folder's entries that read as the cell), each pass over every picture.

#include "mergedata/PutinInfo.h"
#include "platform/ForeignText.h"
#include "platform/ModelFiles.h"
#include "platform/ModelPath.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPictures = 1000;

QString PictureName(bool beyondShiftJis, int n)
{
    return (beyondShiftJis ? QStringLiteral("案内〜地図%1.jpg") : QStringLiteral("写真%1.jpg")).arg(n);
}

const AnsiString& PictureFolder()
{
    static QTemporaryDir dir;
    static const AnsiString folder = [] {
        for (bool beyond : {false, true})
            for (int n = 0; n < kPictures; ++n) {
                QFile file(dir.filePath(PictureName(beyond, n)));
                if (!file.open(QIODevice::WriteOnly))
                    std::abort();
            }
        return PathToModel(dir.path());
    }();
    return folder;
}

void FindPictures(benchmark::State& state)
{
    const bool beyond = state.range(0) != 0;
    const AnsiString& folder = PictureFolder();
    std::vector<AnsiString> cells;
    for (int n = 0; n < kPictures; ++n)
        cells.push_back(ForeignTextToSjis(PictureName(beyond, n)).Text);
    for (auto _ : state)
        for (const AnsiString& cell : cells)
            if (!FileExists(LinkedImagePath(folder, cell)))
                state.SkipWithError("a picture was not found");
    state.SetItemsProcessed(state.iterations() * kPictures);
}
BENCHMARK(FindPictures)->ArgName("beyond_shift_jis")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
