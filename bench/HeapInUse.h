#pragma once
// The heap the process has in use now, in MiB: before and after a piece of work, what that
// work keeps; and the process's peak, printed after the benchmarks.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

inline double HeapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

inline void PrintPeakResidentMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory: %ld MiB\n", usage.ru_maxrss / 1024);
}

// Runs the benchmarks named on the command line, then prints the process's peak.
inline int RunBenchmarksAndPrintPeakMemory(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintPeakResidentMemory();
    benchmark::Shutdown();
    return 0;
}
