// The numbering tab over a face editor: it shows the newest selected numbering object without
// touching the history, applies each user change as one undoable step that keeps every
// object's full-width flag, samples 21 labels and inserts with its settings.

#include "CataloguePaper.h"
#include "editor/ui/FaceEditorFixture.h"

#include "app/ui/LPMainForm.h"
#include "app/ui/NumberingPanel.h"
#include "document/DocumentLibrary.h"
#include "document/numbering/DrawNumbering.h"
#include "document/ui/NumberingSampleBox.h"
#include "editor/ui/CardEdCharExt.h"
#include "editor/ui/CardEdNumberingExt.h"
#include "editor/ui/CardEdRectExt.h"
#include "editor/ui/CharacterControls.h"
#include "foundation/Environ.h"
#include "foundation/ui/ExPageControl.h"
#include "foundation/ui/ExTabSheet.h"
#include "foundation/ui/MySpinEdit.h"
#include "platform/MessageService.h"
#include "platform/TempConfigHome.h"
#include "support/PixelSupport.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

// A Tuesday afternoon.
constexpr TDateTimeParts kTuesdayParts{2024, 3, 5, 15, 7, 9};

// Each test starts with two numbering objects on the face, Half without and Full with the
// full-width flag, and a panel bound to the fixture's editor.
class NumberingPanelTest : public FaceEditorTest {
protected:
    void SetUp() override
    {
        FaceEditorTest::SetUp();
        AppEnviron = std::make_unique<TEnviron>();
        Editor->addExtension(std::make_unique<TCardEdNumberingExt>());
        Page = std::make_unique<QWidget>();
        // Page is the panel's Qt parent and deletes it. The fixed moment makes the preset texts,
        // which show a date and time, the same on every run.
        Panel = new TNumberingPanel(*Editor, Page.get(), MomentOf(kTuesdayParts));
        Page->resize(228, 700);
        Half = AddNumbering(TCoordRect(500, 500, 2500, 1500), "\"No.\"00,000\"番\"", false);
        Full = AddNumbering(TCoordRect(3000, 2500, 5000, 3500), "yyyy/mm/dd hh:nn:ss", true);
        // Empties the history after the two objects are made, so that Steps() counts from 0 in
        // every test.
        Face->Performer().Clear();
    }
    // The page goes first and takes the panel with it, while the editor the panel refers to still
    // exists. The base class is torn down last.
    void TearDown() override
    {
        Page.reset();
        AppEnviron.reset();
        FaceEditorTest::TearDown();
    }
    // Selects the objects, the last one newest, and refreshes the panel as the window does.
    void Select(std::initializer_list<TDrawObject*> objects)
    {
        SelectOnly(objects);
        Panel->Refresh(&Editor->GetSelection());
    }

    std::unique_ptr<QWidget> Page;
    // Not owned here: it is valid only as long as Page.
    TNumberingPanel* Panel = nullptr;
    TDrawNumbering* Half = nullptr;
    TDrawNumbering* Full = nullptr;
};

TEST_F(NumberingPanelTest, ListsThe32PresetsInOrderWithTheirKinds)
{
    QComboBox* combo = Panel->NB_DateTimeCombo;
    ASSERT_EQ(combo->count(), 32);
    EXPECT_EQ(combo->currentIndex(), 0);
    for (int i = 0; i < combo->count(); ++i) {
        SCOPED_TRACE(i);
        // Rows 0 to 13 are dates, 14 to 21 times and 22 to 31 both, which makes 14 + 8 + 10 = 32.
        const QString kind = i < 14 ? QStringLiteral("日付 ") : i < 22 ? QStringLiteral("時刻 ") : QStringLiteral("日時 ");
        EXPECT_TRUE(combo->itemText(i).startsWith(kind)) << combo->itemText(i).toStdString();
    }
    EXPECT_EQ(combo->itemText(6), QStringLiteral("日付 2024/03/05"));
    EXPECT_EQ(combo->itemText(16), QStringLiteral("時刻 15:07:09"));
    EXPECT_EQ(combo->itemText(27), QStringLiteral("日時 2024/03/05 15:07:09"));
}

