// The main window's tool buttons and insert modes offscreen: each button's tab and editor
// state, the print tab refused, the merge and numbering tabs while their buttons are off, the
// insert dispatch by the sender's tag (tools, field items, field processing), the merge menus
// with their one-time hint, and the site links without an address.

#include "app/OpenSheetList.h"
#include "app/ui/LPCardEdPopupMenu.h"
#include "app/ui/LPMainForm.h"
#include "app/ui/V3DrawModes.h"
#include "document/SheetTestSupport.h"
#include "document/autoshape/DrawAutoShape.h"
#include "document/character/DrawCharacter.h"
#include "document/character/FanShapedCharCreator.h"
#include "document/illust/DrawIllust.h"
#include "document/illust/IllustCreator.h"
#include "editor/ui/CardEdContextMenu.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/SheetEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/ui/HintDlg.h"
#include "foundation/ui/ModalDialog.h"
#include "platform/MessageService.h"
#include "platform/TempConfigHome.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// What the stand-ins of the higher libraries were asked.
struct TCalls {
    // An entry is added per call of a registered insert callback. The field part stays empty when
    // the menu item names no field, so tool 10 asked without one is recorded as "10:".
    QStringList Inserted;  // "tool:field"
    int FieldProcessing = 0;
    int Popups = 0;
    bool PrintRefuses = false;
    QStringList Hints;
};

// A panel made of a bare label that counts calls instead of working. It keeps a reference to the
// fixture's TCalls, so a test can change the answers or reset the counters after the window has
// built its panels. The TCalls object must therefore outlive the window.
class TStandInPanel : public I_MainPanel {
public:
    TStandInPanel(QWidget* parent, TCalls& calls, bool window) : m_calls(calls)
    {
        // Qt::Popup makes the label a window of its own, as the merge pop-up has to be. The other
        // panels are plain children that sit inside their parent. In both cases the QObject parent
        // deletes the label, which is why there is no delete here.
        m_widget = window ? new QLabel(parent, Qt::Popup) : new QLabel(parent);
    }
    QWidget* Widget() override { return m_widget; }
    void BindSheet(TSheetObject*) override {}
    void SetTarget(TDrawObject*) override {}
    void Refresh() override {}
    bool BindBeforeShowing(TSheetObject*) override { return !m_calls.PrintRefuses; }
    void Popup(const QPoint&) override { ++m_calls.Popups; }
    // Three fields, the second with an ampersand, then the field processing.
    void FillFieldMenu(QMenu& menu, int actionTag, bool) override
    {
        // The same menu may be filled again, and without the clear the fields of the earlier call
        // would stay in front of the new ones.
        menu.clear();
        int index = 0;
        // In a menu text "&&" is Qt's way to show one ampersand. The item's data joins tool and
        // field into one number: for tool 9 the third field gets 9 * 1000 + 2 = 9002.
        for (const char* name : {"品名", "A&&B", "単価"})
            menu.addAction(QString::fromUtf8(name))->setData(actionTag * 1000 + index++);
        menu.addSeparator();
        // Field number 999 is reserved for the processing entry. For tool 8 this gives 8999, which
        // the insert dispatch has to tell apart from a field.
        menu.addAction(QStringLiteral("項目の加工..."))->setData(actionTag * 1000 + 999);
    }
    bool EditFieldProcessing() override
    {
        ++m_calls.FieldProcessing;
        return true;
    }

private:
    TCalls& m_calls;
    QLabel* m_widget;
};

class MainToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A message would otherwise wait for a user. The recording service stores the text
        // instead, and Texts() reads it back.
        SetMessageService(std::make_unique<TRecordingMessageService>());
        for (auto place : {TMainPanelPlace::PrintTab, TMainPanelPlace::DataGrid, TMainPanelPlace::MergePopup})
            RegisterMainPanel(place, [this, place](const TMainPanelHost&, QWidget* parent) {
                // The factory runs when the window asks for the panel, so it captures the fixture
                // and refers to the same calls member in each panel.
                return std::make_unique<TStandInPanel>(parent, calls, place == TMainPanelPlace::MergePopup);
            });
        // Tool 4 is left out on purpose of the list: the auto shape test needs to see its action
        // off before it registers the tool itself.
        for (int tool : {8, 9, 10, 13})
            RegisterInsertTool(tool, {{}, [this, tool](TCardEditor&, const QString& field) {
                                          calls.Inserted << QStringLiteral("%1:%2").arg(tool).arg(field);
                                      }});
        // The first callback reads bound each time it is asked, so a test can bind or unbind the
        // data in the middle of its run.
        SetDesignMergeInfo({[this](const TSheetObject&) { return bound; }, {},
                            [](const TSheetObject&, int index) {
                                // The field names carry their index, which sets them apart from
                                // the menu captions: index 0 is "項目0", 1 is "A&B1", 2 is "項目2",
                                // and from 3 on the name is empty. A result of "A&B1" thus proves
                                // that the name came from here and not from the caption "A&&B".
                                return index < 3 ? Utf8ToSjis(index == 1 ? "A&B" : "項目") + std::to_string(index)
                                                 : std::string();
                            }});
        SetModalHandler([this](QDialog& dialog) {
            // The cast is to a reference, so a modal dialog that is not a hint throws
            // std::bad_cast and fails the test instead of passing unnoticed.
            auto& hint = dynamic_cast<THintDlg&>(dialog);
            calls.Hints << hint.CurrentPageName();
            hint.DontShowAgain()->setChecked(switchHintsOff);
        });
        // The window comes last, once the panels, tools and merge data it may ask for are
        // registered.
        window = std::make_unique<TLPMainForm>();
    }
    void TearDown() override
    {
        // The window goes before the registrations are cleared and while the fixture still lives,
        // because its panels hold a reference to calls and the callbacks capture this.
        window.reset();
        SetModalHandler({});
        SetDesignMergeInfo({});
        // The list has tool 4 in addition to those of SetUp, since one test registers it and
        // nothing else would take it back.
        for (int tool : {4, 8, 9, 10, 13})
            RegisterInsertTool(tool, {});
        // Runs over the whole range of places, so a place added to SetUp needs no change here.
        for (int i = 0; i < MainPanelPlaceCount; ++i)
            RegisterMainPanel(static_cast<TMainPanelPlace>(i), {});
        DocumentDialogs() = {};
        SetMessageService(nullptr);
        // Done here and not left to the members' destructors: the environment is dropped while the
        // temporary configuration home still exists.
        AppEnviron.reset();
    }
    // Replaces the new-sheet dialog by a factory for a 2 x 5 grid paper and then runs the real
    // command, so the window takes the design in as it would from a user. perLabel chooses between
    // one design per label and one shared by the labels.
    void NewDesign(bool perLabel)
    {
        DocumentDialogs().NewSheet = [perLabel] {
            TSheetLayout layout;
            layout.PerLabelDesigns = perLabel;
            std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
            sheet->NewType(MakeGridPaper(2, 5), layout);
            return sheet;
        };
        Trigger("ActionNew");
    }
    QAction* Act(const char* name) const { return window->Action(QString::fromLatin1(name)); }
    void Trigger(const char* name) { Act(name)->trigger(); }
    void Click(TMainTool tool) { window->MainToolButton(tool)->click(); }
    int Tab() const { return window->ObjPageControl()->TabIndex(); }
    bool Pressed(TMainTool tool) const { return window->MainToolButton(tool)->isChecked(); }
    TCardObject* Face() const { return window->CardEditor()->GetCard(); }
    // The cast is unchecked. It relies on the window having given its card editor a TV3DrawModes.
    TV3DrawModes& Modes() const { return static_cast<TV3DrawModes&>(*window->CardEditor()->DrawModes()); }
    // Plays the menu item behind an insert command. The dispatch reads the tag from the action's
    // data and, for a field without merge data, the name from its caption. The action lives on the
    // stack, so it is gone as soon as this returns.
    void Choose(int tag, const QString& caption)
    {
        QAction sender(caption);
        sender.setData(tag);
        Modes().SelectTool(&sender);
    }
    QStringList Texts() const
    {
        QStringList texts;
        // The recorded texts are Shift-JIS and are converted to compare with QString literals. The
        // static cast holds as long as SetUp's recording service is the installed one.
        for (const auto& shown : static_cast<TRecordingMessageService&>(MessageService()).Shown)
            texts << SjisToQString(shown.Text);
        return texts;
    }

    // Members are destroyed in reverse order, so the configuration home, declared first, outlasts
    // the others.
    TempConfigHome config;
    TCalls calls;
    bool bound = true;
    // The state that the modal handler gives to the hint's "don't show again" box. With true a
    // hint comes up once, with false it may come again.
    bool switchHintsOff = true;
    std::unique_ptr<TLPMainForm> window;
};

