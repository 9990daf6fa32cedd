// The catalogue control behind the paper dialog: what it enables for which paper, the OK
// rule, the finder, and the maintenance commands, on a small catalogue of every kind.

#include "PaperDialogTestSupport.h"

#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyRadioButton.h"
#include "paper/EnvPaperExt.h"
#include "paper/PaperCatalogueFile.h"
#include "paper/PaperTestSupport.h"
#include "paper/ui/AddPaperDlg.h"
#include "paper/ui/FixedPaperDlg.h"
#include "paper/ui/FreePaperDlg.h"
#include "paper/ui/OnePaperDlg.h"
#include "paper/ui/PaperKindDlg.h"
#include "paper/ui/PaperSelectDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Lengths are in hundredths of a millimetre, so each label is 86.4 mm by 42.3 mm. Two columns fit
// on A4, while three need 259.2 mm and are wider than its 210 mm. One test depends on that.
std::unique_ptr<TPaperType> Grid(const char* name, int32_t columns, int32_t rows)
{
    auto grid = MakeGrid(columns, rows, TCoordPoint(8640, 4230), {}, TCoordPoint(1860, 2160));
    grid->Name = name;
    return grid;
}

// "G1": grid12 (ML-1001, ラベル/A4), grid1, free2, one; "G2": sys (built in, ML-2002);
// "G3": own.
void AddPaperTo(TPaperList& list, const char* group, std::unique_ptr<TPaperType> paper)
{
    // The group name is stored in the paper as well as in the list, and both come from the same
    // argument.
    paper->Group = group;
    list.FindOrAddGroup(group).Add(std::move(paper));
}

// Builds six papers in three groups. The order matters: it decides the grid rows and the positions
// in "G1" that the tests check.
std::unique_ptr<TPaperList> SmallCatalogue()
{
    auto list = std::make_unique<TPaperList>();
    // Each "\r" ends an entry, and a tab separates the category from its sub-category: two
    // categories here, the first with two sub-categories and the second with one.
    list->CategoryTable = Sjis("ラベル\tA4\rラベル\tB5\rカード\t名刺");
    auto grid12 = Grid("grid12", 2, 6);
    grid12->ProductNumbers = "ML-1001";
    grid12->Categories = Sjis("ラベル\tA4");
    AddPaperTo(*list, "G1", std::move(grid12));
    AddPaperTo(*list, "G1", Grid("grid1", 1, 1));
    // A free layout with two labels placed one by one on an A4 sheet.
    auto free = std::make_unique<TFreePaperType>();
    free->Name = "free2";
    free->Size = TCoordPoint(21000, 29700);
    free->AddLabel(MakeLabel(1000, 1000, 5000, 5000));
    free->AddLabel(MakeLabel(7000, 1000, 5000, 5000));
    AddPaperTo(*list, "G1", std::move(free));
    auto one = std::make_unique<TOnePaperType>();
    one->Name = "one";
    one->Size = TCoordPoint(10000, 14800);
    // The single label covers the whole sheet of 100 mm by 148 mm.
    one->LabelRect = TCoordRect(0, 0, 10000, 14800);
    AddPaperTo(*list, "G1", std::move(one));
    auto sys = Grid("sys", 2, 5);
    sys->System = true;
    sys->ProductNumbers = "ML-2002";
    AddPaperTo(*list, "G2", std::move(sys));
    AddPaperTo(*list, "G3", Grid("own", 2, 2));
    return list;
}

// Writes the small catalogue to the folder before each test, so that any dialog made by SetUp()
// finds it there.
class PaperDlgControl : public PaperDialogTest {
protected:
    PaperDlgControl() { WriteCatalogue(*SmallCatalogue()); }

    // A dialog whose control is set up (the catalogue open), not shown.
    std::unique_ptr<TPaperSelectDlg> SetUp(const TPaperType* design = nullptr, TSheetLayout layout = {},
                                           TPaperDialogPurpose purpose = TPaperDialogPurpose::NewDesign)
    {
        // The control holds the catalogue open from Setup() on. A second dialog can be set up only
        // after the first has finished or been destroyed.
        auto dialog = std::make_unique<TPaperSelectDlg>(purpose);
        dialog->Control().Setup(design, layout);
        return dialog;
    }

    // The paper returned belongs to the dialog's catalogue. If the name is not listed, the test
    // fails but goes on, and the paper returned is the one that was current before.
    static TPaperType* Choose(TPaperSelectDlg& dialog, const char* name)
    {
        EXPECT_TRUE(ChooseListedPaper(dialog, QString::fromUtf8(name))) << name;
        return dialog.Control().CurrentPaper();
    }
};

