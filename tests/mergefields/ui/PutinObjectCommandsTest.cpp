// The data grid's commands on the selected merge object: binding it to a field, items put
// before and after its value (blanks, signs, an asked text, line breaks, fields), the question
// before a macro of its own is replaced, the hints of the barcodes the menus cannot bind, field
// processing, and the undo of each step.

#include "DataGridTestSupport.h"

#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/HintDlg.h"
#include "foundation/ui/ModalDialog.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/DrawPutinIllust.h"
#include "mergefields/PutinFormatItems.h"
#include "mergefields/PutinPlugins.h"
#include "mergefields/ui/PutinItemMenus.h"
#include "mergefields/ui/PutinObjectCommands.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>

namespace {

// The entry reached through the captions (UTF-8), one per menu level.
QAction* EntryAt(const QMenu& menu, std::initializer_list<const char*> path)
{
    // level becomes null when the entry found has no submenu, so a longer path then ends in
    // nullptr, as does an unknown caption or an empty path. If a caption occurs twice on one
    // level, the last one wins.
    const QMenu* level = &menu;
    QAction* found = nullptr;
    for (const char* caption : path) {
        found = nullptr;
        for (QAction* action : level ? level->actions() : QList<QAction*>{})
            if (action->text() == QString::fromUtf8(caption))
                found = action;
        if (!found)
            return nullptr;
        level = found->menu();
    }
    return found;
}

TStrings SjisLines(std::initializer_list<const char*> utf8)
{
    // Each line is converted on its own, since the expected literals are UTF-8 and the object's
    // lines are compared in the converted encoding.
    TStrings lines;
    for (const char* line : utf8)
        lines.push_back(Sjis(line));
    return lines;
}

// What an input box showed and how the test answered it.
struct TAskedInput {
    QString Title;
    QString Prompt;
};

} // namespace

// Each test starts with a text object plainly bound to 氏名, selected in a card editor, with two
// records to print from. A test runs a command directly or through a menu entry, then checks the
// stored format items and what the first record prints.
class PutinObjectCommandsTest : public DataGridTest {
protected:
    void SetUp() override
    {
        // The order matters: the CSV is bound and the object selected before the grid is shown,
        // and the menus come last because they take both the grid and the commands by reference.
        DataGridTest::SetUp();
        WriteCsv("list.csv", Sjis("氏名,住所\r\n山田,東京\r\n佐藤,大阪\r\n"));
        BindCsv("list.csv");
        face = sheet->FrontCards().GetItem(0);
        cardEditor = new TCardEditor(window.get());
        cardEditor->SetCard(face);
        putin = AddObject<TDrawPutin>();
        putin->Putin().FieldName = Sjis("氏名");
        cardEditor->AddSelection(putin);
        // The binding is passed as a function, not as a pointer, so a test that drops it later is
        // seen by the same commands object.
        commands = std::make_unique<TPutinObjectCommands>(*cardEditor, [this] { return Binding(); });
        ShowGrid();
        menus = std::make_unique<TPutinItemMenus>(*grid, *commands);
    }
    void TearDown() override
    {
        // The handler goes first, as it may capture the fixture or locals of the test. The menus
        // refer to the commands and the commands to the editor, so they are released in that order
        // before the base class tears down the rest.
        SetModalHandler(nullptr);
        menus.reset();
        commands.reset();
        cardEditor->SetCard(nullptr);
        DataGridTest::TearDown();
    }

    template <class T>
    T* AddObject()
    {
        // The raw pointer is taken before release() hands the object to the face's list. The
        // caller gets it for access only and must not delete it.
        auto object = CreateDrawObjectOf<T>();
        object->Frame() = TCoordRect(500, 500, 4000, 2000);
        T* added = object.get();
        object->SetCard(face);
        face->Objects.Add(object.release());
        return added;
    }
    // The object's value for the binding's first record.
    TStrings Printed() const
    {
        // Moves the binding to record 0 (山田, 東京), so the result does not depend on where an
        // earlier step left it. A failed GetText is reported but does not stop the test.
        Binding()->SetDataIndex(0);
        TStrings lines;
        EXPECT_TRUE(putin->Putin().GetText(Binding(), lines));
        return lines;
    }
    // Types the answer into the next input box (Cancel for none) and records what it asked.
    void AnswerInput(std::optional<QString> answer)
    {
        // The handler stays installed until it is replaced, so it answers later boxes the same
        // way; the answer is therefore captured by value. Without an answer it only records the
        // texts and leaves the box unaccepted, which the command sees as Cancel.
        SetModalHandler([this, answer](QDialog& dialog) {
            auto* box = qobject_cast<QInputDialog*>(&dialog);
            ASSERT_NE(box, nullptr);
            asked.push_back({box->windowTitle(), box->labelText()});
            if (answer) {
                box->setTextValue(*answer);
                box->accept();
            }
        });
    }

