// The main window's refresh offscreen: which actions each editor state allows on a per-label
// 2 x 5 design, a shared design and a 1 x 1 grid, the tab a selection chooses, the paper
// texts, and the face copy, paste and clear commands through their actions.

#include "app/ui/LPMainForm.h"
#include "document/SheetTestSupport.h"
#include "document/character/DrawCharacter.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawRectangle.h"
#include "editor/ui/CardEditor.h"
#include "editor/ui/GridSetDlg.h"
#include "editor/ui/GuideSetDlg.h"
#include "editor/ui/SheetEditor.h"
#include "foundation/Environ.h"
#include "foundation/StartupConstants.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/PathUtils.h"
#include "foundation/ui/ModalDialog.h"
#include "platform/MessageService.h"
#include "platform/TempConfigHome.h"
#include "support/TempHome.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace {

// The first two kinds share the 2 x 5 paper and differ in whether labels have their own designs.
// The third has its own design per label too, but a single face, so commands over several faces
// make no sense for it. The traces use the value as their tens digit.
enum class TDesignKind { PerLabel2x5, Shared2x5, PerLabel1x1 };

class MainWindowRefreshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The raw pointer is taken before the move, since the message service owns the object
        // afterwards. It stays good until TearDown installs a null service.
        auto service = std::make_unique<TRecordingMessageService>();
        messages = service.get();
        SetMessageService(std::move(service));
        window = std::make_unique<TLPMainForm>();
    }
    void TearDown() override
    {
        // The window is destroyed while the message service and the dialog hooks are still in
        // place, in case closing makes use of them.
        window.reset();
        DocumentDialogs() = {};
        SetMessageService(nullptr);
        AppEnviron.reset();
    }
    // Opens a design through the real command with a factory in place of the dialog. The returned
    // pointer does not own the sheet and must not be used once the design is closed.
    TSheetObject* NewDesign(TDesignKind kind)
    {
        DocumentDialogs().NewSheet = [kind] {
            TSheetLayout layout;
            // Per label for both PerLabel kinds, including the 1 x 1 paper; Shared2x5 alone is
            // false.
            layout.PerLabelDesigns = kind != TDesignKind::Shared2x5;
            std::unique_ptr<TSheetObject> sheet = SheetManager().NewSheet();
            sheet->NewType(kind == TDesignKind::PerLabel1x1 ? MakeGridPaper(1, 1) : MakeGridPaper(2, 5), layout);
            return sheet;
        };
        Trigger("ActionNew");
        return window->GetCurrentSheet();
    }
    QAction* Act(const char* name) const { return window->Action(QString::fromLatin1(name)); }
    void Trigger(const char* name) { Act(name)->trigger(); }
    bool Enabled(const char* name) const { return Act(name)->isEnabled(); }
    TCardEditor& Editor() const { return *window->CardEditor(); }
    // The face takes ownership, so the raw pointer is kept before the move. It needs an open
    // design with a current face and is valid while the object stays on that face.
    TDrawObject* AddToFace(std::unique_ptr<TDrawObject> object)
    {
        TDrawObject* added = object.get();
        Editor().GetCard()->AddObject(std::move(object));
        return added;
    }
    // Queues the reply to a question. It has to be called before the command that asks, because
    // the command runs to its end inside Trigger.
    void Answer(TMsgResult result) { messages->Answers.push_back(result); }

    TempConfigHome config;
    TRecordingMessageService* messages = nullptr;
    std::unique_ptr<TLPMainForm> window;
};

// The commands that reach several faces: the whole sheet, a column or a row. The variants for one
// face follow other rules and are checked by name where needed.
const char* const FaceActions[] = {"ActionCardViewerPasteAll", "ActionCardViewerPasteVert", "ActionCardViewerPasteHorz",
                                   "ActionCardViewerClearAll", "ActionCardViewerClearVert", "ActionCardViewerClearHorz"};

TEST_F(MainWindowRefreshTest, WithoutADesignOnlyNewAndOpenAreOffered)
{
    // The loops pass the name into the failure text, since the line number alone would not tell
    // which action failed.
    for (const char* name : {"ActionNew", "ActionNewFile", "ActionOpenFile"})
        EXPECT_TRUE(Enabled(name)) << name;
    for (const char* name : {"ActionSaveFile", "ActionSaveAsFile", "ActionCloseFile", "ActionUndo", "ActionCopy",
                             "ActionPaste", "ActionChar", "ActionRectangle", "ActionZoomIn", "ActionMag100",
                             "ActionGroup", "ActionIncludedSelect", "ActionCardViewerPasteOne", "ActionCardViewerClearOne"})
        EXPECT_FALSE(Enabled(name)) << name;
    for (const char* name : FaceActions)
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_EQ(window->windowTitle(), SjisToQString(AppName));
    EXPECT_TRUE(window->StatusPanel(0)->text().isEmpty());
    EXPECT_TRUE(window->StatusPanel(2)->text().isEmpty());
    EXPECT_FALSE(window->CardIndexCombo()->isEnabled());
}

