// The insert tools and grab-handle modifiers, driven through the points a face editor hands
// them (ten document units per pixel here).

#include "ObjectKindsTestSupport.h"

#include "document/MultiModifier.h"
#include "document/RectShapeModifier.h"
#include "document/character/CharacterCreator.h"
#include "document/character/DrawCharacter.h"
#include "document/line/DrawLine.h"
#include "document/line/LineCreator.h"
#include "document/line/LineModifier.h"
#include "document/shape/DrawImage.h"
#include "document/shape/ShapeCreators.h"
#include "document/shape/ShapeModifiers.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <optional>

namespace {

// The site is built from the card, so the base SetUp runs first; TearDown goes the other way,
// because the site was given a plain pointer to the card. MouseDown and MouseMove return true
// while a gesture goes on, and MouseUp returns false once it is over.
class GestureTest : public ObjectKindsTest {
protected:
    void SetUp() override
    {
        ObjectKindsTest::SetUp();
        site = std::make_unique<TTestGestureSite>(card.get());
    }
    void TearDown() override
    {
        site.reset();
        ObjectKindsTest::TearDown();
    }

    // Press at a, one move to b, release at c (b when not given).
    void Drag(TObjectGesture& gesture, TPoint a, TPoint b, bool shift, std::optional<TPoint> c = std::nullopt)
    {
        ASSERT_TRUE(gesture.MouseDown(site->At(a.X, a.Y), shift));
        EXPECT_TRUE(gesture.MouseMove(site->At(b.X, b.Y), shift));
        const TPoint release = c.value_or(b);
        EXPECT_FALSE(gesture.MouseUp(site->At(release.X, release.Y), shift));
    }

    // New objects go to the front of the card's list, so the one a creator has just made is at
    // index 0.
    TRect FrameOf(int index) const { return card->Objects[index]->GetCoordBox(); }

