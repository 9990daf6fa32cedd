// Numbering texts: a print run parses its format once and formats one number a label; a
// data sheet parses and formats for every new record.

#include "document/numbering/Numbering.h"

#include <benchmark/benchmark.h>

namespace {

constexpr TDateTime kMoment = 45356.629965277778; // 2024/03/05 15:07:09

void FormatEveryLabel(benchmark::State& state)
{
    TNumbering numbering(kMoment);
    numbering.SetFormat("\"No.\"#,##0 yyyy/mm/dd");
    int32_t value = 0;
    for (auto _ : state) {
        AnsiString text = numbering.FormatNumber(value++);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatEveryLabel);

void ParseEveryPreset(benchmark::State& state)
{
    const auto& presets = NumberingDateFormats();
    size_t i = 0;
    for (auto _ : state) {
        TNumbering numbering(kMoment);
        numbering.SetFormat(presets[i++ % presets.size()].Format);
        AnsiString text = numbering.FormatNumber(1);
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ParseEveryPreset);

} // namespace

BENCHMARK_MAIN();