TEST_F(NumberingPanelTest, WithoutANumberingObjectEverythingIsDisabled)
{
    // Covers both ways of having no numbering object: no selection list at all, and a list that
    // holds only R1. The pointer refers to the editor's own list, so it sees the R1 added inside
    // the loop.
    for (const TDrawObjList* selection : {static_cast<const TDrawObjList*>(nullptr), &Editor->GetSelection()}) {
        Editor->ClearSelection();
        Editor->AddSelection(R1);
        Panel->Refresh(selection);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 Panel->NB_NumberRadio, Panel->NB_DateTimeRadio, Panel->NB_LengthSpin, Panel->NB_ZeroFullCheck,
                 Panel->NB_CommaCheck, Panel->NB_PrecTextEdit, Panel->NB_TrailTextEdit, Panel->NB_InitValueSpin,
                 Panel->NB_StepValueSpin, Panel->NB_DateTimeCombo, Panel->NB_SampleBox, Panel->NB_CharDefaultSetBtn})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
}

TEST_F(NumberingPanelTest, FillsFromTheNewestNumberingObjectWithoutAStep)
{
    // Written straight into the object, past the editor, so this adds no step and the count of 0
    // checked below stays meaningful.
    Half->Numbering().InitialValue = 10;
    Half->Numbering().Step = 5;
    // Half is listed last and so is the newest; R1 and the older Full must not influence what the
    // controls show.
    Select({Full, R1, Half});
    EXPECT_TRUE(Panel->NB_LengthSpin->isEnabled());
    EXPECT_TRUE(Panel->NB_NumberRadio->isChecked());
    EXPECT_EQ(Panel->NB_Notebook->currentIndex(), 0);
    EXPECT_EQ(Panel->NB_FormatGroup->title(), QStringLiteral("数値書式の設定"));
    // "00,000" has five digit places; the comma is not counted.
    EXPECT_EQ(Panel->NB_LengthSpin->Value(), 5);
    EXPECT_TRUE(Panel->NB_ZeroFullCheck->isChecked());
    EXPECT_TRUE(Panel->NB_CommaCheck->isChecked());
    EXPECT_EQ(Panel->NB_PrecTextEdit->text(), QStringLiteral("No."));
    EXPECT_EQ(Panel->NB_TrailTextEdit->text(), QStringLiteral("番"));
    EXPECT_EQ(Panel->NB_InitValueSpin->Value(), 10);
    EXPECT_EQ(Panel->NB_StepValueSpin->Value(), 5);
    SaveTestPicture(Page->grab().toImage(), "numbering-panel");

    Select({Half, Full});
    EXPECT_TRUE(Panel->NB_DateTimeRadio->isChecked());
    EXPECT_EQ(Panel->NB_Notebook->currentIndex(), 1);
    EXPECT_EQ(Panel->NB_FormatGroup->title(), QStringLiteral("日付・時刻書式の設定"));
    // Full's format yyyy/mm/dd hh:nn:ss is the preset in row 27, the one listed as 日時 2024/03/05
    // 15:07:09.
    EXPECT_EQ(Panel->NB_DateTimeCombo->currentIndex(), 27);
    EXPECT_EQ(Panel->NB_InitValueSpin->Value(), 1);

    EXPECT_EQ(Steps(), 0) << "filling changes nothing";
    EXPECT_FALSE(Face->IsModified());
    EXPECT_EQ(Half->Numbering().Format, Sjis("\"No.\"00,000\"番\""));
    EXPECT_TRUE(Full->Numbering().FullWidth);
    ASSERT_EQ(Editor->GetSelection().Count(), 2) << "the selection stays as it was";
    // Index 0 is the newest object, the one selected last.
    EXPECT_EQ(Editor->GetSelection()[0], Full);
}