    std::unique_ptr<TTestGestureSite> site;
};

const AnsiString kTooSmall = Sjis("オブジェクトの範囲が小さすぎます。");

// --- rectangle-framed creators

struct CreatorCase {
    TPoint from;
    TPoint to; // pixels
    bool shift;
    std::optional<TRect> frame; // 1/100 mm; none: nothing created
    const char* why;
};

// A pixel is ten units: (10, 10) to (60, 40) gives (100, 100, 600, 400). With Shift both sides
// take the smaller extent and keep their signs: from (300, 300) to (0, 200) the extents are -300
// and -100, so the square ends at pixel (200, 200). The ten-pixel minimum is applied after that,
// so 300 by 5 becomes 5 by 5 and is refused.
const CreatorCase kCreatorCases[] = {
    {{10, 10}, {60, 40}, false, TRect{100, 100, 600, 400}, "down and right"},
    {{60, 40}, {10, 10}, false, TRect{100, 100, 600, 400}, "up and left: normalised"},
    {{10, 40}, {60, 10}, false, TRect{100, 100, 600, 400}, "up and right"},
    {{60, 10}, {10, 40}, false, TRect{100, 100, 600, 400}, "down and left"},
    {{0, 0}, {300, 100}, true, TRect{0, 0, 1000, 1000}, "Shift: the smaller side wins"},
    {{0, 0}, {100, 300}, true, TRect{0, 0, 1000, 1000}, "Shift, taller than wide"},
    {{300, 300}, {0, 200}, true, TRect{2000, 2000, 3000, 3000}, "Shift keeps the drag's direction"},
    {{300, 300}, {200, 0}, true, TRect{2000, 2000, 3000, 3000}, "Shift up and left, taller"},
    {{0, 0}, {8, 50}, false, std::nullopt, "8 pixels wide"},
    {{0, 0}, {50, 9}, false, std::nullopt, "9 pixels high is still too small"},
    {{0, 0}, {10, 10}, false, TRect{0, 0, 100, 100}, "10 pixels on both axes is enough"},
    {{0, 0}, {300, 5}, true, std::nullopt, "Shift made it too small"},
    {{40, 40}, {30, 45}, false, std::nullopt, "too small in the other direction"},
};

TEST_F(GestureTest, RectangleCreatorDragCases)
{
    for (const auto& c : kCreatorCases) {
        SCOPED_TRACE(c.why);
        // Objects and undo steps from earlier cases stay on the card, so counts are compared with
        // values taken at the start of each case, and the message list is emptied.
        messages->Shown.clear();
        const int before = card->Objects.Count();
        const int steps = card->Performer().GetCount();
        TDrawRectangleCreator creator(*site);
        Drag(creator, c.from, c.to, c.shift);
        EXPECT_FALSE(creator.GhostShown());
        if (c.frame) {
            ASSERT_EQ(card->Objects.Count(), before + 1);
            EXPECT_EQ(card->Performer().GetCount(), steps + 1) << "one undo step";
            EXPECT_EQ(&card->Objects[0]->ClassType(), &TDrawRectangle::StaticClass());
            EXPECT_EQ(FrameOf(0), *c.frame);
            EXPECT_TRUE(messages->Shown.empty());
        } else {
            EXPECT_EQ(card->Objects.Count(), before);
            EXPECT_EQ(card->Performer().GetCount(), steps);
            ASSERT_EQ(messages->Shown.size(), 1u);
            EXPECT_EQ(messages->Shown[0].Text, kTooSmall);
        }
    }
}

TEST_F(GestureTest, CreatorUsesTheLastMovedPointAndShowsItsFeedback)
{
    TDrawEllipseCreator creator(*site);
    ASSERT_TRUE(creator.MouseDown(site->At(10, 10), false));
    EXPECT_TRUE(creator.GhostShown());
    // The pointer is 300 by 100 pixels from the press, so Shift makes a square of side 100 that
    // ends at pixel (110, 110), or 1100 in document units. Had the release at (400, 130) been
    // used, the side would be 120 and the frame would end at 1300.
    EXPECT_TRUE(creator.MouseMove(site->At(310, 110), true));
    EXPECT_EQ(creator.CurrentPoint().Pixel, (TPoint{110, 110})) << "the pixel point follows the square";
    EXPECT_EQ(site->Markers, rmBoth);
    EXPECT_EQ(site->MarkerPoint, (TPoint{1100, 1100}));
    // The release point is not tracked: the square made by the move stays.
    EXPECT_FALSE(creator.MouseUp(site->At(400, 130), true));
    ASSERT_EQ(card->Objects.Count(), 1);
    EXPECT_EQ(&card->Objects[0]->ClassType(), &TDrawEllipse::StaticClass());
    EXPECT_EQ(FrameOf(0), (TRect{100, 100, 1100, 1100}));
}

TEST_F(GestureTest, CreatorGhostIsADottedInvertingRectangle)
{
    TDrawRectangleCreator creator(*site);
    creator.MouseDown(site->At(2, 2), false);
    // The drag is 10 by 6 pixels, below the creator's minimum, and still has a ghost because the
    // size is judged on release.
    creator.MouseMove(site->At(12, 8), false);
    QImage image = WhiteImage(16, 12);
    {
        TCanvas canvas(&image);
        creator.DrawGhost(canvas);
    }
    // White inverted to black along the outline only (clear brush), in dots.
    const TRect ink = InkBox(image);
    EXPECT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.Left, 2);
    EXPECT_GE(ink.Top, 2);
    EXPECT_LE(ink.Right, 12);
    EXPECT_LE(ink.Bottom, 8);
    for (int y = 3; y < 7; ++y)
        for (int x = 3; x < 11; ++x)
            EXPECT_FALSE(IsInk(image, x, y)) << x << "," << y;
    // A solid outline of 10 by 6 pixels has 2 * 10 + 2 * 6 - 4 = 28 pixels, so a lower count means
    // gaps.
    EXPECT_LT(InkCount(image), 28) << "dotted, not solid";
}

