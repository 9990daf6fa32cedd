// The merge tab's text and image pages as the main window hosts them: what they show of the
// newest merge text or merge image, what they enable, and that showing changes nothing.

#include "DataGridTestSupport.h"

#include "document/shape/ShapeProperties.h"
#include "editor/ui/CardEdCharExt.h"
#include "editor/ui/CardEdIllustExt.h"
#include "editor/ui/CardEdRectExt.h"
#include "editor/ui/CardEditor.h"
#include "foundation/Environ.h"
#include "foundation/ui/FontSizeSelector.h"
#include "editor/ui/CharacterControls.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyColorComboBox.h"
#include "mergefields/DrawPutin.h"
#include "mergefields/DrawPutinIllust.h"
#include "mergefields/ui/DataGridPanels.h"
#include "mergefields/ui/PopupSetPutinForm.h"
#include "mergefields/ui/PutinIllustPanel.h"
#include "mergefields/ui/PutinTextPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

namespace {

// Puts a card editor on the sheet's first front card and a panel host around it, so that a page
// can be made, shown an object and operated without the main window. The window, sheet and control
// it builds on come from DataGridTest.
class PutinPanelsTest : public DataGridTest {
protected:
    void SetUp() override
    {
        // The base setup has to run first: the editor below takes its window and the face is read
        // from its sheet.
        DataGridTest::SetUp();
        AppEnviron = std::make_unique<TEnviron>(); // the font history of the font name box
        // Handed the window as parent and not deleted by the fixture, which keeps a plain pointer
        // for the tests.
        cardEditor = new TCardEditor(window.get());
        face = sheet->FrontCards().GetItem(0);
        cardEditor->SetCard(face);
        // The action lookup throws, so a page that asks the host for an action fails its test
        // instead of quietly working with a null pointer.
        host = std::make_unique<TMainPanelHost>(TMainPanelHost{
            control, *cardEditor, [](const QString&) -> QAction* { throw Exception(AnsiString("no action")); }});
    }

    // Runs the base teardown while AppEnviron still exists; in the other order, whatever the base
    // takes down would find the environment already gone.
    void TearDown() override
    {
        DataGridTest::TearDown();
        AppEnviron.reset();
    }

    // Puts a new object straight into the face's list, which takes ownership through release();
    // the returned pointer is borrowed. The CanUndo checks rely on this bypass, since an added
    // object must not count as an undoable step. Objects from earlier rows of a loop stay on the
    // face.
    template <class T>
    T* AddObject()
    {
        auto object = std::make_unique<T>();
        object->Frame() = TCoordRect(500, 500, 3000, 1500);
        T* added = object.get();
        object->SetCard(face);
        face->Objects.Add(object.release()); // outside the history
        return added;
    }
    // The panel shows the object as the main window's refresh hands it over, selected alone.
    void Show(I_MainPanel& panel, TDrawObject* object)
    {
        // Cleared first so that the object ends up selected alone; with a null object the
        // selection simply stays empty.
        cardEditor->ClearSelection();
        if (object)
            cardEditor->AddSelection(object);
        // Refresh comes last because it has to see the new sheet and target; before it, the page
        // would still show the previous object.
        panel.BindSheet(sheet);
        panel.SetTarget(object);
        panel.Refresh();
    }

