// Entry of one libFuzzer executable; RM_FUZZ_TARGET_NAME picks its target.

#include "FuzzTarget.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>

namespace {

const TFuzzTarget* g_target = nullptr;
QGuiApplication* g_application = nullptr;

// Qt keeps its font caches in thread storage made on first use. A static application would be
// torn down after that storage, so the caches would never be freed and every run would end in a
// leak report. Drawing a character makes the storage now, and an exit handler registered after
// it deletes the application, which frees the caches, before the storage goes.
void MakeFontCaches()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.drawText(0, 12, QStringLiteral("A"));
}

void DeleteApplication()
{
    delete g_application;
    g_application = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    g_application = new QGuiApplication(*argc, *argv);
    InstallFuzzedLibraries();
    AbortOnReaderCrashes();
    MakeFontCaches();
    std::atexit(DeleteApplication);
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
