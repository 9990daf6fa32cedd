/*
 * Shows a guide's handle in the ruler and turns the mouse events on it into calls to the guide
 * manager and the card editor. A left press hands the guide to the manager; the moves and the
 * release that follow go to the editor in its own coordinates, and they keep arriving here because
 * Qt gives the pressed widget the mouse until the release. m_pressed covers that span, while
 * m_pickedUp, once set, stays set and keeps the handle blank.
 */
#include "editor/ui/GuideHandle.h"

#include "editor/RulerTicks.h"
#include "editor/ui/CardEdGuideManager.h"
#include "editor/ui/CardEditor.h"
#include "platform/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

TGuideHandle::TGuideHandle(TCardEdGuideManager* manager, QWidget* parent, bool vertical, int32_t position)
    : QWidget(parent), m_manager(manager), m_vertical(vertical), m_position(position)
{
    resize(Size, Size);
    // A vertical guide moves sideways, hence the horizontal sizing cursor.
    setCursor(vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void TGuideHandle::Reposition()
{
    TCardEditor* editor = m_manager ? m_manager->Editor() : nullptr;
    if (!editor)
        return;
    const TCoordSystem& system = editor->CoordSystem();
    const TCoordValue value(m_position);
    // The handle's point lies on the guide, at the inner edge of its ruler band.
    const int tip = RulerBand - 1;
    if (m_vertical) {
        const int x = editor->mapTo(parentWidget(), QPoint(value.ToDeviceX(system) + system.OriginX, 0)).x();
        // Centred on the guide: for x = 200 the 15 pixel handle starts at 193, and its tip, drawn
        // at w / 2 = 7, falls on 200.
        move(x - Size / 2, tip - Size);
    } else {
        const int y = editor->mapTo(parentWidget(), QPoint(0, value.ToDeviceY(system) + system.OriginY)).y();
        move(tip - Size, y - Size / 2);
    }
}

void TGuideHandle::paintEvent(QPaintEvent*)
{
    if (m_pickedUp)
        return;
    QPainter painter(this);
    TCanvas canvas(&painter);
    canvas.Pen = {clRed, 1, psSolid, pmCopy};
    canvas.Brush = {clRed, bsSolid};
    const int w = width();
    const int h = height();
    if (m_vertical)
        canvas.Polygon({{0, 0}, {w - 1, 0}, {w / 2, h - 1}});
    else
        canvas.Polygon({{0, 0}, {0, h - 1}, {w - 1, h / 2}});
}

void TGuideHandle::ShowMarker()
{
    TCardEditor* editor = m_manager ? m_manager->Editor() : nullptr;
    if (!editor)
        return;
    const TPoint at = m_vertical ? TPoint{m_position, 0} : TPoint{0, m_position};
    editor->ShowRulerMarkers(at, m_vertical ? rmX : rmY);
}

void TGuideHandle::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (!m_pickedUp)
        ShowMarker();
}

void TGuideHandle::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!m_pickedUp && m_manager && m_manager->Editor())
        m_manager->Editor()->HideMousePosition();
}

// Needs a manager with an editor; the callers have checked both.
QPoint TGuideHandle::InEditor(const QPointF& point) const
{
    // The editor lies inside the rulers, the handle's parent, not above the handle.
    return m_manager->Editor()->mapFrom(parentWidget(), mapToParent(point.toPoint()));
}

void TGuideHandle::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_manager || !m_manager->Editor())
        return;
    if (m_pressed) {
        // Another button during the drag gives it up: the guide goes back.
        m_manager->Editor()->CancelMouseOperation();
        return;
    }
    if (event->button() == Qt::RightButton)
        EditGuide(event->globalPosition().toPoint());
    else if (event->button() == Qt::LeftButton)
        PickUp(event);
}

void TGuideHandle::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, so the first click's press and release
    // have already picked the guide up and put it down.
    event->accept();
    if (event->button() == Qt::LeftButton && !m_pressed)
        EditGuide(event->globalPosition().toPoint());
}

void TGuideHandle::PickUp(QMouseEvent* event)
{
    // Both flags are set before the manager is called, so PickedUp() already answers true during
    // that call.
    m_pressed = true;
    m_pickedUp = true;
    update();
    m_manager->PickUp(this, ShiftStateOf(event->modifiers(), event->buttons()), InEditor(event->position()));
}

void TGuideHandle::EditGuide(const QPoint& screenPoint)
{
    m_manager->EditGuide(this, screenPoint);
}

void TGuideHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !m_manager || !m_manager->Editor())
        return;
    const QPoint p = InEditor(event->position());
    m_manager->Editor()->OperationMouseMove(ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TGuideHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    // Cleared before the manager is checked, so a handle detached in the middle of a drag still
    // ends its press.
    m_pressed = false;
    if (!m_manager || !m_manager->Editor())
        return;
    const QPoint p = InEditor(event->position());
    m_manager->Editor()->OperationMouseUp(TMouseButton::mbLeft, ShiftStateOf(event->modifiers(), event->buttons()),
                                          p.x(), p.y());
}
