/*
 * Checks the editing of a label face through its card object: stacking order, grouping, moving,
 * arranging, properties, background, copying, records, printing and painting. A test fills a fresh
 * card directly, runs an operation through the card, and reads back the order, frames or pixels,
 * often again after undo and redo. The fixture installs a recording message service, so questions
 * are answered from a prepared list and their texts can be compared. A static instance count,
 * checked after the card is gone, ties the tests together: objects held by the face or by the
 * history must be freed exactly once. Record tests write, read and write again, and compare the
 * bytes.
 */
#include "DocumentTestClasses.h"

#include "document/CardOperations.h"
#include "document/DrawingContext.h"
#include "foundation/GraphicsRecorder.h"
#include "platform/MessageService.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace {

// A box that counts live instances, so that the tests see who frees what.
class TCountedBox : public TTestBox {
public:
    // Static, so it spans cards and tests: a box leaked in one test would also upset the counts of
    // the next.
    static inline int Live = 0;
    explicit TCountedBox(const std::string& name = {})
    {
        ++Live;
        Style().FontName = name;
    }
    ~TCountedBox() override { --Live; }
};

// The caller owns the box until it calls release() for a card's list. The name goes into the font
// name, which is how Order() recognises the box later.
std::unique_ptr<TCountedBox> Box(const std::string& name, int32_t l = 0, int32_t t = 0, int32_t r = 100,
                                 int32_t b = 100)
{
    auto box = std::make_unique<TCountedBox>(name);
    box->Frame() = TCoordRect(l, t, r, b);
    return box;
}

// Lists the face from index 0, the front, to the back, as in "a,G,c". A group shows as a single G
// and its children are not listed.
std::string Order(const TCardObject& card)
{
    std::string out;
    for (TDrawObject* o : card.Objects) {
        if (!out.empty())
            out += ",";
        if (auto* b = dynamic_cast<TTestBox*>(o))
            out += b->Style().FontName; // copies keep the name
        else if (dynamic_cast<TDrawGroup*>(o))
            out += "G";
        else
            out += "?";
    }
    return out;
}

class CardTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the other members and destroyed after them, the card
    // included.
    TTestClassRegistry classes;

    void SetUp() override
    {
        auto service = std::make_unique<TRecordingMessageService>();
        // The raw pointer is taken before the service is moved away; the tests use it to queue
        // answers and to read the texts shown.
        messages = service.get();
        SetMessageService(std::move(service));
        // The card keeps working with the owner, which is declared before it and so outlives it.
        // Tests change the owner's geometry and paint settings in place.
        card = std::make_unique<TCardObject>(&owner);
        card->AddListener(&listener);
    }
    void TearDown() override
    {
        // The card has to go before the count is read, since its face and its undo history both
        // hold boxes. The count must then be back at zero.
        card.reset();
        SetMessageService(nullptr);
        EXPECT_EQ(TCountedBox::Live, 0) << "objects leaked";
    }

    // Puts boxes named by the letters into the face (index 0 first), outside the history.
    void Fill(const std::string& names)
    {
        int i = 0;
        for (char c : names) {
            // Boxes are 50 wide and 100 apart: "abc" gives left edges 0, 100 and 200, so a frame
            // tells which box it belongs to and none overlap.
            auto b = Box(std::string(1, c), i * 100, 0, i * 100 + 50, 50);
            b->SetCard(card.get());
            // The list stores plain pointers. After release() the card is what frees the box.
            card->Objects.Add(b.release());
            ++i;
        }
    }
    TDrawObject* At(int i) { return card->Objects[i]; }
    // Builds a selection in the order the indexes are given, without sorting. The list only
    // borrows the objects, and the indexes count against the face as it is at the time of the
    // call.
    TDrawObjList List(std::initializer_list<int> indexes)
    {
        TDrawObjList list;
        for (int i : indexes)
            list.Add(At(i));
        return list;
    }

    TFixedCardOwner owner;
    TCountingListener listener;
    TRecordingMessageService* messages = nullptr;
    std::unique_ptr<TCardObject> card;
};

// --- order operations

TEST_F(CardTest, AddKeepsTheListOrderOnTopAndUndoneAddsAreFreed)
{
    // C is put in without a history step, so the first Undo below takes back the adding of A and B
    // and nothing earlier.
    Fill("C");
    std::vector<std::unique_ptr<TDrawObject>> added;
    added.push_back(Box("A"));
    added.push_back(Box("B"));
    card->AddObjects(std::move(added));
    EXPECT_EQ(Order(*card), "A,B,C");
    EXPECT_EQ(At(0)->GetCard(), card.get());
    // Undo takes A and B out of the face but must not free them, because Redo puts the same
    // objects back.
    card->Performer().Undo();
    EXPECT_EQ(Order(*card), "C");
    EXPECT_EQ(TCountedBox::Live, 3) << "the undone operation still holds A and B";
    card->Performer().Redo();
    EXPECT_EQ(Order(*card), "A,B,C");
    card->Performer().Undo();
    // A new step drops the redo tail, and with it A and B.
    card->AddObject(Box("D"));
    // What is left is C from the start and the new D.
    EXPECT_EQ(TCountedBox::Live, 2);
    EXPECT_EQ(Order(*card), "D,C");
}

// One reordering: the letters before and after it, front first, and the indexes that are selected.
struct OrderCase {
    const char* start;
    // Some rows give the indexes in descending order, to show that the result follows the stacking
    // order and not the order of selection.
    std::vector<int> selected;
    int op; // 0 up, 1 down, 2 to front, 3 to back
    const char* after;
    const char* why;
};