TEST_F(MainWindowRefreshTest, EachStateOffersItsActionsForEachKindOfDesign)
{
    // FaceWork is the clearing of several faces and needs the whole sheet, per-label designs and
    // more than one face, so just one row has it. Navigation needs per-label designs in the
    // one-face state, and the 1 x 1 paper has it too although there is nowhere to go.
    const struct {
        TDesignKind Kind;
        TEditorState State;
        bool FaceWork;
        bool Insert;
        bool Navigation;
    } cases[] = {
        {TDesignKind::PerLabel2x5, TEditorState::OneFace, false, true, true},
        {TDesignKind::PerLabel2x5, TEditorState::WholeSheet, true, false, false},
        {TDesignKind::Shared2x5, TEditorState::OneFace, false, true, false},
        {TDesignKind::Shared2x5, TEditorState::WholeSheet, false, false, false},
        {TDesignKind::PerLabel1x1, TEditorState::WholeSheet, false, false, false},
        {TDesignKind::PerLabel1x1, TEditorState::OneFace, false, true, true},
    };
    for (const auto& c : cases) {
        // The trace is a two-digit number, kind in front and state behind, so a failure can be
        // traced to its row.
        SCOPED_TRACE(static_cast<int>(c.Kind) * 10 + static_cast<int>(c.State));
        NewDesign(c.Kind);
        // A new design opens in the one-face state, so the switch is made just for the whole-sheet
        // rows. The assertion after it confirms both cases.
        if (c.State == TEditorState::WholeSheet)
            Trigger("ActionSheetMode");
        ASSERT_EQ(window->GetEditorState(), c.State);
        for (const char* name : {"ActionCardViewerClearAll", "ActionCardViewerClearVert", "ActionCardViewerClearHorz"})
            EXPECT_EQ(Enabled(name), c.FaceWork) << name;
        for (const char* name : {"ActionCardViewerPasteAll", "ActionCardViewerPasteVert", "ActionCardViewerPasteHorz"})
            EXPECT_FALSE(Enabled(name)) << name << " without a copied face";
        // Select-all shares the loop but is expected off in each row, because the faces are empty
        // and there is nothing to select.
        for (const char* name : {"ActionChar", "ActionRectangle", "ActionGridVisible", "ActionSelectAll"})
            EXPECT_EQ(Enabled(name), c.Insert && QByteArray(name) != "ActionSelectAll") << name;
        EXPECT_EQ(Enabled("ActionIncludedSelect"), c.State == TEditorState::OneFace);
        EXPECT_TRUE(Enabled("ActionSaveAsFile"));
        EXPECT_TRUE(Enabled("ActionMag100"));
        EXPECT_EQ(window->CardIndexCombo()->isEnabled(), c.Navigation);
        EXPECT_EQ(Act("ActionSheetMode")->isChecked(), c.State == TEditorState::WholeSheet) << "the face tab shows";
        EXPECT_EQ(Act("ActionDesignMode")->isChecked(), c.State == TEditorState::OneFace);
        // Closes the design so that the next row starts from the state without one and no state of
        // this row carries over.
        Trigger("ActionCloseAllFile");
    }
}

TEST_F(MainWindowRefreshTest, TheOneFaceRulesFollowTheSelection)
{
    NewDesign(TDesignKind::PerLabel2x5);
    TDrawObject* a = AddToFace(CreateDrawObjectOf<TDrawRectangle>());
    TDrawObject* b = AddToFace(CreateDrawObjectOf<TDrawRectangle>());
    // Starts from a known empty selection, whatever adding the two rectangles did to it.
    Editor().ClearSelection();
    window->UpdateMainWindow(0);
    EXPECT_TRUE(Enabled("ActionSelectAll"));
    EXPECT_FALSE(Enabled("ActionCopy")) << "nothing selected";
    // With nothing selected neither lock check is set. They describe the selected objects, so "not
    // locked" must not be shown for an empty selection.
    EXPECT_FALSE(Act("ActionLock")->isChecked());
    EXPECT_FALSE(Act("ActionUnLock")->isChecked());
    Editor().AddSelection(a);
    window->UpdateMainWindow(0);
    EXPECT_TRUE(Enabled("ActionCopy"));
    EXPECT_FALSE(Enabled("ActionGroup")) << "one object";
    EXPECT_TRUE(Act("ActionUnLock")->isChecked()) << "none locked";
    // The second object is added to the selection without clearing it. Two objects are what
    // grouping and aligning need.
    Editor().AddSelection(b);
    window->UpdateMainWindow(0);
    EXPECT_TRUE(Enabled("ActionGroup"));
    EXPECT_TRUE(Enabled("ActionShiftLeft"));
    EXPECT_TRUE(Enabled("ActionSaveFile")) << "the added objects changed the design";
}

