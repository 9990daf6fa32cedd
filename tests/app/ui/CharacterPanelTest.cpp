// The text tab of the main window offscreen: what it shows of the newest selected text
// object, which controls its settings enable, that showing a selection changes nothing in the
// design, and that a control the user changes is one undoable step on every selected text.

#include "MainWindowFixture.h"

#include "app/ui/CharacterPanel.h"
#include "document/character/DrawCharacter.h"
#include "document/character/DrawFanShapedChar.h"
#include "document/shape/DrawRectangle.h"
#include "foundation/ui/MyCheckBox.h"
#include "foundation/ui/MyColorComboBox.h"
#include "platform/ModelPath.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Drives the main window's text controls by object name in both directions: a selection fills the
// controls, and a changed control writes to the selected objects. Each test starts with two texts
// and a rectangle on the card and an emptied undo list, so Steps() counts from zero. Properties
// written straight into an object add no step; Select then refreshes the window, and the controls
// are read. The later tests click or type instead, then compare the objects, the step count and
// the refreshed controls. The default text object outlives a test, so SetUp copies it and TearDown
// puts the copy back.
class CharacterPanelTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A fatal failure in the fixture's SetUp returns from that function only. This check ends
        // this one too, before Editor() is used.
        ASSERT_FALSE(HasFatalFailure());
        a = AddText(12);
        b = AddText(20);
        // The raw pointer stays behind for Select; the next line wraps it again and hands the
        // ownership to the card.
        box = CreateDrawObjectOf<TDrawRectangle>().release();
        Editor().GetCard()->AddObject(std::unique_ptr<TDrawObject>(box));
        // Drops whatever adding the objects recorded, so that a test's first change is step 1.
        Editor().GetCard()->Performer().Clear();
        // A copy, because the set-as-default test changes the object that new texts start from.
        saved = CloneDrawObject(*DrawObjManager().GetDefaultObject(TDrawCharacter::StaticClass()));
    }
    void TearDown() override
    {
        DrawObjManager().GetDefaultObject(TDrawCharacter::StaticClass())->Assign(*saved, true);
        MainWindowFixture::TearDown();
    }
    // Returns a pointer that does not own the text: the card does. It is taken before the move,
    // which leaves the local pointer null.
    TDrawCharacter* AddText(int32_t fontSize)
    {
        auto text = CreateDrawObjectOf<TDrawCharacter>();
        text->Frame() = TCoordRect(500, 500, 3000, 1500);
        text->Char().FontSize = fontSize;
        TDrawCharacter* added = text.get();
        Editor().GetCard()->AddObject(std::move(text));
        return added;
    }
    // The order of the list matters: the last object added is the newest, and the panel shows the
    // newest text among them.
    void Select(std::initializer_list<TDrawObject*> objects)
    {
        Editor().ClearSelection();
        for (TDrawObject* o : objects)
            Editor().AddSelection(o);
        window->UpdateMainWindow(0);
    }
    // Finds a widget by object name and type, at any depth; the default W accepts a widget of any
    // class. A miss is reported by name and gives null, which the three readers below dereference,
    // so a test may ask only for names the window has. It uses EXPECT because ASSERT needs a
    // function returning void.
    template <class W = QWidget>
    W* Control(const char* name) const
    {
        W* found = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Qt also reports a control as disabled when a widget around it is, so this is the state the
    // user meets.
    bool Enabled(const char* name) const { return Control(name)->isEnabled(); }
    double Shown(const char* name) const { return Control<QDoubleSpinBox>(name)->value(); }
    bool Down(const char* name) const { return Control<QToolButton>(name)->isChecked(); }

    // The card owns all three objects; these pointers are good only while the fixture's sheet
    // lives.
    TDrawCharacter* a = nullptr;
    TDrawCharacter* b = nullptr;
    TDrawObject* box = nullptr;
    std::unique_ptr<TDrawObject> saved;
};

