/*
 * Checks the extension list and the small containers through their public calls. The extension
 * tests add classes in a chosen order, because whether the list takes an extension depends on what
 * it already holds, then look extensions up by class and clone the list. The container tests read
 * use counts, word counts and item counts to show ownership and growth. Refused calls are
 * recognised by exception type or by a message that names the method.
 */
#include "foundation/Containers.h"
#include "foundation/ExtensionList.h"

#include <gtest/gtest.h>

namespace {

class TBaseExt : public TObjectExtension {
    RM_OBJECT_EXTENSION(TBaseExt)
public:
    explicit TBaseExt(int v = 0) : Value(v) {}
    std::unique_ptr<TObjectExtension> Clone() const override { return std::make_unique<TBaseExt>(*this); }
    int Value;
};

class TDerivedExt : public TBaseExt {
    RM_OBJECT_EXTENSION(TDerivedExt)
public:
    // Each class needs its own Clone: the inherited one would copy a TDerivedExt into a plain
    // TBaseExt, which the typeid check in FindAndClone would notice.
    std::unique_ptr<TObjectExtension> Clone() const override { return std::make_unique<TDerivedExt>(*this); }
};

class TOtherExt : public TObjectExtension {
    RM_OBJECT_EXTENSION(TOtherExt)
public:
    std::unique_ptr<TObjectExtension> Clone() const override { return std::make_unique<TOtherExt>(); }
};

// Forgot RM_OBJECT_EXTENSION: its class checks would be its base's.
class TUndeclaredExt : public TBaseExt {};

void ExpectAddRaises(TExtensionList& list, std::unique_ptr<TObjectExtension> e)
{
    try {
        list.addExtension(std::move(e));
        FAIL() << "no exception";
    } catch (const Exception& ex) {
        EXPECT_EQ(ex.Message(), "TExtensionList.addExtension");
    }
}

TEST(ExtensionList, OnePerClassWithDescendantRule)
{
    {
        TExtensionList list;
        EXPECT_EQ(list.addExtension(std::make_unique<TBaseExt>()), 0);
        ExpectAddRaises(list, std::make_unique<TBaseExt>()); // same class twice
        EXPECT_EQ(list.addExtension(std::make_unique<TDerivedExt>()), 1) << "descendant after its base";
        EXPECT_EQ(list.addExtension(std::make_unique<TOtherExt>()), 2);
        EXPECT_EQ(list.GetCount(), 3);
    }
    {
        TExtensionList list;
        list.addExtension(std::make_unique<TDerivedExt>());
        ExpectAddRaises(list, std::make_unique<TBaseExt>()); // base after a descendant
        ExpectAddRaises(list, std::make_unique<TUndeclaredExt>());
        // A refused add leaves the list as it was.
        EXPECT_EQ(list.GetCount(), 1);
    }
}

TEST(ExtensionList, FindAndClone)
{
    TExtensionList list;
    EXPECT_EQ(list.FindExtension<TBaseExt>(), nullptr);
    list.addExtension(std::make_unique<TOtherExt>());
    list.addExtension(std::make_unique<TDerivedExt>());
    // The match sits at index 1, so the search has to pass over the unrelated TOtherExt at 0.
    EXPECT_EQ(list.FindExtension<TBaseExt>(), list.GetExtension(1)) << "a descendant answers for its base";
    EXPECT_EQ(list.FindExtension<TDerivedExt>(), list.GetExtension(1));
    EXPECT_THROW(list.GetExtension(2), EListError);

    // 7 differs from the constructor's default 0, so a clone that was built anew instead of copied
    // would show.
    static_cast<TBaseExt*>(list.GetExtension(1))->Value = 7;
    auto copy = list.Clone();
    ASSERT_EQ(copy->GetCount(), 2);
    EXPECT_NE(copy->GetExtension(1), list.GetExtension(1));
    EXPECT_EQ(typeid(*copy->GetExtension(1)), typeid(TDerivedExt));
    EXPECT_EQ(copy->FindExtension<TBaseExt>()->Value, 7);
}

TEST(Containers, InterfaceList)
{
    TInterfaceList<int> list;
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    list.Add(a);
    // A null entry takes an index of its own, which puts b at 2.
    list.Add(nullptr);
    list.Add(b);
    EXPECT_EQ(a.use_count(), 2) << "the list holds one reference";
    EXPECT_EQ(list.IndexOf(b.get()), 2);
    EXPECT_EQ(list.IndexOf(nullptr), 1);
    list.Remove(a.get());
    EXPECT_EQ(a.use_count(), 1);
    try {
        list.Remove(a.get());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "TInterfaceList.Remove");
    }
    // Removing a moved the null to index 0 and b to index 1.
    EXPECT_EQ(list.GetItem(1), b);
    EXPECT_THROW(list.GetItem(2), EListError);
    list.Clear();
    EXPECT_EQ(b.use_count(), 1);
}

TEST(Containers, BoolArray)
{
    TBoolArray bits;
    EXPECT_FALSE(bits.GetBit(1000));
    EXPECT_EQ(bits.WordCount(), 0) << "reading does not grow";
    bits.SetBit(40, true);
    // 40 / 32 is 1, so words 0 and 1 must exist.
    EXPECT_EQ(bits.WordCount(), 2);
    EXPECT_TRUE(bits.GetBit(40));
    EXPECT_FALSE(bits.GetBit(8)) << "bit 40 is bit 8 of word 1, not of word 0";
    // Bit 31 is the top bit of word 0, where a signed word has its sign, and must count like the
    // others.
    bits.SetBit(31, true);
    bits.SetBit(0, true);
    EXPECT_EQ(bits.CountTrue(), 3);
    bits.SetBit(31, false);
    EXPECT_EQ(bits.CountTrue(), 2);
    bits.Clear();
    EXPECT_EQ(bits.CountTrue(), 0);
    // Clear sets the bits to false but keeps the words.
    EXPECT_EQ(bits.WordCount(), 2);
    EXPECT_FALSE(bits.GetBit(-1));
    EXPECT_THROW(bits.SetBit(-1, true), EListError);
}

TEST(Containers, IntegerListAndMemoryList)
{
    TIntegerList list;
    // Both extremes are present because ordering by subtraction would overflow, as in INT32_MIN -
    // 3. The repeated 3, at indexes 2 and 4, shows that IndexOf returns the first match.
    for (int32_t v : {5, INT32_MIN, 3, INT32_MAX, 3})
        list.Add(v);
    EXPECT_EQ(list.IndexOf(3), 2);
    EXPECT_EQ(list.IndexOf(9), -1);
    list.Sort();
    EXPECT_EQ(list.GetItem(0), INT32_MIN) << "no overflow in the comparison";
    EXPECT_EQ(list.GetItem(4), INT32_MAX);
    TIntegerList copy;
    copy.Add(1);
    copy.Assign(&list);
    // Five, not six: Assign replaces the 1 that was there. A null source, next, changes nothing.
    EXPECT_EQ(copy.GetCount(), 5);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.GetCount(), 5);
    copy.SetItem(0, 9);
    EXPECT_EQ(copy.GetItem(0), 9);
    EXPECT_THROW(copy.SetItem(5, 0), EListError);

    TMemorylist blocks(16);
    auto* p = static_cast<uint8_t*>(blocks.NewBlock());
    p[15] = 1; // the whole block is usable
    EXPECT_EQ(blocks.GetBlock(0), p);
    blocks.NewBlock();
    EXPECT_EQ(blocks.GetCount(), 2);
    blocks.Clear();
    EXPECT_EQ(blocks.GetCount(), 0);
}

} // namespace