    TCardObject* face = nullptr;
    TCardEditor* cardEditor = nullptr;
    TDrawPutin* putin = nullptr;
    // commands is declared before menus, so even without TearDown the menus, which refer to it,
    // would be destroyed first.
    std::unique_ptr<TPutinObjectCommands> commands;
    std::unique_ptr<TPutinItemMenus> menus;
    std::vector<TAskedInput> asked;
};

TEST_F(PutinObjectCommandsTest, SamaAfterAPlainBindingMakesAMacroOfTheFieldAndTheText)
{
    QAction* sama = EntryAt(*menus->InsertAfterMenu(), {"記号や文字を追加する", "様"});
    ASSERT_NE(sama, nullptr);
    sama->trigger();
    const TPutinProperty& p = putin->Putin();
    EXPECT_TRUE(p.Macro);
    // The plain binding is not lost: it becomes the first format item and the new text the second.
    // The macro lines are built from the items, with a " + " line between the two.
    EXPECT_EQ(p.FormatItems, (TStrings{MakeFieldItem(Sjis("氏名")), MakeAddedItem(Sjis("様"))}));
    EXPECT_EQ(p.MacroLines, SjisLines({"(FLD( \"氏名\" ))", " + ", "(\"様\")"}));
    EXPECT_EQ(Printed(), SjisLines({"山田様"}));
    EXPECT_EQ(putin->PlaceholderCaption(), Sjis("【氏名】+様"));

    // Turning the macro on, storing the items and writing the lines must count as one step, or a
    // single undo would leave the object half converted.
    cardEditor->Undo();
    EXPECT_FALSE(putin->Putin().Macro) << "one undo gives the plain binding back";
    EXPECT_TRUE(putin->Putin().FormatItems.empty());
    EXPECT_EQ(putin->Putin().FieldName, Sjis("氏名"));
    EXPECT_EQ(Printed(), SjisLines({"山田"}));
}

TEST_F(PutinObjectCommandsTest, ItemsAddedByTagBeforeAndAfter)
{
    // The tag alone decides the item. Caption 1203 reads "\（半角）", but only the part before the
    // parenthesis is added; 2001 is the field at index 1, 住所.
    const struct {
        const char* why;
        TInsertSide side;
        int tag;
        const char* item; // the added text, UTF-8; a field's name for tags from 2000
        const char* printed;
    } cases[] = {
        {"even blank tag: full width", TInsertSide::Before, 1100, "　", "　山田"},
        {"odd blank tag: half width", TInsertSide::After, 1101, " ", "山田 "},
        {"a sign", TInsertSide::Before, 1202, "〒", "〒山田"},
        {"a sign cut at its first full-width parenthesis", TInsertSide::Before, 1203, "\\", "\\山田"},
        {"a sign after", TInsertSide::After, 1221, "－", "山田－"},
        {"a field by its index", TInsertSide::After, 2001, "住所", "山田東京"},
    };
    for (const auto& c : cases) {
        // Puts the object back to a plain binding for each case. The format items of the previous
        // case are left in place on purpose of no check: with Macro off they are ignored, so the
        // expected list holds just two items.
        putin->Putin().Macro = false;
        putin->Putin().FieldName = Sjis("氏名");
        ASSERT_TRUE(commands->Insert(c.side, c.tag)) << c.why;
        // Field tags need a field item and the others an added-text item; the two are stored
        // differently even where the text is the same.
        const AnsiString added = c.tag >= 2000 ? MakeFieldItemFromText(Sjis(c.item)) : MakeAddedItem(Sjis(c.item));
        const TStrings expected = c.side == TInsertSide::Before ? TStrings{added, MakeFieldItem(Sjis("氏名"))}
                                                                : TStrings{MakeFieldItem(Sjis("氏名")), added};
        EXPECT_EQ(putin->Putin().FormatItems, expected) << c.why;
        EXPECT_EQ(Printed(), SjisLines({c.printed})) << c.why;
    }
}