TEST_F(NumberingPanelTest, EachChangeIsOneStepKeepingEveryFullWidthFlag)
{
    Select({Full, Half});
    Panel->NB_LengthSpin->UpClick();
    EXPECT_EQ(Steps(), 1);
    // One click takes the length from 5 to 6, so 00,000 becomes 000,000. The format goes to both
    // selected objects, and Full loses its date format although only Half filled the controls.
    for (TDrawNumbering* object : {Half, Full})
        EXPECT_EQ(object->Numbering().Format, Sjis("\"No.\"000,000\"番\""));
    EXPECT_FALSE(Half->Numbering().FullWidth);
    EXPECT_TRUE(Full->Numbering().FullWidth) << "the panel does not show the flag, so it keeps it";
    // The refresh that follows a change fills the controls again, and this must not be taken for a
    // further change.
    Panel->Refresh(&Editor->GetSelection());
    EXPECT_EQ(Steps(), 1);

    Panel->NB_DateTimeRadio->click();
    EXPECT_EQ(Steps(), 2);
    EXPECT_EQ(Half->Numbering().Format, Sjis("gge\"年\"m\"月\"d\"日(\"aaa\")\"")) << "the chosen preset";
    Panel->NB_DateTimeCombo->setCurrentIndex(6);
    EXPECT_EQ(Full->Numbering().Format, "yyyy/mm/dd");
    EXPECT_EQ(Steps(), 3);

    // The two undos take back preset 6 and then the switch to date and time, which leaves the
    // six-digit format of the first step. Full's flag has to come through the undos as well.
    Editor->Undo();
    Editor->Undo();
    EXPECT_EQ(Full->Numbering().Format, Sjis("\"No.\"000,000\"番\""));
    EXPECT_TRUE(Full->Numbering().FullWidth);
}

// 初期値 runs to 1000000000: a larger number typed, also one too long for 32 bits, takes
// the largest value instead of falling to 0.
TEST_F(NumberingPanelTest, AnInitialValueBeyondTheRangeTakesTheLargest)
{
    Select({Half});
    // The first number still fits a signed 32-bit integer, the second needs 64 bits and the third
    // exceeds those too, so each takes a different path through a conversion.
    for (const char* typed : {"2000000000", "99999999999", "123456789012345678901234567890"}) {
        SCOPED_TRACE(typed);
        // Set back to 5 in every round, as otherwise the 1000000000 left by the round before would
        // satisfy the check without anything being written.
        Half->Numbering().InitialValue = 5;
        Panel->Refresh(&Editor->GetSelection());
        Panel->NB_InitValueSpin->Edit()->setText(QString::fromLatin1(typed));
        Panel->NB_InitValueSpin->Edit()->OnExit();
        EXPECT_EQ(Panel->NB_InitValueSpin->Edit()->text(), QStringLiteral("1000000000"));
        EXPECT_EQ(Half->Numbering().InitialValue, 1000000000);
    }
}

TEST_F(NumberingPanelTest, GroupingChosenBeforeFourDigitsStaysChosen)
{
    Half->Numbering().Format = "##";
    Select({Half});
    Panel->NB_CommaCheck->click();
    // Two digits have nothing to group, so the format cannot record the choice. Filling the check
    // box from the format alone would clear it at the next refresh.
    EXPECT_EQ(Half->Numbering().Format, "##");
    Panel->Refresh(&Editor->GetSelection());
    EXPECT_TRUE(Panel->NB_CommaCheck->isChecked()) << "the refresh after the change keeps the user's choice";
    // Two clicks take the length from 2 to 4, the first length at which the comma appears.
    Panel->NB_LengthSpin->UpClick();
    Panel->NB_LengthSpin->UpClick();
    EXPECT_EQ(Half->Numbering().Format, "#,###");
}

TEST_F(NumberingPanelTest, AFormatThePanelCannotShowSurvivesAChangeOfTheStep)
{
    Half->Numbering().Format = "yyyy/mm/dd +D:7";
    Select({Half});
    EXPECT_TRUE(Panel->NB_NumberRadio->isChecked()) << "a shifted date is no preset";
    // Only the step is changed, from 1 to 2. Writing the format from the controls here as well
    // would destroy the shifted date, which they cannot express.
    Panel->NB_StepValueSpin->UpClick();
    EXPECT_EQ(Half->Numbering().Step, 2);
    EXPECT_EQ(Half->Numbering().Format, "yyyy/mm/dd +D:7");
    Panel->NB_LengthSpin->UpClick();
    EXPECT_EQ(Half->Numbering().Format, "#") << "a format setting changed: the controls' format";
}

