// A later start's hand-over: connecting to the running instance's socket, sending a command
// line of two files and waiting for the answer (DESIGN.md: within 0.2 s). The running
// instance's side runs its own event loop in a thread of its own.

#include "app/CommandLineServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <atomic>

namespace {

void BM_HandOver(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.sock"));
    std::atomic<int> received{0};
    QThread instance;
    QObject context;  // runs the server's steps in the instance's thread
    context.moveToThread(&instance);
    TCommandLineServer* server = nullptr;
    instance.start();
    QMetaObject::invokeMethod(
        &context,
        [&] {
            server = new TCommandLineServer([&](const TCommandLineMessage&) { ++received; });
            server->Listen(path);
        },
        Qt::BlockingQueuedConnection);
    TCommandLineMessage message;
    message.Names = {"/home/user/Documents/VARNEK ペルマロ３/MyLabel/名札.PMD", "/home/user/a.PMD"};
    for (auto _ : state)
        if (!SendCommandLine(path, message))
            state.SkipWithError("no answer");
    QMetaObject::invokeMethod(&context, [&] { delete server; }, Qt::BlockingQueuedConnection);
    instance.quit();
    instance.wait();
    state.counters["received"] = received.load();
}
BENCHMARK(BM_HandOver)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
