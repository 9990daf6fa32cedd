/*
 * Drives the dialogs that add, rename, reorder and import papers, the choice of a new paper's kind
 * and the notice shown while saving. Where a test calls the function that opens a dialog, it first
 * queues a handler in a TDialogScript; the handler types and clicks inside the open dialog, and
 * the test then checks the returned answer and the paper, name or group passed in. Tests of button
 * states build the dialog directly and never run it. The catalogue comes from TwoGroups, whose
 * names and order the expected values rely on. Literals are UTF-8, while the model holds
 * Shift-JIS, so texts are converted on the way in and out.
 */
#include "PaperDialogTestSupport.h"

#include "paper/PaperTestSupport.h"
#include "paper/ui/AddPaperDlg.h"
#include "paper/ui/ImportGroupsDlg.h"
#include "paper/ui/OrderPaperDlg.h"
#include "paper/ui/PaperKindDlg.h"
#include "paper/ui/PaperSaveNotice.h"
#include "paper/ui/RenamePaperDlg.h"
#include "platform/ModelPath.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

// Makes a paper that differs from the others made here only by its name. The grid is the same for
// all of them, since these tests look at names, groups and order and not at the layout.
std::unique_ptr<TFixedPaperType> Named(const char* name)
{
    auto paper = MakeGrid(2, 5, TCoordPoint(8640, 5080), TCoordPoint(), TCoordPoint(1860, 2150));
    paper->Name = Sjis(name);
    return paper;
}

// Groups "A4" (papers "c", "a", "B") and "はがき" (paper "a").
std::unique_ptr<TPaperList> TwoGroups()
{
    auto list = std::make_unique<TPaperList>();
    // The first call creates "A4" and the next two find it, so it becomes group 0 and "はがき" group
    // 1. The order c, a, B is deliberately unsorted and mixes cases, which the ordering tests
    // need. "a" is in both groups but "c" in one, which the adding tests need.
    for (const char* name : {"c", "a", "B"})
        list->FindOrAddGroup("A4").Add(Named(name));
    list->FindOrAddGroup(Sjis("はがき")).Add(Named("a"));
    return list;
}

// Reads the rows from top to bottom as the list shows them, which can differ from the group's own
// order until OK is clicked.
QStringList RowTexts(const QListWidget* rows)
{
    QStringList texts;
    for (int i = 0; i < rows->count(); ++i)
        texts << rows->item(i)->text();
    return texts;
}

using PaperManagementDialogs = PaperDialogTest;

// ---- adding a paper ---------------------------------------------------------------------

struct AddCase {
    const char* why;
    const char* name;
    const char* group;
    bool accepted;
    // The one message expected when the paper is refused. An accepted row has nullptr here, and a
    // refused row must not, because a std::string is built from it.
    const char* error;
};

// A name has to be unique within its group, not in the catalogue: "a" is refused in "A4", which
// has one, while "c" is accepted in "はがき", although "A4" has a "c".
const AddCase AddCases[] = {
    {"a new group is created on the way", "a", "新しいグループ", true, nullptr},
    {"a new name in an existing group", "d", "A4", true, nullptr},
    {"the name is taken in that group", "a", "A4", false, "aという用紙は既にあります\r別の用紙名を指定してください"},
    {"a name taken only in another group", "c", "はがき", true, nullptr},
};

TEST_F(PaperManagementDialogs, AddNamesThePaperUnlessTheNameIsTakenInItsGroup)
{
    for (const AddCase& c : AddCases) {
        SCOPED_TRACE(c.why);
        // Shown keeps its boxes from row to row. Without this, the refusal in the third row would
        // still be listed when the fourth expects no message.
        Boxes().Shown.clear();
        auto catalogue = TwoGroups();
        auto paper = Named("");
        TDialogScript script;
        script.Then<TAddPaperDlg>([&](TAddPaperDlg& dialog) {
            dialog.NameEdit()->setText(QString::fromUtf8(c.name));
            dialog.GroupCombo()->setEditText(QString::fromUtf8(c.group));
            Click(dialog.OkButton());
            EXPECT_EQ(dialog.isVisible(), !c.accepted) << "a refused name keeps the dialog open";
            // After a refusal the dialog is still open, so the handler has to close it itself; the
            // call below then returns false, as it does for a cancel.
            if (dialog.isVisible())
                dialog.reject();
        });
        EXPECT_EQ(AddPaperDialog(std::nullopt, *catalogue, *paper), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(SjisToUtf8(paper->Name), c.name);
            EXPECT_EQ(SjisToUtf8(paper->Group), c.group);
            EXPECT_TRUE(Messages().empty());
        } else {
            EXPECT_EQ(SjisToUtf8(paper->Name), "") << "a refused name is not taken";
            EXPECT_EQ(Messages(), std::vector<std::string>{c.error});
        }
    }
}

