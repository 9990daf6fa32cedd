// The navigation button row and the once-only hint dialog with the figures of its shape hints.

#include "ControlTestSupport.h"
#include "foundation/LBLEnviron.h"
#include "foundation/ui/HintDlg.h"
#include "foundation/ui/HintPictures.h"
#include "foundation/ui/MyNavigator.h"
#include "platform/TempConfigHome.h"
#include "support/PixelSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// Relies on the button enum counting up from 0 in the order of the row.
std::vector<int> Lefts(const TMyNavigator& nav, int count)
{
    std::vector<int> xs;
    for (int i = 0; i < count; ++i)
        xs.push_back(nav.Button(static_cast<TNavigateBtn>(i))->x());
    return xs;
}

TEST(MyNavigatorTest, ButtonsShareBordersAndFillTheWidth)
{
    // Neighbours share a one-pixel border, so n buttons of width b take n x (b - 1) + 1 pixels: 4
    // x 23 + 1 = 93. At 96 that leaves 3 spare pixels. Unaligned, the row shrinks to 93; aligned,
    // buttons 0, 2 and 3 become 25 wide and the last one ends at 71 + 25 = 96.
    struct Case {
        const char* why;
        int visible; // the first n buttons
        bool aligned;
        int width;
        int expectedWidth;
        int buttonWidth;
        std::vector<int> lefts;
        std::vector<int> widths;
    } cases[] = {
        {"four buttons at 93", 4, false, 93, 93, 24, {0, 23, 46, 69}, {24, 24, 24, 24}},
        {"too narrow: widened to n x 19 + 1", 4, false, 40, 77, 20, {0, 19, 38, 57}, {20, 20, 20, 20}},
        {"not aligned: rounded down to whole buttons", 4, false, 96, 93, 24, {0, 23, 46, 69}, {24, 24, 24, 24}},
        {"aligned: the spare pixels widen single buttons", 4, true, 96, 96, 24, {0, 24, 47, 71}, {25, 24, 25, 25}},
    };
    for (const Case& c : cases) {
        TMyNavigator nav;
        nav.Aligned = c.aligned;
        TButtonSet visible;
        for (int i = 0; i < c.visible; ++i)
            visible.set(static_cast<size_t>(i));
        nav.SetVisibleButtons(visible);
        int w = c.width, h = 25;
        // Takes both sizes by reference and corrects the width in place. The test never resizes
        // the control, so the positions and widths read below must come from the layout this call
        // does.
        nav.CalcMinSize(w, h);
        EXPECT_EQ(w, c.expectedWidth) << c.why;
        EXPECT_EQ(nav.ButtonWidth(), c.buttonWidth) << c.why;
        EXPECT_EQ(Lefts(nav, c.visible), c.lefts) << c.why;
        std::vector<int> widths;
        for (int i = 0; i < c.visible; ++i)
            widths.push_back(nav.Button(static_cast<TNavigateBtn>(i))->width());
        EXPECT_EQ(widths, c.widths) << c.why;
        // The first hidden button is expected one pixel beyond the corrected width, so it cannot
        // show or be hit inside the row.
        EXPECT_EQ(nav.Button(TNavigateBtn::nbRefresh)->x(), w + 1) << "hidden buttons lie outside";
    }
}

TEST(MyNavigatorTest, KeysMoveTheFocusMarkAndSpaceClicks)
{
    QWidget form;
    auto* nav = new TMyNavigator(&form);
    nav->setFocusPolicy(Qt::StrongFocus);
    nav->SetVisibleButtons(TButtonSet(0b1111)); // first .. last; the rest hidden
    std::vector<TNavigateBtn> clicks;
    nav->OnClick = [&](TMyNavigator*, TNavigateBtn b) { clicks.push_back(b); };
    ShowActive(form);
    nav->setFocus();
    EXPECT_TRUE(nav->Button(TNavigateBtn::nbFirst)->FocusMark);
    // The mark starts on button 0, so Left has nowhere to go and must not wrap round to the end.
    PressKey(nav, Qt::Key_Left);
    EXPECT_EQ(nav->FocusedButton(), 0);
    // Five presses are more than the three steps from button 0 to button 3, so the surplus ones
    // test the stop.
    for (int i = 0; i < 5; ++i)
        PressKey(nav, Qt::Key_Right);
    EXPECT_EQ(nav->FocusedButton(), 3) << "stops at the last visible button";
    PressKey(nav, Qt::Key_Space, " ");
    // Clears bit 3, the button that holds the mark. The mark stays there, but the next Space gives
    // no click; after Left it is on button 2, whose click is the second and last one recorded.
    nav->SetEnabledButtons(TButtonSet(0b0111));
    PressKey(nav, Qt::Key_Space, " ");
    PressKey(nav, Qt::Key_Left);
    PressKey(nav, Qt::Key_Space, " ");
    EXPECT_EQ(clicks, (std::vector<TNavigateBtn>{TNavigateBtn::nbLast, TNavigateBtn::nbNext}));
    EXPECT_TRUE(nav->Button(TNavigateBtn::nbNext)->FocusMark);
    EXPECT_FALSE(nav->Button(TNavigateBtn::nbLast)->FocusMark);
    // Hints go to the buttons by position, and an empty entry leaves its button without a tooltip.
    nav->SetHints({"先頭", "", "次"});
    EXPECT_EQ(nav->Button(TNavigateBtn::nbFirst)->toolTip(), QStringLiteral("先頭"));
    EXPECT_EQ(nav->Button(TNavigateBtn::nbPrior)->toolTip(), QString());
}