// The controls that must all be disabled without a text. They are looked up as plain widgets, so
// their types may differ; a new control is covered by that test only once its name is here.
const char* const TableControls[] = {
    "FontNameCombo", "FontSizeCombo", "CharLeftBtn", "CharCenterBtn", "CharRightBtn", "CharIntervalBtn",
    "CharVTopBtn", "CharVMiddleBtn", "CharVBottomBtn", "CharVIntervalEdit", "CharHIntervalEdit", "BoldBtn",
    "ItalicBtn", "UnderlineBtn", "FixedFrameBtn", "FixedFrameAutoSizeBtn", "FreeFrameBtn", "CharHBtn", "CharVBtn",
    "CharAutoReductionCheck", "CharVertInHorzCheck", "CharWidth", "CharHeight", "ForceRatio", "NoWrapMode",
    "CharRotate0", "CharRotate1", "CharRotate2", "CharRotate3", "FontColorCombo", "TopMarginEdit",
    "BottomMarginEdit", "LeftMarginEdit", "RightMarginEdit", "RoundSameCheck", "RoundYEdit", "RoundXEdit",
    "CharRoundResetBtn", "CharLineKindCombo", "CharLineWidth", "FrameLineColorCombo", "RichEdit",
    "FrameFillColorCombo", "CharDefaultSetBtn", "OBJ_CharDefaultBtn0", "OBJ_CharDefaultBtn4"};

