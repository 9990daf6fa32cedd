// Guide bars: dragged out of the rulers, moved and removed by their handles, edited in the
// single-guide dialog, and put back when their gesture is cancelled. Every change of the
// lists marks the design modified.

#include "FaceEditorFixture.h"

#include "document/SheetObject.h"
#include "editor/RulerTicks.h"
#include "editor/ui/CardEdGuideManager.h"
#include "editor/ui/GuideDialogs.h"
#include "editor/ui/GuideHandle.h"
#include "support/PixelSupport.h"

#include <QTest>

namespace {

// Answers the single-guide dialog: the position it gives and the answer.
class TAnsweringGuideDialogs : public I_GuideDialogs {
public:
    // Not used by these tests; the answer false reports that nothing was changed.
    bool ExecGridSettings(TSheetObject&) override { return false; }
    bool ExecGuideSettings(TSheetObject&, const TPoint&, const TPoint&) override { return false; }
    // Notes what the editor handed in before overwriting the position. The new position is written
    // even when the answer is Cancelled, so a caller that took it over without looking at the
    // answer would be caught.
    TGuideLineAnswer ExecGuideLine(const QPoint&, TCoordValue& position, int32_t faceLength, int32_t) override
    {
        ++Calls;
        ShownPosition = position.Value;
        FaceLength = faceLength;
        position.Value = NewPosition;
        return Answer;
    }

    TGuideLineAnswer Answer = TGuideLineAnswer::Cancelled;
    int32_t NewPosition = 0;
    int Calls = 0;
    int32_t ShownPosition = 0;
    int32_t FaceLength = 0;
};

class GuideTest : public FaceEditorTest {
public:
    // The panel that draws the rulers and holds the editor and the guide handles. Coordinates pass
    // through it because mapTo and mapFrom need an ancestor, and editor and handle are not each
    // other's.
    QWidget* Rulers() const { return Editor->OuterPanel(); }
    // A client pixel of the editor in the rulers' (the outer panel's) coordinates.
    QPoint InRulers(const QPoint& editorPoint) const { return Editor->mapTo(Rulers(), editorPoint); }
    // A handle sits in the rulers beside the editor, not above it.
    QPoint OnHandle(const QWidget* handle, const QPoint& editorPoint) const
    {
        return handle->mapFrom(Rulers(), InRulers(editorPoint));
    }

    // Presses in a ruler at the point (rulers' coordinates), drags into the editor and
    // releases at the editor's client pixel.
    void DragFromRuler(const QPoint& press, const QPoint& release)
    {
        // The moves and the release go to the panel too, although the pointer is over the editor
        // by then: in Qt the widget that was pressed keeps the mouse until the button is released.
        QTest::mousePress(Rulers(), Qt::LeftButton, Qt::NoModifier, press);
        QTest::mouseMove(Rulers(), (press + InRulers(release)) / 2);
        QTest::mouseMove(Rulers(), InRulers(release));
        QTest::mouseRelease(Rulers(), Qt::LeftButton, Qt::NoModifier, InRulers(release));
    }
    // The top ruler above a document X, the left ruler beside a document Y.
    QPoint TopRuler(int32_t x) const { return {InRulers(Px(x, 0)).x(), 10}; }
    // Ten pixels in from the outer edge, which lies within the ruler band. Only the Y matters for
    // the ruler.
    QPoint LeftRuler(int32_t y) const { return {10, InRulers(Px(0, y)).y()}; }

    TGuideHandle* Handle(bool vertical, int index) const
    {
        return Editor->GuideManager()->Handles(vertical).at(static_cast<size_t>(index));
    }
    // Puts a vertical guide on the sheet as a starting point. The modified flag is cleared
    // afterwards, so a later check of it speaks of the gesture and not of this preparation.
    void AddVertical(int32_t x)
    {
        Editor->AddGuide(true, x);
        Sheet->ClearModified();
    }
    QPoint HandleMiddle() const { return {TGuideHandle::Size / 2, TGuideHandle::Size / 2}; }
    // Picks the handle up and moves it to the editor's client pixel (not released).
    void PickUp(TGuideHandle* handle, const QPoint& to)
    {
        // Both events go to the handle, in its own coordinates. They can lie far outside it once
        // the pointer is over the editor.
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, HandleMiddle());
        QTest::mouseMove(handle, OnHandle(handle, to));
    }
};