    TCardEditor* cardEditor = nullptr;
    TCardObject* face = nullptr;
    std::unique_ptr<TMainPanelHost> host;
};

TPutinTextPanel& TextPanelOf(I_MainPanel& panel)
{
    // The cast proves that the factory made a text page. EXPECT is used because gtest's ASSERT
    // macros return void and do not compile in a function that returns a reference.
    auto* page = dynamic_cast<TPutinTextPanel*>(panel.Widget());
    EXPECT_TRUE(page);
    return *page;
}

// A length box's value in 1/100 mm.
int32_t Hundredths(const QDoubleSpinBox* edit)
{
    // Rounds rather than truncates: 0.29 * 100 is 28.999... in floating point, which a plain cast
    // would turn into 28.
    return static_cast<int32_t>(std::lround(edit->value() * 100));
}

// One row of the character settings table: Set prepares a new merge text, and the remaining fields
// are what the page must then show. The rows fill them by position, so a field added or moved here
// must be moved in each row as well.
struct TTextCase {
    const char* Why;
    std::function<void(TDrawPutin&)> Set;
    int32_t Width, Height; // the size boxes
    // Which controls the settings leave usable. SizeEnabled is checked against both the font size
    // box and the width box.
    bool SizeEnabled, VShiftEnabled, AutoReductionEnabled, VertInHorzEnabled;
    // Which buttons are down. In each row exactly one of the three frame buttons is down, and
    // exactly one of the two writing directions.
    bool FixedDown, AutoDown, FreeDown, HDown, VDown, ForceRatioChecked, NoWrapChecked;
    bool LineWidthEnabled; // a solid frame line only (new merge texts have none)
};

// The expected sizes follow from points of 1/72 inch, with 2540 hundredths of a millimetre to the
// inch: 12 * 2540 / 72 = 423.3 gives height 423, and half of that, 211.7, gives width 212.
// Likewise 20 points give 706 and 353. Rows that leave the size alone expect 353 and 176, which is
// what 10 points come to.
const TTextCase kTextCases[] = {
    {"12 points in a free frame with a solid frame line",
     [](TDrawPutin& o) {
         // The solid pen is what enables the line width and line colour boxes; the dotted pen of
         // the next row leaves both disabled.
         o.Char().FontSize = 12;
         GetProperty<TLineProperty>(o)->PenStyle = psSolid;
     },
     212, 423, true, true, true, false, false, false, true, true, false, false, true, true},
    {"fitted to the frame, force ratio on, dotted frame line",
     [](TDrawPutin& o) {
         // With FixedFrame alone, the frame dictates the character size, so the size boxes and the
         // vertical alignment are both disabled, while the boxes go on showing the size of 20
         // points.
         o.Char().FontSize = 20;
         o.Char().FixedFrame = true;
         o.Char().ForceRatio = true;
         GetProperty<TLineProperty>(o)->PenStyle = psDot;
     },
     353, 706, false, false, false, false, true, false, false, true, false, true, true, false},
    {"fitted with the size chosen to fill: the vertical alignment counts",
     [](TDrawPutin& o) {
         // FixedFrameAutoSize refines FixedFrame rather than replacing it: both flags are set, yet
         // just the auto size button is down. The vertical alignment becomes usable again, unlike
         // in the row before.
         o.Char().FixedFrame = true;
         o.Char().FixedFrameAutoSize = true;
     },
     176, 353, false, true, false, false, false, true, false, true, false, false, true, false},
    {"vertical and wrapping", [](TDrawPutin& o) {
         // Vertical writing makes the vertical-in-horizontal box usable. WrapMode is shown
         // inverted, so turning it on unchecks the no-wrap box.
         o.Char().Vertical = true;
         o.Char().WrapMode = true;
     },
     176, 353, true, true, false, true, false, false, true, false, true, false, false, false},
    {"below one point the boxes show the stored sizes, not the previous object's", [](TDrawPutin& o) {
         // Zero points cannot yield a size, so the stored 777 and 888 must appear. The row before
         // showed 176 and 353, so boxes left unrefreshed would be noticed.
         o.Char().FontSize = 0;
         o.Char().CharWidth.Value = 777;
         o.Char().CharHeight.Value = 888;
     },
     777, 888, true, true, true, false, false, false, true, true, false, false, true, false},
};

TEST_F(PutinPanelsTest, TextPageShowsTheCharacterSettingsAndWhatTheyAllow)
{
    std::unique_ptr<I_MainPanel> panel = MakePutinTextPanel(*host, window.get());
    TPutinTextPanel& page = TextPanelOf(*panel);
    // One page serves the whole table, so each row also checks that nothing shown for the row
    // before is left over.
    for (const TTextCase& c : kTextCases) {
        SCOPED_TRACE(c.Why);
        TDrawPutin* object = AddObject<TDrawPutin>();
        c.Set(*object);
        Show(*panel, object);
        EXPECT_EQ(Hundredths(page.Controls().CharWidth), c.Width);
        EXPECT_EQ(Hundredths(page.Controls().CharHeight), c.Height);
        EXPECT_EQ(page.Controls().FontSizeCombo->isEnabled(), c.SizeEnabled);
        EXPECT_EQ(page.Controls().CharWidth->isEnabled(), c.SizeEnabled);
        // The middle button stands for the vertical alignment group.
        EXPECT_EQ(page.Controls().CharVShiftBtns[1]->isEnabled(), c.VShiftEnabled);
        EXPECT_EQ(page.Controls().CharAutoReductionCheck->isEnabled(), c.AutoReductionEnabled);
        EXPECT_EQ(page.Controls().CharVertInHorzCheck->isEnabled(), c.VertInHorzEnabled);
        EXPECT_EQ(page.Controls().FixedFrameBtn->isChecked(), c.FixedDown);
        EXPECT_EQ(page.Controls().FixedFrameAutoSizeBtn->isChecked(), c.AutoDown);
        EXPECT_EQ(page.Controls().FreeFrameBtn->isChecked(), c.FreeDown);
        EXPECT_EQ(page.Controls().CharHBtn->isChecked(), c.HDown);
        EXPECT_EQ(page.Controls().CharVBtn->isChecked(), c.VDown);
        EXPECT_EQ(page.Controls().ForceRatio->isChecked(), c.ForceRatioChecked);
        // Taken from the object instead of the table: the box is usable whenever the frame is
        // fixed, even in the auto size row, where it is unchecked.
        EXPECT_EQ(page.Controls().ForceRatio->isEnabled(), object->Char().FixedFrame);
        EXPECT_EQ(page.Controls().NoWrapMode->isChecked(), c.NoWrapChecked);
        EXPECT_EQ(page.Controls().CharLineWidth->isEnabled(), c.LineWidthEnabled);
        EXPECT_EQ(page.Controls().FrameLineColorCombo->isEnabled(), c.LineWidthEnabled);
        // The combo's index is compared with the numeric value of the pen style, so the order of
        // its entries has to match the order of the enum.
        EXPECT_EQ(page.Controls().CharLineKindCombo->currentIndex(), static_cast<int>(GetProperty<TLineProperty>(*object)->PenStyle));
        EXPECT_TRUE(page.Controls().FontNameCombo->isEnabled());
        EXPECT_TRUE(page.Controls().CharDefaultSetBtn->isEnabled()) << "one object selected";
    }
}

TEST_F(PutinPanelsTest, TextPageShowsAlignmentRotationMarginsCornersAndColours)
{
    std::unique_ptr<I_MainPanel> panel = MakePutinTextPanel(*host, window.get());
    TPutinTextPanel& page = TextPanelOf(*panel);
    TDrawPutin* object = AddObject<TDrawPutin>();
    // The settings below are chosen to differ from one another, so that a page mixing up two
    // controls shows a wrong number instead of passing by chance.
    TCharProperty& c = object->Char();
    c.CharShift = csRight;
    c.CharVShift = csBottom;
    c.Rotation = 3;
    c.Bold = true;
    c.Underline = true;
    c.FontSize = 14;
    c.CharInterval.Value = 25;
    c.LineInterval.Value = 150;
    c.FontColor = clRed;
    // Gives the four sides 10, 20, 30 and 40, so two exchanged margin boxes cannot go unnoticed.
    for (int side = 0; side < 4; ++side)
        object->Margin().GetMargin(side).Value = 10 * (side + 1);
    auto* round = GetProperty<TRoundProperty>(*object);
    round->Radius = TCoordPoint(300, 200);
    // Equal corners is switched on while the radii differ. The checks below want 300 and 200 back,
    // so showing must not copy the width into the height.
    round->SameXY = true;
    GetProperty<TLineProperty>(*object)->Color = clBlue;
    Show(*panel, object);
    // Right alignment is the third button. The others are checked too, because a page that pressed
    // a second button would otherwise pass.
    const bool shifts[] = {false, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(page.Controls().CharShiftBtns[i]->isChecked(), shifts[i]) << i;
    EXPECT_TRUE(page.Controls().CharVShiftBtns[2]->isChecked());
    EXPECT_FALSE(page.Controls().CharVShiftBtns[0]->isChecked());
    // The button index is the rotation value itself, so 3 presses the last button and must leave
    // the first one up.
    EXPECT_TRUE(page.Controls().CharRotateBtns[3]->isChecked());
    EXPECT_FALSE(page.Controls().CharRotateBtns[0]->isChecked());
    EXPECT_TRUE(page.Controls().BoldBtn->isChecked());
    EXPECT_FALSE(page.Controls().ItalicBtn->isChecked());
    EXPECT_TRUE(page.Controls().UnderlineBtn->isChecked());
    EXPECT_EQ(page.Controls().FontSizeCombo->currentText(), QStringLiteral("14"));
    EXPECT_EQ(Hundredths(page.Controls().CharHIntervalEdit), 25);
    EXPECT_EQ(Hundredths(page.Controls().CharVIntervalEdit), 150);
    EXPECT_EQ(page.Controls().FontColorCombo->Color(), clRed);
    for (int side = 0; side < 4; ++side)
        EXPECT_EQ(Hundredths(page.Controls().MarginEdits[side]), 10 * (side + 1)) << "side " << side;
    // The loop above just proves that indices and sides agree; the object name pins down which box
    // on the page the index Top stands for.
    EXPECT_EQ(page.Controls().MarginEdits[TMarginProperty::Top]->objectName(), QStringLiteral("PI_TopMarginEdit"));
    EXPECT_TRUE(page.Controls().RoundSameCheck->isChecked());
    EXPECT_EQ(Hundredths(page.Controls().RoundXEdit), 300);
    EXPECT_EQ(Hundredths(page.Controls().RoundYEdit), 200);
    EXPECT_EQ(page.Controls().FrameLineColorCombo->Color(), clBlue);
}

TEST_F(PutinPanelsTest, TextPageWithoutAMergeTextIsEmptyAndDisabled)
{
    std::unique_ptr<I_MainPanel> panel = MakePutinTextPanel(*host, window.get());
    TPutinTextPanel& page = TextPanelOf(*panel);
    // A merge text is shown first to fill the page. The ASSERT after it makes sure that a button
    // is down, since otherwise finding it up at the end would prove nothing.
    Show(*panel, AddObject<TDrawPutin>());
    ASSERT_TRUE(page.Controls().CharHBtn->isChecked());
    TDrawPutinIllust* image = AddObject<TDrawPutinIllust>();
    Show(*panel, image); // not of the page's kind
    // Walks the whole widget tree instead of a list of controls, so a control added later under
    // one of these name prefixes is covered as well. Widgets with other names are passed over.
    for (QWidget* control : page.findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.startsWith(QLatin1String("PI_")) || name.startsWith(QLatin1String("OBJ_PI_"))) {
            EXPECT_FALSE(control->isEnabled()) << name.toStdString();
        }
    }
    // Neither direction may stay down, although one of the two is down whenever a merge text is
    // shown.
    EXPECT_FALSE(page.Controls().CharHBtn->isChecked());
    EXPECT_FALSE(page.Controls().CharVBtn->isChecked());
}

TEST_F(PutinPanelsTest, SetAsDefaultNeedsExactlyOneObject)
{
    std::unique_ptr<I_MainPanel> panel = MakePutinTextPanel(*host, window.get());
    TDrawPutin* first = AddObject<TDrawPutin>();
    TDrawPutin* second = AddObject<TDrawPutin>();
    Show(*panel, first);
    // Added without Show, which would clear the selection and leave one object again. The target
    // moves to the newest object, as the page expects.
    cardEditor->AddSelection(second);
    panel->SetTarget(second);
    panel->Refresh();
    // With two objects it would be unclear whose settings become the default, so that button is
    // disabled, while the font name can still be changed for both.
    EXPECT_FALSE(TextPanelOf(*panel).Controls().CharDefaultSetBtn->isEnabled());
    EXPECT_TRUE(TextPanelOf(*panel).Controls().FontNameCombo->isEnabled());
}

TEST_F(PutinPanelsTest, ShowingChangesNeitherSelectionNorHistoryNorModifiedFlag)
{
    std::unique_ptr<I_MainPanel> text = MakePutinTextPanel(*host, window.get());
    std::unique_ptr<I_MainPanel> image = MakePutinIllustPanel(*host, window.get());
    // The extensions that carry out edits in the tests further down are installed here too, so
    // that a write set off by mere showing could take effect and be noticed.
    cardEditor->addExtension(std::make_unique<TCardEdCharExt>());
    cardEditor->addExtension(std::make_unique<TCardEdRectExt>(TRectExtMode::Text));
    cardEditor->addExtension(std::make_unique<TCardEdIllustExt>());
    TDrawPutin* merge = AddObject<TDrawPutin>();
    merge->Char().FontName = Sjis("IPAGothic");
    // Zero is a size that the page shows differently from how it is stored, so writing the shown
    // value back would alter it. The picture's two flags below are likewise the opposite of what a
    // new merge image has.
    merge->Char().FontSize = 0;
    TDrawPutinIllust* picture = AddObject<TDrawPutinIllust>();
    picture->Illust().KeepAspect = false;
    picture->Illust().Transparent = true;
    // The objects were set up directly, so the flag is cleared here; from now on only showing
    // could set it.
    sheet->ClearModified();
    // Takes both pages through their own kind, the other kind, no object, and back to the first
    // object, so filling and emptying the controls are both covered.
    for (TDrawObject* object : std::initializer_list<TDrawObject*>{merge, picture, nullptr, merge}) {
        Show(*text, object);
        Show(*image, object);
        EXPECT_FALSE(cardEditor->CanUndo());
        EXPECT_FALSE(sheet->IsModified());
        EXPECT_EQ(cardEditor->GetSelection().Count(), object ? 1 : 0);
    }
    EXPECT_EQ(merge->Char().FontSize, 0);
    EXPECT_FALSE(picture->Illust().KeepAspect);
    EXPECT_TRUE(picture->Illust().Transparent);
}

// Act operates one control and Changed recognises its effect on the object. Changed must be false
// for a new merge text, otherwise the row stops at the ASSERT before Act runs.
struct TWriteCase {
    const char* Why;
    std::function<void(TPutinTextPanel&)> Act;
    std::function<bool(const TDrawPutin&)> Changed;
};

// A value typed into a box, as its edit reports it.
void Type(QDoubleSpinBox* edit, int32_t value)
{
    // Takes hundredths, so 120 becomes 1.20. Qt reports a value change only when the number
    // differs, so a row has to type something other than what the box shows.
    edit->setValue(value / 100.0);
}

// Sets the fill first and then calls the handler by hand, because the handler is given the combo
// and must find the new choice in it.
void Choose(TMyColorComboBox* combo, const TFillColor& fill)
{
    combo->SetFill(fill);
    combo->OnChange(combo);
}

// One row per kind of control. The frame line row emits activated(0) itself, since Qt sends that
// signal for a user's choice and not for setCurrentIndex; entry 0 is the solid pen.
const TWriteCase kWriteCases[] = {
    {"bold", [](TPutinTextPanel& p) { p.Controls().BoldBtn->click(); }, [](const TDrawPutin& o) { return o.Char().Bold; }},
    {"centred", [](TPutinTextPanel& p) { p.Controls().CharShiftBtns[1]->click(); },
     [](const TDrawPutin& o) { return o.Char().CharShift == csCenter; }},
    {"upside down", [](TPutinTextPanel& p) { p.Controls().CharRotateBtns[2]->click(); },
     [](const TDrawPutin& o) { return o.Char().Rotation == 2; }},
    {"vertical", [](TPutinTextPanel& p) { p.Controls().CharVBtn->click(); }, [](const TDrawPutin& o) { return o.Char().Vertical; }},
    {"top margin", [](TPutinTextPanel& p) { Type(p.Controls().MarginEdits[TMarginProperty::Top], 120); },
     [](const TDrawPutin& o) { return o.Margin().GetMargin(TMarginProperty::Top).Value == 120; }},
    {"character spacing", [](TPutinTextPanel& p) { Type(p.Controls().CharHIntervalEdit, 40); },
     [](const TDrawPutin& o) { return o.Char().CharInterval.Value == 40; }},
    {"font colour", [](TPutinTextPanel& p) { Choose(p.Controls().FontColorCombo, TFillColor{clRed}); },
     [](const TDrawPutin& o) { return o.Char().FontColor == clRed; }},
    {"solid frame line", [](TPutinTextPanel& p) { emit p.Controls().CharLineKindCombo->activated(0); },
     [](const TDrawPutin& o) { return GetProperty<TLineProperty>(o)->PenStyle == psSolid; }},
    {"equal corners", [](TPutinTextPanel& p) { p.Controls().RoundSameCheck->click(); },
     [](const TDrawPutin& o) { return GetProperty<TRoundProperty>(o)->SameXY; }},
    {"corner width", [](TPutinTextPanel& p) { Type(p.Controls().RoundXEdit, 250); },
     [](const TDrawPutin& o) { return GetProperty<TRoundProperty>(o)->Radius.X.Value == 250; }},
    {"yellow fill", [](TPutinTextPanel& p) { Choose(p.Controls().FrameFillColorCombo, TFillColor{clYellow}); },
     [](const TDrawPutin& o) {
         // Colour alone is not enough: a new merge text has a clear brush, so choosing a colour
         // must also make the brush solid.
         const TFillProperty& fill = *GetProperty<TFillProperty>(o);
         return fill.BrushStyle == bsSolid && fill.Color == clYellow;
     }},
};

TEST_F(PutinPanelsTest, TextPageControlsChangeTheSelectionAsOneUndoableStep)
{
    cardEditor->addExtension(std::make_unique<TCardEdCharExt>());
    cardEditor->addExtension(std::make_unique<TCardEdRectExt>(TRectExtMode::Text));
    std::unique_ptr<I_MainPanel> panel = MakePutinTextPanel(*host, window.get());
    TPutinTextPanel& page = TextPanelOf(*panel);
    for (const TWriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.Why);
        TDrawPutin* object = AddObject<TDrawPutin>();
        // Selects the row's new object alone, so the edit cannot reach those left by earlier rows.
        Show(*panel, object);
        ASSERT_FALSE(c.Changed(*object));
        c.Act(page);
        EXPECT_TRUE(c.Changed(*object));
        // Fails the row before Undo is called on an empty history. One Undo must then both restore
        // the object and empty the history, which shows that the edit was recorded as a single
        // step.
        ASSERT_TRUE(cardEditor->CanUndo());
        cardEditor->Undo();
        EXPECT_FALSE(c.Changed(*object));
        EXPECT_FALSE(cardEditor->CanUndo()) << "one step";
    }
}

