// The position pop-up over a face editor: what it shows of the selection in mm, which
// geometry edit a typed value becomes (one undoable step), when it stays disabled, and that
// the face never paints over it.

#include "FaceEditorFixture.h"

#include "document/DrawGroup.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEdRectExt.h"
#include "editor/ui/PopupPositionEditForm.h"
#include "foundation/ui/FracSpinEdit.h"
#include "support/PixelSupport.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

// The six edits, in the order of their letters LTRBWH.
enum class TField : uint8_t { Left, Top, Right, Bottom, Width, Height };

// One entry as a user makes it: the edit it goes into and the text typed there, in mm with two
// decimals.
struct TTypedValue {
    TField Field;
    const char* Typed;
};

class PopupPositionEditFormTest : public FaceEditorTest {
protected:
    void SetUp() override
    {
        FaceEditorTest::SetUp();
        Editor->addExtension(std::make_unique<TCardEdRectExt>(TRectExtMode::Text));
        Form = std::make_unique<TPopupPositionEditForm>(*Editor, View->Window.get());
    }
    void TearDown() override
    {
        // The form has to go before the base fixture takes down the editor and the window it was
        // built on. A Qt parent deletes the children it still has, so a form left until then would
        // be deleted a second time by the unique_ptr.
        Form.reset();
        FaceEditorTest::TearDown();
    }
    // As the main window does, the pop-up hears of the cleared selection too.
    void Select(std::initializer_list<TDrawObject*> objects)
    {
        // The update on an empty selection also makes the pop-up forget which values were typed
        // before. Tests call Select again on the same object to start afresh, because a typed edge
        // otherwise influences what the next typed value does.
        Editor->ClearSelection();
        Form->UpdateFromSelection();
        for (TDrawObject* o : objects)
            Editor->AddSelection(o);
        Form->UpdateFromSelection();
    }
    // The six edits' texts: left, top, right, bottom, width, height.
    std::string Shown() const
    {
        std::string s;
        for (TPositionEdge e : {TPositionEdge::Left, TPositionEdge::Top, TPositionEdge::Right, TPositionEdge::Bottom})
            s += Form->PositionEdit(e)->Edit()->text().toStdString() + " ";
        s += Form->SizeEdit(TSizeSide::Width)->Edit()->text().toStdString() + " ";
        return s + Form->SizeEdit(TSizeSide::Height)->Edit()->text().toStdString();
    }
    // Setting the text alone changes no object; ApplyText then takes it over as if the user had
    // finished the entry.
    static void Type(TFracSpinEdit* edit, const char* text)
    {
        edit->Edit()->setText(QString::fromLatin1(text));
        edit->ApplyText();
    }
    // True when the six edits and both group boxes are all in the asked state. AllEnabled(false)
    // is therefore stricter than !AllEnabled(true): it fails as soon as one of them is still
    // enabled.
    bool AllEnabled(bool enabled) const
    {
        for (TPositionEdge e : {TPositionEdge::Left, TPositionEdge::Top, TPositionEdge::Right, TPositionEdge::Bottom})
            if (Form->PositionEdit(e)->Enabled() != enabled)
                return false;
        return Form->SizeEdit(TSizeSide::Width)->Enabled() == enabled &&
               Form->SizeEdit(TSizeSide::Height)->Enabled() == enabled &&
               Form->TopLeftGroup()->isEnabled() == enabled && Form->BottomRightGroup()->isEnabled() == enabled;
    }

    // Types the values into R1 from the start box: one undo step per value that changes
    // something, the box expected at the end, and every step undone gives the start back.
    void CheckTypingOrder(const TRect& start, const std::vector<TTypedValue>& values, const TRect& expected);

    std::unique_ptr<TPopupPositionEditForm> Form;
};

