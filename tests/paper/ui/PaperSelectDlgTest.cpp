// The three ways of the paper dialog, played as a user plays them on the shipped catalogue:
// a new design, a design's paper changed, a paper for a template.

#include "PaperDialogTestSupport.h"

#include "document/SheetObject.h"
#include "document/SheetPaperChange.h"
#include "document/ui/SheetPaperDialogs.h"
#include "foundation/ui/MyRadioButton.h"
#include "paper/EnvPaperExt.h"
#include "paper/PaperCatalogueFile.h"
#include "paper/ui/PaperSelectDlg.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

using PaperSelection = PaperDialogTest;
using TStep = std::function<void(TPaperSelectDlg&)>;

// One digit per setting in a fixed order, so a whole layout compares as one string. "100201" reads
// as turned, no design per label, single-sided, label order 2, no mirror, merge numbering on. Each
// value has to stay below 10 for the positions to hold.
std::string LayoutText(const TSheetLayout& l)
{
    return std::to_string(l.Rotated) + std::to_string(l.PerLabelDesigns) + std::to_string(l.DoubleSided) +
           std::to_string(l.LabelOrder) + std::to_string(l.BackSideMirror) + std::to_string(l.UsePutinNumbering);
}

// Reads the first column from top to bottom, so a comparison covers the order of the papers as
// well as their names.
QStringList ListedPapers(TPaperSelectDlg& dialog)
{
    QStringList names;
    QTableWidget* grid = dialog.Controls().Grid;
    for (int row = 0; row < grid->rowCount(); ++row)
        names << grid->item(row, 0)->text();
    return names;
}

// The paper of the shipped catalogue with that name.
std::unique_ptr<TPaperType> ShippedPaper(const char* name)
{
    // Locked while it is read: this process's copy, not the build's.
    const QString catalogue = ProcessCopyOf(QStringLiteral(RM_SHIPPED_CATALOGUE));
    if (catalogue.isEmpty()) {
        // ADD_FAILURE with a null result, since the ASSERT macros only work in functions returning
        // void.
        ADD_FAILURE() << "the shipped catalogue cannot be copied";
        return nullptr;
    }
    // The catalogue file object takes the folder, not the path of the file in it.
    TPaperCatalogueFile file(QStringToSjis(QFileInfo(catalogue).path()));
    TPaperList list;
    file.Open(list);
    // The first group holding the name wins. The paper is cloned because the list, which owns it,
    // ends with this function.
    for (int32_t g = 0; g < list.GetCount(); ++g)
        if (TPaperType* paper = list.GetGroup(g).FindPaper(Sjis(name)))
            return paper->Clone();
    ADD_FAILURE() << "no shipped paper " << name;
    return nullptr;
}

// Steps of the user on the pages.
TStep Category(int button) // a sub-category button of the finder page
{
    // The steps run later, when the dialog is open, so the button number is captured by value.
    return [button](TPaperSelectDlg& d) { Click(d.FinderControls().SubCategoryButtons[button]); };
}
TStep AllPapers() { return [](TPaperSelectDlg& d) { Click(d.FinderControls().ShowAllButton); }; }
TStep Next() { return [](TPaperSelectDlg& d) { Click(d.FinderNextButton()); }; }
TStep Paper(const char* name)
{
    // The pointer itself is captured, so the name has to be a string literal or something else
    // that outlives the script. A failed ASSERT leaves only this step; the following ones are
    // still played.
    return [name](TPaperSelectDlg& d) { ASSERT_TRUE(ChooseListedPaper(d, QString::fromUtf8(name))) << name; };
}
TStep Turn() { return [](TPaperSelectDlg& d) { Click(d.Controls().RotationButton); }; }
TStep ListOk() { return [](TPaperSelectDlg& d) { Click(d.Controls().OkButton); }; }
TStep Design(TPaperSelectDlg::TDesignButton b)
{
    return [b](TPaperSelectDlg& d) { Click(d.DesignButton(b)); };
}
TStep Order(TLabelOrder o) { return [o](TPaperSelectDlg& d) { Click(d.OrderButton(o)); }; }
TStep LayoutOk() { return [](TPaperSelectDlg& d) { Click(d.LayoutOkButton()); }; }

// Has to be called before the dialog is shown, as the script runs once the dialog is up. The last
// step must close it, which is checked here, so a wrong list of steps is reported in its own case.
void Play(TDialogScript& script, const std::vector<TStep>& steps)
{
    script.Then<TPaperSelectDlg>([steps](TPaperSelectDlg& dialog) {
        for (const TStep& step : steps)
            step(dialog);
        EXPECT_FALSE(dialog.isVisible()) << "the steps close the dialog";
    });
}

// ---- a new design -----------------------------------------------------------------------

