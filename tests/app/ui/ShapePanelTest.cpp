// The shape tab's panel over a face editor: which controls each selected kind enables and
// what they show (the newest shape of the selection wins), that filling it leaves the design
// alone, and that each control change is one undoable step through the shape extension.

#include "CataloguePaper.h"
#include "PanelFixture.h"

#include "app/ui/LPMainForm.h"

#include "app/ui/ShapePanel.h"
#include "document/autoshape/DrawAutoShape.h"
#include "document/character/DrawCharacter.h"
#include "document/illust/IllustFixtures.h"
#include "document/line/DrawLine.h"
#include "document/shape/DrawEllipse.h"
#include "editor/ui/CardEdIllustExt.h"
#include "editor/ui/CardEdRectExt.h"
#include "foundation/Environ.h"
#include "foundation/ui/FracSpinEdit.h"
#include "foundation/ui/MyColorComboBox.h"
#include "foundation/ui/MySpinEdit.h"
#include "platform/MessageService.h"
#include "platform/TempConfigHome.h"
#include "support/WidgetFitSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

namespace {

// Puts a rectangle, a text, an ellipse, a line and a registered shape on a face, selects some of
// them and checks the panel in both directions. Refresh carries the selection into the controls;
// operating a control carries a change back to the objects. The count of the face's Performer
// tells the two apart: filling must leave it as it was, while a change adds one step that Undo can
// take back. The last test does without this fixture and runs the same round trip through the
// whole main window.
class ShapePanelTest : public PanelFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first: Add, Face, Editor and Page, used below, are its own.
        PanelFixture::SetUp();
        auto ellipse = std::make_unique<TDrawEllipse>();
        ellipse->Frame() = TCoordRect(3000, 500, 4000, 1500);
        Ellipse = Add(std::move(ellipse));
        auto line = std::make_unique<TDrawLine>();
        line->Ends().End = TCoordPoint(2000, 1000);
        // An arrow at the end, 250 in size and 40 in angle, gives the arrow controls values that a
        // test can recognise when it reads them back.
        line->Arrow().ArrowKind = TArrowKind::AtEnd;
        line->Arrow().ArrowSize.Value = 250;
        line->Arrow().ArrowAngle = 40;
        Line = Add(std::move(line));
        auto shape = std::make_unique<TDrawAutoShape>();
        // The frame is 4000 wide and 1000 high, deliberately not square: the test that replaces
        // the picture works out its expected frame from this.
        shape->Frame() = TCoordRect(500, 3500, 4500, 4500);
        Shape = Add(std::move(shape));
        // Clearing the history after the objects are added lets the tests count steps from 0.
        Face->Performer().Clear();
        Under = new TShapePanel(*Editor, Page);
        Panel = Under;
    }
    // "1" for each enabled control of the list, "0" for each disabled one.
    std::string EnabledMap(std::initializer_list<const char*> names) const
    {
        // One character per name in the order given, so the position in the string identifies the
        // control: in "1110..." the first three are enabled and the fourth is not.
        std::string out;
        for (const char* name : names)
            out += Enabled(name) ? '1' : '0';
        return out;
    }

    TDrawEllipse* Ellipse = nullptr;
    TDrawLine* Line = nullptr;
    TDrawAutoShape* Shape = nullptr;
    // The same panel as Panel, kept under its own type so that tests can call Refresh and
    // ChooseRegisteredShape on it.
    TShapePanel* Under = nullptr;
};

// The controls of the enable table, in this order.
const std::initializer_list<const char*> TableControls = {
    "ShapeLineKindCombo",  "ShapeLineWidthSpin",  "ShapeLineColorCombo",  "ShapeFillColorCombo",
    "ShapeRoundSameCheck", "ShapeRoundXEdit",     "ShapeRoundYEdit",      "ShapeRoundResetBtn",
    "ShapeArrowType0",     "ShapeArrowType3",     "ShapeArrowWidthSpin",  "ShapeArrowAngleSpin",
    "OBJ_ShapeDefaultBtn0", "OBJ_ShapeDefaultBtn2", "ShapeFillColorCombo2", "ShapeGrid",
    "ShapeAutoShapeNoSaveAspectCheck", "IllustDefaultSetBtn",
};

} // namespace

