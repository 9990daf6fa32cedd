/*
 * Checks a spin button made of two arrow buttons: their geometry and glyphs, the repeat while an
 * arrow is held, and the handling of keys and focus. Mouse and key events are sent to the widgets
 * directly, and a small recorder attached to the two click handlers logs U or D in order. Repeat
 * ticks are produced by calling TimerExpired by hand, so the timing rules are read from the
 * timer's interval without waiting for it.
 */
#include "ControlTestSupport.h"
#include "foundation/ui/MySpinButton.h"
#include "platform/Exceptions.h"

#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Counts the arrows' clicks, in order.
struct TClicks {
    // The handlers keep the address of this object, so it must stay in place as long as the spin
    // button can click.
    explicit TClicks(TMySpinButton& spin)
    {
        spin.OnUpClick = [this](TMySpinButton*) { log += 'U'; };
        spin.OnDownClick = [this](TMySpinButton*) { log += 'D'; };
    }
    std::string log;
};

QPoint Centre(QWidget* w)
{
    return w->rect().center();
}

TEST(MySpinButton, ArrowsShareABorderLine)
{
    // The up arrow gets half the height, rounded down, and the down arrow starts one row higher
    // than that half and runs to the bottom, so the two overlap by one row. At height 25 the upper
    // is 12 high and the lower starts at 11 with height 14.
    struct Row {
        int w, h;
        QRect up, down;
    };
    const Row rows[] = {
        {20, 25, {0, 0, 20, 12}, {0, 11, 20, 14}}, // a new spin button
        {11, 21, {0, 0, 11, 10}, {0, 9, 11, 12}},  // beside a length field
        {8, 2, {0, 0, 8, 1}, {0, 0, 8, 2}},
    };
    TMySpinButton spin;
    EXPECT_EQ(spin.size(), QSize(20, 25)) << "size when new";
    // Qt holds back the resize event of a hidden widget until it is shown; once visible, it gets
    // one at each resize below.
    spin.show();
    for (const Row& r : rows) {
        spin.resize(r.w, r.h);
        EXPECT_EQ(spin.UpButton()->geometry(), r.up) << r.w << "x" << r.h;
        EXPECT_EQ(spin.DownButton()->geometry(), r.down) << r.w << "x" << r.h;
    }
}

TEST(MySpinButton, BuiltInGlyphsAreTrianglesOnMagenta)
{
    // '#' black, '.' magenta; rows top to bottom.
    const char* up[5] = {".....", "..#..", ".###.", "#####", "....."};
    const char* down[5] = {".....", "#####", ".###.", "..#..", "....."};
    for (auto [arrow, rows] : {std::pair{TSpinArrow::Up, up}, std::pair{TSpinArrow::Down, down}}) {
        const QImage glyph = BuiltInSpinGlyph(arrow);
        // Stops on a wrong size, because the loops below read fixed positions up to 4,4.
        ASSERT_EQ(glyph.size(), QSize(5, 5));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(glyph.pixel(x, y), rows[y][x] == '#' ? qRgb(0, 0, 0) : qRgb(255, 0, 255))
                    << (arrow == TSpinArrow::Up ? "up " : "down ") << x << "," << y;
    }
    TMySpinButton spin;
    QImage own(10, 4, QImage::Format_RGB32);
    own.fill(Qt::green);
    spin.SetUpGlyph(&own);
    EXPECT_EQ(spin.UpButton()->Glyph(), own);
    spin.SetUpGlyph(nullptr);
    EXPECT_EQ(spin.UpButton()->Glyph(), BuiltInSpinGlyph(TSpinArrow::Up)) << "nil gives the built-in glyph back";
}

// Follows one arrow through a full hold, a second hold that leaves the arrow, and then the other
// arrow. A click comes from each tick while pressed and from the release over the arrow, so three
// ticks and a release give UUUU. Each press starts at 400 ms again, and the first tick shortens
// the interval to 100.
TEST(MySpinButton, HeldArrowRepeatsOnItsTimer)
{
    TMySpinButton spin;
    TClicks clicks(spin);
    TTimerSpeedButton* up = spin.UpButton();
    EXPECT_EQ(up->RepeatTimer(), nullptr) << "the timer is made on the first press";

    MouseDown(up, Centre(up));
    ASSERT_NE(up->RepeatTimer(), nullptr);
    EXPECT_TRUE(up->RepeatTimer()->isActive());
    EXPECT_EQ(up->RepeatTimer()->interval(), 400) << "first repeat after 400 ms";
    EXPECT_EQ(clicks.log, "") << "a press alone does not click";

    up->TimerExpired();
    EXPECT_EQ(up->RepeatTimer()->interval(), 100) << "then every 100 ms";
    EXPECT_EQ(clicks.log, "U");
    up->TimerExpired();
    up->TimerExpired();
    EXPECT_EQ(clicks.log, "UUU") << "every tick while held is a click";

    MouseUp(up, Centre(up));
    EXPECT_EQ(clicks.log, "UUUU") << "the release over the arrow clicks once more";
    EXPECT_FALSE(up->RepeatTimer()->isActive()) << "release stops the repeat at once";
    up->TimerExpired();
    EXPECT_EQ(clicks.log, "UUUU") << "a late tick after the release clicks nothing";

    MouseDown(up, Centre(up));
    EXPECT_EQ(up->RepeatTimer()->interval(), 400) << "each press starts with the long delay";
    // The point lies outside the arrow while the button is still held, so the ticks go on without
    // clicking.
    MouseMove(up, QPoint(-30, -30), true);
    up->TimerExpired();
    EXPECT_EQ(clicks.log, "UUUU") << "not shown pressed while the pointer is off the arrow";
    MouseUp(up, QPoint(-30, -30));
    EXPECT_EQ(clicks.log, "UUUU") << "released off the arrow: no click";

    TTimerSpeedButton* down = spin.DownButton();
    MouseDown(down, Centre(down));
    down->TimerExpired();
    MouseUp(down, Centre(down));
    EXPECT_EQ(clicks.log, "UUUUDD");
}