// Gives one character for each control in the order passed, so "+--" means that only the first is
// enabled. A whole row of buttons can then be compared at once, and a failure shows which one
// differs.
std::string Enabled(std::initializer_list<QWidget*> controls)
{
    std::string text;
    for (QWidget* control : controls)
        text += control->isEnabled() ? '+' : '-';
    return text;
}

// Uses isHidden() because the dialog is not shown in these tests: isVisible() would be false for
// every label, while isHidden() tells which ones were hidden on purpose.
int ShownInfoRows(const TPaperSelectDlg& dialog)
{
    int shown = 0;
    for (QLabel* label : dialog.Controls().InfoCaptions)
        shown += label->isHidden() ? 0 : 1;
    return shown;
}

// ---- what each paper enables ------------------------------------------------------------

struct StateCase {
    // One row of the table: the paper to choose and the state the dialog must then be in.
    const char* paper;
    const char* enabled; // rotation x2, OK, system, edit, delete, rename, next
    int infoRows;
    TDesignMode mode;
};

// The last character is the button to the layout page. It is enabled for "grid12" with 12 labels
// and "sys" with 10, but not for a grid with one label, a free layout or a one-label paper. The
// built-in "sys" alone loses delete and rename.
const StateCase StateCases[] = {
    {"grid12", "++++++++", 5, TDesignMode::SameDesign},
    {"grid1", "+++++++-", 5, TDesignMode::SameDesign},
    {"free2", "+++++++-", 4, TDesignMode::PerLabel},
    {"one", "+++++++-", 3, TDesignMode::SameDesign},
    {"sys", "+++++--+", 5, TDesignMode::SameDesign},
};

TEST_F(PaperDlgControl, EachPaperEnablesWhatItAllows)
{
    // One dialog serves all rows, so each paper is also tested for leftovers of the one chosen
    // before it.
    auto dialog = SetUp();
    const TPaperDlgControls& c = dialog->Controls();
    for (const StateCase& s : StateCases) {
        SCOPED_TRACE(s.paper);
        Choose(*dialog, s.paper);
        EXPECT_EQ(Enabled({c.NoRotationButton, c.RotationButton, c.OkButton, c.SystemCheck, c.EditButton,
                           c.DeleteButton, c.RenameButton, c.NextButton}),
                  s.enabled);
        EXPECT_EQ(ShownInfoRows(*dialog), s.infoRows);
        EXPECT_EQ(dialog->LayoutState().DesignMode, s.mode);
        EXPECT_EQ(c.InfoValues[1]->text(), QString()) << "the display name, empty here";
    }
    EXPECT_FALSE(dialog->Control().IsModified()) << "showing papers changes nothing";
}

TEST_F(PaperDlgControl, TheDesignsPaperIsFoundOrKeptAsUnregistered)
{
    // The same paper with per-label designs keeps them; an unknown paper is offered as it is.
    const auto grid12 = SmallCatalogue()->GetGroup(0).GetPaper(0).Clone();
    // The layout asks for one design per label and a turned sheet. Neither is the default, so the
    // checks below show that both were taken over from the design.
    TSheetLayout perLabel;
    perLabel.PerLabelDesigns = 1;
    perLabel.Rotated = 1;
    auto dialog = SetUp(grid12.get(), perLabel, TPaperDialogPurpose::ChangePaper);
    EXPECT_EQ(dialog->Control().CurrentPaper()->Name, "grid12");
    EXPECT_EQ(dialog->Controls().Grid->currentRow(), 0);
    EXPECT_TRUE(dialog->Controls().RotationButton->isChecked());
    EXPECT_EQ(dialog->LayoutState().DesignMode, TDesignMode::PerLabel);
    // Needed before the next SetUp(): the assignment sets the new dialog up while the old one
    // still exists, and a catalogue still held open would be refused as in use.
    dialog->Control().Finish();

    // No paper of the small catalogue has three columns and three rows, so the dialog cannot find
    // this one.
    const auto odd = Grid("odd", 3, 3);
    dialog = SetUp(odd.get(), {}, TPaperDialogPurpose::ChangePaper);
    TPaperType* current = dialog->Control().CurrentPaper();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(dialog->Control().IsUnregistered(current));
    EXPECT_NE(current, odd.get()) << "a copy of the design's paper";
    EXPECT_EQ(dialog->Controls().Grid->currentRow(), -1) << "no row stands for it";
    // The unregistered paper can be used as it is, but it is in no group, so there is nothing to
    // delete or rename.
    EXPECT_EQ(Enabled({dialog->Controls().OkButton, dialog->Controls().DeleteButton, dialog->Controls().RenameButton}),
              "+--");
    Choose(*dialog, "grid1");
    EXPECT_FALSE(dialog->Control().IsUnregistered(dialog->Control().CurrentPaper()));
}

