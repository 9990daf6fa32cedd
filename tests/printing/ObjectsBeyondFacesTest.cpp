// A design changed to a smaller label: the objects the change puts past the edge of their face
// are named as the paper changes (the change cannot be undone) and again before every job, an
// object wholly outside as such; those that stay on the face, or were past it before, are not
// named at the change.

#include "BoxedSheet.h"
#include "PrintingTestSupport.h"
#include "document/ObjectsBeyondFaces.h"
#include "document/SheetPaperChange.h"
#include "printing/PrintJobNotices.h"

namespace {

class ObjectsBeyondFacesTest : public PrintingTest {};

// A4 with 3 x 8 labels of 70 x 33.9 mm.
std::unique_ptr<TFixedPaperType> Grid24()
{
    auto paper = MakeGridPaper(3, 8);
    paper->Margin = TCoordPoint(0, 1440);
    paper->LabelSize = TCoordPoint(7000, 3390);
    return paper;
}

TEST_F(ObjectsBeyondFacesTest, APaperChangeNamesTheObjectsItPutsPastTheFaceAndSoDoesEveryJob)
{
    std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
    sheet->NewType(Grid12(), {}); // 86.4 x 42.3 mm
    TCardObject& face = *sheet->FrontCards().GetItem(0);
    face.AddObject(BlackBox(TCoordRect(500, 3750, 6000, 4100)));   // below the new face
    face.AddObject(BlackBox(TCoordRect(6800, 500, 8400, 2000)));   // across its right edge
    face.AddObject(BlackBox(TCoordRect(-200, 500, 1000, 1000)));   // past the old face already
    face.AddObject(BlackBox(TCoordRect(500, 500, 6000, 3000)));    // on both faces
    face.AddObject(BlackBox(TCoordRect(6950, 3350, 7050, 3450)));  // past it by less than 1 mm
    ASSERT_TRUE(ObjectsBeyondFaces(*sheet).size() == 1u) << "the one past the old face";

    ChangeSheetPaper(*sheet, Grid24(), sheet->Layout);
    EXPECT_EQ(ShownTexts(), "用紙を変更したため、次のオブジェクトが面からはみ出しました。面の外の部分は印刷されません：\r"
                            "1面目の四角形（位置 68.0, 5.0 mm）\r"
                            "1面目の四角形（位置 5.0, 37.5 mm）（すべて面の外）\r"
                            "面の中へ移すか、大きさを変えてください。|");

    messages->Shown.clear();
    messages->Answers = {TMsgResult::Cancel};
    EXPECT_FALSE(ConfirmPrintNotices(*sheet));
    EXPECT_EQ(ShownTexts(), "面からはみ出しているオブジェクトがあります。面の外の部分は印刷されません：\r"
                            "1面目の四角形（位置 -2.0, 5.0 mm）\r"
                            "1面目の四角形（位置 68.0, 5.0 mm）\r"
                            "1面目の四角形（位置 5.0, 37.5 mm）（すべて面の外）\r\r"
                            "このまま印刷しますか？|");

    messages->Shown.clear();
    ChangeSheetPaper(*sheet, Grid12(), sheet->Layout);
    EXPECT_EQ(ShownTexts(), "") << "back on the larger label nothing new passes the edge";
}

} // namespace
