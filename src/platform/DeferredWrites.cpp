/*
 * Queues callbacks by key and runs them from the event loop, so the caller of DeferWrite gets
 * control back first. DeferWrite stores or replaces an entry, hooks the application's end and
 * starts one zero-delay timer per round. RunDeferredWrites empties the queue for the timer, the
 * quit signal and the post routine alike, so a later call in that chain finds nothing left to do.
 */
#include "platform/DeferredWrites.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace {

struct TPendingWrites {
    std::vector<std::pair<std::string, std::function<void()>>> Writes;
    bool Scheduled = false;
    // The application the quit and destruction hooks were installed on.
    QPointer<QCoreApplication> Hooked;
};

TPendingWrites& Pending()
{
    static TPendingWrites pending;
    return pending;
}

void RunOne(const std::string& key, const std::function<void()>& write)
{
    // A std::exception ends here as a warning, so the writes queued behind it still run.
    try {
        write();
    } catch (const std::exception& e) {
        qWarning("%s not written: %s", key.c_str(), e.what());
    }
}

void HookInto(QCoreApplication& app)
{
    TPendingWrites& pending = Pending();
    // The QPointer turns null when its application dies, so a later application is hooked anew.
    if (pending.Hooked == &app)
        return;
    pending.Hooked = &app;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, &RunDeferredWrites);
    // An application destroyed without its event loop ever quitting still writes.
    qAddPostRoutine(&RunDeferredWrites);
}

} // namespace

void DeferWrite(const std::string& key, std::function<void()> write)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        RunOne(key, write);
        return;
    }
    TPendingWrites& pending = Pending();
    // Replacing in place keeps the key's position: deferring a, b, a runs the second a, then b.
    auto same = std::find_if(pending.Writes.begin(), pending.Writes.end(),
                             [&](const auto& entry) { return entry.first == key; });
    if (same != pending.Writes.end())
        same->second = std::move(write);
    else
        pending.Writes.emplace_back(key, std::move(write));
    HookInto(*app);
    if (!pending.Scheduled) {
        pending.Scheduled = true;
        QTimer::singleShot(0, app, &RunDeferredWrites);
    }
}

void RunDeferredWrites()
{
    TPendingWrites& pending = Pending();
    // Cleared before the writes run, so that one deferring another starts a fresh timer.
    pending.Scheduled = false;
    // A write may defer another; that one waits for the next round.
    const auto writes = std::exchange(pending.Writes, {});
    for (const auto& [key, write] : writes)
        RunOne(key, write);
}

bool HasDeferredWrites()
{
    return !Pending().Writes.empty();
}