TEST_F(PutinObjectCommandsTest, ALineBreakAfterGivesTheValueAndAnEmptyLine)
{
    QAction* lineBreak = EntryAt(*menus->InsertAfterMenu(), {"改行を追加する"});
    ASSERT_NE(lineBreak, nullptr);
    lineBreak->trigger();
    // The break is stored as an added item with the code &CR instead of a character. Nothing
    // follows it, so the value prints as 山田 and then an empty line.
    EXPECT_EQ(putin->Putin().FormatItems, (TStrings{MakeFieldItem(Sjis("氏名")), "type=added;addedChar=&CR"}));
    EXPECT_EQ(Printed(), SjisLines({"山田", ""}));
}

TEST_F(PutinObjectCommandsTest, TheInputBoxAsksWithThePromptOfItsSideAndCancelOrNothingChangesNothing)
{
    AnswerInput(QStringLiteral("御中"));
    EntryAt(*menus->InsertAfterMenu(), {"任意の文字を追加する"})->trigger();
    // The trailing space belongs to the answer and must survive: the result is "株式会社 山田御中", not
    // "株式会社山田御中".
    AnswerInput(QStringLiteral("株式会社 "));
    EntryAt(*menus->InsertBeforeMenu(), {"任意の文字を挿入する"})->trigger();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].Title, QStringLiteral("任意文字の入力"));
    EXPECT_EQ(asked[0].Prompt, QStringLiteral("現在の差込データの後ろに追加する文字を入力して下さい。"));
    EXPECT_EQ(asked[1].Title, QStringLiteral("任意文字の入力"));
    EXPECT_EQ(asked[1].Prompt, QStringLiteral("現在の差込データの前に挿入する文字を入力して下さい。"));
    EXPECT_EQ(Printed(), SjisLines({"株式会社 山田御中"}));

    // Both refused inserts are compared with this copy. The count of four boxes below shows that
    // each one did ask and was not turned down earlier.
    const TStrings before = putin->Putin().FormatItems;
    AnswerInput(std::nullopt);
    EXPECT_FALSE(commands->Insert(TInsertSide::After, 1399)) << "Cancel";
    AnswerInput(QString());
    EXPECT_FALSE(commands->Insert(TInsertSide::After, 1399)) << "an empty answer";
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(putin->Putin().FormatItems, before);
    // The last real change was 株式会社, so one undo must remove exactly that. Had a refused box
    // recorded a step, the undo would have used it up and 株式会社 would still print.
    cardEditor->Undo();
    EXPECT_EQ(Printed(), SjisLines({"山田御中"})) << "the cancelled boxes left no step to undo";
}

TEST_F(PutinObjectCommandsTest, AMacroWithoutFormatItemsIsReplacedOnlyAfterTheQuestion)
{
    // Macro lines without format items stand for a macro the user wrote. It cannot be extended
    // item by item, so the command has to ask before replacing it. p is a reference, so the later
    // checks read the object's current state.
    TPutinProperty& p = putin->Putin();
    p.Macro = true;
    p.MacroLines = SjisLines({"FLD( \"住所\" )"});
    p.WizardParams = {"FORMAT_FREE"};
    messages->Answers = {TMsgResult::Cancel};
    EXPECT_FALSE(commands->Insert(TInsertSide::Before, 1202));
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Text, Sjis("マクロの設定は新しい項目で置き換えられます。よろしいですか？"));
    EXPECT_EQ(messages->Shown[0].Buttons, TMsgButtons::OkCancel);
    EXPECT_EQ(p.MacroLines, SjisLines({"FLD( \"住所\" )"})) << "Cancel keeps the user's macro";

    messages->Answers = {TMsgResult::Ok};
    ASSERT_TRUE(commands->Insert(TInsertSide::Before, 1202));
    // After OK the old macro is dropped, not wrapped: the sign is the only item, and neither 東京
    // nor 山田 prints.
    EXPECT_EQ(p.FormatItems, (TStrings{MakeAddedItem(Sjis("〒"))}));
    EXPECT_EQ(p.WizardParams, (TStrings{"FORMAT_FREE"})) << "wizard parameters are left as they are";
    EXPECT_EQ(Printed(), SjisLines({"〒"}));

    // Emptied so that the check below sees only messages of this insert. The macro now consists of
    // items, so 様 is simply appended.
    messages->Shown.clear();
    ASSERT_TRUE(commands->Insert(TInsertSide::After, 1215));
    EXPECT_TRUE(messages->Shown.empty()) << "a macro of format items takes the new item without a question";
    EXPECT_EQ(Printed(), SjisLines({"〒様"}));
}

