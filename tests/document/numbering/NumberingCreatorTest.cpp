// The numbering insert tool: a dragged object exists only once the settings dialog confirms
// it, and the one-click insertion sizes the object after the visible area.

#include "document/ObjectKindsTestSupport.h"

#include "document/numbering/DrawNumbering.h"
#include "document/numbering/Numbering.h"
#include "document/numbering/NumberingCreator.h"

namespace {

// Replaces the settings dialog with a hook that counts its calls and either fills in fixed
// settings or refuses, as confirm says. The hook is reached through DrawNumberingPlugins(),
// outside the fixture, so it has to be set and cleared around each test.
class NumberingCreatorTest : public ObjectKindsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the gesture site is built on its card.
        ObjectKindsTest::SetUp();
        site = std::make_unique<TTestGestureSite>(card.get());
        DrawNumberingPlugins().EditSettings = [this](TNumberingProperty& settings) {
            ++dialogs;
            if (!confirm)
                return false;
            settings.Format = "\"No.\"000";
            settings.Step = 5;
            return true;
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it must not outlive it. The site goes next, before
        // the base class tears down the card it points to.
        DrawNumberingPlugins().EditSettings = nullptr;
        site.reset();
        ObjectKindsTest::TearDown();
    }
    // A drag from (a) to (b) in pixels (10 document units each).
    void Drag(TPoint a, TPoint b)
    {
        TDrawNumberingCreator creator(*site);
        ASSERT_TRUE(creator.MouseDown(site->At(a.X, a.Y), false));
        creator.MouseMove(site->At(b.X, b.Y), false);
        // MouseUp answers false whether or not an object was made, so the tests look at the card
        // for the outcome.
        EXPECT_FALSE(creator.MouseUp(site->At(b.X, b.Y), false));
    }

    std::unique_ptr<TTestGestureSite> site;
    bool confirm = true;
    int dialogs = 0;
};

TEST_F(NumberingCreatorTest, AConfirmedObjectTakesTheDragAsOneStep)
{
    // The drag runs up and to the left. Times ten, (300, 200) and (100, 50) become the corners
    // (3000, 2000) and (1000, 500), which the frame must swap.
    Drag({300, 200}, {100, 50});
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(card->Objects.Count(), 1);
    auto* made = dynamic_cast<TDrawNumbering*>(card->Objects[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Frame(), TCoordRect(1000, 500, 3000, 2000)) << "normalised";
    EXPECT_EQ(made->Numbering().Format, "\"No.\"000");
    EXPECT_EQ(made->Numbering().Step, 5);
    // Adding the object and taking the dialog's settings form a single step, so one undo removes
    // it all.
    EXPECT_EQ(card->Performer().GetCount(), 1);
    card->Performer().Undo();
    EXPECT_EQ(card->Objects.Count(), 0);
}

TEST_F(NumberingCreatorTest, TooSmallCancelledOrWithoutDialogMakesNothing)
{
    // One short side is enough to refuse the drag: it is 100 pixels wide but only 9 high.
    Drag({0, 0}, {100, 9});
    EXPECT_EQ(dialogs, 0) << "too small: the dialog is not shown";
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Text, Sjis("オブジェクトの範囲が小さすぎます。"));
    confirm = false;
    Drag({0, 0}, {100, 100});
    EXPECT_EQ(dialogs, 1);
    // Without a hook nobody can confirm the settings, so the drag ends as if it had been
    // cancelled.
    DrawNumberingPlugins().EditSettings = nullptr;
    Drag({0, 0}, {100, 100});
    EXPECT_EQ(card->Objects.Count(), 0);
    EXPECT_EQ(card->Performer().GetCount(), 0) << "nothing recorded";
}

TEST_F(NumberingCreatorTest, InsertedAtTheViewCentreAfterTheVisibleArea)
{
    // Half the virtual extent is the card's origin, so the centre of the view is (5000, 2500) on
    // the card. A third of 8000 is cut to 2666 and a quarter is 2000, which gives 5000 - 1333 =
    // 3667 to 6333 across and 1500 to 3500 down.
    card->ViewCenter = {TCardObject::EditorVirtualExtent / 2 + 5000, TCardObject::EditorVirtualExtent / 2 + 2500};
    TNumbering engine(0);
    engine.SetFormat("#,##0");
    engine.FullWidth = true;
    // A view of 120 x 80 mm: 8000 is the smaller side, 2666 wide and 2000 high.
    TDrawNumbering* made = TDrawNumberingCreator::InsertAtCenter(*card, {12000, 8000}, engine, 100, -3);
    ASSERT_EQ(card->Objects.Count(), 1);
    EXPECT_EQ(card->Objects[0], made);
    EXPECT_EQ(made->Frame(), TCoordRect(3667, 1500, 6333, 3500));
    EXPECT_EQ(made->Numbering().Format, "#,##0");
    EXPECT_TRUE(made->Numbering().FullWidth);
    EXPECT_EQ(made->Numbering().InitialValue, 100);
    EXPECT_EQ(made->Numbering().Step, -3);
    EXPECT_EQ(card->Performer().GetCount(), 1);
    EXPECT_EQ(dialogs, 0) << "no dialog for the one-click insertion";
}

} // namespace