// ---- OK ---------------------------------------------------------------------------------

struct OkCase {
    // One row of the table: whether OK closes the dialog for this paper, and the layout state it
    // must leave behind.
    const char* paper; // nullptr: the unregistered paper
    bool closes;
    TDesignMode mode;
    TLabelOrder order;
    bool merge;
};

// OK moves on to the layout page only for "grid12". The unregistered paper closes the dialog
// although it has nine labels. The order given for "grid12" is not compared, because the test
// expects RowsFirst whenever the dialog stays open.
const OkCase OkCases[] = {
    {"one", true, TDesignMode::SameDesign, TLabelOrder::RowsFirst, true},
    {"free2", true, TDesignMode::PerLabel, TLabelOrder::RowsFirst, true},
    {"grid1", true, TDesignMode::SameDesign, TLabelOrder::RowsFirst, true},
    {"grid12", false, TDesignMode::PerLabel, TLabelOrder::ColumnsFromRight, false},
    {nullptr, true, TDesignMode::SameDesign, TLabelOrder::RowsFirst, false},
};

TEST_F(PaperDlgControl, OkClosesOrMovesToTheLayoutPage)
{
    const auto odd = Grid("odd", 3, 3);
    for (const OkCase& c : OkCases) {
        SCOPED_TRACE(c.paper ? c.paper : "unregistered");
        // The dialog belongs to one round of the loop and is gone before the next round opens the
        // catalogue again.
        auto dialog = c.paper ? SetUp() : SetUp(odd.get(), {}, TPaperDialogPurpose::ChangePaper);
        if (c.paper)
            Choose(*dialog, c.paper);
        // Without this the OK button would be on a hidden page and Click() would do nothing.
        dialog->ShowPage(TPaperSelectDlg::ListPage);
        TPaperLayoutState& state = dialog->LayoutState();
        // Starts from an order that no case should end with, so a pass shows that OK has set it.
        // The result is set to Rejected for the same reason.
        state.LabelOrder = TLabelOrder::ColumnsFromRight;
        state.UsePutinNumbering = false;
        dialog->setResult(QDialog::Rejected);
        Click(dialog->Controls().OkButton);
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.closes);
        EXPECT_EQ(dialog->CurrentPage(), c.closes ? TPaperSelectDlg::ListPage : TPaperSelectDlg::LayoutPage);
        EXPECT_EQ(state.DesignMode, c.mode);
        EXPECT_EQ(state.LabelOrder, c.closes ? c.order : TLabelOrder::RowsFirst)
            << "the layout page starts with one design per label, row by row";
        EXPECT_EQ(state.UsePutinNumbering, c.merge);
    }
}

// ---- the layout page ----------------------------------------------------------------------

