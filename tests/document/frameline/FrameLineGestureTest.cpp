// The ruled table's insert tool and grab handles, driven through the points a face editor
// hands them (ten document units per pixel here).

#include "document/ObjectKindsTestSupport.h"

#include "document/frameline/DrawFrameLine.h"
#include "document/frameline/FrameLineTestSupport.h"
#include "document/frameline/FrameLineCreator.h"
#include "document/frameline/FrameLineModifier.h"
#include "support/TestSupport.h"

namespace {

// Drives the insert tool and the grab handles of a ruled table through presses, moves and
// releases, then checks the object, its column and row sizes and the number of undo steps. The
// insert tool asks a replaceable dialog function, held in a table that outlives a single test, so
// SetUp keeps the former one and TearDown puts it back. The gesture site is built on the card,
// which is why it is made after the base set-up and dropped before the base tear-down.
class FrameLineGestureTest : public ObjectKindsTest {
protected:
    void SetUp() override
    {
        ObjectKindsTest::SetUp();
        site = std::make_unique<TTestGestureSite>(card.get());
        savedDialog = DrawFrameLinePlugins().ExecCreateFrameLineDlg;
    }
    void TearDown() override
    {
        DrawFrameLinePlugins().ExecCreateFrameLineDlg = savedDialog;
        site.reset();
        ObjectKindsTest::TearDown();
    }

    // A 3 x 3 table on (0, 0)-(10000, 5000) on the face.
    TDrawFrameLine* PlaceTable()
    {
        auto table = CreateDrawObjectOf<TDrawFrameLine>();
        table->Frame() = TCoordRect(0, 0, 10000, 5000);
        // Thirds are rounded down and the last entry takes the rest: the columns are 3333, 3333
        // and 3334, the rows 1666, 1666 and 1668.
        table->FrameLine().Divide(3, 3, 10000, 5000, kThinCell);
        return Place(std::move(table));
    }
    // A gesture point carries the same place twice, in device and in document units. Deriving the
    // first from the second keeps the two in step.
    TGesturePoint AtDocument(TPoint p) const { return {site->System.ToDevice(p, true), p}; }

