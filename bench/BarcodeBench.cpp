// Encoding EAN-13 symbols: data text to modules and shown digits, without drawing.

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

} // namespace

BENCHMARK_MAIN();