TEST_F(GestureTest, NewObjectsTakeTheClassDefaults)
{
    // The default object is changed in place before the creator runs. Its colour should carry
    // over, while the new rectangle's frame must come from the drag alone.
    auto* defaults = static_cast<TDrawRectangle*>(DrawObjManager().GetDefaultObject(TDrawRectangle::StaticClass()));
    defaults->Fill().Color = clRed;
    defaults->Frame() = TCoordRect(1, 1, 2, 2);
    TDrawRectangleCreator creator(*site);
    Drag(creator, {0, 0}, {50, 50}, false);
    const auto& made = static_cast<const TDrawRectangle&>(*card->Objects[0]);
    EXPECT_EQ(made.Fill().Color, clRed);
    EXPECT_EQ(made.Frame(), TCoordRect(0, 0, 500, 500)) << "geometry is never a default";
}

// --- lines

struct LineCase {
    TPoint to; // 1/100 mm, from (0, 0)
    bool shift;
    TPoint end;
    const char* why;
};

// The ratio of the extents picks the direction: 1000 to 200 is 5 : 1, so the smaller one becomes
// 0, while 1000 to 500 is 2 : 1 and gives 45 degrees. Here the larger extent wins, unlike in the
// rectangle creators, and each axis keeps its sign: (600, -400) becomes (600, -600).
const LineCase kLineCases[] = {
    {{1000, 200}, true, {1000, 0}, "within 3 : 1 of the horizontal"},
    {{200, 1000}, true, {0, 1000}, "within 3 : 1 of the vertical"},
    {{1000, 500}, true, {1000, 1000}, "45 degrees with the larger extent"},
    {{500, 1000}, true, {1000, 1000}, "45 degrees, taller"},
    {{-1000, -500}, true, {-1000, -1000}, "45 degrees up and left"},
    {{600, -400}, true, {600, -600}, "45 degrees up and right"},
    {{1000, 500}, false, {1000, 500}, "without Shift the pointer"},
};

TEST_F(GestureTest, LineCreatorShiftCases)
{
    // With the origin at pixel (200, 200), lines can go up or left and still have positive pixels.
    // (-1000, -500) is pixel (100, 150), and after snapping CurrentPoint is at (100, 100).
    site->System.OriginX = 200;
    site->System.OriginY = 200;
    for (const auto& c : kLineCases) {
        SCOPED_TRACE(c.why);
        TDrawLineCreator creator(*site);
        Drag(creator, {200, 200}, {200 + c.to.X / 10, 200 + c.to.Y / 10}, c.shift);
        auto& line = static_cast<TDrawLine&>(*card->Objects[0]);
        EXPECT_EQ(line.Ends().Start.AsPoint(), (TPoint{0, 0}));
        EXPECT_EQ(line.Ends().End.AsPoint(), c.end);
        EXPECT_EQ(creator.CurrentPoint().Pixel, (TPoint{200 + c.end.X / 10, 200 + c.end.Y / 10}));
    }
}

TEST_F(GestureTest, LineCreatorHasNoMinimumLength)
{
    TDrawLineCreator creator(*site);
    ASSERT_TRUE(creator.MouseDown(site->At(5, 5), false));
    EXPECT_FALSE(creator.MouseUp(site->At(5, 5), false));
    ASSERT_EQ(card->Objects.Count(), 1);
    const auto& line = static_cast<const TDrawLine&>(*card->Objects[0]);
    EXPECT_EQ(line.Ends().Start, line.Ends().End);
    EXPECT_TRUE(messages->Shown.empty());
}

