// The mouse controller's dead zone around the press of a held button.

#include "editor/RecordingMouseController.h"

#include <gtest/gtest.h>

namespace {

// The press is kept in static state shared by all controllers, so it is reset on both sides of
// each test.
class MouseControllerTest : public ::testing::Test {
protected:
    void SetUp() override { TMouseController::ResetDrag(); }
    void TearDown() override { TMouseController::ResetDrag(); }

    TRecordingController controller;
};

struct MoveRow {
    int32_t x;
    int32_t y;
    // A move is dropped while both distances from the press are below 5; reaching 5 on one axis is
    // enough to deliver it.
    bool delivered;
    const char* why;
};

// A press at (100, 100) is held through all of them.
const MoveRow kMoves[] = {
    {104, 104, false, "4 right and 4 down: inside the dead zone"},
    {105, 100, true, "5 right: out"},
    {100, 105, true, "5 down: out"},
    {103, 103, false, "back within 5 of the press: dropped again, the zone does not move"},
    {96, 96, false, "4 left and 4 up"},
    {95, 104, true, "5 left"},
    {100, 100, false, "on the press point"},
};

TEST_F(MouseControllerTest, DeadZoneAroundThePress)
{
    controller.MouseMove(0, 101, 101);
    EXPECT_EQ(controller.Log, "move 101,101 ") << "without a press every move goes on";
    controller.MouseDown(TMouseButton::mbLeft, ssLeft, 100, 100);
    EXPECT_TRUE(TMouseController::IsButtonDown());
    for (const auto& row : kMoves) {
        SCOPED_TRACE(row.why);
        // Emptied for each row, so an empty log means that this very move was dropped.
        controller.Log.clear();
        controller.MouseMove(ssLeft, row.x, row.y);
        EXPECT_EQ(!controller.Log.empty(), row.delivered);
    }
    controller.MouseUp(TMouseButton::mbLeft, 0, 100, 100);
    EXPECT_FALSE(TMouseController::IsButtonDown());
    controller.Log.clear();
    // One pixel from the old press, this move would be dropped if the release had left the zone in
    // place.
    controller.MouseMove(0, 101, 101);
    EXPECT_EQ(controller.Log, "move 101,101 ") << "after the release the zone is gone";

    controller.MouseDown(TMouseButton::mbLeft, ssLeft, 100, 100);
    // Stands in for a release that never arrives: the button is still reported as held in the next
    // move, yet the move goes through.
    TMouseController::ResetDrag();
    controller.Log.clear();
    controller.MouseMove(ssLeft, 101, 101);
    EXPECT_EQ(controller.Log, "move 101,101 ") << "a reset forgets the press";
}

} // namespace