TEST_F(PaperManagementDialogs, AddNeedsBothTextsAndShowsThePrompt)
{
    auto catalogue = TwoGroups();
    // The dialog starts from the name and group the paper already has, so both are filled in here
    // to be found in the fields and to be compared again after the cancel.
    auto paper = Named("kept");
    paper->Group = "A4";
    TDialogScript script;
    script.Then<TAddPaperDlg>([](TAddPaperDlg& dialog) {
        EXPECT_EQ(dialog.GroupCombo()->count(), 2) << "the catalogue's groups are offered";
        EXPECT_EQ(dialog.NameEdit()->text(), "kept");
        EXPECT_EQ(dialog.GroupCombo()->currentText(), "A4");
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        // The prompt is passed with "\r" as its line break and has to reach the label as "\n".
        // findChild returns the first label it finds, so the prompt must come before any other
        // label of the dialog.
        EXPECT_NE(dialog.findChild<QLabel*>()->text().indexOf(QStringLiteral("用紙名を\n")), -1);
        // One text is emptied at a time: first the name while the group is still "A4", then the
        // group while the name is "x". Either one missing is enough to disable OK.
        dialog.NameEdit()->clear();
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        dialog.NameEdit()->setText("x");
        dialog.GroupCombo()->setEditText({});
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        dialog.reject();
    });
    EXPECT_FALSE(AddPaperDialog(Sjis("用紙名を\r指定"), *catalogue, *paper));
    EXPECT_EQ(paper->Name, "kept");
    EXPECT_EQ(paper->Group, "A4");
}

// What input methods type in a paper or group name is kept in the forms the catalogue holds;
// a character without one becomes its near form or "?" and the note names it.
TEST_F(PaperManagementDialogs, AddTakesTheNearFormsOfTypedNamesAndNamesWhatChanged)
{
    // The typed texts are UTF-16 with escapes, so that look-alike signs stay distinct in the
    // source. In the first row U+301C is stored as "～" and U+2212 as "－", which counts as the same
    // sign and gives no note. In the second the Hangul syllable becomes "?" and "é" becomes "e",
    // so the note counts 2 characters and lists each under its field.
    struct Row {
        const char16_t* name;
        const char16_t* group;
        const char* storedName;
        const char* storedGroup;
        const char16_t* note; // empty: none
    } rows[] = {
        {u"案内\u301C2024", u"売上\u22122", "案内～2024", "売上－2", u""},
        {u"\uAE40 ラベル", u"caf\u00E9", "? ラベル", "cafe",
         u"入力された文字のうち 2 文字は使用できないため、近い文字か「?」に置き換えました。\r「用紙名」：김\r「用紙グループ」：é"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.storedName);
        Boxes().Shown.clear();
        auto catalogue = TwoGroups();
        auto paper = Named("");
        TDialogScript script;
        script.Then<TAddPaperDlg>([&](TAddPaperDlg& dialog) {
            dialog.NameEdit()->setText(QString::fromUtf16(row.name));
            dialog.GroupCombo()->setEditText(QString::fromUtf16(row.group));
            Click(dialog.OkButton());
        });
        ASSERT_TRUE(AddPaperDialog(std::nullopt, *catalogue, *paper));
        EXPECT_EQ(SjisToUtf8(paper->Name), row.storedName);
        EXPECT_EQ(SjisToUtf8(paper->Group), row.storedGroup);
        // The boxes are compared as QString because the expected note quotes characters that
        // Shift-JIS cannot hold. Comparing the whole list also proves that there is exactly one
        // note, or none.
        std::vector<QString> shown;
        for (const auto& box : Boxes().Shown)
            shown.push_back(ModelPathToDisplay(box.Text));
        const QString note = QString::fromUtf16(row.note);
        EXPECT_EQ(shown, note.isEmpty() ? std::vector<QString>() : std::vector<QString>{note});
    }
}