TEST_F(PutinPanelsTest, FillComboShowsTheInterior)
{
    std::unique_ptr<I_MainPanel> panel = MakePutinTextPanel(*host, window.get());
    TPutinTextPanel& page = TextPanelOf(*panel);
    TDrawPutin* object = AddObject<TDrawPutin>();
    Show(*panel, object);
    EXPECT_EQ(page.Controls().FrameFillColorCombo->Color(), clNone) << "a clear brush shows no colour";
    // Changes the property behind the page's back; the second Show is what brings the new fill
    // into the combo.
    TFillProperty& fill = *GetProperty<TFillProperty>(*object);
    fill.BrushStyle = bsSolid;
    fill.Color = clLime;
    Show(*panel, object);
    EXPECT_EQ(page.Controls().FrameFillColorCombo->Color(), clLime);
    EXPECT_EQ(page.Controls().FrameFillColorCombo->ColorStyle(), TFillColorStyle::csSingleColor);
}

// One row for the image page. The aspect is stored as KeepAspect but shown by a box that means the
// opposite.
struct TImageCase {
    const char* Why;
    bool KeepAspect, Transparent;
};

TEST_F(PutinPanelsTest, ImagePageShowsAspectAndTransparency)
{
    std::unique_ptr<I_MainPanel> panel = MakePutinIllustPanel(*host, window.get());
    // Casting to a reference throws std::bad_cast for a page of another type, so no null check is
    // needed.
    auto& page = dynamic_cast<TPutinIllustPanel&>(*panel->Widget());
    const TImageCase cases[] = {
        {"keeps its aspect, opaque", true, false},
        {"stretched, transparent", false, true},
    };
    for (const TImageCase& c : cases) {
        SCOPED_TRACE(c.Why);
        TDrawPutinIllust* object = AddObject<TDrawPutinIllust>();
        object->Illust().KeepAspect = c.KeepAspect;
        object->Illust().Transparent = c.Transparent;
        Show(*panel, object);
        EXPECT_TRUE(page.PI_IllustNoSaveAspectCheck->isEnabled());
        EXPECT_EQ(page.PI_IllustNoSaveAspectCheck->isChecked(), !c.KeepAspect);
        EXPECT_EQ(page.PI_IllustTransparentCheck->isChecked(), c.Transparent);
        EXPECT_TRUE(page.PI_PutinSetBtn->isEnabled());
    }
    // A merge text is not of this page's kind. The last row left the transparency box checked, so
    // finding it unchecked shows that the page was really emptied.
    Show(*panel, AddObject<TDrawPutin>());
    EXPECT_FALSE(page.PI_IllustNoSaveAspectCheck->isEnabled());
    EXPECT_FALSE(page.PI_IllustTransparentCheck->isEnabled());
    EXPECT_FALSE(page.PI_IllustTransparentCheck->isChecked());
    EXPECT_TRUE(page.PI_PutinSetBtn->isEnabled()) << "the binding can be set without a merge image";
    // Takes away just the sheet and leaves the target alone, which shows that the binding button
    // depends on the sheet.
    panel->BindSheet(nullptr);
    panel->Refresh();
    EXPECT_FALSE(page.PI_PutinSetBtn->isEnabled());
}