TEST_F(PaperDlgControl, LayoutPageDesignAndOrderButtons)
{
    using D = TPaperSelectDlg;
    auto dialog = SetUp();
    Choose(*dialog, "grid12");
    dialog->ShowPage(D::LayoutPage);
    TPaperLayoutState& state = dialog->LayoutState();
    // Reads the three order buttons afresh at each call, so one lambda serves the checks before
    // and after every click.
    const auto orders = [&] {
        return Enabled({dialog->OrderButton(TLabelOrder::RowsFirst), dialog->OrderButton(TLabelOrder::ColumnsFromLeft),
                        dialog->OrderButton(TLabelOrder::ColumnsFromRight)});
    };
    EXPECT_TRUE(dialog->DesignButton(D::OneByOne)->isChecked());
    EXPECT_EQ(state.DesignMode, TDesignMode::PerLabel);
    EXPECT_EQ(orders(), "---") << "the order matters only to merging";

    // The order button can be clicked only after this one, because merging is what enables it.
    Click(dialog->DesignButton(D::UsePutin));
    Click(dialog->OrderButton(TLabelOrder::ColumnsFromRight));
    EXPECT_EQ(state.LabelOrder, TLabelOrder::ColumnsFromRight);
    EXPECT_TRUE(state.UsePutinNumbering);
    EXPECT_EQ(state.DesignMode, TDesignMode::SameDesign);
    EXPECT_EQ(orders(), "+++");
    EXPECT_FALSE(dialog->DesignButton(D::OneByOne)->isChecked());
    EXPECT_TRUE(dialog->OrderButton(TLabelOrder::ColumnsFromRight)->isChecked());
    EXPECT_FALSE(dialog->OrderButton(TLabelOrder::RowsFirst)->isChecked());
    // The picture follows the chosen order: the one for row by row gives way to another.
    EXPECT_TRUE(dialog->OrderPicture(0)->isHidden());
    EXPECT_FALSE(dialog->OrderPicture(1)->isHidden());

    Click(dialog->DesignButton(D::UsePutin));
    EXPECT_TRUE(dialog->DesignButton(D::UsePutin)->isChecked()) << "a click never unchecks the chosen one";

    // The order was ColumnsFromRight up to here, so the checks below show a real reset and not a
    // value that was there from the start.
    Click(dialog->DesignButton(D::SameDesign));
    EXPECT_EQ(state.LabelOrder, TLabelOrder::RowsFirst) << "without merging the order goes back";
    EXPECT_FALSE(state.UsePutinNumbering);
    EXPECT_EQ(state.DesignMode, TDesignMode::SameDesign);
    EXPECT_TRUE(dialog->OrderButton(TLabelOrder::RowsFirst)->isChecked());
    EXPECT_EQ(orders(), "---");
}

// ---- the finder ---------------------------------------------------------------------------

TEST_F(PaperDlgControl, ProductNumberSearch)
{
    auto dialog = SetUp();
    const TPaperFinder::TControls& f = dialog->FinderControls();
    // A full-width blank and an ordinary one. Both must be ignored before the button decides
    // whether there is anything to search for.
    f.SearchEdit->setText(QStringLiteral("　 "));
    EXPECT_FALSE(f.FindButton->isEnabled()) << "blanks are no search";
    // Full-width small letters, a full-width hyphen and a full-width digit find "ML-1001". Width
    // and case do not matter and a part of the number is enough, while "ML-2002" does not match.
    f.SearchEdit->setText(QStringLiteral("ｍｌ－１"));
    ASSERT_TRUE(f.FindButton->isEnabled());
    Click(f.FindButton);
    EXPECT_EQ(dialog->CurrentPage(), TPaperSelectDlg::ListPage);
    ASSERT_EQ(dialog->Control().View().Count(), 1);
    EXPECT_EQ(dialog->Control().CurrentPaper()->Name, "grid12");
    EXPECT_TRUE(Messages().empty());

    // The search has moved to the list page. The finder must be shown again, or the click on its
    // button would be skipped.
    dialog->ShowPage(TPaperSelectDlg::FinderPage);
    f.SearchEdit->setText(QStringLiteral("XYZ"));
    Click(f.FindButton);
    EXPECT_EQ(Messages(), std::vector<std::string>{"この品番の用紙は見つかりませんでした。"});
    EXPECT_EQ(dialog->CurrentPage(), TPaperSelectDlg::FinderPage);
    // A search without a result empties the list instead of keeping the earlier one, so there is
    // no paper left for OK to take.
    EXPECT_EQ(dialog->Control().CurrentPaper(), nullptr);
    EXPECT_TRUE(dialog->Controls().Grid->isHidden());
    EXPECT_FALSE(dialog->Controls().OkButton->isEnabled());

    Click(f.ShowAllButton);
    // All six papers, four of "G1" and one each of "G2" and "G3". The empty result of the last
    // search no longer counts.
    EXPECT_EQ(dialog->Control().View().Count(), 6);
    EXPECT_FALSE(dialog->Controls().Grid->isHidden());
}

