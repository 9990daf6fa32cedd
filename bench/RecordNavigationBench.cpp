// The record navigation of the main window over a merge source of many records: the combo
// box that once held an item a record, and the one that makes its items on demand. Memory is
// printed as the heap the work left in use and the process's high-water mark.

#include "app/ui/NumberCombo.h"
#include "mergedata/MergeRecordLimit.h"

#include "HeapInUse.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>

namespace {

// One item a record, as the navigation was filled before.
void ItemPerRecord(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const double before = HeapMiB();
        QComboBox combo;
        for (int i = 1; i <= records; ++i)
            combo.addItem(QString::number(i));
        combo.setCurrentIndex(records - 1);
        state.counters["heap_MiB"] = HeapMiB() - before;
    }
}
BENCHMARK(ItemPerRecord)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Items on demand, with the list opened at the last record.
void NumbersOnDemand(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const double before = HeapMiB();
        TNumberCombo combo;
        combo.show();
        combo.ShowNumbers(records, records - 1);
        combo.showPopup();
        QApplication::processEvents();
        state.counters["heap_MiB"] = HeapMiB() - before;
        combo.hidePopup();
    }
}
BENCHMARK(NumbersOnDemand)->Arg(1000)->Arg(kMaxMergeRecords)->Arg(10000000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return RunBenchmarksAndPrintPeakMemory(argc, argv);
}