// Selected objects are gathered into one block and keep their relative order. In the first row c
// and e stand at 2 and 4; the block starts one before the smallest index, at 1, which gives a, c,
// e, b, d, f. Moving down, b and d from 1 and 3 start at 2.
const OrderCase kOrderCases[] = {
    {"abcdef", {2, 4}, 0, "acebdf", "up on 2 and 4 of six: now at 1 and 2"},
    {"abcdef", {1, 3}, 1, "acbdef", "down on 1 and 3: one step back together"},
    {"abcd", {3, 1}, 2, "bdac", "to front: the one from 1 at 0, the one from 3 at 1"},
    {"abcd", {2, 0}, 3, "bdac", "to back: appended in stacking order"},
};

TEST_F(CardTest, OrderOperationsAndTheirUndo)
{
    for (const auto& c : kOrderCases) {
        SCOPED_TRACE(c.why);
        // A new card for each row starts with an empty face and history, so the single Undo below
        // can only meet this row's step.
        card = std::make_unique<TCardObject>(&owner);
        Fill(c.start);
        TDrawObjList list;
        for (int i : c.selected)
            list.Add(At(i));
        switch (c.op) {
        case 0: card->UpObjects(list); break;
        case 1: card->DownObjects(list); break;
        case 2: card->ObjectsToFront(list); break;
        default: card->ObjectsToBack(list); break;
        }
        std::string after = Order(*card);
        // The tables spell the order without commas, so they are taken out before comparing.
        after.erase(std::remove(after.begin(), after.end(), ','), after.end());
        EXPECT_EQ(after, c.after);
        card->Performer().Undo();
        std::string back = Order(*card);
        back.erase(std::remove(back.begin(), back.end(), ','), back.end());
        EXPECT_EQ(back, c.start);
    }
}

TEST_F(CardTest, RefusedOrderOperationsChangeNothing)
{
    Fill("abcd");
    // The object at 2 has room to move, but the one at 0 does not, and the set is refused as a
    // whole.
    EXPECT_EQ(MessageOf([&] { card->UpObjects(List({0, 2})); }), "TUpOperation Index is first");
    EXPECT_EQ(MessageOf([&] { card->DownObjects(List({3})); }), "TDownOperation Index is last");
    // The smallest index is not last, but the set holds the last object: nothing may move.
    EXPECT_EQ(MessageOf([&] { card->DownObjects(List({2, 3})); }), "TDownOperation Index is last");
    EXPECT_EQ(Order(*card), "a,b,c,d");
    EXPECT_FALSE(card->Performer().CanUndo()) << "a failed step does not stay in the history";

    // This box lives on the stack and was never put in the face. The delete has to refuse it
    // before taking ownership, or the history would later free a stack object.
    TCountedBox stranger("x");
    TDrawObjList foreign;
    foreign.Add(&stranger);
    EXPECT_THROW(card->DeleteObjects(foreign), Exception);
    // An empty selection is an error too, not a step that does nothing.
    EXPECT_THROW(card->UpObjects(TDrawObjList()), Exception);
    EXPECT_EQ(Order(*card), "a,b,c,d");
}

TEST_F(CardTest, GroupAndUngroupKeepStackingOrder)
{
    Fill("abcd");
    // The group takes the place of the frontmost selected object, index 1. Its children follow the
    // stacking order, b before d, although the selection names d first.
    card->GroupObjects(List({3, 1}));
    EXPECT_EQ(Order(*card), "a,G,c");
    auto* group = dynamic_cast<TDrawGroup*>(At(1));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Children().Count(), 2);
    EXPECT_EQ(static_cast<TTestBox*>(group->Children()[0])->Style().FontName, "b");
    EXPECT_EQ(static_cast<TTestBox*>(group->Children()[1])->Style().FontName, "d");
    EXPECT_TRUE(messages->Shown.empty()) << "no question when none is locked";

    // The children go in where the group stood, so d now follows b directly. Its old place behind
    // c comes back only by undoing the grouping as well.
    card->UngroupObject(group);
    EXPECT_EQ(Order(*card), "a,b,d,c");
    card->Performer().Undo();
    EXPECT_EQ(Order(*card), "a,G,c");
    card->Performer().Undo();
    EXPECT_EQ(Order(*card), "a,b,c,d");
    // Two steps were undone, so two are redone: the grouping first, then the ungrouping that
    // depends on the same group object.
    card->Performer().Redo();
    card->Performer().Redo();
    EXPECT_EQ(Order(*card), "a,b,d,c");
    // The done ungroup frees the emptied group, never the children.
    card->Performer().Clear();
    EXPECT_EQ(TCountedBox::Live, 4);
}

TEST_F(CardTest, GroupingAMixOfLockedObjectsAsksOnce)
{
    Fill("abc");
    // With a locked and b not, the state of the new group is open, and that is what raises the
    // question.
    At(0)->Flags().Locked = true;
    // Queued before the call, because the question is asked and answered inside GroupObjects.
    messages->Answers = {TMsgResult::No};
    card->GroupObjects(List({0, 1}));
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text),
              "ロック状態のものとそうでないものがあります\rグループ化後もロック状態にしますか？");
    auto* group = dynamic_cast<TDrawGroup*>(At(0));
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->Flags().Locked);
    EXPECT_TRUE(group->Children()[0]->Flags().Locked) << "children keep their flags";

    // Undo brings a and b back to 0 and 1, so At(1) is b again and can be locked. Both now agree,
    // and the group takes over the lock unasked.
    card->Performer().Undo();
    At(1)->Flags().Locked = true;
    card->GroupObjects(List({0, 1}));
    EXPECT_EQ(messages->Shown.size(), 1u) << "all locked: no question";
    EXPECT_TRUE(At(0)->Flags().Locked);
}