// ---- renaming ---------------------------------------------------------------------------

struct RenameCase {
    const char* why;
    const char* typed;
    bool okEnabled;
    bool commentShown;
};

// "b" is free although the group has "B", so the check for used names respects case, unlike
// sorting. The rows run in order on one dialog, and each text differs from the one before;
// QLineEdit sends no textChanged for an equal text, so "c" could not come first, as the field
// opens with it.
const RenameCase RenameCases[] = {
    {"an empty name is no name", "", false, true},
    {"a name of another paper of the group", "B", false, true},
    {"its own name is used too", "c", false, true},
    {"names compare exactly", "b", true, false},
    {"a new name", "新しい名前", true, false},
};

TEST_F(PaperManagementDialogs, RenameOffersOkOnlyForAnUnusedName)
{
    auto catalogue = TwoGroups();
    TRenamePaperDlg dialog(Sjis("c"), catalogue->GetGroup(0));
    EXPECT_EQ(dialog.NameEdit()->text(), "c");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    // The dialog opens with OK disabled but without the comment, although "c" is a used name; the
    // comment appears once a text is typed. isHidden() is asked because the dialog is never shown,
    // so isVisible() would be false either way.
    EXPECT_TRUE(dialog.UsedComment()->isHidden());
    for (const RenameCase& c : RenameCases) {
        SCOPED_TRACE(c.why);
        dialog.NameEdit()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.OkButton()->isEnabled(), c.okEnabled);
        EXPECT_EQ(!dialog.UsedComment()->isHidden(), c.commentShown);
    }
}

TEST_F(PaperManagementDialogs, RenameAnswersTheTypedName)
{
    auto catalogue = TwoGroups();
    AnsiString name = "c";
    TDialogScript script;
    // Handlers are used up in the order they were queued, one for each dialog opened: the first
    // serves the accepted rename, the second the cancelled one.
    script.Then<TRenamePaperDlg>([](TRenamePaperDlg& dialog) {
        dialog.NameEdit()->setText(QStringLiteral("Ａ４ ラベル"));
        Click(dialog.OkButton());
    });
    script.Then<TRenamePaperDlg>([](TRenamePaperDlg& dialog) {
        // A different text is typed before the cancel, so that the unchanged name proves the text
        // was dropped.
        dialog.NameEdit()->setText(QStringLiteral("other"));
        dialog.reject();
    });
    EXPECT_TRUE(RenamePaperDialog(name, catalogue->GetGroup(0)));
    EXPECT_EQ(name, Sjis("Ａ４ ラベル"));
    EXPECT_FALSE(RenamePaperDialog(name, catalogue->GetGroup(0)));
    EXPECT_EQ(name, Sjis("Ａ４ ラベル")) << "cancel keeps the name";
}

TEST_F(PaperManagementDialogs, RenameTakesTheWaveDashAndTheMinusSign)
{
    auto catalogue = TwoGroups();
    AnsiString name = "c";
    TDialogScript script;
    script.Then<TRenamePaperDlg>([](TRenamePaperDlg& dialog) {
        dialog.NameEdit()->setText(QStringLiteral("案内\u301C2024 売上\u22122"));
        EXPECT_TRUE(dialog.OkButton()->isEnabled());
        Click(dialog.OkButton());
    });
    EXPECT_TRUE(RenamePaperDialog(name, catalogue->GetGroup(0)));
    EXPECT_EQ(SjisToUtf8(name), "案内～2024 売上－2");
    EXPECT_TRUE(Messages().empty()) << "equal forms change nothing worth a note";
}

// ---- ordering ---------------------------------------------------------------------------

