// The crop control driven with the mouse, offscreen: its fitted picture, moving and
// resizing the selection with and without an aspect ratio, the whole-picture mode, the
// cursors and the handles' pixels.

#include "ImageEd/ui/RectCutter.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Shows a real control and sends it mouse events, while the callbacks count notifications and
// record where the processed part was painted. The expected numbers depend on the panel size set
// in SetUp and on the 400 x 200 picture set in Start, so a test calls Start before it drags.
class RectCutterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the 5 pixel margin this leaves 300 x 253. A 400 x 200 picture then shows at three
        // quarters, 300 x 150, with its top at 5 + (253 - 150) / 2 = 56. At() has these numbers
        // built in, so change them together.
        cutter.resize(310, 263);
        cutter.OnSelectionChanged = [this](TRectCutter&) { ++changes; };
        cutter.OnSelectionMoving = [this](TRectCutter&) { ++moves; };
        cutter.OnPaintPicture = [](TRectCutter& sender, QPainter& painter) {
            // A flat mid-grey picture makes the frame's inverted pixels, 255 - 128 = 127, easy to
            // tell from untouched ones.
            painter.fillRect(sender.DisplayRect().ToQRect(), QColor(128, 128, 128));
        };
        cutter.OnPaintProcessed = [this](TRectCutter&, QPainter&, const TRect& onScreen) { painted = onScreen; };
        cutter.show();
    }
    // An aspect of {0, 0} leaves the selection's proportions free.
    void Start(TPoint aspect = {0, 0}) { cutter.SetImage(QSize(400, 200), aspect); }
    // The panel point of a picture point.
    static QPoint At(int x, int y) { return QPoint(5 + x * 300 / 400, 56 + y * 150 / 200); }
    // With release false the button stays down, so the caller must send the release itself to end
    // the drag.
    void Drag(QPoint from, QPoint to, bool release = true)
    {
        QTest::mousePress(&cutter, Qt::LeftButton, Qt::NoModifier, from);
        // The stop halfway gives the control two moves, as a real drag would, instead of one jump.
        QTest::mouseMove(&cutter, (from + to) / 2);
        QTest::mouseMove(&cutter, to);
        if (release)
            QTest::mouseRelease(&cutter, Qt::LeftButton, Qt::NoModifier, to);
    }
    // Handles are 7 pixels wide, so an offset of 3 is the middle. The place is read at the moment
    // of the call and is out of date once the selection changes.
    QPoint HandleCentre(int index) const
    {
        const TRect b = cutter.Handle(index).Bounds;
        return QPoint(b.Left + 3, b.Top + 3);
    }
    // Picks the selection (100, 40)-(300, 160) with the corner handles.
    void SelectMiddle()
    {
        // Handles are numbered clockwise from the top-left corner: even numbers are corners, odd
        // ones edges. So 0 is top-left and 4 is bottom-right.
        Drag(HandleCentre(0), At(100, 40));
        Drag(HandleCentre(4), At(300, 160));
        // A failed ASSERT only leaves this helper; the calling test still runs on.
        ASSERT_EQ(cutter.GetSelection(), TRect(100, 40, 300, 160));
    }

    TRectCutter cutter;
    int changes = 0;
    int moves = 0;
    // No real rectangle has these values, so a paint callback that never ran can't pass for one
    // that did.
    TRect painted{-1, -1, -1, -1};
};

TEST_F(RectCutterTest, ThePictureIsFittedAndCentredInsideTheMargin)
{
    EXPECT_FALSE(cutter.HandlesShown()) << "no picture yet";
    Start();
    EXPECT_EQ(cutter.DisplayRect(), TRect(5, 56, 305, 206)) << "available 300 x 253, the picture 300 x 150";
    EXPECT_EQ(cutter.GetSelection(), TRect(0, 0, 400, 200));
    EXPECT_EQ(cutter.GetSelectionOnScreen(), TRect(5, 56, 305, 206));
    EXPECT_EQ(changes, 1) << "the owner hears of the whole picture";
    cutter.resize(200, 400);
    // Available are 190 x 390, so the picture shows at 190 x 95 and its top is 5 + (390 - 95) / 2
    // = 152, rounded down.
    EXPECT_EQ(cutter.DisplayRect(), TRect(5, 152, 195, 247)) << "a narrow panel: the width decides";
    EXPECT_EQ(cutter.GetSelection(), TRect(0, 0, 400, 200)) << "the selection lives in picture pixels";
}

