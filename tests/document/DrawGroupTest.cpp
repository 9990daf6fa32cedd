/*
 * Checks that a group of drawing objects acts as one object, through its stored record and through
 * its editing operations. Groups are built in memory with AddChild, which takes over each child,
 * or written as raw bytes; ReadDrawObject turns bytes back into objects by looking their ids up in
 * the test registry, which the fixture keeps installed. Many checks compare saved records, since
 * equal bytes mean equal content at every nesting level. The rest move, scale, colour, copy or
 * place a group and then look at its children directly.
 */
#include "DocumentTestClasses.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace {

// The registry must be in place before any record is read, and the shared list is handed to every
// save and load of the test.
class DrawGroupTest : public ::testing::Test {
protected:
    TTestClassRegistry classes;
    TRecordSharedList shared;

    Bytes Save(const TDrawObject& object)
    {
        return Written([&](TStream& s) { object.SaveToStream(s, shared); });
    }
};

TEST_F(DrawGroupTest, RecordHoldsFlagsThenChildrenInOrder)
{
    TDrawGroup group;
    group.Flags().Locked = true;
    group.AddChild(std::make_unique<TDrawRectangle>());
    auto inner = std::make_unique<TDrawGroup>();
    inner->AddChild(NewBox(1, 2, 3, 4));
    group.AddChild(std::move(inner));

    const Bytes bytes = Save(group);
    TDrawRectangle plain;
    // The expected bytes of the first child come from saving a fresh rectangle, so this test
    // depends only on the group's own ten header bytes and not on the rectangle's format.
    const Bytes plainRecord = Save(plain);
    // id 0, version 0, flags, children version 0, count 2, then the first child.
    const std::string head = "00 00 00 00 01 00 00 00 02 00 " + ToHex(plainRecord);
    EXPECT_EQ(ToHex(Bytes(bytes.begin(), bytes.begin() + 10 + static_cast<long>(plainRecord.size()))), head);

    TMemoryStream in(bytes);
    auto back = ReadDrawObject(in, shared);
    // Nothing may be left over: a reader that stopped early would put whatever follows the group
    // in a file out of step.
    EXPECT_EQ(in.Remaining(), 0);
    auto& g = dynamic_cast<TDrawGroup&>(*back);
    EXPECT_TRUE(g.Flags().Locked);
    ASSERT_EQ(g.Children().Count(), 2);
    EXPECT_EQ(&g.Children()[0]->ClassType(), &TDrawRectangle::StaticClass());
    auto& innerBack = dynamic_cast<TDrawGroup&>(*g.Children()[1]);
    ASSERT_EQ(innerBack.Children().Count(), 1);
    EXPECT_EQ(dynamic_cast<TTestBox&>(*innerBack.Children()[0]).Frame(), TCoordRect(1, 2, 3, 4));
    EXPECT_EQ(Save(g), bytes);
}

// A group record nested depth levels deep around one rectangle shape.
Bytes NestedGroups(int depth)
{
    Bytes out;
    for (int i = 0; i < depth; ++i) {
        const Bytes head = HexBytes("00 00 00 00 00 00 00 00 01 00");
        out.insert(out.end(), head.begin(), head.end());
    }
    const Bytes leaf = HexBytes(
        "03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
        " 00 00 00 00 01 00 00 00 00 00 00 00 00 00"        // line
        " 00 00 00 00 01 00 FF FF FF 00 00 00 00 00 00 00"  // fill
        " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"); // corners
    out.insert(out.end(), leaf.begin(), leaf.end());
    return out;
}

// How many groups deep the nest's one leaf lies, and how many leaves there are.
std::pair<int, int> DepthAndLeaves(const TDrawObject& object)
{
    const auto* group = dynamic_cast<const TDrawGroup*>(&object);
    if (!group)
        return {0, 1};
    int depth = 0;
    int leaves = 0;
    for (const TDrawObject* child : group->Children()) {
        const auto [d, n] = DepthAndLeaves(*child);
        depth = std::max(depth, d);
        leaves += n;
    }
    return {depth + 1, leaves};
}

TEST_F(DrawGroupTest, NestingBeyondTheLimitReadsWithTheDeeperMembersInTheDeepestGroup)
{
    // At the limit the nest is kept as it is; one level more and 100000 levels must both come back
    // exactly MaxDepth deep, with the whole record consumed and the single leaf still there.
    for (const int depth : {TDrawGroup::MaxDepth, TDrawGroup::MaxDepth + 1, 100000}) {
        SCOPED_TRACE(depth);
        TMemoryStream in(NestedGroups(depth));
        auto back = ReadDrawObject(in, shared);
        EXPECT_EQ(in.Remaining(), 0);
        EXPECT_EQ(DepthAndLeaves(*back), std::make_pair(std::min(depth, TDrawGroup::MaxDepth), 1));
        EXPECT_EQ(TDrawGroup::DepthOf(*back), std::min(depth, TDrawGroup::MaxDepth));
    }
}