TEST_F(PutinObjectCommandsTest, TheFieldMenuBindsTheObjectPlainlyOrHandsTheNewObjectItsField)
{
    // Turns the object into a macro first, so that the plain binding below has items and macro
    // lines to clear.
    commands->Insert(TInsertSide::After, 1215);
    int newObjectRuns = 0;
    AnsiString newObjectField;
    menus->NewObjectAction = [&](const AnsiString& field) {
        ++newObjectRuns;
        newObjectField = field;
    };
    ASSERT_EQ(menus->FieldMenu()->actions().size(), 2);
    // In these menus a field's tag is 2000 plus its index, so 住所 at index 1 has 2001.
    EXPECT_EQ(menus->FieldMenu()->actions()[1]->data().toInt(), 2001);

    // The set-field and new-object buttons share one field menu, and the button pressed last
    // decides what an entry does. The menu is closed before the entry is triggered, so that choice
    // must outlast the closing.
    menus->Press(grid->SetFieldButton());
    menus->FieldMenu()->close();
    menus->FieldMenu()->actions()[1]->trigger();
    EXPECT_FALSE(putin->Putin().Macro);
    EXPECT_TRUE(putin->Putin().FormatItems.empty());
    EXPECT_TRUE(putin->Putin().MacroLines.empty());
    EXPECT_EQ(putin->Putin().FieldName, Sjis("住所"));
    EXPECT_EQ(newObjectRuns, 0);

    // Same menu, other button: the entry now only passes the field name to NewObjectAction and
    // leaves the selected object alone.
    menus->Press(grid->NewObjectButton());
    menus->FieldMenu()->close();
    menus->FieldMenu()->actions()[0]->trigger();
    EXPECT_EQ(newObjectRuns, 1);
    EXPECT_EQ(newObjectField, Sjis("氏名"));
    EXPECT_EQ(grid->NewObjectButton()->toolTip(), QStringLiteral("新たに差込オブジェクトを作成します。"));
    EXPECT_EQ(putin->Putin().FieldName, Sjis("住所")) << "the new object takes the field, not the selected one";
}

TEST_F(PutinObjectCommandsTest, TheItemMenusListTheFieldsUnderTheirFirstEntry)
{
    for (QMenu* menu : {menus->InsertAfterMenu(), menus->InsertBeforeMenu()}) {
        const QMenu* fields = FieldEntryOf(*menu)->menu();
        ASSERT_EQ(fields->actions().size(), 2);
        EXPECT_EQ(fields->actions()[0]->text(), QStringLiteral("氏名"));
        EXPECT_EQ(fields->actions()[1]->data().toInt(), 2001);
    }
    // The path goes through the field entry into its submenu. The field lands before the existing
    // one, so the first record prints 東京 and then 山田.
    EntryAt(*menus->InsertBeforeMenu(), {"フィールドを挿入する", "住所"})->trigger();
    EXPECT_EQ(Printed(), SjisLines({"東京山田"}));

    // The binding is dropped and the grid refreshed before the menus are read again. The field
    // list is then empty, and the entry that would open it is disabled.
    RM().PutinExt().SetPutinInfo(nullptr);
    grid->Refresh(false);
    EXPECT_TRUE(menus->FieldMenu()->actions().isEmpty()) << "no binding, no fields";
    EXPECT_FALSE(FieldEntryOf(*menus->InsertAfterMenu())->isEnabled());
}

