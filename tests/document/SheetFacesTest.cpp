// The sheet with real faces: their records in the file, their histories, the object offset
// and the page printing.

#include "document/DocumentTestClasses.h"
#include "document/DrawingContext.h"
#include "document/SheetTestSupport.h"
#include "foundation/GraphicsContext.h"

namespace {

// What one call to PrintOn was given. The geometry and number are copied because the caller may
// reuse its variables for the next label. Card is just for comparing addresses while the sheet is
// alive.
struct Printed {
    const TCardObject* Card;
    TLabelGeometry Geometry;
    int32_t ItemNumber;
    bool Frame;
};

// A static inside a function, because the sheet creates its cards itself and a test has no chance
// to hand them a log. It is shared by the whole program, so it has to be cleared before use.
std::vector<Printed>& PrintLog()
{
    static std::vector<Printed> log;
    return log;
}

// A face that notes each print instead of drawing.
class TRecordingCard : public TCardObject {
public:
    using TCardObject::TCardObject;
    // Leaves the canvas untouched, and takes the number from the context, where the sheet has put
    // it for this label.
    void PrintOn(I_GraphicsCanvas&, const TLabelGeometry& geometry, bool printFrame, TDrawingContext& context) override
    {
        PrintLog().push_back({this, geometry, context.ItemNumber, printFrame});
    }
};

// Satisfies the interface and drops what it gets. An element passed to drawElement is freed when
// the call returns, since the parameter owns it.
class TNullCanvas : public I_GraphicsCanvas {
public:
    bool isRecording() const override { return true; }
    void drawElement(std::unique_ptr<TGraphicsElement>) override {}
    void pushClipArea(const TFloatRect&) override {}
    void popClipArea() override {}
    int32_t getTag() const override { return 0; }
    void setTag(int32_t) override {}
};

class SheetFacesTest : public SheetFileTest {
protected:
    TTestClassRegistry classes;

    void SetUp() override
    {
        SheetFileTest::SetUp();
        // The card class is global. Without saving it here and putting it back in TearDown, later
        // tests would get recording cards that draw nothing.
        savedCardClass = CardManager().CardClass;
        PrintLog().clear();
    }
    void TearDown() override
    {
        CardManager().CardClass = savedCardClass;
        SheetFileTest::TearDown();
    }
    void UseRecordingCards()
    {
        // Has to be called before NewSheet, as the sheet creates its faces with the factory set at
        // that moment.
        CardManager().CardClass = [](I_CardOwner* owner) { return std::make_unique<TRecordingCard>(owner); };
    }