// The walk order of the boxes under an object, by their left edges, and how many groups deep
// they reach.
std::pair<std::string, int> NamesAndDepth(const TDrawObject& object)
{
    const auto* group = dynamic_cast<const TDrawGroup*>(&object);
    // A single box ends the recursion at depth 0. Anything that is not a group must be a test box
    // here, since the cast is unchecked. The trailing blank keeps 1 followed by 0 apart from 10.
    if (!group)
        return {std::to_string(static_cast<const TTestBox&>(object).Frame().Left()) + " ", 0};
    std::pair<std::string, int> all;
    for (const TDrawObject* child : group->Children()) {
        const auto [names, depth] = NamesAndDepth(*child);
        all.first += names;
        all.second = std::max(all.second, depth);
    }
    // The group itself adds one level to its deepest child, so a group of plain boxes has depth 1
    // and a group around that has 2.
    ++all.second;
    return all;
}

// What the editor makes, the writer writes and the reader reads: the nesting of groups ends at
// one depth, and the members of deeper groups are kept in the deepest group.
TEST_F(CardTest, GroupNestingEndsAtOneDepthInTheEditorTheWriterAndTheReader)
{
    // The text states the limit as the number 32, so it has to be kept in step with
    // TDrawGroup::MaxDepth.
    const std::string refusal = "グループ化できません\rグループの中のグループは32段までです";
    // Covers the last depth allowed, the first one refused, and one far beyond it.
    for (const int depth : {TDrawGroup::MaxDepth, TDrawGroup::MaxDepth + 1, 1000}) {
        SCOPED_TRACE(depth);
        // The number of groupings that succeed, which is also the depth that the file record can
        // hold.
        const int made = std::min(depth, TDrawGroup::MaxDepth);
        // The editor: a box, all selected, grouped; a new box, all selected, grouped; ...
        card = std::make_unique<TCardObject>(&owner);
        // The message service outlives the card of the previous round, so its list is emptied by
        // hand.
        messages->Shown.clear();
        Fill("a");
        // A new box goes to the back and is grouped with whatever is at the front. Once the limit
        // is reached, the group stays at 0 and the further boxes pile up behind it: one step
        // beyond the limit leaves two objects.
        for (int i = 0; i < depth; ++i) {
            auto box = Box("b");
            box->SetCard(card.get());
            card->Objects.Add(box.release());
            card->GroupObjects(List({0, 1}));
        }
        ASSERT_EQ(messages->Shown.size(), static_cast<size_t>(depth - made));
        for (const auto& shown : messages->Shown)
            EXPECT_EQ(SjisToUtf8(shown.Text), refusal);
        EXPECT_EQ(card->Objects.Count(), 1 + depth - made) << "a refused grouping leaves the objects as they were";
        EXPECT_EQ(NamesAndDepth(*At(0)).second, made);
        EXPECT_EQ(TDrawGroup::DepthOf(*At(0)), made);

        // The writer and the reader, over a nest deeper than the editor makes.
        std::unique_ptr<TDrawObject> nest = Box("", 0, 0, 10, 10);
        // Each round wraps the nest so far and puts a box with left edge i behind it. The walk
        // order is therefore 0, 1, 2 and so on up to depth, and a lost or swapped box shows up in
        // the names.
        for (int i = 1; i <= depth; ++i) {
            auto group = std::make_unique<TDrawGroup>();
            group->AddChild(std::move(nest));
            group->AddChild(Box("", i, 0, i + 10, 10));
            nest = std::move(group);
        }
        TRecordSharedList shared;
        const Bytes bytes = Written([&](TStream& s) { nest->SaveToStream(s, shared); });
        TMemoryStream in(bytes);
        const std::unique_ptr<TDrawObject> back = ReadDrawObject(in, shared);
        EXPECT_EQ(in.Remaining(), 0);
        // The names are those of the full nest, while the depth is cut to the limit: flattening
        // may drop groups but no boxes.
        EXPECT_EQ(NamesAndDepth(*back), std::make_pair(NamesAndDepth(*nest).first, made)) << "every box, in order";
        // Writing the flattened result again gives the same bytes, so the shape of a file does not
        // change with repeated loading and saving.
        EXPECT_EQ(Written([&](TStream& s) { back->SaveToStream(s, shared); }), bytes);
    }
}

TEST_F(CardTest, DeleteOwnsItsObjectsWhileDone)
{
    Fill("abcd");
    // The operation now holds b and d, so they leave the face while the count stays at 4. Undo
    // hands the same objects back at their old indexes.
    card->DeleteObjects(List({1, 3}));
    EXPECT_EQ(Order(*card), "a,c");
    EXPECT_EQ(TCountedBox::Live, 4);
    card->Performer().Undo();
    EXPECT_EQ(Order(*card), "a,b,c,d");
    EXPECT_EQ(At(3)->GetCard(), card.get());
    card->Performer().Redo();
    card->Performer().Clear();
    EXPECT_EQ(TCountedBox::Live, 2) << "the done delete freed b and d";
}

// --- moves

