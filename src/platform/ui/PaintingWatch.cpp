/*
 * Supplies a probe that scans the widgets for one inside its paint event, and filters the
 * application's events for windows shown while ShowingOnly() holds. Such a window is noted by its
 * title, and the event still goes on to the window, so nothing is kept from opening.
 */
#include "platform/ui/PaintingWatch.h"

#include "platform/ShowingOnly.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace {

bool AWidgetPaints()
{
    const QWidgetList widgets = QApplication::allWidgets();
    return std::any_of(widgets.begin(), widgets.end(),
                       [](const QWidget* widget) { return widget->testAttribute(Qt::WA_WState_InPaintEvent); });
}

// A window shown while the program only draws runs a loop of its own inside the painting.
class TWindowsShownWhilePainting : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && widget->windowType() != Qt::ToolTip && ShowingOnly())
                NoteAskedWhileShowingOnly(widget->windowTitle());
        }
        return false;
    }
};

} // namespace

void WatchForAskingWhilePainting()
{
    SetPaintingProbe(AWidgetPaints);
    // Set only once there is an application, so a call made too early can be repeated; after that
    // no second filter is installed.
    static bool watching = false;
    if (watching || !qApp)
        return;
    watching = true;
    qApp->installEventFilter(new TWindowsShownWhilePainting(qApp));
}