TEST_F(GuideTest, TheTopRulerGivesVerticalGuidesTheLeftOneHorizontalOnes)
{
    // Pressed above 2000 but released at 1600: the guide's position comes from the release, and
    // the release's Y plays no part.
    DragFromRuler(TopRuler(2000), Px(1600, 1000));
    EXPECT_EQ(Positions(Sheet->VerticalGuides), (std::vector<int32_t>{1600}));
    EXPECT_TRUE(Sheet->IsModified());
    DragFromRuler(LeftRuler(1000), Px(4000, 3200));
    EXPECT_EQ(Positions(Sheet->HorizontalGuides), (std::vector<int32_t>{3200}));
    EXPECT_EQ(Editor->GuideManager()->Handles(true).size(), 1u);
    EXPECT_EQ(Editor->GuideManager()->Handles(false).size(), 1u);
    EXPECT_EQ(Editor->CurrentOperator(), nullptr);
    EXPECT_EQ(Steps(), 0) << "guides are not part of the face's history";
}

TEST_F(GuideTest, ThePressesThatStartNoGuide)
{
    struct Case {
        const char* why;
        QPoint press;
    } const cases[] = {
        {"the corner square where the rulers meet", {10, 10}},
        {"the top ruler beside the face", {0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QPoint press = c.press;
        // A zero X marks the case whose place depends on the layout. It is replaced by a point of
        // the top ruler above -3000, which is left of the face.
        if (press.x() == 0)
            press.setX(TopRuler(-3000).x());
        QTest::mousePress(Rulers(), Qt::LeftButton, Qt::NoModifier, press);
        // Looked at while the button is down, when a guide gesture would be running.
        EXPECT_EQ(Editor->CurrentOperator(), nullptr);
        QTest::mouseRelease(Rulers(), Qt::LeftButton, Qt::NoModifier, press);
    }
    EXPECT_EQ(Sheet->VerticalGuides.Count() + Sheet->HorizontalGuides.Count(), 0);
}

TEST_F(GuideTest, AGuideReleasedOffTheFaceIsNotAdded)
{
    // The face is 8640 wide, so 9600 is beyond its right edge.
    DragFromRuler(TopRuler(2000), Px(9600, 1000));
    EXPECT_EQ(Sheet->VerticalGuides.Count(), 0);
    EXPECT_EQ(Editor->GuideManager()->Handles(true).size(), 0u);
}

TEST_F(GuideTest, TheGhostFollowsThePointerAcrossTheEditor)
{
    QTest::mousePress(Rulers(), Qt::LeftButton, Qt::NoModifier, TopRuler(2000));
    QTest::mouseMove(Rulers(), InRulers(Px(3200, 1000)));
    ASSERT_EQ(Editor->CurrentOperator(), Editor->GuideManager()->GuideEditor());
    const QImage shot = View->Window->Shot();
    // The pointer is at Y 1000 and the pixel read is at 4600, so this also shows that the line
    // crosses the editor's whole height and not just the face.
    const QPoint at = Editor->mapTo(View->Window.get(), Px(3200, 4600));
    // Below the face, the red line inverts the plane's pale colour in its red channel.
    EXPECT_EQ(shot.pixel(at) | 0xFF000000u, qRgb(240 ^ 255, 243, 255));
    EXPECT_EQ(Editor->GetMarkers(), rmX) << "the top ruler marks the guide";
    QTest::mouseRelease(Rulers(), Qt::LeftButton, Qt::NoModifier, InRulers(Px(3200, 1000)));
    EXPECT_EQ(Positions(Sheet->VerticalGuides), (std::vector<int32_t>{3200}));
}

TEST_F(GuideTest, AHandleMovesItsGuide)
{
    AddVertical(1600);
    TGuideHandle* handle = Handle(true, 0);
    PickUp(handle, Px(4000, 1000));
    // The guide leaves the list on pick-up and comes back only with the end of the gesture. Every
    // way of cancelling therefore has to restore it.
    EXPECT_EQ(Sheet->VerticalGuides.Count(), 0) << "picked up, the guide is off the sheet";
    EXPECT_TRUE(handle->PickedUp());
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, OnHandle(handle, Px(4000, 1000)));
    EXPECT_EQ(Positions(Sheet->VerticalGuides), (std::vector<int32_t>{4000}));
    EXPECT_TRUE(Sheet->IsModified());
}

TEST_F(GuideTest, CancelledGesturesPutThePickedUpGuideBack)
{
    struct Case {
        const char* why;
        std::function<void(GuideTest&, TGuideHandle*)> cancel;
    } const cases[] = {
        {"Escape", [](GuideTest& t, TGuideHandle*) { QTest::keyClick(t.Editor, Qt::Key_Escape); }},
        {"another button",
         [](GuideTest& t, TGuideHandle* h) {
             // The left button is still held here; a second button pressed during the gesture
             // cancels it.
             QTest::mousePress(h, Qt::RightButton, Qt::NoModifier, t.HandleMiddle());
             QTest::mouseRelease(h, Qt::RightButton, Qt::NoModifier, t.HandleMiddle());
         }},
        // What the window's widgets hear when another window takes the mouse and the keys.
        {"the window is deactivated",
         [](GuideTest& t, TGuideHandle*) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(t.Editor, &deactivate);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Sheet->VerticalGuides.Clear();
        // The list was emptied behind the manager's back, so its handles have to be brought into
        // line before the next guide is added.
        Editor->GuideManager()->RebuildGuideHandles();
        AddVertical(1600);
        // A QPointer, because the gesture's end may discard the handle; it then turns null instead
        // of dangling, and the late release is skipped.
        QPointer<TGuideHandle> handle = Handle(true, 0);
        PickUp(handle, Px(4000, 1000));
        c.cancel(*this, handle);
        EXPECT_EQ(Editor->CurrentOperator(), nullptr);
        EXPECT_EQ(Positions(Sheet->VerticalGuides), (std::vector<int32_t>{1600}));
        ASSERT_EQ(Editor->GuideManager()->Handles(true).size(), 1u);
        EXPECT_FALSE(Handle(true, 0)->PickedUp());
        // The release that follows does nothing more.
        if (handle)
            QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, HandleMiddle());
        EXPECT_EQ(Positions(Sheet->VerticalGuides), (std::vector<int32_t>{1600}));
        // Widgets released with deleteLater go only when their posted event is handled. No event
        // loop runs between the cases, so it is done by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(GuideTest, ReleasedOffTheFaceTheGuideIsGoneAndTheDesignModified)
{
    AddVertical(1600);
    TGuideHandle* handle = Handle(true, 0);
    PickUp(handle, Px(-2000, 1000));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, OnHandle(handle, Px(-2000, 1000)));
    EXPECT_EQ(Sheet->VerticalGuides.Count(), 0);
    EXPECT_TRUE(Sheet->IsModified());
    QPointer<TGuideHandle> gone = handle;
    // The handle must outlive the release it is still handling, so its deletion is deferred and
    // takes place here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull()) << "the handle was discarded after its gesture";
}

TEST_F(GuideTest, TheSingleGuideDialogMovesKeepsOrDeletesTheGuide)
{
    TAnsweringGuideDialogs dialogs;
    // The editor keeps a pointer to this local object, so it is reset before the function returns.
    Editor->SetGuideDialogs(&dialogs);
    struct Case {
        const char* why;
        TGuideLineAnswer answer;
        std::vector<int32_t> after;
        bool modified;
    } const cases[] = {
        {"moved", TGuideLineAnswer::Changed, {2500}, true},
        {"kept", TGuideLineAnswer::Cancelled, {1600}, false},
        {"deleted", TGuideLineAnswer::Deleted, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Sheet->VerticalGuides.Clear();
        Editor->GuideManager()->RebuildGuideHandles();
        AddVertical(1600);
        dialogs.Answer = c.answer;
        dialogs.NewPosition = 2500;
        // The right button opens the dialog. A deleted guide takes its handle with it, hence the
        // QPointer.
        QPointer<TGuideHandle> handle = Handle(true, 0);
        QTest::mousePress(handle, Qt::RightButton, Qt::NoModifier, HandleMiddle());
        QTest::mouseRelease(handle, Qt::RightButton, Qt::NoModifier, HandleMiddle());
        EXPECT_EQ(dialogs.ShownPosition, 1600);
        EXPECT_EQ(dialogs.FaceLength, 8640);
        EXPECT_EQ(Positions(Sheet->VerticalGuides), c.after);
        // The cancelled case must leave the flag alone even though the dialog wrote 2500 into the
        // position.
        EXPECT_EQ(Sheet->IsModified(), c.modified);
        EXPECT_EQ(Editor->GuideManager()->Handles(true).size(), c.after.size());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Editor->SetGuideDialogs(nullptr);
}

TEST_F(GuideTest, ADoubleClickOnAHandleOpensTheDialogAndKeepsThePosition)
{
    TAnsweringGuideDialogs dialogs;
    Editor->SetGuideDialogs(&dialogs);
    // Deliberately not a multiple of 16, so it falls between two pixels. A position worked out
    // again from the pointer would come back as another number.
    AddVertical(1601);
    TGuideHandle* handle = Handle(true, 0);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, HandleMiddle());
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, HandleMiddle());
    EXPECT_EQ(Positions(Sheet->VerticalGuides), (std::vector<int32_t>{1601})) << "a click moves nothing";
    // Fetched again, since the click picked the guide up and put it back, and the handle from
    // before need not be the one in use now.
    TGuideHandle* again = Handle(true, 0);
    QTest::mouseDClick(again, Qt::LeftButton, Qt::NoModifier, HandleMiddle());
    QTest::mouseRelease(again, Qt::LeftButton, Qt::NoModifier, HandleMiddle());
    // Once for the whole double click, not once for each press in it.
    EXPECT_EQ(dialogs.Calls, 1);
    EXPECT_EQ(dialogs.ShownPosition, 1601);
    Editor->SetGuideDialogs(nullptr);
}

TEST_F(GuideTest, GuidesAreRedLinesWithTrianglesPointingAtThem)
{
    AddVertical(3200);
    Editor->AddGuide(false, 1600);
    View->Window->repaint();
    const QImage shot = View->Window->Shot();
    const QPoint v = Editor->mapTo(View->Window.get(), Px(3200, 4000));
    const QPoint h = Editor->mapTo(View->Window.get(), Px(8000, 1600));
    EXPECT_EQ(shot.pixel(v) | 0xFF000000u, qRgb(255, 0, 0)) << "the vertical line";
    EXPECT_EQ(shot.pixel(h) | 0xFF000000u, qRgb(255, 0, 0)) << "the horizontal line";
    const QRect triangle = Handle(true, 0)->geometry();
    EXPECT_EQ(triangle.size(), QSize(15, 15));
    EXPECT_EQ(triangle.top(), RulerBand - 1 - 15);
    // The middle column of 15 pixels is at offset 7, and it has to meet the guide's line exactly.
    EXPECT_EQ(triangle.left() + 7, v.x()) << "its point on the guide";
    EXPECT_EQ(shot.pixel(v.x(), triangle.top() + 2) | 0xFF000000u, qRgb(255, 0, 0));
    const QRect left = Handle(false, 0)->geometry();
    // The same placement turned by a quarter: one pixel stays free between the triangle and the
    // inner end of the ruler band.
    EXPECT_EQ(left.left(), RulerBand - 1 - 15);
    EXPECT_EQ(left.top() + 7, h.y());
}

} // namespace