struct NewDesignCase {
    const char* why;
    std::vector<TStep> steps;
    const char* paper;
    const char* group;
    const char* layout; // Rotated, PerLabelDesigns, DoubleSided, LabelOrder, BackSideMirror, UsePutinNumbering
    // Front faces of the new sheet: one shared by all labels, or one for each label when every
    // label has its own design.
    int faces;
};

TEST_F(PaperSelection, NewDesignGetsTheChosenPaperAndLayout)
{
    using D = TPaperSelectDlg;
    // In the first row turning sets digit 1, the order from the right puts 2 in digit 4 and the
    // merge button sets digit 6: "100201", with one face for all 12 labels. The second row touches
    // no design button and gets a design per label, "010000" with 12 faces. The last two rows have
    // no layout step, because the OK button of the list already closes the dialog.
    const NewDesignCase cases[] = {
        {"turned, merged, ordered from the top right",
         {Category(0), Paper("A4 12面"), Turn(), ListOk(), Design(D::UsePutin), Order(TLabelOrder::ColumnsFromRight),
          LayoutOk()},
         "A4 12面", "A4 ラベル", "100201", 1},
        {"one design per label", {Category(0), Paper("A4 12面"), ListOk(), LayoutOk()}, "A4 12面", "A4 ラベル",
         "010000", 12},
        {"the same design on every label",
         {AllPapers(), Paper("往復はがき"), ListOk(), Design(D::SameDesign), LayoutOk()}, "往復はがき", "はがき",
         "000000", 1},
        {"a one-label paper closes from the list", {Category(8), Paper("はがき"), ListOk()}, "はがき", "はがき",
         "000001", 1},
        {"a free paper closes from the list with a face per label",
         {Category(15), Paper("A4 CD・DVD 2面"), ListOk()}, "A4 CD・DVD 2面", "フリー配置", "010001", 2},
    };
    for (const NewDesignCase& c : cases) {
        SCOPED_TRACE(c.why);
        // A new copy for every case, so that the byte comparison and the check for a backup speak
        // of this case alone.
        CopyShippedCatalogue();
        const QByteArray before = CatalogueBytes();
        TDialogScript script;
        Play(script, c.steps);
        // Returns only after the script has played its steps and closed the dialog.
        const std::unique_ptr<TSheetObject> sheet = ShowNewSheetDialog();
        ASSERT_NE(sheet, nullptr);
        ASSERT_NE(sheet->GetPaperType(), nullptr);
        EXPECT_EQ(SjisToUtf8(sheet->GetPaperType()->Name), c.paper);
        EXPECT_EQ(SjisToUtf8(sheet->GetPaperType()->Group), c.group);
        EXPECT_EQ(LayoutText(sheet->Layout), c.layout);
        EXPECT_EQ(sheet->FrontCards().Count(), c.faces);
        EXPECT_EQ(sheet->BackCards().Count(), 0);
        EXPECT_EQ(SjisToUtf8(PaperSettings().DefaultPaperName), c.paper) << "preselected next time";
        EXPECT_EQ(CatalogueBytes(), before) << "an unchanged catalogue is not written";
        EXPECT_FALSE(QFile::exists(BackupPath()));
        EXPECT_TRUE(Messages().empty());
    }
}

TEST_F(PaperSelection, TheLastPaperChosenIsPreselected)
{
    CopyShippedCatalogue();
    // Group and name are set together, since they identify the preselected paper between them.
    PaperSettings().DefaultPaperGroup = Sjis("B5 ラベル");
    PaperSettings().DefaultPaperName = Sjis("B5 10面");
    TDialogScript script;
    script.Then<TPaperSelectDlg>([](TPaperSelectDlg& dialog) {
        EXPECT_EQ(dialog.CurrentPage(), TPaperSelectDlg::FinderPage);
        EXPECT_TRUE(dialog.FinderNextButton()->isHidden()) << "no next button for a new design";
        EXPECT_TRUE(dialog.Controls().NextButton->isHidden());
        ASSERT_NE(dialog.Control().CurrentPaper(), nullptr);
        EXPECT_EQ(SjisToUtf8(dialog.Control().CurrentPaper()->Name), "B5 10面");
        // Closes the dialog without a choice, which the caller sees as a null sheet.
        Click(dialog.FinderBackButton());
    });
    EXPECT_EQ(ShowNewSheetDialog(), nullptr) << "戻る on the first page cancels";
}

// ---- a design's paper changed -----------------------------------------------------------

std::unique_ptr<TSheetObject> DesignOn(const char* paper, const TSheetLayout& layout)
{
    auto sheet = SheetManager().NewSheet();
    sheet->NewType(ShippedPaper(paper), layout);
    // A new sheet would count as modified from the start; cleared here, the flag tells later
    // whether the dialog changed anything.
    sheet->ClearModified();
    return sheet;
}