TEST_F(PutinPanelsTest, ImageChecksChangeTheSelectionAsOneUndoableStep)
{
    cardEditor->addExtension(std::make_unique<TCardEdIllustExt>());
    std::unique_ptr<I_MainPanel> panel = MakePutinIllustPanel(*host, window.get());
    auto& page = dynamic_cast<TPutinIllustPanel&>(*panel->Widget());
    TDrawPutinIllust* object = AddObject<TDrawPutinIllust>();
    Show(*panel, object);
    // Two clicks make two steps. Undo takes them back in reverse order: the aspect returns first
    // while the transparency stays, and the second Undo clears that too.
    page.PI_IllustTransparentCheck->click();
    EXPECT_TRUE(object->Illust().Transparent);
    page.PI_IllustNoSaveAspectCheck->click();
    EXPECT_FALSE(object->Illust().KeepAspect);
    cardEditor->Undo();
    EXPECT_TRUE(object->Illust().KeepAspect);
    EXPECT_TRUE(object->Illust().Transparent);
    cardEditor->Undo();
    EXPECT_FALSE(object->Illust().Transparent);
    EXPECT_FALSE(cardEditor->CanUndo());
}

TEST_F(PutinPanelsTest, BindingButtonShowsThePopupBesideTheObjectTabs)
{
    // Stands in for the object tabs of the main window, with a known position and size from which
    // the pop-up's place can be worked out. The image page is made inside it.
    auto* tabs = new QWidget(window.get());
    tabs->setObjectName("ObjPageControl");
    tabs->setGeometry(10, 20, 228, 260);
    std::unique_ptr<I_MainPanel> popup = MakeMergePopupPanel(*host, window.get());
    std::unique_ptr<I_MainPanel> panel = MakePutinIllustPanel(*host, tabs);
    window->resize(1000, 800);
    // Qt counts a child widget as visible only while its ancestors are shown, so the window has to
    // be open before visibility is checked.
    window->show();
    // No object is selected, yet the button works, because a bound sheet is enough for it.
    Show(*panel, nullptr);
    auto& page = dynamic_cast<TPutinIllustPanel&>(*panel->Widget());
    page.PI_PutinSetBtn->click();
    auto* form = dynamic_cast<TPopupSetPutinForm*>(popup->Widget());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    // The pop-up overlaps the tabs' top right corner by 3 pixels in both directions: x = 10 + 228
    // - 3 = 235 and y = 20 - 3 = 17.
    EXPECT_EQ(form->geometry().topLeft(), QPoint(10 + 228 - 3, 20 - 3));
    form->hide();
    popup.reset();
    EXPECT_FALSE(ShowMergeBindingPopup(QPoint(0, 0))) << "no pop-up once its panel is gone";
}

} // namespace
