// The colour combo box, its drop-down grid, its custom colours in the settings and the
// effect-colour form.

#include "ControlTestSupport.h"
#include "foundation/ui/MyColCmbOtherForm.h"
#include "foundation/ui/MyColorComboBox.h"
#include "foundation/ui/MyColorGrid.h"
#include "platform/Registry.h"
#include "platform/TempConfigHome.h"
#include "support/WidgetFitSupport.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Gives the pixel as a TColor, which keeps red in the low byte: QColor(0x10, 0x20, 0x30) is
// 0x302010. Hence 0x0000FF is red and 0xFF0000 is blue in these tests.
TColor PixelColor(const QImage& image, int x, int y)
{
    return QColorToColor(image.pixelColor(x, y));
}

class ColorComboBoxTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so this exists before any box or registry
    // object of the test body. The custom colour test counts on finding no stored values at its
    // start.
    TempConfigHome home;
};

TEST_F(ColorComboBoxTest, TheSwatchShowsTheFill)
{
    TMyColorComboBox box;
    ASSERT_EQ(box.size(), QSize(145, 25));
    // Swatch: (5, 5) to (124, 20); its inside starts at (6, 6).
    box.SetColor(0x00FF00);
    QImage image = box.grab().toImage();
    EXPECT_EQ(PixelColor(image, 60, 12), 0x00FF00);
    EXPECT_EQ(PixelColor(image, 5, 12), clGray) << "outline";
    EXPECT_EQ(PixelColor(image, 136, 10), clBlack) << "the drop-down arrow";

    // The fields of a fill are the colour, the style, the second colour, the gradient kind and the
    // hatch index. This one runs from red to blue.
    box.SetFill({0x0000FF, TFillColorStyle::csGradColor, 0xFF0000, 1, 0});
    image = box.grab().toImage();
    EXPECT_EQ(PixelColor(image, 7, 12), 0x0000FF) << "left to right: the start colour first";
    // Near the right end the blend is close to blue but need not have reached it, so the test uses
    // limits instead of an exact colour.
    EXPECT_GT(GetBValue(PixelColor(image, 122, 12)), 0xC0) << "towards the end colour";
    EXPECT_LT(GetRValue(PixelColor(image, 122, 12)), 0x40);

    box.SetFill({0x0000FF, TFillColorStyle::csHatchColor, clWhite, 0, 2});
    image = box.grab().toImage();
    int red = 0, white = 0;
    // Samples the 13 inner pixels of one column. A column crosses the horizontal lines and the
    // gaps between them, whereas a sample along a row could lie wholly in one colour.
    for (int y = 6; y < 19; ++y) {
        red += PixelColor(image, 60, y) == 0x0000FF;
        white += PixelColor(image, 60, y) == clWhite;
    }
    EXPECT_GT(red, 0) << "horizontal hatch lines";
    EXPECT_GT(white, red);

    box.SetFill({clNone, TFillColorStyle::csSingleColor, clWhite, 0, 0});
    image = box.grab().toImage();
    EXPECT_EQ(PixelColor(image, 7, 7), 0xCFCFCF) << "transparent shows light grey";
}

TEST_F(ColorComboBoxTest, TheDropDownStaysOnTheScreen)
{
    const QSize box(145, 25);
    const QSize screen(800, 600);
    struct Case {
        TPoint origin;
        TPoint expected;
    } cases[] = {
        {{10, 10}, {10, 35}},
        {{503, 10}, {503, 35}},            // 503 + 297 = 800 reaches the edge
        {{502, 10}, {502, 35}},
        {{600, 10}, {600 + 145 - 297, 35}},
        {{10, 375}, {10, 400 - 25 - 200}}, // 400 + 200 reaches the bottom
        {{10, 374}, {10, 399}},
    };
    // Reaching the edge exactly already counts as too far, so x = 503 moves to 351, while 502 ends
    // at 799 and stays.
    cases[1].expected = {503 + 145 - 297, 35};
    for (const Case& c : cases)
        EXPECT_EQ(TMyColorComboBox::DropDownPosition(c.origin, box, screen), c.expected) << c.origin.X << "," << c.origin.Y;
}