// Played without Play, because the checks sit between the steps: the paper found at the start,
// each page reached, and the design button that matches the sheet's layout.
TEST_F(PaperSelection, ChangingTheSheetOfADoubleSidedDesignKeepsItsBackFaces)
{
    CopyShippedCatalogue();
    TSheetLayout layout;
    layout.DoubleSided = 1;
    const auto sheet = DesignOn("A4 12面", layout);
    ASSERT_EQ(sheet->BackCards().Count(), 1);
    // Kept only to compare addresses afterwards. A back face rebuilt with equal content would
    // fail, as its design would be lost.
    const TCardObject* back = sheet->BackCards().GetItem(0);

    TDialogScript script;
    script.Then<TPaperSelectDlg>([](TPaperSelectDlg& dialog) {
        EXPECT_EQ(SjisToUtf8(dialog.Control().CurrentPaper()->Name), "A4 12面") << "the design's paper is found";
        Click(dialog.FinderNextButton());
        EXPECT_EQ(dialog.CurrentPage(), TPaperSelectDlg::ListPage);
        ChooseListedPaper(dialog, QStringLiteral("A4 10面"));
        Click(dialog.Controls().NextButton);
        EXPECT_EQ(dialog.CurrentPage(), TPaperSelectDlg::LayoutPage);
        EXPECT_TRUE(dialog.DesignButton(TPaperSelectDlg::SameDesign)->isChecked()) << "as the design was made";
        Click(dialog.LayoutOkButton());
    });
    ASSERT_TRUE(ShowChangePaperDialog(*sheet));
    EXPECT_EQ(SjisToUtf8(sheet->GetPaperType()->Name), "A4 10面");
    EXPECT_EQ(sheet->Layout.DoubleSided, 1);
    ASSERT_EQ(sheet->BackCards().Count(), 1);
    EXPECT_EQ(sheet->BackCards().GetItem(0), back) << "the back face itself, with its design";
    // DesignOn cleared the flag, so it was this change that set it.
    EXPECT_TRUE(sheet->IsModified());
}

// The main window's part, as it will install itself.
class TRecordingPaperChangeControl : public I_PaperChangeControl {
public:
    void ChangePaper(TSheetObject& sheet, std::unique_ptr<TPaperType> paper, const TSheetLayout& layout) override
    {
        // The name is read before the paper is moved on. The change is then applied for real, so a
        // test can check both what was handed over and what became of the sheet.
        Names.push_back(SjisToUtf8(paper->Name));
        Layouts.push_back(layout);
        ApplyPaperChange(sheet, std::move(paper), layout);
    }
    std::vector<std::string> Names;
    std::vector<TSheetLayout> Layouts;
};

TEST_F(PaperSelection, AnInstalledMainControlAppliesTheChange)
{
    CopyShippedCatalogue();
    TRecordingPaperChangeControl control;
    // The pointer is global and the control lives on this test's stack, so it has to be removed
    // before the test ends.
    SetPaperChangeControl(&control);
    TSheetLayout layout;
    layout.DoubleSided = 1;
    layout.BackSideMirror = 1;
    const auto sheet = DesignOn("A4 12面", layout);
    TDialogScript script;
    // A one-label paper: the OK button of the list closes the dialog without the layout page.
    Play(script, {Next(), Paper("B5 ノーカット"), ListOk()});
    EXPECT_TRUE(ShowChangePaperDialog(*sheet));
    // Removed before the assertions below, one of which could leave the test early and keep a
    // dangling pointer installed.
    SetPaperChangeControl(nullptr);
    EXPECT_EQ(control.Names, std::vector<std::string>{"B5 ノーカット"});
    ASSERT_EQ(control.Layouts.size(), 1u);
    // Digit 5 is the mirror taken over from the sheet and digit 6 the merge numbering that a
    // one-label paper gets. Digit 3 is 0 although the sheet is double-sided, so the value handed
    // over is not the final one; ApplyPaperChange leaves the sheet's own 1 in place.
    EXPECT_EQ(LayoutText(control.Layouts[0]), "000011") << "the mirror kept, the dialog's double-sided 0";
    EXPECT_EQ(sheet->Layout.DoubleSided, 1) << "the sheet keeps its back faces";
    EXPECT_EQ(sheet->BackCards().Count(), 1);
}

// The answer is queued whether or not a question is expected, and "asked" says which it is.
struct ReductionCase {
    const char* why;
    bool perLabelDesign;
    std::vector<TStep> steps;
    TMsgResult answer;
    bool changed;
    int faces;
    bool asked;
};

