#pragma once
// TDrawingPlane: a control that shows a page surface and maps lengths (1/100 mm) to its
// pixels through its own coordinate system. Its paint covers every pixel it is asked for,
// yet it is not marked opaque (WA_OpaquePaintEvent): Qt paints an opaque widget that a
// moving child has just uncovered over the widgets lying above it, such as
// the position pop-up over the face. Its mouse events are handed on as events, which a
// mouse controller (or a view of its own) takes.

#include "editor/MouseController.h"
#include "foundation/Coordinate.h"
#include "platform/Types.h"

#include <QWidget>
#include <functional>

class TCanvas;
class TDrawingPlane;

using TPlaneMouseEvent = std::function<void(TDrawingPlane* sender, TMouseButton, TShiftState, int32_t x, int32_t y)>;
using TPlaneMouseMoveEvent = std::function<void(TDrawingPlane* sender, TShiftState, int32_t x, int32_t y)>;
using TPlaneDblClickEvent = std::function<void(TDrawingPlane* sender, int32_t x, int32_t y)>;

class TDrawingPlane : public QWidget {
    Q_OBJECT
public:
    explicit TDrawingPlane(QWidget* parent = nullptr);

    TCoordSystem& CoordSystem() { return m_coordSystem; }
    const TCoordSystem& CoordSystem() const { return m_coordSystem; }

    // Asks for that part to be painted again.
    void InvalidateArea(const TRect& area);

    TPlaneMouseEvent OnMouseDown;
    TPlaneMouseMoveEvent OnMouseMove;
    TPlaneMouseEvent OnMouseUp;
    // A left double click; a double click of another button arrives as a press.
    TPlaneDblClickEvent OnDblClick;

protected:
    // Paints the update rectangle (plane pixels) on the plane's canvas; runs inside the
    // paint event only.
    virtual void Paint(TCanvas& canvas, const TRect& updateRect);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TCoordSystem m_coordSystem;
};

// The keys and buttons of a Qt mouse event as the program's shift state.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// False for buttons the program does not know (back, forward, ...).
bool MouseButtonOf(Qt::MouseButton qt, TMouseButton& button);
// Routes a plane's mouse events to a controller; the controller outlives the wiring.
void ConnectMouseController(TDrawingPlane& plane, TMouseController& controller);
