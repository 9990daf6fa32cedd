// The main window's refresh rules that need no window: the tab a selection chooses, the paper
// texts and when whole faces can be worked on.

#include "app/MainWindowRules.h"
#include "document/SheetTestSupport.h"
#include "document/character/DrawCharacter.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawEllipse.h"
#include "document/shape/DrawRectangle.h"

#include <gtest/gtest.h>

namespace {

// Feeds the rule functions with objects and papers built in memory and compares the answers with
// fixed values. TObjectsOfKinds supplies the selections: chained Add calls build up a list in the
// order written. The tests use it as a temporary inside the call, so its objects live just long
// enough for ChooseObjectTab to look at them.
class TObjectsOfKinds {
public:
    TDrawObjList& List() { return m_list; }
    template <class T>
    TObjectsOfKinds& Add()
    {
        // The list gets a bare pointer while m_objects keeps the ownership. The object stays at
        // its address when the vector grows, so pointers added earlier remain good.
        m_objects.push_back(CreateDrawObjectOf<T>());
        m_list.Add(m_objects.back().get());
        return *this;
    }

private:
    // Declared before m_list, so it is destroyed after it and the list does not outlive the
    // objects it points to.
    std::vector<std::unique_ptr<TDrawObject>> m_objects;
    TDrawObjList m_list;
};

TEST(MainWindowRules, AUniformSelectionChoosesItsTabAndAMixedOneNone)
{
    EXPECT_FALSE(ChooseObjectTab(TObjectsOfKinds().List())) << "empty";
    const auto text = ChooseObjectTab(TObjectsOfKinds().Add<TDrawCharacter>().List());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Tab, TObjectTab::Char);
    EXPECT_EQ(text->PutinPage, -1);
    const auto shapes =
        ChooseObjectTab(TObjectsOfKinds().Add<TDrawRectangle>().Add<TDrawRectangle>().Add<TDrawRectangle>().List());
    ASSERT_TRUE(shapes);
    EXPECT_EQ(shapes->Tab, TObjectTab::Shape);
    EXPECT_FALSE(ChooseObjectTab(TObjectsOfKinds().Add<TDrawCharacter>().Add<TDrawLine>().List()))
        << "a text and a line stay where they are";
    EXPECT_FALSE(ChooseObjectTab(TObjectsOfKinds().Add<TDrawRectangle>().Add<TDrawEllipse>().Add<TDrawEllipse>().List()))
        << "shapes of two kinds are mixed, though both choose the shape tab";
    // The odd object sits in the middle, so comparing just the first and last one would wrongly
    // call this selection uniform.
    EXPECT_FALSE(
        ChooseObjectTab(TObjectsOfKinds().Add<TDrawLine>().Add<TDrawCharacter>().Add<TDrawLine>().List()));
}

TEST(MainWindowRules, KindsFollowTheExactClass)
{
    const struct {
        std::unique_ptr<TDrawObject> Object;
        int Kind;
    } cases[] = {
        {CreateDrawObjectOf<TDrawCharacter>(), 0},
        {CreateDrawObjectOf<TDrawLine>(), 1},
        {CreateDrawObjectOf<TDrawRectangle>(), 2},
        {CreateDrawObjectOf<TDrawEllipse>(), 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectKindOf(*c.Object), c.Kind) << c.Kind;
}

TEST(MainWindowRules, PaperTextsNameTheSizeAndTheLabels)
{
    auto a4 = MakeGridPaper(2, 6);
    // MakeGridPaper takes the columns first: 2 and 6 come out as 横 2 and 縦 6.
    EXPECT_EQ(LabelCountText(*a4), Sjis("繰り返しラベル\n横 2 × 縦 6 枚"));
    EXPECT_FALSE(PaperSizeText(*a4).empty());
    EXPECT_EQ(PaperSizeText(*a4), Sjis("A4ｻｲｽﾞ"));
    auto odd = MakeGridPaper(1, 1);
    // Sizes are in hundredths of a millimetre, so 12345 by 6789 reads as 123.45 by 67.89. This
    // size gets its numbers where the one above gets a paper name.
    odd->Size = TCoordPoint(12345, 6789);
    EXPECT_EQ(PaperSizeText(*odd), Sjis("横123.45×縦67.89mm"));
    TOnePaperType one;
    EXPECT_EQ(LabelCountText(one), Sjis("一枚形式ラベル\n"));
    TFreePaperType free;
    EXPECT_EQ(LabelCountText(free), Sjis("自由ラベル\nラベル0 枚"));
}

TEST(MainWindowRules, FacesCanBeWorkedOnOnlyInWholeSheetEditingOfPerLabelDesigns)
{
    TSheetLayout perLabel;
    perLabel.PerLabelDesigns = 1;
    // The sheet takes over the paper, and the caller must hold the returned sheet while it uses
    // the bare pointer from get().
    auto sheetOf = [](std::unique_ptr<TPaperType> paper, const TSheetLayout& layout) {
        std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
        sheet->NewType(std::move(paper), layout);
        return sheet;
    };
    const auto grid = sheetOf(MakeGridPaper(2, 5), perLabel);
    EXPECT_TRUE(CanWorkOnFaces(grid.get(), TEditorState::WholeSheet));
    EXPECT_FALSE(CanWorkOnFaces(grid.get(), TEditorState::OneFace));
    EXPECT_FALSE(CanWorkOnFaces(grid.get(), TEditorState::None));
    EXPECT_EQ(DesignKindText(*grid), Sjis("ラベル別ﾃﾞｻﾞｲﾝ"));
    const auto shared = sheetOf(MakeGridPaper(2, 5), {});
    EXPECT_FALSE(CanWorkOnFaces(shared.get(), TEditorState::WholeSheet));
    EXPECT_EQ(DesignKindText(*shared), Sjis("全ラベル同一"));
    EXPECT_FALSE(CanWorkOnFaces(sheetOf(MakeGridPaper(1, 1), perLabel).get(), TEditorState::WholeSheet))
        << "one row of one column";
    // Two labels are enough, even in a single column; the case above has just one.
    EXPECT_TRUE(CanWorkOnFaces(sheetOf(MakeGridPaper(1, 2), perLabel).get(), TEditorState::WholeSheet));
    EXPECT_FALSE(CanWorkOnFaces(nullptr, TEditorState::WholeSheet));
}

} // namespace
