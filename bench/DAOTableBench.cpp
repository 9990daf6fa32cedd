// Reading DAO tables: a dBASE III table of 1,000,000 rows (name, postal code, age, birth
// date) and an Excel workbook of 60,000 rows written by python3-xlwt, each opened through
// the DAO database and walked record by record reading three fields. Items are rows. The
// first opens connect a new database each time: the workbook with its table, and the Access
// databases of the tests (tests/mergedata/make-mdb.py) with a table walked whole, back to
// back and half a second apart. The same workbook and database read at the source, in this
// process and through the reader process side by side, back to back and half a second apart
// from the event loop as the program reads, show what reading apart costs.

#include "HeapInUse.h"
#include "mergedata/DAODataSet.h"
#include "mergedata/dao/AccessSource.h"
#include "mergedata/dao/DAOReaderProcess.h"
#include "mergedata/dao/ExcelSource.h"
#include "mergedata/tools/BuiltDAOReader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

constexpr int kDbfRows = 1000000;
constexpr int kXlsRows = 60000;

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

std::string Le(uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

void WriteDbf()
{
    QFile file(Folder().filePath(QStringLiteral("LIST.DBF")));
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    const std::tuple<const char*, char, uint8_t> fields[] = {{"NAME", 'C', 20}, {"ZIP", 'C', 8}, {"AGE", 'N', 3}, {"BORN", 'D', 8}};
    std::string header = "\x03\x7C\x01\x05" + Le(kDbfRows, 4) + Le(32 + 4 * 32 + 1, 2) + Le(1 + 20 + 8 + 3 + 8, 2) +
                         std::string(17, '\0') + "\x13" + std::string(2, '\0');
    for (const auto& [name, type, length] : fields) {
        std::string d(32, '\0');
        std::memcpy(d.data(), name, std::strlen(name));
        d[11] = type;
        d[16] = static_cast<char>(length);
        header += d;
    }
    header += '\x0D';
    file.write(header.data(), static_cast<qint64>(header.size()));
    const AnsiString family[] = {Sjis("山田"), Sjis("佐藤"), Sjis("鈴木"), Sjis("高橋")};
    std::string block;
    char age[8];
    for (int i = 0; i < kDbfRows; ++i) {
        std::string name = family[i % 4] + Sjis("太郎") + std::to_string(i);
        name.resize(20, ' ');
        std::snprintf(age, sizeof age, "%3d", i % 100);
        block += " " + name + std::to_string(1000000 + i % 8999999).insert(3, "-") + age + "19800105";
        if (block.size() > (1 << 20)) {
            file.write(block.data(), static_cast<qint64>(block.size()));
            block.clear();
        }
    }
    block += '\x1A';
    file.write(block.data(), static_cast<qint64>(block.size()));
}

void WriteMdb()
{
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral(RM_MDB_BUILDER), Folder().filePath(QStringLiteral("jet4.mdb")),
                           QStringLiteral("4")}) != 0)
        std::abort();
}

void WriteXls()
{
    const QString script = QStringLiteral(
        "import sys, xlwt\nwb = xlwt.Workbook(encoding='utf-8')\nws = wb.add_sheet('名簿')\n"
        "for c, h in enumerate(['氏名', '郵便番号', '年齢']): ws.write(0, c, h)\n"
        "for r in range(1, %1):\n"
        "    ws.write(r, 0, '山田太郎%d' % r); ws.write(r, 1, '100-%04d' % (r % 10000)); ws.write(r, 2, r % 100)\n"
        "wb.save(sys.argv[1])\n")
                               .arg(kXlsRows + 1);
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"), script, Folder().filePath(QStringLiteral("list.xls"))}) != 0)
        std::abort();
}