TEST_F(GestureTest, LineModifierMovesOneEndAsOneStep)
{
    // Place adds the object without an undo step, which is why the count after the drag is exactly
    // 1.
    auto made = std::make_unique<TDrawLine>();
    made->Ends().End = TCoordPoint(2000, 0);
    TDrawLine* line = Place(std::move(made));
    TLineModifier modifier(*site, *line);
    EXPECT_EQ(modifier.Handle(1).Center, (TPoint{200, 0}));
    // End dragged with Shift to (1000, 500) from the start at (0, 0).
    ASSERT_TRUE(modifier.PressHandle(1, site->At(200, 0), true));
    modifier.MouseMove(site->At(100, 50), true);
    // Pixel (100, 50) is (1000, 500), 2 : 1 from Start, so Shift snaps it to 45 degrees. The
    // modifier holds this working end until the release writes it to the line as one undo step.
    EXPECT_EQ(modifier.WorkingEnd(), (TPoint{1000, 1000}));
    EXPECT_EQ(line->Ends().End.AsPoint(), (TPoint{2000, 0})) << "nothing changes before the release";
    EXPECT_FALSE(modifier.MouseUp(site->At(100, 50), true));
    EXPECT_EQ(line->Ends().End.AsPoint(), (TPoint{1000, 1000}));
    EXPECT_EQ(card->Performer().GetCount(), 1);
    card->Performer().Undo();
    EXPECT_EQ(line->Ends().End.AsPoint(), (TPoint{2000, 0}));
}

// --- one rectangle-framed object

struct ModifierCase {
    TRect frame;
    // Handles are numbered clockwise from the top-left corner: even numbers are corners, 1 is the
    // top edge, 3 the right, 5 the bottom and 7 the left.
    int handle;
    TPoint to; // 1/100 mm
    bool shift;
    TRect result;
    const char* why;
};

// For handle 0 with Shift the fixed corner is (1000, 500); the pointer at (-300, -100) makes 1300
// by 600, so both sides become 600 and the corner lands on (400, -100). An edge with Shift ignores
// the pointer and takes the length of the other side. An edge dragged past its opposite swaps with
// it: 1000 and 500 become Left 500 and Right 1000.
const ModifierCase kModifierCases[] = {
    {{0, 0, 1000, 500}, 4, {800, 900}, true, {0, 0, 800, 800}, "corner with Shift: the smaller side"},
    {{0, 0, 1000, 500}, 4, {800, 900}, false, {0, 0, 800, 900}, "corner without Shift"},
    {{1000, 0, 2000, 500}, 3, {500, 300}, false, {500, 0, 1000, 500}, "right edge past the left: normalised"},
    {{0, 0, 1000, 500}, 3, {1500, 900}, true, {0, 0, 500, 500}, "right edge with Shift: the height"},
    {{0, 0, 1000, 500}, 5, {300, 200}, true, {0, 0, 1000, 1000}, "bottom edge with Shift: the width"},
    {{0, 0, 1000, 500}, 0, {-300, -100}, true, {400, -100, 1000, 500}, "top-left corner with Shift"},
    {{0, 0, 1000, 500}, 1, {700, 200}, false, {0, 200, 1000, 500}, "top edge only"},
    {{0, 0, 1000, 500}, 7, {1300, 200}, false, {1000, 0, 1300, 500}, "left edge past the right"},
};

TEST_F(GestureTest, RectShapeModifierCases)
{
    for (const auto& c : kModifierCases) {
        SCOPED_TRACE(c.why);
        auto made = std::make_unique<TDrawRectangle>();
        made->Frame() = TCoordRect(c.frame.Left, c.frame.Top, c.frame.Right, c.frame.Bottom);
        TDrawRectangle* shape = Place(std::move(made));
        const int steps = card->Performer().GetPosition();
        auto modifier = CreateModifierFor(*site, *shape);
        ASSERT_NE(dynamic_cast<TRectShapeModifier*>(modifier.get()), nullptr);
        // The press is at (0, 0) whatever the handle, because an edge takes the pointer's position
        // and not the distance moved: handle 4 dragged to (800, 900) puts the corner there, not at
        // (1800, 1400).
        ASSERT_TRUE(modifier->PressHandle(c.handle, site->At(0, 0), c.shift));
        modifier->MouseMove({site->System.ToDevice(c.to, true), c.to}, c.shift);
        EXPECT_TRUE(modifier->GhostShown());
        modifier->MouseUp({site->System.ToDevice(c.to, true), c.to}, c.shift);
        EXPECT_FALSE(modifier->GhostShown());
        EXPECT_EQ(shape->GetCoordBox(), c.result);
        EXPECT_EQ(card->Performer().GetPosition(), steps + 1);
        card->Performer().Undo();
        EXPECT_EQ(shape->GetCoordBox(), c.frame) << "one undo step puts it back";
    }
}

