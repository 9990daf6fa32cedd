// The whole-face commands on a 2 x 5 design with one face per label: what each question says,
// which faces change, and that every change can be undone face by face.

#include "AppTestSupport.h"

#include "app/FaceCommands.h"
#include "document/SheetTestSupport.h"
#include "document/shape/DrawRectangle.h"

#include <gtest/gtest.h>

namespace {

// The faces hold 1, 2, 3, 1, 2, 3, 1, 2, 3 and 1 objects, so a face that was pasted over or
// cleared can mostly be told by its count alone. The tests lay out the answer to a question first,
// run the command and then compare the counts.
class FaceCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TSheetLayout layout;
        layout.PerLabelDesigns = 1;
        sheet = SheetManager().NewSheet();
        sheet->NewType(MakeGridPaper(2, 5), layout);
        ASSERT_EQ(Faces(), 10);
        for (int i = 0; i < Faces(); ++i)
            for (int n = 0; n <= i % 3; ++n)  // 1, 2 or 3 objects
                Face(i).AddObject(CreateDrawObjectOf<TDrawRectangle>());
        // Filling the faces counts as a change, so the mark is taken away here. A modified sheet
        // in a test then comes from the command.
        sheet->ClearModified();
    }
    int Faces() const { return sheet->FrontCards().Count(); }
    TCardObject& Face(int i) const { return *sheet->FrontCards().GetItem(i); }
    std::vector<int> ObjectCounts() const
    {
        std::vector<int> counts;
        for (int i = 0; i < Faces(); ++i)
            counts.push_back(Face(i).Objects.Count());
        return counts;
    }
    // Finds the faces with the same left edge as the given one, itself included, in rising order.
    // On this paper that makes five.
    std::vector<int> Column(int face) const
    {
        std::vector<int> faces;
        for (int i = 0; i < Faces(); ++i)
            if (Face(i).GetGeometry().X == Face(face).GetGeometry().X)
                faces.push_back(i);
        return faces;
    }
    // The text of the latest question. At least one must have been asked, since back() on an empty
    // list is undefined.
    std::string Question() const { return messages.Texts().back(); }

    TRecordedMessages messages;
    std::unique_ptr<TSheetObject> sheet;
};

TEST_F(FaceCommandsTest, PasteToAllReplacesTheNineOtherFaces)
{
    // Face 0 starts with 1 object, so it now has 2, and all ten faces must end with 2.
    Face(0).AddObject(CreateDrawObjectOf<TDrawRectangle>());  // the copied face holds 2
    messages.Service().Answers = {TMsgResult::Ok};
    ASSERT_TRUE(PasteFaceToAll(*sheet, Face(0)));
    EXPECT_EQ(Question(), "コピーされたラベル面を全ラベル面に貼り付けます。\r既存のデザインはすべて破棄されます。よろしいですか？");
    EXPECT_EQ(ObjectCounts(), std::vector<int>(10, 2));
    EXPECT_NE(Face(1).Objects[0], Face(0).Objects[0]) << "copies, not the same objects";
    EXPECT_TRUE(sheet->IsModified());
    EXPECT_EQ(messages.Texts().size(), 1u) << "the emptied targets ask nothing more";
}

TEST_F(FaceCommandsTest, ACancelledQuestionChangesNothing)
{
    const std::vector<int> before = ObjectCounts();
    using TCommand = std::function<bool()>;
    // The commands are wrapped in functions so that none runs while the list is built; each one
    // gets its own Cancel in the loop.
    const TCommand commands[] = {
        [&] { return PasteFaceToAll(*sheet, Face(0)); },
        [&] { return PasteFaceToLine(*sheet, Face(0), Face(2), TFaceLine::Column); },
        [&] { return ClearAllFaces(*sheet); },
        [&] { return ClearFaceLine(*sheet, Face(2), TFaceLine::Row); },
        [&] { return ClearOneFace(Face(3)); },
    };
    for (const TCommand& command : commands) {
        messages.Service().Answers = {TMsgResult::Cancel};
        EXPECT_FALSE(command());
    }
    // Compared once after all five commands, so a change by any of them would show here.
    EXPECT_EQ(ObjectCounts(), before);
    EXPECT_FALSE(sheet->IsModified());
}

