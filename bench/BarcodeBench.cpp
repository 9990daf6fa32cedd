// Encoding barcodes: data text to modules and shown text, without drawing (EAN-13, and
// Code 128 with the sets chosen automatically).

#include "barcode/BarcodeTables.h"
#include "barcode/Code128Encoder.h"
#include "barcode/EanUpcEncoder.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

// Twelve-digit values that differ in every position, so no two encodings are alike.
std::array<std::string, 64> Values()
{
    std::array<std::string, 64> values;
    for (size_t i = 0; i < values.size(); ++i) {
        std::string v;
        for (size_t d = 0; d < 12; ++d)
            v += static_cast<char>('0' + (i * 7 + d * 3 + i / 10) % 10);
        values[i] = v;
    }
    return values;
}

void EncodeEan13(benchmark::State& state)
{
    const auto values = Values();
    size_t i = 0;
    for (auto _ : state) {
        TEanSymbol symbol = EncodeJan(values[i++ % values.size()], true, 1, true);
        benchmark::DoNotOptimize(symbol);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EncodeEan13);

// Shipping-label data of 20 characters: letters, digit runs of odd and even length, a
// marker, so that the automatic choice switches sets.
std::array<std::string, 64> Code128Values()
{
    std::array<std::string, 64> values;
    for (size_t i = 0; i < values.size(); ++i) {
        std::string v = "LOT";
        v += static_cast<char>('A' + i % 26);
        for (size_t d = 0; d < 7 + i % 2; ++d)
            v += static_cast<char>('0' + (i * 3 + d) % 10);
        v += i % 4 == 0 ? "<FNC1>" : "-";
        v += "x";
        v += std::to_string(1000 + i * 37);
        values[i] = v;
    }
    return values;
}

void EncodeCode128Automatic(benchmark::State& state)
{
    const auto values = Code128Values();
    TBarcodeRecord record;
    record.BarType = static_cast<uint8_t>(TBarcodeType::Code128);
    record.SetTypeDefaults();
    record.StChar = '*';
    size_t i = 0;
    for (auto _ : state) {
        TCode128Encoding encoding = EncodeCode128(values[i++ % values.size()], record, false, true);
        benchmark::DoNotOptimize(encoding);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EncodeCode128Automatic);

} // namespace

BENCHMARK_MAIN();
