/*
 * Blocks a QObject's signals and later puts back the state found beforehand, so an inner silencing
 * hands "blocked" back to the outer one. The class holds that state itself; the paired functions
 * share a static map of stacks.
 */
#include "foundation/EventSilencing.h"

#include <map>
#include <vector>

TEventSilencer::TEventSilencer(QObject* control) : m_control(control)
{
    if (control) {
        m_wasBlocked = control->blockSignals(true);
        m_active = true;
    }
}

TEventSilencer::~TEventSilencer()
{
    Restore();
}

void TEventSilencer::Restore()
{
    if (m_active && m_control)
        m_control->blockSignals(m_wasBlocked);
    // Makes a second call, such as the destructor's after an early Restore, do nothing.
    m_active = false;
}

namespace {

// Per control, the blocked state before each open save (innermost last).
std::map<const QObject*, std::vector<bool>>& SavedStates()
{
    static std::map<const QObject*, std::vector<bool>> states;
    return states;
}

} // namespace

void SaveEventHandlers(QObject* control, bool clear)
{
    if (!control)
        return;
    // The state is stacked even when clear is false, so the restores still pair up.
    const bool was = clear ? control->blockSignals(true) : control->signalsBlocked();
    SavedStates()[control].push_back(was);
}

void RestoreEventHandlers(QObject* control)
{
    if (!control)
        return;
    auto& states = SavedStates();
    const auto it = states.find(control);
    if (it == states.end() || it->second.empty())
        return;
    control->blockSignals(it->second.back());
    it->second.pop_back();
    if (it->second.empty())
        states.erase(it);
}