TEST_F(ColorComboBoxTest, AClickOpensTheGridAndAChoiceClosesIt)
{
    QWidget form;
    form.resize(300, 100);
    auto* box = new TMyColorComboBox(&form);
    ShowActive(form);
    int changes = 0;
    box->OnChange = [&](TMyColorComboBox*) { ++changes; };
    MouseClick(box, {60, 12});
    ASSERT_TRUE(box->DropDown());
    TMyColorGrid* grid = box->DropDownGrid();
    ASSERT_NE(grid, nullptr);
    // The grid has a margin of 4 pixels on each side: 297 - 8 = 289 and 178 - 8 = 170.
    EXPECT_EQ(box->DropDownForm()->size(), QSize(297, 178));
    EXPECT_EQ(grid->geometry(), QRect(4, 4, 289, 170));
    EXPECT_EQ(grid->GridRow(), 7);
    EXPECT_FALSE(grid->BackgroundEnabled());
    const TRect cell = grid->CellRect(7); // transparent row on top: 22 + 0
    MouseClick(grid, {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});
    // Lets queued work finish before the result is read, so the checks hold even if the drop-down
    // closes later than the click.
    RunQueued();
    EXPECT_EQ(box->Color(), 0xFF3300);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(box->DropDown());

    box->SetShowTransparent(false);
    box->SetShowEffectColor(true);
    box->SetDropDown(true);
    // The height is the same as before, since the effect row takes the place of the hidden
    // transparent row.
    EXPECT_EQ(box->DropDownForm()->height(), 178);
    box->SetDropDown(false);
    RunQueued();
    EXPECT_FALSE(box->DropDown());
    EXPECT_EQ(changes, 1);
}

TEST_F(ColorComboBoxTest, EnterOpensAndEscapeCloses)
{
    QWidget form;
    auto* box = new TMyColorComboBox(&form);
    ShowActive(form);
    box->setFocus();
    PressKey(box, Qt::Key_Return);
    ASSERT_TRUE(box->DropDown());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape is sent to the drop-down form, not to the box that opened it.
    QApplication::sendEvent(box->DropDownForm(), &escape);
    RunQueued();
    EXPECT_FALSE(box->DropDown());
}

TEST_F(ColorComboBoxTest, OtherColoursKeepTheBoxsOwnCustomColours)
{
    TMyColorComboBox box;
    int changes = 0;
    box.OnChange = [&](TMyColorComboBox*) { ++changes; };
    TModalAnswer cancel([](QDialog&) { return int(QDialog::Rejected); });
    box.SelectOtherColor();
    {
        // The block ends this registry object before the next SelectOtherColor() call works on the
        // same key.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(ComboCustomColorsKey(), false));
        EXPECT_TRUE(registry.GetValueNames().empty()) << "no key: a cancelled dialog writes nothing";
        registry.WriteString("ColorC", "123456");
    }
    box.SelectOtherColor();
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(ComboCustomColorsKey(), false));
    // One stored value is enough to make a cancelled dialog write the full list. The missing
    // entries become FFFFFF, and ColorC keeps its value.
    EXPECT_EQ(registry.GetValueNames().size(), 16u) << "the key exists: all sixteen are written back";
    EXPECT_EQ(registry.ReadString("ColorA"), "FFFFFF");
    EXPECT_EQ(registry.ReadString("ColorC"), "123456");
    EXPECT_EQ(changes, 0);

    // Created while the cancelling answer is still in scope, so the test relies on the newer one
    // handling the next dialog.
    TModalAnswer choose([](QDialog& dialog) {
        auto& colors = dynamic_cast<QColorDialog&>(dialog);
        // ColorC is custom colour 2, counting from 0. Its text 123456 reads as blue 12, green 34
        // and red 56.
        EXPECT_EQ(QColorDialog::customColor(2), QColor(0x56, 0x34, 0x12));
        colors.setCurrentColor(QColor(0x10, 0x20, 0x30));
        return int(QDialog::Accepted);
    });
    // Starts from a hatch fill to show that choosing a plain colour resets the style to
    // csSingleColor. Setting the fill from code does not count as a change: the total is 1
    // afterwards.
    box.SetFill({clBlack, TFillColorStyle::csHatchColor, clWhite, 0, 3});
    box.SelectOtherColor();
    EXPECT_EQ(box.Color(), 0x302010);
    EXPECT_EQ(box.ColorStyle(), TFillColorStyle::csSingleColor);
    EXPECT_EQ(changes, 1);
}