TEST_F(CardTest, MovesSkipLockedObjectsAndMergeWhileTheSetStaysTheSame)
{
    Fill("ab");
    auto& a = static_cast<TTestBox&>(*At(0));
    auto& b = static_cast<TTestBox&>(*At(1));
    b.Flags().Locked = true;
    // The locked b stays where it is, and a still moves: a lock leaves an object out without
    // refusing the whole move.
    card->MoveObjects(List({0, 1}), {10, 5}, false);
    EXPECT_EQ(a.Frame(), TCoordRect(10, 5, 60, 55));
    EXPECT_EQ(b.Frame(), TCoordRect(100, 0, 150, 50));
    card->Performer().Undo();
    EXPECT_EQ(a.Frame(), TCoordRect(0, 0, 50, 50));

    b.Flags().Locked = false;
    // The last argument allows merging. The two moves of 10 and 5 become one step of 15, which a
    // single Undo takes back entirely.
    card->MoveObjects(List({0, 1}), {10, 0}, true);
    card->MoveObjects(List({0, 1}), {5, 0}, true);
    EXPECT_EQ(card->Performer().GetPosition(), 1) << "the second merged move extends the first";
    EXPECT_EQ(a.Frame().Left(), 15);
    card->Performer().Undo();
    EXPECT_EQ(a.Frame().Left(), 0);
    EXPECT_EQ(b.Frame().Left(), 100);

    // With something to redo, a merged move starts a step of its own.
    card->MoveObjects(List({0, 1}), {1, 0}, true);
    EXPECT_EQ(card->Performer().GetCount(), 1);
    // Another set, and a set with a locked object, never extend.
    card->MoveObjects(List({0}), {1, 0}, true);
    EXPECT_EQ(card->Performer().GetCount(), 2);
    b.Flags().Locked = true;
    card->MoveObjects(List({0, 1}), {1, 0}, true);
    card->MoveObjects(List({0, 1}), {1, 0}, true);
    EXPECT_EQ(card->Performer().GetCount(), 4);
    // Four moves of 1 since the undo, each a step of its own, though b was locked for the last
    // two.
    EXPECT_EQ(a.Frame().Left(), 4);

    // Built directly and not handed to the performer; ExtendMove is expected to refuse it.
    TMoveOperation op(*card, List({0}), {1, 1}, true);
    EXPECT_EQ(MessageOf([&] { op.ExtendMove({1, 1}); }), "TMoveOperation.ExtendMove&");
}

// --- arranging

struct ArrangeCase {
    TArrangeKind kind;
    std::vector<TCoordRect> boxes;
    // Matched to the boxes by index, in the order of the list and not by position.
    std::vector<TCoordRect> expected;
    const char* why;
};

// In the first row the outer boxes keep their places. Between 100 and 900 there are 800 units, the
// middle box takes 50, and the remaining 750 are split into two gaps of 375, so it starts at 475.
// For the bottom alignment, the lower edge is 100 and the box of height 40 moves to 60.
const ArrangeCase kArrangeCases[] = {
    {TArrangeKind::DistributeHorizontally,
     {{900, 0, 1000, 10}, {0, 0, 100, 10}, {300, 0, 350, 10}},
     {{900, 0, 1000, 10}, {0, 0, 100, 10}, {475, 0, 525, 10}},
     "distribute: the middle object moves by round(100 + 750 / 2) - 300 = 175"},
    {TArrangeKind::AlignLeft, {{100, 0, 200, 10}, {50, 20, 80, 30}}, {{50, 0, 150, 10}, {50, 20, 80, 30}},
     "align left"},
    {TArrangeKind::AlignBottom, {{0, 0, 10, 100}, {20, 0, 30, 40}}, {{0, 0, 10, 100}, {20, 60, 30, 100}},
     "align bottom"},
    {TArrangeKind::CentreVertically, {{0, 0, 10, 100}, {20, 0, 30, 40}}, {{0, 0, 10, 100}, {20, 30, 30, 70}},
     "centre vertically"},
    {TArrangeKind::DistributeVertically, {{0, 0, 10, 100}, {20, 0, 30, 40}}, {{0, 0, 10, 100}, {20, 0, 30, 40}},
     "two objects: nothing between to distribute"},
};