// Masks out the alpha byte, so only red, green and blue decide.
bool IsBlack(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFFu) == 0;
}

// The black pixels of a picture on one row or one column, from the first to the last.
std::pair<int, int> BlackSpan(const QImage& image, int line, bool row)
{
    // Both stay -1 on a line without black, which makes the span 0 long and fails the length
    // checks below.
    int first = -1;
    int last = -1;
    for (int i = 0; i < (row ? image.width() : image.height()); ++i)
        if (row ? IsBlack(image, i, line) : IsBlack(image, line, i)) {
            // Only the first hit sets the start while later ones move the end, so gaps between are
            // ignored: an empty outline spans from its left edge to its right edge.
            first = first < 0 ? i : first;
            last = i;
        }
    return {first, last};
}

TEST(HintDlgTest, TheShapeHintsShowTheDragTheirTextSpeaksOf)
{
    const QImage rectangle = HintPicture(QStringLiteral("HINT_SHAPE_RECT_INSERT"));
    const QImage ellipse = HintPicture(QStringLiteral("HINT_SHAPE_ELLIPSE_INSERT"));
    const QImage line = HintPicture(QStringLiteral("HINT_SHAPE_LINE_INSERT"));
    // The rectangle is the yardstick: its edges, measured below, are the places where the ellipse
    // and the line are probed, so nothing can go on without it.
    ASSERT_FALSE(rectangle.isNull());
    SaveTestPicture(rectangle, QStringLiteral("hint-rectangle"));
    SaveTestPicture(ellipse, QStringLiteral("hint-ellipse"));
    SaveTestPicture(line, QStringLiteral("hint-line"));
    // The rectangle: a black outline from corner to corner of the drag, its middle empty.
    const int middle = rectangle.height() / 2;
    const auto [left, right] = BlackSpan(rectangle, middle, true);
    EXPECT_GT(right - left, rectangle.width() / 2);
    // The column halfway between the edges crosses the top and bottom lines, which gives the
    // height of the drag.
    const int centre = (left + right) / 2;
    EXPECT_TRUE(IsBlack(rectangle, left, middle) && IsBlack(rectangle, right, middle));
    const auto [top, bottom] = BlackSpan(rectangle, centre, false);
    EXPECT_GT(bottom - top, rectangle.height() / 3);
    // A second point ten pixels further down tells a vertical edge from a single black dot on the
    // middle row.
    EXPECT_TRUE(IsBlack(rectangle, left, (top + bottom) / 2 + 10)) << "the left edge runs down";
    EXPECT_FALSE(IsBlack(rectangle, left + 5, middle)) << "no fill";
    // The ellipse within the same drag touches its box at the middles of the sides, not in the corners.
    EXPECT_TRUE(IsBlack(ellipse, left, middle) || IsBlack(ellipse, left + 1, middle));
    EXPECT_FALSE(IsBlack(ellipse, left, top));
    // One pixel of slack here and at the line's middle allows for rounding in the drawing.
    EXPECT_TRUE(IsBlack(ellipse, centre, top) || IsBlack(ellipse, centre, top + 1));
    // The line runs from the start of the drag to its end: black on the diagonal's middle.
    EXPECT_TRUE(IsBlack(line, centre, (top + bottom) / 2) || IsBlack(line, centre, (top + bottom) / 2 + 1));
    // A line from the top left to the bottom right stays clear of this corner.
    EXPECT_FALSE(IsBlack(line, left, bottom));
    EXPECT_NE(rectangle, ellipse);
    EXPECT_TRUE(HintPicture(QStringLiteral("HINT_PUTIN_NO_SET_DB")).isNull()) << "a text without a figure";
}