// Each check of the view menu and the mode actions names a state: after every way of changing
// one, each shows its own state.
TEST_F(MainWindowRefreshTest, TheViewMenusChecksFollowTheirStatesAfterEachWayOfChangingThem)
{
    window->resize(1000, 700);
    window->show();
    TSheetObject* sheet = NewDesign(TDesignKind::PerLabel2x5);
    // Uses an expectation because the lambda returns a value, and the ASSERT macros of gtest may
    // be used in void functions alone. A missing button is reported here by its name.
    const auto button = [this](const char* name) {
        auto* found = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    // The dialog is modal, so the handler has to be set before the action is triggered: it picks
    // the first option and presses OK while the trigger is still running. It is removed at once so
    // that a later dialog does not meet it.
    const auto gridDialog = [this] {
        SetModalHandler([](QDialog& dialog) {
            auto& grid = dynamic_cast<TGridSetDlg&>(dialog);
            grid.AdjustGridSelect()->button(0)->click();
            grid.OkButton()->click();
        });
        Trigger("ActionGridSet");
        SetModalHandler({});
    };
    const auto guideDialog = [this] {
        SetModalHandler([](QDialog& dialog) {
            auto& guides = dynamic_cast<TGuideSetDlg&>(dialog);
            // Sets the check to true instead of clicking it. The preceding step has toggled the
            // guide snap, and a click would depend on the state that left behind.
            guides.GuideSnapCheck()->setChecked(true);
            guides.OkButton()->click();
        });
        Trigger("ActionGuideSet");
        SetModalHandler({});
    };
    // The steps run one after the other on the same design, so each one starts from what the
    // earlier ones left. The toggles that come twice therefore return to their first value, and a
    // moved row changes the start of all that follow.
    const struct {
        const char* Way;
        std::function<void()> Change;
    } ways[] = {
        {"a new design", [] {}},
        {"グリッド表示", [this] { Trigger("ActionGridVisible"); }},
        {"グリッド表示 again", [this] { Trigger("ActionGridVisible"); }},
        {"グリッドに合わせる", [this] { Trigger("ActionGridSnap"); }},
        {"グリッドに合わせる again", [this] { Trigger("ActionGridSnap"); }},
        {"the grid dialog", gridDialog},
        {"ガイドに合わせる", [this] { Trigger("ActionGuideSnap"); }},
        {"the guide dialog", guideDialog},
        {"オブジェクト枠", [this] { Trigger("ActionVisibleCharFrame"); }},
        {"含まれる選択", [this] { Trigger("ActionIncludedSelect"); }},
        {"交差する選択", [this] { Trigger("ActionIntersectSelect"); }},
        {"高さに合わせる", [this] { Trigger("ActionMagHeight"); }},
        {"幅に合わせる", [this] { Trigger("ActionMagWidth"); }},
        {"全体表示", [this] { Trigger("ActionMagNarrow"); }},
        {"100%", [this] { Trigger("ActionMag100"); }},
        {"拡大", [this] { Trigger("ActionZoomIn"); }},
        {"the text tab", [&] { button("MainToolCharacterBtn")->click(); }},
        {"the toolbar's 一面編集 back", [&] { button("MainToolCardEditBtn")->click(); }},
        // The refresh after an added text turns to the text tab.
        {"a text added on the face tab", [this] { AddToFace(CreateDrawObjectOf<TDrawCharacter>()); }},
        {"the toolbar's 全面編集", [&] { button("MainToolSheetEditBtn")->click(); }},
        {"the toolbar's 一面編集", [&] { button("MainToolCardEditBtn")->click(); }},
        {"全面編集", [this] { Trigger("ActionSheetMode"); }},
        {"ラベル編集", [this] { Trigger("ActionDesignMode"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Way);
        way.Change();
        // State and tab are read after the change and not before, since a step may alter both. The
        // mode checks depend on the two together: on the text tab the editor is in the one-face
        // state, yet neither mode is checked.
        const TEditorState state = window->GetEditorState();
        const bool faceTab = window->ObjPageControl()->TabIndex() == 0;
        EXPECT_EQ(Act("ActionDesignMode")->isChecked(), faceTab && state == TEditorState::OneFace);
        EXPECT_EQ(Act("ActionSheetMode")->isChecked(), faceTab && state == TEditorState::WholeSheet);
        // The checks below speak of the face editor, so they are compared in the one-face state.
        // In the whole sheet just the two mode checks above apply.
        if (state != TEditorState::OneFace)
            continue;
        EXPECT_EQ(Act("ActionGridVisible")->isChecked(), bool(sheet->GridVisible));
        EXPECT_EQ(Act("ActionGridSnap")->isChecked(), bool(sheet->GridSnap));
        EXPECT_EQ(Act("ActionGuideSnap")->isChecked(), bool(sheet->GuideSnap));
        EXPECT_EQ(Act("ActionVisibleCharFrame")->isChecked(), Editor().GetObjectFrameVisible());
        EXPECT_EQ(Act("ActionIncludedSelect")->isChecked(), Editor().GetRubberBandMode() == TRubberBandMode::Include);
        EXPECT_EQ(Act("ActionIntersectSelect")->isChecked(), Editor().GetRubberBandMode() == TRubberBandMode::Intersect);
        // Besides percentages the zoom has three fitting values, as the checks below show: 0 for
        // the whole face, -1 for the width and -2 for the height. At other percentages, as zooming
        // in may give, none of the four is checked.
        const int32_t zoom = Editor().GetZoom(100);
        EXPECT_EQ(Act("ActionMag100")->isChecked(), zoom == 100) << zoom;
        EXPECT_EQ(Act("ActionMagNarrow")->isChecked(), zoom == 0) << zoom;
        EXPECT_EQ(Act("ActionMagWidth")->isChecked(), zoom == -1) << zoom;
        EXPECT_EQ(Act("ActionMagHeight")->isChecked(), zoom == -2) << zoom;
    }
    // Without this the loop could pass with the dialogs doing nothing, because it merely compares
    // the checks with the sheet.
    EXPECT_TRUE(sheet->GridSnap && sheet->GuideSnap) << "the dialogs switched both on";
    EXPECT_EQ(window->GetEditorState(), TEditorState::OneFace);
}

// Counts the paints of a widget.
class TPaintCounter : public QObject {
public:
    // Watches the widget from outside through an event filter, so the viewer needs no change to be
    // counted. Qt drops the filter by itself when this object is destroyed.
    explicit TPaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison gives 0 or 1, so the count grows on paint events and other events leave
        // it alone.
        Paints += event->type() == QEvent::Paint;
        // False passes the event on. With true the widget would never get to paint.
        return false;
    }
};

TEST_F(MainWindowRefreshTest, TheFaceViewerFollowsAnAlignmentAtOnce)
{
    window->resize(1000, 700);
    // Qt sends paint events to visible widgets, so the window has to be shown even offscreen for
    // the counter to see something.
    window->show();
    NewDesign(TDesignKind::PerLabel2x5);
    auto box = CreateDrawObjectOf<TDrawRectangle>();
    // A box 1000 wide and 500 high with its left edge at 100, away from the centre, so that
    // centring has to move it.
    box->Frame() = TCoordRect(100, 100, 1100, 600);
    TDrawObject* added = AddToFace(std::move(box));
    Editor().AddSelection(added);
    window->UpdateMainWindow(0);
    ASSERT_TRUE(window->CardViewer()->Panel()->isVisible());
    // Delivers the paints still waiting from the show and the insert before the counter is
    // installed. Otherwise they would be counted as the effect of the alignment.
    QCoreApplication::processEvents();
    TPaintCounter viewer(*window->CardViewer()->Panel());
    Trigger("ActionHorCenter");
    // A repaint that was requested by update() comes with the event loop, so it has to run before
    // the count is read. No other refresh is called in between.
    QCoreApplication::processEvents();
    EXPECT_NE(added->GetCoordBox().Left, 100) << "centred";
    EXPECT_GT(viewer.Paints, 0) << "the viewer shows it";
}

TEST_F(MainWindowRefreshTest, TheMousePositionShowsTheCoordinatesOfTheMarkersAndGoesWithTheLastDesign)
{
    NewDesign(TDesignKind::PerLabel2x5);
    // The displayed position is measured from the page origin, so the test adds its offsets to it.
    // An offset of 1234 reads as 12.34 mm and 560 as 5.60 mm, which makes one unit a hundredth of
    // a millimetre.
    const TPoint origin = Editor().GetPageOrigin();
    const struct {
        TRulerMarkers Markers;
        const char* Text;
    } rows[] = {
        {rmBoth, "↑　12.34, 5.60 mm"},
        {rmX, "↑　12.34 mm"},
        {rmY, "↑　5.60 mm"},
        {rmNone, "↑　"},
    };
    for (const auto& row : rows) {
        // The markers decide which coordinates appear: both, one of the two, or none, where the
        // arrow and its wide space still remain.
        Editor().ShowMousePosition({origin.X + 1234, origin.Y + 560}, row.Markers);
        EXPECT_EQ(window->StatusPanel(1)->text(), QString::fromUtf8(row.Text)) << row.Markers;
    }
    // Puts a full position back after the last row, so that the empty text after closing is
    // clearly the work of the close.
    Editor().ShowMousePosition({origin.X + 1234, origin.Y + 560}, rmBoth);
    Trigger("ActionCloseAllFile");
    ASSERT_EQ(window->GetEditorState(), TEditorState::None);
    EXPECT_EQ(window->StatusPanel(1)->text(), QString()) << "no design, no position";
}

TEST_F(MainWindowRefreshTest, AUniformSelectionTurnsToItsTabAndAMixedOneStays)
{
    NewDesign(TDesignKind::Shared2x5);
    TDrawObject* text = AddToFace(CreateDrawObjectOf<TDrawCharacter>());
    TDrawObject* line = AddToFace(CreateDrawObjectOf<TDrawLine>());
    TDrawObject* box = AddToFace(CreateDrawObjectOf<TDrawRectangle>());
    // Tab 7 is one that none of these selections turns to. It is set by hand so that a move, or
    // the lack of one, can be seen.
    window->ObjPageControl()->SetTabIndex(7);
    Editor().AddSelection(box);
    window->UpdateMainWindow(0);
    EXPECT_EQ(window->ObjPageControl()->TabIndex(), 2) << "shapes";
    // The text must be selected alone. With the rectangle still in the selection the two kinds
    // would be mixed and the tab would not turn.
    Editor().ClearSelection();
    Editor().AddSelection(text);
    window->UpdateMainWindow(0);
    EXPECT_EQ(window->ObjPageControl()->TabIndex(), 1) << "text";
    Editor().AddSelection(line);
    // Goes back to the neutral tab after the line has joined the selection and before the refresh,
    // so tab 7 can remain just if the mixed selection turns nothing.
    window->ObjPageControl()->SetTabIndex(7);
    window->UpdateMainWindow(0);
    EXPECT_EQ(window->ObjPageControl()->TabIndex(), 7) << "a text and a line keep the tab";
}

TEST_F(MainWindowRefreshTest, TheStatusBarAndTheFaceTabNameThePaper)
{
    NewDesign(TDesignKind::PerLabel2x5);
    EXPECT_EQ(window->StatusPanel(0)->text(), QStringLiteral("品番：A"));
    EXPECT_EQ(window->StatusPanel(2)->text(), QStringLiteral("面サイズ：A4ｻｲｽﾞ"));
    EXPECT_EQ(window->PaperLabel(2)->text(), QStringLiteral("縦"));
    EXPECT_EQ(window->PaperLabel(3)->text(), QStringLiteral("繰り返しラベル\n横 2 × 縦 5 枚"));
    EXPECT_EQ(window->PaperLabel(4)->text(), QStringLiteral("ラベル別ﾃﾞｻﾞｲﾝ"));
    // One entry per face of the 2 x 5 paper, so 2 * 5 = 10.
    EXPECT_EQ(window->CardIndexCombo()->count(), 10);
    Trigger("ActionCloseFile");
    EXPECT_TRUE(window->StatusPanel(0)->text().isEmpty());
    EXPECT_TRUE(window->PaperLabel(0)->text().isEmpty());
}

TEST_F(MainWindowRefreshTest, AFaceCopiedInTheWholeSheetPastesToTheNineOthersAndIsForgottenWithItsDesign)
{
    TSheetObject* sheet = NewDesign(TDesignKind::PerLabel2x5);
    AddToFace(CreateDrawObjectOf<TDrawRectangle>());
    // The address is kept to compare identity: copying in the whole sheet remembers this very face
    // and not a duplicate of its objects. That is why the window has to drop it when its design
    // goes.
    TCardObject* copied = Editor().GetCard();
    Trigger("ActionSheetMode");
    Trigger("ActionCopy");
    ASSERT_EQ(window->CopiedFace(), copied);
    EXPECT_TRUE(Enabled("ActionCardViewerPasteAll"));
    // The paste replaces all faces and asks first, so the answer has to be waiting before the
    // trigger.
    Answer(TMsgResult::Ok);
    Trigger("ActionCardViewerPasteAll");
    // The count is 1 on the source face as well. Pasting must neither empty it nor add a second
    // rectangle to it.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(sheet->FrontCards().GetItem(i)->Objects.Count(), 1) << i;
    EXPECT_EQ(SjisToQString(messages->Shown.back().Text),
              QStringLiteral("コピーされたラベル面を全ラベル面に貼り付けます。\r既存のデザインはすべて破棄されます。よろしいですか？"));

    // The design goes; its face must not be pasted into the next one.
    Answer(TMsgResult::No);  // not saved
    Trigger("ActionCloseFile");
    EXPECT_EQ(window->CopiedFace(), nullptr);
    TSheetObject* next = NewDesign(TDesignKind::PerLabel2x5);
    Trigger("ActionSheetMode");
    EXPECT_FALSE(Enabled("ActionCardViewerPasteAll"));
    // The number of messages before the two commands. If either asked its question, it would grow,
    // even if the faces stayed empty.
    const size_t shown = messages->Shown.size();
    Trigger("ActionCardViewerPasteAll");
    Trigger("ActionPaste");
    EXPECT_EQ(messages->Shown.size(), shown) << "nothing to paste, nothing asked";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(next->FrontCards().GetItem(i)->Objects.Count(), 0) << i;
}

TEST_F(MainWindowRefreshTest, ClearingAllFacesForgetsTheCopiedFaceAndACancelChangesNothing)
{
    TSheetObject* sheet = NewDesign(TDesignKind::PerLabel2x5);
    AddToFace(CreateDrawObjectOf<TDrawRectangle>());
    Trigger("ActionSheetMode");
    Trigger("ActionCopy");
    // The first round cancels: both the object and the remembered face must survive. The same
    // command is then confirmed, so the two outcomes differ by the answer alone.
    Answer(TMsgResult::Cancel);
    Trigger("ActionCardViewerClearAll");
    EXPECT_EQ(sheet->FrontCards().GetItem(0)->Objects.Count(), 1);
    EXPECT_NE(window->CopiedFace(), nullptr);
    Answer(TMsgResult::Ok);
    Trigger("ActionCardViewerClearAll");
    EXPECT_EQ(sheet->FrontCards().GetItem(0)->Objects.Count(), 0);
    // The remembered face has just been emptied. If it were kept, the paste commands would stay on
    // and spread an empty face.
    EXPECT_EQ(window->CopiedFace(), nullptr);
    EXPECT_FALSE(Enabled("ActionCardViewerPasteAll"));
    // The explicit refresh must still have its effect after the clear. If the command left the
    // refresh blocked, the save action would not follow the changed design.
    window->UpdateMainWindow(0);
    EXPECT_TRUE(Enabled("ActionSaveFile")) << "the refresh runs again after the command";
}

TEST_F(MainWindowRefreshTest, FaceNavigationStepsThroughPerLabelFaces)
{
    TSheetObject* sheet = NewDesign(TDesignKind::PerLabel2x5);
    // A new design shows its first face, so there is no earlier one to step to.
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("CardPrevBtn"))->isEnabled());
    // Emits the combo's signal as a user's choice would, but without moving its index. The index
    // of 9 found below was therefore set by the window itself.
    window->CardIndexCombo()->activated(9);
    EXPECT_EQ(Editor().GetCard(), sheet->FrontCards().GetItem(9));
    EXPECT_EQ(window->CardIndexCombo()->currentIndex(), 9);
    // Index 9 is the last of ten faces, so the next button goes off and the previous one comes on.
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("CardNextBtn"))->isEnabled());
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("CardPrevBtn"))->isEnabled());
}

} // namespace