TEST_F(PopupPositionEditFormTest, ShowsTheBoxOfTheSelectionInMillimetres)
{
    Select({R1});
    EXPECT_EQ(Shown(), "8.00 8.00 24.00 16.00 16.00 8.00");
    EXPECT_TRUE(AllEnabled(true));
    EXPECT_EQ(Form->TopLeftGroup()->title(), QStringLiteral("左上位置"));
    EXPECT_EQ(Form->BottomRightGroup()->title(), QStringLiteral("右下位置"));
    // Coordinates are hundredths of a millimetre and the area ends at 50000. R1 is 1600 wide, so
    // its left edge can go to 50000 - 1600 = 48400; with a height of 800 its top can go to 49200.
    // The minimums of the right and bottom edges below mirror this on the negative side.
    EXPECT_EQ(Form->PositionEdit(TPositionEdge::Left)->MaxValue(), 48400) << "a move keeps the right edge in the area";
    EXPECT_EQ(Form->PositionEdit(TPositionEdge::Top)->MaxValue(), 49200);
    EXPECT_EQ(Form->PositionEdit(TPositionEdge::Right)->MinValue(), -48400)
        << "a right edge typed left of an untyped left edge moves the box";
    EXPECT_EQ(Form->PositionEdit(TPositionEdge::Bottom)->MinValue(), -49200);

    Select({R1, R2});
    EXPECT_EQ(Shown(), "32.00 8.00 48.00 24.00 16.00 16.00") << "the one selected last wins";

    Select({Line});
    EXPECT_EQ(Shown(), "56.00 24.00 72.00 32.00 16.00 8.00");
    EXPECT_EQ(Form->TopLeftGroup()->title(), QStringLiteral("開始位置"));
    EXPECT_EQ(Form->BottomRightGroup()->title(), QStringLiteral("終了位置"));
    // The two ends of a line move independently, so its width takes nothing off the range and the
    // limits are the area's own, 50000 and -50000.
    EXPECT_EQ(Form->PositionEdit(TPositionEdge::Left)->MaxValue(), 50000) << "a start may lie right of the end";
    EXPECT_EQ(Form->PositionEdit(TPositionEdge::Right)->MinValue(), -50000);

    Select({Line, R1});
    EXPECT_EQ(Shown(), "8.00 8.00 24.00 16.00 16.00 8.00");
    EXPECT_TRUE(Form->ShowsLine()) << "a line among them keeps the line titles";
}

// One value typed into a freshly selected R1. Tag is cast to TSizeSide when Size is set (0 width,
// 1 height) and to TPositionEdge otherwise (0 to 3 for left, top, right, bottom), so the numbers
// must follow the order of those enums.
struct TTypedCase {
    const char* Why;
    bool Size;
    int Tag;
    const char* Typed;
    TRect Expected;
};

// R1 is 800, 800, 2400, 1600.
const TTypedCase TypedCases[] = {
    {"left 5.00 mm smaller moves the object left by 500", false, 0, "3.00", {300, 800, 1900, 1600}},
    {"left larger moves it right", false, 0, "10.50", {1050, 800, 2650, 1600}},
    {"left beyond the right edge moves it there", false, 0, "30.00", {3000, 800, 4600, 1600}},
    {"top smaller moves it up", false, 1, "7.00", {800, 700, 2400, 1500}},
    {"top larger moves it down", false, 1, "9.00", {800, 900, 2400, 1700}},
    {"right smaller moves it in", false, 2, "20.00", {800, 800, 2000, 1600}},
    {"right larger moves it out", false, 2, "25.00", {800, 800, 2500, 1600}},
    {"bottom smaller", false, 3, "15.00", {800, 800, 2400, 1500}},
    {"bottom larger", false, 3, "20.00", {800, 800, 2400, 2000}},
    {"width keeps the left edge", true, 0, "20.00", {800, 800, 2800, 1600}},
    {"height keeps the top edge", true, 1, "4.00", {800, 800, 2400, 1200}},
    {"right before the untyped left edge moves the object there", false, 2, "5.00", {-1100, 800, 500, 1600}},
    {"left past the area's end keeps the size inside it", false, 0, "499.00", {48400, 800, 50000, 1600}},
    {"width past the area's end ends there", true, 0, "600.00", {800, 800, 50000, 1600}},
};

// Several values typed one after the other without selecting again, so that each meets what the
// pop-up remembers of the earlier ones.
struct TTypingOrder {
    const char* Why;
    TRect Start;
    std::vector<TTypedValue> Values;
    TRect Expected;
};