TEST_F(ShapePanelTest, EachSelectedKindEnablesItsControlsOnItsPage)
{
    struct TCase {
        const char* Why;
        std::vector<TDrawObject*> Selected; // in selection order, the last one newest
        const char* Enabled;
        int Page; // of ShapePage: 0 basic shapes, 1 registered shapes
    };
    // The cases run in order on one panel and lean on each other: an empty selection expects page
    // 0 at the start but page 1 right after the registered shape. The last digit stands for
    // IllustDefaultSetBtn, which is on only when exactly one object is selected; {R} ends in 1,
    // {R, Line} in 0.
    const TCase cases[] = {
        {"nothing selected: all off", {}, "000000000000000000", 0},
        {"a rectangle: outline, fill, corners, defaults", {R}, "111111110000110001", 0},
        {"a registered shape: its fill, the grid and the aspect lock", {Shape}, "000000000000001111", 1},
        {"nothing selected keeps the page", {}, "000000000000000000", 1},
        {"an ellipse: no corners, no arrows", {Ellipse}, "111100000000110001", 0},
        {"a line: arrows, no fill, no corners", {Line}, "111000001111110001", 0},
        {"a line selected after a rectangle shows the line", {R, Line}, "111000001111110000", 0},
        {"a rectangle selected after a line shows the rectangle", {Line, R}, "111111110000110000", 0},
        {"a text alone: nothing to show, but one object to set as default", {Text}, "000000000000000001", 0},
        {"a text after a rectangle: still the rectangle", {R, Text}, "111111110000110000", 0},
        {"a registered shape after a line shows the shape", {Line, Shape}, "000000000000001110", 1},
        {"a rectangle after a registered shape shows the rectangle", {Shape, R}, "111111110000110000", 0},
    };
    auto* page = Control<QTabWidget>("ShapePage");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        Select(c.Selected);
        Under->Refresh(&Editor->GetSelection());
        EXPECT_EQ(EnabledMap(TableControls), c.Enabled);
        EXPECT_EQ(page->currentIndex(), c.Page);
    }
    // The last case left the rectangle's controls enabled, so this shows that a null selection
    // switches them off and does not merely find them off.
    Under->Refresh(nullptr);
    EXPECT_EQ(EnabledMap(TableControls), "000000000000000000") << "no face edited";
}

TEST_F(ShapePanelTest, WidthFollowsTheSolidPenAndArrowSizesFollowTheHead)
{
    // Both settings are written straight to the object, past the panel, so the checks below depend
    // on Refresh alone.
    Line->Line().PenStyle = psDot;
    Line->Arrow().ArrowKind = TArrowKind::None;
    Select({Line});
    Under->Refresh(&Editor->GetSelection());
    // The row number of the combo is the value of the pen style, which is also why another test
    // can pass psDash as the row.
    EXPECT_EQ(Control<QComboBox>("ShapeLineKindCombo")->currentIndex(), psDot);
    EXPECT_FALSE(Enabled("ShapeLineWidthSpin")) << "a dotted pen has no width";
    EXPECT_TRUE(Control<QAbstractButton>("ShapeArrowType0")->isChecked());
    EXPECT_FALSE(Enabled("ShapeArrowWidthSpin")) << "no head";
    EXPECT_FALSE(Enabled("ShapeArrowAngleSpin"));
}

TEST_F(ShapePanelTest, TheNewestShapeFillsTheControls)
{
    // The two radii differ, so a panel that mixed up X and Y would be noticed. With a clear brush
    // both fill combos have to show clNone, although the second belongs to the registered shapes.
    R->Fill().BrushStyle = bsClear;
    R->Round().Radius = TCoordPoint(150, 300);
    Select({Line, R});
    Under->Refresh(&Editor->GetSelection());
    EXPECT_EQ(Control<TMyColorComboBox>("ShapeFillColorCombo")->Color(), clNone) << "pattern 1 shows no colour";
    EXPECT_EQ(Control<TMyColorComboBox>("ShapeFillColorCombo2")->Color(), clNone) << "disabled but showing the fill";
    EXPECT_EQ(Control<TFracSpinEdit>("ShapeRoundXEdit")->Value(), 150);
    EXPECT_EQ(Control<TFracSpinEdit>("ShapeRoundYEdit")->Value(), 300);

    // The same two objects in the other order: now the line is newest and the arrow controls take
    // its values from the fixture, where AtEnd corresponds to button 2.
    Select({R, Line});
    Under->Refresh(&Editor->GetSelection());
    EXPECT_TRUE(Control<QAbstractButton>("ShapeArrowType2")->isChecked()) << "the head at the end";
    EXPECT_EQ(Control<TFracSpinEdit>("ShapeArrowWidthSpin")->Value(), 250);
    EXPECT_EQ(Control<TMySpinEdit>("ShapeArrowAngleSpin")->Value(), 40);
}