namespace {

TEST_F(MainWindowRefreshTest, DeleteAndTheClipboardKeysFollowTheFocus)
{
    NewDesign(TDesignKind::Shared2x5);
    window->show();
    // A widget has the keyboard focus in Qt just while its window is the active one, and offscreen
    // nobody clicks the window to make it so.
    QApplication::setActiveWindow(window.get());
    // Running the event loop after setFocus lets the window react to the change before the
    // shortcuts are read.
    const auto focus = [](QWidget* widget) {
        widget->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    };
    focus(&Editor());
    EXPECT_EQ(Act("ActionClear")->shortcut(), QKeySequence(Qt::Key_Delete));
    Trigger("ActionChar");  // a text, and the focus goes to its text box
    QApplication::processEvents();
    ASSERT_TRUE(window->RichEdit()->hasFocus());
    // While the text box has the focus, the plain keys must reach it for editing text, so the
    // object commands move to longer combinations and return with the focus.
    EXPECT_EQ(Act("ActionClear")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete)) << "the text box deletes text";
    EXPECT_EQ(Act("ActionCopy")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    EXPECT_EQ(Act("ActionPaste")->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V));
    focus(&Editor());
    EXPECT_EQ(Act("ActionCut")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(Act("ActionClear")->shortcut(), QKeySequence(Qt::Key_Delete));
}

TEST_F(MainWindowRefreshTest, HelpWithoutTheManualSaysWhichFileIsMissing)
{
    EXPECT_TRUE(Enabled("ActionHelp"));
    Trigger("ActionHelp");
    ASSERT_FALSE(messages->Shown.empty());
    // Compares the end of the text alone, because the folder in front of it depends on where the
    // test runs.
    EXPECT_TRUE(SjisToQString(messages->Shown.back().Text).endsWith(QStringLiteral("/manual/manual.htmlがオープンできません")));
}

// The manual goes to the desktop's opener; when that cannot show it (no browser: xdg-open ends
// with a failure code, here the real one in its generic mode), the user is told so and where
// the manual is. The window is never held while the opener runs.
TEST_F(MainWindowRefreshTest, HelpSaysWhereTheManualIsWhenNoBrowserCanShowIt)
{
    // The temporary home comes first, since the path of the manual is worked out from the user
    // data root right after it. It also carries the environment changes made below.
    TTempHome home;
    const QString manual = SjisToQString(PathCombine(PathCombine(UserDataRoot(), "manual"), "manual.html"));
    QDir().mkpath(QFileInfo(manual).absolutePath());
    {
        // The inner block closes the file, so its content is on disk before an opener is started.
        QFile file(manual);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><title>manual</title></html>");
    }
    // Where no desktop chooses the opener and nothing can show a page.
    const QString empty = home.Path() + QStringLiteral("/empty");
    QDir().mkpath(empty);
    // These variables would let xdg-open pick the opener of the desktop that the test happens to
    // run on. Cleared, they leave it to its generic mode.
    for (const char* variable : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID", "KDE_FULL_SESSION"})
        home.Set(variable, {});
    home.Set("XDG_DATA_DIRS", empty);
    // Names a command that does not exist, so the generic mode has nothing it could start.
    home.Set("BROWSER", QStringLiteral("no-such-browser"));
    home.Set("DISPLAY", QStringLiteral(":0"));
    // Saved before the first row changes it, since the row with the real xdg-open needs the
    // original search path.
    const QString path = qEnvironmentVariable("PATH");
    const QString told = QStringLiteral("WEBブラウザを起動できませんでした。\r\r"
                                        "マニュアルは次のファイルです。ブラウザで開いてご覧ください。\r\r") + manual;
    // The opener field has three cases: null keeps the system's xdg-open, an empty string leaves
    // none to be found, and other text becomes the body of a script of that name.
    struct Row {
        const char* opener;  // a stand-in xdg-open's script; null: the real one; "": none
        bool failed;
        const char* why;
    };
    const Row rows[] = {
        {nullptr, true, "the real xdg-open finds no browser"},
        {"exit 0", false, "a browser showed it"},
        {"exit 4", true, "the browser could not be started"},
        {"kill -SEGV $$", true, "the opener crashed"},
        {"", true, "no opener at all"},
    };
    int round = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        // A new folder per round (tools1, tools2 and so on), so a script of an earlier row cannot
        // be found in a later one. For the row without an opener the folder simply stays empty.
        const QString tools = home.Path() + QStringLiteral("/tools%1").arg(++round);
        QDir().mkpath(tools);
        if (!row.opener) {
            home.Set("PATH", path);
        } else {
            // The folder replaces the search path instead of being put in front of it, so the real
            // xdg-open cannot step in. The scripts still run because their first line names the
            // shell by its full path.
            home.Set("PATH", tools);
            if (*row.opener) {
                QFile opener(tools + QStringLiteral("/xdg-open"));
                ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
                opener.write(QByteArray("#!/bin/sh\n") + row.opener + "\n");
                // Without the execute permission the script could not be started, and the row
                // would test a missing opener instead.
                opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            }
        }
        // Drops the messages of the row before, so the counts below belong to this one.
        messages->Shown.clear();
        Trigger("ActionHelp");
        // The action has to return while the opener may still be running. A message already
        // present here would mean that the window had waited for it.
        EXPECT_TRUE(messages->Shown.empty()) << "nothing is said before the opener has ended";
        // Looks for processes among the window's children. One that has ended and been deleted is
        // no longer in the list and counts as not running, so the check does not depend on when
        // the window cleans up.
        const auto running = [&] {
            const QList<QProcess*> openers = window->findChildren<QProcess*>();
            return std::any_of(openers.begin(), openers.end(),
                               [](const QProcess* opener) { return opener->state() != QProcess::NotRunning; });
        };
        QDeadlineTimer deadline(30000);
        // Waits for the process to end and, in the rows that fail, for the message too, because it
        // may come slightly later than the end. The limit of 30 seconds keeps a hanging opener
        // from blocking the whole run.
        while (!deadline.hasExpired() && (running() || (row.failed && messages->Shown.empty())))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // One more round, so that a message still on its way in the successful row would be seen
        // by the check for none.
        QCoreApplication::processEvents();
        EXPECT_FALSE(running()) << "the opener ended";
        if (row.failed) {
            ASSERT_EQ(messages->Shown.size(), 1u);
            EXPECT_EQ(SjisToQString(messages->Shown.back().Text), told);
        } else {
            EXPECT_TRUE(messages->Shown.empty());
        }
    }
}

} // namespace

