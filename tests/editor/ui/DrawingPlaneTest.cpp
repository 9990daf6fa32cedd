// The plane's Qt mouse events as its mouse controller sees them: a double click, buttons
// other than the left one, keys held, the dead zone.

#include "editor/RecordingMouseController.h"
#include "editor/ui/DrawingPlane.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One Qt mouse event for the plane.
struct QtEvent {
    // The controller's log is built only from these six values, so each row states what Qt itself
    // would send.
    QEvent::Type type;
    Qt::MouseButton button;
    // The buttons still down after the event, so a release row has None here while button names
    // the one let go.
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    int x;
    int y;
};

constexpr auto Press = QEvent::MouseButtonPress;
constexpr auto Release = QEvent::MouseButtonRelease;
constexpr auto Double = QEvent::MouseButtonDblClick;
constexpr auto Move = QEvent::MouseMove;
constexpr auto L = Qt::LeftButton;
constexpr auto R = Qt::RightButton;
constexpr auto M = Qt::MiddleButton;
constexpr Qt::MouseButtons None = Qt::NoButton;

// The log text is compared whole, so an extra, lost or reordered call fails the row.
struct SequenceRow {
    std::vector<QtEvent> events;
    const char* log;
    const char* why;
};

// The number after # adds up the buttons and keys held: left alone gives 8 and right alone 16, so
// both with Alt give 26, which leaves 2 for Alt. In the last row the move from 50,50 to 52,53 is
// swallowed, and the one to 60,50 is logged.
const SequenceRow kSequences[] = {
    {{{Press, L, L, {}, 10, 10}, {Release, L, None, {}, 10, 10}, {Double, L, L, {}, 10, 10},
      {Release, L, None, {}, 10, 10}, {Press, L, L, {}, 30, 30}},
     "down L 10,10 #8 up L 10,10 dbl 10,10 up L 10,10 down L 30,30 #8 ",
     "a double click is one press and one double click, and the next press is the user's"},
    {{{Press, R, R, {}, 5, 6}, {Release, R, None, {}, 5, 6}, {Double, R, R, {}, 5, 6}, {Release, R, None, {}, 5, 6}},
     "down R 5,6 #16 up R 5,6 down R 5,6 #80 up R 5,6 ", "a right double click arrives as a second press"},
    {{{Press, M, M, Qt::ShiftModifier | Qt::ControlModifier, 1, 2}}, "down M 1,2 #37 ",
     "the middle button with Shift and Ctrl held"},
    {{{Press, L, L | R, Qt::AltModifier, 1, 2}}, "down L 1,2 #26 ", "Alt, and both buttons held"},
    {{{Press, Qt::BackButton, Qt::BackButton, {}, 1, 2}, {Release, Qt::BackButton, None, {}, 1, 2}}, "",
     "buttons the program does not know go nowhere"},
    {{{Press, L, L, {}, 50, 50}, {Move, Qt::NoButton, L, {}, 52, 53}, {Move, Qt::NoButton, L, {}, 60, 50}},
     "down L 50,50 #8 move 60,50 ", "the plane's moves pass the dead zone"},
};

TEST(DrawingPlane, MouseEventsReachTheController)
{
    TRecordingController controller;
    for (const auto& row : kSequences) {
        SCOPED_TRACE(row.why);
        // The drag state is static, and several rows end with a button still down. Without the
        // reset the next row would start inside that drag.
        TMouseController::ResetDrag();
        TDrawingPlane plane;
        plane.resize(100, 100);
        ConnectMouseController(plane, controller);
        // The controller serves all rows, so its log must be empty before a row's events are sent.
        controller.Log.clear();
        for (const QtEvent& e : row.events) {
            const QPointF at(e.x, e.y);
            QMouseEvent event(e.type, at, plane.mapToGlobal(at), e.button, e.buttons, e.modifiers);
            QApplication::sendEvent(&plane, &event);
        }
        EXPECT_EQ(controller.Log, row.log);
    }
    // The last row ends with the left button down, and that state would outlive this test.
    TMouseController::ResetDrag();
}

} // namespace
