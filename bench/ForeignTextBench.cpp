// Text beyond Shift-JIS costs no more than text within it: a UTF-8 merge CSV of 10,000 Korean
// names (1.1 MB, every character without a CP932 form) read side by side with the same size
// in Japanese, the open pass and every value of every record; and 10,000 file names of each
// through the names gate. Both CSVs are kept as the csv_table fuzz target's regression inputs.

#include "mergedata/CSVTable.h"
#include "platform/ForeignText.h"
#include "platform/ModelPath.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

AnsiString Input(const char* name)
{
    return PathToModel(QStringLiteral(RM_CSV_REGRESSIONS_DIR "/") + QString::fromLatin1(name));
}

void ReadWholeCsv(benchmark::State& state, const char* name)
{
    const AnsiString file = Input(name);
    for (auto _ : state) {
        TCSVTable table;
        table.SetFilename(file);
        table.Open();
        size_t bytes = 0;
        for (table.First(); !table.Eof(); table.Next())
            for (int f = 0; f < table.FieldCount(); ++f)
                bytes += table.Fields(f).AsString().size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK_CAPTURE(ReadWholeCsv, japanese, "japanese-10000.csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadWholeCsv, korean, "korean-10000.csv")->Unit(benchmark::kMillisecond);

// The file's lines as text, converted as merge data is.
void ConvertLines(benchmark::State& state, const char* name)
{
    QFile file(QStringLiteral(RM_CSV_REGRESSIONS_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (auto _ : state) {
        size_t bytes = 0;
        for (const QByteArray& line : lines)
            bytes += ForeignUtf8ToSjis(std::string_view(line.constData(), static_cast<size_t>(line.size()))).Text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK_CAPTURE(ConvertLines, japanese, "japanese-10000.csv")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ConvertLines, korean, "korean-10000.csv")->Unit(benchmark::kMillisecond);

void NamesGate(benchmark::State& state, const char* name)
{
    QStringList paths;
    for (int i = 0; i < 10000; ++i)
        paths << QStringLiteral("/home/user/%1/%2%3.csv").arg(QString::fromUtf8(name)).arg(QString::fromUtf8(name)).arg(i);
    for (auto _ : state)
        for (const QString& path : paths)
            benchmark::DoNotOptimize(PathToModel(path));
    state.SetItemsProcessed(state.iterations() * paths.size());
}
BENCHMARK_CAPTURE(NamesGate, japanese, "山田太郎")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(NamesGate, korean, "김철수영")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