namespace {

// When an action is on, for an empty new design with nothing selected and no clipboard
// content, copied face, binding or registered library tools.
enum class TWhen { Always, WithDesign, OneFace, FaceWork, Never };

// One row per action with the condition under which it is on. Never means never for an empty new
// design: undo, copy or grouping come on with content or a selection, which this test does not
// create. ActionSaveFile is not in the table, because its state follows the sheet's modified flag
// and is compared separately. A new action needs a row here to be covered.
const std::pair<const char*, TWhen> ActionStates[] = {
    {"ActionNew", TWhen::Always}, {"ActionNewFile", TWhen::Always}, {"ActionOpenFile", TWhen::Always},
    {"ActionOpenTemplateFile", TWhen::Always}, {"ActionEnvironSet", TWhen::Always}, {"ActionExit", TWhen::Always},
    {"ActionHelp", TWhen::Always}, {"ActionAbout", TWhen::Always}, {"ActionSiteLinkRM", TWhen::Always},
    {"ActionSiteLinkVarnek", TWhen::Always}, {"ActionSiteLinkTopics", TWhen::Always},
    {"ActionSiteLinkUpdate", TWhen::Always}, {"ActionSupport", TWhen::Always},
    {"ActionCloseFile", TWhen::WithDesign}, {"ActionCloseAllFile", TWhen::WithDesign},
    {"ActionSaveAsFile", TWhen::WithDesign}, {"ActionSaveAllFile", TWhen::WithDesign},
    {"ActionDuplicateFile", TWhen::WithDesign}, {"ActionDesignMode", TWhen::WithDesign},
    {"ActionSheetMode", TWhen::WithDesign}, {"ActionVisibleCharFrame", TWhen::WithDesign},
    {"ActionPrint", TWhen::WithDesign}, {"ActionPaperSet", TWhen::WithDesign}, {"ActionMag100", TWhen::WithDesign},
    {"ActionMagNarrow", TWhen::WithDesign}, {"ActionMagWidth", TWhen::WithDesign},
    {"ActionMagHeight", TWhen::WithDesign}, {"ActionZoomOut", TWhen::WithDesign},
    {"ActionChar", TWhen::OneFace}, {"ActionLine", TWhen::OneFace}, {"ActionRectangle", TWhen::OneFace},
    {"ActionEllipse", TWhen::OneFace}, {"ActionImage", TWhen::OneFace}, {"ActionGridVisible", TWhen::OneFace},
    {"ActionGridSnap", TWhen::OneFace}, {"ActionGuideSnap", TWhen::OneFace}, {"ActionGridSet", TWhen::OneFace},
    {"ActionGuideSet", TWhen::OneFace}, {"ActionIncludedSelect", TWhen::OneFace},
    {"ActionIntersectSelect", TWhen::OneFace},
    {"ActionCardViewerClear", TWhen::Never}, {"ActionCardViewerClearOne", TWhen::Never},
    {"ActionCardViewerClearAll", TWhen::FaceWork}, {"ActionCardViewerClearVert", TWhen::FaceWork},
    {"ActionCardViewerClearHorz", TWhen::FaceWork}, {"ActionCardViewerPaste", TWhen::Never},
    {"ActionCardViewerPasteOne", TWhen::Never}, {"ActionCardViewerPasteAll", TWhen::Never},
    {"ActionCardViewerPasteVert", TWhen::Never}, {"ActionCardViewerPasteHorz", TWhen::Never},
    {"ActionUndo", TWhen::Never}, {"ActionRedo", TWhen::Never}, {"ActionCut", TWhen::Never},
    {"ActionCopy", TWhen::Never}, {"ActionClear", TWhen::Never}, {"ActionSelectAll", TWhen::Never},
    {"ActionGroup", TWhen::Never}, {"ActionUngroup", TWhen::Never}, {"ActionLock", TWhen::Never},
    {"ActionUnLock", TWhen::Never}, {"ActionUp", TWhen::Never}, {"ActionDown", TWhen::Never},
    {"ActionMustUp", TWhen::Never}, {"ActionMustDown", TWhen::Never}, {"ActionShiftLeft", TWhen::Never},
    {"ActionShiftRight", TWhen::Never}, {"ActionShiftTop", TWhen::Never}, {"ActionShiftBottom", TWhen::Never},
    {"ActionHorizontal", TWhen::Never}, {"ActionVertical", TWhen::Never}, {"ActionVerArrange", TWhen::Never},
    {"ActionHorArrange", TWhen::Never}, {"ActionVerCenter", TWhen::Never}, {"ActionHorCenter", TWhen::Never},
    {"ActionVerHorCenter", TWhen::Never}, {"ActionOneCard", TWhen::Never}, {"ActionBackSet", TWhen::Never},
    {"ActionObjConv", TWhen::Never}, {"ActionAutoShape", TWhen::Never}, {"ActionBarcode", TWhen::Never},
    {"ActionPutin", TWhen::Never}, {"ActionConvPutin", TWhen::Never}, {"ActionConvPutinChar", TWhen::Never},
    {"ActionConvPutinBarcode", TWhen::Never}, {"ActionConvPutinIllust", TWhen::Never},
    {"ActionPutinChar", TWhen::Never}, {"ActionPutinBarcode", TWhen::Never}, {"ActionPutinIllust", TWhen::Never},
};

} // namespace

