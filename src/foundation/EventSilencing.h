#pragma once
// Silencing a control's events while code fills it. Every silencing is scoped and nests:
// an inner fill of the same or another control never wakes a control that an outer one
// silenced.

#include <QObject>
#include <QPointer>

class TEventSilencer {
public:
    explicit TEventSilencer(QObject* control);
    ~TEventSilencer();
    TEventSilencer(const TEventSilencer&) = delete;
    TEventSilencer& operator=(const TEventSilencer&) = delete;

    // Ends the silence before the scope does.
    void Restore();

private:
    QPointer<QObject> m_control;
    bool m_wasBlocked = false;
    bool m_active = false;
};

// Paired calls for code that cannot use a scope; each save needs its restore, in reverse
// order of the saves. clear = false keeps the events live (nothing to silence).
void SaveEventHandlers(QObject* control, bool clear);
void RestoreEventHandlers(QObject* control);
