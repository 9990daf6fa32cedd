// The group's grab handles: keeping the proportions with Shift (also for groups of no width or
// height), and the release scaling every object of the group into the dragged box as one
// undoable step.

#include "document/CardObject.h"
#include "document/DrawGroup.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawRectangle.h"
#include "editor/GroupModifier.h"

#include <gtest/gtest.h>

namespace {

// One pixel per 1/100 mm, the face's corner at the client's corner.
class TTestSite : public I_ObjectGestureSite {
public:
    const TCoordSystem& GetCoordSystem() const override { return System; }
    TCardObject* GetCard() const override { return Card; }
    // Only records what the modifier asked for, so a test can read the last point and axes back
    // from MarkerPoint and Markers.
    void ShowRulerMarkers(const TPoint& point, TRulerMarkers markers) override
    {
        MarkerPoint = point;
        Markers = markers;
    }
    void GhostChanged() override { ++GhostChanges; }

    // With one pixel per 1/100 mm and no offset, both halves of a gesture point are the same pair
    // of numbers.
    TGesturePoint At(int32_t x, int32_t y) const { return {{x, y}, {x, y}}; }

    TCoordSystem System{1, 1, 1, 1, 0, 0};
    TCardObject* Card = nullptr;
    TPoint MarkerPoint;
    TRulerMarkers Markers = rmNone;
    int GhostChanges = 0;
};

// --- keeping the proportions

struct AspectCase {
    const char* why;
    TRect box;
    // Handles count clockwise from the top-left corner: 0, 2, 4 and 6 are corners, 1, 3, 5 and 7
    // the middles of the top, right, bottom and left.
    int handle;
    TPoint pointer;
    // Not normalised: a box dragged across its fixed edge comes back with Bottom above Top or
    // Right left of Left.
    TRect result;
};

const AspectCase kAspectCases[] = {
    {"a corner follows the smaller relative size: the width", {0, 0, 2000, 1000}, 4, {3000, 3000},
     {0, 0, 3000, 1500}},
    {"a corner follows the smaller relative size: the height", {0, 0, 2000, 1000}, 4, {5000, 1500},
     {0, 0, 3000, 1500}},
    {"the top-left corner moves about the bottom-right one", {0, 0, 2000, 1000}, 0, {-1000, -1000},
     {-1000, -500, 2000, 1000}},
    {"a middle handle keeps the size", {0, 0, 2000, 1000}, 5, {7777, 1600}, {0, 0, 2000, 1000}},
    {"and flips it across the fixed edge", {0, 0, 2000, 1000}, 5, {0, -300}, {0, 0, 2000, -1000}},
    {"the right middle flips to the left", {0, 0, 2000, 1000}, 3, {-500, 0}, {0, 0, -2000, 1000}},
    {"a box of no size counts as 100 x 100", {0, 0, 0, 0}, 4, {300, 100}, {0, 0, 100, 100}},
    {"halves round up", {0, 0, 5, 2}, 4, {10, 1}, {0, 0, 3, 1}},
    {"a group of no width: its bottom handle follows the pointer", {500, 0, 500, 1000}, 5, {700, 1500},
     {500, 0, 500, 1500}},
    {"a group of no height: its right handle follows the pointer", {0, 500, 2000, 500}, 3, {2500, 700},
     {0, 500, 2500, 500}},
    {"a corner of a group of no width keeps it so", {500, 0, 500, 1000}, 4, {800, 1200}, {500, 0, 500, 1200}},
};

TEST(GroupModifier, KeepAspectCases)
{
    for (const AspectCase& c : kAspectCases) {
        SCOPED_TRACE(c.why);
        // The handle number is first turned into the edges it moves; the edges opposite stay
        // fixed.
        EXPECT_EQ(TGroupModifier::KeepAspectBox(c.box, EightHandleEdges(c.handle), c.pointer), c.result);
    }
}

// --- the gesture on a face

class GroupGestureTest : public ::testing::Test {
protected:
    // The three children together span (0, 0) to (3000, 1500), the box from which the tests below
    // work out their scale factors.
    void SetUp() override
    {
        site.Card = &card;
        auto group = std::make_unique<TDrawGroup>();
        a = AddRectangle(*group, {0, 0, 1000, 1000});
        b = AddRectangle(*group, {2000, 0, 3000, 500});
        auto line = std::make_unique<TDrawLine>();
        line->Ends().Start = TCoordPoint(0, 1000);
        line->Ends().End = TCoordPoint(3000, 1500);
        // The raw pointer has to be taken before the move in the next line empties the local
        // unique_ptr, which hides the member of the same name.
        this->line = line.get();
        group->AddChild(std::move(line));
        this->group = group.get();
        card.AddObject(std::move(group));
        // Starts the undo history at zero, so that a later GetCount counts the steps of the
        // gesture alone.
        card.Performer().Clear();
    }