TEST_F(PaperDlgControl, TheShippedPapersAreFoundByAnyPartOfTheirListedName)
{
    // Replaces the small catalogue that the fixture has written, and does so before SetUp() opens
    // the file.
    CopyShippedCatalogue();
    auto dialog = SetUp();
    const TPaperFinder::TControls& f = dialog->FinderControls();
    // The text may stand anywhere in the name and may match several papers, which then come in
    // catalogue order: "24" finds the plain and the round-cornered sheet. Full-width letters,
    // digits and blanks work as ordinary ones do.
    const struct {
        const char* Typed;
        std::vector<std::string> Found;
    } cases[] = {
        {"A4 24面", {"A4 24面", "A4 24面（角丸）"}},
        {"24", {"A4 24面", "A4 24面（角丸）"}},
        {"ａ４　６５", {"A4 65面"}},
        {"往復", {"往復はがき"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // Each search ends on the list page, so every round has to go back to the finder first.
        dialog->ShowPage(TPaperSelectDlg::FinderPage);
        f.SearchEdit->setText(QString::fromUtf8(c.Typed));
        Click(f.FindButton);
        std::vector<std::string> found;
        for (int i = 0; i < dialog->Control().View().Count(); ++i)
            found.push_back(SjisToUtf8(dialog->Control().View().Get(i)->Name));
        EXPECT_EQ(found, c.Found);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(PaperDlgControl, CategoryButtonsFollowTheTable)
{
    // A picture for the first sub-category only; the others show their names.
    QImage picture(64, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The picture has to be in the folder before the dialog is set up.
    ASSERT_TRUE(picture.save(QDir(Folder()).filePath(QStringLiteral("0101.png"))));
    auto dialog = SetUp();
    const TPaperFinder::TControls& f = dialog->FinderControls();
    std::string shown;
    for (QToolButton* button : f.SubCategoryButtons)
        shown += button->isHidden() ? '-' : '+';
    // Each category has seven buttons. The two sub-categories of the first are buttons 0 and 1,
    // and the only one of the second is button 7.
    EXPECT_EQ(shown, "++-----+---------------------------");
    EXPECT_EQ(f.SubCategoryButtons[1]->toolTip(), QStringLiteral("B5"));
    EXPECT_EQ(f.SubCategoryButtons[1]->toolButtonStyle(), Qt::ToolButtonTextOnly);
    // The button with a picture shows it alone, and its neighbour without one falls back to the
    // name.
    EXPECT_EQ(f.SubCategoryButtons[0]->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(f.CategoryPictures[1]->toolTip(), QStringLiteral("カード"));
    EXPECT_EQ(f.CategoryPictures[1]->text(), QStringLiteral("カード")) << "no picture file";

    Click(f.SubCategoryButtons[0]);
    EXPECT_EQ(dialog->CurrentPage(), TPaperSelectDlg::ListPage);
    ASSERT_EQ(dialog->Control().View().Count(), 1);
    EXPECT_EQ(dialog->Control().CurrentPaper()->Name, "grid12");
    dialog->ShowPage(TPaperSelectDlg::FinderPage);
    // This sub-category is in the table, so its button shows, but no paper carries it. The result
    // is the same message as for a search without a match.
    Click(f.SubCategoryButtons[7]);
    EXPECT_EQ(dialog->CurrentPage(), TPaperSelectDlg::FinderPage) << "no paper filed there";
    EXPECT_EQ(Messages(), std::vector<std::string>{"この品番の用紙は見つかりませんでした。"});
}

// ---- maintenance --------------------------------------------------------------------------

TEST_F(PaperDlgControl, DeleteAsksAndTakesAnEmptiedGroupAlong)
{
    auto dialog = SetUp();
    TPaperDlgControl& control = dialog->Control();
    Choose(*dialog, "own");
    // The answers are used up in order: the first delete is refused, the second confirmed.
    Boxes().Answers = {TMsgResult::No, TMsgResult::Yes};
    control.DeleteCommand();
    EXPECT_EQ(control.Catalogue().GetCount(), 3) << "No keeps it";
    EXPECT_FALSE(control.IsModified());
    control.DeleteCommand();
    EXPECT_EQ(control.Catalogue().GetCount(), 2) << "the group of its last paper goes too";
    EXPECT_EQ(control.Catalogue().FindGroup("G3"), nullptr);
    // Five of the six papers are left in the list, which follows the catalogue at once.
    EXPECT_EQ(control.View().Count(), 5);
    EXPECT_TRUE(control.IsModified());
    EXPECT_EQ(Messages(), std::vector<std::string>(2, "用紙データ「own」を削除します\rよろしいですか？"));

    // Forgets the two questions, so the next check sees only what deleting "sys" reports.
    Boxes().Shown.clear();
    Choose(*dialog, "sys");
    // The delete button is disabled for a built-in paper. Calling the command directly shows that
    // it refuses by itself, without asking first.
    control.DeleteCommand();
    EXPECT_EQ(Messages(), std::vector<std::string>{"システムデータは削除できません"});
    EXPECT_NE(control.Catalogue().FindGroup("G2"), nullptr);
}

TEST_F(PaperDlgControl, SystemFlagInfoTextAndCategoryTableAreEdited)
{
    auto dialog = SetUp();
    TPaperDlgControl& control = dialog->Control();
    const TPaperDlgControls& c = dialog->Controls();
    TPaperType* sys = Choose(*dialog, "sys");
    // The flag goes from set to clear, and the delete button, disabled for a built-in paper,
    // becomes usable at once.
    c.SystemCheck->click();
    EXPECT_FALSE(sys->System);
    EXPECT_TRUE(c.DeleteButton->isEnabled());
    EXPECT_TRUE(control.IsModified());

    c.InfoTextEdit->setPlainText(QStringLiteral("一行目\n二行目"));
    // The edit separates lines with "\n", while the catalogue stores "\r".
    EXPECT_EQ(sys->InfoText, Sjis("一行目\r二行目"));
    // Choosing another paper refills the edit. That must not count as typing, or the text of one
    // paper would end up in the other.
    Choose(*dialog, "grid1");
    EXPECT_EQ(c.InfoTextEdit->toPlainText(), QString()) << "each paper shows its own";
    EXPECT_EQ(control.CurrentPaper()->InfoText, "");

    // Replaces the whole table by one entry. The finder rebuilds its buttons while the text
    // changes: button 0 now stands for the new sub-category, and button 1 has nothing to show.
    c.CategoryEdit->setPlainText(QStringLiteral("カード\t名刺"));
    EXPECT_EQ(control.Catalogue().CategoryTable, Sjis("カード\t名刺"));
    EXPECT_FALSE(dialog->FinderControls().SubCategoryButtons[0]->isHidden());
    EXPECT_EQ(dialog->FinderControls().SubCategoryButtons[0]->toolTip(), QStringLiteral("名刺"));
    EXPECT_TRUE(dialog->FinderControls().SubCategoryButtons[1]->isHidden());
}

TEST_F(PaperDlgControl, NewPaperOpensTheEditorOfTheChosenKind)
{
    auto dialog = SetUp();
    TPaperDlgControl& control = dialog->Control();
    // Seven steps serve three NewCommand() calls: three for the paper that is registered and two
    // for each of the cancelled ones. A cancelled editor must not ask for a name, or the steps
    // would no longer match the dialogs.
    TDialogScript script;
    script.Then<TPaperKindDlg>([](TPaperKindDlg& kind) { Click(kind.KindButton(0)); });
    script.Then<TFixedPaperDlg>([](TFixedPaperDlg& editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("新規用紙作成"));
        // Three columns of 60 mm need 180 mm and four rows need 240 mm, which fits on A4, so OK
        // can be clicked. The result is 12 labels.
        TypeCount(editor.ColumnsEdit(), 3);
        TypeCount(editor.RowsEdit(), 4);
        TypeLength(editor.LengthEditor(TFixedPaperDlg::LabelWidth), QStringLiteral("60"));
        TypeLength(editor.LengthEditor(TFixedPaperDlg::LabelHeight), QStringLiteral("60"));
        Click(editor.OkButton());
    });
    script.Then<TAddPaperDlg>([](TAddPaperDlg& add) {
        add.NameEdit()->setText("new");
        // The group exists already, so the paper joins it instead of starting another "G1".
        add.GroupCombo()->setEditText("G1");
        Click(add.OkButton());
    });
    script.Then<TPaperKindDlg>([](TPaperKindDlg& kind) { Click(kind.KindButton(1)); });
    script.Then<TFreePaperDlg>([](TFreePaperDlg& editor) {
        EXPECT_EQ(editor.SizeList()->currentText(), QStringLiteral("A4"));
        Click(editor.CancelButton());
    });
    script.Then<TPaperKindDlg>([](TPaperKindDlg& kind) { Click(kind.KindButton(2)); });
    script.Then<TOnePaperDlg>([](TOnePaperDlg& editor) {
        EXPECT_FALSE(editor.RevertButton()->isVisibleTo(&editor)) << "nothing to go back to";
        Click(editor.CancelButton());
    });
    control.NewCommand();
    const TPaperGroup* g1 = control.Catalogue().FindGroup("G1");
    // "G1" had four papers, so the new one is the fifth, at index 4.
    ASSERT_EQ(g1->GetCount(), 5);
    const auto& added = dynamic_cast<const TFixedPaperType&>(g1->GetPaper(4));
    EXPECT_EQ(added.Name, "new");
    EXPECT_EQ(added.GetLabelCount(), 12);
    EXPECT_EQ(added.LabelSize, TCoordPoint(6000, 6000));
    // "G1" is the first group, so the index in the group is also the row in the list. The papers
    // of the other groups come after it.
    EXPECT_EQ(control.View().IndexOf(&added), 4) << "listed at once";
    EXPECT_TRUE(control.IsModified());
    // The new paper is listed but not chosen, so the next lines have to choose it before its
    // details can be checked.
    EXPECT_EQ(control.CurrentPaper(), control.View().Get(0)) << "the first row is chosen after the rebuild";
    EXPECT_EQ(Choose(*dialog, "new"), &added);
    EXPECT_EQ(dialog->Controls().InfoValues[0]->text(), QStringLiteral("ラベル用紙"));
    EXPECT_EQ(dialog->Controls().InfoValues[1]->text(), QStringLiteral("new"));

    control.NewCommand(); // free layout, cancelled
    control.NewCommand(); // one label, cancelled
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(g1->GetCount(), 5);
}

TEST_F(PaperDlgControl, EditingABuiltInPaperRegistersANewOne)
{
    auto dialog = SetUp();
    TPaperDlgControl& control = dialog->Control();
    TPaperType* sys = Choose(*dialog, "sys");
    // The first edit needs two dialogs, the editor and the one that registers the copy. The second
    // edit, of the user's own paper, needs only the editor.
    TDialogScript script;
    script.Then<TFixedPaperDlg>([](TFixedPaperDlg& editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("用紙修正 - G2/sys"));
        TypeCount(editor.RowsEdit(), 6);
        Click(editor.OkButton());
    });
    script.Then<TAddPaperDlg>([](TAddPaperDlg& add) {
        // Looks at the first label found in the dialog, which has to explain why a new paper is
        // being registered.
        EXPECT_NE(add.findChild<QLabel*>()->text().indexOf(QStringLiteral("システムデータの修正登録はできません\n")), -1);
        EXPECT_EQ(add.NameEdit()->text(), QString()) << "the copy has no name yet";
        add.NameEdit()->setText("sys 9");
        add.GroupCombo()->setEditText("G2");
        Click(add.OkButton());
    });
    script.Then<TFixedPaperDlg>([](TFixedPaperDlg& editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("用紙修正 - G3/own"));
        TypeCount(editor.RowsEdit(), 3);
        Click(editor.OkButton());
    });
    control.EditCommand();
    // The pointer taken before the edit still leads to the paper in the catalogue, which keeps its
    // five rows. The six rows went to the copy.
    EXPECT_EQ(dynamic_cast<TFixedPaperType&>(*sys).Rows, 5) << "the built-in paper stays";
    const TPaperGroup* g2 = control.Catalogue().FindGroup("G2");
    ASSERT_EQ(g2->GetCount(), 2);
    EXPECT_EQ(dynamic_cast<const TFixedPaperType&>(g2->GetPaper(1)).Rows, 6);
    // The copy must not inherit the built-in flag, or the user could neither delete nor rename it.
    EXPECT_FALSE(g2->GetPaper(1).System);

    TPaperType* own = Choose(*dialog, "own");
    control.EditCommand();
    EXPECT_EQ(dynamic_cast<TFixedPaperType&>(*own).Rows, 3) << "the user's paper takes the changes";
    // The user's paper is still the current one after the edit, and the pointer taken before it
    // stays valid.
    EXPECT_EQ(control.CurrentPaper(), own);
}

TEST_F(PaperDlgControl, AnEditedUnregisteredPaperLeavesTheCatalogueUnchanged)
{
    const auto odd = Grid("odd", 3, 3);
    auto dialog = SetUp(odd.get(), {}, TPaperDialogPurpose::ChangePaper);
    TDialogScript script;
    script.Then<TFixedPaperDlg>([](TFixedPaperDlg& editor) {
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("用紙修正 - 未登録用紙"));
        EXPECT_FALSE(editor.OkButton()->isEnabled()) << "three columns of 86.4 mm are wider than A4";
        // Two columns of 86.4 mm need 172.8 mm and fit on the sheet, which enables OK again.
        // Without this the click below would do nothing and the dialog would not accept the
        // change.
        TypeCount(editor.ColumnsEdit(), 2);
        TypeCount(editor.RowsEdit(), 4);
        Click(editor.OkButton());
    });
    script.Then<TFixedPaperDlg>([](TFixedPaperDlg& editor) {
        // Seven rows are typed but cancelled, so the check at the end must still find the four of
        // the first edit.
        TypeCount(editor.RowsEdit(), 7);
        Click(editor.CancelButton());
    });
    dialog->Control().EditCommand();
    EXPECT_EQ(dynamic_cast<TFixedPaperType&>(*dialog->Control().CurrentPaper()).Rows, 4);
    EXPECT_EQ(dynamic_cast<TFixedPaperType&>(*dialog->Control().CurrentPaper()).Columns, 2);
    // The edited paper is outside the catalogue, so there is nothing to save although the paper
    // itself has changed.
    EXPECT_FALSE(dialog->Control().IsModified());
    dialog->Control().EditCommand();
    EXPECT_EQ(dynamic_cast<TFixedPaperType&>(*dialog->Control().CurrentPaper()).Rows, 4) << "cancel";
}

// ---- the maintenance code -----------------------------------------------------------------

struct CodeCase {
    // One row of the table: the code in the settings, what is typed, whether Alt is held, and
    // whether maintenance opens.
    const char* why;
    const char* configured; // nullptr: the default
    const char* typed;
    bool alt;
    bool opens;
};

// "XVRKPP" ends with the right code and still fails: a wrong letter at the start is not skipped. A
// configured code replaces the default and does not add to it.
const CodeCase CodeCases[] = {
    {"the default code", nullptr, "VRKPP", true, true},
    {"typed in lower case", nullptr, "vrkpp", true, true},
    {"a wrong last letter", nullptr, "VRKPQ", true, false},
    {"one letter short", nullptr, "VRKP", true, false},
    {"a wrong first letter spoils the code", nullptr, "XVRKPP", true, false},
    {"without Alt", nullptr, "VRKPP", false, false},
    {"a configured code", "ABCDE", "ABCDE", true, true},
    {"the default no longer opens", "ABCDE", "VRKPP", true, false},
};

TEST_F(PaperDlgControl, TheMaintenanceCodeTypedWithAltOpensMaintenance)
{
    for (const CodeCase& c : CodeCases) {
        SCOPED_TRACE(c.why);
        // The code is put into the settings before the dialog is made, and in every round, so that
        // no case inherits the code of the one before.
        PaperSettings().MaintenanceCode = c.configured ? AnsiString(c.configured) : TEnvPaperExt::DefaultMaintenanceCode();
        auto dialog = SetUp();
        // The dialog is really shown here, because the grid needs the focus and isVisible() below
        // is true only in a window on screen.
        ShowActive(*dialog);
        dialog->ShowPage(TPaperSelectDlg::ListPage);
        // The letters are typed while the grid has the focus, as after choosing a paper. They must
        // reach the dialog from there.
        dialog->Controls().Grid->setFocus();
        if (c.alt)
            TypeWithAlt(dialog->Controls().Grid, QString::fromUtf8(c.typed));
        else
            TypeText(dialog->Controls().Grid, QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog->InMaintenanceMode(), c.opens);
        EXPECT_EQ(dialog->Controls().RenameButton->isVisible(), c.opens);
        dialog->hide();
    }
}

// ---- the catalogue file -------------------------------------------------------------------

TEST_F(PaperDlgControl, MoreThan65535PapersAreRefusedAndTheFileIsKept)
{
    const QByteArray before = CatalogueBytes();
    auto dialog = SetUp();
    TPaperDlgControl& control = dialog->Control();
    TPaperGroup& many = control.Catalogue().FindOrAddGroup("many");
    // With the six papers of the small catalogue this makes 65530 + 6 = 65536, one more than the
    // limit of 65535.
    for (int i = 0; i < 65536 - 6; ++i)
        many.Add(Grid("p", 1, 1));
    // The papers above were put straight into the catalogue, past the commands of the control.
    // Changing a text through the dialog makes sure that there is something to save.
    dialog->Controls().InfoTextEdit->setPlainText("changed");
    ASSERT_TRUE(control.IsModified());
    // Tries to save and is refused. The old file must stay as it was, and no backup may appear,
    // since nothing has been replaced.
    control.Finish();
    EXPECT_EQ(Messages(), std::vector<std::string>{"用紙設定ファイルセーブ失敗\r用紙が65535件を超えているため保存できません"});
    EXPECT_EQ(CatalogueBytes(), before);
    EXPECT_FALSE(QFile::exists(BackupPath()));
}

} // namespace
