// Selecting, moving, resizing and snapping objects of a real design with QTest mouse and key
// sequences on the offscreen face editor. One pixel is 16/100 mm; the results are the
// objects' boxes in 1/100 mm, and every gesture that changes the face is one undo step.

#include "FaceEditorFixture.h"

#include "document/DrawGroup.h"
#include "document/DrawRectShape.h"
#include "document/ObjectModifier.h"
#include "document/SheetObject.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEdMouseController.h"
#include "editor/ui/GrabHandle.h"

#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <functional>

namespace {

// --- selecting

struct SelectionCase {
    const char* why;
    // Takes the base fixture, so the cases cast down to SelectionTest before they use its Band or
    // its Click on an object. The cast is valid because Run passes itself.
    std::function<void(FaceEditorTest&)> gestures;
    // The expected names joined by commas, in name order and not in order of selection: R3 clicked
    // first and R1 after it still read "R1,R2,R3". An empty string means that nothing is selected.
    const char* selected;
};

class SelectionTest : public FaceEditorTest {
public:
    // Plays one case on the editor that the whole table shares. Clearing the selection first keeps
    // the cases independent of each other. The undo history is not cleared between them, so a step
    // recorded by an earlier case would show up here as well.
    void Run(const SelectionCase& c)
    {
        SCOPED_TRACE(c.why);
        Editor->ClearSelection();
        c.gestures(*this);
        EXPECT_EQ(SelectedNames(), c.selected);
        EXPECT_EQ(Steps(), 0) << "selecting changes nothing";
    }
    // A rubber band between two document points, from empty space.
    void Band(const TPoint& a, const TPoint& b, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The points are converted to pixels in the order given, so a band can also be drawn from
        // right to left or upwards.
        Drag(Px(a), Px(b), modifiers);
    }
    using FaceEditorTest::Click;
    // Clicks the middle of an object's box. The using-declaration above is needed because this
    // overload would otherwise hide the base class's Click on a pixel, which the body calls.
    void Click(TDrawObject* object, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Click(Middle(object), modifiers);
    }
};

TEST_F(SelectionTest, ClicksAndBands)
{
    const SelectionCase cases[] = {
        {"a click selects", [](FaceEditorTest& t) { static_cast<SelectionTest&>(t).Click(t.R1); }, "R1"},
        {"a click on another replaces the selection",
         [](FaceEditorTest& t) {
             auto& s = static_cast<SelectionTest&>(t);
             s.Click(t.R1);
             s.Click(t.R2);
         },
         "R2"},
        {"Shift adds",
         [](FaceEditorTest& t) {
             auto& s = static_cast<SelectionTest&>(t);
             s.Click(t.R1);
             s.Click(t.R2, Qt::ShiftModifier);
         },
         "R1,R2"},
        {"Ctrl adds an unselected object",
         [](FaceEditorTest& t) {
             auto& s = static_cast<SelectionTest&>(t);
             s.Click(t.R1);
             s.Click(t.R2, Qt::ControlModifier);
         },
         "R1,R2"},
        {"Ctrl takes a selected one away",
         [](FaceEditorTest& t) {
             auto& s = static_cast<SelectionTest&>(t);
             s.Click(t.R1);
             s.Click(t.R2, Qt::ShiftModifier);
             // Ctrl toggles: on R2 in the case before it added, on the already selected R1 it
             // removes, so R2 alone is left.
             s.Click(t.R1, Qt::ControlModifier);
         },
         "R2"},
        {"a click on one of several selected keeps them all",
         [](FaceEditorTest& t) {
             auto& s = static_cast<SelectionTest&>(t);
             s.Click(t.R1);
             s.Click(t.R2, Qt::ShiftModifier);
             // The plain press on a selected object must not reduce the selection to that object.
             // Otherwise a drag that starts there could not carry the others along, as the move of
             // R1 and R2 together expects.
             s.Click(t.R1);
         },
         "R1,R2"},
        {"a click on empty space empties it",
         [](FaceEditorTest& t) {
             auto& s = static_cast<SelectionTest&>(t);
             s.Click(t.R1);
             s.FaceEditorTest::Click(t.Px(8000, 4000));
         },
         ""},
        {"a locked object is selected too", [](FaceEditorTest& t) { static_cast<SelectionTest&>(t).Click(t.R3); },
         "R3"},
        {"a band selects what it meets", [](FaceEditorTest& t) { static_cast<SelectionTest&>(t).Band({400, 400}, {3500, 1000}); },
         "R1,R2"},
        {"drawn the other way round too",
         [](FaceEditorTest& t) { static_cast<SelectionTest&>(t).Band({5000, 1000}, {400, 400}); }, "R1,R2"},
        {"in the include mode only what it holds whole",
         [](FaceEditorTest& t) {
             // The mode belongs to the editor and would outlive the case, so it is set back after
             // the band. The band to 3500 x 2000 holds R1 (800..2400 x 800..1600) whole but cuts
             // through R2, which reaches to 4800 x 2400.
             t.Editor->SetIncludedSelect();
             static_cast<SelectionTest&>(t).Band({400, 400}, {3500, 2000});
             t.Editor->SetIntersectSelect();
         },
         "R1"},
        {"a band with Shift adds, each object once",
         [](FaceEditorTest& t) {
             auto& s = static_cast<SelectionTest&>(t);
             s.Click(t.R3);
             s.Click(t.R1, Qt::ShiftModifier);
             // The band meets R1, which is already selected, and R2, which is not. R1 must neither
             // be listed twice nor be toggled off, and R3, far to the right of the band, must
             // stay.
             s.Band({400, 400}, {3500, 1000}, Qt::ShiftModifier);
         },
         "R1,R2,R3"},
        {"a band without Shift starts afresh",
         [](FaceEditorTest& t) {
             auto& s = static_cast<SelectionTest&>(t);
             s.Click(t.R3);
             // The band runs below R1, which ends at 1600, and left of R2, which begins at 3200,
             // so T is what it meets. R3 missing from the result shows that the old selection was
             // dropped.
             s.Band({400, 2000}, {2600, 3400});
         },
         "T"},
    };
    for (const SelectionCase& c : cases)
        Run(c);
}

// Fixes the order inside the selection: index 0 is the newest entry and the modifiers run parallel
// to it. The handle tests rely on this when they ask for modifier 0 to reach the object clicked
// last.
TEST_F(FaceEditorTest, TheObjectSelectedLastComesFirst)
{
    Click(Middle(R1));
    Click(Middle(R2), Qt::ShiftModifier);
    ASSERT_EQ(Editor->GetSelection().Count(), 2);
    EXPECT_EQ(Editor->GetSelection()[0], R2);
    const std::vector<TObjectModifier*> modifiers = Editor->GetModifiers();
    ASSERT_EQ(modifiers.size(), 2u);
    EXPECT_EQ(&modifiers[0]->Object(), R2);
    // Each modifier knows whether it is part of a multiple selection. The flag has to be updated
    // for the remaining object too when another one is deselected, which the Ctrl click below
    // checks.
    EXPECT_TRUE(modifiers[0]->MultiSelect() && modifiers[1]->MultiSelect());
    Click(Middle(R2), Qt::ControlModifier);
    EXPECT_FALSE(Editor->GetModifiers()[0]->MultiSelect()) << "one left: not a multiple selection";
}

// The state summarises the locks of the selected objects. An empty selection has a state of its
// own and counts neither as all locked nor as none locked. R3 is the locked object of the design.
TEST_F(FaceEditorTest, TheLockStateOfTheSelection)
{
    struct Case {
        std::vector<TDrawObject*> selected;
        TSelectionLockState state;
    } const cases[] = {
        {{}, TSelectionLockState::Empty},
        {{R1}, TSelectionLockState::NoneLocked},
        {{R3}, TSelectionLockState::AllLocked},
        {{R1, R3}, TSelectionLockState::SomeLocked},
    };
    for (const auto& c : cases) {
        Editor->ClearSelection();
        for (TDrawObject* object : c.selected)
            Editor->AddSelection(object);
        EXPECT_EQ(Editor->GetSelectionLockState(), c.state) << c.selected.size();
    }
}

TEST_F(FaceEditorTest, SelectAllEndsWithTheBottomObjectFirst)
{
    Editor->SelectAll();
    EXPECT_EQ(SelectedNames(), "L,R1,R2,R3,T");
    // New entries go to the front of the selection, so finding the last entry of Objects there
    // means that it was added last.
    EXPECT_EQ(Editor->GetSelection()[0], Face->Objects[Face->Objects.Count() - 1]);
}

// A kind with no grab handles.
class THandleless : public TDrawRectShape {
public:
    // Without a modifier class there is nothing to build handles from, and the editor refuses to
    // select such an object.
    const TDrawObjModifierClass* ModifierClass() const override { return nullptr; }
};

TEST_F(FaceEditorTest, AnObjectWithoutHandlesCannotBeSelected)
{
    THandleless object;
    object.Frame() = TCoordRect(0, 0, 100, 100);
    // R1 is selected first so that the refused call has something to spoil: the exception must
    // leave the existing selection as it was.
    Click(Middle(R1));
    EXPECT_EQ(Utf8MessageOf([&] { Editor->AddSelection(&object); }), "TCardEditor.AddSelection");
    EXPECT_EQ(SelectedNames(), "R1");
}

// --- moving

struct MoveCase {
    const char* why;
    // May be empty: the press that starts the drag then selects the object by itself.
    std::vector<const char*> select; // clicked in order, the later ones with Shift
    const char* pressed;              // the object the drag starts on
    QPoint by;                        // pixels
    TRect r1, r2, r3;                 // the boxes afterwards
    // The undo steps that the drag adds. A selection in which nothing can move, or a drag that
    // ends where it began, must add none.
    int steps;
};

// The boxes of the fixture's three rectangles before a gesture, 100 x 50, 100 x 100 and 100 x 50
// pixels in size. The tables use them for the objects that must stay put, so they have to agree
// with the fixture.
const TRect R1Before{800, 800, 2400, 1600};
const TRect R2Before{3200, 800, 4800, 2400};
const TRect R3Before{5600, 800, 7200, 1600};

// The results are the start box plus 16 units for each pixel: 5 left and 7 down turn 800, 800 into
// 720, 912. At the view's edge the box keeps its size: 4000 pixels left would put the left edge at
// -63200, but it stops at -50000 and the right edge follows at -48400.
const MoveCase kMoveCases[] = {
    {"ten pixels right move 1.6 mm right and nothing down", {}, "R1", {10, 0}, {960, 800, 2560, 1600}, R2Before,
     R3Before, 1},
    {"left and down", {}, "R1", {-5, 7}, {720, 912, 2320, 1712}, R2Before, R3Before, 1},
    {"both selected move together", {"R1", "R2"}, "R2", {20, 10}, {1120, 960, 2720, 1760},
     {3520, 960, 5120, 2560}, R3Before, 1},
    {"the box stops at the view's left edge", {}, "R1", {-4000, 0}, {-50000, 800, -48400, 1600}, R2Before, R3Before,
     1},
    {"a locked object does not move", {}, "R3", {20, 10}, R1Before, R2Before, R3Before, 0},
    {"only the unlocked ones of a mixed selection move", {"R3", "R1"}, "R1", {0, 10}, {800, 960, 2400, 1760},
     R2Before, R3Before, 1},
    {"back where it started: no step", {}, "R1", {0, 0}, R1Before, R2Before, R3Before, 0},
};

TEST_F(FaceEditorTest, MoveCases)
{
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.why);
        Editor->ClearSelection();
        // The first click replaces the selection and the later ones add with Shift. For R3 and R1
        // this gives the mixed selection in which only R1 may move.
        for (size_t i = 0; i < c.select.size(); ++i)
            Click(Middle(c.select[i] == std::string("R1") ? R1 : c.select[i] == std::string("R2") ? R2 : R3),
                  i ? Qt::ShiftModifier : Qt::NoModifier);
        TDrawObject* pressed = std::string(c.pressed) == "R1" ? R1 : std::string(c.pressed) == "R2" ? R2 : R3;
        const QPoint from = Middle(pressed);
        // Counted just before the drag, so the difference belongs to the drag alone.
        const int before = Steps();
        Drag(from, from + c.by);
        EXPECT_EQ(R1->GetCoordBox(), c.r1);
        EXPECT_EQ(R2->GetCoordBox(), c.r2);
        EXPECT_EQ(R3->GetCoordBox(), c.r3);
        EXPECT_EQ(Steps() - before, c.steps);
        // The operator exists only while a gesture runs; one left behind would still be in charge
        // when the next case starts.
        EXPECT_EQ(Editor->CurrentOperator(), nullptr);
        // Undoing brings the boxes back to the values the next case starts from, and clearing then
        // drops the history. A loop is used because some cases record no step.
        while (Face->Performer().CanUndo())
            Face->Performer().Undo();
        Face->Performer().Clear();
    }
}