TEST_F(PutinObjectCommandsTest, CommandsNeedExactlyOneMergeTextOrBarcodeAndABinding)
{
    // The image is added to the face but not selected, so each case below sets up its own
    // selection.
    auto* image = AddObject<TDrawPutinIllust>();
    const struct {
        const char* why;
        std::vector<TDrawObject*> selection;
        bool runs;
    } cases[] = {
        {"the merge text", {putin}, true},
        {"nothing selected", {}, false},
        {"a merge image", {image}, false},
        {"two objects", {putin, image}, false},
    };
    for (const auto& c : cases) {
        cardEditor->ClearSelection();
        for (TDrawObject* o : c.selection)
            cardEditor->AddSelection(o);
        EXPECT_EQ(commands->Target() != nullptr, c.runs) << c.why;
        // SetField must agree with Target: it returns true for the one valid selection and false
        // where there is no target.
        EXPECT_EQ(commands->SetField(1), c.runs) << c.why;
    }
    // The merge text alone is selected again, which passed above, so the missing binding is the
    // only reason left for having no target.
    RM().PutinExt().SetPutinInfo(nullptr);
    cardEditor->ClearSelection();
    cardEditor->AddSelection(putin);
    EXPECT_EQ(commands->Target(), nullptr) << "no binding";
}

TEST_F(PutinObjectCommandsTest, AnObjectTheMenusCannotBindShowsItsHintInsteadOfAMenu)
{
    // This test changes shared state, AppEnviron and the hint hook, and puts both back at its end.
    // The checks in between are all EXPECT, because a failing ASSERT would return early and leave
    // them changed for later tests.
    AppEnviron = std::make_unique<TEnviron>();
    auto& hint = DrawPutinPlugins().SelectionHint;
    const auto saved = hint;
    // The hook names a hint page for the selected object only.
    hint = [this](const TDrawObject& object) {
        return &object == putin ? AnsiString("HINT_BARCODE_EAN_SELECT") : AnsiString();
    };
    QStringList shown;
    SetModalHandler([&shown](QDialog& dialog) {
        // Dialogs of other types are not recorded, so the list holds hint pages only.
        if (auto* page = dynamic_cast<THintDlg*>(&dialog))
            shown << page->CurrentPageName();
    });
    menus->Press(grid->InsertAfterButton());
    EXPECT_EQ(shown, QStringList{QStringLiteral("HINT_BARCODE_EAN_SELECT")});
    EXPECT_FALSE(menus->InsertAfterMenu()->isVisible());
    menus->Press(grid->NewObjectButton());
    // A new object does not depend on what the selected one can take, so the hint is skipped and
    // the count stays at one.
    EXPECT_EQ(shown.size(), 1) << "the new-object button always opens its menu";
    EXPECT_TRUE(menus->FieldMenu()->isVisible());
    menus->FieldMenu()->close();
    hint = saved;
    AppEnviron.reset();
}

TEST_F(PutinObjectCommandsTest, FieldProcessingEditsTheItemsAndKeepsTheBindingOnCancelOrAnEmptyRow)
{
    EXPECT_FALSE(commands->EditFieldProcessing(nullptr)) << "no settings dialog yet";
    TStrings given, names;
    TStrings answer;
    bool ok = true;
    SetPutinFieldSettingsEditor([&](TStrings& items, const TStrings& fieldNames, QWidget*) {
        given = items;
        names = fieldNames;
        items = answer;
        return ok;
    });
    answer = {MakeFieldItem(Sjis("住所")), MakeAddedItem(Sjis("様"))};
    ASSERT_TRUE(commands->EditFieldProcessing(nullptr));
    // A plain binding reaches the dialog as a list with one field item, so the dialog handles
    // plain and macro objects alike.
    EXPECT_EQ(given, (TStrings{MakeFieldItem(Sjis("氏名"))}));
    EXPECT_EQ(names, SjisLines({"氏名", "住所"}));
    EXPECT_EQ(Printed(), SjisLines({"東京様"}));

    answer = {MakeFieldItem(Sjis("氏名"))};
    ASSERT_TRUE(commands->EditFieldProcessing(nullptr));
    EXPECT_FALSE(putin->Putin().Macro) << "a single plain field binds plainly";
    EXPECT_EQ(putin->Putin().FieldName, Sjis("氏名"));

    // With ok false the answer must be ignored, although the dialog has already changed the list
    // it was given. The empty answer below is refused even with ok true, and 山田 still prints after
    // both.
    ok = false;
    answer = {MakeAddedItem("x")};
    EXPECT_FALSE(commands->EditFieldProcessing(nullptr));
    ok = true;
    answer = {};
    EXPECT_FALSE(commands->EditFieldProcessing(nullptr)) << "an empty row would print nothing";
    EXPECT_EQ(Printed(), SjisLines({"山田"}));
    // The registered function refers to locals of this test, so it has to be removed before they
    // go out of scope.
    SetPutinFieldSettingsEditor(nullptr);
}