TEST_F(CardTest, ArrangeTable)
{
    for (const auto& c : kArrangeCases) {
        SCOPED_TRACE(c.why);
        card = std::make_unique<TCardObject>(&owner);
        TDrawObjList list;
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            auto b = Box(std::to_string(i));
            b->Frame() = c.boxes[i];
            // The pointer is noted before release() empties the smart pointer. The list and the
            // face then refer to the same boxes.
            list.Add(b.get());
            card->Objects.Add(b.release());
        }
        card->ArrangeObjects(list, c.kind);
        for (size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(static_cast<TTestBox*>(list[static_cast<int>(i)])->Frame(), c.expected[i]) << i;
        card->Performer().Undo();
        for (size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_EQ(static_cast<TTestBox*>(list[static_cast<int>(i)])->Frame(), c.boxes[i]) << i;
    }
    // A value outside the kinds the operation knows is refused when the operation is made
    // directly, without the performer.
    EXPECT_THROW(TArrangeObjects(*card, card->Objects, static_cast<TArrangeKind>(8)), Exception);
}

// --- properties

TEST_F(CardTest, LockAndChangeOneFieldOfManyObjects)
{
    Fill("abc");
    card->LockObjects(List({0, 2}));
    EXPECT_TRUE(At(0)->Flags().Locked);
    EXPECT_FALSE(At(1)->Flags().Locked);
    EXPECT_TRUE(At(2)->Flags().Locked);
    card->Performer().Undo();
    EXPECT_FALSE(At(0)->Flags().Locked);

    // The template differs from the boxes in two fields, but just one is named in the change. The
    // colour 7 set on b shows that the other field is not carried along.
    TTestStyleProperty templ;
    templ.FontName = "Mincho";
    templ.Color = 99;
    static_cast<TTestBox*>(At(1))->Style().Color = 7;
    card->ChangeOneProperty(List({1, 2}), templ, {"FontName"});
    EXPECT_EQ(static_cast<TTestBox*>(At(1))->Style().FontName, "Mincho");
    EXPECT_EQ(static_cast<TTestBox*>(At(1))->Style().Color, 7) << "only the named field";
    card->Performer().Undo();
    EXPECT_EQ(static_cast<TTestBox*>(At(1))->Style().FontName, "b");

    // Both refused changes below must leave this number alone, so that a failed change cannot be
    // undone by mistake later.
    const int steps = card->Performer().GetCount();
    EXPECT_EQ(MessageOf([&] { card->ChangeOneProperty(List({0}), templ, {"Colour"}); }),
              "TObjProperty.GetFieldNumber");
    EXPECT_EQ(MessageOf([&] { card->ChangeOneProperty(List({0}), TRectProperty(), {"Rect"}); }),
              "TChangeOneProperty.Doit");
    EXPECT_EQ(card->Performer().GetCount(), steps);
}

TEST_F(CardTest, WholePropertyChangesExchangeAndUndo)
{
    Fill("ab");
    auto* a = static_cast<TTestBox*>(At(0));
    auto* b = static_cast<TTestBox*>(At(1));
    TRectProperty rect;
    rect.Rect = TCoordRect(1, 2, 3, 4);
    TTestStyleProperty style;
    style.Size = 20;
    // Both properties go in as one step, so a single Undo restores the frame and the font size
    // together.
    card->ChangeProperties(a, {&rect, &style});
    EXPECT_EQ(a->Frame(), TCoordRect(1, 2, 3, 4));
    EXPECT_EQ(a->Style().Size, 20);
    card->Performer().Undo();
    EXPECT_EQ(a->Frame(), TCoordRect(0, 0, 50, 50));
    EXPECT_EQ(a->Style().Size, 10.5);
    // A change without any properties is an error, and does not become an empty step.
    EXPECT_EQ(MessageOf([&] { card->ChangeProperties(a, {}); }), "TChangeProperties.Create");

    // Resizing two objects together, undo, redo.
    TRectProperty ra;
    ra.Rect = TCoordRect(0, 0, 200, 100);
    TRectProperty rb;
    rb.Rect = TCoordRect(400, 0, 600, 100);
    // Objects and properties are paired by index: a takes the first rectangle, b the second. With
    // fewer rectangles than objects, as in the last call, there is no pairing and the change is
    // refused.
    card->SameChangeProperties(List({0, 1}), {&ra, &rb});
    card->Performer().Undo();
    EXPECT_EQ(b->Frame(), TCoordRect(100, 0, 150, 50));
    card->Performer().Redo();
    EXPECT_EQ(a->Frame(), TCoordRect(0, 0, 200, 100));
    EXPECT_EQ(b->Frame(), TCoordRect(400, 0, 600, 100));
    EXPECT_EQ(MessageOf([&] { card->SameChangeProperties(List({0, 1}), {&ra}); }),
              "TSameChangeProperties.DrawObjList/PropList Size No Match");
}

// --- background, replacing, copying

TEST_F(CardTest, BackgroundChangeIsOneStep)
{
    auto colour = std::make_unique<TCardBackImage>();
    colour->SetColor(clRed);
    // The card takes over the image. The previous background has to survive in the step, because
    // Undo shows it again.
    card->SetBackImage(std::move(colour));
    EXPECT_EQ(card->Background->Kind, 1);
    EXPECT_EQ(card->Background->Color, clRed);
    card->Performer().Undo();
    EXPECT_EQ(card->Background->Kind, 0);
    card->Performer().Redo();
    // A null image stands for no background and is an undoable step like any other, so the red
    // comes back below.
    card->SetBackImage(nullptr);
    EXPECT_EQ(card->Background->Kind, 0);
    card->Performer().Undo();
    EXPECT_EQ(card->Background->Color, clRed);
}

TEST_F(CardTest, ReplaceObjectsKeepsNoneEntries)
{
    Fill("abc");
    std::vector<std::unique_ptr<TDrawObject>> replacements;
    // The entries match the face by index. A null entry leaves a as it is, x takes the place of b,
    // and c, beyond the end of the vector, is not touched.
    replacements.push_back(nullptr);
    replacements.push_back(Box("x"));
    card->ReplaceObjects(std::move(replacements));
    EXPECT_EQ(Order(*card), "a,x,c");
    EXPECT_EQ(At(1)->GetCard(), card.get());
    card->Performer().Undo();
    EXPECT_EQ(Order(*card), "a,b,c");
    // The count is a, b and c in the face, and x kept for a redo.
    EXPECT_EQ(TCountedBox::Live, 4) << "the operation holds x";
}

TEST_F(CardTest, CopyObjectsFromAsksOnlyWhenTheFaceIsNotEmpty)
{
    TCardData source;
    auto s = Box("s", 100, 100, 200, 200);
    // The source frees its own box at the end of the test. The card must therefore hold a copy, or
    // the same object would be freed twice.
    source.Objects.Add(s.release());

    // With an empty face there is nothing to clear and so nothing to ask. Without a source
    // geometry the copies keep their position.
    card->CopyObjectsFrom(source, nullptr);
    EXPECT_TRUE(messages->Shown.empty());
    EXPECT_EQ(Order(*card), "s");
    EXPECT_NE(At(0), source.Objects[0]) << "a copy";

    messages->Answers = {TMsgResult::No};
    owner.Geometry.BleedX = 200;
    TLabelGeometry sourceGeometry;
    sourceGeometry.BleedX = 100;
    sourceGeometry.BleedY = 50;
    // The shift is the target's bleed less the source's. Across it is 200 - 100, so the left edge
    // goes from 100 to 200; down it is 0 - 50, so the top goes from 100 to 50.
    card->CopyObjectsFrom(source, &sourceGeometry);
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(SjisToUtf8(messages->Shown[0].Text), "ラベル面を複写します\r複写先のラベルをクリアしてから複写しますか？");
    EXPECT_EQ(Order(*card), "s,s") << "No keeps the objects and adds the copies in front";
    EXPECT_EQ(static_cast<TTestBox*>(At(0))->Frame(), TCoordRect(200, 50, 300, 150)) << "moved by the bleed difference";

    // Cancel leaves the face with the two objects it had.
    messages->Answers = {TMsgResult::Cancel};
    card->CopyObjectsFrom(source, nullptr);
    EXPECT_EQ(card->Objects.Count(), 2);

    messages->Answers = {TMsgResult::Yes};
    // Noted before the copy, since clearing and copying must add just one step. If they were two,
    // a single Undo would leave an empty face.
    const int steps = card->Performer().GetCount();
    card->CopyObjectsFrom(source, nullptr);
    EXPECT_EQ(card->Objects.Count(), 1);
    EXPECT_EQ(card->Performer().GetCount(), steps + 1) << "clear and copy are one step";
    card->Performer().Undo();
    EXPECT_EQ(card->Objects.Count(), 2);
}

// --- records

TEST_F(CardTest, FaceRecordWithAColourBackground)
{
    card->Background->SetColor(0x00112233);
    auto b = Box("a", 1, 2, 3, 4);
    b->SetCard(card.get());
    card->Objects.Add(b.release());
    TDrawRectangle* shape = new TDrawRectangle();
    card->Objects.Add(shape);
    TRecordSharedList shared;
    const Bytes bytes = Written([&](TStream& s) { card->SaveToStream(s, shared); });
    // Pins the first bytes of the record. A change made to the writer and the reader alike would
    // pass the comparison below but break existing files, and it fails here.
    EXPECT_EQ(ToHex(Bytes(bytes.begin(), bytes.begin() + 12)), "00 00 01 C0 33 22 11 00 00 00 02 00");

    TCardObject back;
    TMemoryStream in(bytes);
    back.LoadFromStream(in, shared);
    // The reader has to stop exactly at the end of its record, as other data may follow in the
    // same stream.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(back.Background->Kind, 1);
    EXPECT_EQ(back.Background->Color, static_cast<TColor>(0x00112233));
    ASSERT_EQ(back.Objects.Count(), 2);
    // Compares the address of the class description, so a base class or a similar shape would not
    // pass.
    EXPECT_EQ(&back.Objects[1]->ClassType(), &TDrawRectangle::StaticClass());
    // Loaded objects must point to the face that read them, not to the one that wrote them.
    EXPECT_EQ(back.Objects[0]->GetCard(), &back);
    EXPECT_EQ(Written([&](TStream& s) { back.SaveToStream(s, shared); }), bytes);
}

struct BackCase {
    const char* hex;
    int kind;
    bool printed;
    // The value expected after loading into an image whose fit mode was 1 beforehand.
    int fit;
    const char* why;
};

const BackCase kBackCases[] = {
    {"00 C0 00 00", 0, true, 0, "none, printed, fit word"},
    {"00 40 01 00", 0, false, 1, "screen only, stretched"},
    {"01 80 FF 00 00 00", 1, true, 1, "no fit word: the fit mode is kept"},
};

TEST_F(CardTest, BackgroundRecords)
{
    for (const auto& c : kBackCases) {
        SCOPED_TRACE(c.why);
        TCardBackImage back;
        // A start value other than 0 makes the difference visible: the first row has to overwrite
        // it, and the last row has to leave it alone.
        back.FitMode = 1;
        TMemoryStream s(HexBytes(c.hex));
        back.LoadFromStream(s);
        EXPECT_EQ(s.Remaining(), 0);
        EXPECT_EQ(back.Kind, c.kind);
        EXPECT_EQ(back.Printed, c.printed);
        EXPECT_EQ(back.FitMode, c.fit);
    }
    TCardBackImage none;
    EXPECT_EQ(ToHex(Written([&](TStream& s) { none.SaveToStream(s); })), "00 C0 00 00");
    TCardBackImage bad;
    // Differs from the first record of the table just in its first byte, and is refused for it.
    TMemoryStream s(HexBytes("03 C0 00 00"));
    EXPECT_EQ(MessageOf([&] { bad.LoadFromStream(s); }), "TCardBackImage.LoadFromStream");
}

TEST_F(CardTest, BrokenFaceRecordLeavesTheFaceAsItWas)
{
    Fill("a");
    TRecordSharedList shared;
    const Bytes cases[] = {
        HexBytes("00 00 00 C0 00 00 FF FF 00 00"),  // a count far beyond the bytes left
        HexBytes("00 00 01 C0 FF 00 00 00 00 00 01 00 03 00 01 00 00 00"),  // object version 1
    };
    // Loading must finish reading before it replaces anything. If it cleared the face first, the
    // user's objects would be gone after a failed load.
    for (const Bytes& bytes : cases) {
        TMemoryStream in(bytes);
        EXPECT_THROW(card->LoadFromStream(in, shared), EDataFileException);
        EXPECT_EQ(Order(*card), "a");
        EXPECT_EQ(card->Background->Kind, 0);
    }
}

// --- printing

TEST_F(CardTest, PrintOnClipsSkipsNoPrintAndFramesInsideTheBleed)
{
    card->Background->SetColor(clYellow);
    Fill("ab");
    At(1)->Flags().NoPrint = true;
    // The geometry is in 1/100 mm and the recorded boxes are in mm: a label at 1000, 2000 of 5000
    // by 3000 covers 10, 20 to 60, 50.
    TLabelGeometry g;
    g.X = 1000;
    g.Y = 2000;
    g.Width = 5000;
    g.Height = 3000;
    g.BleedX = 200;
    g.BleedY = 100;
    g.InsetLeft = 50;
    TGraphicsRecorder recorder;
    TDrawingContext context;
    context.AddExtension(std::make_unique<TObjFrameContext>(true));
    card->PrintOn(recorder, g, true, context);
    // Object b leaves no record because of its NoPrint flag. The frame comes after the clip is
    // removed, so the clip does not cut it.
    ASSERT_EQ(recorder.Count(), 5u); // push, colour, object a, pop, frame
    auto* push = dynamic_cast<TPushClipRecord*>(recorder.Records[0].get());
    ASSERT_NE(push, nullptr);
    // The left inset of 50 moves the clip from 10 to 10.5. The colour in the next record still
    // starts at 10: the fill ignores the inset and the clip cuts it off.
    EXPECT_EQ(push->Area, FloatRect(10.5f, 20, 60, 50));
    TFloatRect box;
    dynamic_cast<TGraphicsRecord&>(*recorder.Records[1]).Element->getDrawingBox(box);
    EXPECT_EQ(box, FloatRect(10, 20, 60, 50));
    dynamic_cast<TGraphicsRecord&>(*recorder.Records[2]).Element->getDrawingBox(box);
    EXPECT_EQ(box, FloatRect(10, 20, 10.5f, 20.5f)) << "object a at the label's top-left";
    EXPECT_NE(dynamic_cast<TPopClipRecord*>(recorder.Records[3].get()), nullptr);
    dynamic_cast<TGraphicsRecord&>(*recorder.Records[4]).Element->getDrawingBox(box);
    // The bleed of 200 and 100 brings the frame in by 2 mm at the sides and 1 mm at top and
    // bottom.
    EXPECT_EQ(box, FloatRect(12, 21, 58, 49));
}

// --- editor painting

bool IsRgb(const QImage& image, int x, int y, QRgb colour)
{
    // Compares red, green and blue and leaves out the alpha byte.
    return (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
}

TEST_F(CardTest, OutlineFollowsTheLabelShape)
{
    // One pixel stands for 100 units, so the corner radius of 500 set below is 5 pixels.
    const TCoordSystem system{100, 100, 1, 1, 0, 0};
    const TRect label{10, 10, 60, 40};
    const std::pair<uint8_t, bool> rows[] = {{lsRectangle, true}, {lsEllipse, false}, {lsRoundRect, false},
                                             {lsShapeImage, false}};
    for (const auto& [shape, corner] : rows) {
        // Converted to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(shape));
        owner.Paint.Shape.Shape = shape;
        owner.Paint.Shape.CornerRadius = TCoordValue(500);
        QImage image(80, 50, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The inner block ends the canvas before the image is read, so that painting is
            // finished by then.
            TCanvas canvas(&image);
            card->DrawOutline(system, canvas, label, {}, false, nullptr);
        }
        EXPECT_EQ(IsRgb(image, 10, 10, qRgb(0, 0, 0)), corner) << "the corner pixel";
        EXPECT_EQ(IsRgb(image, 35, 10, qRgb(0, 0, 0)), shape != lsShapeImage) << "the middle of the top edge";
    }
}

TEST_F(CardTest, PaintObjectsSkipsObjectsOutsideTheUpdateRect)
{
    // On screen this box covers 10, 10 to 30, 20, while the update rectangle further down starts
    // at x 40 and misses it.
    auto box = Box("a", 1000, 1000, 3000, 2000);
    box->SetCard(card.get());
    card->Objects.Add(box.release());
    const TCoordSystem system{100, 100, 1, 1, 0, 0};
    TDrawingContext context;
    context.AddExtension(std::make_unique<TObjFrameContext>(true));
    const TRect missing{40, 0, 80, 50};
    // A null pointer means that no update rectangle limits the painting. The cast gives both
    // entries of the list the same type.
    for (const TRect* update : {static_cast<const TRect*>(nullptr), &missing}) {
        QImage image(80, 50, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            TCanvas canvas(&image);
            card->PaintObjects(system, canvas, {0, 0, 80, 50}, {0, 0}, false, update, context);
        }
        EXPECT_EQ(IsRgb(image, 10, 10, qRgb(192, 192, 192)), update == nullptr);
    }
}

// Where the objects land: at the coordinate system's origin, moved by the device offset, as
// their boxes say (the face editor's origin is the middle of its plane; the sheet view's
// offset shifts a label's objects by its printable inset).
TEST_F(CardTest, PaintObjectsDrawsAtTheOriginMovedByTheOffset)
{
    auto box = Box("a", 1000, 1000, 3000, 2000);
    // Kept because the smart pointer is empty after release(), and the redraw box is asked for in
    // the loop.
    TTestBox* shape = box.get();
    box->SetCard(card.get());
    card->Objects.Add(box.release());
    TDrawingContext context;
    context.AddExtension(std::make_unique<TObjFrameContext>(true));
    struct Case {
        TPoint origin;
        TPoint offset;
        const char* why;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, "plain"},
        {{40, 25}, {0, 0}, "the system's origin"},
        {{0, 0}, {7, 3}, "the device offset"},
        {{40, 25}, {-7, 3}, "both"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const TCoordSystem system{100, 100, 1, 1, c.origin.X, c.origin.Y};
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            TCanvas canvas(&image);
            card->PaintObjects(system, canvas, {0, 0, 120, 80}, c.offset, false, nullptr, context);
        }
        // The redraw box reaches one pixel further to the left and top than the ink, hence the + 1
        // on those two sides. In the plain case it starts at 9, 9 and the ink at 10, 10.
        TRect expected = shape->GetRedrawBox(system);
        expected = {expected.Left + c.offset.X + 1, expected.Top + c.offset.Y + 1, expected.Right + c.offset.X,
                    expected.Bottom + c.offset.Y};
        EXPECT_EQ(InkBox(image), expected);
        // The same rectangle worked out without GetRedrawBox, so that an error shared by the box
        // and the painting still shows. For the last case the left edge is 10 + 40 - 7 = 43 and
        // the top is 10 + 25 + 3 = 38.
        EXPECT_EQ(InkBox(image), (TRect{10 + c.origin.X + c.offset.X, 10 + c.origin.Y + c.offset.Y,
                                        30 + c.origin.X + c.offset.X, 20 + c.origin.Y + c.offset.Y}));
    }
}

// The right and bottom edges do not count, as in the rectangles passed to the painting: 20, 10 to
// 40, 30 is 20 by 20 pixels.
int CountRgb(const QImage& image, const TRect& r, QRgb colour)
{
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            n += IsRgb(image, x, y, colour) ? 1 : 0;
    return n;
}

struct GridCase {
    int style;
    int32_t step; // 1/100 mm at 1 mm per pixel
    bool drawn;
    const char* why;
};

// Whether a grid is drawn depends on the step in pixels, and the limit differs by style. A step of
// 600 is 6 pixels and enough for dots; 900 is 9 pixels and still too narrow for lines.
const GridCase kGridCases[] = {
    {0, 400, false, "dots below 5 pixels per step are not drawn"},
    {0, 600, true, "dots at 6 pixels"},
    {1, 900, false, "lines below 10 pixels are not drawn"},
    {1, 1000, true, "lines at 10 pixels"},
};

TEST_F(CardTest, BackgroundGridAndTrimFrame)
{
    const TCoordSystem system{100, 100, 1, 1, 0, 0};
    const TRect label{0, 0, 60, 40};
    // Grid points invert what lies under them. On yellow that gives blue, a colour nothing else in
    // this picture has, so it can be counted.
    card->Background->SetColor(clYellow);
    for (const auto& c : kGridCases) {
        SCOPED_TRACE(c.why);
        owner.Paint.GridVisible = true;
        owner.Paint.GridStyle = c.style;
        owner.Paint.GridStep = c.step;
        QImage image(70, 50, QImage::Format_RGB32);
        image.fill(Qt::white);
        const TRect update{20, 10, 40, 30};
        {
            TCanvas canvas(&image);
            card->PaintBackground(system, canvas, label, {}, false, &update, clWhite);
        }
        // This point is below the update rectangle, which ends at 30: the fill and the outline are
        // not limited to it, but the grid is.
        EXPECT_TRUE(IsRgb(image, 30, 35, qRgb(255, 255, 0))) << "filled in the background colour";
        EXPECT_TRUE(IsRgb(image, 0, 0, qRgb(0, 0, 0))) << "outlined";
        const int inverted = CountRgb(image, update, qRgb(0, 0, 255)); // NOT of yellow
        EXPECT_EQ(inverted > 0, c.drawn);
        EXPECT_EQ(CountRgb(image, {1, 1, 20, 10}, qRgb(0, 0, 255)), 0) << "only over the update rectangle";
    }

    // A trim frame inside the bleed, left out without the grid flag cleared or on one-label papers.
    owner.Paint.GridVisible = false;
    // The geometry matches the label of 60 by 40 pixels, and the bleed of 500 puts the left side
    // of the trim frame at x 5.
    owner.Geometry.Width = 6000;
    owner.Geometry.Height = 4000;
    owner.Geometry.BleedX = 500;
    owner.Geometry.BleedY = 500;
    // Variant 0 shows the frame, 1 passes the flag that leaves it out, and 2 leaves it out because
    // of the paper.
    for (int variant = 0; variant < 3; ++variant) {
        owner.Paint.OneLabelPaper = variant == 2;
        QImage image(70, 50, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            TCanvas canvas(&image);
            card->PaintBackground(system, canvas, label, {}, variant == 1, nullptr, clWhite);
        }
        EXPECT_EQ(IsRgb(image, 5, 20, qRgb(0, 0, 0)), variant == 0) << variant;
    }
}

// --- bitmaps

QImage Strip(int w, int h)
{
    // The colour encodes the position, red for x and green for y, so any moved pixel can be traced
    // back. Steps of 10 fit into a byte up to index 25. Rows of this format are padded to four
    // bytes, which matters for the odd widths used below.
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 10, y * 10, 7));
    return image;
}

