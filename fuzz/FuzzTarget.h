#pragma once
// A fuzz target is a reader of outside bytes run on one input. The same targets serve the
// libFuzzer executables (fuzz build) and the replay test of the normal build, which runs
// every seed and every kept regression input through its reader.

#include <cstddef>
#include <cstdint>
#include <vector>

using TFuzzInput = std::vector<uint8_t>;

struct TFuzzTarget {
    const char* Name;
    // Runs the reader; a specified refusal (the program's Exception) is a normal outcome.
    void (*Run)(const uint8_t* data, size_t size);
    // Small valid inputs made by the program's own writers.
    std::vector<TFuzzInput> (*Seeds)();
};

const std::vector<TFuzzTarget>& FuzzTargets();
// Installs every library the targets read with, as the program does at start-up.
void InstallFuzzedLibraries();
const TFuzzTarget* FindFuzzTarget(const char* name);
// Set by the libFuzzer executables: a reader process that crashes (or whose sanitizer reports,
// which then aborts it) aborts the target, so that the fuzzer keeps the input. The replay test
// takes such an end as the program does, as the open error.
void AbortOnReaderCrashes();
bool AbortsOnReaderCrashes();

struct TFuzzTargetRegistration {
    explicit TFuzzTargetRegistration(const TFuzzTarget& target);
};

#define RM_FUZZ_TARGET(name, run, seeds)                                                   \
    static const TFuzzTargetRegistration rm_fuzz_registration_##name(TFuzzTarget{#name, run, seeds})