// The view's runner stands in for the system's drag and drop and records how often it ran and
// which formats it was given. The move itself comes from the drop: 30 pixels are 480 units, so 800
// becomes 1280.
TEST_F(FaceEditorTest, TheMoveRunsAsADragThatCarriesTheSelection)
{
    Click(Middle(R1));
    Drag(Middle(R1), Middle(R1) + QPoint(30, 0));
    EXPECT_EQ(View->Runner->Runs, 1);
    EXPECT_TRUE(View->Runner->Formats.contains(TTestObjectTransfer::ObjectsFormat));
    EXPECT_EQ(R1->GetCoordBox(), (TRect{1280, 800, 2880, 1600}));
}

// The Ctrl press takes R1 out of the selection before the pointer moves. Nothing is selected by
// then, so there is nothing to drag and the runner must not be called.
TEST_F(FaceEditorTest, CtrlOnASelectedObjectDeselectsAndStartsNoDrag)
{
    Click(Middle(R1));
    Drag(Middle(R1), Middle(R1) + QPoint(30, 0), Qt::ControlModifier);
    EXPECT_EQ(SelectedNames(), "");
    EXPECT_EQ(View->Runner->Runs, 0);
    EXPECT_EQ(R1->GetCoordBox(), R1Before);
}

TEST_F(FaceEditorTest, EscapeDuringTheDragMovesAndDeletesNothing)
{
    // The path leads the pointer over the editor, 40 pixels from where it started, in window
    // coordinates. Without the drop that follows, the drag ends as it does when cancelled.
    View->Runner->Path = {{View->Window.get(), Editor->mapTo(View->Window.get(), Middle(R1) + QPoint(40, 40))}};
    View->Runner->Drop = false;
    Drag(Middle(R1), Middle(R1) + QPoint(40, 40));
    EXPECT_EQ(R1->GetCoordBox(), R1Before);
    // Still the five objects L, R1, R2, R3 and T. A move drag that ended without a drop must not
    // take its source objects off the face.
    EXPECT_EQ(Face->Objects.Count(), 5);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Editor->CurrentOperator(), nullptr);
}