TEST_F(NumberingPanelTest, TheSampleShows21LabelsInASilverFrame)
{
    Half->Numbering().Format = "0000";
    Half->Numbering().InitialValue = 3;
    Half->Numbering().Step = 2;
    Select({Half});
    TNumberingSampleBox* box = Panel->NB_SampleBox;
    ASSERT_EQ(box->Lines().size(), 21u);
    EXPECT_EQ(SjisToUtf8(box->Lines()[0]), "0003");
    // The 21st label is 3 + 20 * 2 = 43, padded to four digits by the format 0000.
    EXPECT_EQ(SjisToUtf8(box->Lines()[20]), "0043");
    Page->show();
    const int w = box->width();
    const int h = box->height();
    ASSERT_GE(h, 5 + 15 * 21 + 2 + 15) << "the page gives the box room for every line";
    QImage image = WhiteImage(w, h);
    box->render(&image);
    SaveTestPicture(image, "numbering-panel-sample");
    EXPECT_EQ(image.pixel(0, 0), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(image.pixel(w - 1, h - 1), qRgb(0xC0, 0xC0, 0xC0));
    for (int line = 0; line < 21; ++line) {
        SCOPED_TRACE(line);
        // Starts at column 4 so that the silver frame at the left edge is not counted as ink of
        // the label.
        EXPECT_GT(InkCount(image.copy(4, 5 + 15 * line, 100, 15)), 0);
    }
    EXPECT_EQ(InkCount(image.copy(1, 5 + 15 * 21 + 2, w - 2, 15)), 0) << "nothing below the 21st line";

    Panel->Refresh(nullptr);
    QImage disabled = WhiteImage(w, h);
    // Passing only DrawChildren leaves out the window background that render() draws by default.
    // The image stays white unless the box paints something itself.
    box->render(&disabled, {}, {}, QWidget::DrawChildren);
    EXPECT_EQ(InkCount(disabled), 0) << "a disabled sample paints nothing";
}

TEST_F(NumberingPanelTest, SetAsDefaultGivesNewNumberingObjectsTheOneSelectedObjectsSettings)
{
    TDrawObjManager kinds;
    RegisterDocumentObjectKinds(kinds);
    // Declared after the manager it refers to, so it ends before the manager is destroyed.
    const TDrawObjRegistryScope scope(kinds);
    Half->Char().FontName = "IPAGothic";
    Select({Half, Full});
    EXPECT_FALSE(Panel->NB_CharDefaultSetBtn->isEnabled()) << "two objects selected";
    Select({Half});
    ASSERT_TRUE(Panel->NB_CharDefaultSetBtn->isEnabled());
    Panel->NB_CharDefaultSetBtn->click();
    // Each call creates a fresh object, which shows that the font name comes from the stored
    // default and not from Half. The format stays empty because only the character settings are
    // taken over.
    EXPECT_EQ(CreateDrawObjectOf<TDrawNumbering>()->Char().FontName, "IPAGothic");
    EXPECT_EQ(CreateDrawObjectOf<TDrawNumbering>()->Numbering().Format, "") << "the settings are no default";
    EXPECT_EQ(Steps(), 0);
    Panel->Refresh(nullptr);
    EXPECT_FALSE(Panel->NB_CharDefaultSetBtn->isEnabled());
}

// A character or frame control of the numbering tab and what it changes of an object.
struct TCharacterWriteCase {
    const char* Why;
    // Works one control the way a user would.
    std::function<void(const TCharacterControlSet&)> Act;
    // Tells whether an object holds the result of Act. It has to be false for both Half and Full
    // beforehand, as the test also uses it to prove that Full was left alone and that undo worked.
    std::function<bool(const TDrawNumbering&)> Changed;
};

// The margin box takes millimetres and the object stores hundredths, so 1.5 becomes 150. The line
// kind is sent as activated() because Qt emits that signal only for a user's choice, not when the
// index is set by code.
const TCharacterWriteCase kCharacterWrites[] = {
    {"bold", [](const TCharacterControlSet& c) { c.BoldBtn->click(); },
     [](const TDrawNumbering& o) { return o.Char().Bold; }},
    {"right-aligned", [](const TCharacterControlSet& c) { c.CharShiftBtns[2]->click(); },
     [](const TDrawNumbering& o) { return o.Char().CharShift == csRight; }},
    {"left margin", [](const TCharacterControlSet& c) { c.MarginEdits[TMarginProperty::Left]->setValue(1.5); },
     [](const TDrawNumbering& o) { return o.Margin().GetMargin(TMarginProperty::Left).Value == 150; }},
    {"dotted frame line through the frame commands",
     [](const TCharacterControlSet& c) { emit c.CharLineKindCombo->activated(2); },
     [](const TDrawNumbering& o) { return o.Line().PenStyle == psDot; }},
};

TEST_F(NumberingPanelTest, CharacterControlsFollowTheNewestNumberingAndChangeInOneStep)
{
    // SetUp of this fixture adds only the numbering extension; the character and frame controls
    // are tested with these two present as well.
    Editor->addExtension(std::make_unique<TCardEdCharExt>());
    Editor->addExtension(std::make_unique<TCardEdRectExt>(TRectExtMode::Text));
    const TCharacterControlSet& c = Panel->Characters()->Controls();
    EXPECT_EQ(c.FontNameCombo->objectName(), QStringLiteral("NB_FontNameCombo"));
    EXPECT_EQ(c.DefaultBtns[4]->objectName(), QStringLiteral("OBJ_NB_CharDefaultBtn4"));
    Half->Char().FontSize = 12;
    Full->Char().FontSize = 20;
    Full->Char().Bold = true;
    Select({Half, R1, Full});
    EXPECT_TRUE(c.BoldBtn->isChecked());
    // 20 points are 20 * 25.4 / 72 = 7.06 mm, and the width shown is half of that, 3.53. In the
    // same way 12 points give a height of 4.23 and a width of 2.12.
    EXPECT_DOUBLE_EQ(c.CharWidth->value(), 3.53);
    Select({Full, R1, Half});
    EXPECT_FALSE(c.BoldBtn->isChecked()) << "the newest numbering object fills the controls";
    EXPECT_DOUBLE_EQ(c.CharWidth->value(), 2.12);
    EXPECT_DOUBLE_EQ(c.CharHeight->value(), 4.23);
    Full->Char().FontSize = 0;
    // Stored in hundredths of a millimetre, so the box shows 9.99.
    Full->Char().CharWidth.Value = 999;
    Select({Full});
    EXPECT_DOUBLE_EQ(c.CharWidth->value(), 9.99) << "below one point the boxes show the stored sizes";
    EXPECT_EQ(Steps(), 0) << "filling records nothing";

    // Full was made bold above; left so, the bold case would find it changed although it is not
    // selected.
    Full->Char().Bold = false;
    for (const TCharacterWriteCase& w : kCharacterWrites) {
        SCOPED_TRACE(w.Why);
        Select({Half});
        ASSERT_FALSE(w.Changed(*Half));
        w.Act(c);
        EXPECT_TRUE(w.Changed(*Half));
        EXPECT_FALSE(w.Changed(*Full)) << "not selected";
        // Counts 1 in each round because the round before undid its own step.
        EXPECT_EQ(Steps(), 1);
        Editor->Undo();
        EXPECT_FALSE(w.Changed(*Half));
        // With a single undo nothing may be left, so a control that recorded two steps would fail
        // here.
        EXPECT_FALSE(Editor->CanUndo()) << "one step";
    }

    Select({R1});
    // Goes by the name prefixes, so a control added to the tab under such a name is checked
    // without a change here.
    for (QWidget* control : Panel->Characters()->findChildren<QWidget*>())
        if (control->objectName().startsWith(QLatin1String("NB_")) || control->objectName().startsWith(QLatin1String("OBJ_NB_")))
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_FALSE(c.CharHBtn->isChecked() || c.CharVBtn->isChecked());
}

TEST_F(NumberingPanelTest, InsertsWithThePanelsSettingsInTheMiddleOfTheView)
{
    // Full is loaded first so that the panel has a full-width object behind it; the new object
    // must not inherit that flag.
    Select({Full});
    Panel->NB_NumberRadio->click();
    Panel->NB_LengthSpin->SetValue(4);
    Panel->NB_InitValueSpin->SetValue(100);
    Panel->NB_StepValueSpin->SetValue(-1);
    // The panel is not refreshed after this, so its controls keep the values just set, and those
    // are what the insertion uses.
    Editor->ClearSelection();
    // Counted only now because the settings above were applied to Full and made steps of their
    // own.
    const int before = Steps();
    TDrawNumbering* made = Panel->InsertAtViewCentre();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Steps(), before + 1);
    EXPECT_EQ(made->Numbering().Format, "####");
    EXPECT_EQ(made->Numbering().InitialValue, 100);
    EXPECT_EQ(made->Numbering().Step, -1);
    EXPECT_FALSE(made->Numbering().FullWidth) << "the panel has no full-width choice";
    EXPECT_TRUE(Panel->Sample().FullWidth) << "the sample still shows the full-width object";
    // The view is 560 x 400 pixels of 16/100 mm: 8960 x 6400, so 2133 x 1600.
    const TPoint centre = Face->ViewCenterOnFace();
    // Half of 2133 in whole numbers is 1066, so the right edge is reckoned from the left one and
    // lies 1067 from the centre. The height of 1600 splits evenly into 800 and 800.
    EXPECT_EQ(made->Frame(), TCoordRect(centre.X - 1066, centre.Y - 800, centre.X - 1066 + 2133, centre.Y + 800));
}