// On each axis the two values typed last decide the box, and an untyped edge gives way. Take right
// 40.00, left 5.00, width 10.00 from 800..2400: the right edge stretches the box to 800..4000, the
// left edge keeps the typed right and gives 500..4000, and the width keeps the left edge typed
// just before it and gives 500..1500.
const TTypingOrder TypingOrders[] = {
    {"top-left, then bottom-right, from a box left of the values",
     {800, 800, 2400, 1600},
     {{TField::Left, "55.00"}, {TField::Top, "40.00"}, {TField::Right, "85.00"}, {TField::Bottom, "48.00"}},
     {5500, 4000, 8500, 4800}},
    {"the same from a box right of and below the values",
     {9000, 6000, 9500, 7000},
     {{TField::Left, "55.00"}, {TField::Top, "40.00"}, {TField::Right, "85.00"}, {TField::Bottom, "48.00"}},
     {5500, 4000, 8500, 4800}},
    {"the same from a box that holds the values",
     {5000, 3000, 9000, 6000},
     {{TField::Left, "55.00"}, {TField::Top, "40.00"}, {TField::Right, "85.00"}, {TField::Bottom, "48.00"}},
     {5500, 4000, 8500, 4800}},
    {"top-left, then the size",
     {800, 800, 2400, 1600},
     {{TField::Left, "55.00"}, {TField::Top, "40.00"}, {TField::Width, "30.00"}, {TField::Height, "8.00"}},
     {5500, 4000, 8500, 4800}},
    {"the size, then top-left, from a box right of the values",
     {9000, 6000, 9500, 7000},
     {{TField::Width, "30.00"}, {TField::Height, "8.00"}, {TField::Left, "55.00"}, {TField::Top, "40.00"}},
     {5500, 4000, 8500, 4800}},
    {"bottom-right first, then top-left keeps the bottom-right typed",
     {800, 800, 2400, 1600},
     {{TField::Right, "85.00"}, {TField::Bottom, "48.00"}, {TField::Left, "55.00"}, {TField::Top, "40.00"}},
     {5500, 4000, 8500, 4800}},
    {"right, top, bottom, left, as a user typed them",
     {800, 800, 2400, 1600},
     {{TField::Right, "40.00"}, {TField::Top, "5.00"}, {TField::Bottom, "20.00"}, {TField::Left, "5.00"}},
     {500, 500, 4000, 2000}},
    {"of three values of an axis the two typed last hold",
     {800, 800, 2400, 1600},
     {{TField::Right, "40.00"}, {TField::Left, "5.00"}, {TField::Width, "10.00"}, {TField::Height, "3.00"}},
     {500, 800, 1500, 1100}},
    {"a width, then the right edge, keeps the width",
     {800, 800, 2400, 1600},
     {{TField::Width, "10.00"}, {TField::Right, "40.00"}},
     {3000, 800, 4000, 1600}},
    {"a right edge, then the width, keeps the right edge",
     {800, 800, 2400, 1600},
     {{TField::Right, "40.00"}, {TField::Width, "10.00"}},
     {3000, 800, 4000, 1600}},
    {"top then left, then width then right: the width and the right edge hold",
     {800, 800, 2400, 1600},
     {{TField::Top, "40.00"}, {TField::Left, "55.00"}, {TField::Width, "10.00"}, {TField::Right, "85.00"}},
     {7500, 4000, 8500, 4800}},
    {"height, then bottom, then top: the two typed last hold",
     {9000, 6000, 9500, 7000},
     {{TField::Height, "2.00"}, {TField::Bottom, "68.00"}, {TField::Top, "40.00"}},
     {9000, 4000, 9500, 6800}},
};

} // namespace