TEST_F(CharacterPanelTest, WidthAndHeightFollowThePointSizeOrTheStoredSizes)
{
    // An em of 12 pt is 12 x 25.4 / 72 = 4.233 mm, shown as 4.23, and half of it, 2.117, as 2.12.
    // For 10 pt the same sum gives 3.528 and 1.764.
    const struct {
        const char* why;
        int32_t fontSize;
        double width, height;
    } cases[] = {
        {"12 pt: half an em wide, an em high", 12, 2.12, 4.23},
        {"10 pt", 10, 1.76, 3.53},
        {"no point size: the stored sizes", 0, 3.5, 7.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        a->Char().FontSize = c.fontSize;
        // The stored sizes are in hundredths of a millimetre, 350 being 3.50. They are set in
        // every row, so the rows with a point size also prove that it wins over them.
        a->Char().CharWidth.Value = 350;
        a->Char().CharHeight.Value = 725;
        Select({a});
        EXPECT_DOUBLE_EQ(Shown("CharWidth"), c.width);
        EXPECT_DOUBLE_EQ(Shown("CharHeight"), c.height);
    }
    // The helpers return hundredths of a millimetre, rounded: 211.67 becomes 212, where cutting
    // off the fraction would give 211.
    EXPECT_EQ(TCharacterPanel::PointSizeWidth(12), 212);
    EXPECT_EQ(TCharacterPanel::PointSizeHeight(12), 423);
}

TEST_F(CharacterPanelTest, TheNewestSelectedTextFillsThePanel)
{
    a->Char().Bold = true;
    a->Text().Lines = {"A"};
    b->Text().Lines = {"B1", "B2"};
    b->Margin().GetMargin(TMarginProperty::Top).Value = 150;
    // Text a is bold and b is not, so a raised button shows that the panel reads b alone and does
    // not mix the selected texts.
    Select({a, box, b});
    EXPECT_EQ(window->RichEdit()->toPlainText(), QStringLiteral("B1\nB2"));
    EXPECT_FALSE(Down("BoldBtn"));
    EXPECT_DOUBLE_EQ(Shown("TopMarginEdit"), 1.5);
    EXPECT_FALSE(Enabled("CharDefaultSetBtn")) << "three objects selected";
    // The same three objects the other way round: the order of selecting decides, not the order on
    // the card.
    Select({b, box, a});
    EXPECT_EQ(window->RichEdit()->toPlainText(), QStringLiteral("A"));
    EXPECT_TRUE(Down("BoldBtn"));
    Select({a});
    EXPECT_TRUE(Enabled("CharDefaultSetBtn"));
}

TEST_F(CharacterPanelTest, WithoutATextEveryControlIsDisabledAndEmpty)
{
    b->Char().Vertical = true;
    b->Text().Lines = {"B"};
    Select({b});
    // Something must be down and filled first, or the checks for cleared controls below would pass
    // without any clearing.
    ASSERT_TRUE(Down("CharVBtn"));
    // An empty selection and one of only a rectangle must look alike to the panel.
    for (const std::vector<TDrawObject*>& selection : {std::vector<TDrawObject*>{}, std::vector<TDrawObject*>{box}}) {
        SCOPED_TRACE(selection.size());
        Editor().ClearSelection();
        for (TDrawObject* o : selection)
            Editor().AddSelection(o);
        window->UpdateMainWindow(0);
        for (const char* name : TableControls)
            EXPECT_FALSE(Enabled(name)) << name;
        EXPECT_FALSE(Down("CharHBtn"));
        EXPECT_FALSE(Down("CharVBtn"));
        EXPECT_TRUE(window->RichEdit()->toPlainText().isEmpty());
        // The text box writes to the design when its text changes, so clearing it from the program
        // must not count as typing.
        EXPECT_EQ(Steps(), 0) << "emptying the text box is no edit";
    }
}

TEST_F(CharacterPanelTest, TheSettingsEnableTheirControls)
{
    // Each row changes a fresh text with set and names only the controls that matter to it.
    // Fitting to the frame takes away the size controls and vertical alignment; choosing the size
    // as well gives the alignment back but not the size. Wrapping turns off automatic reduction,
    // and a dashed line leaves no choice of width or colour.
    const struct {
        const char* why;
        std::function<void(TDrawCharacter&)> set;
        std::vector<const char*> enabled;
        std::vector<const char*> disabled;
    } cases[] = {
        {"free frame", [](TDrawCharacter&) {},
         {"FontSizeCombo", "CharVTopBtn", "CharWidth", "CharHeight", "NoWrapMode", "CharAutoReductionCheck",
          "CharLineWidth", "FrameLineColorCombo"},
         {"ForceRatio", "CharVertInHorzCheck"}},
        {"fitted to the frame", [](TDrawCharacter& t) { t.Char().FixedFrame = true; },
         {"ForceRatio", "FontNameCombo"},
         {"FontSizeCombo", "CharVTopBtn", "CharVBottomBtn", "CharWidth", "CharHeight", "NoWrapMode",
          "CharAutoReductionCheck"}},
        {"fitted with the size chosen", [](TDrawCharacter& t) { t.Char().FixedFrame = t.Char().FixedFrameAutoSize = true; },
         {"CharVTopBtn", "CharVMiddleBtn", "ForceRatio"}, {"FontSizeCombo", "CharWidth"}},
        {"wrapping", [](TDrawCharacter& t) { t.Char().WrapMode = true; }, {"NoWrapMode"}, {"CharAutoReductionCheck"}},
        {"vertical", [](TDrawCharacter& t) { t.Char().Vertical = true; }, {"CharVertInHorzCheck"}, {}},
        {"dashed frame line", [](TDrawCharacter& t) { t.Line().PenStyle = psDash; }, {"CharLineKindCombo"},
         {"CharLineWidth", "FrameLineColorCombo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // All rows share text a, so its settings start over each time; otherwise the fitted frame
        // of the second row would still disable controls in the wrapping row.
        a->Char().Assign(TCharProperty());
        a->Line().PenStyle = psSolid;
        c.set(*a);
        Select({a});
        for (const char* name : c.enabled)
            EXPECT_TRUE(Enabled(name)) << name;
        for (const char* name : c.disabled)
            EXPECT_FALSE(Enabled(name)) << name;
    }
}

TEST_F(CharacterPanelTest, TheFillBoxShowsTheFill)
{
    const struct {
        TBrushStyle brush;
        TColor color;
        TFillColorStyle style;
    } cases[] = {
        {bsClear, clNone, TFillColorStyle::csSingleColor},
        {bsSolid, 0x00FF00, TFillColorStyle::csSingleColor},
        {bsCross, 0x00FF00, TFillColorStyle::csHatchColor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.brush));
        a->Fill().BrushStyle = c.brush;
        // The stored colour is the same in every row, so clNone can only come from the clear brush
        // and the hatch style only from the cross.
        a->Fill().Color = 0x00FF00;
        Select({a});
        const TFillColor& shown = Control<TMyColorComboBox>("FrameFillColorCombo")->Fill();
        EXPECT_EQ(shown.Color, c.color);
        EXPECT_EQ(shown.Style, c.style);
    }
}

TEST_F(CharacterPanelTest, ShowingASelectionChangesNothingInTheDesign)
{
    TSheetObject* sheet = window->GetCurrentSheet();
    // The two texts differ in text, frame, sizes, line and fill, so each switch between them makes
    // the panel set many controls, any of which could write back by mistake.
    a->Text().Lines = {"A"};
    a->Char().FixedFrame = true;
    b->Char().FontSize = 0;
    b->Char().CharWidth.Value = 333;
    b->Line().PenStyle = psDot;
    b->Fill().BrushStyle = bsCross;
    // The flag is compared with its value before the selecting, since only the selecting is under
    // test.
    const bool modified = sheet->IsModified();
    const std::vector<std::vector<TDrawObject*>> selections = {{a}, {b}, {a, b}, {box, b}, {}};
    for (const auto& selection : selections) {
        Editor().ClearSelection();
        for (TDrawObject* o : selection)
            Editor().AddSelection(o);
        window->UpdateMainWindow(0);
        EXPECT_EQ(Steps(), 0);
        EXPECT_EQ(sheet->IsModified(), modified);
        EXPECT_EQ(Editor().GetSelection().Count(), static_cast<int>(selection.size()));
    }
    // The text box has shown other texts and been emptied since a was shown; a write-back would
    // have replaced this line.
    EXPECT_EQ(a->Text().Lines, TStrings{"A"});
    EXPECT_EQ(b->Char().CharWidth.Value, 333);
}

TEST_F(CharacterPanelTest, AControlChangeIsOneUndoStepOnEverySelectedText)
{
    Select({a, box, b});
    Control<QToolButton>("BoldBtn")->click();
    EXPECT_TRUE(a->Char().Bold);
    EXPECT_TRUE(b->Char().Bold);
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(Down("BoldBtn")) << "the refresh shows the change";

    // The box shows millimetres and the property keeps hundredths: 1.25 is stored as 125.
    Control<QDoubleSpinBox>("CharHIntervalEdit")->setValue(1.25);
    EXPECT_EQ(a->Char().CharInterval.Value, 125);
    EXPECT_EQ(Steps(), 2);
    Control<QToolButton>("CharVBtn")->click();
    EXPECT_TRUE(b->Char().Vertical);
    EXPECT_TRUE(Enabled("CharVertInHorzCheck"));
    EXPECT_EQ(Steps(), 3);
    // Pressing the direction the texts already have changes no object, so no empty step may appear
    // in the undo list.
    Control<QToolButton>("CharVBtn")->click();
    EXPECT_EQ(Steps(), 3) << "already vertical: nothing recorded";
    // The check box is the opposite of the property: unchecking it sets WrapMode.
    Control<TMyCheckBox>("NoWrapMode")->click();
    EXPECT_TRUE(a->Char().WrapMode) << "unchecked: the text wraps";
    EXPECT_EQ(Steps(), 4);

    auto* lineKind = Control<QComboBox>("CharLineKindCombo");
    lineKind->setCurrentIndex(2);
    // A combo box emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it itself.
    emit lineKind->activated(2);
    EXPECT_EQ(a->Line().PenStyle, psDot) << "the frame through the text-mode frame commands";
    EXPECT_EQ(b->Line().PenStyle, psDot);
    EXPECT_EQ(Steps(), 5);
    EXPECT_FALSE(Enabled("CharLineWidth")) << "a dotted line has no width";
    // Five steps are on the list. This undo takes back the dotted line and the next one the
    // wrapping.
    Editor().Undo();

    Editor().Undo();
    window->UpdateMainWindow(0);
    EXPECT_FALSE(a->Char().WrapMode);
    EXPECT_TRUE(Control<TMyCheckBox>("NoWrapMode")->Checked());
    // The three left are the direction, the interval and the bold, undone in that order.
    for (int i = 0; i < 3; ++i)
        Editor().Undo();
    window->UpdateMainWindow(0);
    EXPECT_FALSE(a->Char().Bold || b->Char().Bold);
    EXPECT_FALSE(Down("BoldBtn"));
}

TEST_F(CharacterPanelTest, AnArcTextShowsItsArcSettingsAndTheControlsChangeWhatItDraws)
{
    auto made = CreateDrawObjectOf<TDrawFanShapedChar>();
    made->Frame() = TCoordRect(500, 2000, 4500, 5000);
    made->Text().Lines = {"ARCTEXT"};
    TFanShapedCharProperty& arcFont = made->FanShapedChar();
    arcFont.FontSize = 14;
    arcFont.Bold = true;
    arcFont.CharInterval.Value = 50;
    // Taken before the move below; the arc stays at the same address when its ownership passes to
    // the card.
    TDrawFanShapedChar* arc = made.get();
    Editor().GetCard()->AddObject(std::move(made));
    Editor().GetCard()->Performer().Clear();
    Select({arc});
    for (const char* name : {"FontNameCombo", "FontSizeCombo", "BoldBtn", "ItalicBtn", "CharCenterBtn",
                             "CharHIntervalEdit", "CharWidth", "CharHeight", "FontColorCombo"})
        EXPECT_TRUE(Enabled(name)) << name;
    for (const char* name : {"UnderlineBtn", "CharVTopBtn", "CharVBtn", "FixedFrameBtn", "TopMarginEdit"})
        EXPECT_FALSE(Enabled(name)) << name << " does not reach an arc";
    EXPECT_FALSE(Enabled("RichEdit")) << "the text box types text objects only";
    EXPECT_EQ(window->RichEdit()->toPlainText(), QStringLiteral("ARCTEXT"));
    EXPECT_TRUE(Down("BoldBtn"));
    EXPECT_TRUE(Down("CharCenterBtn"));
    EXPECT_DOUBLE_EQ(Shown("CharHIntervalEdit"), 0.5);
    // 14 x 25.4 / 72 = 4.939 mm, shown as 4.94.
    EXPECT_DOUBLE_EQ(Shown("CharHeight"), 4.94) << "an em of 14 pt";

    const QImage before = Editor().grab().toImage();
    // The arc started bold, so this click turns it off.
    Control<QToolButton>("BoldBtn")->click();
    EXPECT_FALSE(arc->FanShapedChar().Bold);
    Control<QDoubleSpinBox>("CharHIntervalEdit")->setValue(1.25);
    EXPECT_EQ(arc->FanShapedChar().CharInterval.Value, 125);
    auto* colour = Control<TMyColorComboBox>("FontColorCombo");
    colour->SetColor(clRed);
    // The handler is called by hand to report the new colour as a user's choice would.
    colour->OnChange(colour);
    EXPECT_EQ(arc->FanShapedChar().FontColor, clRed);
    EXPECT_EQ(Steps(), 3);
    // Lets queued events run before the second picture is taken; QImage then compares the pixels.
    QCoreApplication::processEvents();
    EXPECT_NE(Editor().grab().toImage(), before) << "the arc is drawn anew";
    Editor().Undo();
    EXPECT_EQ(arc->FanShapedChar().FontColor, clBlack);
}

TEST_F(CharacterPanelTest, TypingChangesEverySelectedTextAndSetAsDefaultKeepsTheSettings)
{
    Select({a, b});
    // One call replaces the whole text, so both texts change in a single step. Each line of the
    // box becomes one Shift-JIS entry of Lines.
    window->RichEdit()->setPlainText(QStringLiteral("新しい\n文字"));
    const TStrings typed{Sjis("新しい"), Sjis("文字")};
    EXPECT_EQ(a->Text().Lines, typed);
    EXPECT_EQ(b->Text().Lines, typed);
    EXPECT_EQ(Steps(), 1);

    a->Char().Italic = true;
    // The button works for a single selected object only, and click() on a disabled button does
    // nothing.
    Select({a});
    Control<QPushButton>("CharDefaultSetBtn")->click();
    EXPECT_TRUE(CreateDrawObjectOf<TDrawCharacter>()->Char().Italic);
    EXPECT_EQ(Steps(), 1) << "no change to the design";
}

// An input method's commit into the focused box, one piece at a time, as typing gives it.
void Type(QWidget& box, const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the basic plane, such as the emoji U+1F389, takes two UTF-16 units.
        // They are committed together, so the box never sees half of one; a high surrogate at the
        // very end goes alone and nothing past the end is read.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QInputMethodEvent commit;
        commit.setCommitString(text.mid(i, length));
        QCoreApplication::sendEvent(&box, &commit);
        i += length;
    }
}

// typed is what goes into the box, kept is the text expected in the design before its conversion
// to Shift-JIS, and why labels a failure.
struct TypedRow {
    const char16_t* typed;
    const char* kept;
    const char* why;
};

// Each row holds a character without a CP932 form, which used to refuse the whole line.
const TypedRow TypedRows[] = {
    {u"\uAE40\u301C2024", "?～2024", "an equal form after a lost character"},
    {u"jos\u00E9", "jose", "a near form"},
    {u"\uAE40\uCCA0\uC218", "???", "no form at all"},
    {u"\uAE40 ﾃｽﾄ", "? ﾃｽﾄ", "valid half-width kana after a lost character"},
    {u"祝\U0001F389会", "祝?会", "an emoji, one surrogate pair, is one character"},
    {u"案内\u301C2024 売上\u22122 \uAE40\uCCA0\uC218 ﾃｽﾄ", "案内～2024 売上－2 ??? ﾃｽﾄ", "the whole line"},
    {u"ABC \uAE40 DEF \u00E9 GHI", "ABC ? DEF e GHI", "the rest after each lost character"},
};

TEST_F(CharacterPanelTest, TypedTextIsNeverCutAndSurvivesSavingAndReopening)
{
    QPlainTextEdit* richEdit = window->RichEdit();
    for (const TypedRow& row : TypedRows) {
        SCOPED_TRACE(row.why);
        Select({a});
        // Text a still holds the previous row's line, so the box is emptied before typing.
        richEdit->clear();
        Type(*richEdit, QString::fromUtf16(row.typed));
        EXPECT_EQ(a->Text().Lines, TStrings{Sjis(row.kept)});

        QTemporaryDir folder;
        const AnsiString path = PathToModel(folder.filePath(QStringLiteral("案内〜2024.PMD")));
        ASSERT_TRUE(Editor().GetSheet()->SaveAs(path));
        const std::unique_ptr<TSheetObject> reopened = SheetManager().OpenSheet(path, true);
        ASSERT_NE(reopened, nullptr);
        // Collects every text of the reopened cards, since b is saved too and the order is not
        // assumed; one of them has to match.
        std::vector<TStrings> texts;
        for (int f = 0; f < reopened->FrontCards().Count(); ++f)
            for (const TDrawObject* object : reopened->FrontCards().GetItem(f)->Objects)
                if (const auto* text = dynamic_cast<const TDrawCharacter*>(object))
                    texts.push_back(text->Text().Lines);
        EXPECT_NE(std::find(texts.begin(), texts.end(), TStrings{Sjis(row.kept)}), texts.end());
    }
}

TEST_F(CharacterPanelTest, WhatTheBoxCouldNotKeepIsToldOnceWhenTheEditEnds)
{
    // A widget has the focus only in an active window, and this test depends on the box losing it.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Select({a});
    QPlainTextEdit* richEdit = window->RichEdit();
    richEdit->setFocus();
    ASSERT_TRUE(richEdit->hasFocus());
    // Three characters cannot be kept as typed: the two Hangul become question marks and é becomes
    // e. The message below counts and lists these three.
    Type(*richEdit, QStringLiteral("김철 ﾃｽﾄ é"));
    EXPECT_EQ(a->Text().Lines, TStrings{Sjis("?? ﾃｽﾄ e")});
    EXPECT_TRUE(messages->Shown.empty()) << "nothing while typing";

    // Moving the focus away ends the edit, which is when the message may come.
    Control("CharWidth")->setFocus();
    ASSERT_EQ(messages->Shown.size(), 1u);
    EXPECT_EQ(ModelPathToDisplay(messages->Shown[0].Text),
              QStringLiteral("入力された文字のうち 3 文字は使用できないため、近い文字か「?」に置き換えました。"
                             "\r「文字」：김 철 é"));
    // A second visit without typing must not repeat the message.
    richEdit->setFocus();
    Control("CharWidth")->setFocus();
    EXPECT_EQ(messages->Shown.size(), 1u) << "told once";
}

} // namespace