TEST(MySpinButton, FailingClickStopsTheRepeat)
{
    TMySpinButton spin;
    spin.OnUpClick = [](TMySpinButton*) { throw Exception("stop"); };
    TTimerSpeedButton* up = spin.UpButton();
    MouseDown(up, Centre(up));
    EXPECT_THROW(up->TimerExpired(), Exception);
    // The timer has to be stopped although the handler threw; otherwise the same failure would
    // come again with each further tick.
    EXPECT_FALSE(up->RepeatTimer()->isActive());
    // The release over the arrow clicks once more, so the throwing handler is removed before it.
    spin.OnUpClick = nullptr;
    MouseUp(up, Centre(up));
}

TEST(MySpinButton, KeysClickTheFocusedArrow)
{
    // The rows run on one control and build on each other: the log grows and the focused arrow
    // carries over. Down and Up both move the mark to their arrow and click it, while Space clicks
    // the arrow that has the mark. That is why the same Space gives U in the first row and D in
    // the third.
    struct Row {
        int key;
        const char* text;
        const char* log;   // clicks so far
        bool upFocused;    // the arrow Space acts on
    };
    const Row rows[] = {
        {Qt::Key_Space, " ", "U", true}, // the up arrow is focused at first
        {Qt::Key_Down, "", "UD", false},
        {Qt::Key_Space, " ", "UDD", false},
        {Qt::Key_Up, "", "UDDU", true},
        {Qt::Key_A, "a", "UDDU", true}, // other keys do nothing
    };
    QWidget form;
    auto* spin = new TMySpinButton(&form);
    spin->SetTabStop(true);
    TClicks clicks(*spin);
    ShowActive(form);
    spin->setFocus();
    ASSERT_TRUE(spin->hasFocus());
    EXPECT_TRUE(spin->UpButton()->FocusMark());
    for (const Row& r : rows) {
        PressKey(spin, r.key, QString::fromLatin1(r.text));
        EXPECT_EQ(clicks.log, r.log) << r.key;
        EXPECT_EQ(spin->FocusedButton() == spin->UpButton(), r.upFocused) << r.key;
        EXPECT_EQ(spin->UpButton()->FocusMark(), r.upFocused);
        EXPECT_EQ(spin->DownButton()->FocusMark(), !r.upFocused);
    }
    auto* other = new QLineEdit(&form);
    other->show();
    other->setFocus();
    EXPECT_FALSE(spin->UpButton()->FocusMark()) << "losing the focus takes the mark away";
}

TEST(MySpinButton, PressMovesTheFocusToItsControl)
{
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* elsewhere = new QLineEdit(&form);
    auto* spin = new TMySpinButton(&form);
    spin->SetFocusControl(edit);
    ShowActive(form);
    // Puts the focus on a third field first, so that finding it on edit afterwards can only come
    // from the press.
    elsewhere->setFocus();
    MouseDown(spin->DownButton(), Centre(spin->DownButton()));
    EXPECT_TRUE(edit->hasFocus());
    MouseUp(spin->DownButton(), Centre(spin->DownButton()));
    EXPECT_EQ(spin->FocusedButton(), spin->UpButton()) << "a spin button that is no tab stop keeps its arrow";

    spin->SetFocusControl(nullptr);
    spin->SetTabStop(true);
    MouseDown(spin->DownButton(), Centre(spin->DownButton()));
    EXPECT_TRUE(spin->hasFocus()) << "without a control the tab-stop spin button takes the focus";
    EXPECT_EQ(spin->FocusedButton(), spin->DownButton());
    EXPECT_TRUE(spin->DownButton()->FocusMark());
    // Ends the press, which also stops the repeat timer that it started.
    MouseUp(spin->DownButton(), Centre(spin->DownButton()));
}

} // namespace