TEST_F(MainWindowRefreshTest, EveryActionHasItsStateInEachEditorStateForEachKindOfDesign)
{
    for (TDesignKind kind : {TDesignKind::PerLabel2x5, TDesignKind::Shared2x5, TDesignKind::PerLabel1x1}) {
        for (TEditorState state : {TEditorState::None, TEditorState::OneFace, TEditorState::WholeSheet}) {
            SCOPED_TRACE(static_cast<int>(kind) * 10 + static_cast<int>(state));
            // For the state None no design is opened, and the close at the end of each round makes
            // sure that none is left over. The kind has no effect in that case.
            if (state != TEditorState::None)
                NewDesign(kind);
            if (state == TEditorState::WholeSheet)
                Trigger("ActionSheetMode");
            ASSERT_EQ(window->GetEditorState(), state);
            // Several faces can be worked on just in the whole sheet of a per-label design with
            // more than one label, so a single one of the nine combinations sets this.
            const bool faceWork = state == TEditorState::WholeSheet && kind == TDesignKind::PerLabel2x5;
            for (const auto& [name, when] : ActionStates) {
                const bool expected = when == TWhen::Always || (when == TWhen::WithDesign && state != TEditorState::None) ||
                                      (when == TWhen::OneFace && state == TEditorState::OneFace) ||
                                      (when == TWhen::FaceWork && faceWork);
                EXPECT_EQ(Enabled(name), expected) << name;
            }
            const TSheetObject* sheet = window->GetCurrentSheet();
            // Without a design the sheet is null and the action has to be off. Otherwise it
            // follows the modified flag, whatever the new design has set it to.
            EXPECT_EQ(Enabled("ActionSaveFile"), sheet && sheet->IsModified());
            for (int i = 0; i < MainToolCount; ++i) {
                const auto tool = static_cast<TMainTool>(i);
                const bool merge = tool == TMainTool::Putin || tool == TMainTool::Numbering;
                // Exit is always on. The others need a design, Save is off because the new one has
                // nothing to save, and the two merge tools need the shared design because no merge
                // data is set here.
                const bool expected = tool == TMainTool::AppExit ||
                                      (state != TEditorState::None && tool != TMainTool::Save &&
                                       (!merge || kind == TDesignKind::Shared2x5));
                EXPECT_EQ(window->MainToolButton(tool)->isEnabled(), expected) << MainToolRow(tool).Name;
            }
            // The pressed button is looked up by tab and state together, since tab 0 belongs to
            // two buttons, one per state.
            EXPECT_TRUE(window->MainToolButton(MainToolOfTab(window->ObjPageControl()->TabIndex(), state))->isChecked());
            Trigger("ActionCloseAllFile");
        }
    }
}

