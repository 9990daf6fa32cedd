#include "editor/ui/GrabHandle.h"

#include "editor/ui/CardEditor.h"
#include "platform/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

Qt::CursorShape CursorShapeOf(THandleCursor cursor)
{
    switch (cursor) {
    case THandleCursor::SizeNWSE:
        return Qt::SizeFDiagCursor;
    case THandleCursor::SizeNS:
        return Qt::SizeVerCursor;
    case THandleCursor::SizeNESW:
        return Qt::SizeBDiagCursor;
    case THandleCursor::SizeWE:
        return Qt::SizeHorCursor;
    case THandleCursor::Default:
        break;
    }
    return Qt::ArrowCursor;
}

TGrabHandle::TGrabHandle(TCardEditor* editor, TObjectModifier* modifier, int index)
    : QWidget(editor), m_editor(editor), m_modifier(modifier), m_index(index)
{
    // Not marked opaque although it paints every pixel: the move of an opaque child looks
    // through every sibling above it, and a selection of many objects has thousands.
    setGeometry(-Size, -Size, Size, Size);
    hide();
}

void TGrabHandle::CenterAt(const TPoint& centre)
{
    move(centre.X - Size / 2, centre.Y - Size / 2);
}

void TGrabHandle::SetState(THandleState state, THandleCursor cursor)
{
    const Qt::CursorShape shape = state == THandleState::Active ? CursorShapeOf(cursor) : Qt::ArrowCursor;
    if (!testAttribute(Qt::WA_SetCursor) || this->cursor().shape() != shape)
        setCursor(shape);
    if (state == m_state)
        return;
    m_state = state;
    update();
}

void TGrabHandle::Update()
{
    if (!m_modifier)
        return;
    const TGrabHandleInfo& info = m_modifier->Handle(m_index);
    CenterAt(info.Center);
    SetState(info.State, info.Cursor);
}

void TGrabHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    canvas.Pen = {clWhite, 1, psSolid, pmCopy};
    const TColor fill = m_state == THandleState::Disabled ? clGray : m_state == THandleState::Locked ? clRed : clBlack;
    canvas.Brush = {fill, bsSolid};
    canvas.Rectangle(0, 0, Size, Size);
}

QPoint TGrabHandle::InEditor(const QPointF& point) const
{
    return mapTo(m_editor, point.toPoint());
}

void TGrabHandle::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!m_pressed && m_modifier)
        m_modifier->EnterHandle(m_index);
}

void TGrabHandle::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_modifier || event->button() != Qt::LeftButton || m_state != THandleState::Active || m_pressed)
        return;
    m_pressed = true;
    const QPoint p = InEditor(event->position());
    m_editor->BeginHandleOperation(*m_modifier, m_index, TMouseButton::mbLeft,
                                   ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TGrabHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    const QPoint p = InEditor(event->position());
    m_editor->OperationMouseMove(ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TGrabHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const QPoint p = InEditor(event->position());
    m_editor->OperationMouseUp(TMouseButton::mbLeft, ShiftStateOf(event->modifiers(), event->buttons()), p.x(),
                               p.y());
}