struct BadGroupCase {
    Bytes bytes;
    const char* why;
};

TEST_F(DrawGroupTest, BadGroupsAreInvalidDataNeverACrash)
{
    const BadGroupCase cases[] = {
        {[] {
             // Cutting off exactly the leaf leaves complete group headers, the innermost of which
             // announces a child that never comes.
             Bytes cut = NestedGroups(100000);
             cut.resize(cut.size() - NestedGroups(0).size());
             return cut;
         }(),
         "a deep nest without its member"},
        {HexBytes("00 00 00 00 00 00 00 00 00 00"), "a group without members"},
        {HexBytes("00 00 00 00 00 00 01 00 01 00"), "children version 1"},
        {HexBytes("00 00 00 00 00 00 00 00 FF FF 03 00"), "a count far beyond the bytes left"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        TMemoryStream in(c.bytes);
        // The message is held in Shift-JIS, so it is converted before the comparison with the
        // UTF-8 literal.
        EXPECT_EQ(SjisToUtf8(MessageOf([&] { ReadDrawObject(in, shared); })), "データファイルが不正です");
    }
    // A later read on the same thread is not affected by the depth of a failed one.
    TMemoryStream again(NestedGroups(3));
    EXPECT_NO_THROW(ReadDrawObject(again, shared));
}

TEST_F(DrawGroupTest, EveryTruncationOfARecordFails)
{
    TDrawGroup group;
    group.AddChild(NewBox(1, 2, 3, 4));
    auto inner = std::make_unique<TDrawGroup>();
    inner->AddChild(std::make_unique<TDrawRectangle>());
    group.AddChild(std::move(inner));
    const Bytes full = Save(group);
    // Stops one byte short of the full record, so each prefix, the empty one included, breaks off
    // somewhere: between fields, inside one, or within the nested group.
    for (size_t n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        TMemoryStream in(Bytes(full.begin(), full.begin() + static_cast<long>(n)));
        const AnsiString message = MessageOf([&] { ReadDrawObject(in, shared); });
        // Each primitive's own failure: a short read, a count beyond the bytes left, a record
        // that cannot be right.
        EXPECT_TRUE(message == "Stream read error" || message == InvalidDataFileMessage() ||
                    message == BrokenFileStructureMessage())
            << SjisToUtf8(message);
    }
}

TEST_F(DrawGroupTest, MoveAndScaleReachEveryChild)
{
    TDrawGroup group;
    group.AddChild(NewBox(100, 100, 200, 200));
    auto inner = std::make_unique<TDrawGroup>();
    inner->AddChild(NewBox(0, 0, 50, 50));
    group.AddChild(std::move(inner));

    // The inner box goes from (0, 0, 50, 50) to (100, -50, 150, 0). Together with the outer one,
    // now (200, 50, 300, 150), it gives the group's box of 100 to 300 by -50 to 150.
    group.MoveBy({100, -50});
    auto& a = dynamic_cast<TTestBox&>(*group.Children()[0]);
    auto& b = dynamic_cast<TTestBox&>(*dynamic_cast<TDrawGroup&>(*group.Children()[1]).Children()[0]);
    EXPECT_EQ(a.Frame(), TCoordRect(200, 50, 300, 150));
    EXPECT_EQ(b.Frame(), TCoordRect(100, -50, 150, 0));
    EXPECT_EQ(group.GetCoordBox(), (TRect{100, -50, 300, 150}));

    // Only this child is put back; the inner one is scaled from where the move left it, which is
    // why its top doubles from -50 to -100.
    a.Frame() = TCoordRect(100, 100, 200, 200);
    group.ScaleBy({0, 0}, 2);
    EXPECT_EQ(a.Frame(), TCoordRect(200, 200, 400, 400)) << "each child about the origin on its own box";
    EXPECT_EQ(b.Frame(), TCoordRect(200, -100, 300, 0));
    EXPECT_EQ(a.LastFactor, 2);
}

TEST_F(DrawGroupTest, ColourChangeWalksNestedGroupsAndUndoes)
{
    TDrawGroup group;
    auto first = NewBox(0, 0, 1, 1);
    first->Style().Color = 1;
    auto inner = std::make_unique<TDrawGroup>();
    auto second = NewBox(0, 0, 1, 1);
    second->Style().Color = 2;
    auto third = NewBox(0, 0, 1, 1);
    third->Style().Color = 3;
    // Taken before the moves hand the boxes to their groups. They stay valid as long as the group
    // keeps its children.
    TTestBox* p1 = first.get();
    TTestBox* p2 = second.get();
    TTestBox* p3 = third.get();
    inner->AddChild(std::move(second));
    inner->AddChild(std::move(third));
    group.AddChild(std::move(first));
    group.AddChild(std::move(inner));
    group.AddChild(std::make_unique<TDrawRectShape>()); // gives no undo information

    auto undo = group.SetFillColor(clRed, TGradientKind::TopToBottom, TFillTarget::FillColor);
    auto* list = dynamic_cast<TGroupFillColorUndoInfoList*>(undo.get());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Items.size(), 4u) << "one entry per non-group descendant";
    // The list is flat and follows the children in order, going into the inner group on the way:
    // first, second, third, then the plain shape. That shape has nothing to restore, yet it keeps
    // its place as a null entry.
    EXPECT_EQ(list->Items[3], nullptr);
    EXPECT_EQ(p1->Style().Color, clRed);
    EXPECT_EQ(p3->Style().Color, clRed);

    // The three old colours differ, so an entry given back to the wrong box would be noticed.
    group.RestoreFillColor(undo.get(), TFillTarget::FillColor);
    EXPECT_EQ(p1->Style().Color, 1);
    EXPECT_EQ(p2->Style().Color, 2);
    EXPECT_EQ(p3->Style().Color, 3);
}

