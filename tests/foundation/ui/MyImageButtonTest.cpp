/*
 * Checks picture buttons that can form groups, where pressing one raises the others, and what is
 * drawn on them. The group tests share three buttons in one container: a string of steps drives
 * them, and their handlers write to a log that is compared together with the down marks. The other
 * tests cover the size of the image made for a given aspect, the splitting of Shift-JIS file names
 * over two lines, and the pixels that the name leaves on the button.
 */
#include "ControlTestSupport.h"
#include "foundation/ui/MyImageButton.h"
#include "support/PixelSupport.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// Three buttons A, B, C side by side in one container.
struct TThumbnails {
    // Each button logs its own letter, upper case for a click and lower case for a double click,
    // so the log shows both the kind and the order of the events.
    TThumbnails(int groupIndex, bool allowAllUp)
    {
        for (int i = 0; i < 3; ++i) {
            buttons[i] = new TMyImageButton(&form);
            buttons[i]->setGeometry(30 * i, 0, 25, 25);
            buttons[i]->SetGroupIndex(groupIndex);
            buttons[i]->SetAllowAllUp(allowAllUp);
            buttons[i]->OnClick = [this, i](TMyImageButton*) { log += char('A' + i); };
            buttons[i]->OnDblClick = [this, i](TMyImageButton*) { log += char('a' + i); };
        }
        ShowActive(form);
    }
    void Run(const char* steps)
    {
        for (const char* s = steps; *s; ++s) {
            // R has to be tested first: as an upper-case letter it would otherwise reach the last
            // branch and index the three buttons with 17.
            if (*s == 'R')
                TMyImageButton::ReleaseGroup(&form, buttons[0]->GroupIndex());
            else if (*s >= 'a')
                MouseDoubleClick(buttons[*s - 'a'], QPoint(5, 5));
            else
                MouseClick(buttons[*s - 'A'], QPoint(5, 5));
        }
    }
    std::string Down() const
    {
        std::string marks;
        for (TMyImageButton* b : buttons)
            marks += b->Down() ? 'v' : '-';
        return marks;
    }
    // Owns the buttons as their parent, so the pointers below stay valid as long as the form and
    // are not deleted separately.
    QWidget form;
    TMyImageButton* buttons[3] = {};
    std::string log;
};

TEST(MyImageButton, GroupTable)
{
    // The steps Aa in group 1 show how the log is formed: the click logs A and leaves the button
    // down, the first press of the double click then logs nothing, and the second logs a, giving
    // Aa. Without a group there is no down state and no double click, so a gives AA.
    struct Row {
        int group;
        bool allowAllUp;
        const char* clicks; // A..C click, a..c double-click, R release the group
        const char* down;
        const char* log;
        const char* why;
    };
    const Row rows[] = {
        {0, false, "A", "---", "A", "without a group it springs back up"},
        {0, false, "AA", "---", "AA", "and clicks every time"},
        {1, false, "A", "v--", "A", ""},
        {1, false, "AA", "v--", "A", "the down button stays down and does not click"},
        {1, false, "AB", "-v-", "AB", "one button of the group at a time"},
        {1, false, "ABC", "--v", "ABC", ""},
        {1, true, "AA", "---", "A", "with AllowAllUp a second press lifts it"},
        {1, true, "AB", "-v-", "AB", ""},
        {1, false, "ABR", "---", "AB", "released by the container"},
        {1, false, "a", "v--", "Aa", "a double click: the first press clicks, the second is the double click"},
        {0, false, "a", "---", "AA", "without a group a double click is two clicks"},
        {1, false, "Aa", "v--", "Aa", "a double click while down"},
    };
    for (const Row& r : rows) {
        TThumbnails t(r.group, r.allowAllUp);
        t.Run(r.clicks);
        EXPECT_EQ(t.Down(), r.down) << r.clicks << ": " << r.why;
        EXPECT_EQ(t.log, r.log) << r.clicks << ": " << r.why;
    }
}

TEST(MyImageButton, DownRules)
{
    TThumbnails t(1, false);
    t.buttons[0]->SetDown(true);
    EXPECT_EQ(t.Down(), "v--");
    EXPECT_EQ(t.buttons[0]->State(), TImageButtonState::bsExclusive);
    t.buttons[0]->SetDown(false);
    EXPECT_EQ(t.Down(), "v--") << "a down button without AllowAllUp does not go up by itself";
    t.buttons[2]->SetDown(true);
    EXPECT_EQ(t.Down(), "--v");
    EXPECT_EQ(t.buttons[0]->State(), TImageButtonState::bsUp);
    // Set on B but checked on C, because the setting belongs to the whole group. It is what lets
    // the next SetDown(false) lift C, which the same call could not do to A above.
    t.buttons[1]->SetAllowAllUp(true);
    EXPECT_TRUE(t.buttons[2]->AllowAllUp()) << "the group takes the setting";
    t.buttons[2]->SetDown(false);
    EXPECT_EQ(t.Down(), "---");

    // A local that is also a child of the form. It is declared after the fixture, so it is
    // destroyed first and leaves the form's list of children before the form deletes them.
    TMyImageButton other(&t.form);
    other.SetGroupIndex(2);
    other.SetDown(true);
    t.buttons[0]->SetDown(true);
    EXPECT_TRUE(other.Down()) << "another group is not touched";
    TMyImageButton loose;
    loose.SetDown(true);
    EXPECT_FALSE(loose.Down()) << "no group: never down";
    EXPECT_EQ(loose.size(), QSize(25, 25));

    t.buttons[1]->setEnabled(false);
    MouseClick(t.buttons[1], QPoint(5, 5));
    // The log covers the whole test, so its being empty also shows that the SetDown calls above
    // raised no OnClick.
    EXPECT_EQ(t.log, "") << "a disabled button does nothing";
}