// With no runner set, the editor has to finish the move by itself with the same result: -10 pixels
// are -160 units and 25 are 400, so R2's corner goes from 3200, 800 to 3040, 1200, again in one
// step.
TEST_F(FaceEditorTest, WithoutADragRunnerTheMoveStaysInTheEditor)
{
    Editor->SetDragRunner(nullptr);
    View->Runner = nullptr;
    Drag(Middle(R2), Middle(R2) + QPoint(-10, 25));
    EXPECT_EQ(R2->GetCoordBox(), (TRect{3040, 1200, 4640, 2800}));
    EXPECT_EQ(Steps(), 1);
}

// --- snapping while moving

struct SnapCase {
    const char* why;
    // The two switches are independent of each other. With both off a guide on the sheet has no
    // effect, as the last case shows.
    bool grid, guides;
    std::vector<int32_t> verticalGuides;
    QPoint by;
    TRect r1;
};

// In the grid case the drag is purely horizontal, yet the box also goes up by 100, because an axis
// snaps even when the pointer did not move along it. In the guide cases 130 pixels are 2080 units
// and put the left edge at 2880, 120 short of the guide. 113 pixels put it at 2608, 392 short,
// which is too far to be caught.
const SnapCase kSnapCases[] = {
    // The left edge would land 40 from the grid point 1000, the right one 60 from 2500; the top
    // edge 200 from 1000, the bottom one 100 from 1500.
    {"the grid: each axis by the edge with the smaller correction", true, false, {}, {10, 0},
     {1000, 700, 2600, 1500}},
    // The guide at 3000 lies 8 pixels from the moved left edge.
    {"a guide catches the left edge", false, true, {3000}, {130, 0}, {3000, 800, 4600, 1600}},
    {"a guide 25 pixels away does not", false, true, {3000}, {113, 0}, {2608, 800, 4208, 1600}},
    {"no switch: the raw move", false, false, {3000}, {130, 0}, {2880, 800, 4480, 1600}},
};