TEST_F(DrawGroupTest, EmptyGroupBoxes)
{
    TDrawGroup group;
    TCoordSystem system{100, 100, 1, 1, 0, 0};
    EXPECT_EQ(group.GetBoundingBox(system), TRect{});
    EXPECT_EQ(group.GetRedrawBox(system), TRect{});
    // The pixel boxes of an empty group are simply empty, but its coordinate box has no child to
    // start from and raises a list error, so callers must make sure there are members first.
    EXPECT_THROW(group.GetCoordBox(), EListError);
    EXPECT_FALSE(group.ContainsPoint(system, {0, 0}));
}

TEST_F(DrawGroupTest, BoundingBoxAndHitsOfChildren)
{
    TDrawGroup group;
    group.AddChild(NewBox(1000, 1000, 2000, 2000));
    group.AddChild(NewBox(5000, 0, 6000, 500));
    TCoordSystem system{100, 100, 1, 1, 0, 0};
    // In pixels the children span 10 to 20 by 10 to 20 and 50 to 60 by 0 to 5. The expected union
    // starts one pixel further left and higher, at 9 and -1.
    EXPECT_EQ(group.GetBoundingBox(system), (TRect{9, -1, 60, 20}));
    EXPECT_TRUE(group.ContainsPoint(system, {55, 2}));
    EXPECT_FALSE(group.ContainsPoint(system, {30, 10})) << "between the children";
}

TEST_F(DrawGroupTest, AssignCopiesChildrenAndSetCardReachesThem)
{
    TDrawGroup source;
    source.AddChild(NewBox(1, 1, 2, 2));
    auto inner = std::make_unique<TDrawGroup>();
    inner->AddChild(NewBox(3, 3, 4, 4));
    source.AddChild(std::move(inner));

    TDrawGroup target;
    // A child that must be gone after Assign: the count of 2 shows that the old members are
    // replaced and not added to.
    target.AddChild(NewBox(9, 9, 9, 9));
    target.Assign(source, false);
    ASSERT_EQ(target.Children().Count(), 2);
    EXPECT_NE(target.Children()[0], source.Children()[0]);
    EXPECT_EQ(dynamic_cast<TTestBox&>(*target.Children()[0]).Frame(), TCoordRect(1, 1, 2, 2));
    EXPECT_EQ(Save(target), Save(source));

    auto clone = CloneDrawObject(source);
    EXPECT_EQ(Save(*clone), Save(source));

    TTestBox box;
    // A source that is not a group is refused before the target is touched, so its two children
    // are still there afterwards.
    EXPECT_THROW(target.Assign(box, false), EInvalidCast);
    EXPECT_EQ(target.Children().Count(), 2);

    TCardObject card;
    TCountingListener listener;
    card.AddListener(&listener);
    target.SetCard(&card);
    EXPECT_EQ(target.Children()[1]->GetCard(), &card);
    EXPECT_EQ(dynamic_cast<TDrawGroup&>(*target.Children()[1]).Children()[0]->GetCard(), &card);
    // Detaching has to reach the children as well. The card is declared after the target and
    // destroyed before it, so no child should keep a pointer to it.
    target.SetCard(nullptr);
    EXPECT_EQ(target.Children()[0]->GetCard(), nullptr);
}

TEST_F(DrawGroupTest, AdjustInCardMovesTheWholeGroup)
{
    TFixedCardOwner owner;
    owner.Geometry.Width = 1000;
    owner.Geometry.Height = 1000;
    TCardObject card(&owner);
    TDrawGroup group;
    group.Flags().Locked = true;
    group.AddChild(NewBox(800, 0, 1100, 100));
    group.AddChild(NewBox(900, 500, 1200, 600));
    // The group spans 800 to 1200 on a label 1000 wide, so everything moves 200 to the left.
    // Fitted one by one, the children would move 100 and 200 and lose their offset; the box
    // starting at 600 shows that they moved together. The lock is cleared as well.
    group.AdjustInCard(&card);
    EXPECT_EQ(group.GetCoordBox(), (TRect{600, 0, 1000, 600}));
    EXPECT_FALSE(group.Flags().Locked);
}

} // namespace