TEST_F(RectCutterTest, MovingStopsAtTheEdgesAndKeepsTheSize)
{
    Start();
    SelectMiddle();
    // Start and SelectMiddle have already caused notifications, so only the difference from here
    // on counts.
    const int told = changes;
    // 300 panel pixels are 400 picture pixels, far more than the 100 free on the left. The left
    // edge stops at 0 and the width stays 200.
    Drag(At(200, 100), At(200, 100) + QPoint(-300, 0));
    EXPECT_EQ(cutter.GetSelection(), TRect(0, 40, 200, 160)) << "past the left edge";
    // The size is 200 x 120, so the furthest top-left corner is (400 - 200, 200 - 120) = (200,
    // 80).
    Drag(At(100, 100), At(100, 100) + QPoint(500, 500));
    EXPECT_EQ(cutter.GetSelection(), TRect(200, 80, 400, 200)) << "past the right and bottom edges";
    EXPECT_EQ(changes, told + 2) << "told once per release";
    EXPECT_GT(moves, 0);
}

TEST_F(RectCutterTest, DuringADragTheProcessedPartStaysWhereItWasTold)
{
    Start();
    SelectMiddle();
    Drag(At(200, 100), At(200, 100) + QPoint(-40, 0), false);
    EXPECT_FALSE(cutter.HandlesShown()) << "hidden while dragging";
    // Grabbing renders the control at once, which runs the paint callback and refreshes the
    // recorded rectangle.
    cutter.grab();
    // (100, 40) maps to (5 + 75, 56 + 30) and (300, 160) to (5 + 225, 56 + 120).
    EXPECT_EQ(painted, TRect(80, 86, 230, 176)) << "where (100, 40)-(300, 160) shows";
    EXPECT_NE(cutter.GetSelectionOnScreen(), painted) << "the frame moves ahead";
    QTest::mouseRelease(&cutter, Qt::LeftButton, Qt::NoModifier, At(200, 100) + QPoint(-40, 0));
    cutter.grab();
    EXPECT_EQ(painted, cutter.GetSelectionOnScreen());
    EXPECT_TRUE(cutter.HandlesShown());
}

