// The face editor as a view: what it paints (grab handles, the feedback of gestures), how its
// controller routes the mouse (auto-scroll, grab scroll, double clicks, insert tools), its
// module slots and extensions, and its place in the editing unit.

#include "FaceEditorFixture.h"

#include "document/shape/DrawRectangle.h"
#include "document/shape/ShapeCreators.h"
#include "editor/ui/CardEdDrawModes.h"
#include "editor/ui/CardEdMouseController.h"
#include "editor/ui/GrabHandle.h"
#include "platform/Canvas.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <optional>

namespace {

// Sends mouse, key and menu events to a shown face editor and then reads pixels, scroll bars,
// selection and objects. Positions come in three kinds: face units go through Px to editor pixels,
// InWindow turns editor pixels into window pixels, and shots are read in window pixels. At zoom
// 100 one pixel is 16 face units, which is where the exact numbers come from. Shot repaints the
// window before it takes the picture, so tests that look for pixels left behind read the screen
// instead. Gestures are sent as separate press, move and release events where the state between
// them matters.
class ViewTest : public FaceEditorTest {
protected:
    QImage Shot() const
    {
        View->Window->repaint();
        return View->Window->Shot();
    }
    QPoint InWindow(const QPoint& editorPoint) const { return Editor->mapTo(View->Window.get(), editorPoint); }
    QScrollBar* HBar() const { return Editor->ScrollBox()->horizontalScrollBar(); }
    QScrollBar* VBar() const { return Editor->ScrollBox()->verticalScrollBar(); }
};

// --- painting

TEST_F(ViewTest, ASelectedObjectShowsEightBlackHandlesWithWhiteBorders)
{
    Click(Middle(R2));
    const QImage shot = Shot();
    const TRect box = R2->GetBoundingBox(Editor->CoordSystem());
    // Clockwise from the upper left corner, each corner followed by the middle of the next edge.
    // The middles are whole-number halves: an edge 101 pixels long has its handle 50 from its
    // start.
    const QPoint corners[8] = {{box.Left, box.Top},
                               {box.Left + (box.Right - box.Left) / 2, box.Top},
                               {box.Right, box.Top},
                               {box.Right, box.Top + (box.Bottom - box.Top) / 2},
                               {box.Right, box.Bottom},
                               {box.Left + (box.Right - box.Left) / 2, box.Bottom},
                               {box.Left, box.Bottom},
                               {box.Left, box.Top + (box.Bottom - box.Top) / 2}};
    for (const QPoint& c : corners) {
        const QPoint p = InWindow(c);
        EXPECT_EQ(At(shot, p), qRgb(0, 0, 0)) << c.x() << "," << c.y();
        // Three pixels out on the diagonal in both directions is still the handle's border, so
        // these two points are its opposite corners and the square is seven pixels across, centred
        // on the box's corner or edge middle.
        EXPECT_EQ(At(shot, p + QPoint(-3, -3)), qRgb(255, 255, 255)) << "its white border";
        EXPECT_EQ(At(shot, p + QPoint(3, 3)), qRgb(255, 255, 255));
    }
}

TEST_F(ViewTest, ALockedObjectsHandlesAreRed)
{
    // A click selects a locked object as well; the fill of its handles is what differs.
    Click(Middle(R3));
    const TRect box = R3->GetBoundingBox(Editor->CoordSystem());
    EXPECT_EQ(At(Shot(), InWindow({box.Right, box.Bottom})), qRgb(255, 0, 0));
}

TEST_F(ViewTest, HandlesLeaveThePixelsUnderThemAsTheyWere)
{
    const QImage before = Shot();
    Click(Middle(R1));
    Click(Middle(R2), Qt::ShiftModifier);
    // Makes sure the handles did change the picture; otherwise the equality at the end would hold
    // without any having been drawn.
    EXPECT_NE(Shot(), before);
    Editor->ClearSelection();
    // Qt holds back deleteLater until control returns to an event loop, which a test body doesn't
    // do by itself. This runs such deletions now, so that no widget waiting for its end is in the
    // second picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Shot(), before);
}

// --- the grab handles, the editor's own pixels

// What the editor itself draws on a client rectangle at a pixel ratio, its child controls
// left out.
QImage EditorPixels(TCardEditor* editor, const QRect& area, int ratio)
{
    // The picture has ratio times as many pixels each way, while painting goes on in client
    // pixels: an area 100 wide becomes 200 device pixels at ratio 2.
    QImage image(area.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    // A pixel the editor leaves unpainted stays cyan and so can't pass for a handle's white, black
    // or red.
    image.fill(Qt::cyan);
    // The area's top left corner lands on the picture's (0, 0). Leaving DrawChildren out of the
    // flags is what keeps the child controls away.
    editor->render(&image, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
    return image;
}

// The device pixels of a handle's place (client pixels) in a picture of area that are not a
// white border of one client pixel around a square of the fill.
int PixelsUnlikeAHandle(const QImage& picture, const QRect& area, int ratio, const QRect& place, QRgb fill)
{
    // Client pixels relative to the area, then scaled: a handle 10 right of and 4 below the area's
    // corner begins at (20, 8) at ratio 2.
    const QPoint origin = (place.topLeft() - area.topLeft()) * ratio;
    const int side = TGrabHandle::Size * ratio;
    int unlike = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The border is one client pixel, hence ratio device pixels thick. For a handle of 7
            // at ratio 2 the side is 14, and the border is 0, 1, 12 and 13 in each direction.
            const bool border = x < ratio || y < ratio || x >= side - ratio || y >= side - ratio;
            unlike += At(picture, origin + QPoint(x, y)) != (border ? qRgb(255, 255, 255) : fill) ? 1 : 0;
        }
    }
    return unlike;
}

// One way to bring the handles into a state, and the look that must follow. The steps run on the
// test itself, from an empty selection with handles switched on.
struct HandleLookCase {
    const char* why;
    std::function<void(ViewTest&)> steps;
    // None: no handle shows, the face looks as before the selection.
    std::optional<QRgb> fill;
};

const HandleLookCase kHandleLookCases[] = {
    {"a selected object: black squares", [](ViewTest& t) { t.Click(t.Middle(t.R2)); }, qRgb(0, 0, 0)},
    {"a locked one: red squares", [](ViewTest& t) { t.Click(t.Middle(t.R3)); }, qRgb(255, 0, 0)},
    {"deselected: none",
     [](ViewTest& t) {
         t.Click(t.Middle(t.R2));
         t.Editor->ClearSelection();
     },
     std::nullopt},
    {"hidden: none",
     [](ViewTest& t) {
         t.Click(t.Middle(t.R2));
         t.Editor->Selector()->ShowHandles(false);
     },
     std::nullopt},
};

TEST_F(ViewTest, TheEditorDrawsTheHandlesAtAnyPixelRatio)
{
    // The whole face of 8640 x 4240 with 300 units, nearly 19 pixels, around it, so that handles
    // on objects near the face's edge aren't cut off.
    const QRect area(Px(-300, -300), Px(8940, 4540));
    for (const int ratio : {1, 2}) {
        for (const HandleLookCase& c : kHandleLookCases) {
            SCOPED_TRACE(std::string(c.why) + " at ratio " + std::to_string(ratio));
            // Each row begins from the same state. The hidden row leaves the handles switched off,
            // and the rows run a second time at ratio 2, so both calls are needed before the
            // reference picture is taken.
            Editor->ClearSelection();
            Editor->Selector()->ShowHandles(true);
            const QImage before = EditorPixels(Editor, area, ratio);
            c.steps(*this);
            const QImage after = EditorPixels(Editor, area, ratio);
            if (!c.fill) {
                // Nothing may differ from the picture taken before the steps, which covers the
                // whole area and not just the places of the handles.
                EXPECT_EQ(DifferingPixels(after, before), 0);
                continue;
            }
            // Handles(0) below belongs to the first selected object, so exactly one must be
            // selected for the loop to test the right handles.
            ASSERT_EQ(Editor->GetSelection().Count(), 1);
            for (const TGrabHandle* handle : Editor->Selector()->Handles(0))
                EXPECT_EQ(PixelsUnlikeAHandle(after, area, ratio, handle->Geometry(), *c.fill), 0) << handle->Index();
        }
    }
}

TEST_F(ViewTest, AHandleIsGreyWhileDisabled)
{
    Click(Middle(R2));
    const struct {
        THandleState state;
        QRgb fill;
    } rows[] = {{THandleState::Disabled, qRgb(128, 128, 128)}, {THandleState::Active, qRgb(0, 0, 0)},
                {THandleState::Locked, qRgb(255, 0, 0)}};
    for (const int ratio : {1, 2}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::to_string(static_cast<int>(row.state)) + " at ratio " + std::to_string(ratio));
            // A handle of its own, made on the selected object's modifier but drawn straight into
            // a picture, so that its state can be set freely without the editor taking part.
            TGrabHandle handle(*Editor->Selector()->Modifier(0), 0);
            handle.CenterAt({10, 10});
            handle.SetState(row.state, THandleCursor::SizeNWSE);
            handle.SetShown(true);
            QImage picture(QSize(20, 20) * ratio, QImage::Format_RGB32);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::cyan);
            {
                // The canvas lives in its own block and is gone before the picture's pixels are
                // read.
                TCanvas canvas(&picture);
                handle.Draw(canvas);
            }
            const QRect area(0, 0, 20, 20);
            EXPECT_EQ(PixelsUnlikeAHandle(picture, area, ratio, handle.Geometry(), row.fill), 0);
            const QRect drawn = QRect(handle.Geometry().topLeft() * ratio, handle.Geometry().size() * ratio);
            int cyan = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    cyan += picture.pixel(x, y) == qRgb(0, 255, 255) ? 1 : 0;
            // The picture has 20 x 20 client pixels. With a handle 7 wide, 400 - 49 = 351 stay
            // cyan at ratio 1, and 1600 - 196 = 1404 at ratio 2.
            EXPECT_EQ(cyan, 400 * ratio * ratio - drawn.width() * drawn.height()) << "nothing drawn beyond it";
        }
    }
}