TEST_F(PaperManagementDialogs, SortThenRestoreGivesBackTheOrderAndDisablesOk)
{
    auto catalogue = TwoGroups();
    TOrderPaperDlg dialog(catalogue->GetGroup(0));
    EXPECT_EQ(RowTexts(dialog.Rows()), QStringList({"c", "a", "B"}));
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_FALSE(dialog.RestoreButton()->isEnabled());

    Click(dialog.SortButton());
    // Comparing character codes would put "B" before "a" and give B, a, c.
    EXPECT_EQ(RowTexts(dialog.Rows()), QStringList({"a", "B", "c"})) << "letters of both cases alike";
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    EXPECT_TRUE(dialog.RestoreButton()->isEnabled());

    // Restore returns to the order the dialog opened with. OK goes off again because there is
    // nothing left to apply.
    Click(dialog.RestoreButton());
    EXPECT_EQ(RowTexts(dialog.Rows()), QStringList({"c", "a", "B"}));
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_FALSE(dialog.RestoreButton()->isEnabled());
}

TEST_F(PaperManagementDialogs, AMovedRowReordersTheGroupOnOk)
{
    auto catalogue = TwoGroups();
    TPaperGroup& group = catalogue->GetGroup(0);
    // The address is taken before the dialog runs, so that the test can tell a moved paper from
    // one that was merely given another name.
    TPaperType* b = &group.GetPaper(2);
    TDialogScript script;
    script.Then<TOrderPaperDlg>([&](TOrderPaperDlg& dialog) {
        // The list has to be shown and laid out before its rows have rectangles to click.
        // visualItemRect answers in viewport coordinates, so the mouse events go to the viewport
        // and not to the list.
        ShowActive(dialog);
        QListWidget* rows = dialog.Rows();
        const QRect third = rows->visualItemRect(rows->item(2));
        MouseDown(rows->viewport(), third.center());
        EXPECT_EQ(dialog.StatusBar()->currentMessage(), QStringLiteral("移動中: B"));
        MouseUp(rows->viewport(), third.center());
        EXPECT_EQ(dialog.StatusBar()->currentMessage(), QString());
        // What a drop of the third row onto the first does to the rows.
        ASSERT_TRUE(rows->model()->moveRow({}, 2, {}, 0));
        // Row 2 goes in front of row 0 and the other two move down: c, a, B becomes B, c, a. The
        // group still has its old order at this point.
        EXPECT_EQ(RowTexts(rows), QStringList({"B", "c", "a"}));
        EXPECT_EQ(group.GetPaper(2).Name, "B") << "nothing changes before OK";
        Click(dialog.OkButton());
    });
    script.Then<TOrderPaperDlg>([](TOrderPaperDlg& dialog) { dialog.reject(); });
    EXPECT_TRUE(OrderPapersDialog(group));
    EXPECT_EQ(&group.GetPaper(0), b) << "the papers themselves move, not their names";
    EXPECT_EQ(group.GetPaper(1).Name, "c");
    EXPECT_EQ(group.GetPaper(2).Name, "a");
    EXPECT_FALSE(OrderPapersDialog(group));
}

// ---- the kind of a new paper ------------------------------------------------------------

TEST_F(PaperManagementDialogs, KindButtonsAnswerTheirKindAndCancelMinusOne)
{
    // The index of a button is also the answer it gives, 0 to 2. Cancel answers -1 because 0 is
    // already a kind.
    for (int kind = 0; kind < 3; ++kind) {
        TDialogScript script;
        script.Then<TPaperKindDlg>([kind](TPaperKindDlg& dialog) { Click(dialog.KindButton(kind)); });
        EXPECT_EQ(SelectPaperKindDialog(), kind);
    }
    TDialogScript script;
    script.Then<TPaperKindDlg>([](TPaperKindDlg& dialog) { Click(dialog.CancelButton()); });
    EXPECT_EQ(SelectPaperKindDialog(), -1);
}

// ---- importing groups -------------------------------------------------------------------