TEST_F(ShapePanelTest, FillingLeavesTheUndoHistoryAndTheModifiedFlag)
{
    Select({R, Line, Ellipse});
    // Filling sets the controls from code, which can fire the same signals as a user's change.
    // Repeating it over three kinds shows that none of this gets recorded as an edit.
    for (int i = 0; i < 3; ++i)
        Under->Refresh(&Editor->GetSelection());
    EXPECT_EQ(Face->Performer().GetCount(), 0);
    EXPECT_FALSE(Sheet->IsModified());
    EXPECT_EQ(Editor->GetSelection().Count(), 3) << "the selection stays";
}

TEST_F(ShapePanelTest, EachControlChangeIsOneUndoableStepOnTheShapes)
{
    // The newest shape decides which controls are enabled: arrows need the line last, corners and
    // fill the rectangle. The text is in both lists, so every case also tries to reach it.
    const std::vector<TDrawObject*> lineNewest = {R, Text, Line};
    const std::vector<TDrawObject*> rectangleNewest = {Line, Text, R};
    struct TCase {
        const char* Why;
        std::vector<TDrawObject*> Selected;
        std::function<void()> Change;
        std::function<bool()> Done;
    };
    // The cases build on each other. The width of 2 and the dashed pen set by the first two are
    // what the last one, the default button, has to bring back to 1 and solid. The line kind emits
    // activated by hand because Qt sends that signal for a user's choice, not for setCurrentIndex.
    const TCase cases[] = {
        {"line width up by 0.01 mm", rectangleNewest, [&] { Control<TFracSpinEdit>("ShapeLineWidthSpin")->SpinUp(2); },
         [&] { return R->Line().Width.Value == 2 && Line->Line().Width.Value == 2; }},
        {"line kind", lineNewest, [&] { emit Control<QComboBox>("ShapeLineKindCombo")->activated(psDash); },
         [&] { return R->Line().PenStyle == psDash && Line->Line().PenStyle == psDash; }},
        {"arrows at both ends", lineNewest, [&] { Control<QAbstractButton>("ShapeArrowType3")->click(); },
         [&] { return Line->Arrow().ArrowKind == TArrowKind::Both; }},
        {"corners the same", rectangleNewest, [&] { Control<QAbstractButton>("ShapeRoundSameCheck")->click(); },
         [&] { return R->Round().SameXY; }},
        {"fill colour", rectangleNewest,
         [&] {
             auto* combo = Control<TMyColorComboBox>("ShapeFillColorCombo");
             // SetFill takes the place of the user's pick and OnChange is then called by hand to
             // report it. The fill must come out solid as well as red.
             combo->SetFill({clRed});
             combo->OnChange(combo);
         },
         [&] { return R->Fill().Color == clRed && R->Fill().BrushStyle == bsSolid; }},
        {"the line group's default", lineNewest, [&] { Control<QPushButton>("OBJ_ShapeDefaultBtn0")->click(); },
         [&] { return R->Line().PenStyle == psSolid && R->Line().Width.Value == 1; }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        Select(c.Selected);
        Under->Refresh(&Editor->GetSelection());
        // The history is not cleared between cases and grows by one each time, so every case
        // compares with its own starting count.
        const int before = Face->Performer().GetCount();
        c.Change();
        EXPECT_TRUE(c.Done());
        EXPECT_EQ(Face->Performer().GetCount(), before + 1);
    }
    // The text was selected in all the cases, yet its pen still equals that of the initial object
    // of its class, so neither the dashed pen nor the default button touched it.
    EXPECT_EQ(static_cast<TDrawCharacter*>(Text)->Line().PenStyle,
              static_cast<const TDrawCharacter*>(DrawObjManager().GetInitialObject(Text->ClassType()))->Line().PenStyle)
        << "the shape panel leaves text frames alone";
}

TEST_F(ShapePanelTest, SetAsDefaultGivesTheClassTheSelectedObjectsSettings)
{
    // The values go directly into the rectangle, which records no step, so the count of 0 at the
    // end speaks for the button alone.
    R->Line().Width.Value = 300;
    R->Fill().BrushStyle = bsCross;
    Select({R});
    Under->Refresh(&Editor->GetSelection());
    Control<QPushButton>("IllustDefaultSetBtn")->click();
    // Creating a new rectangle is the proof: it takes its settings from the class, so it must come
    // out with the width of 300 and the cross pattern.
    std::unique_ptr<TDrawRectangle> made = CreateDrawObjectOf<TDrawRectangle>();
    EXPECT_EQ(made->Line().Width.Value, 300);
    EXPECT_EQ(made->Fill().BrushStyle, bsCross);
    EXPECT_EQ(Face->Performer().GetCount(), 0) << "the design itself does not change";
}

TEST_F(ShapePanelTest, ARegisteredShapeShowsItsFillAndLockAndWritesThemBackInOneStepEach)
{
    Shape->Fill().Color = clRed;
    Shape->Illust().KeepAspect = false;
    Select({Shape});
    Under->Refresh(&Editor->GetSelection());
    EXPECT_EQ(Control<TMyColorComboBox>("ShapeFillColorCombo2")->Color(), clRed);
    // The check box is the reverse of the field: checked means KeepAspect is false. The click
    // further down clears it and so turns KeepAspect on.
    auto* lock = Control<QAbstractButton>("ShapeAutoShapeNoSaveAspectCheck");
    EXPECT_TRUE(lock->isChecked()) << "the aspect is free";
    EXPECT_EQ(Face->Performer().GetCount(), 0) << "filling is no edit";

    auto* fill = Control<TMyColorComboBox>("ShapeFillColorCombo2");
    fill->SetFill({clBlue});
    fill->OnChange(fill);
    EXPECT_EQ(Shape->Fill().Color, clBlue);
    EXPECT_EQ(Face->Performer().GetCount(), 1);
    lock->click();
    EXPECT_TRUE(Shape->Illust().KeepAspect);
    EXPECT_EQ(Face->Performer().GetCount(), 2);
    // One Undo takes back only the lock, the newer of the two steps, which shows that fill and
    // lock were recorded separately.
    Editor->Undo();
    EXPECT_FALSE(Shape->Illust().KeepAspect);

    Window->show();
    // The registered shape's controls sit on page 1, which has to be in front, in a shown window,
    // for the text check and the picture to cover them.
    Control<QTabWidget>("ShapePage")->setCurrentIndex(1);
    EXPECT_TRUE(TextsFit(*Under));
    SaveScreenshot(*Window, QStringLiteral("shape-panel-registered-shape"));
}

TEST_F(ShapePanelTest, TheGridsChoiceReplacesThePictureOfTheOneSelectedRegisteredShape)
{
    const auto picture = fixtures::IllustOfFile(fixtures::StarMetafile());
    const struct {
        const char* Why;
        std::vector<TDrawObject*> Selected;
        bool Replaced;
    } cases[] = {
        {"a rectangle", {R}, false},
        {"two objects", {Shape, R}, false},
        {"the registered shape alone", {Shape}, true},
    };
    // The two refusals come first because the last case changes the shape and the history. Until
    // then the count must stay 0; the accepted choice makes it 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        Select(c.Selected);
        Under->ChooseRegisteredShape(picture);
        EXPECT_EQ(Shape->Illust().GetIllust() == picture, c.Replaced);
        EXPECT_EQ(Face->Performer().GetCount(), c.Replaced ? 1 : 0);
    }
    // The old frame of 4000 x 1000 has an area of 4,000,000, whose square root is 2000. Around the
    // same centre, (2500, 4000), that gives 1500 to 3500 across and 3000 to 5000 down.
    EXPECT_EQ(Shape->Frame(), TCoordRect(1500, 3000, 3500, 5000)) << "kept aspect: a square of the same area";
    EXPECT_EQ(Editor->FindExtension<TCardEdIllustExt>()->PendingIllust, nullptr) << "nothing left pending";
    Window->show();
    SaveScreenshot(*Window, QStringLiteral("face-editor-registered-shape"));
    // Picture and frame were changed in one step, so a single Undo must bring back both: no
    // picture and the wide frame.
    Editor->Undo();
    EXPECT_FALSE(Shape->Illust().HasIllust());
    EXPECT_EQ(Shape->Frame(), TCoordRect(500, 3500, 4500, 4500));
}