    // The group owns the new rectangle; the pointer returned is for looking at it later and must
    // not be deleted.
    static TDrawRectangle* AddRectangle(TDrawGroup& group, const TRect& r)
    {
        auto rectangle = std::make_unique<TDrawRectangle>();
        rectangle->Frame() = TCoordRect(r.Left, r.Top, r.Right, r.Bottom);
        TDrawRectangle* raw = rectangle.get();
        group.AddChild(std::move(rectangle));
        return raw;
    }

    // Presses the handle at its place, drags it to the point and releases it there.
    void Drag(TGroupModifier& modifier, int handle, const TPoint& to, bool shift = false)
    {
        // Pressing exactly on the centre means there is no distance between pointer and edge, so
        // the dragged edge ends at the target point itself.
        const TPoint from = modifier.Handle(handle).Center;
        // A failed ASSERT leaves only this helper, not the test that called it, whose own checks
        // then run on an unscaled group.
        ASSERT_TRUE(modifier.PressHandle(handle, site.At(from.X, from.Y), shift));
        modifier.MouseMove(site.At(to.X, to.Y), shift);
        EXPECT_FALSE(modifier.MouseUp(site.At(to.X, to.Y), shift));
    }

    TTestSite site;
    TCardObject card;
    TDrawGroup* group = nullptr;
    TDrawRectangle* a = nullptr;
    TDrawRectangle* b = nullptr;
    TDrawLine* line = nullptr;
};

TEST_F(GroupGestureTest, HandlesSitOnTheGroupsBoxWithTheirCursors)
{
    // The expected centres come from the group's bounding box in client pixels rather than from
    // fixed numbers, so whatever that box includes beyond the plain coordinates is followed.
    TGroupModifier modifier(site, *group);
    const TRect box = group->GetBoundingBox(site.System);
    const int32_t mx = box.Left + (box.Right - box.Left) / 2;
    const int32_t my = box.Top + (box.Bottom - box.Top) / 2;
    // This order is the handle numbering that the other tests rely on when they drag 3, 4 or 5.
    const TPoint centres[8] = {{box.Left, box.Top},  {mx, box.Top},     {box.Right, box.Top}, {box.Right, my},
                               {box.Right, box.Bottom}, {mx, box.Bottom}, {box.Left, box.Bottom}, {box.Left, my}};
    // Handles four apart lie opposite each other and share a cursor, for example 0 and 4 on the
    // same diagonal.
    const THandleCursor cursors[8] = {THandleCursor::SizeNWSE, THandleCursor::SizeNS, THandleCursor::SizeNESW,
                                      THandleCursor::SizeWE,   THandleCursor::SizeNWSE, THandleCursor::SizeNS,
                                      THandleCursor::SizeNESW, THandleCursor::SizeWE};
    ASSERT_EQ(modifier.HandleCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(modifier.Handle(i).Center, centres[i]);
        EXPECT_EQ(modifier.Handle(i).Cursor, cursors[i]);
        EXPECT_EQ(modifier.Handle(i).State, THandleState::Active);
    }
}

TEST_F(GroupGestureTest, TheRightHandleScalesEveryChildAsOneStep)
{
    TGroupModifier modifier(site, *group);
    // The box grows from 3000 to 6000 wide about its left edge 0, a factor of 2, so b goes from
    // 2000..3000 to 4000..6000. The pointer's height of 700 plays no part, because a side handle
    // moves one axis.
    Drag(modifier, 3, {6000, 700});
    EXPECT_EQ(a->GetCoordBox(), (TRect{0, 0, 2000, 1000}));
    EXPECT_EQ(b->GetCoordBox(), (TRect{4000, 0, 6000, 500}));
    EXPECT_EQ(line->Ends().End.AsPoint(), (TPoint{6000, 1500}));
    // Three children changed, yet a single Undo has to bring all of them back.
    EXPECT_EQ(card.Performer().GetCount(), 1);
    card.Performer().Undo();
    EXPECT_EQ(b->GetCoordBox(), (TRect{2000, 0, 3000, 500}));
    EXPECT_EQ(line->Ends().End.AsPoint(), (TPoint{3000, 1500}));
}

TEST_F(GroupGestureTest, DraggedPastTheLeftEdgeTheChildrenAreMirrored)
{
    TGroupModifier modifier(site, *group);
    // The right edge goes from 3000 to -3000 with the left one fixed at 0, a factor of -1. For b,
    // 2000..3000 becomes -2000..-3000 and is stored with its edges swapped, while the line's end
    // simply lands at -3000.
    Drag(modifier, 3, {-3000, 700});
    EXPECT_EQ(a->GetCoordBox(), (TRect{-1000, 0, 0, 1000})) << "frames are normalised";
    EXPECT_EQ(b->GetCoordBox(), (TRect{-3000, 0, -2000, 500}));
    EXPECT_EQ(line->Ends().Start.AsPoint(), (TPoint{0, 1000})) << "a line keeps its direction";
    EXPECT_EQ(line->Ends().End.AsPoint(), (TPoint{-3000, 1500}));
}

TEST_F(GroupGestureTest, ShiftOnACornerKeepsTheProportions)
{
    TGroupModifier modifier(site, *group);
    // The pointer asks for 2 times the width and 6 times the height; Shift takes 2 for both, so
    // the box of 3000 x 1500 becomes 6000 x 3000.
    Drag(modifier, 4, {6000, 9000}, true);
    EXPECT_EQ(group->GetCoordBox(), (TRect{0, 0, 6000, 3000}));
    EXPECT_EQ(b->GetCoordBox(), (TRect{4000, 0, 6000, 1000}));
}

TEST_F(GroupGestureTest, NestedGroupsScaleToo)
{
    auto outer = std::make_unique<TDrawGroup>();
    // The pointer is read before the list drops its entry. Delete must leave the object itself
    // alive, since it goes into the outer group next and b still points into it.
    TDrawObject* inner = card.Objects[0];
    card.Objects.Delete(0);
    outer->AddChild(inner);
    TDrawRectangle* c = AddRectangle(*outer, {3000, 1500, 4000, 2000});
    TDrawGroup* raw = outer.get();
    card.AddObject(std::move(outer));
    card.Performer().Clear();
    TGroupModifier modifier(site, *raw);
    // The outer box is 4000 x 2000, so pulling the bottom to 4000 doubles the heights, through the
    // inner group down to b. The pointer's x of 0 changes nothing.
    Drag(modifier, 5, {0, 4000});
    EXPECT_EQ(b->GetCoordBox(), (TRect{2000, 0, 3000, 1000}));
    EXPECT_EQ(c->GetCoordBox(), (TRect{3000, 3000, 4000, 4000}));
    EXPECT_EQ(card.Performer().GetCount(), 1);
}

TEST_F(GroupGestureTest, AnAxisOfNoSizeStaysAsItIs)
{
    auto thin = std::make_unique<TDrawGroup>();
    auto vertical = std::make_unique<TDrawLine>();
    vertical->Ends().Start = TCoordPoint(500, 0);
    vertical->Ends().End = TCoordPoint(500, 1000);
    TDrawLine* raw = vertical.get();
    thin->AddChild(std::move(vertical));
    TDrawGroup* group = thin.get();
    card.AddObject(std::move(thin));
    TGroupModifier modifier(site, *group);
    // A width of 0 has no factor that could reach 900, so the line stays at x = 500 instead of
    // being divided by zero.
    Drag(modifier, 3, {900, 500});
    EXPECT_EQ(raw->Ends().Start.AsPoint(), (TPoint{500, 0}));
    EXPECT_EQ(raw->Ends().End.AsPoint(), (TPoint{500, 1000}));
    // The same modifier takes a second gesture, now along the axis that has a size: 1000 becomes
    // 2000. Shift cannot tie it to a width of 0.
    Drag(modifier, 5, {900, 2000}, true);
    EXPECT_EQ(raw->Ends().End.AsPoint(), (TPoint{500, 2000})) << "Shift on a group of no width";
}

TEST_F(GroupGestureTest, ALockedGroupShowsRedHandlesAndIgnoresPresses)
{
    // The flag is set before the modifier is made, so the test does not cover locking a group
    // while its handles are already showing.
    group->Flags().Locked = true;
    TGroupModifier modifier(site, *group);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(modifier.Handle(i).State, THandleState::Locked);
    // The press lands right on the bottom-right corner, so the refusal comes from the lock and not
    // from missing the handle.
    EXPECT_FALSE(modifier.PressHandle(4, site.At(3000, 1500), false));
    EXPECT_EQ(card.Performer().GetCount(), 0);
}

TEST_F(GroupGestureTest, TheRulersMarkTheDraggedEdges)
{
    TGroupModifier modifier(site, *group);
    // A corner moves both axes and marks both rulers. The middle handles 1 and 7 below mark one,
    // and only the coordinate on that axis is checked for them.
    modifier.EnterHandle(4);
    EXPECT_EQ(site.Markers, rmBoth);
    EXPECT_EQ(site.MarkerPoint, (TPoint{3000, 1500}));
    modifier.EnterHandle(1);
    EXPECT_EQ(site.Markers, rmY);
    EXPECT_EQ(site.MarkerPoint.Y, 0);
    modifier.EnterHandle(7);
    EXPECT_EQ(site.Markers, rmX);
    EXPECT_EQ(site.MarkerPoint.X, 0);
}

} // namespace