TEST_F(MainToolsTest, EachTabButtonShowsItsTabInItsEditorState)
{
    NewDesign(false);
    // The order of the rows matters. Shape follows Print so that a button has to bring the editor
    // back from the whole sheet to one face, and CardEdit comes last to return to tab 0 from
    // another tab. SheetEdit and CardEdit share tab 0 and differ just in the state.
    const struct {
        TMainTool Tool;
        int Tab;
        TEditorState State;
    } cases[] = {
        {TMainTool::SheetEdit, 0, TEditorState::WholeSheet}, {TMainTool::Character, 1, TEditorState::OneFace},
        {TMainTool::Print, 8, TEditorState::WholeSheet},     {TMainTool::Shape, 2, TEditorState::OneFace},
        {TMainTool::Image, 3, TEditorState::OneFace},        {TMainTool::Putin, 4, TEditorState::OneFace},
        {TMainTool::Numbering, 5, TEditorState::OneFace},    {TMainTool::Barcode, 6, TEditorState::OneFace},
        {TMainTool::Template, 7, TEditorState::OneFace},     {TMainTool::CardEdit, 0, TEditorState::OneFace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(MainToolRow(c.Tool).Name);
        Click(c.Tool);
        EXPECT_EQ(Tab(), c.Tab);
        EXPECT_EQ(window->GetEditorState(), c.State);
        EXPECT_TRUE(Pressed(c.Tool));
    }
}

TEST_F(MainToolsTest, TheModeActionsAndAPageTurnPressTheButtonOfTheShowingTab)
{
    NewDesign(false);
    Trigger("ActionSheetMode");
    EXPECT_EQ(window->GetEditorState(), TEditorState::WholeSheet);
    EXPECT_TRUE(Pressed(TMainTool::SheetEdit));
    Trigger("ActionDesignMode");
    EXPECT_EQ(window->GetEditorState(), TEditorState::OneFace);
    EXPECT_TRUE(Pressed(TMainTool::CardEdit));
    // The page is turned directly, without a button, to check that the button follows the tab and
    // not merely the click.
    window->ObjPageControl()->SetTabIndex(6);
    EXPECT_TRUE(Pressed(TMainTool::Barcode));
    Trigger("ActionPrint");
    EXPECT_EQ(Tab(), 8);
    EXPECT_TRUE(Pressed(TMainTool::Print));
}

TEST_F(MainToolsTest, APrintTabThatRefusesTheDesignLeavesTabStateAndButton)
{
    NewDesign(false);
    Click(TMainTool::Shape);
    // Set after the design is open and the shape tab shows, so the refusal concerns just the click
    // on the print button.
    calls.PrintRefuses = true;
    Click(TMainTool::Print);
    EXPECT_EQ(Tab(), 2);
    EXPECT_EQ(window->GetEditorState(), TEditorState::OneFace);
    // The click has already moved the check of the print button, so the window must put the press
    // back on the button of the tab that stayed.
    EXPECT_TRUE(Pressed(TMainTool::Shape));
    EXPECT_FALSE(Pressed(TMainTool::Print));
}

TEST_F(MainToolsTest, MergeAndNumberingButtonsAreOffForPerLabelDesignsWithoutMergeData)
{
    NewDesign(true);
    EXPECT_FALSE(window->MainToolButton(TMainTool::Putin)->isEnabled());
    EXPECT_FALSE(window->MainToolButton(TMainTool::Numbering)->isEnabled());
    EXPECT_FALSE(Act("ActionNumbering")->isEnabled());
    Click(TMainTool::Shape);
    // A press that reaches a disabled button (as from code) shows the face tab.
    window->ChangeMainToolBtns(TMainTool::Putin, false);
    // Tab 2 was showing before the call. Reaching 0 means that the merge button led to the face
    // tab, not that nothing happened.
    EXPECT_EQ(Tab(), 0);
    window->ChangeMainToolBtns(TMainTool::Numbering, true);
    EXPECT_EQ(Tab(), 0);
    EXPECT_TRUE(Pressed(TMainTool::CardEdit));
}

TEST_F(MainToolsTest, AnotherDesignChosenWhileTheMergeTabShowsKeepsItOnlyWhereItIsAllowed)
{
    NewDesign(true);   // per label, no merge data: neither merge nor numbering
    NewDesign(false);  // shared: both
    TOpenSheetList& designs = *window->OpenSheetList();
    TSheetObject* shared = window->GetCurrentSheet();
    // Takes whichever of the two open designs is not the current one, so the test does not depend
    // on where the list puts a new design.
    TSheetObject* perLabel = designs.GetSheet(designs.GetSheet(0) == shared ? 1 : 0);
    for (const TMainTool tool : {TMainTool::Putin, TMainTool::Numbering}) {
        SCOPED_TRACE(MainToolRow(tool).Name);
        Click(tool);
        ASSERT_EQ(Tab(), tool == TMainTool::Putin ? 4 : 5);
        // Tabs 4 and 5 are not allowed for the per-label design, so the window falls back to the
        // face tab. Going back to the shared design does not restore the tab that was left.
        designs.SetCurrentSheet(perLabel);
        EXPECT_EQ(Tab(), 0) << "the design allows no merge objects";
        EXPECT_TRUE(Pressed(TMainTool::CardEdit));
        designs.SetCurrentSheet(shared);
        EXPECT_EQ(Tab(), 0) << "the face tab stays";
    }
    Click(TMainTool::Putin);
    // Choosing the design that is already current must not count as a change. Otherwise the tab
    // would jump under the user's hands.
    designs.SetCurrentSheet(shared);
    EXPECT_EQ(Tab(), 4) << "the same design again keeps its tab";
}

TEST_F(MainToolsTest, WithoutADesignOnlyTheExitButtonWorks)
{
    for (int i = 0; i < MainToolCount; ++i) {
        const auto tool = static_cast<TMainTool>(i);
        // Runs through the whole button range, so a new tool is checked here without an edit and
        // has to be off while there is no design.
        EXPECT_EQ(window->MainToolButton(tool)->isEnabled(), tool == TMainTool::AppExit) << MainToolRow(tool).Name;
    }
    NewDesign(false);
    EXPECT_FALSE(window->MainToolButton(TMainTool::Save)->isEnabled()) << "nothing to save yet";
    EXPECT_TRUE(window->MainToolButton(TMainTool::PaperSet)->isEnabled());
}

TEST_F(MainToolsTest, ADoubleClickedFaceOfTheSheetViewOpensInTheFaceTab)
{
    NewDesign(true);
    Click(TMainTool::Print);
    ASSERT_EQ(window->GetEditorState(), TEditorState::WholeSheet);
    // Calls the double-click handler directly with the sheet editor as its sender, so no mouse
    // position over a face has to be worked out.
    window->SheetEditor()->OnPlaneDblClick(window->SheetEditor());
    EXPECT_EQ(window->GetEditorState(), TEditorState::OneFace);
    EXPECT_EQ(Tab(), 0);
    EXPECT_TRUE(Pressed(TMainTool::CardEdit));
}

TEST_F(MainToolsTest, TheSenderTagChoosesTheInsertMode)
{
    NewDesign(false);
    // A tag of 1000 or more is tool * 1000 + field: 8001 is tool 8 with field 1. With bound data
    // the name comes from the merge info ("A&B1"), without it from the caption with "&&" undone
    // ("A&B"). Tag 8999 inserts with an empty field, and 20001 inserts nothing because no tool 20
    // is registered. Of the plain tags, 10 runs its tool at once, 8 does nothing without a field,
    // and 3, 1 and 12 stay active as drawing tools.
    const struct {
        int Tag;
        const char* Caption;
        bool Bound;
        const char* Inserted;  // what the merge tools were asked, "" for nothing
        int Tool;              // the tool left active
        const char* Hint;
    } cases[] = {
        {8000, "品名", true, "8:項目0", -1, ""},
        {8001, "A&&B", true, "8:A&B1", -1, "", },
        {8001, "A&&B", false, "8:A&B", -1, ""},
        {8998, "項目998", false, "8:項目998", -1, ""},
        {8999, "項目の加工...", true, "8:", -1, ""},
        {9002, "単価", true, "9:項目2", -1, ""},
        {13001, "画像", true, "13:A&B1", -1, ""},
        {10, "", true, "10:", -1, ""},
        {20001, "項目1", true, "", -1, ""},
        {14, "", true, "", -1, ""},
        {8, "", true, "", -1, ""},
        {3, "", true, "", 3, "HINT_SHAPE_ELLIPSE_INSERT"},
        {1, "", true, "", 1, "HINT_SHAPE_LINE_INSERT"},
        {12, "", true, "", 12, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tag);
        bound = c.Bound;
        // Assigning a fresh value empties the records but keeps the object, so the references held
        // by the panels stay valid.
        calls = {};
        switchHintsOff = false;
        Choose(c.Tag, QString::fromUtf8(c.Caption));
        EXPECT_EQ(calls.Inserted.join(u','), QString::fromUtf8(c.Inserted));
        // 8999 % 1000 is 999, the processing entry, and asks for the dialog once. The other tags
        // in the table leave a different remainder.
        EXPECT_EQ(calls.FieldProcessing, c.Tag % 1000 == 999 ? 1 : 0);
        EXPECT_EQ(Modes().CurrentTool(), c.Tool);
        EXPECT_EQ(calls.Hints.join(u','), QString::fromUtf8(c.Hint));
    }
}

TEST_F(MainToolsTest, TextAndImageInsertAtOnceAndNoSenderLeavesNoTool)
{
    NewDesign(false);
    Choose(3, {});
    ASSERT_EQ(Modes().CurrentTool(), 3);
    // Tool 3 is active at this point, so -1 afterwards shows that a null sender ends the running
    // tool and does not just leave an idle state alone.
    Modes().SelectTool(nullptr);
    EXPECT_EQ(Modes().CurrentTool(), -1);
    Choose(0, {});
    ASSERT_EQ(Face()->Objects.Count(), 1);
    EXPECT_NE(dynamic_cast<TDrawCharacter*>(Face()->Objects[0]), nullptr);
    EXPECT_EQ(Modes().CurrentTool(), -1);
    EXPECT_EQ(Tab(), 1) << "the text box takes the typing";
    Choose(5, {});
    ASSERT_EQ(Face()->Objects.Count(), 2);
    // The newest object stands at index 0. After the image is inserted the text has moved to index
    // 1, so index 0 is the place to look both times.
    EXPECT_NE(dynamic_cast<TDrawIllust*>(Face()->Objects[0]), nullptr);
    // The new image replaces the text in the selection. If the insert added to it, the count would
    // be 2.
    EXPECT_EQ(window->CardEditor()->GetSelection().Count(), 1);
    EXPECT_EQ(window->CardEditor()->GetSelection()[0], Face()->Objects[0]);
}

TEST_F(MainToolsTest, ToolElevenIsTheArcTextCreator)
{
    NewDesign(false);
    const std::vector<TCreatorFactory> tools = MainInsertTools();
    // An assertion and not an expectation, because the next step indexes the list at 11.
    ASSERT_GT(tools.size(), 11u);
    const std::unique_ptr<TDrawObjCreator> creator = tools[11](*window->CardEditor());
    EXPECT_NE(dynamic_cast<TDrawFanShapedCharCreator*>(creator.get()), nullptr);
}

TEST_F(MainToolsTest, TheRegisteredShapeToolInsertsOneShapeWithoutAPictureAndTurnsTheShapePage)
{
    NewDesign(false);
    EXPECT_FALSE(Act("ActionAutoShape")->isEnabled()) << "no tool registered";
    RegisterInsertTool(4, AutoShapeInsertTool());
    // The refresh works out the action states again, which lets the newly registered tool switch
    // its action on.
    window->UpdateMainWindow(0);
    ASSERT_TRUE(Act("ActionAutoShape")->isEnabled());
    Trigger("ActionAutoShape");
    ASSERT_EQ(Face()->Objects.Count(), 1);
    auto* shape = dynamic_cast<TDrawAutoShape*>(Face()->Objects[0]);
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->Illust().HasIllust());
    EXPECT_EQ(shape->Frame(), ViewCentreSquare(*Face()));
    // The insert must be one undo step, so that a single undo removes the shape.
    EXPECT_EQ(Face()->Performer().GetCount(), 1);
    EXPECT_EQ(window->CardEditor()->GetSelection().Count(), 1);
    EXPECT_EQ(window->CardEditor()->GetSelection()[0], shape);
    EXPECT_EQ(Modes().CurrentTool(), -1) << "no tool stays active";
    // The page control is found by its object name, so renaming it in the window breaks this test.
    auto* page = window->findChild<QTabWidget*>(QStringLiteral("ShapePage"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentIndex(), 1);
    EXPECT_EQ(Tab(), 2) << "the shape tab shows the selected shape";
}

TEST_F(MainToolsTest, TheMergeMenuWithoutABindingShowsItsHintOnceThenTheBindingPopUp)
{
    NewDesign(false);
    bound = false;
    switchHintsOff = true;
    // First click without bound data: the hint opens, the modal handler ticks its box, and the
    // command ends before the menu. The second click finds the hint switched off and gets as far
    // as the menu and the binding pop-up.
    window->InsertPutinButton()->click();
    EXPECT_EQ(calls.Hints, QStringList{QStringLiteral("HINT_PUTIN_NO_SET_DB")});
    EXPECT_FALSE(window->PutinInsertMenu()->isVisible()) << "the hint stops the menu";
    EXPECT_EQ(calls.Popups, 0);
    window->InsertPutinButton()->click();
    EXPECT_EQ(calls.Hints.size(), 1);
    EXPECT_EQ(calls.Popups, 1);
    EXPECT_TRUE(window->PutinInsertMenu()->isVisible());
    window->PutinInsertMenu()->hide();
}

TEST_F(MainToolsTest, TheMergeMenusHoldTheFieldsOfEachKindAndInsertThroughThem)
{
    NewDesign(false);
    window->InsertPutinButton()->click();
    const QList<QAction*> entries = window->PutinInsertMenu()->actions();
    // The entries are the three merge kinds, with the barcode at index 1. Its submenu has five
    // actions: three fields, the separator and the processing entry.
    ASSERT_EQ(entries.size(), 3);
    QMenu* barcodeFields = entries[1]->menu();
    ASSERT_EQ(barcodeFields->actions().size(), 5);
    EXPECT_EQ(barcodeFields->actions()[0]->data().toInt(), 9000);
    // Action 2 carries 9 * 1000 + 2 = 9002, so it goes through the same dispatch as a toolbar
    // choice and arrives as tool 9 with "項目2".
    barcodeFields->actions()[2]->trigger();
    EXPECT_EQ(calls.Inserted, QStringList{QStringLiteral("9:項目2")});
    window->PutinInsertMenu()->hide();

    // Conversion: the entries follow the selection; their field items stay off while the
    // program has set no object conversion.
    Choose(0, {});
    window->ConvertPutinButton()->click();
    const QList<QAction*> conversions = window->PutinConvertMenu()->actions();
    ASSERT_EQ(conversions.size(), 3);
    // The inserted text is the selection, so the text kind is open and the other two stay off.
    EXPECT_TRUE(conversions[0]->isEnabled());
    EXPECT_FALSE(conversions[1]->isEnabled());
    EXPECT_FALSE(conversions[2]->isEnabled());
    // A separator counts as an enabled action in Qt, so it has to be left out of the check.
    for (QAction* item : conversions[0]->menu()->actions())
        EXPECT_FALSE(item->isEnabled() && !item->isSeparator()) << item->text().toStdString();
    window->PutinConvertMenu()->hide();
}

TEST_F(MainToolsTest, TheProgramsObjectConversionRunsFromTheConversionCommands)
{
    QStringList converted;
    int dialogs = 0;
    // The three callbacks tell whether the selection can be converted, open the conversion dialog,
    // and convert to a merge kind and field. The last two capture locals of this test by
    // reference, so the registration must be taken back before the test returns.
    SetObjectConversion({[](const TCardEditor& editor) { return !editor.GetSelection().Empty(); },
                         [&](TCardEditor&, QWidget*) { ++dialogs; },
                         [&](TCardEditor&, TMergeConversionKind kind, const std::string& field) {
                             converted << QString::number(static_cast<int>(kind)) + ":" + SjisToQString(field);
                         }});
    NewDesign(false);
    Choose(0, {});
    window->UpdateMainWindow(0);
    EXPECT_TRUE(Act("ActionObjConv")->isEnabled());
    Trigger("ActionObjConv");
    EXPECT_EQ(dialogs, 1);
    // The face editor's context menu holds the same command, last, with its own test.
    auto* context = dynamic_cast<TLPCardEdPopupMenu*>(window->CardEditor()->EdPopupMenu());
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->ConversionItem(), nullptr);
    EXPECT_EQ(context->Menu()->actions().back(), context->ConversionItem());
    // The context menu refreshes its items when asked, so UpdateItems has to run after each change
    // of the selection and before the state is read.
    context->UpdateItems();
    EXPECT_TRUE(context->ConversionItem()->isEnabled());
    context->ConversionItem()->trigger();
    EXPECT_EQ(dialogs, 2);
    window->CardEditor()->ClearSelection();
    context->UpdateItems();
    EXPECT_FALSE(context->ConversionItem()->isEnabled()) << "nothing selected";
    // A new text is selected by its insert, which gives the conversion menu something to work on
    // after the cleared selection.
    Choose(0, {});
    window->ConvertPutinButton()->click();
    QMenu* textFields = window->PutinConvertMenu()->actions()[0]->menu();
    EXPECT_TRUE(textFields->actions()[1]->isEnabled());
    textFields->actions()[1]->trigger();
    textFields->actions().back()->trigger();
    // Here the name is the caption with "&&" undone, "A&B", and not the "A&B1" of the merge info
    // that the insert dispatch uses. The last entry converts with an empty field and then opens
    // the processing.
    EXPECT_EQ(converted, (QStringList{QStringLiteral("0:A&B"), QStringLiteral("0:")}));
    EXPECT_EQ(calls.FieldProcessing, 1) << "field processing after converting without a field";
    window->PutinConvertMenu()->hide();
    // The fixture's TearDown does not clear this registration, and its callbacks refer to locals
    // that end with this test.
    SetObjectConversion({});
    window->UpdateMainWindow(0);
    EXPECT_FALSE(Act("ActionObjConv")->isEnabled()) << "without the program's conversion";
}