    std::unique_ptr<TTestGestureSite> site;
    std::function<bool(TFrameLineProperty&, const TRectProperty&)> savedDialog;
};

// --- the insert tool

TEST_F(FrameLineGestureTest, OkAddsTheLaidOutTableAndCancelOrATooSmallDragAddsNothing)
{
    struct Case {
        TPoint to;  // pixels, from (10, 10)
        bool ok;    // the dialog's answer
        bool asked; // whether the dialog ran
        bool made;
        const char* why;
    };
    const Case cases[] = {
        {{60, 40}, true, true, true, "OK"},
        {{60, 40}, false, true, false, "Cancel"},
        {{15, 40}, true, false, false, "too small"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        card->Objects.Clear();
        messages->Shown.clear();
        const int steps = card->Performer().GetPosition();
        std::optional<TCoordRect> asked;
        // Stands in for the dialog: it notes the frame it is shown, lays out the table and gives
        // the case's answer. It holds references to this pass's variables, so it must not be
        // called later; the next pass or TearDown replaces it.
        DrawFrameLinePlugins().ExecCreateFrameLineDlg = [&](TFrameLineProperty& table, const TRectProperty& rect) {
            asked = rect.Rect;
            table.Divide(3, 3, rect.Rect.Right() - rect.Rect.Left(), rect.Rect.Bottom() - rect.Rect.Top(), kThinCell);
            return c.ok;
        };
        TDrawFrameLineCreator creator(*site);
        ASSERT_TRUE(creator.MouseDown(site->At(10, 10), false));
        creator.MouseMove(site->At(c.to.X, c.to.Y), false);
        // The drag from (10, 10) to (60, 40) pixels is (100, 100)-(600, 400) in document units.
        // The third case is 5 pixels wide, 50 units, and is turned down before the dialog is
        // asked.
        EXPECT_FALSE(creator.MouseUp(site->At(c.to.X, c.to.Y), false));
        EXPECT_EQ(asked.has_value(), c.asked);
        if (asked)
            EXPECT_EQ(*asked, TCoordRect(100, 100, 600, 400)) << "the dialog sees the dragged frame";
        ASSERT_EQ(card->Objects.Count(), c.made ? 1 : 0);
        EXPECT_EQ(card->Performer().GetPosition(), steps + (c.made ? 1 : 0));
        // The tool shows a message just when the drag is too small. Cancel passes silently and,
        // like the small drag, leaves no undo step.
        EXPECT_EQ(messages->Shown.size(), c.asked ? 0u : 1u);
        if (!c.made)
            continue;
        const auto* table = dynamic_cast<const TDrawFrameLine*>(card->Objects.GetItem(0));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->GetCoordBox(), (TRect{100, 100, 600, 400}));
        // A width of 500 gives 166 twice, and the last column takes the remaining 168.
        EXPECT_EQ(Values(table->FrameLine().Columns), (std::vector<int32_t>{166, 166, 168}));
    }
}

TEST_F(FrameLineGestureTest, WithoutADialogNoTableIsMade)
{
    // An empty function would throw if it were called, so the tool has to look before using it and
    // then add nothing.
    DrawFrameLinePlugins().ExecCreateFrameLineDlg = nullptr;
    TDrawFrameLineCreator creator(*site);
    creator.MouseDown(site->At(10, 10), false);
    creator.MouseMove(site->At(60, 40), false);
    creator.MouseUp(site->At(60, 40), false);
    EXPECT_EQ(card->Objects.Count(), 0);
}

// --- the grab handles

struct ResizeCase {
    int handle;
    TPoint to; // 1/100 mm
    bool shift;
    TRect frame;
    std::vector<int32_t> widths, heights;
    const char* why;
};

// Only the last column or row changes, whichever side is dragged, and it keeps at least 300. F is
// the sum of the others: 3333 + 3333 = 6666, so the right edge stops at 6966 and the left one at
// 10000 - 6966 = 3034. For rows, 3332 + 300 = 3632 puts the top edge at 5000 - 3632 = 1368.
// Pulling the corner to 20000 leaves 20000 - 6666 = 13334 for the last column.
const ResizeCase kResizeCases[] = {
    {3, {5000, 0}, false, {0, 0, 6966, 5000}, {3333, 3333, 300}, {1666, 1666, 1668}, "right edge stops at F + 300"},
    {3, {12000, 0}, false, {0, 0, 12000, 5000}, {3333, 3333, 5334}, {1666, 1666, 1668}, "right edge outwards"},
    {7, {9000, 0}, false, {3034, 0, 10000, 5000}, {3333, 3333, 300}, {1666, 1666, 1668}, "left edge stops too"},
    {5, {0, -100}, false, {0, 0, 10000, 3632}, {3333, 3333, 3334}, {1666, 1666, 300}, "bottom edge past the top"},
    {1, {0, 4000}, false, {0, 1368, 10000, 5000}, {3333, 3333, 3334}, {1666, 1666, 300}, "top edge"},
    {4, {20000, 6000}, true, {0, 0, 20000, 6000}, {3333, 3333, 13334}, {1666, 1666, 2668}, "a corner; Shift is ignored"},
};

TEST_F(FrameLineGestureTest, DragsMoveTheLastColumnAndRowAsOneUndoableStep)
{
    for (const ResizeCase& c : kResizeCases) {
        SCOPED_TRACE(c.why);
        card->Objects.Clear();
        TDrawFrameLine* table = PlaceTable();
        const int steps = card->Performer().GetPosition();
        auto modifier = CreateModifierFor(*site, *table);
        auto* frameLine = dynamic_cast<TFrameLineRectShapeModifier*>(modifier.get());
        ASSERT_NE(frameLine, nullptr);
        ASSERT_TRUE(modifier->PressHandle(c.handle, site->At(0, 0), c.shift));
        modifier->MouseMove(AtDocument(c.to), c.shift);
        // The working table exists only between press and release. It shows the new sizes while
        // the object keeps its old ones, so dropping the drag needs no repair.
        ASSERT_NE(frameLine->WorkingTable(), nullptr);
        EXPECT_EQ(Values(frameLine->WorkingTable()->Columns), c.widths);
        EXPECT_EQ(Values(table->FrameLine().Columns), (std::vector<int32_t>{3333, 3333, 3334}))
            << "the object is untouched during the drag";
        modifier->MouseUp(AtDocument(c.to), c.shift);
        EXPECT_EQ(frameLine->WorkingTable(), nullptr);
        EXPECT_EQ(table->GetCoordBox(), c.frame);
        EXPECT_EQ(Values(table->FrameLine().Columns), c.widths);
        EXPECT_EQ(Values(table->FrameLine().Rows), c.heights);
        // The rectangle and the table change together in a single step. If they were two, one Undo
        // would leave column sizes that do not add up to the frame.
        EXPECT_EQ(card->Performer().GetPosition(), steps + 1);

        card->Performer().Undo();
        EXPECT_EQ(table->GetCoordBox(), (TRect{0, 0, 10000, 5000}));
        EXPECT_EQ(Values(table->FrameLine().Columns), (std::vector<int32_t>{3333, 3333, 3334}));
        EXPECT_EQ(Values(table->FrameLine().Rows), (std::vector<int32_t>{1666, 1666, 1668}));
        card->Performer().Redo();
        EXPECT_EQ(table->GetCoordBox(), c.frame);
        EXPECT_EQ(Values(table->FrameLine().Columns), c.widths);
        EXPECT_EQ(Values(table->FrameLine().Rows), c.heights);
    }
}

TEST_F(FrameLineGestureTest, ACancelledDragChangesNothing)
{
    TDrawFrameLine* table = PlaceTable();
    const int steps = card->Performer().GetPosition();
    TFrameLineRectShapeModifier modifier(*site, *table);
    ASSERT_TRUE(modifier.PressHandle(3, site->At(0, 0), false));
    // Moves far enough to change the last column, so that there is a working table for Cancel to
    // throw away.
    modifier.MouseMove(AtDocument({4000, 0}), false);
    modifier.Cancel();
    EXPECT_FALSE(modifier.GhostShown());
    EXPECT_EQ(modifier.WorkingTable(), nullptr);
    EXPECT_EQ(table->GetCoordBox(), (TRect{0, 0, 10000, 5000}));
    EXPECT_EQ(Values(table->FrameLine().Columns), (std::vector<int32_t>{3333, 3333, 3334}));
    EXPECT_EQ(card->Performer().GetPosition(), steps);
}

TEST_F(FrameLineGestureTest, ResizingWithOtherObjectsChangesTheRectangleOnly)
{
    TDrawFrameLine* table = PlaceTable();
    TFrameLineRectShapeModifier modifier(*site, *table);
    TBoxScale scale;
    // Widens the box from 10000 to 20000 as part of a larger selection. Unlike a handle drag, this
    // gives one change, for the rectangle, and none for the column sizes.
    scale.X = {true, 0, 10000, 20000};
    modifier.TakeScaledGeometry(scale);
    TPropertyChanges changes;
    modifier.CollectChanges(changes);
    ASSERT_EQ(changes.Properties.size(), 1u);
    EXPECT_NE(dynamic_cast<TRectProperty*>(changes.Properties[0].get()), nullptr);
}

} // namespace