TEST_F(FaceCommandsTest, PasteToTheColumnSkipsTheCopiedFaceInIt)
{
    const std::vector<int> column = Column(0);
    ASSERT_EQ(column.size(), 5u);
    const std::vector<int> before = ObjectCounts();
    // The object's address is kept because the count alone would not show whether the copied face
    // was emptied and filled again with equal copies.
    const TDrawObject* copiedObject = Face(column[1]).Objects[0];
    messages.Service().Answers = {TMsgResult::Ok};
    // The second face is the copied one; the third only tells which column is meant. Here both lie
    // in the same column, so four faces are replaced and one must be left alone.
    ASSERT_TRUE(PasteFaceToLine(*sheet, Face(column[1]), Face(column[3]), TFaceLine::Column));
    EXPECT_EQ(Question(), "コピーされたラベル面を縦１列のラベル面に貼り付けます。\r縦１列のラベル面のデザインは破棄されます。よろしいですか？");
    const std::vector<int> after = ObjectCounts();
    for (int i = 0; i < Faces(); ++i) {
        const bool inColumn = std::find(column.begin(), column.end(), i) != column.end();
        // Faces in the column must hold as many objects as the copied face did, the copied face
        // among them; all others keep their own count.
        EXPECT_EQ(after[i], inColumn ? before[column[1]] : before[i]) << "face " << i;
    }
    EXPECT_EQ(Face(column[1]).Objects[0], copiedObject) << "the copied face itself is untouched";
    EXPECT_FALSE(Face(column[1]).IsModified());
}

TEST_F(FaceCommandsTest, ClearingARowEmptiesItsFacesAndTheirBackgroundsUndoably)
{
    // Face 1 gets a plain colour, which has Kind 1, while a face without a background has Kind 0.
    // This lets the test tell whether clearing removes more than the objects.
    Face(1).SetBackImage([] {
        auto colour = std::make_unique<TCardBackImage>();
        colour->SetColor(clRed);
        return colour;
    }());
    // Setting the background may have marked the sheet, so the mark is reset before the command
    // that is under test.
    sheet->ClearModified();
    messages.Service().Answers = {TMsgResult::Ok};
    ASSERT_TRUE(ClearFaceLine(*sheet, Face(0), TFaceLine::Row));
    EXPECT_EQ(Question(), "横１列のラベル面をクリアします。よろしいですか？");
    // These are the counts after the clearing, taken from the sheet itself.
    std::vector<int> expected = ObjectCounts();
    EXPECT_EQ(expected[0], 0);
    EXPECT_EQ(expected[1], 0) << "faces 0 and 1 form the first row";
    EXPECT_GT(expected[2], 0);
    EXPECT_EQ(Face(1).Background->Kind, 0);
    EXPECT_TRUE(sheet->IsModified());
    // Undoes step by step until the background is back or nothing is left to undo, so the test
    // doesn't depend on how many steps the clearing made. If it never came back, the check below
    // fails.
    while (Face(1).Performer().CanUndo() && Face(1).Background->Kind == 0)
        Face(1).Performer().Undo();
    EXPECT_EQ(Face(1).Background->Kind, 1) << "the background comes back by undo";
}

TEST_F(FaceCommandsTest, ClearAllEmptiesEveryFaceAndClearOneOnlyItsFace)
{
    messages.Service().Answers = {TMsgResult::Ok};
    // Face 4 starts with 4 % 3 + 1 = 2 objects and its neighbour with 3, so the two checks show
    // that only the chosen face was emptied.
    ASSERT_TRUE(ClearOneFace(Face(4)));
    EXPECT_EQ(Question(), "選択されているラベル面をクリアします。よろしいですか？");
    EXPECT_EQ(Face(4).Objects.Count(), 0);
    EXPECT_GT(Face(5).Objects.Count(), 0);
    messages.Service().Answers = {TMsgResult::Ok};
    // Run with face 4 already empty, so the command has to cope with a face that has nothing to
    // clear.
    ASSERT_TRUE(ClearAllFaces(*sheet));
    EXPECT_EQ(Question(), "すべてのラベル面をクリアします。よろしいですか？");
    EXPECT_EQ(ObjectCounts(), std::vector<int>(10, 0));
}

TEST_F(FaceCommandsTest, AFaceBelongsToItsSheetOnly)
{
    EXPECT_TRUE(IsFaceOf(*sheet, &Face(3)));
    EXPECT_FALSE(IsFaceOf(*sheet, nullptr));
    std::unique_ptr<TSheetObject> other = SheetManager().NewSheet();
    // The other sheet has the same paper and so a face at the same place; only the identity of the
    // object can give the right answer.
    other->NewType(MakeGridPaper(2, 5), {});
    EXPECT_FALSE(IsFaceOf(*other, &Face(3)));
}

} // namespace