TEST_F(PopupPositionEditFormTest, ATypedValueIsOneUndoableGeometryEdit)
{
    for (const TTypedCase& c : TypedCases) {
        SCOPED_TRACE(c.Why);
        Select({R1});
        TFracSpinEdit* edit = c.Size ? Form->SizeEdit(static_cast<TSizeSide>(c.Tag))
                                     : Form->PositionEdit(static_cast<TPositionEdge>(c.Tag));
        Type(edit, c.Typed);
        EXPECT_EQ(R1->Frame().AsRect(), c.Expected);
        EXPECT_EQ(Steps(), 1);
        EXPECT_EQ(Form->ShownBox(), c.Expected) << "the pop-up shows the new state";
        Editor->Undo();
        EXPECT_EQ(R1->Frame().AsRect(), TRect(800, 800, 2400, 1600));
        // Drops the undone step as well, so the next case again expects exactly one step. The Undo
        // above has already put R1 back to the box that the table's expected values start from.
        Face->Performer().Clear();
    }
    Select({R1});
    // R1's left edge already stands at 800, which is 8.00 mm, so applying the text must not leave
    // an empty step behind.
    Type(Form->PositionEdit(TPositionEdge::Left), "8.00");
    EXPECT_EQ(Steps(), 0) << "the same value changes nothing";
}

void PopupPositionEditFormTest::CheckTypingOrder(const TRect& start, const std::vector<TTypedValue>& values,
                                                 const TRect& expected)
{
    // The start box is written straight into the frame, not through the editor, and the step list
    // is emptied after it. Select comes last because the pop-up reads the box at that moment;
    // selecting earlier would leave it showing the old one.
    R1->Frame() = TCoordRect(start.Left, start.Top, start.Right, start.Bottom);
    Face->Performer().Clear();
    Select({R1});
    int steps = 0;
    for (const TTypedValue& value : values) {
        // The order of TField carries the mapping: 0 to 3 are the edges in TPositionEdge order,
        // and 4 and 5 become TSizeSide 0 and 1. Height, for example, is 5 and gives 5 - 4 = 1.
        const int field = static_cast<int>(value.Field);
        TFracSpinEdit* edit = field < 4 ? Form->PositionEdit(static_cast<TPositionEdge>(field))
                                        : Form->SizeEdit(static_cast<TSizeSide>(field - 4));
        // Must be compared before typing, since afterwards the edit shows the typed text in any
        // case. A value that already stands there records no step: after left 55.00 and right
        // 85.00 the width edit shows 30.00, so typing 30.00 into it is not counted.
        if (edit->Edit()->text() != QString::fromLatin1(value.Typed))
            ++steps;
        Type(edit, value.Typed);
        EXPECT_EQ(Steps(), steps) << "one undo step per typed value that changes, " << value.Typed;
    }
    EXPECT_EQ(R1->Frame().AsRect(), expected);
    EXPECT_EQ(Form->ShownBox(), expected);
    // Takes back as many steps as were counted. The second condition keeps Undo from being called
    // when nothing was recorded, which the checks above have then reported.
    for (int i = 0; i < steps && Steps() > 0; ++i)
        Editor->Undo();
    EXPECT_EQ(R1->Frame().AsRect(), start) << "each step undoes one value";
}

namespace {

std::string Letters(const std::vector<TTypedValue>& values)
{
    std::string letters;
    // Indexes the letters by the enum's value, so LTRBWH has to stay in the order of TField. Left,
    // top, width gives "LTW" in the trace of a failing order.
    for (const TTypedValue& value : values)
        letters += "LTRBWH"[static_cast<int>(value.Field)];
    return letters;
}

} // namespace

TEST_F(PopupPositionEditFormTest, EveryTypedValueHoldsWhateverTheOrder)
{
    for (const TTypingOrder& order : TypingOrders) {
        SCOPED_TRACE(order.Why);
        CheckTypingOrder(order.Start, order.Values, order.Expected);
    }
}

