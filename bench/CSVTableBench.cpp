// Reading a merge CSV of 1,000,000 rows (name, postal code, address, code) in Shift-JIS:
// the open pass that indexes the lines and sizes the columns, and a walk over every record
// reading three fields. Peak memory is printed as the process's high-water mark.

#include "mergedata/CSVTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kRows = 1000000;

const AnsiString& GeneratedFile()
{
    static QTemporaryDir dir;
    static const AnsiString path = [] {
        const QString name = dir.filePath(QStringLiteral("list.csv"));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        const AnsiString family[] = {Sjis("山田"), Sjis("佐藤"), Sjis("鈴木"), Sjis("高橋")};
        const AnsiString town = Sjis("東京都千代田区丸の内");
        std::string block = Sjis("氏名,郵便番号,住所,コード") + "\r\n";
        for (int i = 0; i < kRows; ++i) {
            block += family[i % 4] + Sjis("太郎") + std::to_string(i) + ",";
            block += std::to_string(1000000 + i % 8999999).insert(3, "-") + ",";
            block += "\"" + town + std::to_string(i % 100) + Sjis("丁目") + std::to_string(i % 7) + "-1\",";
            block += "C" + std::to_string(i) + "\r\n";
            if (block.size() > (1 << 20)) {
                file.write(block.data(), static_cast<qint64>(block.size()));
                block.clear();
            }
        }
        file.write(block.data(), static_cast<qint64>(block.size()));
        return QStringToSjis(name);
    }();
    return path;
}

void OpenPass(benchmark::State& state)
{
    const AnsiString& file = GeneratedFile();
    for (auto _ : state) {
        TCSVTable table;
        table.SetFilename(file);
        table.Open();
        benchmark::DoNotOptimize(table.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(OpenPass)->Unit(benchmark::kMillisecond);

void WalkThreeFields(benchmark::State& state)
{
    TCSVTable table;
    table.SetFilename(GeneratedFile());
    table.Open();
    TField& name = table.Fields(0);
    TField& zip = table.Fields(1);
    TField& address = table.Fields(2);
    for (auto _ : state) {
        size_t bytes = 0;
        for (table.First(); !table.Eof(); table.Next())
            bytes += name.AsString().size() + zip.AsString().size() + address.AsString().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(WalkThreeFields)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %ld MiB\n", usage.ru_maxrss / 1024);
    benchmark::Shutdown();
    return 0;
}