TEST_F(MainWindowRefreshTest, FacesOfALabelFaceMergeDesignAreNeitherPastedNorCleared)
{
    bool placed = true;
    // The callback returns placed at the time it is asked, so the same design can be switched out
    // of the merge layout below. It refers to a local variable and must be withdrawn before the
    // test ends.
    SetDesignMergeInfo({{}, [&placed](const TSheetObject&) { return placed; }, {}});
    NewDesign(TDesignKind::PerLabel2x5);
    AddToFace(CreateDrawObjectOf<TDrawRectangle>());
    Trigger("ActionSheetMode");
    // Copies with the viewer's own button, because ActionCopy is off for such a design. Having a
    // copied face also makes sure that the paste actions are off because of the merge and not for
    // lack of a source.
    window->findChild<QToolButton*>(QStringLiteral("CardViewerCopyBtn"))->click();
    ASSERT_NE(window->CopiedFace(), nullptr) << "copying a face stays possible";
    for (const char* name : FaceActions)
        EXPECT_FALSE(Enabled(name)) << name;
    for (const char* name : {"ActionCardViewerPasteOne", "ActionCardViewerClearOne", "ActionPaste", "ActionCopy",
                             "ActionClear"})
        EXPECT_FALSE(Enabled(name)) << name;
    // The flag alone changes nothing on the screen. The refresh after it asks the callback again,
    // and with the copied face still remembered both the pastes and the clears come on.
    placed = false;
    window->UpdateMainWindow(0);
    for (const char* name : FaceActions)
        EXPECT_TRUE(Enabled(name)) << name;
    EXPECT_TRUE(Enabled("ActionPaste"));
    // TearDown does not reset the merge info in this fixture, and the callback refers to placed,
    // which ends with this test.
    SetDesignMergeInfo({});
}