TEST_F(GestureTest, RectShapeHandlesSitOnTheBoundingBox)
{
    auto made = std::make_unique<TDrawRectangle>();
    made->Frame() = TCoordRect(1000, 1000, 3000, 2000);
    TDrawRectangle* shape = Place(std::move(made));
    // At ten units per pixel this origin puts the frame at (105, 100, 305, 200), and the bounding
    // box starts one pixel further left and up. Middle handles round down: (104 + 305) / 2 is 204
    // and (99 + 200) / 2 is 149.
    site->System.OriginX = 5;
    TRectShapeModifier modifier(*site, *shape);
    // Bounding box (104, 99, 305, 200).
    const TPoint places[8] = {{104, 99}, {204, 99}, {305, 99}, {305, 149},
                              {305, 200}, {204, 200}, {104, 200}, {104, 149}};
    const THandleCursor cursors[8] = {THandleCursor::SizeNWSE, THandleCursor::SizeNS, THandleCursor::SizeNESW,
                                      THandleCursor::SizeWE,   THandleCursor::SizeNWSE, THandleCursor::SizeNS,
                                      THandleCursor::SizeNESW, THandleCursor::SizeWE};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(modifier.Handle(i).Center, places[i]);
        EXPECT_EQ(modifier.Handle(i).Cursor, cursors[i]);
        EXPECT_EQ(modifier.Handle(i).State, THandleState::Active);
    }
    // Markers follow only the moving edges of the handle entered.
    modifier.EnterHandle(1);
    EXPECT_EQ(site->Markers, rmY);
    // Marker points are document coordinates of the frame, here 1000, and not the handle's pixel,
    // 99. X is left unchecked because only the Y marker is on.
    EXPECT_EQ(site->MarkerPoint.Y, 1000);
    modifier.EnterHandle(4);
    EXPECT_EQ(site->Markers, rmBoth);
    EXPECT_EQ(site->MarkerPoint, (TPoint{3000, 2000}));

    shape->Flags().Locked = true;
    // The lock is set straight on the object, so the handles are refreshed before their state is
    // read.
    modifier.UpdateHandles();
    EXPECT_EQ(modifier.Handle(0).State, THandleState::Locked);
    EXPECT_FALSE(modifier.PressHandle(0, site->At(104, 99), false)) << "a locked handle ignores presses";
}

// --- keeping a picture's aspect

class TTestPicture : public TDrawImage {
    RM_DRAW_OBJECT_CLASS(TTestPicture)
public:
    bool KeepAspectFlag() const override { return Keep; }
    TPoint NaturalSize() const override { return Natural; }
    bool Keep = true;
    TPoint Natural{200, 100};
};

RM_DRAW_OBJECT_CLASS_IMPL(TTestPicture)

struct AspectCase {
    bool keep;
    TPoint natural;
    int handle;
    TPoint to;
    bool shift;
    TRect result;
    const char* why;
};