// Every order of the four edges, and of all six values when they agree, from boxes left of,
// right of and around the values.
TEST_F(PopupPositionEditFormTest, EveryOrderOfTheFieldsEndsInTheTypedBox)
{
    const TRect starts[] = {{800, 800, 2400, 1600}, {9000, 6000, 9500, 7000}, {5000, 3000, 9000, 6000}};
    // The second set is free of contradiction: 85.00 - 55.00 = 30.00 and 48.00 - 40.00 = 8.00.
    // Whichever two values of an axis are typed last, they describe the same box, so one expected
    // result serves all orders. With a width that disagreed, the result would depend on the order.
    const struct {
        std::vector<TTypedValue> Values;
        TRect Expected;
    } sets[] = {
        {{{TField::Left, "5.00"}, {TField::Top, "5.00"}, {TField::Right, "40.00"}, {TField::Bottom, "20.00"}},
         {500, 500, 4000, 2000}},
        {{{TField::Left, "55.00"},
          {TField::Top, "40.00"},
          {TField::Right, "85.00"},
          {TField::Bottom, "48.00"},
          {TField::Width, "30.00"},
          {TField::Height, "8.00"}},
         {5500, 4000, 8500, 4800}},
    };
    for (const auto& set : sets) {
        std::vector<int> order(set.Values.size());
        // next_permutation goes through all orders only when it starts from the ascending one, and
        // returns false once it has come back to it. The four edges give 24 orders from three
        // boxes, 72 runs; the six values give 720 orders from one box.
        std::iota(order.begin(), order.end(), 0);
        do {
            std::vector<TTypedValue> values;
            for (int i : order)
                values.push_back(set.Values[i]);
            // All six from the box the values lie left of and above only: each run takes a while.
            for (const TRect& start : set.Values.size() > 4 ? std::vector<TRect>{starts[1]}
                                                            : std::vector<TRect>(std::begin(starts), std::end(starts))) {
                SCOPED_TRACE(Letters(values) + " from " + std::to_string(start.Left) + "," + std::to_string(start.Top));
                CheckTypingOrder(start, values, set.Expected);
            }
        } while (std::next_permutation(order.begin(), order.end()) && !HasFailure());
    }
}

TEST_F(PopupPositionEditFormTest, SeveralObjectsAndGroupsMoveByTheTypedDifference)
{
    Select({R1, R2}); // R2, selected last, is shown
    // The shown box is R2's, so the difference is measured on it: its left edge goes from 3200 to
    // 4000. R1 is moved by the same 800, from 800 to 1600, and is not placed at the typed value.
    Type(Form->PositionEdit(TPositionEdge::Left), "40.00");
    EXPECT_EQ(R1->Frame().AsRect(), TRect(1600, 800, 3200, 1600));
    EXPECT_EQ(R2->Frame().AsRect(), TRect(4000, 800, 5600, 2400));
    // The bottom edge of R2 goes from 2400 to 2800, and the bottom edge of R1 follows by the same
    // 400, from 1600 to 2000. The heights differ afterwards: 2000 for R2 and 1200 for R1.
    Type(Form->SizeEdit(TSizeSide::Height), "20.00");
    EXPECT_EQ(R2->Frame().AsRect(), TRect(4000, 800, 5600, 2800));
    EXPECT_EQ(R1->Frame().AsRect(), TRect(1600, 800, 3200, 2000)) << "the same edge moved as far";
    EXPECT_EQ(Steps(), 2);

    // Both typed values are taken back first, because the numbers below count from the original
    // boxes of R1 and R2.
    Editor->Undo();
    Editor->Undo();
    TDrawObjList members;
    members.Add(R1);
    members.Add(R2);
    Face->GroupObjects(members);
    TDrawObject* group = nullptr;
    for (TDrawObject* o : Face->Objects)
        if (dynamic_cast<TDrawGroup*>(o))
            group = o;
    ASSERT_NE(group, nullptr);
    Face->Performer().Clear();
    Select({group});
    // The group's top goes from 800 to 2000, so both members move down by 1200 and keep their
    // sizes. The group's bottom goes from 2400 to 3600, shown as 36.00.
    Type(Form->PositionEdit(TPositionEdge::Top), "20.00");
    EXPECT_EQ(R1->Frame().AsRect(), TRect(800, 2000, 2400, 2800));
    EXPECT_EQ(R2->Frame().AsRect(), TRect(3200, 2000, 4800, 3600));
    EXPECT_EQ(Shown(), "8.00 20.00 48.00 36.00 40.00 16.00") << "the group moved with its size";
    EXPECT_EQ(Steps(), 1);

    TDrawObjList others;
    others.Add(Text);
    others.Add(Line);
    Face->GroupObjects(others);
    const TDrawGroup* next = nullptr;
    // Two groups are on the face now, so being a group is not enough to find the new one; it is
    // recognised by having Text among its children.
    for (TDrawObject* o : Face->Objects)
        if (const auto* g = dynamic_cast<const TDrawGroup*>(o); g && g->Children().Contains(Text))
            next = g;
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Children().Count(), 2) << "a group made after it holds its own objects only";
}

