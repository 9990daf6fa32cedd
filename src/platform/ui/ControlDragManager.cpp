/*
 * Runs drags of widgets from the mouse events seen by an event filter on the application.
 * BeginDrag notes the press and installs the filter; a move as far as the threshold starts the
 * drag, after which the I_ControlDropTarget under the pointer is sent Enter, Move and Leave, and
 * its answer sets the cursor. A release ends in Released and possibly a drop; another press,
 * Escape or a lost button ends in CancelDrag. Both ways pass through Finish, which removes the
 * filter and clears the state.
 */
#include "platform/ui/ControlDragManager.h"

#include "platform/Exceptions.h"
#include "platform/MessageService.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtDebug>
#include <exception>

namespace {

// A target's handler runs inside an event filter, which nothing may leave; the program's own
// failures are shown as the platform shows an event handler's.
template <class F>
void Guarded(F call)
{
    try {
        call();
    } catch (const Exception& e) {
        ShowError(e.Message());
    } catch (const std::exception& e) {
        qWarning("control drag: %s", e.what());
    }
}

} // namespace

TControlDragManager& TControlDragManager::Instance()
{
    static TControlDragManager instance;
    return instance;
}

void TControlDragManager::BeginDrag(QWidget* source, const QPoint& globalPress, Qt::MouseButton button,
                                    int threshold)
{
    CancelDrag();
    if (!source)
        return;
    m_source = source;
    m_press = globalPress;
    m_button = button;
    // A negative threshold means the system's drag distance; 0 starts the drag with the first
    // move.
    m_threshold = threshold < 0 ? QApplication::startDragDistance() : threshold;
    m_dragging = false;
    qApp->installEventFilter(this);
}

void TControlDragManager::CancelDrag()
{
    // This comes before Finish, which clears the source and target that the Leave call needs.
    if (m_dragging)
        LeaveTarget(m_press);
    Finish();
}

void TControlDragManager::Finish()
{
    qApp->removeEventFilter(this);
    // Override cursors are stacked, so the one set here must be taken off exactly once.
    if (m_cursorSet)
        QGuiApplication::restoreOverrideCursor();
    m_cursorSet = false;
    m_source = nullptr;
    m_target = nullptr;
    m_dragging = false;
    m_accepted = false;
}

bool TControlDragManager::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_source) {
        // The source went away.
        CancelDrag();
        return false;
    }
    // A window hears of each mouse event before its widget does; the widget's copy counts.
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        // The button is up though no release was seen here, so the drag ends without a drop.
        if (!(mouse->buttons() & m_button)) {
            CancelDrag();
            return false;
        }
        if (!m_dragging) {
            // With a threshold of 10 a move by (3, 4) counts 7 and is still a click; (6, 4) counts
            // 10 and starts the drag. Until then the widget gets its moves.
            if ((global - m_press).manhattanLength() < m_threshold)
                return false;
            m_dragging = true;
        }
        PointerMoved(global);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Another button's release does not end the drag, but is kept from the widgets while it
        // runs.
        if (mouse->button() != m_button)
            return m_dragging;
        if (!m_dragging) {
            // A click: the drag never began.
            Finish();
            // The widget must still see the release to complete its click.
            return false;
        }
        Released(mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (m_dragging) {
            CancelDrag();
            return true;
        }
        return false;
    case QEvent::KeyPress:
        if (m_dragging && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            CancelDrag();
            return true;
        }
        return false;
    default:
        return false;
    }
}

QWidget* TControlDragManager::DropTargetAt(const QPoint& global)
{
    // The nearest ancestor that is a target wins; the search ends at the window, so a dialog does
    // not pass the drag on to its parent window.
    for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
        if (dynamic_cast<I_ControlDropTarget*>(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void TControlDragManager::AskTarget(QWidget* target, const QPoint& global, TDragState state)
{
    bool accepted = false;
    QPointer<QWidget> source = m_source;
    Guarded([&] {
        accepted = dynamic_cast<I_ControlDropTarget*>(target)->ControlDragOver(source, target->mapFromGlobal(global),
                                                                              state);
    });
    // A handler that throws counts as a refusal, since accepted is then still false.
    m_accepted = state != TDragState::Leave && accepted;
}

void TControlDragManager::LeaveTarget(const QPoint& global)
{
    if (QWidget* target = m_target)
        AskTarget(target, global, TDragState::Leave);
    m_target = nullptr;
    m_accepted = false;
}

void TControlDragManager::PointerMoved(const QPoint& global)
{
    QWidget* target = DropTargetAt(global);
    // The old target hears Leave before the new one hears Enter.
    if (target != m_target) {
        LeaveTarget(global);
        m_target = target;
        if (target)
            AskTarget(target, global, TDragState::Enter);
    } else if (target) {
        AskTarget(target, global, TDragState::Move);
    }
    UpdateCursor();
}

void TControlDragManager::UpdateCursor()
{
    const QCursor cursor(Accepted() ? Qt::DragCopyCursor : Qt::ForbiddenCursor);
    // Setting a second override would leave one behind after the single restore in Finish.
    if (m_cursorSet) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        m_cursorSet = true;
    }
}

void TControlDragManager::Released(const QPoint& global)
{
    // Asks once more at the release point, so that the answer fits the place of the drop.
    PointerMoved(global);
    // Copied out because LeaveTarget and Finish clear the members; the guarded pointers turn null
    // if a handler deletes a widget.
    const QPointer<QWidget> source = m_source;
    const QPointer<QWidget> target = m_target;
    const bool accepted = Accepted();
    LeaveTarget(global);
    // The drop may ask the user something: the drag is over before it runs.
    Finish();
    if (!accepted || !source || !target)
        return;
    Guarded([&] { dynamic_cast<I_ControlDropTarget*>(target.data())->ControlDragDrop(source, target->mapFromGlobal(global)); });
}