// The starting frame is 2000 by 500. An edge handle derives its side from the other one: height
// 500 at 2 : 1 gives width 1000, wherever the mouse is. A corner gives the largest 2 : 1 box
// inside the drag, so 4000 by 1000 becomes 2000 by 1000. With a natural size of 0 x 0 the flag
// keeps nothing; Shift falls back to a square, also when only one side is 0.
const AspectCase kAspectCases[] = {
    {true, {200, 100}, 3, {5000, 2000}, false, {0, 0, 1000, 500}, "right edge follows the height, not the mouse"},
    {true, {200, 100}, 3, {-3000, 0}, false, {-1000, 0, 0, 500}, "past the left edge it flips"},
    {true, {200, 100}, 5, {0, 3000}, false, {0, 0, 2000, 1000}, "bottom edge follows the width"},
    {true, {200, 100}, 4, {4000, 1000}, false, {0, 0, 2000, 1000}, "corner: the largest box inside a wide drag"},
    {true, {200, 100}, 4, {1000, 3000}, false, {0, 0, 1000, 500}, "corner: the largest box inside a tall drag"},
    {false, {200, 100}, 4, {1000, 3000}, false, {0, 0, 1000, 3000}, "free without the flag"},
    {false, {200, 100}, 4, {1000, 3000}, true, {0, 0, 1000, 500}, "Shift keeps the aspect anyway"},
    {true, {0, 0}, 4, {1000, 3000}, false, {0, 0, 1000, 3000}, "no natural size: nothing to keep"},
    {false, {0, 0}, 4, {1000, 3000}, true, {0, 0, 1000, 1000}, "Shift on 0 x 0 keeps 100 x 100"},
    {false, {0, 50}, 3, {3000, 0}, true, {0, 0, 500, 500}, "a zero side divides by nothing"},
};

TEST_F(GestureTest, ImageModifierKeepsTheNaturalAspect)
{
    for (const auto& c : kAspectCases) {
        SCOPED_TRACE(c.why);
        auto made = std::make_unique<TTestPicture>();
        made->Frame() = TCoordRect(0, 0, 2000, 500); // 4 : 1, the picture is 2 : 1
        made->Keep = c.keep;
        made->Natural = c.natural;
        TTestPicture* picture = Place(std::move(made));
        auto modifier = CreateModifierFor(*site, *picture);
        ASSERT_NE(dynamic_cast<TImageModifier*>(modifier.get()), nullptr);
        ASSERT_TRUE(modifier->PressHandle(c.handle, site->At(0, 0), c.shift));
        modifier->MouseMove({site->System.ToDevice(c.to, true), c.to}, c.shift);
        modifier->MouseUp({site->System.ToDevice(c.to, true), c.to}, c.shift);
        EXPECT_EQ(picture->GetCoordBox(), c.result);
    }
}

// --- several objects at once

class MultiGestureTest : public GestureTest {
protected:
    TDrawRectangle* Box(int32_t l, int32_t t, int32_t r, int32_t b)
    {
        auto made = std::make_unique<TDrawRectangle>();
        made->Frame() = TCoordRect(l, t, r, b);
        return Place(std::move(made));
    }
    TDrawLine* Line(TPoint a, TPoint b)
    {
        auto made = std::make_unique<TDrawLine>();
        made->Ends().Start = TCoordPoint(a.X, a.Y);
        made->Ends().End = TCoordPoint(b.X, b.Y);
        return Place(std::move(made));
    }
    // Modifiers for the objects; the gesture starts on handle of the leader (index leader).
    void Run(std::vector<TDrawObject*> objects, int leader, int handle, TPoint to, bool shift)
    {
        // The modifiers are owned by the fixture, since selection holds only plain pointers to
        // them and they must outlive the multi modifier below.
        modifiers.clear();
        std::vector<TObjectModifier*> selection;
        for (TDrawObject* object : objects) {
            modifiers.push_back(CreateModifierFor(*site, *object));
            modifiers.back()->SetMultiSelect(true);
            selection.push_back(modifiers.back().get());
        }
        // MouseDown takes no handle number, so the leader must have entered its handle first; that
        // handle decides which edges the whole selection drags.
        modifiers[static_cast<size_t>(leader)]->EnterHandle(handle);
        TMultiModifier multi(*site, selection, *modifiers[static_cast<size_t>(leader)]);
        accepted = multi.MouseDown(site->At(0, 0), shift);
        if (!accepted)
            return;
        multi.MouseMove({site->System.ToDevice(to, true), to}, shift);
        EXPECT_TRUE(multi.GhostShown());
        multi.MouseUp({site->System.ToDevice(to, true), to}, shift);
        EXPECT_FALSE(multi.GhostShown());
    }