TEST(NumberingPanelInWindow, TheMainWindowShowsTheSelectionAndAppliesThroughItsEditor)
{
    TempConfigHome config;
    SetMessageService(std::make_unique<TRecordingMessageService>());
    {
        // The inner block destroys the window before the message service and AppEnviron are taken
        // away, while the temporary configuration lasts longer than all of them.
        TLPMainForm window;
        // Supplies the sheet for ActionNew, triggered below, in place of the dialog.
        DocumentDialogs().NewSheet = [] { return NewSheetOnCataloguePaper(); };
        TNumberingPanel* panel = TNumberingPanel::Of(window);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parentWidget(), window.ObjPageControl()->GetPage(5));
        EXPECT_FALSE(panel->NB_LengthSpin->isEnabled()) << "no design yet";
        window.Action(QStringLiteral("ActionNew"))->trigger();
        TCardEditor& editor = *window.CardEditor();
        ASSERT_NE(editor.FindExtension<TCardEdNumberingExt>(), nullptr);
        TCardObject* face = editor.GetCard();
        ASSERT_NE(face, nullptr);
        auto object = CreateDrawObjectOf<TDrawNumbering>();
        object->Numbering().Format = "000";
        // Kept before the move, which leaves the unique_ptr empty.
        TDrawNumbering* numbering = object.get();
        face->AddObject(std::move(object));
        // Read after the object is added, so that only what the panel does is counted from here
        // on.
        const int steps = face->Performer().GetCount();
        editor.AddSelection(numbering);
        // The selection was added straight to the editor; this update brings the panel up to date
        // with it.
        window.UpdateMainWindow(0);
        EXPECT_TRUE(panel->NB_LengthSpin->isEnabled());
        EXPECT_EQ(panel->NB_LengthSpin->Value(), 3);
        EXPECT_EQ(face->Performer().GetCount(), steps) << "showing the selection records nothing";
        panel->NB_CommaCheck->click();
        panel->NB_LengthSpin->UpClick();
        // The click on the comma leaves 000 as it is. The fourth digit then makes the grouping
        // visible, so both actions together record one step.
        EXPECT_EQ(numbering->Numbering().Format, "0,000");
        EXPECT_EQ(face->Performer().GetCount(), steps + 1) << "grouping three digits changed nothing";
        // The dialog functions are shared beyond this window, so the one set above is removed for
        // later tests.
        DocumentDialogs() = {};
    }
    SetMessageService(nullptr);
    AppEnviron.reset();
}

} // namespace
