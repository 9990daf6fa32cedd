/*
 * Turns Qt's paint and mouse events into a paint call on a canvas and into callbacks carrying a
 * button, a shift state and plane pixels. The callbacks are optional, and an event without one is
 * dropped. ConnectMouseController fills in all four, after which the events go straight to a mouse
 * controller.
 */
#include "editor/ui/DrawingPlane.h"

#include "platform/Canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtDebug>
#include <exception>

TDrawingPlane::TDrawingPlane(QWidget* parent) : QWidget(parent)
{
    // Moves without a button pressed reach the views too (the ruler markers follow them).
    setMouseTracking(true);
    // The plane takes the keyboard focus by a click, not by the Tab key.
    setFocusPolicy(Qt::ClickFocus);
}

void TDrawingPlane::InvalidateArea(const TRect& area)
{
    if (!area.IsEmpty())
        update(area.ToQRect());
}

void TDrawingPlane::Paint(TCanvas&, const TRect&) {}

void TDrawingPlane::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    TCanvas canvas(&painter);
    try {
        // The rectangle bounds the whole damaged region, so it may include pixels that did not
        // need repainting.
        Paint(canvas, TRect::FromQRect(event->rect()));
    } catch (const std::exception& e) {
        // Nothing may leave a paint event; what was drawn stays.
        qWarning("plane painting failed: %s", e.what());
    }
}

namespace {

// Serves presses and releases alike. In a release Qt's buttons() no longer holds the released
// button, so that button arrives as the argument but not in the shift state.
void SendPress(TDrawingPlane* plane, const TPlaneMouseEvent& handler, QMouseEvent* event, TShiftState extra = 0)
{
    TMouseButton button{};
    if (!handler || !MouseButtonOf(event->button(), button))
        return;
    const QPoint p = event->position().toPoint();
    handler(plane, button, ShiftStateOf(event->modifiers(), event->buttons()) | extra, p.x(), p.y());
}

} // namespace

void TDrawingPlane::mousePressEvent(QMouseEvent* event)
{
    SendPress(this, OnMouseDown, event);
}

void TDrawingPlane::mouseMoveEvent(QMouseEvent* event)
{
    if (!OnMouseMove)
        return;
    const QPoint p = event->position().toPoint();
    OnMouseMove(this, ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TDrawingPlane::mouseReleaseEvent(QMouseEvent* event)
{
    SendPress(this, OnMouseUp, event);
}

void TDrawingPlane::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double click in place of the second press, so without this a quick second press
    // of another button would be lost. A left double click gives OnDblClick with no second
    // OnMouseDown, yet its release still calls OnMouseUp.
    if (event->button() != Qt::LeftButton) {
        SendPress(this, OnMouseDown, event, ssDouble);
        return;
    }
    if (OnDblClick) {
        const QPoint p = event->position().toPoint();
        OnDblClick(this, p.x(), p.y());
    }
}

// Ctrl with the left button held gives ssCtrl | ssLeft; keys and buttons not tested here leave no
// trace.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= ssShift;
    if (modifiers & Qt::AltModifier)
        state |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        state |= ssCtrl;
    if (buttons & Qt::LeftButton)
        state |= ssLeft;
    if (buttons & Qt::RightButton)
        state |= ssRight;
    if (buttons & Qt::MiddleButton)
        state |= ssMiddle;
    return state;
}

bool MouseButtonOf(Qt::MouseButton qt, TMouseButton& button)
{
    switch (qt) {
    case Qt::LeftButton:
        button = TMouseButton::mbLeft;
        return true;
    case Qt::RightButton:
        button = TMouseButton::mbRight;
        return true;
    case Qt::MiddleButton:
        button = TMouseButton::mbMiddle;
        return true;
    default:
        // The output is left untouched, so callers must check the result before using it.
        return false;
    }
}

void ConnectMouseController(TDrawingPlane& plane, TMouseController& controller)
{
    // Replaces whatever callbacks the plane had, so a second call moves it to another controller.
    // The lambdas hold a reference and do not keep the controller alive.
    plane.OnMouseDown = [&controller](TDrawingPlane*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
        controller.MouseDown(b, s, x, y);
    };
    plane.OnMouseMove = [&controller](TDrawingPlane*, TShiftState s, int32_t x, int32_t y) {
        controller.MouseMove(s, x, y);
    };
    plane.OnMouseUp = [&controller](TDrawingPlane*, TMouseButton b, TShiftState s, int32_t x, int32_t y) {
        controller.MouseUp(b, s, x, y);
    };
    plane.OnDblClick = [&controller](TDrawingPlane*, int32_t x, int32_t y) { controller.DblClick(x, y); };
}