TEST_F(ColorComboBoxTest, TheEffectFormEditsGradientsAndHatches)
{
    TMyColCmbOtherForm probe;
    EXPECT_EQ(probe.windowTitle(), QStringLiteral("効果色の設定"));
    probe.show();
    QApplication::processEvents();
    EXPECT_GE(probe.width(), 215) << "the form's size, grown where its controls need more at this font";
    EXPECT_GE(probe.height(), 217);
    EXPECT_TRUE(TextsFit(probe));
    probe.hide();

    struct Case {
        const char* why;
        TFillColor in;
        // Runs while the form is modal, after Execute() has loaded the fill and before the form is
        // accepted or rejected.
        std::function<void(TMyColCmbOtherForm&)> act;
        bool ok;
        TFillColor out;
    };
    const std::vector<Case> cases = {
        {"equal colours disable the six kinds; no colour is offered as black",
         {clNone, TFillColorStyle::csSingleColor, clBlack, 2, 0},
         [](TMyColCmbOtherForm& f) {
             // With no start colour the combo offers black, which equals the end colour. The six
             // kind buttons are then disabled, but kind 2 stays checked and is still written to
             // the result.
             EXPECT_EQ(f.GradStartColorCombo()->Color(), clBlack);
             for (int i = 0; i < 6; ++i)
                 EXPECT_FALSE(f.GradButton(i)->isEnabled());
             EXPECT_TRUE(f.GradButton(2)->isChecked());
         },
         true, {clBlack, TFillColorStyle::csGradColor, clBlack, 2, 0}},
        {"a kind button and the gradient page",
         {0x0000FF, TFillColorStyle::csSingleColor, clNone, 0, 0},
         [](TMyColCmbOtherForm& f) {
             EXPECT_EQ(f.GradEndColorCombo()->Color(), clWhite);
             EXPECT_TRUE(f.GradButton(4)->isEnabled());
             f.GradButton(4)->click();
         },
         true, {0x0000FF, TFillColorStyle::csGradColor, clWhite, 4, 0}},
        {"a hatch index of 1 leaves the list without a selection; a pattern is chosen",
         {0x00FF00, TFillColorStyle::csHatchColor, clWhite, 0, 1},
         [](TMyColCmbOtherForm& f) {
             EXPECT_EQ(f.Pages()->currentIndex(), 1);
             EXPECT_EQ(f.HatchKindCombo()->currentIndex(), -1);
             EXPECT_EQ(f.HatchKindCombo()->count(), 7);
             f.HatchKindCombo()->setCurrentIndex(1);
             // Qt emits activated() only for a choice by the user, so setCurrentIndex() alone
             // would not reach a handler of that signal. List position 1 comes back as hatch index
             // 2.
             emit f.HatchKindCombo()->activated(1);
         },
         true, {0x00FF00, TFillColorStyle::csHatchColor, clWhite, 0, 2}},
        {"cancel leaves everything", {0x00FF00, TFillColorStyle::csHatchColor, clWhite, 0, 3},
         [](TMyColCmbOtherForm& f) { f.Pages()->setCurrentIndex(0); }, false,
         {0x00FF00, TFillColorStyle::csHatchColor, clWhite, 0, 3}},
    };
    for (const Case& c : cases) {
        TMyColCmbOtherForm form;
        TModalAnswer answer([&](QDialog&) {
            c.act(form);
            return int(c.ok ? QDialog::Accepted : QDialog::Rejected);
        });
        // Execute() changes its argument in place, so each case works on a copy; a rejected form
        // must leave that copy equal to the input.
        TFillColor fill = c.in;
        EXPECT_EQ(form.Execute(fill), c.ok) << c.why;
        EXPECT_EQ(fill, c.out) << c.why;
    }
}

TEST_F(ColorComboBoxTest, TheEffectCellOfTheDropDownRunsTheForm)
{
    TMyColorComboBox box;
    box.SetShowEffectColor(true);
    box.SetColor(0x0000FF);
    int changes = 0;
    box.OnChange = [&](TMyColorComboBox*) { ++changes; };
    box.SetDropDown(true);
    // Has to be in place before the click below, because that click runs the modal form and
    // returns only after the form has closed.
    TModalAnswer answer([](QDialog& dialog) {
        auto& form = dynamic_cast<TMyColCmbOtherForm&>(dialog);
        form.GradButton(1)->click();
        return int(QDialog::Accepted);
    });
    TMyColorGrid* grid = box.DropDownGrid();
    const TRect effect = grid->CellRect(TMyColorGrid::EffectCell);
    MouseClick(grid, {(effect.Left + effect.Right) / 2, (effect.Top + effect.Bottom) / 2});
    RunQueued();
    EXPECT_FALSE(box.DropDown());
    EXPECT_EQ(box.ColorStyle(), TFillColorStyle::csGradColor);
    EXPECT_EQ(box.Fill().GradStyleIndex, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(IsMeiryoFont(QStringLiteral("メイリオ")));
    EXPECT_FALSE(IsMeiryoFont(QStringLiteral("IPAGothic")));
}

} // namespace