TEST(CardBitmaps, MirrorAndRotate)
{
    QImage four = Strip(4, 2);
    MirrorBitmap(four);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(qRed(four.pixel(x, 1)), (3 - x) * 10);
    // A single column has nothing to swap and must come back unchanged.
    QImage one = Strip(1, 3);
    MirrorBitmap(one);
    EXPECT_EQ(one, Strip(1, 3));

    // A quarter turn to the left: 3 by 2 becomes 2 by 3. Two opposite corners are checked, which
    // rules out a turn the other way.
    const QImage turned = RotateBitmap(Strip(3, 2));
    ASSERT_EQ(turned.width(), 2);
    ASSERT_EQ(turned.height(), 3);
    EXPECT_EQ(turned.pixel(0, 0), Strip(3, 2).pixel(2, 0)) << "top-left is the source's top-right";
    EXPECT_EQ(turned.pixel(1, 2), Strip(3, 2).pixel(0, 1));
}

TEST(CardGeometry, FitImageRectKeepsTheRatioCentred)
{
    // The area is 40 by 20. A square image is limited by the height and becomes 20 by 20, with 10
    // left over on either side; one of 4 to 1 is limited by the width and becomes 40 by 10, with 5
    // above and below. An image of width 0 has no usable ratio and gets the whole area.
    EXPECT_EQ(FitImageRect(FloatRect(0, 0, 40, 20), 1, 1), FloatRect(10, 0, 30, 20));
    EXPECT_EQ(FitImageRect(FloatRect(0, 0, 40, 20), 4, 1), FloatRect(0, 5, 40, 15));
    EXPECT_EQ(FitImageRect(FloatRect(0, 0, 40, 20), 0, 1), FloatRect(0, 0, 40, 20));
}

} // namespace