TEST_F(PaperManagementDialogs, ImportButtonsFollowTreeAndList)
{
    auto other = TwoGroups();
    TImportGroupsDlg dialog(*other);
    QTreeWidget* tree = dialog.Tree();
    QListWidget* chosen = dialog.Chosen();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3) << "a group's papers under it";

    // Add, remove, add all, remove all, import.
    struct Step {
        const char* why;
        std::function<void()> act;
        // For example "+-+--" means that Add and Add all are enabled and the other three are not.
        const char* enabled; // "+" or "-" per button in the order above
        int listed;
    };
    // The steps build on each other, so their order matters. Add needs a group in the tree that is
    // not listed yet, Remove a current entry in the list, Add all a group still unlisted, and
    // Remove all and Import a list that is not empty. After "all removed" Add is on again, because
    // the tree still has the first group as its current item.
    const Step steps[] = {
        {"nothing chosen yet", [] {}, "--+--", 0},
        {"a group in the tree", [&] { tree->setCurrentItem(tree->topLevelItem(1)); }, "+-+--", 0},
        {"the group added", [&] { Click(dialog.AddButton()); }, "--+++", 1},
        {"a paper is no group", [&] { tree->setCurrentItem(tree->topLevelItem(0)->child(0)); }, "--+++", 1},
        {"the other group", [&] { tree->setCurrentItem(tree->topLevelItem(0)); }, "+-+++", 1},
        {"both added", [&] { Click(dialog.AddButton()); }, "---++", 2},
        {"an entry of the list", [&] { chosen->setCurrentRow(0); }, "-+-++", 2},
        {"the entry removed", [&] { Click(dialog.RemoveButton()); }, "--+++", 1},
        {"all added", [&] { Click(dialog.AddAllButton()); }, "---++", 2},
        {"all removed", [&] { Click(dialog.RemoveAllButton()); }, "+-+--", 0},
    };
    // The order here has to match the positions in the enabled strings.
    QPushButton* buttons[] = {dialog.AddButton(), dialog.RemoveButton(), dialog.AddAllButton(),
                              dialog.RemoveAllButton(), dialog.ImportButton()};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        step.act();
        std::string enabled;
        for (QPushButton* button : buttons)
            enabled += button->isEnabled() ? '+' : '-';
        EXPECT_EQ(enabled, step.enabled);
        EXPECT_EQ(chosen->count(), step.listed);
    }
}

TEST_F(PaperManagementDialogs, ImportAnswersTheChosenGroupsInListOrder)
{
    auto other = TwoGroups();
    TDialogScript script;
    script.Then<TImportGroupsDlg>([](TImportGroupsDlg& dialog) {
        // The second group is added before the first, so the answer "はがき", "A4" shows that the
        // order of the list counts and not that of the tree.
        for (int group : {1, 0}) {
            dialog.Tree()->setCurrentItem(dialog.Tree()->topLevelItem(group));
            Click(dialog.AddButton());
        }
        Click(dialog.ImportButton());
    });
    script.Then<TImportGroupsDlg>([](TImportGroupsDlg& dialog) {
        // The list is filled before the cancel, to show that a cancel gives no value at all, not
        // the groups listed so far.
        Click(dialog.AddAllButton());
        dialog.reject();
    });
    const auto groups = SelectImportGroupsDialog(*other);
    // The next line dereferences the optional, so the test has to stop here if it is empty.
    ASSERT_TRUE(groups.has_value());
    EXPECT_EQ(*groups, (std::vector<AnsiString>{Sjis("はがき"), "A4"}));
    EXPECT_FALSE(SelectImportGroupsDialog(*other).has_value());
}

TEST_F(PaperManagementDialogs, SaveNoticeIsShownUntilHidden)
{
    {
        // The notice lives as long as this object. The inner block ends it, and after that
        // PaperSaveNotice() has to answer null; the widget pointer is declared inside the block,
        // so it cannot be used past that point.
        TPaperSaveNoticeScope notice;
        QWidget* shown = PaperSaveNotice();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->findChild<QLabel*>()->text(),
                  QStringLiteral("用紙情報をファイルに保存中です。しばらくお待ち下さい・・・・"));
    }
    EXPECT_EQ(PaperSaveNotice(), nullptr);
}

} // namespace
