// Postal-code lookups over the full dictionary the build makes from the postal package:
// 1,000 distinct real addresses (prefecture, city and town area of every 100th row that names
// a town area, with block numbers after them), each looked up without a hint and turned into customer-barcode
// data. The counter "found" tells how many lookups gave the row's own code.

#include "mergedata/YubinDictionary.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>

namespace {

struct TBenchAddress {
    AnsiString Address;
    AnsiString ZIP7;
};

const std::vector<TBenchAddress>& Addresses()
{
    static const std::vector<TBenchAddress> addresses = [] {
        std::vector<TBenchAddress> rows;
        sqlite3* db = nullptr;
        sqlite3_stmt* select = nullptr;
        if (sqlite3_open_v2(RM_YUBIN_DICTIONARY, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "SELECT Todoufuken, Shikucyouson, Cyouiki, ZIP7 FROM YUBIN WHERE ID % 100 = 0 ORDER BY ID",
                               -1, &select, nullptr) != SQLITE_OK)
            std::abort();
        const AnsiString blocks = Sjis("１丁目２－３"), otherTowns = Sjis("以下に掲載がない場合");
        while (rows.size() < 1000 && sqlite3_step(select) == SQLITE_ROW) {
            const auto text = [&](int column) {
                return AnsiString(static_cast<const char*>(sqlite3_column_blob(select, column)),
                                  static_cast<size_t>(sqlite3_column_bytes(select, column)));
            };
            if (text(2) != otherTowns)
                rows.push_back({text(0) + text(1) + text(2) + blocks, text(3)});
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        if (rows.size() != 1000)
            std::abort();
        return rows;
    }();
    return addresses;
}

void FindZipCode(benchmark::State& state)
{
    TYubinDictionary dictionary(QStringLiteral(RM_YUBIN_DICTIONARY));
    int64_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const TBenchAddress& address : Addresses())
            found += dictionary.FindZipCode(address.Address, {}) == address.ZIP7;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Addresses().size()));
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(FindZipCode)->Unit(benchmark::kMillisecond);

void MakeCustomerBarcodeData(benchmark::State& state)
{
    TYubinDictionary dictionary(QStringLiteral(RM_YUBIN_DICTIONARY));
    for (auto _ : state)
        for (const TBenchAddress& address : Addresses())
            benchmark::DoNotOptimize(dictionary.MakeCustomerBarcodeData(address.Address, {}));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Addresses().size()));
}
BENCHMARK(MakeCustomerBarcodeData)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
