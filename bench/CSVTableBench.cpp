// Reading a merge CSV of 1,000,000 rows (name, postal code, address, code) in Shift-JIS, and
// the same rows in UTF-16 and UTF-8 beside it: the open pass that indexes the lines and sizes
// the columns, and a walk over every record reading three fields; every field of a file of 2,000 columns; a header of equal captions;
// and the refusal of a file of ten million records. Peak memory is
// printed as the process's high-water mark.

#include "HeapInUse.h"
#include "mergedata/CSVTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <optional>

namespace {

constexpr int kRows = 1000000;

// A file of the header and the lines, written a megabyte at a time.
AnsiString WrittenFile(const QString& name, const std::string& header, int rows,
                       const std::function<std::string(int)>& line)
{
    static QTemporaryDir dir;
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    std::string block = header;
    for (int i = 0; i < rows; ++i) {
        block += line(i);
        if (block.size() > (1 << 20)) {
            file.write(block.data(), static_cast<qint64>(block.size()));
            block.clear();
        }
    }
    file.write(block.data(), static_cast<qint64>(block.size()));
    return QStringToSjis(file.fileName());
}

enum class TFileEncoding { Sjis, Utf16, Utf8 };

// The rows in Shift-JIS.
std::string GeneratedRows()
{
    const AnsiString family[] = {Sjis("山田"), Sjis("佐藤"), Sjis("鈴木"), Sjis("高橋")};
    const AnsiString town = Sjis("東京都千代田区丸の内");
    std::string rows = Sjis("氏名,郵便番号,住所,コード") + "\r\n";
    for (int i = 0; i < kRows; ++i) {
        rows += family[i % 4] + Sjis("太郎") + std::to_string(i) + ",";
        rows += std::to_string(1000000 + i % 8999999).insert(3, "-") + ",";
        rows += "\"" + town + std::to_string(i % 100) + Sjis("丁目") + std::to_string(i % 7) + "-1\",";
        rows += "C" + std::to_string(i) + "\r\n";
    }
    return rows;
}

// The same rows in each encoding, a UTF-16 file little-endian after its byte-order mark, as
// Windows' Notepad and Excel's "Unicode text" write it.
const AnsiString& GeneratedFile(TFileEncoding encoding)
{
    static const std::string rows = GeneratedRows();
    static const auto write = [](const QString& name, const QByteArray& bytes) {
        return WrittenFile(name, std::string(bytes.constData(), static_cast<size_t>(bytes.size())), 0, {});
    };
    static const AnsiString sjis = write(QStringLiteral("list.csv"), QByteArray::fromStdString(rows));
    if (encoding == TFileEncoding::Sjis)
        return sjis;
    static const QString text = SjisToQString(rows);
    static const AnsiString utf16 = write(QStringLiteral("list-utf16.csv"),
                                          QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                                                                    text.size() * 2));
    static const AnsiString utf8 = write(QStringLiteral("list-utf8.csv"), text.toUtf8());
    return encoding == TFileEncoding::Utf16 ? utf16 : utf8;
}