TEST_F(MainToolsTest, SitesWithoutAnAddressAreBeingPrepared)
{
    // The text breaks its lines with a carriage return alone, so a "\n" in its place would not
    // compare equal.
    const QString preparing = QStringLiteral("現在、最新の情報をお届けするためのサイトは準備中です。\r"
                                             "サイトの準備ができ次第、お知らせ致しますので、今しばらくお待ちください。");
    for (const char* name : {"ActionSiteLinkRM", "ActionSiteLinkVarnek", "ActionSiteLinkTopics", "ActionSiteLinkUpdate",
                             "ActionSupport"})
        Trigger(name);
    window->findChild<QToolButton*>(QStringLiteral("TemplateDownloadBtn"))->click();
    // Five actions and the download button give six messages, all with the same text.
    EXPECT_EQ(Texts(), QStringList(6, preparing));
    EXPECT_TRUE(window->findChild<QToolButton*>(QStringLiteral("PositionWidthSizeBtn"))->isEnabled())
        << "it shows the numeric position pop-up";
}

TEST_F(MainToolsTest, TheFaceEditorsContextMenuSharesTheWindowsActions)
{
    auto* menu = dynamic_cast<TCardEdContextMenu*>(window->CardEditor()->EdPopupMenu());
    ASSERT_NE(menu, nullptr);
    // The numbers are the tags of the context menu's items, paired with the window action that
    // stands behind the same command.
    for (const auto& [tag, name] : {std::pair{2, "ActionCut"}, std::pair{3, "ActionCopy"}, std::pair{9, "ActionUp"},
                                    std::pair{25, "ActionMustDown"}, std::pair{23, "ActionVerHorCenter"}}) {
        QAction* item = menu->FindItem(tag);
        ASSERT_NE(item, nullptr) << tag;
        EXPECT_EQ(item->text(), Act(name)->text()) << tag;
        // Switching the window's action off and refreshing the menu shows that the item takes its
        // state from the action and does not work it out by itself.
        Act(name)->setEnabled(false);
        menu->UpdateItems();
        EXPECT_FALSE(menu->FindItem(tag)->isEnabled()) << "the action's state is the item's";
    }
}

} // namespace