TEST_F(ViewTest, AfterAMoveTheScreenShowsTheHandlesOnlyWhereTheObjectIs)
{
    Click(Middle(R1));
    // The steps build on each other: the undo takes back what came before it, and the zoom acts on
    // the object where that leaves it. Reordering them changes what is tested.
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"dragged", [this] { Drag(Middle(R1), Middle(R1) + QPoint(45, 20)); }},
        {"moved by keys", [this] {
             for (int i = 0; i < 6; ++i)
                 QTest::keyClick(Editor, Qt::Key_Left, Qt::ShiftModifier);
         }},
        {"undone", [this] { Editor->Undo(); }},
        {"zoomed", [this] { Editor->SetZoom(150); }},
    };
    for (const auto& [step, move] : moves) {
        move();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The screen is read first and without a forced repaint, so handle pixels left at an
        // earlier place show up as a difference from the window's own picture.
        const QImage seen = WindowOnScreen(*View->Window->windowHandle());
        EXPECT_EQ(DifferingPixels(seen, View->Window->Shot()), 0) << step;
    }
}

TEST_F(ViewTest, AMoveOfManyHandlesLeavesWhatAFreshPaintShows)
{
    // Enough objects that their handles ask for one repaint around all of them.
    std::vector<TDrawObject*> many = {R1, R2};
    // Eight more objects join R1 and R2. Each is 400 units wide with 100 between neighbours, and
    // the last one ends at 1200 + 7 * 500 = 4700, well inside the face.
    for (int i = 0; many.size() < 10; ++i)
        many.push_back(AddRectangle("", {800 + i * 500, 3400, 1200 + i * 500, 3800}));
    Editor->ClearSelection();
    for (TDrawObject* object : many)
        Editor->AddSelection(object);
    // Lets the repaints queued by the selection finish, so that those after the key presses come
    // from the move alone.
    QCoreApplication::processEvents();
    const TRect before = R1->GetCoordBox();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(Editor, Qt::Key_Right);
    QCoreApplication::processEvents();
    // Without a real move the two pictures would agree trivially.
    ASSERT_NE(R1->GetCoordBox(), before) << "the keys moved nothing";
    const QImage seen = WindowOnScreen(*View->Window->windowHandle());
    EXPECT_EQ(DifferingPixels(seen, View->Window->Shot()), 0);
    const TRect box = R1->GetBoundingBox(Editor->CoordSystem());
    EXPECT_EQ(At(seen, InWindow({box.Right, box.Bottom})), qRgb(0, 0, 0)) << "a handle at the moved corner";
}

