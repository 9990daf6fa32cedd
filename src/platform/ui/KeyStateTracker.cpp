/*
 * Keeps one process-wide set of key codes, which an event filter on the application fills on
 * presses and empties on releases, and which IsKeyDown reads. SetKeyDown writes to the same set,
 * so a later key event or deactivation overrides what it put there.
 */
#include "platform/ui/KeyStateTracker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

#include <set>

namespace {

std::set<int>& DownKeys()
{
    static std::set<int> keys;
    return keys;
}

class TKeyStateFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            DownKeys().insert(static_cast<QKeyEvent*>(event)->key());
            break;
        case QEvent::KeyRelease:
            // A key held down can repeat as release and press pairs; skipping the repeated
            // releases keeps it in the set without gaps.
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                DownKeys().erase(static_cast<QKeyEvent*>(event)->key());
            break;
        case QEvent::ApplicationDeactivate:
            DownKeys().clear();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void TrackKeyStates()
{
    static QPointer<TKeyStateFilter> filter;
    // The filter is the application's child, so the QPointer turns null when the application goes,
    // and the next one can be given a filter.
    if (filter || !QCoreApplication::instance())
        return;
    filter = new TKeyStateFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

bool IsKeyDown(Qt::Key key)
{
    return DownKeys().count(key) > 0;
}

void SetKeyDown(Qt::Key key, bool down)
{
    if (down)
        DownKeys().insert(key);
    else
        DownKeys().erase(key);
}