// The question depends on the faces the sheet has, not on the labels of the paper: 12 faces to one
// label is asked, while a single shared design moved to one label loses nothing and is not.
TEST_F(PaperSelection, FewerFacesAreChangedOnlyWhenTheUserAgrees)
{
    using D = TPaperSelectDlg;
    // The two cases without a question queue Cancel on purpose of the check: a question shown by
    // mistake would be answered with it and the change would not happen.
    const ReductionCase cases[] = {
        {"12 faces to 10, cancelled", true, {Next(), Paper("A4 10面"), ListOk(), Design(D::OneByOne), LayoutOk()},
         TMsgResult::Cancel, false, 12, true},
        {"12 faces to 10, agreed", true, {Next(), Paper("A4 10面"), ListOk(), Design(D::OneByOne), LayoutOk()},
         TMsgResult::Yes, true, 10, true},
        {"12 faces to one label", true, {Next(), Paper("A4 ノーカット"), ListOk()}, TMsgResult::Yes, true, 1, true},
        {"one design to one label", false, {Next(), Paper("A4 ノーカット"), ListOk()}, TMsgResult::Cancel, true, 1,
         false},
        {"more faces", true, {Next(), Paper("A4 14面"), ListOk(), LayoutOk()}, TMsgResult::Cancel, true, 14, false},
    };
    for (const ReductionCase& c : cases) {
        SCOPED_TRACE(c.why);
        CopyShippedCatalogue();
        // Messages add up over the cases, so they are emptied for the comparison of the whole list
        // below.
        Boxes().Shown.clear();
        Boxes().Answers = {c.answer};
        TSheetLayout layout;
        // On the 12-label paper this decides between 12 faces and a single one before the change.
        layout.PerLabelDesigns = c.perLabelDesign ? 1 : 0;
        const auto sheet = DesignOn("A4 12面", layout);
        TDialogScript script;
        Play(script, c.steps);
        EXPECT_EQ(ShowChangePaperDialog(*sheet), c.changed);
        // After a cancelled change all 12 faces are still there.
        EXPECT_EQ(sheet->FrontCards().Count(), c.faces);
        const std::vector<std::string> question{
            "用紙変更するとラベル面が減少します\r減少した部分のラベルデータは削除されます\rよろしいですか？"};
        EXPECT_EQ(Messages(), c.asked ? question : std::vector<std::string>{});
        // An answer that no question used would otherwise stay queued for later boxes.
        Boxes().Answers.clear();
    }
}

// ---- a paper for a template -------------------------------------------------------------

TEST_F(PaperSelection, ATemplateIsOfferedThePapersOfItsLabelSize)
{
    CopyShippedCatalogue();
    TSheetLayout layout;
    // The template comes in turned and ordered by columns, "100100". The dialog has to start from
    // these values, which the first check in the script confirms.
    layout.Rotated = 1;
    layout.LabelOrder = 1;
    TDialogScript script;
    script.Then<TPaperSelectDlg>([](TPaperSelectDlg& dialog) {
        EXPECT_TRUE(dialog.Controls().RotationButton->isChecked()) << "from the template";
        // Even with all papers shown, the list stays limited to those with the template's label
        // size, here two.
        Click(dialog.FinderControls().ShowAllButton);
        EXPECT_EQ(ListedPapers(dialog), QStringList({"A4 12面", "A4 12面（角丸）"}));
        ChooseListedPaper(dialog, QStringLiteral("A4 12面（角丸）"));
        Click(dialog.Controls().NoRotationButton);
        Click(dialog.Controls().OkButton);
        Click(dialog.DesignButton(TPaperSelectDlg::UsePutin));
        Click(dialog.OrderButton(TLabelOrder::ColumnsFromLeft));
        Click(dialog.LayoutOkButton());
    });
    // The layout goes in as the template's and comes out as the user's choice, while the paper is
    // the return value.
    const auto paper = ShowSelectPaperDialog(TCoordPoint(8640, 4230), layout);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(SjisToUtf8(paper->Name), "A4 12面（角丸）");
    // From "100100": turning back clears digit 1, the columns from the left keep 1 in digit 4, and
    // merging sets digit 6.
    EXPECT_EQ(LayoutText(layout), "000101") << "turned back, merge on, ordered by columns";
}

TEST_F(PaperSelection, ATemplateWithoutPaperSaysSo)
{
    CopyShippedCatalogue();
    TSheetLayout layout;
    TDialogScript script;
    // No paper has a label of 1234 by 5678, so the list is empty and OK is disabled; the only way
    // out is to cancel.
    script.Then<TPaperSelectDlg>([](TPaperSelectDlg& dialog) {
        EXPECT_TRUE(ListedPapers(dialog).isEmpty());
        EXPECT_FALSE(dialog.Controls().OkButton->isEnabled());
        dialog.reject();
    });
    EXPECT_EQ(ShowSelectPaperDialog(TCoordPoint(1234, 5678), layout), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "対象のラベルサイズを持つ用紙の登録が見つかりません。\r最新の用紙情報を取得してください。"});
    EXPECT_EQ(LayoutText(layout), "000000") << "a cancelled dialog changes nothing";
}

} // namespace