void Walk(benchmark::State& state, TDAODBType type, const QString& name, const AnsiString& table, int rows)
{
    TDAODatabase database;
    database.SetDBType(type);
    database.SetDBName(QStringToSjis(name));
    database.Open();
    for (auto _ : state) {
        TDAOTable dataSet;
        dataSet.SetDatabase(&database);
        dataSet.SetTableName(table);
        dataSet.Open();
        size_t bytes = 0;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            bytes += dataSet.Fields(0).AsString().size() + dataSet.Fields(1).AsString().size() +
                     dataSet.Fields(2).AsString().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void DbfOpenAndWalk(benchmark::State& state)
{
    Walk(state, dtDBase, Folder().path(), "LIST", kDbfRows);
}
BENCHMARK(DbfOpenAndWalk)->Unit(benchmark::kMillisecond);

void XlsOpenAndWalk(benchmark::State& state)
{
    Walk(state, dtExcel, Folder().filePath(QStringLiteral("list.xls")), Sjis("名簿$"), kXlsRows);
}
BENCHMARK(XlsOpenAndWalk)->Unit(benchmark::kMillisecond);

// pause: the time between two opens that is not measured, as a person leaves it between opens.
void FirstOpen(benchmark::State& state, TDAODBType type, const QString& name, const AnsiString& table,
               std::chrono::milliseconds pause = {})
{
    for (auto _ : state) {
        if (pause.count()) {
            state.PauseTiming();
            std::this_thread::sleep_for(pause);
            state.ResumeTiming();
        }
        TDAODatabase database;
        database.SetDBType(type);
        database.SetDBName(QStringToSjis(name));
        database.Open();
        TDAOTable dataSet;
        dataSet.SetDatabase(&database);
        dataSet.SetTableName(table);
        dataSet.Open();
        size_t bytes = 0;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            bytes += dataSet.Fields(0).AsString().size();
        benchmark::DoNotOptimize(bytes);
    }
}

void XlsFirstOpen(benchmark::State& state)
{
    FirstOpen(state, dtExcel, Folder().filePath(QStringLiteral("list.xls")), Sjis("名簿$"));
}
BENCHMARK(XlsFirstOpen)->Unit(benchmark::kMillisecond);

void AccessFirstOpen(benchmark::State& state)
{
    FirstOpen(state, dtAccess, Folder().filePath(QStringLiteral("jet4.mdb")), Sjis("名簿"));
}
BENCHMARK(AccessFirstOpen)->Unit(benchmark::kMillisecond);

// Opens half a second apart, as a person makes them.
void XlsFirstOpenAfterAPause(benchmark::State& state)
{
    FirstOpen(state, dtExcel, Folder().filePath(QStringLiteral("list.xls")), Sjis("名簿$"), std::chrono::milliseconds(500));
}
BENCHMARK(XlsFirstOpenAfterAPause)->Unit(benchmark::kMillisecond)->Iterations(5);

void AccessFirstOpenAfterAPause(benchmark::State& state)
{
    FirstOpen(state, dtAccess, Folder().filePath(QStringLiteral("jet4.mdb")), Sjis("名簿"), std::chrono::milliseconds(500));
}
BENCHMARK(AccessFirstOpenAfterAPause)->Unit(benchmark::kMillisecond)->Iterations(5);

std::unique_ptr<TDAOSource> OpenSource(TDAOSourceKind kind, const AnsiString& path, bool apart)
{
    int version = 0;
    if (apart)
        return OpenDAOReaderSource(kind, path, version);
    return kind == TDAOSourceKind::Excel ? OpenExcelWorkbook(path, version) : OpenAccessDatabase(path);
}

// One source opened and its table read through.
bool ReadThrough(TDAOSourceKind kind, const AnsiString& path, const char* table, bool apart)
{
    const std::unique_ptr<TDAOSource> source = OpenSource(kind, path, apart);
    if (!source)
        return false;
    const std::unique_ptr<TDAOTableReader> reader = source->OpenTable(Sjis(table));
    std::vector<TDataValue> values;
    size_t bytes = 0;
    for (int n = 0; n < reader->RecordCount(); ++n) {
        reader->ReadRecord(n, values);
        bytes += std::get_if<AnsiString>(&values[0]) ? std::get<AnsiString>(values[0]).size() : 0;
    }
    benchmark::DoNotOptimize(bytes);
    return true;
}

// pause: the reads are made as the program makes them, from its event loop, which turns for
// the pause between two of them.
void ReadAtTheSource(benchmark::State& state, TDAOSourceKind kind, const char* file, const char* table, bool apart,
                     std::chrono::milliseconds pause = {})
{
    const AnsiString path = QStringToSjis(Folder().filePath(QString::fromUtf8(file)));
    for (auto _ : state) {
        bool read = false;
        if (pause.count()) {
            state.PauseTiming();
            QEventLoop turning;
            QTimer::singleShot(pause, &turning, &QEventLoop::quit);
            turning.exec();
            state.ResumeTiming();
            QEventLoop reading;
            QTimer::singleShot(0, &reading, [&] {
                read = ReadThrough(kind, path, table, apart);
                reading.quit();
            });
            reading.exec();
        } else {
            read = ReadThrough(kind, path, table, apart);
        }
        if (!read) {
            state.SkipWithError("the source does not open");
            return;
        }
    }
}
BENCHMARK_CAPTURE(ReadAtTheSource, XlsInTheProcess, TDAOSourceKind::Excel, "list.xls", "名簿$", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAtTheSource, XlsApart, TDAOSourceKind::Excel, "list.xls", "名簿$", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAtTheSource, AccessInTheProcess, TDAOSourceKind::Access, "jet4.mdb", "名簿", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReadAtTheSource, AccessApart, TDAOSourceKind::Access, "jet4.mdb", "名簿", true)->Unit(benchmark::kMillisecond);

// The same reads half a second apart, as a person makes them in the program: the time a
// reader has to get ready for the next open. Each pair runs in the same minutes.
constexpr std::chrono::milliseconds kPersonsPause{500};
BENCHMARK_CAPTURE(ReadAtTheSource, XlsInTheProcessAfterAPause, TDAOSourceKind::Excel, "list.xls", "名簿$", false, kPersonsPause)
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(ReadAtTheSource, XlsApartAfterAPause, TDAOSourceKind::Excel, "list.xls", "名簿$", true, kPersonsPause)
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(ReadAtTheSource, AccessInTheProcessAfterAPause, TDAOSourceKind::Access, "jet4.mdb", "名簿", false, kPersonsPause)
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(ReadAtTheSource, AccessApartAfterAPause, TDAOSourceKind::Access, "jet4.mdb", "名簿", true, kPersonsPause)
    ->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    UseTheBuildsDAOReader();
    StartDAOSession();
    PrepareAccessReader();
    WriteDbf();
    WriteXls();
    WriteMdb();
    return RunBenchmarksAndPrintPeakMemory(argc, argv);
}