TEST_F(PopupPositionEditFormTest, ALinesEndsAreTypedPointByPoint)
{
    auto* line = static_cast<TDrawLine*>(Line);
    // Packs the start point into Left and Top and the end point into Right and Bottom. The result
    // is no ordinary box: Left may be greater than Right, as in 7000 and 4500 below, and that is
    // how the line's direction can be checked.
    const auto ends = [line] {
        const TStEdProperty& e = line->Ends();
        return TRect(e.Start.X.Value, e.Start.Y.Value, e.End.X.Value, e.End.Y.Value);
    };
    Select({Line}); // 5600, 2400 to 7200, 3200
    Type(Form->PositionEdit(TPositionEdge::Left), "50.00");
    EXPECT_EQ(ends(), TRect(5000, 2400, 7200, 3200)) << "the start moves, the end stays";
    Type(Form->SizeEdit(TSizeSide::Width), "10.00");
    EXPECT_EQ(ends(), TRect(5000, 2400, 6000, 3200)) << "a width keeps the start";
    Select({Line}); // afresh: no value typed yet
    // The start at 7000 now lies right of the end at 6000, and the width is shown as the distance,
    // 10.00, without a sign. The width of 25.00 typed next is laid off in the direction the line
    // runs, to the left: 7000 - 2500 = 4500.
    Type(Form->PositionEdit(TPositionEdge::Left), "70.00");
    EXPECT_EQ(Shown(), "70.00 24.00 60.00 32.00 10.00 8.00") << "a start right of the end";
    Type(Form->SizeEdit(TSizeSide::Width), "25.00");
    EXPECT_EQ(ends(), TRect(7000, 2400, 4500, 3200)) << "and the line keeps its direction";
    EXPECT_EQ(Steps(), 4);
}