    std::vector<std::unique_ptr<TObjectModifier>> modifiers;
    bool accepted = false;
};

TEST_F(MultiGestureTest, ScalesEveryObjectAboutTheFixedSideAsOneStep)
{
    TDrawRectangle* a = Box(0, 0, 100, 100);
    TDrawRectangle* b = Box(200, 0, 300, 100);
    // The leader's right edge goes from 300 to 600 with the left side fixed at 0, a factor of 2,
    // so a becomes 0 to 200 and b 400 to 600. An edge handle leaves the other axis alone.
    Run({a, b}, 1, 3, {600, 50}, false);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(a->GetCoordBox(), (TRect{0, 0, 200, 100}));
    EXPECT_EQ(b->GetCoordBox(), (TRect{400, 0, 600, 100}));
    EXPECT_EQ(card->Performer().GetCount(), 1);
    card->Performer().Undo();
    EXPECT_EQ(a->GetCoordBox(), (TRect{0, 0, 100, 100}));
    EXPECT_EQ(b->GetCoordBox(), (TRect{200, 0, 300, 100}));
}

struct MultiCase {
    int handle;
    TPoint to;
    bool shift;
    TRect a;
    TRect b;
    const char* why;
};

// Boxes a (0, 0, 100, 100) and b (200, 0, 300, 100); b leads.
const MultiCase kMultiCases[] = {
    {7, {250, 0}, false, {150, 0, 200, 100}, {250, 0, 300, 100}, "left edge: about the right side"},
    {5, {0, 300}, false, {0, 0, 100, 300}, {200, 0, 300, 300}, "bottom edge: about the top"},
    {4, {600, 150}, true, {0, 0, 200, 200}, {400, 0, 600, 200}, "Shift on a corner keeps the proportions"},
    {3, {600, 50}, true, {0, 0, 100, 100}, {200, 0, 300, 100}, "Shift on an edge changes nothing"},
    {3, {-300, 50}, false, {-100, 0, 0, 100}, {-300, 0, -200, 100}, "past the fixed side: mirrored, normalised"},
};

// The factor comes from the leader's edge, not the selection's. For handle 7 the fixed side is 300
// and b's left edge goes from 200 to 250, so its distance halves from 100 to 50, and a's 0 and 100
// become 150 and 200. Past the fixed side the factor is negative: 300 to -300 is -1, and the
// mirrored boxes are normalised.
TEST_F(MultiGestureTest, Cases)
{
    for (const auto& c : kMultiCases) {
        SCOPED_TRACE(c.why);
        TDrawRectangle* a = Box(0, 0, 100, 100);
        TDrawRectangle* b = Box(200, 0, 300, 100);
        Run({a, b}, 1, c.handle, c.to, c.shift);
        EXPECT_EQ(a->GetCoordBox(), c.a);
        EXPECT_EQ(b->GetCoordBox(), c.b);
    }
}

TEST_F(MultiGestureTest, ALockedObjectRefusesTheGesture)
{
    TDrawRectangle* a = Box(0, 0, 100, 100);
    TDrawRectangle* b = Box(200, 0, 300, 100);
    // The locked object is not the leader: one locked member is enough to refuse the press for the
    // whole selection.
    a->Flags().Locked = true;
    Run({a, b}, 1, 3, {600, 50}, false);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(b->GetCoordBox(), (TRect{200, 0, 300, 100}));
    EXPECT_EQ(card->Performer().GetCount(), 0);
}

TEST_F(MultiGestureTest, ALeaderOfNoWidthOnTheFixedSideDividesByNothing)
{
    // The leader's left edge lies on the selection's right side: the Shift corner has no
    // slope, and the horizontal scaling keeps every coordinate; the vertical one still works.
    TDrawRectangle* a = Box(0, 0, 100, 100);
    TDrawRectangle* b = Box(100, 0, 100, 100);
    // Handle 6 is the bottom-left corner. The right side is fixed at 100, where the leader's left
    // edge already lies, so there is no distance to divide by. The bottom goes from 100 to 200
    // with the top at 0, a factor of 2.
    Run({a, b}, 1, 6, {50, 200}, true);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(a->GetCoordBox(), (TRect{0, 0, 100, 200}));
    EXPECT_EQ(b->GetCoordBox(), (TRect{100, 0, 100, 200}));
}