void OpenPass(benchmark::State& state, TFileEncoding encoding)
{
    const AnsiString& file = GeneratedFile(encoding);
    for (auto _ : state) {
        TCSVTable table;
        table.SetFilename(file);
        table.Open();
        benchmark::DoNotOptimize(table.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK_CAPTURE(OpenPass, sjis, TFileEncoding::Sjis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenPass, utf16, TFileEncoding::Utf16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenPass, utf8, TFileEncoding::Utf8)->Unit(benchmark::kMillisecond);

// Three fields of every record, in turn with the same walk over the Shift-JIS file in the same
// run for another encoding: x_sjis is the walk's time over the Shift-JIS walk's.
void WalkThreeFields(benchmark::State& state, TFileEncoding encoding)
{
    struct TWalk {
        TCSVTable Table;
        explicit TWalk(TFileEncoding encoding)
        {
            Table.SetFilename(GeneratedFile(encoding));
            Table.Open();
        }
        // The seconds one walk takes.
        double Run()
        {
            const auto start = std::chrono::steady_clock::now();
            TField& name = Table.Fields(0);
            TField& zip = Table.Fields(1);
            TField& address = Table.Fields(2);
            size_t bytes = 0;
            for (Table.First(); !Table.Eof(); Table.Next())
                bytes += name.AsString().size() + zip.AsString().size() + address.AsString().size();
            benchmark::DoNotOptimize(bytes);
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    };
    TWalk walk(encoding);
    std::optional<TWalk> sjis;
    if (encoding != TFileEncoding::Sjis)
        sjis.emplace(TFileEncoding::Sjis);
    double own = 0;
    double floor = 0;
    for (auto _ : state) {
        own += walk.Run();
        if (!sjis)
            continue;
        state.PauseTiming();
        floor += sjis->Run();
        state.ResumeTiming();
    }
    if (sjis)
        state.counters["x_sjis"] = own / floor;
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK_CAPTURE(WalkThreeFields, sjis, TFileEncoding::Sjis)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WalkThreeFields, utf16, TFileEncoding::Utf16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WalkThreeFields, utf8, TFileEncoding::Utf8)->Unit(benchmark::kMillisecond);

// Ten million short records, far beyond what a merge may use: the pass stops at the first
// line beyond the limit, and what it held goes with the refusal.
void RefuseTenMillionRecords(benchmark::State& state)
{
    static const AnsiString file = WrittenFile(QStringLiteral("ten-million.csv"), "N\n", 10000000,
                                               [](int i) { return std::to_string(i % 1000) + "\n"; });
    for (auto _ : state) {
        const double before = HeapMiB();
        TCSVTable table;
        table.SetFilename(file);
        try {
            table.Open();
            state.SkipWithError("ten million records opened");
        } catch (const Exception&) {
        }
        state.counters["heap_MiB"] = HeapMiB() - before;
    }
}
BENCHMARK(RefuseTenMillionRecords)->Unit(benchmark::kMillisecond);

// Every field of every record of a wide file, as a data grid or the copies read them: 2,000
// columns of 200 records; the time per field stays the same at any width.
void ReadEveryFieldOfWideRecords(benchmark::State& state)
{
    const auto columns = static_cast<int>(state.range(0));
    constexpr int kWideRows = 200;
    std::string header;
    for (int c = 0; c < columns; ++c)
        header += (c ? "," : "") + std::string("F") + std::to_string(c);
    const AnsiString file = WrittenFile(QStringLiteral("wide-%1.csv").arg(columns), header + "\r\n", kWideRows, [&](int r) {
        std::string line;
        for (int c = 0; c < columns; ++c)
            line += (c ? "," : "") + std::to_string(r * columns + c);
        return line + "\r\n";
    });
    TCSVTable table;
    table.SetFilename(file);
    table.Open();
    for (auto _ : state) {
        size_t bytes = 0;
        for (table.First(); !table.Eof(); table.Next())
            for (int c = 0; c < table.FieldCount(); ++c)
                bytes += table.Fields(c).AsString().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kWideRows * columns);
}
BENCHMARK(ReadEveryFieldOfWideRecords)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// A header of equal captions, each field named a name of its own (a, a1, a2, ...) at the open.
void OpenEqualCaptions(benchmark::State& state)
{
    const auto columns = static_cast<int>(state.range(0));
    std::string header = "a";
    for (int c = 1; c < columns; ++c)
        header += ",a";
    const AnsiString file = WrittenFile(QStringLiteral("same-%1.csv").arg(columns), header + "\r\n", 1,
                                        [](int) { return std::string("1\r\n"); });
    for (auto _ : state) {
        TCSVTable table;
        table.SetFilename(file);
        table.Open();
        benchmark::DoNotOptimize(table.FieldCount());
    }
}
BENCHMARK(OpenEqualCaptions)->Arg(500)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarksAndPrintPeakMemory(argc, argv);
}