TEST_F(FaceEditorTest, SnapCases)
{
    for (const SnapCase& c : kSnapCases) {
        SCOPED_TRACE(c.why);
        Sheet->GridSnap = c.grid;
        Sheet->GuideSnap = c.guides;
        // The editor and its sheet are shared by the cases, so the guides of the case before have
        // to go first.
        Sheet->VerticalGuides.Clear();
        for (const int32_t g : c.verticalGuides)
            Sheet->VerticalGuides.AddItem().Value = g;
        Editor->ClearSelection();
        // R1 is not selected at this point; the press both selects it and starts the move.
        Drag(Middle(R1), Middle(R1) + c.by);
        EXPECT_EQ(R1->GetCoordBox(), c.r1);
        EXPECT_EQ(Steps(), 1);
        Face->Performer().Undo();
        Face->Performer().Clear();
    }
}

// --- resizing through the grab handles

const TGrabHandle* HandleOf(TCardEditor* editor, int modifier, int handle)
{
    // Modifier 0 is the object selected last. Handles are numbered clockwise from the top-left
    // corner: 0 top left, 1 top, 3 right, 4 bottom right, 7 left. A wrong index throws from at()
    // instead of reading past the end.
    return editor->Selector()->Handles(modifier).at(static_cast<size_t>(handle));
}

// Presses the editor in a handle's middle, moves by the pixels and releases.
void DragHandle(TCardEditor* editor, const TGrabHandle* handle, const QPoint& by,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Taken once before the press, because the handle moves along with the object while the drag
    // is running.
    const QPoint middle = handle->Geometry().center();
    QTest::mousePress(editor, Qt::LeftButton, modifiers, middle);
    // The moves go through mouseEvent because QTest::mouseMove takes no modifiers, and Shift has
    // to stay held during the whole drag. The halfway point makes it a drag with more than one
    // move.
    QTest::mouseEvent(QTest::MouseMove, editor, Qt::NoButton, modifiers, middle + by / 2);
    QTest::mouseEvent(QTest::MouseMove, editor, Qt::NoButton, modifiers, middle + by);
    QTest::mouseRelease(editor, Qt::LeftButton, modifiers, middle + by);
}

struct ResizeCase {
    const char* why;
    // The handle's number as HandleOf counts it, on the modifier of R2.
    int handle;
    QPoint by;
    // Shift is held from the press to the release. On a corner of a single rectangle it forces a
    // square.
    bool shift;
    bool grid;
    TRect r2;
};