TEST(ShapePanelInWindowTest, TheWindowRegistersTheExtensionsAndItsRefreshFillsTheShapeAndImageTabs)
{
    // Set up before the window so that the form finds the temporary settings folder and the
    // recording message service from its very start.
    TempConfigHome config;
    SetMessageService(std::make_unique<TRecordingMessageService>());
    {
        // The inner block destroys the window before the shared dialogs, message service and
        // environment are reset below, so the form never outlives what it may still use.
        TLPMainForm window;
        // The hook hands over a ready sheet, so ActionNew can run through without anyone there to
        // answer a dialog.
        DocumentDialogs().NewSheet = [] { return NewSheetOnCataloguePaper(); };
        window.Action(QStringLiteral("ActionNew"))->trigger();
        TCardEditor* editor = window.CardEditor();
        ASSERT_NE(editor->GetCard(), nullptr);
        EXPECT_EQ(editor->FindExtension<TCardEdRectExt>()->Mode(), TRectExtMode::Text);
        EXPECT_NE(editor->FindExtension<TCardEdShapeExt>(), nullptr);
        EXPECT_NE(editor->FindExtension<TCardEdIllustExt>(), nullptr);

        auto rectangle = std::make_unique<TDrawRectangle>();
        rectangle->Frame() = TCoordRect(100, 100, 1100, 600);
        // Taken before the move: AddObject receives the unique_ptr and leaves it empty, while the
        // object stays at the same address.
        TDrawRectangle* raw = rectangle.get();
        editor->GetCard()->AddObject(std::move(rectangle));
        // Adding the object is setup, not part of the test. With history and modified flag
        // cleared, the later 0 and false show that refreshing the window records nothing.
        editor->GetCard()->Performer().Clear();
        window.GetCurrentSheet()->ClearModified();
        editor->AddSelection(raw);
        window.UpdateMainWindow(0);

        QWidget* shapeTab = window.findChild<QWidget*>(QStringLiteral("TabSheetShape"));
        QWidget* imageTab = window.findChild<QWidget*>(QStringLiteral("TabSheetImage"));
        ASSERT_NE(shapeTab, nullptr);
        ASSERT_NE(imageTab, nullptr);
        auto* roundX = shapeTab->findChild<TFracSpinEdit*>(QStringLiteral("ShapeRoundXEdit"));
        ASSERT_NE(roundX, nullptr);
        // isEnabledTo looks at the control and its parents only up to the tab, so the state of the
        // tab itself or of the window does not affect the answer.
        EXPECT_TRUE(roundX->isEnabledTo(shapeTab)) << "the rectangle fills the shape tab";
        auto* transparent = imageTab->findChild<QWidget*>(QStringLiteral("IllustTransparentCheck"));
        ASSERT_NE(transparent, nullptr);
        EXPECT_FALSE(transparent->isEnabledTo(imageTab)) << "no image selected";
        EXPECT_EQ(editor->GetCard()->Performer().GetCount(), 0);
        EXPECT_FALSE(window.GetCurrentSheet()->IsModified());

        // The change refreshes the window, which fills the panel again from inside the
        // control's own change. It also gives the class its settings: they go back after.
        TDrawObject* defaults = DrawObjManager().GetDefaultObject(TDrawRectangle::StaticClass());
        ASSERT_NE(defaults, nullptr);
        // A copy is needed because the defaults object is changed in place; holding the pointer
        // alone would lose the old settings.
        const std::unique_ptr<TDrawObject> savedDefaults = CloneDrawObject(*defaults);
        auto* width = shapeTab->findChild<TFracSpinEdit*>(QStringLiteral("ShapeLineWidthSpin"));
        ASSERT_NE(width, nullptr);
        width->SpinUp(2);
        EXPECT_EQ(raw->Line().Width.Value, 2);
        EXPECT_EQ(width->Value(), 2);
        // Exactly one step, although the refresh fills the panel while the spin edit is still
        // reporting its change: the nested fill must not be taken for a second edit.
        EXPECT_EQ(editor->GetCard()->Performer().GetCount(), 1);
        EXPECT_TRUE(window.GetCurrentSheet()->IsModified());
        // Undo runs through the window's own action here, so the spin edit can return to 1 only if
        // that action refreshes the panel too.
        window.Action(QStringLiteral("ActionUndo"))->trigger();
        EXPECT_EQ(raw->Line().Width.Value, 1);
        EXPECT_EQ(width->Value(), 1) << "the undo refreshes the panel";
        // The defaults belong to the shared manager and outlast this window. Without this,
        // rectangles made later in the same process would start with a width of 2.
        defaults->Assign(*savedDefaults, true);
    }
    // These are shared by the whole process as well, so they are put back for whichever test runs
    // next.
    DocumentDialogs() = {};
    SetMessageService(nullptr);
    AppEnviron.reset();
}
