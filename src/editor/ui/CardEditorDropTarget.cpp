/*
 * Steers the drags over a window to the card editor inside it. The event filter sorts a drag when
 * it enters: local files are left to the window, the editor's own move drag goes to its current
 * operator, and other data is tried against the object transfer. What was decided then is kept in
 * m_passingFiles and m_data, and the move, leave and drop events act on it, so they rely on an
 * enter event having come first. An accepted foreign drop ends in Place, which hands the objects
 * to the editor.
 */
#include "editor/ui/CardEditorDropTarget.h"

#include "document/DrawRectShape.h"
#include "editor/ObjectTransfer.h"
#include "editor/ui/CardEditor.h"
#include "platform/MessageService.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <algorithm>

TCardEditorDropTarget::TCardEditorDropTarget(TCardEditor* editor, QWidget* window)
    : QObject(editor), m_editor(editor), m_window(window)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
}

Qt::DropAction TCardEditorDropTarget::EffectFromKeyState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier) ? Qt::MoveAction : Qt::CopyAction;
}

bool TCardEditorDropTarget::OwnDrag() const
{
    // No flag marks an own drag: it lasts as long as the move operator is the editor's current
    // one, so the answer can change between two events.
    return m_editor->CurrentOperator() == &m_editor->MoveOperator();
}

QPoint TCardEditorDropTarget::InEditor(const QDropEvent* event) const
{
    // The events carry positions relative to the watched window, while the operators and IsInView
    // are given editor coordinates.
    return m_editor->mapFrom(m_window, event->position().toPoint());
}

bool TCardEditorDropTarget::OffersLocalFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

bool TCardEditorDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    const QEvent::Type type = event->type();
    // Files from a file manager are the window's to open or insert, whatever else they offer;
    // so is the rest of their drag, also when its data cannot be read again at the drop.
    if (type == QEvent::DragEnter)
        m_passingFiles = !OwnDrag() && OffersLocalFiles(static_cast<QDropEvent*>(event)->mimeData());
    if (m_passingFiles && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop ||
                           type == QEvent::DragLeave)) {
        // Enter and move keep the flag, drop and leave clear it. The event that ends the drag thus
        // still goes to the window, and the next drag is judged anew.
        m_passingFiles = type != QEvent::Drop && type != QEvent::DragLeave;
        return false;
    }
    switch (type) {
    case QEvent::DragEnter:
        DragEnter(static_cast<QDropEvent*>(event));
        return true;
    case QEvent::DragMove:
        DragMove(static_cast<QDropEvent*>(event));
        return true;
    case QEvent::DragLeave:
        DragLeave();
        return true;
    case QEvent::Drop:
        Drop(static_cast<QDropEvent*>(event));
        return true;
    default:
        return false;
    }
}

namespace {

// Answers the drag with the action, or refuses it here.
void Answer(QDropEvent* event, Qt::DropAction action)
{
    if (action == Qt::IgnoreAction) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

} // namespace

void TCardEditorDropTarget::DragEnter(QDropEvent* event)
{
    // Forgets the data of an earlier drag first: if this one is refused below, the null pointer
    // makes its moves and its drop be refused as well.
    m_data = nullptr;
    const QPoint p = InEditor(event);
    if (OwnDrag()) {
        m_editor->OperationMouseMove(0, p.x(), p.y());
        Answer(event, Qt::MoveAction);
        return;
    }
    I_ObjectTransfer* transfer = m_editor->GetObjectTransfer();
    if (!transfer || !event->mimeData() || !m_editor->GetCard() || !transfer->CanRead(*event->mimeData())) {
        Answer(event, Qt::IgnoreAction);
        return;
    }
    m_data = event->mimeData();
    m_editor->BeginMouseOperation(&m_editor->TargetOperator(), TMouseButton::mbLeft, 0, p.x(), p.y());
    // Taken even out of view, so that the moves keep coming while the pointer nears the view.
    event->setDropAction(m_editor->IsInView(p) ? EffectFromKeyState(event->modifiers()) : Qt::IgnoreAction);
    event->accept();
}

void TCardEditorDropTarget::DragMove(QDropEvent* event)
{
    const QPoint p = InEditor(event);
    if (OwnDrag()) {
        m_editor->OperationMouseMove(0, p.x(), p.y());
        Answer(event, Qt::MoveAction);
        return;
    }
    if (!m_data) {
        Answer(event, Qt::IgnoreAction);
        return;
    }
    m_editor->OperationMouseMove(0, p.x(), p.y());
    Answer(event, m_editor->IsInView(p) ? EffectFromKeyState(event->modifiers()) : Qt::IgnoreAction);
}

void TCardEditorDropTarget::DragLeave()
{
    // Scrolling stops for an own drag too, but its move operation goes on; only the operation
    // begun for foreign data is cancelled.
    m_editor->StopAutoScroll();
    if (!OwnDrag() && m_data) {
        m_editor->CancelOperation();
        m_data = nullptr;
    }
}

void TCardEditorDropTarget::Drop(QDropEvent* event)
{
    const QPoint p = InEditor(event);
    if (OwnDrag()) {
        // The move operator moves the objects; the source must delete nothing.
        m_editor->OperationMouseUp(TMouseButton::mbLeft, 0, p.x(), p.y());
        Answer(event, Qt::IgnoreAction);
        return;
    }
    // The target operator has done its work once the drop comes. It is cancelled before the checks
    // below, so a refused drop does not leave it current.
    if (m_editor->CurrentOperator() == &m_editor->TargetOperator())
        m_editor->CancelOperation();
    // The member is cleared before any return or exception, so no pointer to the data outlives the
    // drop. The copy is dereferenced only after it proves to be this event's own data.
    const QMimeData* held = m_data;
    m_data = nullptr;
    if (!held || held != event->mimeData() || !m_editor->IsInView(p)) {
        Answer(event, Qt::IgnoreAction);
        return;
    }
    m_editor->BringOwnerToFront();
    bool placed = false;
    try {
        placed = Place(*held, p);
    } catch (const Exception& e) {
        // The drag source waits for the drop to end: the message follows it.
        const AnsiString message = e.Message();
        // The text is captured by value because the exception is gone when the timer fires. With
        // the editor as context, the call is dropped if the editor is destroyed before that.
        QTimer::singleShot(0, m_editor, [message] { ShowError(message); });
        Answer(event, Qt::IgnoreAction);
        return;
    }
    Answer(event, placed ? EffectFromKeyState(event->modifiers()) : Qt::IgnoreAction);
}

bool TCardEditorDropTarget::Place(const QMimeData& data, const QPoint& point)
{
    TDroppedObjects dropped = m_editor->GetObjectTransfer()->Read(data);
    // A shape takes precedence: when one was read, the object list is not looked at.
    if (dropped.Shape) {
        m_editor->DropRectShape(std::move(dropped.Shape), {point.x(), point.y()}, dropped.Size);
        return true;
    }
    if (dropped.Objects.empty())
        return false;
    m_editor->DropObjectList(std::move(dropped.Objects), {point.x(), point.y()});
    return true;
}