// The corner moved by 10, 20 pixels gives 4800 + 160 = 4960 and 2400 + 320 = 2720. With Shift, the
// 1760 x 1920 box is cut to 1760 square, so the bottom is 2560. With the grid, 4960 goes to 5000
// and 2720 to 2500, while the edges that were not dragged stay at 3200 and 800. The top edge
// ignores the 33 pixels sideways, and the left edge, dragged past 4800, becomes the right one.
const ResizeCase kResizeCases[] = {
    {"the bottom-right corner", 4, {10, 20}, false, false, {3200, 800, 4960, 2720}},
    // The handles of the left and top edges sit on the pixel before the frame (the object's
    // bounding box), a pixel's length before its edge.
    {"the top edge", 1, {33, -20}, false, false, {3200, 464, 4800, 2400}},
    {"the left edge past the right one: normalised", 7, {120, 0}, false, false, {4800, 800, 5104, 2400}},
    {"Shift on a corner: a square of the smaller side", 4, {10, 20}, true, false, {3200, 800, 4960, 2560}},
    {"with the grid the corner snaps", 4, {10, 20}, false, true, {3200, 800, 5000, 2500}},
};

TEST_F(FaceEditorTest, ResizeCases)
{
    for (const ResizeCase& c : kResizeCases) {
        SCOPED_TRACE(c.why);
        Sheet->GridSnap = c.grid;
        Editor->ClearSelection();
        // Selects R2 anew in each case, so modifier 0 is its modifier and the handles stand at the
        // box that the undo restored.
        Click(Middle(R2));
        DragHandle(Editor, HandleOf(Editor, 0, c.handle), c.by, c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(R2->GetCoordBox(), c.r2);
        EXPECT_EQ(Steps(), 1);
        EXPECT_EQ(Editor->CurrentOperator(), nullptr);
        Face->Performer().Undo();
        Face->Performer().Clear();
    }
}

TEST_F(FaceEditorTest, HandlesFollowTheObjectAndShowTheirCursors)
{
    Click(Middle(R2));
    // The pointers are kept across the move at the end, so the test also shows that the handles
    // are shifted and not replaced by new ones.
    const std::vector<const TGrabHandle*> handles = Editor->Selector()->Handles(0);
    ASSERT_EQ(handles.size(), 8u);
    // The box in the editor's pixels, not in document units, as the handles are placed on it.
    const TRect box = R2->GetBoundingBox(Editor->CoordSystem());
    // Seven pixels square and centred on the corner: three pixels on each side of it.
    EXPECT_EQ(handles[0]->Geometry(), QRect(box.Left - 3, box.Top - 3, 7, 7));
    EXPECT_EQ(handles[4]->Geometry(), QRect(box.Right - 3, box.Bottom - 3, 7, 7));
    // In handle order, clockwise from the top left. Opposite handles share a cursor, so entry i
    // equals entry i + 4.
    const Qt::CursorShape cursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                        Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                        Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    for (int i = 0; i < 8; ++i) {
        const TGrabHandle* handle = handles[static_cast<size_t>(i)];
        EXPECT_EQ(handle->Cursor(), cursors[i]) << i;
        QTest::mouseMove(Editor, handle->Geometry().center());
        // The cursor has to be set on the editor itself when the pointer comes over a handle;
        // asking only the handle would not show that.
        EXPECT_EQ(Editor->cursor().shape(), cursors[i]) << "the editor over handle " << i;
    }
    Drag(Middle(R2), Middle(R2) + QPoint(50, 0));
    EXPECT_EQ(handles[0]->Geometry().topLeft(), QPoint(box.Left - 3 + 50, box.Top - 3)) << "after the move";
}

// A locked object can be selected, but its handles are in the Locked state, show the plain arrow
// and start no resize.
TEST_F(FaceEditorTest, ALockedObjectsHandlesIgnorePresses)
{
    Click(Middle(R3));
    const TGrabHandle* handle = HandleOf(Editor, 0, 4);
    EXPECT_EQ(handle->State(), THandleState::Locked);
    EXPECT_EQ(handle->Cursor(), Qt::ArrowCursor);
    DragHandle(Editor, handle, {30, 30});
    EXPECT_EQ(R3->GetCoordBox(), R3Before);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(FaceEditorTest, AHandleOfOneOfSeveralResizesThemAll)
{
    Click(Middle(R1));
    Click(Middle(R2), Qt::ShiftModifier);
    // R2's right edge 20 pixels further: the selection scales about its left edge at 800.
    DragHandle(Editor, HandleOf(Editor, 0, 3), {20, 0});
    // The selection's width grows from 4000 to 4320, a factor of 1.08. R1's right edge becomes 800
    // + 1600 * 1.08 = 2528, and R2's left edge 800 + 2400 * 1.08 = 3392. The heights stay because
    // a side handle changes one axis.
    EXPECT_EQ(R1->GetCoordBox(), (TRect{800, 800, 2528, 1600}));
    EXPECT_EQ(R2->GetCoordBox(), (TRect{3392, 800, 5120, 2400}));
    EXPECT_EQ(Steps(), 1);
}

TEST_F(FaceEditorTest, AGroupResizesThroughItsHandlesKeepingItsAspectWithShift)
{
    TDrawObjList both;
    both.Add(R1);
    both.Add(R2);
    Face->GroupObjects(both);
    // Grouping is a step of its own and must not be counted with the resize.
    Face->Performer().Clear();
    auto* group = dynamic_cast<TDrawGroup*>(Face->Objects[0]);
    ASSERT_NE(group, nullptr);
    Editor->ClearSelection();
    // The click goes to the spot where R1 lies, but the group is what gets selected, not its
    // member.
    Click(Middle(R1));
    ASSERT_EQ(Editor->GetSelection().Count(), 1);
    EXPECT_EQ(Editor->GetSelection()[0], group);
    // The group's box 800..4800 x 800..2400; its corner 50 pixels right and 200 down: the width
    // grows by 800 (a fifth), so does the height.
    DragHandle(Editor, HandleOf(Editor, 0, 4), {50, 200}, Qt::ShiftModifier);
    // The height pulled by the pointer would be 1600 + 3200 = 4800, three times the old one. With
    // Shift the smaller factor, 1.2 from the width, applies to both axes: 4000 becomes 4800 and
    // 1600 becomes 1920. R1 inside the group is scaled by the same factor, from 1600 x 800 to 1920
    // x 960.
    EXPECT_EQ(group->GetCoordBox(), (TRect{800, 800, 5600, 2720}));
    EXPECT_EQ(R1->GetCoordBox(), (TRect{800, 800, 2720, 1760}));
    EXPECT_EQ(Steps(), 1);
}

// --- the mouse over the grab handles

TEST_F(FaceEditorTest, APressOnAHandleOverAnotherObjectResizesWithoutSelectingIt)
{
    // On top of R2's bottom-right corner.
    TDrawRectangle* over = AddRectangle("U", {4600, 2200, 5400, 3000});
    // Adding the rectangle is not part of the gesture, so the history is emptied before the steps
    // are counted.
    Face->Performer().Clear();
    Click(Middle(R2));
    // The handle's middle lies over U as well. The handle must win over the object, or the press
    // would select U and move it.
    DragHandle(Editor, HandleOf(Editor, 0, 4), {10, 20});
    EXPECT_EQ(R2->GetCoordBox(), (TRect{3200, 800, 4960, 2720}));
    EXPECT_EQ(over->GetCoordBox(), (TRect{4600, 2200, 5400, 3000}));
    EXPECT_EQ(SelectedNames(), "R2");
    EXPECT_EQ(Steps(), 1);
}

struct EatenPressCase {
    const char* why;
    // A pointer to member, because the table is built before there is a fixture whose objects it
    // could name.
    TDrawRectangle* FaceEditorTest::*object;
    Qt::MouseButton button;
};

// Each press lands on the bottom-right handle, over an object lying on top of that corner; a
// drag from there would select or move that object, draw a band or scroll the view.
const EatenPressCase kEatenPressCases[] = {
    {"the left button on a locked object's handle", &FaceEditorTest::R3, Qt::LeftButton},
    {"the right button on an active handle", &FaceEditorTest::R2, Qt::RightButton},
    {"the middle button on an active handle: no grab scroll", &FaceEditorTest::R2, Qt::MiddleButton},
};

TEST_F(FaceEditorTest, APressAHandleCannotTakeChangesNothing)
{
    std::vector<TDrawObject*> objects = {R1, R2, R3};
    for (TDrawRectangle* corner : {R2, R3}) {
        const TRect box = corner->GetCoordBox();
        // Lies over the corner and 600 units beyond it: for R2 this is 4600..5400 x 2200..3000. A
        // press that got through the handle would therefore hit an object and not empty space.
        objects.push_back(AddRectangle("U", {box.Right - 200, box.Bottom - 200, box.Right + 600, box.Bottom + 600}));
    }
    Face->Performer().Clear();
    std::vector<TRect> before;
    for (const TDrawObject* object : objects)
        before.push_back(object->GetCoordBox());
    QScrollBar* h = Editor->ScrollBox()->horizontalScrollBar();
    QScrollBar* v = Editor->ScrollBox()->verticalScrollBar();
    // With both scroll bars in the middle of their range, a grab scroll could move the view in
    // either direction and would be noticed.
    h->setValue(h->maximum() / 2);
    v->setValue(v->maximum() / 2);
    for (const EatenPressCase& c : kEatenPressCases) {
        SCOPED_TRACE(c.why);
        Editor->ClearSelection();
        Click(Middle(this->*c.object));
        const std::string selected = SelectedNames();
        // Read after scrolling and selecting, since the handle's pixel position depends on both.
        const QPoint at = HandleOf(Editor, 0, 4)->Geometry().center();
        const QPoint scrolled(h->value(), v->value());
        QTest::mousePress(Editor, c.button, Qt::NoModifier, at);
        QTest::mouseEvent(QTest::MouseMove, Editor, Qt::NoButton, Qt::NoModifier, at + QPoint(15, 15));
        QTest::mouseEvent(QTest::MouseMove, Editor, Qt::NoButton, Qt::NoModifier, at + QPoint(30, 30));
        // Checked while the button is still down. After the release the operator would be gone in
        // any case, and a gesture wrongly started would not show.
        EXPECT_EQ(Editor->CurrentOperator(), nullptr) << "no gesture runs";
        EXPECT_FALSE(Editor->MouseController()->IsGrabScrolling());
        QTest::mouseRelease(Editor, c.button, Qt::NoModifier, at + QPoint(30, 30));
        EXPECT_EQ(SelectedNames(), selected);
        // Compares the covering rectangles as well as R1 to R3, so a press passed on to the object
        // under the handle is found too.
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(objects[i]->GetCoordBox(), before[i]) << Name(objects[i]);
        EXPECT_EQ(QPoint(h->value(), v->value()), scrolled);
        EXPECT_EQ(Steps(), 0);
    }
}

struct OverlapCase {
    const char* why;
    bool bLast;
};

// A's bottom-right handle and B's top-left one overlap. Dragging A's corner to the right
// scales the selection about its left edge, dragging B's about its right edge.
const OverlapCase kOverlapCases[] = {
    {"B selected last: its handle lies on top", true},
    {"A selected last: its handle lies on top", false},
};

TEST_F(FaceEditorTest, OfOverlappingHandlesTheOneOnTopTakesThePress)
{
    // The corners 4000, 3200 and 4048, 3248 are 48 units, that is three pixels, apart on each
    // axis. Handles of seven pixels centred there must overlap.
    TDrawRectangle* a = AddRectangle("A", {3200, 2800, 4000, 3200});
    TDrawRectangle* b = AddRectangle("B", {4048, 3248, 4848, 3648});
    Face->Performer().Clear();
    for (const OverlapCase& c : kOverlapCases) {
        SCOPED_TRACE(c.why);
        if (c.bLast)
            SelectOnly({a, b});
        else
            SelectOnly({b, a});
        // Modifier 0 is the object selected last and lies on top. If that is B, its top-left
        // handle 0 is wanted; if it is A, its bottom-right handle 4. The one below comes from
        // modifier 1 with the other number.
        const TGrabHandle* top = HandleOf(Editor, 0, c.bLast ? 0 : 4);
        const TGrabHandle* below = HandleOf(Editor, 1, c.bLast ? 4 : 0);
        const QRect overlap = top->Geometry() & below->Geometry();
        ASSERT_FALSE(overlap.isEmpty());
        // The one on top shows its whole border over the other's fill.
        const QRect area = top->Geometry() | below->Geometry();
        QImage picture(area.size(), QImage::Format_RGB32);
        // A colour that neither handle uses, so a pixel left unpainted fails the comparison below.
        picture.fill(Qt::cyan);
        // Children are left out by the flags, so the picture shows what the editor paints itself.
        // The top-left pixel of the area lands at 0, 0 of the picture, hence the subtraction when
        // a pixel is read.
        Editor->render(&picture, QPoint(), QRegion(area), QWidget::DrawWindowBackground);
        // The handle without its outer ring of one pixel: black is expected inside it and white on
        // the ring.
        const QRect inner = top->Geometry().adjusted(1, 1, -1, -1);
        for (int y = overlap.top(); y <= overlap.bottom(); ++y)
            for (int x = overlap.left(); x <= overlap.right(); ++x)
                ASSERT_EQ(At(picture, QPoint(x, y) - area.topLeft()),
                          inner.contains(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                    << x << "," << y;
        // This pixel belongs to both handles. Which edge of the selection stays fixed during the
        // drag tells which of them took the press.
        const QPoint at = overlap.center();
        QTest::mousePress(Editor, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseEvent(QTest::MouseMove, Editor, Qt::NoButton, Qt::NoModifier, at + QPoint(10, 0));
        QTest::mouseEvent(QTest::MouseMove, Editor, Qt::NoButton, Qt::NoModifier, at + QPoint(20, 0));
        QTest::mouseRelease(Editor, Qt::LeftButton, Qt::NoModifier, at + QPoint(20, 0));
        EXPECT_EQ(Steps(), 1);
        if (c.bLast) {
            EXPECT_GT(a->GetCoordBox().Left, 3200) << "B's left edge led";
            EXPECT_EQ(b->GetCoordBox().Right, 4848);
        } else {
            EXPECT_EQ(a->GetCoordBox().Left, 3200) << "A's right edge led";
            EXPECT_GT(b->GetCoordBox().Right, 4848);
        }
        Face->Performer().Undo();
        Face->Performer().Clear();
    }
}

struct HoverEndCase {
    const char* why;
    // Ends the hover in its own way. It is given the handle's middle, from which 12 pixels to the
    // side are clearly off a handle of seven.
    std::function<void(FaceEditorTest&, const QPoint& handleMiddle)> leave;
};

const HoverEndCase kHoverEndCases[] = {
    {"the pointer moves off the handle",
     [](FaceEditorTest& t, const QPoint& middle) { QTest::mouseMove(t.Editor, middle + QPoint(12, 0)); }},
    {"the pointer leaves the editor",
     [](FaceEditorTest& t, const QPoint&) {
         QEvent leave(QEvent::Leave);
         QCoreApplication::sendEvent(t.Editor, &leave);
     }},
    {"the handles hide", [](FaceEditorTest& t, const QPoint&) { t.Editor->Selector()->ShowHandles(false); }},
    {"the object is deselected", [](FaceEditorTest& t, const QPoint&) { t.Editor->ClearSelection(); }},
};

TEST_F(FaceEditorTest, HoveringAHandleShowsItsCursorUntilThePointerIsOffIt)
{
    for (const HoverEndCase& c : kHoverEndCases) {
        SCOPED_TRACE(c.why);
        // One of the cases hides the handles, and that would last into the next one.
        Editor->Selector()->ShowHandles(true);
        Editor->ClearSelection();
        Click(Middle(R2));
        const QPoint middle = HandleOf(Editor, 0, 3)->Geometry().center();
        // Clears the markers left by the click, so the one found after the move comes from
        // entering the handle.
        Editor->HideMousePosition();
        QTest::mouseMove(Editor, middle);
        EXPECT_EQ(Editor->cursor().shape(), Qt::SizeHorCursor);
        EXPECT_EQ(Editor->Selector()->Modifier(0)->CurrentHandle(), 3) << "entered";
        // Only the X marker, as the handle of the right edge changes nothing in Y.
        EXPECT_EQ(Editor->GetMarkers(), rmX) << "the right edge's marker";
        // Entered once: a move over the handle is the handle's and enters nothing again.
        Editor->HideMousePosition();
        // One pixel from the middle is still inside the handle. Had it been entered a second time,
        // the marker just hidden would be back.
        QTest::mouseMove(Editor, middle + QPoint(1, 1));
        EXPECT_EQ(Editor->GetMarkers(), rmNone);
        c.leave(*this, middle);
        // Comparing the shape alone would not do, since an arrow set explicitly looks the same.
        // The attribute shows that the cursor was unset.
        EXPECT_FALSE(Editor->testAttribute(Qt::WA_SetCursor)) << "the editor's own cursor";
        EXPECT_EQ(Editor->cursor().shape(), Qt::ArrowCursor);
    }
}

// --- the arrow keys

struct ArrowCase {
    const char* why;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    TRect r1;
};

// A step is 100 units, or 10 with Shift. The edge that leads in the direction of the key decides:
// left takes the left edge from 800 to 700, right takes the right edge from 2400 to 2500.
TEST_F(FaceEditorTest, ArrowKeysMoveTheSelectionToTheNextStep)
{
    const ArrowCase cases[] = {
        {"left: a whole step from a multiple", Qt::Key_Left, Qt::NoModifier, {700, 800, 2300, 1600}},
        {"Shift: a tenth", Qt::Key_Left, Qt::ShiftModifier, {790, 800, 2390, 1600}},
        {"right: the right edge to the next step", Qt::Key_Right, Qt::NoModifier, {900, 800, 2500, 1600}},
        {"up", Qt::Key_Up, Qt::NoModifier, {800, 700, 2400, 1500}},
        {"down", Qt::Key_Down, Qt::NoModifier, {800, 900, 2400, 1700}},
        {"another key moves nothing", Qt::Key_A, Qt::NoModifier, R1Before},
    };
    // Selected once for the whole table, so the selection has to survive the undo after each case.
    Click(Middle(R1));
    Editor->setFocus();
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.why);
        QTest::keyClick(Editor, c.key, c.modifiers);
        EXPECT_EQ(R1->GetCoordBox(), c.r1);
        // The key that moves nothing leaves no step to undo.
        if (Face->Performer().CanUndo())
            Face->Performer().Undo();
        Face->Performer().Clear();
    }
}

TEST_F(FaceEditorTest, ARunOfArrowMovesIsOneStepAndDoesNotScroll)
{
    Click(Middle(R1));
    Editor->setFocus();
    const QPoint scroll(Editor->ScrollBox()->horizontalScrollBar()->value(),
                        Editor->ScrollBox()->verticalScrollBar()->value());
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(Editor, Qt::Key_Right);
    EXPECT_EQ(R1->GetCoordBox(), (TRect{1100, 800, 2700, 1600}));
    // The three moves of 100 units each are merged, so a single undo would take back all 300.
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(QPoint(Editor->ScrollBox()->horizontalScrollBar()->value(),
                     Editor->ScrollBox()->verticalScrollBar()->value()),
              scroll);
    Editor->ClearSelection();
    QTest::keyClick(Editor, Qt::Key_Right);
    EXPECT_EQ(R1->GetCoordBox(), (TRect{1100, 800, 2700, 1600})) << "nothing selected, nothing moves";
}

} // namespace