TEST(MyImageButton, CreateImageFitsTheAspect)
{
    // The picture takes the full height of its area unless the width then exceeds the room; in
    // that case the width is the room and the height follows. At 2:1, a height of 72 would need a
    // width of 144, more than 96, so the result is 96 x 48. At 3:4 the width is 54 and the height
    // stays.
    struct Row {
        bool showFileName;
        int ax, ay;
        QSize size;
    };
    TMyImageButton probe;
    const int h = QFontMetrics(probe.font()).height();
    // The name takes its space from the height, so the expected size depends on the font and is
    // measured here. With a font height of 15 the area is 85, and 1:2 gives a width of 43, the
    // half rounded up.
    const int area = 120 - h - 20; // with the file name, in a 100 x 120 button
    const Row rows[] = {
        {false, 1, 1, {72, 72}},  // 80 high: area 72, room 96
        {false, 2, 1, {96, 48}},  // too wide: the room's width
        {false, 4, 3, {96, 72}},  // exactly the room: taken by width
        {false, 3, 4, {54, 72}},
        {false, 0, 0, {72, 72}},  // no aspect: square
        {true, 1, 2, {(area + 1) / 2, area}},
        {true, 16, 1, {64, 4}}, // room 64 beside the name
    };
    for (const Row& r : rows) {
        TMyImageButton button;
        button.resize(100, r.showFileName ? 120 : 80);
        button.SetShowFileName(r.showFileName);
        QImage& picture = button.CreateImage(r.ax, r.ay);
        EXPECT_EQ(picture.size(), r.size) << r.ax << ":" << r.ay << (r.showFileName ? " with name" : "");
        // CreateImage returns a reference to the button's own picture, so drawing into it changes
        // what the button holds.
        EXPECT_EQ(&picture, &button.Picture());
        EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    }
}

TEST(MyImageButton, FileNameSplitTable)
{
    // Every byte 6 wide.
    const auto width = [](const AnsiString& text) { return int(text.size()) * 6; };
    // A start must be strictly narrower than the room: at 30, five letters measure exactly 30 and
    // only four are taken, while at 31 the fifth fits. Two-byte characters move as a unit, since
    // cutting one would spoil both lines. The 0xF0 row depends on this: as a pair it would measure
    // 12 and not fit into 7, but as a single byte it does.
    struct Row {
        const char* name;
        int room;
        const char* first;
        const char* rest;
        const char* why;
    };
    const Row rows[] = {
        {"abcdefgh", 30, "abcd", "efgh", "the longest start narrower than the room"},
        {"abcdefgh", 31, "abcde", "fgh", ""},
        {"\x82\xa0\x82\xa2\x82\xa4", 30, "\x82\xa0\x82\xa2", "\x82\xa4", "two-byte characters stay whole"},
        {"\x82\xa0\x82\xa2\x82\xa4", 24, "\x82\xa0", "\x82\xa2\x82\xa4", ""},
        {"a\xe0\x40z", 18, "a", "\xe0\x40z", "0xE0 starts a two-byte character"},
        {"\xf0\x40", 7, "\xf0", "\x40", "0xF0 counts as one byte"},
        {"ab", 5, "", "ab", "nothing fits"},
        {"a\x82", 100, "a\x82", "", "a lead byte at the end stands alone"},
    };
    for (const Row& r : rows) {
        const auto [first, rest] = SplitFileNameLines(r.name, r.room, width);
        EXPECT_EQ(first, r.first) << r.why;
        EXPECT_EQ(rest, r.rest) << r.why;
    }
}

TEST(MyImageButton, FileNameLines)
{
    QWidget form;
    auto* button = new TMyImageButton(&form);
    button->setGeometry(0, 0, 80, 90);
    button->SetFileName(Sjis("/data/画像/ラベル素材_とても長いファイル名.png"));
    form.show();
    const int h = QFontMetrics(button->font()).height();
    const QImage shot = button->grab().toImage();
    // Counts dark pixels in the rows from top up to but not including bottom. The two lines lie
    // directly above a 2-pixel bottom margin: with a font height of 15 they are rows 58 to 72 and
    // 73 to 87. Columns 4 to 75 leave the button's outer pixels out of the count.
    auto inkIn = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 4; x < 76; ++x)
                count += qGray(shot.pixel(x, y)) < 128; // glyphs are smoothed: dark, not exactly the colour
        return count;
    };
    EXPECT_GT(inkIn(90 - 2 * h - 2, 90 - h - 2), 0) << "the first line";
    EXPECT_GT(inkIn(90 - h - 2, 90 - 2), 0) << "the rest on the second line";

    button->SetFileName(Sjis("/data/a.png"));
    const QImage shortName = button->grab().toImage();
    // Smoothed glyphs of the session's font need not hold a pixel of exactly the text colour.
    const TRect ink = BoxWhere(shortName, [](QRgb p) { return qGray(p) < 128; });
    // Stops here if nothing was drawn, as an empty box has no meaningful centre.
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_NEAR((ink.Left + ink.Right) / 2, 40, 3) << "a short name is centred";
    EXPECT_GE(ink.Top, 90 - 2 * h - 2);
    button->SetFileName("\x82\xff\x41.png"); // not Shift-JIS: drawn, not raised
    // Grabbing makes the button paint itself; the step passes if that raises nothing, and no
    // pixels are compared.
    button->grab();
}

} // namespace