TEST_F(MultiGestureTest, LinesKeepTheirDirectionAndLeadByTheirDraggedEnd)
{
    TDrawRectangle* a = Box(0, 0, 100, 100);
    TDrawLine* line = Line({300, 100}, {200, 0}); // Start lower right of End
    // Dragging End (up and left of Start): left and top move, about (300, 100).
    Run({a, line}, 1, 1, {100, -100}, false);
    EXPECT_EQ(line->Ends().Start.AsPoint(), (TPoint{300, 100}));
    EXPECT_EQ(line->Ends().End.AsPoint(), (TPoint{100, -100}));
    // Both factors are 2, since End was 100 from the fixed point on each axis and is now 200. So
    // a's left edge, 300 away, goes to 300 - 600 = -300, and its top goes from 0 to -100.
    EXPECT_EQ(a->GetCoordBox(), (TRect{-300, -100, -100, 100}));
}

struct EdgeCase {
    TPoint start;
    TPoint end;
    int handle;
    int edges;
    const char* why;
};

// The selection box is (0, 0, 1000, 1000), its centre (500, 500).
const EdgeCase kLineEdges[] = {
    {{0, 0}, {1000, 1000}, 1, ebRight | ebBottom, "End right of and below Start"},
    {{0, 0}, {1000, 1000}, 0, ebLeft | ebTop, "Start left of and above End"},
    {{200, 0}, {200, 1000}, 0, ebLeft | ebTop, "level in X, left of the centre"},
    {{800, 0}, {800, 1000}, 1, ebRight | ebBottom, "level in X, right of the centre"},
    {{500, 0}, {500, 1000}, 1, ebBottom, "level in X on the centre: neither"},
    {{0, 700}, {1000, 700}, 1, ebRight | ebBottom, "level in Y, below the centre"},
    {{0, 500}, {1000, 500}, 1, ebRight | ebTop, "level in Y on the centre: top"},
};

// A handle stands for the sides its end lies on, compared with the line's other end. When both
// ends are level on an axis, the centre of the selection box decides: y = 700 is below 500, so
// bottom. Exactly on the centre the axes differ: X gives no side and Y gives the top.
TEST_F(MultiGestureTest, DraggedEdgesOfALine)
{
    for (const auto& c : kLineEdges) {
        SCOPED_TRACE(c.why);
        TDrawLine* line = Line(c.start, c.end);
        TLineModifier modifier(*site, *line);
        modifier.EnterHandle(c.handle);
        EXPECT_EQ(modifier.DraggedEdges({0, 0, 1000, 1000}), c.edges);
    }
}

// --- text

TEST_F(GestureTest, TextInsertedAtTheViewCentre)
{
    // Half the virtual extent is the zero point of the document here, so this view centre stands
    // for (5000, 2500).
    card->ViewCenter = {TCardObject::EditorVirtualExtent / 2 + 5000, TCardObject::EditorVirtualExtent / 2 + 2500};
    TDrawCharacter* text = TDrawCharacterCreator::InsertAtCenter(*card);
    // 1666 and 1250 are a third and a quarter of 5000 in whole numbers, so the frame runs from
    // 5000 - 833 = 4167 to 5833 and from 2500 - 625 = 1875 to 3125.
    ASSERT_EQ(card->Objects.Count(), 1);
    EXPECT_EQ(card->Objects[0], text);
    // The smaller side is 5000: 1666 x 1250 about (5000, 2500).
    EXPECT_EQ(text->Frame(), TCoordRect(4167, 1875, 5833, 3125));
    EXPECT_TRUE(text->Text().Lines.empty());
    EXPECT_EQ(card->Performer().GetCount(), 1);
}

} // namespace
