/*
 * Keeps a nesting count and an installable probe that together tell whether the program is only
 * drawing, and reports a box asked for meanwhile to the log and hook.
 */
#include "platform/ShowingOnly.h"

#include <QDebug>

namespace {

struct TShowingOnlyState {
    std::function<bool()> PaintingProbe;
    std::function<void(const QString&)> Hook;
};

TShowingOnlyState& State()
{
    // Built on first use, so a setter called during static initialisation finds it.
    static TShowingOnlyState state;
    return state;
}

} // namespace

bool ShowingOnly()
{
    if (TShowingOnly::s_depth > 0)
        return true;
    const auto& probe = State().PaintingProbe;
    return probe && probe();
}

void SetPaintingProbe(std::function<bool()> probe)
{
    State().PaintingProbe = std::move(probe);
}

void NoteAskedWhileShowingOnly(const QString& what)
{
    qCritical().noquote() << "asked while only drawing, not shown:" << what;
    if (const auto& hook = State().Hook)
        hook(what);
}

void SetAskedWhileShowingOnlyHook(std::function<void(const QString& what)> hook)
{
    State().Hook = std::move(hook);
}