TEST_F(ViewTest, TheRubberBandShowsWhileDraggedAndGoesAtTheRelease)
{
    // Below the face, over the plane's own colour.
    const QPoint from = Px(400, 4400);
    const QPoint to = Px(3000, 4800);
    QTest::mousePress(Editor, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(Editor, to);
    const QImage during = Shot();
    // The band's edge inverts the plane colour where its dots fall.
    int inverted = 0;
    // The plane beside the face is (240, 243, 255), and inverted that is (255 - 240, 255 - 243,
    // 255 - 255) = (15, 12, 0).
    for (int x = from.x(); x <= to.x(); ++x)
        inverted += At(during, InWindow({x, from.y()})) == qRgb(15, 12, 0) ? 1 : 0;
    // The edge is dotted, so just a part of it is inverted. The band is 2600 units or about 162
    // pixels wide, and more than 54 of them must be.
    EXPECT_GT(inverted, (to.x() - from.x()) / 3);
    QTest::mouseRelease(Editor, Qt::LeftButton, Qt::NoModifier, to);
    const QImage after = Shot();
    for (int x = from.x(); x <= to.x(); ++x)
        ASSERT_NE(At(after, InWindow({x, from.y()})), qRgb(15, 12, 0));
}

TEST_F(ViewTest, TheMoveGhostShowsExactlyWhereTheObjectLands)
{
    Editor->SetDragRunner(nullptr);
    const QPoint from = Middle(R1);
    const QPoint by(37, 11);
    // Selects the object before the first picture. Otherwise the handles appearing at the press
    // would count as pixels changed by the ghost.
    Click(from);
    const QImage before = Shot();
    QTest::mousePress(Editor, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(Editor, from + by);
    // Taken while the button is still down, since the release moves the object itself.
    const QImage during = Shot();
    QTest::mouseRelease(Editor, Qt::LeftButton, Qt::NoModifier, from + by);
    // 37 pixels are 592 units and 11 are 176, so the box ends at (1392, 976, 2992, 1776).
    EXPECT_EQ(R1->GetCoordBox(), (TRect{800 + 37 * 16, 800 + 11 * 16, 2400 + 37 * 16, 1600 + 11 * 16}));
    // Every pixel the ghost changed lies on the outline the object has now.
    const TRect landed = R1->GetBoundingBox(Editor->CoordSystem());
    // The comparison keeps to the scroll box's viewport; what changes elsewhere in the window
    // isn't looked at.
    const QRect view(Editor->ScrollBox()->viewport()->mapTo(View->Window.get(), QPoint(0, 0)),
                     Editor->ScrollBox()->viewport()->size());
    int changed = 0;
    for (int y = view.top(); y <= view.bottom(); ++y) {
        for (int x = view.left(); x <= view.right(); ++x) {
            if (before.pixel(x, y) == during.pixel(x, y))
                continue;
            ++changed;
            const QPoint p = Editor->mapFrom(View->Window.get(), QPoint(x, y));
            // Right and Bottom lie just past the box, so its last column and row are one less. The
            // second range of each pair keeps a pixel on the extended line of an edge from
            // counting.
            const bool onOutline = ((p.x() == landed.Left || p.x() == landed.Right - 1) && p.y() >= landed.Top &&
                                    p.y() < landed.Bottom) ||
                                   ((p.y() == landed.Top || p.y() == landed.Bottom - 1) && p.x() >= landed.Left &&
                                    p.x() < landed.Right);
            ASSERT_TRUE(onOutline) << p.x() << "," << p.y();
        }
    }
    // Guards against a ghost that was never drawn, for which the loop would find nothing to object
    // to. The outline goes round the box, so it must change more pixels than one edge has.
    EXPECT_GT(changed, landed.Width());
}

// --- the controller

TEST_F(ViewTest, AGestureLeavingTheViewScrollsFasterTheLongerItRuns)
{
    // From the middle both bars have room to go down; at their minimum the scrolling to the upper
    // left couldn't be seen.
    HBar()->setValue(HBar()->maximum() / 2);
    VBar()->setValue(VBar()->maximum() / 2);
    QTest::mousePress(Editor, Qt::LeftButton, Qt::NoModifier, Px(8000, 4000));
    // Twenty pixels beyond the view's upper left corner, in the editor's coordinates as they are
    // before any scrolling shifts the editor.
    const QPoint outside = Editor->mapFrom(Editor->ScrollBox()->viewport(), QPoint(-20, -20));
    QTest::mouseMove(Editor, outside);
    TCardEdMouseController* controller = Editor->MouseController();
    ASSERT_TRUE(controller->AutoScrolling());
    EXPECT_EQ(controller->AutoScrollInterval(), TCardEdMouseController::FirstScrollDelay);
    EXPECT_EQ(controller->AutoScrollDirection(), (TPoint{-5, -5}));
    const int h = HBar()->value();
    const int v = VBar()->value();
    // The step grows by 5 after every five ticks: 5 * 5 + 5 * 10 + 15 = 90 pixels in all. The
    // timer's method is called directly, so the test doesn't wait for real time.
    const int steps[] = {5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 15};
    int moved = 0;
    for (const int step : steps) {
        controller->AutoScrollTimer();
        moved += step;
        EXPECT_EQ(HBar()->value(), h - moved);
        EXPECT_EQ(VBar()->value(), v - moved);
    }
    // The first tick comes after FirstScrollDelay, the later ones at ScrollInterval.
    EXPECT_EQ(controller->AutoScrollInterval(), TCardEdMouseController::ScrollInterval);
    QTest::mouseRelease(Editor, Qt::LeftButton, Qt::NoModifier, outside);
    EXPECT_FALSE(controller->AutoScrolling());
}

TEST_F(ViewTest, AGuideDragNeverScrollsByItself)
{
    // The outer panel gets these events, not the editor. The x is the face's 2000 mapped into the
    // panel, while y is simply the panel's tenth pixel row.
    QTest::mousePress(Editor->OuterPanel(), Qt::LeftButton, Qt::NoModifier,
                      {Editor->mapTo(Editor->OuterPanel(), Px(2000, 0)).x(), 10});
    QTest::mouseMove(Editor->OuterPanel(), {-30, 100});
    EXPECT_FALSE(Editor->MouseController()->AutoScrolling());
    QTest::mouseRelease(Editor->OuterPanel(), Qt::LeftButton, Qt::NoModifier, {-30, 100});
}

TEST_F(ViewTest, TheMiddleButtonScrollsAndStartsNoGesture)
{
    const QPoint start = Px(4000, 2000);
    const int h = HBar()->value();
    QTest::mousePress(Editor, Qt::MiddleButton, Qt::NoModifier, start);
    EXPECT_TRUE(Editor->MouseController()->IsGrabScrolling());
    // A left press on an object would normally select it; here neither an operator starts nor does
    // the selection change.
    QTest::mousePress(Editor, Qt::LeftButton, Qt::NoModifier, Middle(R1));
    EXPECT_EQ(Editor->CurrentOperator(), nullptr) << "other presses are ignored meanwhile";
    QTest::mouseRelease(Editor, Qt::LeftButton, Qt::NoModifier, Middle(R1));
    EXPECT_EQ(SelectedNames(), "");
    QTest::mouseMove(Editor, start + QPoint(-30, 0));
    QTest::mouseRelease(Editor, Qt::MiddleButton, Qt::NoModifier, start + QPoint(-30, 0));
    EXPECT_FALSE(Editor->MouseController()->IsGrabScrolling());
    // The face follows the pointer: 30 pixels to the left raise the bar by 30. The release at the
    // same editor point adds nothing more.
    EXPECT_EQ(HBar()->value(), h + 30);
}

TEST_F(ViewTest, ADoubleClickSelectsTheTextObjectUnderAShape)
{
    auto cover = std::make_unique<TDrawRectangle>();
    cover->Frame() = TCoordRect(700, 2300, 2500, 3300);
    TDrawRectangle* shape = cover.get();
    Face->AddObject(std::move(cover));
    // Gives the shape a name, so that SelectedNames would show it if the double click picked it
    // instead of the text.
    Names[shape] = "S";
    Editor->ClearSelection();
    QTest::mouseDClick(Editor, Qt::LeftButton, Qt::NoModifier, Middle(Text));
    QTest::mouseRelease(Editor, Qt::LeftButton, Qt::NoModifier, Middle(Text));
    EXPECT_EQ(SelectedNames(), "T");
    Editor->ClearSelection();
    // Some 3 pixels inside the cover's lower right corner, where only the shape is hit.
    QTest::mouseDClick(Editor, Qt::LeftButton, Qt::NoModifier, Px(2450, 3250));
    QTest::mouseRelease(Editor, Qt::LeftButton, Qt::NoModifier, Px(2450, 3250));
    EXPECT_EQ(SelectedNames(), "") << "a shape alone: nothing";
}

TEST_F(ViewTest, AnInsertToolServesOneGesture)
{
    QAction rectangleTool;
    // Tools and actions are matched by position: triggering the first action makes tool 0 current,
    // and -1 stands for no tool.
    std::vector<TCreatorFactory> tools{
        [](I_ObjectGestureSite& site) { return std::make_unique<TDrawRectangleCreator>(site); }};
    Editor->SetDrawModes(std::make_unique<TCardEdDrawModes>(tools, std::vector<QAction*>{&rectangleTool}));
    rectangleTool.trigger();
    EXPECT_TRUE(rectangleTool.isChecked());
    ASSERT_EQ(Editor->DrawModes()->CurrentTool(), 0);
    // All four numbers are multiples of 16, so the way through whole pixels and back gives exactly
    // the same box.
    Drag(Px(5600, 3200), Px(7200, 4000));
    ASSERT_EQ(Face->Objects.Count(), 6);
    // The new object is at the front of the list, ahead of the five the fixture put on the face.
    EXPECT_EQ(Face->Objects[0]->GetCoordBox(), (TRect{5600, 3200, 7200, 4000}));
    EXPECT_EQ(Editor->DrawModes()->CurrentTool(), -1);
    EXPECT_FALSE(rectangleTool.isChecked());
    EXPECT_EQ(Steps(), 1);
}

// --- modules, extensions, the unit

class TTestPopupMenu : public TCardEdPopupMenu {
public:
    // Counts how often the editor asks for its menu. With none returned, no menu opens that the
    // test would have to close.
    QMenu* Menu() override
    {
        ++Asked;
        return nullptr;
    }
    int Asked = 0;
};

TEST_F(ViewTest, NoContextMenuDuringAGesture)
{
    auto menu = std::make_unique<TTestPopupMenu>();
    // The editor takes ownership of the menu, and this pointer stays to read the counter.
    TTestPopupMenu* raw = menu.get();
    Editor->SetEdPopupMenu(std::move(menu));
    QContextMenuEvent idle(QContextMenuEvent::Mouse, Px(8000, 4000));
    QCoreApplication::sendEvent(Editor, &idle);
    EXPECT_EQ(raw->Asked, 1);
    QTest::mousePress(Editor, Qt::LeftButton, Qt::NoModifier, Px(8000, 4000));
    QContextMenuEvent during(QContextMenuEvent::Mouse, Px(8000, 4000));
    QCoreApplication::sendEvent(Editor, &during);
    EXPECT_EQ(raw->Asked, 1);
    QTest::mouseRelease(Editor, Qt::LeftButton, Qt::NoModifier, Px(8000, 4000));
}

class TBaseExtension : public TCardEdExtension {
    RM_CARD_ED_EXTENSION(TBaseExtension)
};
// Counts as a TBaseExtension too, which is what makes the order of registration matter in the
// tests below.
class TSubExtension : public TBaseExtension {
    RM_CARD_ED_EXTENSION(TSubExtension)
};

TEST_F(ViewTest, ExtensionsOfOneClassAreRegisteredOnce)
{
    EXPECT_EQ(Editor->FindExtension<TBaseExtension>(), nullptr);
    Editor->addExtension(std::make_unique<TBaseExtension>());
    // Allowed, because the extension already there is no TSubExtension. The second TSubExtension
    // further down is refused because one is registered.
    Editor->addExtension(std::make_unique<TSubExtension>());
    EXPECT_EQ(dynamic_cast<TSubExtension*>(Editor->FindExtension<TBaseExtension>()), nullptr)
        << "the first instance in registration order";
    EXPECT_EQ(Editor->FindExtension<TSubExtension>()->Editor(), Editor);
    EXPECT_EQ(Utf8MessageOf([&] { Editor->addExtension(std::make_unique<TSubExtension>()); }), "addExtension");
}

TEST_F(ViewTest, ABaseExtensionAfterItsSubclassIsRefused)
{
    Editor->addExtension(std::make_unique<TSubExtension>());
    // The registered TSubExtension is already a TBaseExtension, so a search for the base class
    // would find it, and the new one is turned away.
    EXPECT_EQ(Utf8MessageOf([&] { Editor->addExtension(std::make_unique<TBaseExtension>()); }), "addExtension");
}

class TTestUnit : public TEditingUnit {
public:
    // Counts the notices that reach the unit; the test compares counts before and after a click.
    void Changed() override { ++Changes; }
    void EditCurrentCard() override {}
    int Changes = 0;
};

TEST_F(ViewTest, TheUnitHandsTheFaceAndHearsTheChanges)
{
    TTestUnit unit;
    // Takes away the fixture's face first, so that the face seen later can only have come through
    // the unit.
    Editor->SetCard(nullptr);
    EXPECT_EQ(Editor->GetPageSize(), (TPoint{0, 0}));
    Editor->SetEditingUnit(&unit);
    unit.SetSheet(Sheet.get());
    unit.SetCard(Face);
    EXPECT_EQ(Editor->GetCard(), Face);
    EXPECT_EQ(Editor->GetPageSize(), (TPoint{8640, 4240}));
    const int before = unit.Changes;
    Click(Middle(R1));
    EXPECT_GT(unit.Changes, before);
    // The unit is a local and ends before the fixture's editor does, so the editor must let go of
    // it here.
    Editor->SetEditingUnit(nullptr);
}

TEST_F(ViewTest, TabLeavesTheEditorWithoutScrollingTheView)
{
    auto* next = new QLineEdit(View->Window.get());
    next->setGeometry(0, 0, 20, 20);
    next->show();
    Editor->setFocus();
    ASSERT_TRUE(Editor->hasFocus());
    const QPoint scroll(HBar()->value(), VBar()->value());
    // Far from 0 a jump of the view would change the bars; near 0 it might go unnoticed.
    ASSERT_GT(scroll.x(), 1000) << "the face lies in the middle of a far larger page";
    QTest::keyClick(Editor, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus()) << "the focus goes on to the next control";
    EXPECT_EQ(QPoint(HBar()->value(), VBar()->value()), scroll);
}

TEST_F(ViewTest, ZoomAndCentring)
{
    Editor->SetZoom(200);
    EXPECT_EQ(Face->Zoom, 200);
    // 8640 units at 8 per pixel give 1080 pixels, twice the 540 of zoom 100.
    EXPECT_EQ(Editor->CoordSystem().PixelsX, 1080);
    Face->ViewCenter = {0, 0};
    Editor->CenterCard();
    // The face begins at 50000 on the page in both directions, and half its size, 4320 and 2120,
    // leads to its middle.
    EXPECT_EQ(Face->ViewCenter, (TPoint{50000 + 4320, 50000 + 2120}));
    // Zoom 0 means that no zoom was chosen yet; the layout replaces it with 100.
    Face->Zoom = 0;
    Editor->Relayout();
    EXPECT_EQ(Face->Zoom, 100) << "a face shown for the first time";
    EXPECT_EQ(Editor->CoordSystem().PixelsX, 540);
}

} // namespace
