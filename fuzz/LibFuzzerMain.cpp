// Entry of one libFuzzer executable; RM_FUZZ_TARGET_NAME picks its target.

#include "FuzzTarget.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace {
const TFuzzTarget* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    InstallFuzzedLibraries();
    g_target = FindFuzzTarget(RM_FUZZ_TARGET_NAME);
    if (!g_target) {
        std::fprintf(stderr, "no fuzz target %s\n", RM_FUZZ_TARGET_NAME);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_target->Run(data, size);
    return 0;
}
