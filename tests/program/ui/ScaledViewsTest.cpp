// The main window's views on scaled displays: at device pixel ratios 1.5 and 2 each tool tab
// draws what it draws at 1 (the faces' texts and a bound design's merge texts among it), the view
// taking the ratio wherever the text lies on its plane.

#include "ProgramWindowFixture.h"

#include "app/ui/MainPanels.h"
#include "document/character/DrawCharacter.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/CardViewer.h"
#include "editor/ui/SheetEditor.h"
#include "mergefields/ui/DataGridView.h"
#include "support/PixelSupport.h"
#include "support/WidgetFitSupport.h"

#include <set>

namespace {

// One A3 sheet of one large label. The face editor's plane spans a metre with the face's
// corner at its middle, the sheet view's plane the page: a text at the face's right lies
// beyond two thirds of both.
std::unique_ptr<TFixedPaperType> OneLargeLabel()
{
    auto paper = MakeGridPaper(1, 1);
    paper->Size = TCoordPoint(42000, 29700);
    paper->Margin = TCoordPoint(1000, 1000);
    paper->LabelSize = TCoordPoint(40000, 20000);
    return paper;
}

struct TViewRow {
    const char* Name;
    TMainTool Tool;
    QWidget* (*View)(TLPMainForm& window);
    qreal Ratio;
};

QWidget* FaceEditor(TLPMainForm& window)
{
    return window.CardEditor()->OuterPanel();
}

QWidget* SheetView(TLPMainForm& window)
{
    return window.SheetEditor()->OuterPanel();
}

QWidget* FaceThumbnail(TLPMainForm& window)
{
    return window.CardViewer()->Panel();
}

QWidget* DataGrid(TLPMainForm& window)
{
    return window.findChild<TDataGridView*>();
}

class ScaledViewsTest : public ProgramWindowFixture, public ::testing::WithParamInterface<TViewRow> {
protected:
    void SetUp() override
    {
        ProgramWindowFixture::SetUp();
        DocumentDialogs().NewSheet = [this] { return NewSheet(OneLargeLabel()); };
        Trigger("ActionNew");
        AddText(TCoordRect(1000, 1000, 16000, 5000), "山田太郎");
        AddText(TCoordRect(31000, 14000, 39500, 18000), "北前川町");
        BindCsv(Sjis("氏名,住所,住所2\r\n山田,北前川町４丁目,北前川町４丁目１２番地３号　コーポ北前\r\n"));
        AddMergeText("住所", TCoordRect(16000, 9000, 30000, 12000));
        // A long address across the face, beyond its middle.
        AddMergeText("住所2", TCoordRect(2000, 14000, 30000, 18000));
        window->UpdateMainWindow(0);
        Settle();
    }

    // The merge text of the field as the merge tab inserts it, in the frame, as large as the
    // texts.
    void AddMergeText(const char* field, const TCoordRect& frame)
    {
        TDrawObjList& objects = window->CardEditor()->GetCard()->Objects;
        std::set<const TDrawObject*> before;
        for (int i = 0; i < objects.Count(); ++i)
            before.insert(objects[i]);
        RegisteredInsertTool(8).InsertAtCentre(*window->CardEditor(), QString::fromUtf8(field));
        for (int i = 0; i < objects.Count(); ++i)
            if (!before.count(objects[i])) {
                auto* text = static_cast<TDrawCharacter_Template*>(objects[i]);
                text->Frame() = frame;
                text->Char().FontSize = 40;
                return;
            }
        ADD_FAILURE() << "no merge text of " << field;
    }

    void AddText(const TCoordRect& frame, const char* text)
    {
        auto object = std::make_unique<TDrawCharacter>();
        object->Frame() = frame;
        object->Text().Lines = {Sjis(text)};
        object->Char().FontSize = 40;
        Add(std::move(object));
    }
};

TEST_P(ScaledViewsTest, DrawsWhatItDrawsAtRatioOne)
{
    const TViewRow& row = GetParam();
    Show(row.Tool);
    QWidget* view = row.View(*window);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    const QImage atOne = RenderAtRatio(*view, 1);
    const QImage atRatio = RenderAtRatio(*view, row.Ratio);
    const QString name = QStringLiteral("scaled-%1-%2").arg(QString::fromLatin1(row.Name)).arg(row.Ratio * 100);
    SaveTestPicture(atOne, name + QStringLiteral("-at-100"));
    SaveTestPicture(atRatio, name);
    const std::vector<QRect> missing = InkMissingAtRatio(atOne, atRatio);
    std::string where;
    for (const QRect& cell : missing)
        where += " " + std::to_string(cell.x()) + "," + std::to_string(cell.y());
    EXPECT_TRUE(missing.empty()) << missing.size() << " cells of ink missing at" << where;
}

const TViewRow ViewRows[] = {
    {"face", TMainTool::CardEdit, FaceEditor, 1.5},       {"face", TMainTool::CardEdit, FaceEditor, 2},
    {"sheet", TMainTool::SheetEdit, SheetView, 1.5},      {"sheet", TMainTool::SheetEdit, SheetView, 2},
    {"thumbnail", TMainTool::CardEdit, FaceThumbnail, 1.5}, {"thumbnail", TMainTool::CardEdit, FaceThumbnail, 2},
    {"grid", TMainTool::Putin, DataGrid, 1.5},            {"grid", TMainTool::Putin, DataGrid, 2},
    {"print", TMainTool::Print, SheetView, 1.5},          {"print", TMainTool::Print, SheetView, 2},
};

INSTANTIATE_TEST_SUITE_P(Tabs, ScaledViewsTest, ::testing::ValuesIn(ViewRows), [](const auto& info) {
    return std::string(info.param.Name) + "_" + std::to_string(static_cast<int>(info.param.Ratio * 100));
});

} // namespace