    std::function<std::unique_ptr<TCardObject>(I_CardOwner*)> savedCardClass;
    TNullCanvas canvas;
};

TEST_F(SheetFacesTest, FacesWithObjectsAndBackgroundsRoundTripOnBothSides)
{
    // A 3 x 2 paper with one face per label and a back side, so there are six front faces and six
    // back faces.
    auto sheet = NewSheet(MakeGridPaper(3, 2), {0, 1, 1, 0, 0, 0});
    sheet->FrontCards().GetItem(0)->AddObject(NewBox(100, 200, 300, 400));
    // Uses the last front face, and one in the middle of the back, so that a face stored at the
    // wrong position or on the wrong side changes the result.
    sheet->FrontCards().GetItem(5)->AddObject(NewBox(1, 2, 3, 4));
    auto colour = std::make_unique<TCardBackImage>();
    colour->SetColor(0x00FF8000);
    sheet->BackCards().GetItem(2)->SetBackImage(std::move(colour));
    sheet->BackCards().GetItem(2)->AddObject(NewBox(5, 6, 7, 8));
    EXPECT_TRUE(sheet->IsModified()) << "the faces' histories count as changes";

    const Bytes bytes = SavedBytes(*sheet);
    auto back = OpenBytes(bytes);
    ASSERT_NE(back, nullptr) << ShownTexts();
    EXPECT_FALSE(back->IsModified());
    EXPECT_EQ(back->FrontCards().GetItem(0)->Objects.Count(), 1);
    EXPECT_EQ(back->FrontCards().GetItem(1)->Objects.Count(), 0);
    EXPECT_EQ(back->BackCards().GetItem(2)->Background->Kind, 1);
    // Saves under another name and expects the same bytes, so the records must not depend on the
    // file name or on having been loaded.
    EXPECT_EQ(ToHex(SavedBytes(*back, "again.PMD")), ToHex(bytes));
}

TEST_F(SheetFacesTest, SavingClearsTheFacesHistories)
{
    auto sheet = NewSheet(Grid12(), {0, 0, 1, 0, 0, 0});
    sheet->BackCards().GetItem(0)->AddObject(NewBox(0, 0, 10, 10));
    EXPECT_TRUE(sheet->IsModified());
    ASSERT_TRUE(sheet->SaveAs(PathOf("a.PMD")));
    EXPECT_FALSE(sheet->IsModified());
    // Saving drops the undo steps as well as the modified mark: what was done before the save can
    // no longer be undone on that face.
    EXPECT_FALSE(sheet->BackCards().GetItem(0)->Performer().CanUndo());
}

TEST_F(SheetFacesTest, TheObjectOffsetMovesEveryObjectAndTheGuardMovesThemBack)
{
    auto sheet = NewSheet(Grid12(), {0, 0, 1, 0, 0, 0});
    sheet->FrontCards().GetItem(0)->AddObject(NewBox(100, 100, 200, 200));
    sheet->BackCards().GetItem(0)->AddObject(NewBox(0, 0, 50, 50));
    // The references stay valid throughout, since the guard moves the objects themselves and does
    // not replace them.
    auto& front = static_cast<TTestBox&>(*sheet->FrontCards().GetItem(0)->Objects.GetItem(0));
    auto& back = static_cast<TTestBox&>(*sheet->BackCards().GetItem(0)->Objects.GetItem(0));
    {
        // Adds 200 units, 2 mm, to both coordinates of the objects on both sides, so 100 becomes
        // 300. Its destructor takes them off again at the end of this block.
        TObjectOffsetGuard guard(*sheet, 200);
        EXPECT_EQ(front.Frame(), TCoordRect(300, 300, 400, 400));
        EXPECT_EQ(back.Frame(), TCoordRect(200, 200, 250, 250));
    }
    EXPECT_EQ(front.Frame(), TCoordRect(100, 100, 200, 200));
    EXPECT_EQ(back.Frame(), TCoordRect(0, 0, 50, 50));
}

TEST_F(SheetFacesTest, ARepeatedFacePrintsEachPositionWithItsNumber)
{
    UseRecordingCards();
    struct Row {
        const char* why;
        uint8_t labelOrder;
        int32_t count, iterations, startIndex, page;
        std::vector<int32_t> items; // per printed position, in position order
    };
    // Grid12 has 12 labels, so page 1 begins with the thirteenth, number 12, and a count of 14
    // leaves two for it. With a count of 4 and two iterations, eight labels are printed and label
    // k gets 3 + k / 2: 3, 3, 4, 4 and so on. In column order, position 1 is the top of the second
    // column, after six labels in the first, and gets number 6.
    const Row rows[] = {
        {"five labels on the first page", 0, 5, 1, 0, 0, {0, 1, 2, 3, 4}},
        {"the second page continues the count", 0, 14, 1, 0, 1, {12, 13}},
        {"four numbers twice each from a later start", 0, 4, 2, 3, 0, {3, 3, 4, 4, 5, 5, 6, 6}},
        {"a page beyond the count prints nothing", 0, 5, 1, 0, 1, {}},
        {"column order numbers down the columns", 1, 12, 1, 0, 0, {0, 6, 1, 7, 2, 8, 3, 9, 4, 10, 5, 11}},
    };
    for (const Row& row : rows) {
        // Without this the items of the previous row would be counted again.
        PrintLog().clear();
        auto sheet = NewSheet(Grid12(), {0, 0, 0, row.labelOrder, 0, 0});
        sheet->PrintingInfo().Count = row.count;
        sheet->PrintingInfo().Iterations = row.iterations;
        sheet->PrintingInfo().StartIndex = row.startIndex;
        sheet->PrintPage(canvas, true, false, row.page);
        std::vector<int32_t> items;
        for (const Printed& p : PrintLog()) {
            items.push_back(p.ItemNumber);
            // The one face is printed at each position, so the log holds the same card throughout.
            EXPECT_EQ(p.Card, sheet->FrontCards().GetItem(0)) << row.why;
            EXPECT_TRUE(p.Frame) << row.why;
        }
        EXPECT_EQ(items, row.items) << row.why;
    }
}

TEST_F(SheetFacesTest, TheBackPassPrintsTheBackFaceMirroredWithTheOffsetAsBleed)
{
    UseRecordingCards();
    auto sheet = NewSheet(Grid12(), {0, 0, 1, 0, 0, 0});
    sheet->PrintingInfo().Count = 1;
    // Must stay alive during PrintPage: the offset it sets is what the sheet passes on as the
    // bleed of 200 expected below.
    TObjectOffsetGuard guard(*sheet, 200);
    sheet->PrintPage(canvas, false, true, 0);
    ASSERT_EQ(PrintLog().size(), 1u);
    EXPECT_EQ(PrintLog()[0].Card, sheet->BackCards().GetItem(0));
    TLabelGeometry expected;
    // Asks the paper for label 0 with the same bleed, so the test does not have to work out the
    // mirrored position itself.
    sheet->GetPaperType()->GetLabelGeometry(0, false, true, 200, expected);
    EXPECT_EQ(PrintLog()[0].Geometry, expected);
}

TEST_F(SheetFacesTest, OneFacePerLabelPrintsEveryFaceWhileThePageIsBelowTheCount)
{
    UseRecordingCards();
    auto sheet = NewSheet(MakeGridPaper(3, 2), {0, 1, 0, 0, 0, 0});
    sheet->PrintingInfo().Count = 3;
    sheet->PrintingInfo().Iterations = 2;
    sheet->PrintingInfo().StartIndex = 10;
    // With a face for each label, the whole page shares a number: 10 + 2 / 2 is 11.
    sheet->PrintPage(canvas, false, false, 2);
    ASSERT_EQ(PrintLog().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(PrintLog()[i].Card, sheet->FrontCards().GetItem(i));
        EXPECT_EQ(PrintLog()[i].ItemNumber, 11) << "page 2 of two per number from 10";
        TLabelGeometry expected;
        sheet->GetCardObjectGeometry(*sheet->FrontCards().GetItem(i), expected);
        EXPECT_EQ(PrintLog()[i].Geometry, expected);
    }
    PrintLog().clear();
    // Page 3 is no longer below the count of 3. Two iterations make the number advance more slowly
    // but do not add pages.
    sheet->PrintPage(canvas, false, false, 3);
    EXPECT_TRUE(PrintLog().empty());
}

TEST_F(SheetFacesTest, NewFacesComeFromTheCardManagersClass)
{
    UseRecordingCards();
    auto sheet = NewSheet(MakeGridPaper(3, 2), {0, 1, 1, 0, 0, 0});
    for (int i = 0; i < 6; ++i) {
        EXPECT_NE(dynamic_cast<TRecordingCard*>(sheet->FrontCards().GetItem(i)), nullptr);
        EXPECT_NE(dynamic_cast<TRecordingCard*>(sheet->BackCards().GetItem(i)), nullptr);
        // The owner reaches the card through the factory's argument, so a factory that ignored it
        // would fail here.
        EXPECT_EQ(sheet->FrontCards().GetItem(i)->Owner(), sheet.get());
    }
}

} // namespace