TEST_F(RectCutterTest, HandlesSetTheirEdgesAndAreNormalisedOnRelease)
{
    // The target coordinates that matter are multiples of 4 where they lie on the picture, so the
    // three-quarter scale maps them to whole panel pixels and back without rounding. An edge
    // handle ignores the other coordinate: the last row's x of 0 changes nothing.
    struct TCase {
        const char* Why;
        int Handle;
        QPoint To;
        TRect Selection;
    } cases[] = {
        {"top edge", 1, At(150, 60), {100, 60, 300, 160}},
        {"right edge, beyond the picture", 3, QPoint(400, 100), {100, 40, 400, 160}},
        {"bottom-left corner", 6, At(20, 188), {20, 40, 300, 188}},
        {"left edge past the right edge", 7, At(348, 100), {300, 40, 348, 160}},
        {"top edge past the bottom", 1, At(0, 180), {100, 160, 300, 180}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        // The previous row left a different selection, so the starting one is picked again.
        Start();
        SelectMiddle();
        Drag(HandleCentre(c.Handle), c.To);
        EXPECT_EQ(cutter.GetSelection(), c.Selection);
    }
}

TEST_F(RectCutterTest, AnAspectRatioIsKeptByTheCornersAlone)
{
    Start({3, 2});
    // The height of 120 allows a width of 120 x 3 / 2 = 180, although the mouse is beyond the
    // right edge.
    Drag(HandleCentre(4), At(400, 120) + QPoint(60, 0));
    EXPECT_EQ(cutter.GetSelection(), TRect(0, 0, 180, 120)) << "far right, a little down: the height decides";
    Drag(HandleCentre(4), At(60, 199));
    EXPECT_EQ(cutter.GetSelection(), TRect(0, 0, 60, 40)) << "a little right, far down: the width decides";
    // The new width is 60 - 32 = 28. With a height of 19 and the bottom fixed at 40, the top
    // becomes 21, not the 12 under the mouse.
    Drag(HandleCentre(0), At(32, 12));
    EXPECT_EQ(cutter.GetSelection(), TRect(32, 21, 60, 40)) << "the opposite corner stays; 28 x 2 / 3 rounds to 19";
    for (int edge : {1, 3, 5, 7}) {
        SCOPED_TRACE(edge);
        Drag(HandleCentre(edge), At(200, 150));
        EXPECT_EQ(cutter.GetSelection(), TRect(32, 21, 60, 40)) << "edge handles do nothing";
    }
}

TEST_F(RectCutterTest, TheWholePictureModeShowsNoHandles)
{
    Start();
    SelectMiddle();
    const int told = changes;
    // Leaving selection mode counts as a change of selection and is reported once, while the
    // chosen part is remembered for the return.
    cutter.SetSelectionMode(false);
    EXPECT_EQ(changes, told + 1);
    EXPECT_EQ(cutter.GetSelection(), TRect(0, 0, 400, 200));
    EXPECT_FALSE(cutter.HandlesShown());
    const QImage shot = cutter.grab().toImage();
    EXPECT_NE(shot.pixelColor(HandleCentre(0)), QColor(Qt::black)) << "no handle painted";
    // This drag must not disturb the remembered part either, which the last check shows.
    Drag(At(200, 100), At(100, 100));
    EXPECT_EQ(cutter.GetSelection(), TRect(0, 0, 400, 200)) << "nothing to move";
    cutter.SetSelectionMode(true);
    EXPECT_EQ(cutter.GetSelection(), TRect(100, 40, 300, 160)) << "the chosen part comes back";
}

TEST_F(RectCutterTest, EachHandleShowsItsCursor)
{
    Start();
    SelectMiddle();
    const Qt::CursorShape expected[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                         Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                         Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    for (int i = 0; i < 8; ++i) {
        // No button is down, so the cursor has to follow plain hovering.
        QTest::mouseMove(&cutter, HandleCentre(i));
        EXPECT_EQ(cutter.cursor().shape(), expected[i]) << i;
    }
    QTest::mouseMove(&cutter, At(200, 100));
    EXPECT_EQ(cutter.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(RectCutterTest, HandlesAreWhiteFramedBlackSquaresOverAnInvertedDottedFrame)
{
    Start();
    SelectMiddle();
    const QImage shot = cutter.grab().toImage();
    // Handle 2 is the top-right corner. The loop below checks its top row and left column for the
    // white border.
    const TRect handle = cutter.Handle(2).Bounds;
    EXPECT_EQ(handle.Width(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(shot.pixelColor(handle.Left + i, handle.Top), QColor(Qt::white)) << i;
        EXPECT_EQ(shot.pixelColor(handle.Left, handle.Top + i), QColor(Qt::white)) << i;
    }
    EXPECT_EQ(shot.pixelColor(handle.Left + 3, handle.Top + 3), QColor(Qt::black));
    EXPECT_EQ(shot.pixelColor(handle.Left + 1, handle.Top + 5), QColor(Qt::black));
    // Along the top edge between two handles: dots of the inverted grey, gaps of the grey.
    const TRect frame = cutter.GetSelectionOnScreen();
    int inverted = 0, plain = 0;
    // Starting 10 pixels in clears the corner handle, and stopping before 60 stays clear of the
    // one in the middle, which is centred about 75 pixels along the 150 pixel edge.
    for (int x = frame.Left + 10; x < frame.Left + 60; ++x) {
        const QColor c = shot.pixelColor(x, frame.Top);
        inverted += c == QColor(127, 127, 127);
        plain += c == QColor(128, 128, 128);
    }
    // The 50 pixels need only hold more than 10 of both kinds, so the dot pattern may start
    // anywhere.
    EXPECT_GT(inverted, 10);
    EXPECT_GT(plain, 10);
    EXPECT_EQ(shot.pixelColor(frame.Left + 20, frame.Top + 20), QColor(128, 128, 128)) << "no fill";
}

} // namespace