TEST_F(PopupPositionEditFormTest, AlineEndTypedPastTheOtherEnd)
{
    auto* line = static_cast<TDrawLine*>(Line);
    Select({Line});
    // Where a rectangle would be moved as a whole, the line's start simply passes its end: 8000
    // against 7200. The ends are neither swapped nor limited to each other.
    Type(Form->PositionEdit(TPositionEdge::Left), "80.00");
    EXPECT_EQ(line->Ends().Start.X.Value, 8000);
    EXPECT_EQ(line->Ends().End.X.Value, 7200);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(PopupPositionEditFormTest, NothingOrALockedObjectSelectedDisablesEverything)
{
    Select({});
    EXPECT_TRUE(AllEnabled(false));
    EXPECT_EQ(Shown(), "0.00 0.00 0.00 0.00 0.00 0.00");
    // R3 is locked. One locked object among the selected ones is enough to disable the edits,
    // although the box shown still comes from R1.
    Select({R1, R3});
    EXPECT_TRUE(AllEnabled(false));
    EXPECT_EQ(Shown(), "8.00 8.00 24.00 16.00 16.00 8.00") << "the unlocked object's box";
    Select({R3});
    EXPECT_EQ(Shown(), "0.00 0.00 0.00 0.00 0.00 0.00");
    Select({R1});
    EXPECT_TRUE(AllEnabled(true));
}

TEST_F(PopupPositionEditFormTest, LockedObjectsAreUntouchedByATypedValue)
{
    Select({R1});
    // Goes to the editor without UpdateFromSelection, so the pop-up still has its edits enabled
    // for R1 alone. The typed width must then pass over R3, which keeps its 5600 to 7200.
    Editor->AddSelection(R3); // typed before the pop-up heard of the locked one
    Type(Form->SizeEdit(TSizeSide::Width), "20.00");
    EXPECT_EQ(R1->Frame().AsRect(), TRect(800, 800, 2800, 1600));
    EXPECT_EQ(R3->Frame().AsRect(), TRect(5600, 800, 7200, 1600));
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(AllEnabled(false)) << "and the refresh after it disables the edits";
}

TEST_F(PopupPositionEditFormTest, AGroupShowsItsBox)
{
    TDrawObjList members;
    members.Add(R1);
    members.Add(R2);
    Face->GroupObjects(members);
    TDrawObject* group = nullptr;
    for (TDrawObject* o : Face->Objects)
        if (dynamic_cast<TDrawGroup*>(o))
            group = o;
    ASSERT_NE(group, nullptr);
        Select({group});
    // The box spans both members: from R1's left edge at 800 to R2's right edge at 4800, and down
    // to R2's bottom at 2400.
    EXPECT_EQ(Shown(), "8.00 8.00 48.00 24.00 40.00 16.00");
}

TEST_F(PopupPositionEditFormTest, ShownByTheButtonAndHiddenByClose)
{
    QWidget* host = View->Window.get();
    QWidget side(host);
    side.setGeometry(400, 10, 150, 300);
    QPushButton button(&side);
    button.setGeometry(10, 200, 80, 24);
    Select({R1});
    Form->ShowBy(side, button);
    EXPECT_TRUE(Form->isVisible());
    // The pop-up is placed in the window's coordinates. It ends 3 pixels left of the side panel at
    // 400; the button's lower edge is at 200 + 24 = 224 within the panel, which itself starts at
    // 10, and the pop-up's lower edge lies 8 below that.
    EXPECT_EQ(Form->geometry(), QRect(400 - TPopupPositionEditForm::FormWidth - 3,
                                      10 + 224 - TPopupPositionEditForm::FormHeight + 8,
                                      TPopupPositionEditForm::FormWidth, TPopupPositionEditForm::FormHeight));
    Form->CloseButton()->click();
    EXPECT_FALSE(Form->isVisible());
}

namespace {

// The pop-up lies over the face as in the main window.
class PopupOverTheFaceTest : public PopupPositionEditFormTest {
protected:
    void SetUp() override
    {
        PopupPositionEditFormTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so this one has to stop by
        // itself before it uses objects that may not exist.
        if (HasFatalFailure())
            return;
        // The line's ends lie left of and above the pop-up, its box reaches under it.
        auto& ends = static_cast<TDrawLine*>(Line)->Ends();
        ends.Start = TCoordPoint(4000, 3100);
        ends.End = TCoordPoint(7200, 2400);
        // Px gives a point on the editor, but the pop-up is a child of the window, so the point is
        // mapped to the window first. At 4300, 2800 the pop-up lies inside the line's box, 4000 to
        // 7200 across and 2400 to 3100 down, while both ends stay outside it.
        Form->move(Editor->mapTo(View->Window.get(), Px(4300, 2800)));
        Form->show();
        Form->raise();
        // With the focus in the editor, no edit of the pop-up draws a blinking caret, which could
        // make two pictures differ.
        Editor->setFocus();
    }
    // The pop-up's part of the window as the screen shows it once the paints are done: the
    // window's backing store, not a fresh rendering of the widgets.
    QImage OnScreen() const
    {
        // Several passes, because handling one event may post further ones, such as a repaint that
        // follows a move.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QWidget* window = View->Window.get();
        const QImage screen = window->screen()->grabWindow(window->winId()).toImage();
        return screen.copy(Form->geometry()).convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

// The drop repaints the line's old and new box, partly under the pop-up, in the same paint
// as its grab handles move clear of the pop-up.
TEST_F(PopupOverTheFaceTest, ADragRepaintingUnderThePopupLeavesItWhole)
{
    // The line is selected before the first picture, so both pictures are taken with its grab
    // handles on the face and differ by the drag alone.
    SelectOnly({Line});
    const QImage before = OnScreen();
    Drag(Middle(Line), Middle(Line) + QPoint(-10, -5));
    // Stops here if nothing was moved: two equal pictures would then say nothing about the
    // repainting.
    ASSERT_EQ(Steps(), 1) << "the line moved";
    const QImage after = OnScreen();
    // Saved ahead of the comparison, so the picture is there to look at when the comparison fails.
    SaveTestPicture(after, QStringLiteral("popup-over-the-face-after-a-drag"));
    EXPECT_EQ(after, before) << "the face painted over the pop-up";
}