TEST_F(PutinObjectCommandsTest, FieldProcessingOfAMacroWithoutFormatItemsAsksFirst)
{
    TPutinProperty& p = putin->Putin();
    p.Macro = true;
    p.MacroLines = SjisLines({"FLD( \"住所\" ) + \"様\""});
    int opened = 0;
    // Starts with a marker entry, so that finding it empty later proves the dialog was called with
    // an empty list.
    TStrings given{"not given"};
    SetPutinFieldSettingsEditor([&](TStrings& items, const TStrings&, QWidget*) {
        ++opened;
        given = items;
        items = {MakeFieldItem(Sjis("氏名")), MakeAddedItem(Sjis("殿"))};
        return true;
    });
    messages->Answers = {TMsgResult::Cancel};
    EXPECT_FALSE(commands->EditFieldProcessing(nullptr));
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(messages->Shown[0].Text, Sjis("マクロの設定は新しい項目で置き換えられます。よろしいですか？"));
    EXPECT_EQ(opened, 0) << "Cancel opens no dialog";
    // The macro itself still runs: 住所 of the first record plus 様.
    EXPECT_EQ(Printed(), SjisLines({"東京様"})) << "and keeps the user's macro";

    messages->Answers = {TMsgResult::Ok};
    ASSERT_TRUE(commands->EditFieldProcessing(nullptr));
    EXPECT_TRUE(given.empty()) << "the dialog starts from an empty row";
    EXPECT_EQ(Printed(), SjisLines({"山田殿"}));

    // The items from the previous answer are now stored in the object, so they come back to the
    // dialog as its starting list and nothing is asked.
    messages->Shown.clear();
    ASSERT_TRUE(commands->EditFieldProcessing(nullptr));
    EXPECT_TRUE(messages->Shown.empty()) << "a macro of format items is edited without a question";
    EXPECT_EQ(given, (TStrings{MakeFieldItem(Sjis("氏名")), MakeAddedItem(Sjis("殿"))}));
    SetPutinFieldSettingsEditor(nullptr);
}

TEST_F(PutinObjectCommandsTest, EachObjectButtonOpensItsMenuBelowItsLeftEdge)
{
    // The buttons follow the grid's own selection, which is separate from the card editor's, so
    // the object is added here too and the controls are updated before any click.
    editor.Selection.Add(putin); // the grid's own view of the face editor
    grid->UpdateControls();
    const struct {
        QPushButton* button;
        QMenu* menu;
    } cases[] = {
        {grid->NewObjectButton(), menus->FieldMenu()},
        {grid->SetFieldButton(), menus->FieldMenu()},
        {grid->InsertAfterButton(), menus->InsertAfterMenu()},
        {grid->InsertBeforeButton(), menus->InsertBeforeMenu()},
    };
    for (const auto& c : cases) {
        // A click on a disabled button does nothing, so this stops with the button's name before
        // the menu checks fail for a less clear reason.
        ASSERT_TRUE(c.button->isEnabled()) << c.button->objectName().toStdString();
        c.button->click();
        EXPECT_TRUE(c.menu->isVisible()) << c.button->objectName().toStdString();
        // The point (0, height) in the button's coordinates is its lower left corner, turned into
        // screen coordinates to match the menu's position.
        EXPECT_EQ(c.menu->pos(), c.button->mapToGlobal(QPoint(0, c.button->height())))
            << c.button->objectName().toStdString();
        // The first two cases share a menu; left open, it would already be visible before the
        // second button was clicked.
        c.menu->close();
    }
}