TEST(HintDlgTest, APageSpeakingOfTheFigureAtTheRightShowsItThere)
{
    THintDlg dialog;
    for (const char* name : {"HINT_SHAPE_RECT_INSERT", "HINT_SHAPE_ELLIPSE_INSERT", "HINT_SHAPE_LINE_INSERT"}) {
        dialog.ShowPage(QString::fromLatin1(name));
        // The labels get their real positions only once the dialog is shown and laid out, and the
        // checks below compare geometry.
        dialog.show();
        EXPECT_TRUE(dialog.CurrentPageText().contains(QStringLiteral("右図"))) << name;
        EXPECT_EQ(dialog.CurrentPagePicture(), HintPicture(QString::fromLatin1(name))) << name;
        // Searches the current page only, because other pages of the stack may hold labels of the
        // same name.
        const auto* text = dialog.findChild<QStackedWidget*>()->currentWidget()->findChild<QLabel*>("HintText");
        const auto* figure = dialog.findChild<QStackedWidget*>()->currentWidget()->findChild<QLabel*>("HintPicture");
        ASSERT_TRUE(text && figure) << name;
        EXPECT_GE(figure->geometry().left(), text->geometry().right()) << name << ": right of the text";
        // The label's position is relative to its parent, so it is mapped to the dialog before
        // checking that the whole figure lies inside.
        EXPECT_TRUE(dialog.rect().contains(QRect(figure->mapTo(&dialog, QPoint(0, 0)), figure->size()))) << name;
        SaveTestPicture(dialog.grab().toImage(), QStringLiteral("hint-dialog-") + QString::fromLatin1(name));
    }
    // Going from a page with a figure to one without must not leave the old picture behind.
    dialog.ShowPage(QStringLiteral("HINT_PUTIN_NO_SET_DB"));
    EXPECT_TRUE(dialog.CurrentPagePicture().isNull());
}

TEST(HintDlgTest, AHintSwitchedOffStaysOffAfterARestart)
{
    // Declared first, so it outlives both environments that load and save below.
    TempConfigHome home;
    QString shownPage, shownText;
    // Called for the dialog that ShowHintOnce opens: it notes what was shown, ticks the box on the
    // line page only and accepts. The cast to a reference throws if some other dialog appears.
    TModalAnswer answer([&](QDialog& dialog) {
        auto& hint = dynamic_cast<THintDlg&>(dialog);
        shownPage = hint.CurrentPageName();
        shownText = hint.CurrentPageText();
        hint.DontShowAgain()->setChecked(shownPage == QStringLiteral("HINT_SHAPE_LINE_INSERT"));
        return int(QDialog::Accepted);
    });
    {
        // This environment is gone before the second one loads, so only what Save wrote can carry
        // over.
        TLBLEnviron env;
        env.Load();
        EXPECT_TRUE(ShowHintOnce(env, "HINT_PUTIN_NO_SET_DB"));
        EXPECT_EQ(shownPage, QStringLiteral("HINT_PUTIN_NO_SET_DB"));
        EXPECT_TRUE(shownText.startsWith(QStringLiteral("　差込オブジェクトを作成するためには")));
        EXPECT_TRUE(ShowHintOnce(env, "HINT_PUTIN_NO_SET_DB")) << "not checked: shown again";
        // An unknown name still opens the dialog, but on a fixed page instead of one of its own.
        EXPECT_TRUE(ShowHintOnce(env, "NO_SUCH_HINT"));
        EXPECT_EQ(shownPage, QStringLiteral("HINT_BARCODE_JPC_SELECT")) << "the designed page";
        EXPECT_TRUE(ShowHintOnce(env, "HINT_SHAPE_LINE_INSERT"));
        // The ticked box already counts within the same run, before anything is saved.
        EXPECT_FALSE(ShowHintOnce(env, "HINT_SHAPE_LINE_INSERT"));
        env.Save();
    }
    TLBLEnviron restarted;
    restarted.Load();
    // It still holds the name from the last dialog; cleared, it stays empty only if the callback
    // is not called again.
    shownPage.clear();
    EXPECT_FALSE(ShowHintOnce(restarted, "HINT_SHAPE_LINE_INSERT"));
    EXPECT_TRUE(shownPage.isEmpty()) << "no dialog";
}

} // namespace
